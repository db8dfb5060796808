// Numbered errors, warnings and fatal errors, written to the listing file.
#pragma once

#include <cstdint>
#include "symtab/symtab_types.h"

extern int16_t no_error;         // errors counted, never above 100
extern BOOLEAN no_warning;       // set by the first warning
extern int16_t prev_token_line;  // position of the last error reported by Error
extern int16_t prev_token_column;

void Error(int code);
void Error1(int code, const char *s);
void Warning(int code);
void Warning1(int code, const char *s);
[[noreturn]] void FatalError(int code);
void AccumulateError();

// Ends the run at once with `status`: the fatal errors, the error limit and
// the parse driver's stack faults end so. What was given to set_run_end is
// done first (main finishes its object file there).
[[noreturn]] void end_run(int status);
void set_run_end(void (*finish)());
