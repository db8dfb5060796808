// Numbered errors, warnings and fatal errors. Every report is one line in the
// listing file at the position of the current token; errors are counted and
// limited, a fatal error ends the run at once. Warnings are bounded, so that
// no source makes the listing grow without end: what is past the bound is
// counted and written as one line in the warning form.
#include "error/error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "error/edition.h"
#include "error/message_texts.h"

FILE *lst_file = nullptr;
const char *lst_name = nullptr;
int32_t token_line = 0;
int32_t token_column = 0;
int16_t no_error = 0;
BOOLEAN no_warning = FALSE;
int32_t prev_token_line = 0;
int32_t prev_token_column = 0;

// The limit also keeps main's return value small: no_error is the exit status of a full
// compilation, and a POSIX status keeps only 8 bits, so a count of 256 would read as 0, success.
enum { ERROR_LIMIT = 100, ERROR_LIMIT_STATUS = 2 };

/*
** The bound on warnings
*/

// Past WARNINGS_PER_LINE warnings of one number on one line, the line's
// later ones of that number are counted, not written; past WARNINGS_LISTED
// warnings written in all, every later one is. With the source capped at
// 64 MB the warning lines stay within about 8 MB.
enum { WARNINGS_PER_LINE = 1000, WARNINGS_LISTED = 100000, WARNING_KINDS = 6 };

// Warnings counted and not written, and the position of the first of them.
struct HELD_WARNINGS {
  int32_t count;
  int32_t line;
  int32_t column;
};

struct WARNING_BOUND {
  int32_t line;                                // the line the next two are of
  int32_t written_on_line[WARNING_KINDS];      // by warning number
  HELD_WARNINGS held_on_line[WARNING_KINDS];   // since their last count line
  int32_t written;                             // in the whole run
  HELD_WARNINGS not_listed;
};

static WARNING_BOUND warning_bound = {};

// The count lines' texts, after the warning head.
static const EDITION_TEXT held_on_line_text = {"คำเตือนแบบเดียวกันอีก %d ที่ในบรรทัด %d",
                                               "%d more warnings of this kind on line %d"};
static const EDITION_TEXT not_listed_text = {"ไม่ได้แสดงคำเตือนอีก %d ที่", "%d more warnings not listed"};

static void write_warning_line(int32_t line, int32_t column, const char *text) {
  fprintf(lst_file, EDITION("* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s\n",
                            "* warning * :line %d :column %d %s\n"),
          line, column, text);
}

static void hold(HELD_WARNINGS &held) {
  if (held.count == 0) held = HELD_WARNINGS{0, token_line, token_column};
  held.count++;
}

// Writes held's count line and clears it; nothing when none is held.
static void write_count_line(HELD_WARNINGS &held, const EDITION_TEXT &text) {
  if (held.count == 0) return;
  char counted[100];
  snprintf(counted, sizeof counted, text.get(), held.count, held.line);
  write_warning_line(held.line, held.column, counted);
  held.count = 0;
}

static void write_line_counts() {
  for (HELD_WARNINGS &held : warning_bound.held_on_line) write_count_line(held, held_on_line_text);
}

void leave_warning_line(int32_t line) {
  if (line == warning_bound.line) return;
  write_line_counts();
  for (int32_t &written : warning_bound.written_on_line) written = 0;
  warning_bound.line = line;
}

void write_held_warnings() {
  write_line_counts();
  write_count_line(warning_bound.not_listed, not_listed_text);
}

// Whether warning `code` at the current token is written; one that is not
// is counted instead.
static bool warning_listed(int code) {
  leave_warning_line(token_line);
  if (warning_bound.written_on_line[code] >= WARNINGS_PER_LINE) {
    hold(warning_bound.held_on_line[code]);
    return false;
  }
  if (warning_bound.written >= WARNINGS_LISTED) {
    hold(warning_bound.not_listed);
    return false;
  }
  warning_bound.written_on_line[code]++;
  warning_bound.written++;
  return true;
}

/*
** Reports
*/

// Counts one error; the error past the limit ends the run instead. The
// warnings held so far are written first, so that the listing keeps the
// order of the reports.
void AccumulateError() {
  leave_warning_line(token_line);
  write_line_counts();
  if (no_error < ERROR_LIMIT) {
    no_error++;
    return;
  }
  write_held_warnings();
  fprintf(lst_file, EDITION("ผิดมากกว่า  %d ที่ หยุดแปล",
                            "Number of error greater than %d compiler terminate"),
          ERROR_LIMIT);
  exit(ERROR_LIMIT_STATUS);
}

// A second error at the same token position is dropped: one fault, one line.
void Error(int code) {
  if (token_line == prev_token_line && token_column == prev_token_column) return;
  AccumulateError();
  // The code is used as the index without a range check, so it must be 0 to 84. Both editions'
  // formats must take the same arguments in the same order, since one argument list serves either.
  fprintf(lst_file, EDITION("* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s\n",
                            "* error * :line %d :column %d %s\n"),
          token_line, token_column, errmsg[code].get());
  // Reached only when the error was really listed. Without this update every follow-up error at
  // the same token would be counted and written.
  prev_token_line = token_line;
  prev_token_column = token_column;
}

// Adds a detail s after the message. It neither tests nor stores the previous position, so several
// calls at one token are all listed and counted, and a later Error at that token is not suppressed
// by them.
void Error1(int code, const char *s) {
  AccumulateError();
  fprintf(lst_file, EDITION("* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s, %s\n",
                            "* error * :line %d :column %d %s, %s\n"),
          token_line, token_column, errmsg[code].get(), s);
}

void Warning(int code) {
  no_warning = TRUE;
  if (warning_listed(code)) write_warning_line(token_line, token_column, wrnmsg[code].get());
}

void Warning1(int code, const char *s) {
  no_warning = TRUE;
  if (!warning_listed(code)) return;
  fprintf(lst_file, EDITION("* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s, %s\n",
                            "* Warning * :line %d :column %d %s, %s\n"),
          token_line, token_column, wrnmsg[code].get(), s);
}

// The fatal line goes to the listing, after the warnings held, and to the
// console; exit() flushes and closes every open stream, so the listing
// keeps all that was reported.
static void write_fatal_line(FILE *f, const char *text) {
  fprintf(f, EDITION("* ผิดร้ายแรง * : %s\n", "* fatal error * : %s\n"), text);
}

static void report_fatal(const char *text) {
  if (lst_file) {
    write_held_warnings();
    write_fatal_line(lst_file, text);
  }
  write_fatal_line(stderr, text);
}

void FatalError(int code) {
  report_fatal(ftlmsg[code].get());
  exit(code + 1);
}

// The message, the file's name and the system's reason:
// "can not write file, h.asm: No space left on device".
void report_file_failure(int code, const char *name, int error_number) {
  std::string text = std::string(ftlmsg[code].get()) + ", " + name + ": " + strerror(error_number);
  report_fatal(text.c_str());
}

void FatalFileError(int code, const char *name, int error_number) {
  report_file_failure(code, name, error_number);
  exit(code + 1);
}
