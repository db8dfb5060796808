// The analysis of a loaded program for its translation into C.
//
// Routines: the entry point, every target of a near call and every code
// address the program takes as a value (lea or OFFSET) are the first
// instructions of routines. The code from one call target (or the entry
// point) up to the next is a routine's part; a routine's body is the code
// reachable from its first instruction inside its part without following
// calls. A jump out of the part (a GOTO out of a routine) lands on a place
// that the routines holding it must be able to go on at.
//
// Liveness is worked out over the whole program's instructions: a call
// goes on at the routine it calls, and a return, an indirect jump or call
// may go anywhere (everything is live there). The routines' copies of the
// state are saved before a call only where they may differ (are dirty) and
// the called routine may use them; before a return, a hand-over and a jump
// elsewhere, wherever they may differ.
#include "native_analysis.h"

#include <algorithm>
#include <string>

#include "runtime.h"

namespace {

using K = OPERAND_KIND;

// The word register that a register operand is, or is part of.
PARTS reg_of(const OPERAND& o) { return o.kind == K::REG ? reg_part(o.size == 1 ? (o.reg & 3) : o.reg) : 0; }
PARTS address_regs(const OPERAND& o) {
  PARTS p = 0;
  if (o.kind == K::MEM)
    for (int base : o.base)
      if (base != ZERO) p |= reg_part(base);
  return p;
}
// What reading an operand uses.
PARTS reads_of(const OPERAND& o) { return reg_of(o) | address_regs(o); }
// What writing an operand uses (a byte register keeps the other byte) and
// sets.
PARTS write_uses(const OPERAND& o) { return address_regs(o) | (o.kind == K::REG && o.size == 1 ? reg_of(o) : 0); }
PARTS write_sets(const OPERAND& o) { return reg_of(o); }

constexpr PARTS AX_P = reg_part(AX), CX_P = reg_part(CX), DX_P = reg_part(DX), SP_P = reg_part(SP),
                SI_P = reg_part(SI), DI_P = reg_part(DI);

bool is_binary(MNEMONIC mn) {
  switch (mn) {
    case M_ADD: case M_ADC: case M_SUB: case M_SBB: case M_CMP:
    case M_AND: case M_OR: case M_XOR: case M_TEST:
      return true;
    default:
      return false;
  }
}

// The routines' argument words and the words they keep, by number.
struct ROUTINE_WORDS {
  const char* name;
  int words, kept;
};
const ROUTINE_WORDS routine_words[] = {
#define ROUTINE_ROW(name, words, kept) {"_" #name, words, kept},
#define RUNTIME_FRAME ROUTINE_ROW
#define RUNTIME_ROUTINE ROUTINE_ROW
#include "routines.def"
#undef ROUTINE_ROW
};

bool is_interrupt_routine(const OPERAND& o) {
  static const int intr = RUNTIME::routine_number("_intr");
  return o.kind == K::LIBRARY && o.value == intr;
}

EFFECT binary_effect(const PARSED_INSN& in) {
  const OPERAND& d = in.ops[0];
  const OPERAND& s = in.ops[1];
  EFFECT e;
  if (in.mnemonic == M_SUB && d.kind == K::REG && d.size == 2 && d.reg == SP && s.kind == K::IMM)
    return {SP_P | P_LIMIT, SP_P | P_FLAGS};  // sub sp,n checks the stack limit
  e.reads = reads_of(s) | reads_of(d) | (in.mnemonic == M_ADC || in.mnemonic == M_SBB ? P_FLAGS : 0);
  e.writes = P_FLAGS;
  if (in.mnemonic != M_CMP && in.mnemonic != M_TEST) e.writes |= write_sets(d);
  return e;
}

EFFECT transfer_effect(const PARSED_INSN& in) {
  const OPERAND& t = in.ops[0];
  switch (in.mnemonic) {
    case M_JMP:
      return {reads_of(t), 0};
    case M_JCC:
      return {P_FLAGS, 0};
    case M_JCXZ:
      return {CX_P, 0};
    case M_LOOP:
      return {CX_P, CX_P};
    case M_LOOPE:
    case M_LOOPNE:
      return {CX_P | P_FLAGS, CX_P};
    default:  // call: the push of the return address
      if (t.kind == K::LIBRARY) return {AX_P | DX_P | SP_P, AX_P | DX_P | SP_P | P_LIMIT};
      return {reads_of(t) | SP_P | P_LIMIT, SP_P};
  }
}

}  // namespace

