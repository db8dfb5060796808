// Running a loaded program: the machine at the entry point, the run loop
// with its step limit and trace, and the reports of its end.
#pragma once
#include <cstdint>
#include <string>

#include "loader.h"

constexpr uint64_t DEFAULT_STEP_LIMIT = 500000000;

// Runs the machine on from m.ip as run_fast does, in code translated to C:
// returns at the step limit (m.ip the next instruction, `done` the steps
// run), or throws as the handlers do, m.ip just after the instruction that
// ended the run.
using NATIVE_ENGINE = void (*)(MACHINE& m, uint64_t limit, uint64_t& done);

struct RUN_OPTIONS {
  uint64_t step_limit = DEFAULT_STEP_LIMIT;
  bool trace = false;  // one line per instruction on standard error
  bool stats = false;  // instruction count and speed on standard error
  uint32_t seed = 1;   // first state of RAND
  NATIVE_ENGINE native = nullptr;  // run in this translated code (not traced)
};

// Runs `program` (loaded from `file`, named in the messages) with standard
// input and output as INPUT and OUTPUT; returns the exit status. Unless the
// run is traced, the frequent runs of instructions in the program's code are
// fused in place first (fuse_runs), so that 2 MB of slots are not copied.
int run_program(PROGRAM& program, const std::string& file, const RUN_OPTIONS& options);
