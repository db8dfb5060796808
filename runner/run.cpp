// The run loop. The fast loop does nothing per instruction but call its
// handler and count the step; the trace loop prints the instruction and the
// registers before each one.
#include "run.h"

#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "flags.h"
#include "fusion.h"
#include "handlers.h"
#include "interrupt.h"
#include "isa.h"
#include "runtime.h"

void start_machine(MACHINE& m, const PROGRAM& p, RUNTIME& runtime) {
  m.set_sreg(CS, CODE_SEGMENT);
  m.set_sreg(DS, PSP_SEGMENT);
  m.set_sreg(ES, PSP_SEGMENT);
  // ss:sp at the top of the stack segment, as the DOS loader sets them
  m.set_sreg(SS, uint16_t(DGROUP_SEGMENT + p.stack_offset / 16));
  m.r[SP] = uint16_t(p.stack_size);
  std::copy(p.group.begin(), p.group.end(), m.mem + (uint32_t(DGROUP_SEGMENT) << 4));
  m.code = p.code.data();
  m.runtime = &runtime;
  m.ip = p.entry;
}

namespace {

// The library routines that only compute (reals, sets, the heap, RAND,
// sound, memory words): they read and write nothing, so they take no steps
// of their own (spend_steps). Any other routine may.
const char* const routines_without_steps[] = {
    "_float_negate", "_float_add", "_float_subtract", "_float_multiply", "_float_divide", "_float_compare",
    "_float_convert", "_copy_sx", "_push_sx", "_load_sx", "_clear_sx", "_add_range_element", "_add_element",
    "_set_intersection", "_set_union", "_set_difference", "_set_le", "_set_eq", "_set_ne", "_set_ge", "_set_in",
    "_abs_real", "_sqr_real", "_sqrt", "_round", "_trunc", "_exp", "_ln", "_sin", "_cos", "_arctan", "_new",
    "_dispose", "_new_tags", "_dispose_tags", "_pack", "_unpack", "_rand", "_srand", "_sound", "_nosound", "_delay",
    "_writemem", "_readmem"};

// Whether the instruction in `slot` may take steps in the library: a call
// of a routine that may, or an interrupt (DOS output).
bool may_take_steps(const INSN& slot) {
  if (slot.single == h_int) return true;
  if (slot.single != h_call_library) return false;
  const char* name = RUNTIME::routine_name(int(slot.target));
  for (const char* computing : routines_without_steps)
    if (std::strcmp(name, computing) == 0) return false;
  return true;
}

// Marks in `library_mark` (an entry for each of the 65536 code slots,
// zero) the slots that run an instruction that may take steps in the
// library: the fast loop runs them with the steps left in m.steps_left. A
// mark is more than any count. From the handlers that fuse_runs keeps in
// `single`, so made after it.
void mark_library_slots(const PROGRAM& p, int64_t* library_mark) {
  const INSN* code = p.code.data();
  for (uint32_t k = FIRST_CODE; k < FIRST_CODE + p.code_count; k++)
    for (uint32_t j = k; j < k + code[k].steps; j++)
      if (may_take_steps(code[j])) library_mark[k] = INT64_MAX;
}

// Returns normally only at the step limit, the last steps run one by one;
// the steps run are in `done`, also when a handler throws. While more steps
// are left than a fused run has, a slot's steps are counted before it runs
// (so the count does not wait for the slot's handler) and given back if it
// ends the run. The count stays in a register, as the steps left less
// MAX_FUSED (`over`), and a slot runs so while `over` is not below its
// entry in `library_mark`: for most slots nothing goes through memory. The
// marked slots (mark_library_slots) and the last steps run with the steps
// left in m.steps_left, where the library takes its work from them, and the
// count comes back from there. Between those, m.steps_left is 0, so that a
// routine that took steps in an unmarked slot would end the run at once
// rather than pass the limit. Kept out of line, so that the instruction
// number stays in a register across the calls.
__attribute__((noinline)) void run_fast(MACHINE& m, const int64_t* library_mark, uint64_t limit, uint64_t& done) {
  const INSN* code = m.code;
  int64_t over = int64_t(limit) - MAX_FUSED;
  size_t ip = m.ip;  // as wide as a pointer, for the index
  bool counted_ahead = true, in_machine = false;
  m.steps_left = 0;
  try {
    for (;;) {
      const INSN& in = code[ip];
      if (LIKELY(over >= library_mark[ip])) {
        over -= in.steps;
        ip = in.fn(m, in, (ip + 1) & 0xFFFF) & 0xFFFF;
      } else {
        if (over < 0) break;
        in_machine = true;
        m.steps_left = uint64_t(over - in.steps + MAX_FUSED);
        ip = in.fn(m, in, (ip + 1) & 0xFFFF) & 0xFFFF;
        over = int64_t(m.steps_left) - MAX_FUSED;
        m.steps_left = 0;
        in_machine = false;
      }
    }
    counted_ahead = false;
    in_machine = true;
    m.steps_left = uint64_t(over + MAX_FUSED);
    while (m.steps_left > 0) {
      const INSN& in = code[ip];
      m.steps_left--;
      ip = (in.steps > 1 ? in.single : in.fn)(m, in, (ip + 1) & 0xFFFF) & 0xFFFF;
    }
  } catch (...) {
    // the slot's own steps given back, its library work kept
    uint64_t left = (in_machine ? m.steps_left : uint64_t(over + MAX_FUSED)) + (counted_ahead ? code[ip].steps : 1);
    // m.ip just after the instruction that ended the run, which counts
    int ran = m.fused_done + 1;
    m.ip = uint16_t(ip + ran);
    done = limit - left + uint64_t(ran);
    throw;
  }
  m.ip = uint16_t(ip);
  done = limit;
}

void trace_line(const MACHINE& m, const PROGRAM& p, uint64_t step) {
  const CODE_PLACE& place = p.place(m.ip);
  std::fprintf(stderr,
               "%10" PRIu64
               " %6u  %-30s ax=%04X bx=%04X cx=%04X dx=%04X si=%04X di=%04X bp=%04X sp=%04X "
               "ds=%04X es=%04X ss=%04X fl=%04X\n",
               step, unsigned(place.asm_line), place.text.c_str(), m.r[AX], m.r[BX], m.r[CX], m.r[DX], m.r[SI], m.r[DI],
               m.r[BP], m.r[SP], m.sreg[DS], m.sreg[ES], m.sreg[SS], flags_word(m));
}

// The lines are numbered by instructions; the limit counts the library's
// work too.
void run_traced(MACHINE& m, const PROGRAM& p, uint64_t limit, uint64_t& done) {
  for (done = 0; done < limit;) {
    trace_line(m, p, ++done - m.library_steps);
    const INSN& in = m.code[m.ip];
    uint32_t next = (m.ip + 1u) & 0xFFFF;
    m.steps_left = limit - done;
    try {
      m.ip = uint16_t(in.fn(m, in, next));
    } catch (...) {
      m.ip = uint16_t(next);  // just after the instruction that ended the run
      throw;
    }
    done = limit - m.steps_left;
  }
}

// How a run ended, for its message: `number` is the run-time error's, the
// step limit or the signal's; `slot` the instruction the run ended at.
enum END_KIND { END_ERROR, END_FAULT, END_STEP_LIMIT, END_SIGNAL };

struct RUN_END {
  END_KIND kind;
  uint64_t number;
  uint16_t slot;
  std::string text;  // what happened, without the place
};

// The words of the fields form, by END_KIND.
const char* const end_kind_words[] = {"error", "fault", "steps", "signal"};

// "FILE:LINE: " of the instruction in `slot`, empty for a slot without one.
std::string file_line(const PROGRAM& p, const std::string& file, uint16_t slot) {
  const CODE_PLACE& place = p.place(slot);
  return place.asm_line ? file + ":" + std::to_string(place.asm_line) + ": " : "";
}
// " in source line N" of the instruction in `slot`, empty when unknown.
std::string source_line(const PROGRAM& p, uint16_t slot) {
  const CODE_PLACE& place = p.place(slot);
  return place.source_line ? " in source line " + std::to_string(place.source_line) : "";
}

// The message of the end, after standard output is flushed: for a reader
// "run86: FILE:LINE: run-time error 200 in source line 7: division by zero"
// and its like; for a front end one line of fields separated by tabs,
// "run86", the kind's word, the number, the source line (0 when unknown)
// and the text.
void report_end(const PROGRAM& p, const std::string& file, const RUN_OPTIONS& options, const RUN_END& end) {
  std::fflush(stdout);
  if (options.machine_messages) {
    std::fprintf(stderr, "run86\t%s\t%" PRIu64 "\t%u\t%s\n", end_kind_words[end.kind], end.number,
                 unsigned(p.place(end.slot).source_line), end.text.c_str());
    return;
  }
  std::string where = file_line(p, file, end.slot), line = source_line(p, end.slot);
  switch (end.kind) {
    case END_ERROR:
      std::fprintf(stderr, "run86: %srun-time error %" PRIu64 "%s: %s\n", where.c_str(), end.number, line.c_str(),
                   end.text.c_str());
      break;
    case END_FAULT:
      std::fprintf(stderr, "run86: %smachine fault%s: %s\n", where.c_str(), line.c_str(), end.text.c_str());
      break;
    case END_STEP_LIMIT:
    case END_SIGNAL:
      std::fprintf(stderr, "run86: %s%s%s\n", where.c_str(), end.text.c_str(), line.c_str());
      break;
  }
}

// The end at the step limit, `at` the instruction that was to run (or the
// library call that was running).
int report_step_limit(const PROGRAM& p, const std::string& file, const RUN_OPTIONS& options, uint16_t at) {
  std::string text = "step limit of " + std::to_string(options.step_limit) + " instructions reached";
  report_end(p, file, options, {END_STEP_LIMIT, options.step_limit, at, text});
  return STATUS_STEP_LIMIT;
}

// The end by a stop signal, `at` the instruction that was to run.
int report_stop(const PROGRAM& p, const std::string& file, const RUN_OPTIONS& options, uint16_t at) {
  int signal_number = stop_signal();
  std::string name = signal_number == SIGINT ? "SIGINT" : "SIGTERM";
  report_end(p, file, options, {END_SIGNAL, uint64_t(signal_number), at, "stopped by " + name});
  return STATUS_SIGNALLED + signal_number;
}

void report_stats(const RUN_OPTIONS& options, uint64_t steps, double seconds) {
  if (options.machine_messages) {
    std::fprintf(stderr, "run86\tstats\t%" PRIu64 "\t%.6f\n", steps, seconds);
    return;
  }
  double rate = seconds > 0 ? double(steps) / seconds / 1e6 : 0;
  std::fprintf(stderr, "run86: %" PRIu64 " instructions in %.3f s, %.1f million per second\n", steps, seconds, rate);
}

// Whether an instruction names the data at offset 0, the record of INPUT
// (its address or its buffer, input^): a memory operand without registers.
bool names_input(const PROGRAM& program) {
  for (const PARSED_INSN& insn : program.parsed)
    for (const OPERAND& o : insn.ops)
      if (o.kind == OPERAND_KIND::MEM && o.base[0] == ZERO && o.base[1] == ZERO && o.value == 0) return true;
  return false;
}

}  // namespace

