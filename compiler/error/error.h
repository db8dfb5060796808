// Numbered errors, warnings and fatal errors, written to the listing file.
#pragma once

#include <cstdint>
#include <cstdio>
#include "error/boolean.h"

extern FILE *lst_file;           // the listing: error, warning and trace lines
extern const char *lst_name;     // the name it was opened by, for the message about it

// The position of the current token, at which every report is made; the
// scanner sets it for each token it reads. Lines and columns are counted in
// 32 bits: a source may pass 32767 lines, and a line 32767 columns.
extern int32_t token_line;
extern int32_t token_column;

extern int16_t no_error;         // errors counted, never above 100
extern BOOLEAN no_warning;       // set by the first warning
extern int32_t prev_token_line;  // position of the last error reported by Error
extern int32_t prev_token_column;

void Error(int code);
void Error1(int code, const char *s);
void Warning(int code);
void Warning1(int code, const char *s);
[[noreturn]] void FatalError(int code);
// Fatal error `code` about the file `name` that cannot be read or written,
// with the reason errno's value error_number gives; the listing gets the
// line too unless lst_file is null (the listing itself failed).
[[noreturn]] void FatalFileError(int code, const char *name, int error_number);
// The same line without ending the run, for a run that is ending already.
void report_file_failure(int code, const char *name, int error_number);
void AccumulateError();
