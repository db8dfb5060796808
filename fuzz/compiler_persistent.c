/* pascal-en and pascal-th for AFL++'s persistent mode (fuzz/run): many test
   cases compiled in one process, each as the compiler's main compiles its
   source file.

   The compiler keeps its state in global variables, set by its
   initialisation and by the compilation, and ends a run with exit() on a
   fatal error. So, for each case:
   - every global of the compiler's own objects gets back the value it had
     before the first case: the link gathers their .data and .bss into one
     section, pascal_state (fuzz/compiler_state.ld), which is copied away
     before the first case and back before each one;
   - exit() returns here instead of ending the process (--wrap=exit);
   - the handlers the case registered with atexit() run when it ends, by
     exit() or by a return from main, as they would at the end of the
     process (--wrap=atexit); the compiler's writes the rest of its object
     text;
   - the files the case opened are closed (--wrap=fopen, --wrap=fclose).
   What the cases allocate and do not free stays allocated; AFL++ starts the
   process anew every few thousand cases.

   Linked with -Wl,--wrap=main,--wrap=exit,--wrap=atexit,--wrap=fopen,--wrap=fclose and
   -Wl,-T,fuzz/compiler_state.ld. Without AFL++ (a plain compiler), the
   harness replays files instead, for the check that many cases in one
   process end as one process each does:

     HARNESS [-s|-l] --replay OUTDIR FILE...

   compiles each FILE to OUTDIR/N.asm and OUTDIR/N.lst (N its place, from 1)
   and prints "N STATUS" for it. */
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "exit_status.h"

int __real_main(int argc, char **argv);
void __real_exit(int status) __attribute__((noreturn));
int __real_atexit(void (*handler)(void));
FILE *__real_fopen(const char *name, const char *mode);
int __real_fclose(FILE *stream);

extern char pascal_state_start[] __attribute__((weak));
extern char pascal_state_end[] __attribute__((weak));

#ifndef __AFL_FUZZ_TESTCASE_LEN
#define __AFL_FUZZ_INIT() enum { afl_absent = 1 }
#define __AFL_INIT() ((void)0)
#define __AFL_LOOP(count) 0
#define __AFL_FUZZ_TESTCASE_BUF ((unsigned char *)0)
#define __AFL_FUZZ_TESTCASE_LEN 0
#define FUZZING 0
#else
#define FUZZING 1
#endif

__AFL_FUZZ_INIT();

enum { MAX_STREAMS = 16, MAX_HANDLERS = 8, CASES_PER_PROCESS = 20000 };

static jmp_buf case_end;         /* where exit() goes while a case runs */
static int case_running;
static int exit_status;
static FILE *open_streams[MAX_STREAMS];
static int open_count;
static void (*case_handlers[MAX_HANDLERS])(void);  /* registered by the case */
static int handler_count;
static uint64_t *state_copy;     /* the globals before the first case */
static size_t state_words;

void __wrap_exit(int status) {
  if (!case_running) __real_exit(plain_status(status));
  exit_status = status;
  longjmp(case_end, 1);
}

int __wrap_atexit(void (*handler)(void)) {
  if (!case_running) return __real_atexit(handler);
  if (handler_count == MAX_HANDLERS) return -1;
  case_handlers[handler_count++] = handler;
  return 0;
}

/* The last registered first, as exit() runs them. */
static void run_case_handlers(void) {
  while (handler_count > 0) case_handlers[--handler_count]();
}

FILE *__wrap_fopen(const char *name, const char *mode) {
  FILE *stream = __real_fopen(name, mode);
  if (stream && case_running && open_count < MAX_STREAMS) open_streams[open_count++] = stream;
  return stream;
}

int __wrap_fclose(FILE *stream) {
  for (int i = 0; i < open_count; i++)
    if (open_streams[i] == stream) open_streams[i] = open_streams[--open_count];
  return __real_fclose(stream);
}

static void close_open_streams(void) {
  while (open_count > 0) __real_fclose(open_streams[--open_count]);
}

/* The state section holds the globals' redzones of AddressSanitizer too:
   it is copied word by word by code that is not checked, so that neither
   the copy nor a library memcpy looks at them. */
