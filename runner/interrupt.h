// SIGINT and SIGTERM during a run: the run stops cleanly at the instruction
// that was to run next, its output written out, and ends with 128 + the
// signal's number.
#pragma once

#include <cstddef>

#include "machine.h"

// Thrown by the handler that every code slot gets when a stop signal came,
// and by the library's work between two steps (spend_steps), in the middle
// of the call instruction that ran.
struct STOPPED_BY_SIGNAL {
  bool instruction_ran = false;
};

// Notes SIGINT and SIGTERM from now on instead of ending at once. They
// interrupt a system call that waits (reading a terminal or a pipe), which
// then fails, so that a program waiting for input stops too.
void catch_stop_signals();

// From now on a stop signal gives each of the `count` slots the handler
// that throws STOPPED_BY_SIGNAL, so that the run loop, which looks at
// nothing else between instructions, stops at its next slot; a signal that
// came before does so at once.
void stop_slots_on_signal(INSN* slots, size_t count);

// The stop signal that came, or 0.
int stop_signal();
