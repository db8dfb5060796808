# Run by `cmake --install` and by CPack (install(CODE) in install.cmake):
# installs each file of GZIPPED_FILES (SOURCE=DIRECTORY) gzipped into
# DIRECTORY under the prefix, with the place where the Debian package puts
# the examples (/usr/share/doc/ombrik-pascal) changed to this prefix's.
# gzip -n keeps no name or time, so that the package is the same on every
# build. Without GZIPPED_GZIP the files are installed as they are.
set(packaged_doc_dir /usr/share/doc/ombrik-pascal)
string(MD5 run_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")  # parallel installs keep apart
set(work_dir ${GZIPPED_WORK_DIR}/${run_key})
foreach(entry ${GZIPPED_FILES})
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 source)
  list(GET parts 1 directory)
  get_filename_component(name ${source} NAME)
  file(READ ${GZIPPED_SOURCE_DIR}/${source} text)
  string(REPLACE "${packaged_doc_dir}" "${CMAKE_INSTALL_PREFIX}/${GZIPPED_DOC_DIR}" text "${text}")
  set(written ${work_dir}/${directory}/${name})
  file(WRITE ${written} "${text}")
  if(GZIPPED_GZIP)
    execute_process(COMMAND ${GZIPPED_GZIP} -9nf ${written} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip ${written}: ${status}")
    endif()
    set(written ${written}.gz)
  endif()
  file(INSTALL ${written} DESTINATION ${CMAKE_INSTALL_PREFIX}/${directory}
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
file(REMOVE_RECURSE ${work_dir})
