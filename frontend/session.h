// What every command of the front end shares: the run's options and
// terminal, its exit statuses, and the way a failure is told and ends it.
#pragma once

#include <string>

#include "messages.h"
#include "options.h"
#include "process.h"

enum FRONT_END_STATUS {
  STATUS_USAGE = 111,       // bad command line
  STATUS_UNREADABLE = 112,  // the source cannot be read
  STATUS_ENCODING = 113,    // not UTF-8 or TIS-620, or no TIS-620 code
  STATUS_TOOL = 114,        // a tool (compiler, run86, asm86, DOSBox) cannot be run or failed
  STATUS_WRITE = 115,       // a temporary or output file cannot be written
  STATUS_SIGNAL = 128,      // plus the signal that ended the tool
};

// Thrown once the message of a failure is written; main returns its status.
struct FAILURE {
  int status;
};

struct SESSION {
  const OPTIONS &options;
  TERMINAL terminal;
  const char *argv0;
};

void write_out(const std::string &bytes);
// Standard output is flushed first, so that the two streams keep their
// order on one terminal.
void write_err(const std::string &bytes);

std::string text_of(const SESSION &session, TEXT_ID id);
// Writes the front end's message and ends the command with status.
[[noreturn]] void fail_with(const SESSION &session, int status, const std::string &text);
// A child that could not start or was ended by a signal ends the command.
void check_child(const SESSION &session, const std::string &program, const CHILD_END &end);
// A program compiled for the debugger: the compiler's status, and when it
// found no errors the source (TIS-620), the assembly and the listing with
// the symbol tables, which is not shown.
struct DEBUG_BUILD {
  int status = 0;
  std::string source, assembly, listing;
};
DEBUG_BUILD compile_for_debugger(const SESSION &session);

// The tool chosen on the command line, else name in the tool directory.
std::string tool_path(const SESSION &session, const std::string &chosen, const char *name);
