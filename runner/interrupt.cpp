// The stop signals. The run loop tests nothing between instructions, so
// the handler reaches it through the code itself: it points every slot at
// a handler that throws, and the loop's next slot ends the run. The
// handler's state is the one thing a signal handler can reach: the signal
// that came and the slots to stop. A program translated into C (--native)
// keeps its count of steps in a local; it reads the signal's number at each
// place where it tests that count, and hands the run to the interpreter,
// whose next slot ends it.
#include "interrupt.h"

#include <csignal>

extern "C" volatile sig_atomic_t run86_stop_caught = 0;

namespace {

volatile sig_atomic_t& caught = run86_stop_caught;

INSN* volatile stoppable_slots = nullptr;
volatile size_t stoppable_count = 0;

uint32_t h_stopped(MACHINE& m, const INSN&, uint32_t) {
  m.fused_done = 0;  // the slot's first instruction is the one that was to run
  throw STOPPED_BY_SIGNAL{};
}

void stop_slots() {
  INSN* slots = stoppable_slots;
  for (size_t i = 0; slots && i < stoppable_count; i++) slots[i].fn = slots[i].single = h_stopped;
}

void note_stop(int signal_number) {
  caught = signal_number;
  stop_slots();
}

}  // namespace

// A signal ignored when run86 started (a background job of a shell script)
// stays ignored.
void catch_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = note_stop;  // without SA_RESTART: a waiting read fails
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  for (int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction before;
    if (sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
      sigaction(signal_number, &action, nullptr);
  }
}

void stop_slots_on_signal(INSN* slots, size_t count) {
  stoppable_count = count;
  stoppable_slots = slots;
  if (caught) stop_slots();
}

int stop_signal() { return caught; }
