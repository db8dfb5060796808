# Lists the actions that stand right before a token with a value, read from
# the GRAMMAR and CODE sections of tolvane's listing of the compiler's grammar:
# cmake -DLISTING=... -DOUTPUT=... -P value_actions.cmake
# Such an action reads the token's value from yylval (an identifier's text, a
# number, a string). The output holds one initializer "{action, token code},"
# per line, for the table of the parser's action guard.
set(value_tokens id uinteger string ureal)

file(READ ${LISTING} listing)
string(FIND "${listing}" "** CODE" code_start)
if(code_start LESS 0)
  message(FATAL_ERROR "no CODE section in ${LISTING}")
endif()
string(SUBSTRING "${listing}" 0 ${code_start} grammar)
string(SUBSTRING "${listing}" ${code_start} -1 codes)

get_filename_component(listing_name ${LISTING} NAME)
set(lines "// Made from ${listing_name}: action number, code of the token after it.\n")
foreach(token ${value_tokens})
  string(REGEX MATCH "\n([0-9]+) : \"${token}\"\n" found "${codes}")
  if(NOT found)
    message(FATAL_ERROR "terminal ${token} has no code in ${LISTING}")
  endif()
  set(code ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "#[0-9]+ \"${token}\"" sites "${grammar}")
  list(REMOVE_DUPLICATES sites)
  foreach(site ${sites})
    string(REGEX MATCH "[0-9]+" action "${site}")
    string(APPEND lines "{${action}, ${code}},\n")
  endforeach()
endforeach()

if(NOT lines MATCHES "\n{")
  message(FATAL_ERROR "no action before a token with a value in ${LISTING}")
endif()
file(WRITE ${OUTPUT} "${lines}")
