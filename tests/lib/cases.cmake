# add_case_table(<area> <name> <table> <edition>...): runs a table of compiler
# cases through run_cases.sh with each edition's compiler, and with run86 for
# the cases that run the compiled program. Listings written in English are
# turned into the Thai texts for the Thai edition.
set(case_runner ${CMAKE_CURRENT_LIST_DIR}/run_cases.sh)

function(add_case_table area name table)
  foreach(edition ${ARGN})
    add_test(NAME ${area}_${name}_${edition}
             COMMAND bash ${case_runner} $<TARGET_FILE:pascal-${edition}>
                     ${CMAKE_CURRENT_SOURCE_DIR}/${table} ${edition}
                     $<TARGET_FILE:run86>)
    # A run that loops for ever (as a redefined routine once made its scope
    # do) is ended rather than left hanging.
    set_tests_properties(${area}_${name}_${edition} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