// The real routines that the translated code does itself where they raise
// no error (run86_native.h): the operator and whether the right operand
// must not be zero, or the kind of one-operand routine.
struct INLINE_REAL {
  const char* name;
  const char* form;
};
const INLINE_REAL inline_reals[] = {
    {"_float_add", "+, 0"},        {"_float_subtract", "-, 0"}, {"_float_multiply", "*, 0"},
    {"_float_divide", "/, 1"},     {"_float_compare", "COMPARE"}, {"_float_convert", "CONVERT"},
    {"_float_negate", "NEGATE"},   {"_abs_real", "ABS"},          {"_sqr_real", "SQR"},
};

const char* inline_real(int routine) {
  for (const INLINE_REAL& r : inline_reals)
    if (routine_words[routine].name == std::string(r.name)) return r.form;
  return nullptr;
}
int library_words(int routine) { return routine_words[routine].words; }

int library_pops(int routine) { return routine_words[routine].words - routine_words[routine].kept; }
bool moves_stack_limit(int routine) {
  std::string name = routine_words[routine].name;
  return name == "_new" || name == "_init";
}

bool is_conditional_jump(MNEMONIC mn) {
  return mn == M_JCC || mn == M_JCXZ || mn == M_LOOP || mn == M_LOOPE || mn == M_LOOPNE;
}
bool falls_through(const PARSED_INSN& in) { return in.mnemonic != M_JMP && in.mnemonic != M_RET; }
uint32_t jump_target(const PARSED_INSN& in) {
  bool jumps = in.mnemonic == M_JMP || is_conditional_jump(in.mnemonic);
  return jumps && in.ops[0].kind == K::LABEL ? uint32_t(in.ops[0].value) : 0;
}
bool is_program_call(const PARSED_INSN& in) { return in.mnemonic == M_CALL && in.ops[0].kind != K::LIBRARY; }

int width_of(const PARSED_INSN& in) {
  if (in.ops.empty()) return 0;
  const OPERAND& d = in.ops[0];
  if (in.ops.size() < 2) return d.size;
  const OPERAND& s = in.ops[1];
  return d.size ? d.size : s.kind == K::IMM ? 0 : s.size;
}

int memory_width(const PARSED_INSN& in) {
  switch (in.mnemonic) {
    case M_PUSH: case M_POP: case M_CALL: case M_JMP:
      return 2;
    case M_MOV:
      if (in.ops[0].kind == K::SREG || in.ops[1].kind == K::SREG) return 2;
      return width_of(in);
    default:
      return width_of(in);
  }
}

bool runs_by_handler(const PARSED_INSN& in) {
  if (in.prefix != M_NOP) return !((in.prefix == M_REP && in.mnemonic == M_MOVSB) ||
                                   (in.prefix == M_REPE && in.mnemonic == M_CMPSB));
  if (is_binary(in.mnemonic)) return false;
  switch (in.mnemonic) {
    case M_MOV: case M_LEA: case M_XCHG: case M_INC: case M_DEC: case M_NEG: case M_NOT:
    case M_MUL: case M_IMUL: case M_DIV: case M_IDIV: case M_CBW: case M_CWD: case M_PUSH:
    case M_POP: case M_JMP: case M_JCC: case M_JCXZ: case M_LOOP: case M_LOOPE: case M_LOOPNE:
    case M_RET: case M_CLD: case M_STD: case M_NOP:
      return false;
    case M_CALL:
      return is_interrupt_routine(in.ops[0]);
    default:
      return true;
  }
}

