// The regions of a routine's body, for its translation into C.
//
// A region starts at the routine's first instruction, after each call, at
// each place it is handed from elsewhere (its resume places), at each
// target of a jump backwards (so that a region has no cycle), after an
// instruction run by its handler and after NEW and _init (which move the
// stack limit); a place that two regions reach starts a region of its own,
// and so does the place where a region would grow past MAX_REGION_STEPS.
//
// Inside a region the translation follows what sp, bp and the registers
// copied from them hold, relative to sp and bp at the region's start. A
// word access through such a register, and every push and pop while sp is
// known so, is then made without a test of its own (of the word's place at
// the end of its segment, of the stack limit); the region's start tests
// once that sp and bp lie where all those accesses are inside their
// segments and the pushes above the stack limit. A byte access never needs
// a test while every segment lies inside the memory, which the translated
// code keeps to (the interpreter runs where one does not).
#include <algorithm>
#include <iterator>

#include "native_analysis.h"

namespace {

using K = OPERAND_KIND;

SYM unknown() { return SYM{}; }
SYM at(SYM_BASE base, int32_t offset) {
  if (offset > 0x10000 || offset < -0x10000) return unknown();
  if (base == S_ABS) offset &= 0xFFFF;
  return SYM{base, offset};
}
SYM plus(const SYM& s, int32_t n) { return s.base == S_UNKNOWN ? s : at(s.base, s.offset + n); }

// The registers, and the words pushed since the region's start that no
// store since may have changed, by their place (relative to sp or bp at
// the start), so that "lea ax,x / push ax / ... / pop bx" leaves bx known.
struct STATE {
  SYM regs[8];
  std::map<std::pair<int, int32_t>, SYM> pushed;
};

STATE meet(const STATE& a, const STATE& b) {
  STATE m;
  for (int r = 0; r < 8; r++) m.regs[r] = a.regs[r] == b.regs[r] ? a.regs[r] : unknown();
  for (const auto& slot : a.pushed) {
    auto other = b.pushed.find(slot.first);
    if (other != b.pushed.end() && other->second == slot.second) m.pushed.insert(slot);
  }
  return m;
}

// A store into memory other than a push: anything pushed may be changed.
class REGION_FINDER {
 public:
  REGION_FINDER(const PROGRAM& p, ROUTINE& r) : p_(p), r_(r) {}
  void run();

 private:
  const PROGRAM& p_;
  ROUTINE& r_;
  std::set<uint32_t> heads_;
  std::map<uint32_t, std::set<uint32_t>> reached_by_;  // slot -> heads of regions that reach it

