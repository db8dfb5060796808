# What `cmake --install` puts in place and what CPack packs into the Debian
# package, the same in both: the programs a user runs in bin/; the DOS
# helper of "pascal dos" and the editor kit in share/ombrik-pascal/; a manual page for each
# program in share/man/man1/ and the Thai edition's page in Thai in
# share/man/th/man1/, gzipped; in share/doc/ombrik-pascal/ the copyright,
# the changelog and the examples with both grammars, which the manual
# pages' EXAMPLES use; lintian's overrides for the package, each with its
# reason (cmake/debian/). The target `programs` builds just what is installed,
# without the test drivers and the checked compilers that only the tests
# need.
include(GNUInstallDirs)

# Installing (and so packing) takes what is built and builds nothing itself:
# the package of a test run must not rebuild the tree under the running tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
# Directories as a distribution has them, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(package_name ombrik-pascal)
set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${package_name})
set(user_programs pascal-en pascal-th tolvane run86 pascal asm86)
add_custom_target(programs DEPENDS ${user_programs} dosrun)

install(TARGETS ${user_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# pascal looks for it at ../share/ombrik-pascal/ from its own directory.
install(FILES ${CMAKE_BINARY_DIR}/dosrun.exe DESTINATION ${CMAKE_INSTALL_DATADIR}/${package_name})

# The editor kit (editors/README.md), to be copied into an editor's folders.
install(DIRECTORY ${CMAKE_BINARY_DIR}/editors/vscode ${CMAKE_BINARY_DIR}/editors/vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${package_name}/editors)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${package_doc_dir})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${package_name})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${package_doc_dir}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/grammar/pascal.grm ${PROJECT_SOURCE_DIR}/grammar/tolvane.grm
        DESTINATION ${package_doc_dir}/examples/grammar)

# The manual pages and the changelog, gzipped (each SOURCE=DIRECTORY, the
# source in the tree and the directory under the prefix), are written at
# install time: the pages name the examples where the Debian package puts
# them, which another prefix moves.
find_program(GZIP gzip)
if(NOT GZIP)
  message(STATUS "gzip not found: the manual pages and the changelog are installed uncompressed")
endif()
set(gzipped_files cmake/debian/changelog=${package_doc_dir})
foreach(program ${user_programs})
  if(EXISTS ${PROJECT_SOURCE_DIR}/man/${program}.1)
    list(APPEND gzipped_files man/${program}.1=${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
list(APPEND gzipped_files man/th/pascal-th.1=${CMAKE_INSTALL_MANDIR}/th/man1)
install(CODE "
  set(GZIPPED_FILES \"${gzipped_files}\")
  set(GZIPPED_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(GZIPPED_WORK_DIR \"${CMAKE_BINARY_DIR}/install-gzipped\")
  set(GZIPPED_GZIP \"${GZIP}\")
  set(GZIPPED_DOC_DIR \"${package_doc_dir}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/install_gzipped.cmake\")")

set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Ombrik Pascal")
set(CPACK_PACKAGE_CONTACT "Ombrik Pascal developers <ombrik-pascal@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pascal compiler for 16-bit DOS, English and Thai editions")
set(CPACK_PACKAGE_DESCRIPTION
    "Ombrik Pascal compiles ISO 7185 Pascal (level 0, with DOS extensions for
ports, memory, interrupts, sound and files) into 8086 assembly text for the
small memory model. Its two editions come from one source: pascal-en, and
pascal-th, which also reads Thai reserved words and names and writes its
messages in Thai (TIS-620).

run86 runs the compiled programs on an emulated 8086 with the run-time
library built in; asm86 assembles them with the library into DOS .EXE
programs; pascal, a front end for UTF-8 terminals, compiles and runs a
program, or makes a DOS program and runs it under DOSBox, in one step;
tolvane is the LL(1) parser generator that makes the compilers' parser.")
set(CPACK_GENERATOR DEB)
# The .deb and CPack's own work folder go into the build folder.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# run86 --native builds programs with a C compiler and the C++ library.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "dosbox, g++")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "dpkg-shlibdeps not found (Debian package dpkg-dev): the package's dependencies are not computed")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
