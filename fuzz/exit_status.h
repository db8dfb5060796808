/* AFL++ takes the exit statuses 23 and 86 of a program built with a
   sanitizer for a leak or memory report; in the fuzzing builds they are a
   compiler's error count or the status a run program passes to _exit. They
   leave as 123 and 186 instead, so that only a real report counts as a crash.
   Used by exit_status.c and compiler_persistent.c. */
#pragma once

static inline int plain_status(int status) { return status == 23 || status == 86 ? status + 100 : status; }
