// The engine of a translated program (an executable that run86 --native
// built): runs the program's C code on run86's machine, and serves the
// code's calls of the library, of single instructions and of the
// interpreter, which takes over wherever the translated code hands it the
// run (run86_native.h says where).
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "flags.h"
#include "native.h"
#include "native_abi.h"
#include "runtime.h"

// Defined by the translated program, absent from run86 itself.
extern "C" const NATIVE_PROGRAM run86_native_program __attribute__((weak));

static_assert(F_STORED == 6 && DS == 3 && DI == 7, "the translated code numbers flag kinds and registers so");

namespace {

struct ENGINE {
  explicit ENGINE(MACHINE& machine) : m(machine) {}
  MACHINE& m;
  NATIVE_CPU cpu{};
  std::vector<uint8_t> stops = std::vector<uint8_t>(CODE_SLOTS, 0);
};

MACHINE& machine_of(NATIVE_CPU* c) { return static_cast<ENGINE*>(c->engine)->m; }

// The state that is not shared (the registers, the segment registers and
// the stack limit are) both ways.
void to_machine(const NATIVE_CPU* c, MACHINE& m) {
  m.df = c->direction;
  m.fop = c->flag_op;
  m.fwide = c->flag_wide;
  m.fa = c->flag_a;
  m.fb = c->flag_b;
  m.fres = c->flag_res;
  m.kept = c->flag_kept;
}
void from_machine(NATIVE_CPU* c, const MACHINE& m) {
  std::copy(m.sreg, m.sreg + 4, c->sreg);
  c->direction = m.df;
  c->flag_op = m.fop;
  c->flag_wide = m.fwide;
  c->flag_a = m.fa;
  c->flag_b = m.fb;
  c->flag_res = m.fres;
  c->flag_kept = m.kept;
}

// The translated code runs only while every segment lies inside the memory.
bool segments_inside(const MACHINE& m) {
  return m.word_end[ES] && m.word_end[CS] && m.word_end[SS] && m.word_end[DS];
}

// How deep the translated code's calls may go on this thread's stack: all
// but the last eighth of it (at least 64 KB, for the library and the
// interpreter) is theirs. The stack's own bounds count, not the distance
// from here: what lies above this frame (the environment, the frames of
// main and of the run, large in an unoptimised build) is part of the limit.
uintptr_t stack_floor() {
  pthread_attr_t attributes;
  void* lowest = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    if (pthread_attr_getstack(&attributes, &lowest, &size) != 0) lowest = nullptr;
    pthread_attr_destroy(&attributes);
  }
  char here;
  uintptr_t top = reinterpret_cast<uintptr_t>(&here);
  uintptr_t bottom = reinterpret_cast<uintptr_t>(lowest);
  if (!lowest || bottom >= top) {  // bounds unknown: the limit, counted from here
    struct rlimit limit;
    size = size_t(8) << 20;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
    bottom = top > size ? top - size : 0;
  }
  size = std::min(top - bottom, uintptr_t(1) << 30);
  size_t spare = std::max(size / 8, size_t(64) << 10);
  return size > spare ? top - size + spare : top;
}

// Runs the embedded program's translated code from m.ip.
void run_translated(MACHINE& m, uint64_t limit, uint64_t& done) {
  const NATIVE_PROGRAM& p = run86_native_program;
  ENGINE e(m);
  for (uint32_t k = 0; k < p.stop_count; k++) e.stops[p.stops[k]] = 1;
  NATIVE_CPU& c = e.cpu;
  c.regs = m.r;
  c.stack_limit = &m.stack_limit;
  c.memory = m.mem;
  c.steps_left = int64_t(limit);
  c.stack_floor = stack_floor();
  c.engine = &e;
  from_machine(&c, m);
  p.attach(&c);
  uint32_t ip = m.ip;
  try {
    if (!segments_inside(m)) {
      ip = nat_interpret(&c, ip);
      p.attach(&c);
    }
    for (;;) ip = p.enter(ip);
  } catch (...) {
    // the count where the run ended, the library's work in it included
    done = limit - m.steps_left;
    throw;
  }
}

}  // namespace

