# Copies the five parse tables out of the parser file that tolvane wrote, for
# the compiler's own form of the parse driver (parse_program.cpp):
# cmake -DPARSER=.../llparse.c -DOUTPUT=.../parse_tables.inc -P parse_tables.cmake
# Each "static int Name[]={ ... };" of the parser file becomes
# "static constexpr int16_t Name[] = { ... };" with the same elements.
set(tables Row_Table Column_Table Index_Table Production_Table RHS_Table)

file(READ ${PARSER} parser)
get_filename_component(parser_name ${PARSER} NAME)
set(lines "// Made from ${parser_name}: its five parse tables, element for element.\n")
foreach(table ${tables})
  string(REGEX MATCH "static int ${table}\\[\\]={([^}]*)}" found "${parser}")
  if(NOT found)
    message(FATAL_ERROR "no ${table} in ${PARSER}")
  endif()
  string(APPEND lines "static constexpr int16_t ${table}[] = {${CMAKE_MATCH_1}};\n")
endforeach()
file(WRITE ${OUTPUT} "${lines}")
