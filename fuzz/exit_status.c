/* Linked into the fuzzing builds only (fuzz/run), with -Wl,--wrap=main and
   -Wl,--wrap=exit. AFL++ takes the exit statuses 23 and 86 of a program built
   with a sanitizer for a leak or memory report; here they are a compiler's
   error count or the status a run program passes to _exit. They leave as 123
   and 186 instead, so that only a real report counts as a crash. */
#include <stdlib.h>

int __real_main(int argc, char **argv);
void __real_exit(int status) __attribute__((noreturn));

static int plain_status(int status) { return status == 23 || status == 86 ? status + 100 : status; }

void __wrap_exit(int status) { __real_exit(plain_status(status)); }

int __wrap_main(int argc, char **argv) { return plain_status(__real_main(argc, argv)); }