  const PARSED_INSN& insn(uint32_t slot) const { return p_.parsed[slot - FIRST_CODE]; }
  bool in_body(uint32_t slot) const { return r_.info.count(slot) != 0; }
  // The slots of the body that s goes on at inside its region.
  std::vector<uint32_t> region_successors(uint32_t s) const;
  bool ends_region(uint32_t s) const;
  void find_heads();
  bool assign_regions();  // false when a place was made a head
  bool walk(uint32_t head);  // false when a place was made a head
  void transfer(uint32_t s, STATE& st, REGION& region);
  void need_word(REGION& region, const SYM& address);
  void need_value(REGION& region, const SYM& value);
  void need_push(REGION& region, const SYM& new_sp);
};

bool REGION_FINDER::ends_region(uint32_t s) const {
  const PARSED_INSN& in = insn(s);
  if (is_program_call(in) || runs_by_handler(in)) return true;
  return in.mnemonic == M_CALL && in.ops[0].kind == K::LIBRARY && moves_stack_limit(in.ops[0].value);
}

std::vector<uint32_t> REGION_FINDER::region_successors(uint32_t s) const {
  std::vector<uint32_t> next;
  const PARSED_INSN& in = insn(s);
  if (uint32_t t = jump_target(in))
    if (in_body(t)) next.push_back(t);
  if (falls_through(in) && in_body(s + 1)) next.push_back(s + 1);
  return next;
}

void REGION_FINDER::find_heads() {
  heads_.insert(r_.entry);
  for (uint32_t s : r_.resumes) heads_.insert(s);
  for (uint32_t s : r_.slots) {
    if (uint32_t t = jump_target(insn(s)))
      if (t <= s && in_body(t)) heads_.insert(t);
    if (ends_region(s) && in_body(s + 1)) heads_.insert(s + 1);
  }
}

bool REGION_FINDER::assign_regions() {
  reached_by_.clear();
  for (uint32_t h : heads_) {
    std::vector<uint32_t> work{h};
    while (!work.empty()) {
      uint32_t s = work.back();
      work.pop_back();
      if (!reached_by_[s].insert(h).second) continue;
      if (ends_region(s)) continue;
      for (uint32_t t : region_successors(s))
        if (!heads_.count(t)) work.push_back(t);
    }
  }
  bool settled = true;
  for (const auto& entry : reached_by_)
    if (entry.second.size() > 1 && heads_.insert(entry.first).second) settled = false;
  return settled;
}

void REGION_FINDER::need_word(REGION& region, const SYM& address) {
  RANGE_TEST& t = address.base == S_SP0 ? region.sp : region.bp;
  t.used = true;
  t.low = std::max(t.low, -address.offset);
  t.high = std::min(t.high, 0xFFFE - address.offset);
}

// A value in 0..0xFFFF as the register holds it: sp, whose tests (of sub
// sp,n) take it as a number, must not wrap around inside the region.
void REGION_FINDER::need_value(REGION& region, const SYM& value) {
  RANGE_TEST& t = value.base == S_SP0 ? region.sp : region.bp;
  t.used = true;
  t.low = std::max(t.low, -value.offset);
  t.high = std::min(t.high, 0xFFFF - value.offset);
}

// (`new_sp` relative to sp or bp, as every place that need_word and
// need_value are given.)
void REGION_FINDER::need_push(REGION& region, const SYM& new_sp) {
  need_word(region, new_sp);
  RANGE_TEST& t = new_sp.base == S_SP0 ? region.sp : region.bp;
  t.lowest = t.limit ? std::min(t.lowest, new_sp.offset) : new_sp.offset;
  t.limit = true;
}

// The address of memory operand o as the region knows it.
SYM address_of(const OPERAND& o, const STATE& st) {
  int bases = 0;
  SYM base = at(S_ABS, 0);
  for (int b : o.base)
    if (b != ZERO) {
      bases++;
      base = st.regs[b];
    }
  if (bases > 1) return unknown();
  return plus(base, bases ? int16_t(uint16_t(o.value)) : int32_t(uint16_t(o.value)));
}

bool relative(const SYM& s) { return s.base == S_SP0 || s.base == S_BP0; }

void REGION_FINDER::transfer(uint32_t s, STATE& st, REGION& region) {
  const PARSED_INSN& in = insn(s);
  SLOT_INFO& info = r_.info[s];
  std::copy(st.regs, st.regs + 8, info.regs);
  // the memory operand: a word through a known register, or at a known place
  for (const OPERAND& o : in.ops) {
    if (o.kind != K::MEM || in.mnemonic == M_LEA) continue;
    SYM address = address_of(o, st);
    if (memory_width(in) != 2 || address.base == S_UNKNOWN) continue;
    if (address.base == S_ABS) {
      info.safe_memory = address.offset <= 0xFFFE;
    } else {
      need_word(region, address);
      info.safe_memory = info.memory_relative = true;
    }
  }
  SYM& sp = st.regs[SP];
  if (relative(sp)) need_value(region, sp);
  MNEMONIC mn = in.mnemonic;
  bool pushes = mn == M_PUSH || (mn == M_CALL && in.ops[0].kind != K::LIBRARY);
  bool pops = mn == M_POP || mn == M_RET;
  bool real = mn == M_CALL && in.ops[0].kind == K::LIBRARY && inline_real(in.ops[0].value);
  if ((pushes || pops || real) && relative(sp)) {
    int words = pushes ? 1 : pops ? 1 : library_words(in.ops[0].value);  // a real's arguments, read in place
    int first = pushes ? -2 : 0;
    info.safe_stack = relative(plus(sp, first)) && relative(plus(sp, first + 2 * words));
    for (int k = 0; info.safe_stack && k < words; k++)
      pushes ? need_push(region, plus(sp, -2)) : need_word(region, plus(sp, first + 2 * k));
  }
  // what the instruction leaves in the registers and the pushed words
  STATE before = st;
  if (stores_memory(in)) st.pushed.clear();
  EFFECT e = effect_of(in);
  for (int r = 0; r < 8; r++)
    if (e.writes & reg_part(r)) st.regs[r] = unknown();
  const OPERAND* d = in.ops.empty() ? nullptr : &in.ops[0];
  bool word_reg = d && d->kind == K::REG && d->size == 2;
  const OPERAND* src = in.ops.size() > 1 ? &in.ops[1] : nullptr;
  switch (mn) {
    case M_MOV:
      if (word_reg && src->kind == K::REG) st.regs[d->reg] = before.regs[src->reg];
      if (word_reg && src->kind == K::IMM) st.regs[d->reg] = at(S_ABS, uint16_t(src->value));
      break;
    case M_LEA:
      st.regs[d->reg] = address_of(*src, before);
      break;
    case M_ADD:
    case M_SUB:
      if (word_reg && src->kind == K::IMM) {
        // sub sp,n tests n as the unsigned number it is (sub sp,0FFFFh
        // passes below the limit, not one above); elsewhere n is modular
        bool tested = mn == M_SUB && d->reg == SP;
        int32_t n = tested ? int32_t(uint16_t(src->value)) : int32_t(int16_t(uint16_t(src->value)));
        st.regs[d->reg] = plus(before.regs[d->reg], mn == M_ADD ? n : -n);
        if (tested && relative(st.regs[SP])) {  // its test is the region's
          need_push(region, st.regs[SP]);
          info.safe_stack = true;
        }
      }
      break;
    case M_INC:
    case M_DEC:
      if (word_reg) st.regs[d->reg] = plus(before.regs[d->reg], mn == M_INC ? 1 : -1);
      break;
    case M_XCHG:
      if (word_reg && src->kind == K::REG && src->size == 2) {
        st.regs[d->reg] = before.regs[src->reg];
        st.regs[src->reg] = before.regs[d->reg];
      }
      break;
    case M_PUSH:
      st.regs[SP] = plus(before.regs[SP], -2);
      if (relative(st.regs[SP])) {
        const SYM& place = st.regs[SP];
        // a place known from another register's start may be the same one
        for (auto slot = st.pushed.begin(); slot != st.pushed.end();)
          slot = slot->first.first != place.base ? st.pushed.erase(slot) : std::next(slot);
        for (int32_t k = -1; k <= 1; k++) st.pushed.erase({place.base, place.offset + k});
        st.pushed[{place.base, place.offset}] = word_reg && d->reg != SP ? before.regs[d->reg] : unknown();
      }
      break;
    case M_POP:
      if (word_reg && relative(before.regs[SP])) {
        auto slot = before.pushed.find({before.regs[SP].base, before.regs[SP].offset});
        if (slot != before.pushed.end()) st.regs[d->reg] = slot->second;
      }
      if (!(word_reg && d->reg == SP)) st.regs[SP] = plus(before.regs[SP], 2);
      break;
    case M_CALL:
      if (in.ops[0].kind == K::LIBRARY) st.regs[SP] = plus(before.regs[SP], 2 * library_pops(in.ops[0].value));
      break;
    default:
      break;
  }
}

bool REGION_FINDER::walk(uint32_t head) {
  REGION region;
  std::map<uint32_t, STATE> in_state;
  std::map<uint32_t, int> steps;  // the most steps up to and with each slot
  std::vector<uint32_t> slots;
  for (const auto& entry : reached_by_)
    if (entry.second.count(head)) slots.push_back(entry.first);
  STATE start;
  start.regs[SP] = at(S_SP0, 0);
  start.regs[BP] = at(S_BP0, 0);
  in_state[head] = start;
  steps[head] = 0;
  for (uint32_t s : slots) {  // in order: every edge inside a region goes forward
    if (!in_state.count(s)) continue;
    STATE st = in_state[s];
    int n = steps[s] + 1;
    region.max_steps = std::max(region.max_steps, n);
    if (n > MAX_REGION_STEPS / 2 && s != head) {
      heads_.insert(s);
      return false;
    }
    r_.info[s].region = head;
    transfer(s, st, region);
    if (ends_region(s)) continue;
    for (uint32_t t : region_successors(s)) {
      if (heads_.count(t)) continue;
      auto known = in_state.find(t);
      if (known == in_state.end()) {
        in_state[t] = st;
        steps[t] = n;
      } else {
        known->second = meet(known->second, st);
        steps[t] = std::max(steps[t], n);
      }
    }
  }
  for (RANGE_TEST* t : {&region.sp, &region.bp}) {
    t->low = std::max(t->low, 0);
    t->high = std::min(t->high, 0xFFFF);
  }
  region.tested = region.sp.low <= region.sp.high && region.bp.low <= region.bp.high;
  if (!region.tested)
    for (uint32_t s : slots)
      if (r_.info[s].region == head) {
        SLOT_INFO& info = r_.info[s];
        info.safe_stack = false;
        if (info.memory_relative) info.safe_memory = false;
      }
  r_.regions[head] = region;
  return true;
}

void REGION_FINDER::run() {
  for (uint32_t s : r_.slots) r_.info[s] = SLOT_INFO{};
  find_heads();
  for (;;) {
    while (!assign_regions()) {
    }
    r_.regions.clear();
    bool settled = true;
    for (uint32_t h : std::vector<uint32_t>(heads_.begin(), heads_.end()))
      if (in_body(h) && !walk(h)) {
        settled = false;
        break;
      }
    if (settled) return;
    for (auto& entry : r_.info) entry.second = SLOT_INFO{};
  }
}

}  // namespace

bool stores_memory(const PARSED_INSN& in) {
  const OPERAND* d = in.ops.empty() ? nullptr : &in.ops[0];
  bool into_memory = d && d->kind == K::MEM;
  switch (in.mnemonic) {
    case M_MOV: case M_ADD: case M_ADC: case M_SUB: case M_SBB: case M_AND: case M_OR: case M_XOR:
    case M_INC: case M_DEC: case M_NEG: case M_NOT: case M_POP:
      return into_memory;
    case M_XCHG:
      return into_memory || (in.ops.size() > 1 && in.ops[1].kind == K::MEM);
    case M_CALL:  // the library's routines but the real arithmetic done in place
      return in.ops[0].kind == K::LIBRARY && !inline_real(in.ops[0].value);
    default:
      return is_string_op(in.mnemonic) || runs_by_handler(in);
  }
}

void find_regions(const PROGRAM& program, ROUTINE& r) { REGION_FINDER(program, r).run(); }
