# What `cmake --install` puts in place and what CPack packs: the programs a
# user runs in bin/, a manual page for each in share/man/man1/. The target
# `programs` builds just these programs, without the test drivers and the
# checked compilers that only the tests need.
include(GNUInstallDirs)

# Installing (and so packing) takes what is built and builds nothing itself:
# the package of a test run must not rebuild the tree under the running tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(user_programs pascal-en pascal-th tolvane run86 pascal asm86)
add_custom_target(programs DEPENDS ${user_programs})

install(TARGETS ${user_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(program ${user_programs})
  set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
  if(EXISTS ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

set(CPACK_PACKAGE_NAME ombrik-pascal)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Ombrik Pascal")
set(CPACK_PACKAGE_CONTACT "Ombrik Pascal developers <ombrik-pascal@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Pascal compiler for 16-bit DOS (English and Thai editions), LL(1) parser generator and 8086 runner")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6")
# run86 --native builds programs with a C compiler and the C++ library.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gcc | c-compiler, libstdc++-dev")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
