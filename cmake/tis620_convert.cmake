# Writes OUTPUT: a #line directive naming SOURCE, then SOURCE converted from
# UTF-8 to TIS-620 by ICONV. A character that TIS-620 lacks stops the build
# with iconv's message.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
execute_process(COMMAND ${ICONV} -f UTF-8 -t TIS-620 ${SOURCE}
                OUTPUT_FILE ${OUTPUT}.body
                ERROR_VARIABLE failure
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.body)
  message(FATAL_ERROR "${SOURCE} is not convertible to TIS-620: ${failure}")
endif()
file(WRITE ${OUTPUT}.head "#line 1 \"${SOURCE}\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${OUTPUT}.head ${OUTPUT}.body
                OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE status)
file(REMOVE ${OUTPUT}.head ${OUTPUT}.body)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot write ${OUTPUT}")
endif()