// A library routine, for "call _name" at `slot`: the registers it reads and
// the segments are in the machine already. Returns the steps its work took
// (the bytes it read and wrote), which the translated code takes from its
// count.
extern "C" int64_t nat_library(NATIVE_CPU* c, int routine, uint32_t slot, int64_t steps_left) {
  MACHINE& m = machine_of(c);
  c->steps_left = steps_left;
  m.steps_left = uint64_t(steps_left);
  m.ip = uint16_t(slot + 1);
  m.runtime->call(m, routine);
  c->steps_left = int64_t(m.steps_left);
  return steps_left - c->steps_left;
}

// A segment register that the translated code sets.
extern "C" void nat_segment(NATIVE_CPU* c, int segment, uint16_t value) {
  c->sreg[segment] = value;
  machine_of(c).set_sreg(segment, value);
}

// The instruction at `slot` run by its handler; the step is the caller's,
// the library work it does (an interrupt's output) is taken from
// c->steps_left.
extern "C" uint32_t nat_step(NATIVE_CPU* c, uint32_t slot, int64_t steps_left) {
  MACHINE& m = machine_of(c);
  c->steps_left = steps_left;
  m.steps_left = uint64_t(steps_left);
  to_machine(c, m);
  const INSN& in = m.code[slot];
  uint32_t next;
  try {
    next = in.fn(m, in, (slot + 1) & 0xFFFF) & 0xFFFF;
  } catch (...) {
    m.ip = uint16_t(slot + 1);
    throw;
  }
  c->steps_left = int64_t(m.steps_left);
  from_machine(c, m);
  return next;
}

// The interpreter from ip, one instruction at a time as run86's slow loop
// runs them, until it comes to a place where the translated code goes on
// with enough steps left for a straight piece of it; at the step limit the
// run ends, as where a library call's work passes it (m.ip just after the
// instruction that was to run). At least one instruction is run.
extern "C" uint32_t nat_interpret(NATIVE_CPU* c, uint32_t ip) {
  ENGINE& e = *static_cast<ENGINE*>(c->engine);
  MACHINE& m = e.m;
  to_machine(c, m);
  const INSN* code = m.code;
  int64_t& left = c->steps_left;
  try {
    do {
      if (left <= 0) {
        m.steps_left = 0;
        throw STEP_LIMIT_REACHED{};
      }
      m.steps_left = uint64_t(--left);
      const INSN& in = code[ip];
      ip = in.fn(m, in, (ip + 1) & 0xFFFF) & 0xFFFF;
      left = int64_t(m.steps_left);
    } while (!e.stops[ip] || left < NATIVE_MAX_REGION || !segments_inside(m));
  } catch (...) {
    m.ip = uint16_t(ip + 1);
    throw;
  }
  from_machine(c, m);
  return ip;
}

// The instruction at `slot`, which fails: the run ends with its error as
// the interpreter raises it. `steps_left` is the count before it.
extern "C" void nat_fail(NATIVE_CPU* c, uint32_t slot, int64_t steps_left) {
  MACHINE& m = machine_of(c);
  c->steps_left = steps_left - 1;
  m.steps_left = uint64_t(c->steps_left);
  const INSN& in = m.code[slot];
  m.ip = uint16_t(slot + 1);
  in.fn(m, in, (slot + 1) & 0xFFFF);
  run_error(STATUS_MACHINE_FAULT, "internal error: the native code took instruction " + std::to_string(slot) +
                                      " for one that fails");
}

// The flags word of the lazy flags in c.
extern "C" uint16_t nat_flags(NATIVE_CPU* c) {
  MACHINE& m = machine_of(c);
  to_machine(c, m);
  return arith_flags(m);
}

bool embedded_program(std::string& text, std::string& name) {
  if (&run86_native_program == nullptr) return false;
  text.assign(run86_native_program.text, run86_native_program.text_size);
  name = run86_native_program.name;
  return true;
}

NATIVE_ENGINE embedded_engine() { return &run86_native_program == nullptr ? nullptr : run_translated; }
