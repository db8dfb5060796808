# The Thai texts are written in UTF-8 in the sources, and the programs hold
# them as TIS-620 bytes. Each source given to target_tis620_sources is turned
# into TIS-620 with iconv in the build tree, and that copy is compiled: its
# string literals then hold the TIS-620 bytes whatever the C++ compiler. A
# #line directive at its top keeps messages, debug information and sanitizer
# reports pointing at the source itself; its includes are found through the
# include directories, as from the source.
set(TIS620_CONVERT ${CMAKE_CURRENT_LIST_DIR}/tis620_convert.cmake)

find_program(ICONV iconv REQUIRED)

function(target_tis620_sources target)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(converted ${CMAKE_CURRENT_BINARY_DIR}/${target}.tis620/${relative})
    add_custom_command(
      OUTPUT ${converted}
      COMMAND ${CMAKE_COMMAND} -DICONV=${ICONV} -DSOURCE=${source} -DOUTPUT=${converted}
              -P ${TIS620_CONVERT}
      DEPENDS ${source} ${TIS620_CONVERT}
      COMMENT "Converting ${relative} to TIS-620"
      VERBATIM)
    target_sources(${target} PRIVATE ${converted})
  endforeach()
  # The TIS-620 bytes are no valid UTF-8, which clang would warn about.
  target_compile_options(${target} PRIVATE
                         $<$<COMPILE_LANG_AND_ID:CXX,Clang,AppleClang>:-Wno-invalid-source-encoding>
                         $<$<COMPILE_LANG_AND_ID:C,Clang,AppleClang>:-Wno-invalid-source-encoding>)
endfunction()
