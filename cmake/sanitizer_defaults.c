/* The sanitizers' default options in a sanitized build (ASAN_OPTIONS and
   UBSAN_OPTIONS given at run time still override them). A report ends the
   program with status 166, which no program of the project gives of itself:
   the compilers' statuses are error counts up to 100 and fatal error numbers,
   tolvane's are 0 to 10, run86's 0 to 5, 100 to 109 and 200 to 210. */
const char *__asan_default_options(void) { return "exitcode=166"; }

const char *__ubsan_default_options(void) { return "exitcode=166:print_stacktrace=1:halt_on_error=1"; }
