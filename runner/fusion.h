// The fused runs of instructions, made in the program's code before a run
// without trace.
#pragma once
#include <cstdint>

#include "machine.h"

// Replaces the handler of every slot in [first, end) that begins a frequent
// run of the compiler's code (2 to 8 consecutive instructions) by one handler
// that runs the whole run (`steps` of them). The other slots of the run keep
// their own, for jumps to them; every slot keeps its single instruction's
// handler in `single`, for the last steps before the step limit.
void fuse_runs(INSN* code, uint32_t first, uint32_t end);
constexpr int MAX_FUSED = 8;  // the most instructions of a fused run