EFFECT effect_of(const PARSED_INSN& in) {
  if (runs_by_handler(in)) return {P_ALL, P_ALL};
  if (in.prefix == M_REP) return {CX_P | SI_P | DI_P | P_DF, CX_P | SI_P | DI_P};
  if (in.prefix == M_REPE) return {CX_P | SI_P | DI_P | P_DF | P_FLAGS, CX_P | SI_P | DI_P | P_FLAGS, true};
  if (is_binary(in.mnemonic)) return binary_effect(in);
  if (is_conditional_jump(in.mnemonic) || in.mnemonic == M_JMP || in.mnemonic == M_CALL) return transfer_effect(in);
  const OPERAND* d = in.ops.empty() ? nullptr : &in.ops[0];
  const PARTS wide_dx = width_of(in) == 2 ? DX_P : 0;
  switch (in.mnemonic) {
    case M_MOV: {
      const OPERAND& s = in.ops[1];
      if (d->kind == K::SREG) return {reads_of(s), 0};
      if (s.kind == K::SREG) return {write_uses(*d), write_sets(*d)};
      return {reads_of(s) | write_uses(*d), write_sets(*d)};
    }
    case M_LEA:
      return {address_regs(in.ops[1]), write_sets(*d)};
    case M_XCHG:
      return {reads_of(in.ops[0]) | reads_of(in.ops[1]), write_sets(in.ops[0]) | write_sets(in.ops[1])};
    case M_INC:
    case M_DEC:
      return {reads_of(*d) | P_FLAGS, write_sets(*d) | P_FLAGS, true};
    case M_NEG:
      return {reads_of(*d), write_sets(*d) | P_FLAGS};
    case M_NOT:
      return {reads_of(*d), write_sets(*d)};
    case M_MUL:
    case M_IMUL:
      return {reads_of(*d) | AX_P, AX_P | wide_dx | P_FLAGS};
    case M_DIV:
    case M_IDIV:
      return {reads_of(*d) | AX_P | wide_dx, AX_P | wide_dx};
    case M_CBW:
      return {AX_P, AX_P};
    case M_CWD:
      return {AX_P, DX_P};
    case M_PUSH:
      return {(d->kind == K::SREG ? 0 : reads_of(*d)) | SP_P | P_LIMIT, SP_P};
    case M_POP:
      return {SP_P | (d->kind == K::SREG ? 0 : write_uses(*d)), SP_P | (d->kind == K::SREG ? 0 : write_sets(*d))};
    case M_RET:
      return {SP_P, SP_P};
    case M_CLD:
    case M_STD:
      return {0, P_DF};
    default:  // nop
      return {};
  }
}

namespace {

class ANALYSER {
 public:
  explicit ANALYSER(const PROGRAM& p) : p_(p) { a_.last = FIRST_CODE + p.code_count; }
  ANALYSIS run();

 private:
  const PROGRAM& p_;
  ANALYSIS a_;
  std::set<uint32_t> heads_;        // where the routines' parts begin
  std::set<uint32_t> far_targets_;  // places reached from outside their part
  std::vector<EFFECT> effects_;     // by slot

