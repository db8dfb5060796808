# PASCAL_SANITIZE builds every program and test driver with AddressSanitizer
# and UndefinedBehaviorSanitizer: any access to memory a program does not own
# and any undefined behaviour ends it with a report and the status of
# sanitizer_defaults.c. SANITIZER_FLAGS also serves the single checked
# programs that a normal build makes for some tests.
option(PASCAL_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

if(PASCAL_SANITIZE)
  add_compile_options(${SANITIZER_FLAGS})
  add_link_options(${SANITIZER_FLAGS})
  # Every executable made after this gets the sanitizers' default options.
  # It is not instrumented itself, so that a target left unchecked (below)
  # links it too.
  add_library(sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.c)
  target_compile_options(sanitizer_defaults PRIVATE -fno-sanitize=all)
  link_libraries(sanitizer_defaults)
endif()

# The flags that leave a target of a sanitized build unchecked (a test that
# caps the address space, in which the sanitizers' shadow memory cannot live).
set(NO_SANITIZER_FLAGS -fno-sanitize=all)
