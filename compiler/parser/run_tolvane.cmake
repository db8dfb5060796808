# Runs tolvane on the compiler's grammar: cmake -DTOLVANE=... -DGRAMMAR=...
# -DOUTPUT_DIR=... -DSTACK_SIZE=... -DTABLE_SIZE=... -P run_tolvane.cmake
# The stack size and the name table size are tolvane's answers to its
# "STACK SIZE:" and "TABLE SIZE:" prompts, asked in that order. The console
# output is kept in tolvane.console next to the listing, and the conflict
# summary is shown in the build log.
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(answers ${OUTPUT_DIR}/tolvane.answers)
file(WRITE ${answers} "${STACK_SIZE}\n${TABLE_SIZE}\n")

execute_process(
  COMMAND ${TOLVANE} -s -t ${GRAMMAR} llparse.h llparse.c tolvane.lst
  WORKING_DIRECTORY ${OUTPUT_DIR}
  INPUT_FILE ${answers}
  OUTPUT_FILE ${OUTPUT_DIR}/tolvane.progress
  ERROR_VARIABLE console
  RESULT_VARIABLE status)
file(WRITE ${OUTPUT_DIR}/tolvane.console "${console}")

# A run that stopped before writing its tables leaves an empty parser file:
# that counts as a failure too, whatever the status.
set(parser ${OUTPUT_DIR}/llparse.c)
set(parser_size 0)
if(EXISTS ${parser})
  file(SIZE ${parser} parser_size)
endif()
if(NOT status EQUAL 0 OR parser_size EQUAL 0)
  file(REMOVE ${parser} ${OUTPUT_DIR}/llparse.h)
  message(FATAL_ERROR "tolvane failed on ${GRAMMAR} (status ${status}):\n${console}")
endif()

string(REGEX MATCH "\\* [0-9]+ conflict\\(s\\) \\* see listing file" conflicts "${console}")
if(conflicts)
  message("${conflicts} ${OUTPUT_DIR}/tolvane.lst")
endif()