__attribute__((no_sanitize("address", "undefined"))) static void copy_words(volatile uint64_t *to,
                                                                          const volatile uint64_t *from,
                                                                          size_t count) {
  for (size_t i = 0; i < count; i++) to[i] = from[i];
}

static void save_state(void) {
  size_t bytes = (size_t)(pascal_state_end - pascal_state_start);
  if (!pascal_state_start || bytes == 0 || bytes % sizeof(uint64_t) != 0 ||
      (uintptr_t)pascal_state_start % sizeof(uint64_t) != 0) {
    fputs("compiler_persistent: no pascal_state section of whole words (link with compiler_state.ld,\n"
        "without link-time optimisation)\n", stderr);
    __real_exit(2);
  }
  state_words = bytes / sizeof(uint64_t);
  state_copy = malloc(bytes ? bytes : 1);
  if (!state_copy) __real_exit(2);
  copy_words(state_copy, (uint64_t *)pascal_state_start, state_words);
}

static void restore_state(void) { copy_words((uint64_t *)pascal_state_start, state_copy, state_words); }

/* Compiles one source file as the compiler's main does; returns its status. */
static int compile_case(const char *switch_arg, const char *source, const char *object, const char *listing) {
  char *argv[6];
  int argc = 0;
  argv[argc++] = "pascal";
  if (switch_arg) argv[argc++] = (char *)switch_arg;
  argv[argc++] = (char *)source;
  argv[argc++] = (char *)object;
  argv[argc++] = (char *)listing;
  argv[argc] = NULL;
  restore_state();
  case_running = 1;
  int status = setjmp(case_end) ? exit_status : __real_main(argc, argv);
  run_case_handlers();
  case_running = 0;
  close_open_streams();
  fflush(stdout);
  fflush(stderr);
  return status;
}

static int write_file(const char *name, const unsigned char *bytes, size_t size) {
  FILE *file = __real_fopen(name, "wb");
  if (!file) return 0;
  int written = fwrite(bytes, 1, size, file) == size;
  return __real_fclose(file) == 0 && written;
}

static int replay(const char *switch_arg, int argc, char **argv) {
  if (argc < 1) {
    fputs("usage: HARNESS [-s|-l] --replay OUTDIR FILE...\n", stderr);
    return 2;
  }
  const char *outdir = argv[0];
  for (int i = 1; i < argc; i++) {
    char object[4096], listing[4096];
    snprintf(object, sizeof object, "%s/%d.asm", outdir, i);
    snprintf(listing, sizeof listing, "%s/%d.lst", outdir, i);
    printf("%d %d\n", i, compile_case(switch_arg, argv[i], object, listing));
  }
  return 0;
}

static int fuzz(const char *switch_arg) {
  const char *dir = getenv("AFL_TMPDIR");
  char source[4096];
  snprintf(source, sizeof source, "%s/case-%ld.pas", dir && *dir ? dir : "/tmp", (long)getpid());
  __AFL_INIT();
  const unsigned char *buffer = __AFL_FUZZ_TESTCASE_BUF;
  while (__AFL_LOOP(CASES_PER_PROCESS)) {
    if (!write_file(source, buffer, (size_t)__AFL_FUZZ_TESTCASE_LEN)) return 2;
    compile_case(switch_arg, source, "/dev/null", "/dev/null");
  }
  unlink(source);
  return 0;
}

int __wrap_main(int argc, char **argv) {
  save_state();
  int first = 1;
  const char *switch_arg = NULL;
  if (first < argc && (strcmp(argv[first], "-s") == 0 || strcmp(argv[first], "-l") == 0))
    switch_arg = argv[first++];
  if (first < argc && strcmp(argv[first], "--replay") == 0)
    return replay(switch_arg, argc - first - 1, argv + first + 1);
  if (!FUZZING) {
    fputs("usage: HARNESS [-s|-l] --replay OUTDIR FILE... (or under afl-fuzz)\n", stderr);
    return 2;
  }
  return fuzz(switch_arg);
}