  const PARSED_INSN& insn(uint32_t slot) const { return p_.parsed[slot - FIRST_CODE]; }
  void find_routines();
  void find_body(ROUTINE& r);
  void find_liveness();
  void find_dirty(ROUTINE& r);
  // The slots an instruction goes on at, in the whole program's flow; false
  // when it may go anywhere.
  bool flow_successors(uint32_t slot, std::vector<uint32_t>& next) const;
};

void ANALYSER::find_routines() {
  heads_.insert(FIRST_CODE);
  heads_.insert(p_.entry);
  a_.entries.insert(p_.entry);
  for (uint32_t s = FIRST_CODE; s < a_.last; s++) {
    const PARSED_INSN& in = insn(s);
    for (const OPERAND& o : in.ops) {
      uint32_t target = uint32_t(o.value);
      if (in.mnemonic == M_CALL && o.kind == K::LABEL && a_.is_code(target)) {
        heads_.insert(target);
        a_.entries.insert(target);
      }
      if (o.fixup == FIXUP::CODE && a_.is_code(target)) a_.entries.insert(target);
    }
  }
  for (uint32_t e : a_.entries) {
    ROUTINE r;
    r.entry = e;
    auto next = heads_.upper_bound(e);
    r.end = next == heads_.end() ? a_.last : *next;
    a_.routines.push_back(r);
  }
  for (ROUTINE& r : a_.routines) find_body(r);
  for (ROUTINE& r : a_.routines)
    for (uint32_t s : r.slots)
      if (far_targets_.count(s)) {
        r.resumes.insert(s);
        r.labels.insert(s);
      }
}

void ANALYSER::find_body(ROUTINE& r) {
  std::set<uint32_t> seen;
  std::vector<uint32_t> work{r.entry};
  r.labels.insert(r.entry);
  while (!work.empty()) {
    uint32_t s = work.back();
    work.pop_back();
    if (!seen.insert(s).second) continue;
    const PARSED_INSN& in = insn(s);
    if (is_program_call(in)) {
      r.resumes.insert(s + 1);
      r.labels.insert(s + 1);
    }
    std::vector<uint32_t> next;
    if (uint32_t t = jump_target(in)) {
      next.push_back(t);
      r.labels.insert(t);
    }
    if (falls_through(in)) next.push_back(s + 1);
    for (uint32_t t : next) {
      if (r.inside(t) && a_.is_code(t))
        work.push_back(t);
      else if (a_.is_code(t))
        far_targets_.insert(t);
    }
  }
  r.slots.assign(seen.begin(), seen.end());
}

bool ANALYSER::flow_successors(uint32_t slot, std::vector<uint32_t>& next) const {
  const PARSED_INSN& in = insn(slot);
  MNEMONIC mn = in.mnemonic;
  if (mn == M_RET) return false;
  if ((mn == M_JMP || mn == M_CALL) && in.ops[0].kind != K::LABEL && in.ops[0].kind != K::LIBRARY) return false;
  if (mn == M_CALL && in.ops[0].kind == K::LABEL) {
    next.push_back(uint32_t(in.ops[0].value));
    return true;
  }
  if (uint32_t t = jump_target(in)) next.push_back(t);
  if (falls_through(in)) next.push_back(slot + 1);
  return true;
}

void ANALYSER::find_liveness() {
  const uint32_t last = a_.last;
  a_.live_in.assign(last + 1, 0);
  std::vector<std::vector<uint32_t>> preds(last + 1);
  std::vector<PARTS> out_fixed(last + 1, 0);  // P_ALL where the flow may go anywhere
  for (uint32_t s = FIRST_CODE; s < last; s++) {
    std::vector<uint32_t> next;
    if (!flow_successors(s, next)) out_fixed[s] = P_ALL;
    for (uint32_t t : next)
      if (a_.is_code(t)) preds[t].push_back(s);
  }
  std::vector<uint32_t> work;
  for (uint32_t s = FIRST_CODE; s < last; s++) work.push_back(s);
  std::vector<PARTS>& live_out = a_.live_out;
  live_out.assign(last + 1, 0);
  std::vector<bool> queued(last + 1, true);
  while (!work.empty()) {
    uint32_t s = work.back();
    work.pop_back();
    queued[s] = false;
    const EFFECT& e = effects_[s];
    PARTS out = live_out[s] | out_fixed[s];
    PARTS reads = e.keeps_flags && !(out & P_FLAGS) ? e.reads & ~P_FLAGS : e.reads;
    PARTS in = reads | (out & ~e.writes);
    if (in == a_.live_in[s]) continue;
    a_.live_in[s] = in;
    for (uint32_t pr : preds[s]) {
      PARTS grown = live_out[pr] | in;
      if (grown == live_out[pr]) continue;
      live_out[pr] = grown;
      if (!queued[pr]) {
        queued[pr] = true;
        work.push_back(pr);
      }
    }
  }
}

// Forward over the body: what the routine's copies may have changed since
// they were last the shared state (at its start, after each call and each
// hand-over to a handler).
void ANALYSER::find_dirty(ROUTINE& r) {
  for (uint32_t s : r.slots) r.written |= effects_[s].writes;
  std::map<uint32_t, PARTS>& dirty = r.dirty;
  for (uint32_t s : r.slots) dirty[s] = 0;
  std::vector<uint32_t> work{r.entry};
  std::set<uint32_t> reached{r.entry};
  auto reach = [&](uint32_t t, PARTS d) {
    auto at = dirty.find(t);
    if (at == dirty.end() || ((at->second | d) == at->second && reached.count(t))) return;
    at->second |= d;
    reached.insert(t);
    work.push_back(t);
  };
  while (!work.empty()) {
    uint32_t s = work.back();
    work.pop_back();
    const PARSED_INSN& in = insn(s);
    PARTS after = dirty[s] | effects_[s].writes;
    if (is_program_call(in) || runs_by_handler(in)) after = 0;
    if (uint32_t t = jump_target(in)) reach(t, after);
    if (falls_through(in)) reach(s + 1, after);
  }
}

ANALYSIS ANALYSER::run() {
  effects_.assign(a_.last + 1, EFFECT{});
  for (uint32_t s = FIRST_CODE; s < a_.last; s++) effects_[s] = effect_of(insn(s));
  find_routines();
  find_liveness();
  for (uint32_t s = FIRST_CODE; s < a_.last; s++) {
    std::vector<uint32_t> next;
    if (!flow_successors(s, next)) a_.live_out[s] = P_ALL;
  }
  for (ROUTINE& r : a_.routines) {
    find_dirty(r);
    find_regions(p_, r);
  }
  return a_;
}

}  // namespace

ANALYSIS analyse_program(const PROGRAM& program) { return ANALYSER(program).run(); }
