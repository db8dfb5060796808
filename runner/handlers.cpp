// The parts of the handlers kept out of line: the run-time errors they
// raise, and the handlers of the code slots that hold no instruction.
#include <cstdio>

#include "handlers.h"
#include "isa.h"

void stack_overflow() { run_error(RTE_STACK_OVERFLOW, "stack overflow into the data"); }

uint32_t h_outside_code(MACHINE&, const INSN&, uint32_t next) {
  char text[80];
  std::snprintf(text, sizeof text, "jump to code address %u, where there is no instruction",
                unsigned(uint16_t(next - 1)));
  run_error(STATUS_MACHINE_FAULT, text);
}
uint32_t h_past_end(MACHINE&, const INSN&, uint32_t) {
  run_error(STATUS_MACHINE_FAULT, "the program ran past the end of its code");
}

[[noreturn]] void divide_error(bool by_zero) {
  run_error(RTE_DIVISION_BY_ZERO, by_zero ? "division by zero" : "division overflow: the quotient does not fit");
}
