// The handlers of the stack: push and pop, pushf and popf, sub sp,n (which
// checks the stack limit), call and ret. Code addresses are instruction
// numbers.
#pragma once
#include <cstdint>
#include <cstring>

#include "flags.h"
#include "operands.h"

// The stack handlers take AHEAD true in a fused run whose stack use was
// tested once before it started: their pushes and pops then skip the limit
// and the segment-end tests.
template <bool AHEAD>
ALWAYS_INLINE void push_word(MACHINE& m, uint16_t v) {
  if constexpr (AHEAD) {
    uint16_t sp = uint16_t(m.r[SP] - 2);
    m.r[SP] = sp;
    std::memcpy(m.seg_mem[SS] + sp, &v, 2);
  } else {
    push16(m, v);
  }
}
template <bool AHEAD>
ALWAYS_INLINE uint16_t pop_word(MACHINE& m) {
  if constexpr (AHEAD) {
    uint16_t v, sp = m.r[SP];
    std::memcpy(&v, m.seg_mem[SS] + sp, 2);
    m.r[SP] = uint16_t(sp + 2);
    return v;
  } else {
    return pop16(m);
  }
}

template <bool AHEAD>
INLINE_HANDLER uint32_t push_reg(MACHINE& m, const INSN& i, uint32_t next) {
  push_word<AHEAD>(m, m.r[i.a]);
  return next;
}
inline constexpr HANDLER h_push_reg = push_reg<false>;
// push sp stores the value after the decrement, as the 8086 does.
INLINE_HANDLER uint32_t h_push_sp(MACHINE& m, const INSN&, uint32_t next) {
  push16(m, uint16_t(m.r[SP] - 2));
  return next;
}
template <bool AHEAD>
INLINE_HANDLER uint32_t push_mem(MACHINE& m, const INSN& i, uint32_t next) {
  push_word<AHEAD>(m, load<2, MEMORY>(m, i));
  return next;
}
inline constexpr HANDLER h_push_mem = push_mem<false>;
INLINE_HANDLER uint32_t h_push_sreg(MACHINE& m, const INSN& i, uint32_t next) {
  push16(m, m.sreg[i.b]);
  return next;
}
template <bool AHEAD>
INLINE_HANDLER uint32_t pop_reg(MACHINE& m, const INSN& i, uint32_t next) {
  m.r[i.a] = pop_word<AHEAD>(m);
  return next;
}
inline constexpr HANDLER h_pop_reg = pop_reg<false>;
INLINE_HANDLER uint32_t h_pop_mem(MACHINE& m, const INSN& i, uint32_t next) {
  uint16_t v = pop16(m);
  store<2, MEMORY>(m, i, v);
  return next;
}
INLINE_HANDLER uint32_t h_pop_sreg(MACHINE& m, const INSN& i, uint32_t next) {
  m.set_sreg(i.b, pop16(m));
  return next;
}
INLINE_HANDLER uint32_t h_pushf(MACHINE& m, const INSN&, uint32_t next) {
  push16(m, flags_word(m));
  return next;
}
INLINE_HANDLER uint32_t h_popf(MACHINE& m, const INSN&, uint32_t next) {
  uint16_t f = pop16(m);
  m.df = f & DF_BIT;
  store_flags(m, f);
  return next;
}
// sub sp,n also checks the stack limit: the locals of a routine must not
// reach into the data.
template <bool FLAGS>
INLINE_HANDLER uint32_t sub_sp_imm(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t a = m.r[SP], r = a - i.imm;
  uint32_t top = a == 0 ? 0x10000 : a;
  if (m.stack_limit && (i.imm > top || top - i.imm < m.stack_limit)) stack_overflow();
  if constexpr (FLAGS) set_lazy(m, F_SUB, true, a, i.imm, r);
  m.r[SP] = uint16_t(r);
  return next;
}
inline constexpr HANDLER h_sub_sp_imm = sub_sp_imm<true>;

// A near call pushes the number of the next instruction.
template <bool AHEAD>
INLINE_HANDLER uint32_t call_label(MACHINE& m, const INSN& i, uint32_t next) {
  push_word<AHEAD>(m, uint16_t(next));
  return i.target;
}
inline constexpr HANDLER h_call = call_label<false>;
INLINE_HANDLER uint32_t h_call_reg(MACHINE& m, const INSN& i, uint32_t next) {
  push16(m, uint16_t(next));
  return m.r[i.a];
}
INLINE_HANDLER uint32_t h_call_mem(MACHINE& m, const INSN& i, uint32_t next) {
  uint16_t to = load<2, MEMORY>(m, i);
  push16(m, uint16_t(next));
  return to;
}
template <bool AHEAD>
INLINE_HANDLER uint32_t ret(MACHINE& m, const INSN&, uint32_t) {
  return pop_word<AHEAD>(m);
}
inline constexpr HANDLER h_ret = ret<false>;
template <bool AHEAD>
INLINE_HANDLER uint32_t ret_n(MACHINE& m, const INSN& i, uint32_t) {
  uint16_t to = pop_word<AHEAD>(m);
  m.r[SP] = uint16_t(m.r[SP] + i.imm);
  return to;
}
inline constexpr HANDLER h_ret_n = ret_n<false>;
