/* Linked into the fuzzing builds only (fuzz/run), with -Wl,--wrap=main and
   -Wl,--wrap=exit: every status leaves as plain_status gives it. */
#include <stdlib.h>

#include "exit_status.h"

int __real_main(int argc, char **argv);
void __real_exit(int status) __attribute__((noreturn));

void __wrap_exit(int status) { __real_exit(plain_status(status)); }

int __wrap_main(int argc, char **argv) { return plain_status(__real_main(argc, argv)); }
