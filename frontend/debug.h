// "pascal debug" and "pascal dap": the program compiled with its symbol
// tables, loaded into run86's debugger in this process, and debugged from
// the terminal or from an editor speaking the Debug Adapter Protocol.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "debug_commands.h"
#include "debug_info.h"
#include "loader.h"
#include "session.h"

int debug_command(const SESSION &session);
int dap_command(const SESSION &session);

// What the debugger works on: the loaded program, its symbols and its
// source (TIS-620 lines).
struct DEBUG_TARGET {
  PROGRAM program;
  DEBUG_INFO info;
  SOURCE_VIEW source;
};

// Compiles and loads session.options.source; returns the compiler's status
// (0: target is ready). A failure is told and thrown as FAILURE.
int make_debug_target(const SESSION &session, DEBUG_TARGET &target);

// The run86 options after "--" of "pascal debug" (--seed=N, --steps=N)
// as the setup of every run; a fault is told and thrown as FAILURE.
RUN_SETUP debug_run_setup(const SESSION &session, const std::vector<std::string> &arguments);

// A stream that turns what is written to it from TIS-620 into UTF-8 and
// hands it on to `write`, or one that reads UTF-8 from the descriptor `fd`
// and gives TIS-620 (it flushes the standard output before it waits).
FILE *utf8_output_stream(std::function<void(const std::string &utf8)> write);
FILE *utf8_input_stream(int fd);
