# The compiler's parse driver and its tables are made at build time: the
# freshly built tolvane reads grammar/pascal.grm and writes the parser file,
# the header file and its listing into the build tree; the list of actions
# that read the value of the token after them is taken from that listing.
# Nothing generated is kept in the source tree. The grammar's names need more
# than tolvane's default name table of 2048 bytes.
set(PARSER_GRAMMAR ${PROJECT_SOURCE_DIR}/grammar/pascal.grm)
set(PARSER_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/parser)

# tolvane_command(DIR STACK_SIZE): in `command`, the command line that runs
# tolvane on the grammar into DIR with a parse stack of STACK_SIZE entries.
function(tolvane_command dir stack_size)
  set(command COMMAND ${CMAKE_COMMAND}
              -DTOLVANE=$<TARGET_FILE:tolvane>
              -DGRAMMAR=${PARSER_GRAMMAR}
              -DOUTPUT_DIR=${dir}
              -DSTACK_SIZE=${stack_size}
              -DTABLE_SIZE=4096
              -P ${CMAKE_CURRENT_LIST_DIR}/run_tolvane.cmake PARENT_SCOPE)
endfunction()

tolvane_command(${PARSER_OUTPUT_DIR} 150)
add_custom_command(
  OUTPUT ${PARSER_OUTPUT_DIR}/llparse.c
         ${PARSER_OUTPUT_DIR}/llparse.h
         ${PARSER_OUTPUT_DIR}/tolvane.lst
         ${PARSER_OUTPUT_DIR}/tolvane.console
         ${PARSER_OUTPUT_DIR}/value_actions.inc
  ${command}
  COMMAND ${CMAKE_COMMAND}
          -DLISTING=${PARSER_OUTPUT_DIR}/tolvane.lst
          -DOUTPUT=${PARSER_OUTPUT_DIR}/value_actions.inc
          -P ${CMAKE_CURRENT_LIST_DIR}/value_actions.cmake
  DEPENDS tolvane ${PARSER_GRAMMAR} ${CMAKE_CURRENT_LIST_DIR}/run_tolvane.cmake
          ${CMAKE_CURRENT_LIST_DIR}/value_actions.cmake
  COMMENT "Generating the compiler's parser from grammar/pascal.grm"
  VERBATIM)

# The generated driver is C, built once (without LLDEBUG and LLRECOVER) and
# linked into both editions.
add_library(compiler_parser OBJECT ${PARSER_OUTPUT_DIR}/llparse.c)
target_include_directories(compiler_parser PRIVATE ${PARSER_OUTPUT_DIR})
set_target_properties(compiler_parser PROPERTIES GENERATED_DIR ${PARSER_OUTPUT_DIR})

# The driver of the large capacities (-b) is tolvane's output for the same
# grammar with the largest stack it writes, 32767 entries; its names take
# the suffix _large, so that both drivers live in one compiler.
set(LARGE_PARSER_DIR ${CMAKE_CURRENT_BINARY_DIR}/parser_large)
tolvane_command(${LARGE_PARSER_DIR} 32767)
add_custom_command(
  OUTPUT ${LARGE_PARSER_DIR}/llparse.c ${LARGE_PARSER_DIR}/llparse.h
  ${command}
  DEPENDS tolvane ${PARSER_GRAMMAR} ${CMAKE_CURRENT_LIST_DIR}/run_tolvane.cmake
  COMMENT "Generating the compiler's parser of the large capacities"
  VERBATIM)
add_library(compiler_parser_large OBJECT ${LARGE_PARSER_DIR}/llparse.c)
target_include_directories(compiler_parser_large PRIVATE ${LARGE_PARSER_DIR})
target_compile_definitions(compiler_parser_large PRIVATE
                           llparse=llparse_large llstack=llstack_large lltop=lltop_large)
