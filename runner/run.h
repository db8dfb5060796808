// Running a loaded program: the machine at the entry point, the run loop
// with its step limit and trace, and the reports of its end.
#pragma once
#include <cstdint>
#include <string>

#include "loader.h"

// No limit unless one is asked for: more steps than any run can take.
constexpr uint64_t NO_STEP_LIMIT = INT64_MAX;

// Runs the machine on from m.ip as run_fast does, in code translated to C:
// returns at the step limit (m.ip the next instruction, `done` the steps
// run), or throws as the handlers do, m.ip just after the instruction that
// ended the run.
using NATIVE_ENGINE = void (*)(MACHINE& m, uint64_t limit, uint64_t& done);

struct RUN_OPTIONS {
  uint64_t step_limit = NO_STEP_LIMIT;
  bool trace = false;  // one line per instruction on standard error
  bool stats = false;  // instruction count and speed on standard error
  uint32_t seed = 1;   // first state of RAND
  bool terminal_input = false;  // INPUT is typed at a terminal, even through a pipe
  int sandbox = -1;  // the open folder that every named file must lie in, or -1
  uint64_t max_output = UINT64_MAX;  // bytes the program may write to files and OUTPUT
  NATIVE_ENGINE native = nullptr;  // run in this translated code (not traced)
  bool machine_messages = false;  // the end-of-run messages as fields for a front end
};

class RUNTIME;
// Puts the machine at the program's entry point, as DOS would leave it, with
// the data group loaded and `runtime` as its library. The run loop starts
// from here, and so does the debugger's.
void start_machine(MACHINE& m, const PROGRAM& p, RUNTIME& runtime);

// Runs `program` (loaded from `file`, named in the messages) with standard
// input and output as INPUT and OUTPUT; returns the exit status. SIGINT and
// SIGTERM stop it (catch_stop_signals) with 128 + the signal's number. Unless the
// run is traced, the frequent runs of instructions in the program's code are
// fused in place first (fuse_runs), so that 2 MB of slots are not copied.
int run_program(PROGRAM& program, const std::string& file, const RUN_OPTIONS& options);