int run_program(PROGRAM& program, const std::string& file, const RUN_OPTIONS& options) {
  RUNTIME_OPTIONS ro;
  ro.names_input = names_input(program);
  ro.seed = options.seed;
  ro.terminal_input = options.terminal_input;
  ro.sandbox = options.sandbox;
  ro.max_output = options.max_output;
  RUNTIME runtime(ro);
  std::unique_ptr<MACHINE> machine(new MACHINE);
  MACHINE& m = *machine;
  start_machine(m, program, runtime);
  uint64_t steps = 0;
  int status;
  auto start = std::chrono::steady_clock::now();
  try {
    if (options.trace) {
      stop_slots_on_signal(program.code.data(), program.code.size());
      run_traced(m, program, options.step_limit, steps);
    } else if (options.native) {
      stop_slots_on_signal(program.code.data(), program.code.size());
      options.native(m, options.step_limit, steps);
    } else {
      fuse_runs(program.code.data(), FIRST_CODE, FIRST_CODE + program.code_count);
      ZEROED_BYTES marks(CODE_SLOTS * sizeof(int64_t));
      int64_t* library_mark = reinterpret_cast<int64_t*>(marks.data());
      mark_library_slots(program, library_mark);
      stop_slots_on_signal(program.code.data(), program.code.size());
      run_fast(m, library_mark, options.step_limit, steps);
    }
    runtime.flush();
    status = report_step_limit(program, file, options, m.ip);
  } catch (const STEP_LIMIT_REACHED&) {
    runtime.flush();
    status = report_step_limit(program, file, options, uint16_t(m.ip - 1));
  } catch (const PROGRAM_EXIT& e) {
    runtime.flush();
    status = e.status;
  } catch (const STOPPED_BY_SIGNAL& e) {
    if (!e.instruction_ran) steps--;  // the instruction that was to run did not
    runtime.flush();
    status = report_stop(program, file, options, uint16_t(m.ip - 1));
  } catch (const RUN_ERROR& e) {
    // a call that a stop signal interrupted fails: the signal is the cause
    runtime.flush();
    uint16_t at = uint16_t(m.ip - 1);
    if (stop_signal())
      status = report_stop(program, file, options, at);
    else if (e.status == STATUS_MACHINE_FAULT)
      report_end(program, file, options, {END_FAULT, uint64_t(e.status), at, e.message}), status = e.status;
    else
      report_end(program, file, options, {END_ERROR, uint64_t(e.status), at, e.message}), status = e.status;
  } catch (const std::exception& e) {
    // slot 0 holds no instruction: the message names no place
    report_end(program, file, options, {END_FAULT, STATUS_MACHINE_FAULT, 0, e.what()});
    status = STATUS_MACHINE_FAULT;
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (options.stats) report_stats(options, steps - m.library_steps, took.count());
  return status;
}
