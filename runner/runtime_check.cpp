// The run-time routines of the checks of a program compiled with -r: the
// three that check what only the library knows (the stack against the
// heap, a pointer against the blocks of NEW, the set accumulator against a
// subrange) and return when the check passes, keeping every register; and
// the failures of the checks that the compiled code makes inline, which
// report their run-time error with the value and the bounds.
#include <string>

#include "runtime_state.h"

namespace {

std::string number(int16_t v) { return std::to_string(v); }

// "TEXT V outside L..H" with the value and the bounds of the call.
[[noreturn]] void outside(const CALL& c, int status, const char* text) {
  run_error(status, text + number(c.sarg(0)) + " outside " + number(c.sarg(1)) + ".." + number(c.sarg(2)));
}

// "TEXT V TAIL" with the value of the call.
[[noreturn]] void with_value(const CALL& c, int status, const char* text, const char* tail = "") {
  run_error(status, text + number(c.sarg(0)) + tail);
}

}  // namespace

// The routine whose prologue calls it has made its frame: from there down
// to the top of the heap there must be room for its work. A frame that
// wrapped around below address 0 lies above its own bp.
void rt_check_stack(CALL& c) {
  if (c.base > c.m.r[BP] || uint32_t(c.base) < uint32_t(c.lib.heap_top) + STACK_RESERVE)
    run_error(RTE_STACK_OVERFLOW, "stack overflow");
}

// The pointer in ax, about to be followed: NIL, or an address at which no
// block of NEW lives (never given, or disposed).
void rt_check_pointer(CALL& c) {
  uint16_t p = c.m.r[AX];
  if (p == 0) run_error(RTE_NIL_POINTER, "dereference of a nil pointer");
  if (!c.lib.live.test(p))
    run_error(RTE_DANGLING_POINTER, "dereference of a pointer that NEW did not give or that is disposed");
}

// (low, high): every element of the set accumulator within low..high.
void rt_check_set(CALL& c) {
  int16_t low = c.sarg(0), high = c.sarg(1);
  for (int e = 0; e < 256; e++) {
    bool member = c.lib.sx.byte[e / 8] >> (e % 8) & 1;
    if (member && (e < low || e > high))
      run_error(RTE_SET_RANGE, "set element " + number(int16_t(e)) + " outside " + number(low) + ".." + number(high));
  }
}

// (value, low, high)
void rt_index_error(CALL& c) { outside(c, RTE_INDEX_RANGE, "index "); }
void rt_range_error(CALL& c) { outside(c, RTE_VALUE_RANGE, "value "); }
void rt_for_first_error(CALL& c) { outside(c, RTE_FOR_RANGE, "FOR first value "); }
void rt_for_last_error(CALL& c) { outside(c, RTE_FOR_RANGE, "FOR last value "); }

void rt_overflow_error(CALL&) { run_error(RTE_INTEGER_OVERFLOW, "integer overflow"); }

// (value)
void rt_case_error(CALL& c) { with_value(c, RTE_CASE_NO_LABEL, "no CASE label for the value "); }
void rt_succ_error(CALL& c) { with_value(c, RTE_ORDINAL_RANGE, "SUCC of the last value "); }
void rt_pred_error(CALL& c) { with_value(c, RTE_ORDINAL_RANGE, "PRED of the first value "); }
void rt_chr_error(CALL& c) { with_value(c, RTE_ORDINAL_RANGE, "CHR of ", " outside 0..255"); }
void rt_mod_error(CALL& c) { with_value(c, RTE_MOD_NEGATIVE, "MOD by the negative number "); }
void rt_width_error(CALL& c) { with_value(c, RTE_WIDTH_BELOW_ONE, "write width ", " below 1"); }
void rt_precision_error(CALL& c) { with_value(c, RTE_WIDTH_BELOW_ONE, "write precision ", " below 1"); }
