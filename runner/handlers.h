// The instruction handlers of the emulated 8086, shared by the slots that
// run one instruction and by the fused runs, which inline them. Every
// handler is specialised for its operand width and operand places. With
// the arithmetic, stack and string handlers this header holds the moves,
// the flag instructions, the jumps, the library calls, int and the ports.
#pragma once
#include <cstdint>

#include "alu.h"
#include "flags.h"
#include "operands.h"
#include "runtime.h"
#include "stack.h"
#include "string_ops.h"

// ---- moves and addresses -------------------------------------------------------

INLINE_HANDLER uint32_t h_mov_to_sreg_reg(MACHINE& m, const INSN& i, uint32_t next) {
  m.set_sreg(i.b, m.r[i.a]);
  return next;
}
INLINE_HANDLER uint32_t h_mov_to_sreg_mem(MACHINE& m, const INSN& i, uint32_t next) {
  m.set_sreg(i.b, load<2, MEMORY>(m, i));
  return next;
}
INLINE_HANDLER uint32_t h_mov_from_sreg_reg(MACHINE& m, const INSN& i, uint32_t next) {
  m.r[i.a] = m.sreg[i.b];
  return next;
}
INLINE_HANDLER uint32_t h_mov_from_sreg_mem(MACHINE& m, const INSN& i, uint32_t next) {
  store<2, MEMORY>(m, i, m.sreg[i.b]);
  return next;
}
INLINE_HANDLER uint32_t h_lea(MACHINE& m, const INSN& i, uint32_t next) {
  m.r[i.a] = ea(m, i);
  return next;
}

template <int W, LOC D, LOC S>
INLINE_HANDLER uint32_t h_xchg(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t a = load<W, D>(m, i), b = load<W, S>(m, i);
  store<W, D>(m, i, b);
  store<W, S>(m, i, a);
  return next;
}

// ---- flag instructions --------------------------------------------------------

INLINE_HANDLER uint32_t h_lahf(MACHINE& m, const INSN&, uint32_t next) {
  m.rb[1] = uint8_t(flags_word(m));
  return next;
}
INLINE_HANDLER uint32_t h_sahf(MACHINE& m, const INSN&, uint32_t next) {
  store_flags(m, uint16_t((arith_flags(m) & 0xFF00) | (m.rb[1] & (SF_BIT | ZF_BIT | AF_BIT | PF_BIT | CF_BIT))));
  return next;
}
INLINE_HANDLER uint32_t h_cld(MACHINE& m, const INSN&, uint32_t next) {
  m.df = false;
  return next;
}
INLINE_HANDLER uint32_t h_std(MACHINE& m, const INSN&, uint32_t next) {
  m.df = true;
  return next;
}
INLINE_HANDLER uint32_t h_clc(MACHINE& m, const INSN&, uint32_t next) {
  store_flags(m, uint16_t(arith_flags(m) & ~CF_BIT));
  return next;
}
INLINE_HANDLER uint32_t h_stc(MACHINE& m, const INSN&, uint32_t next) {
  store_flags(m, uint16_t(arith_flags(m) | CF_BIT));
  return next;
}
INLINE_HANDLER uint32_t h_cmc(MACHINE& m, const INSN&, uint32_t next) {
  store_flags(m, uint16_t(arith_flags(m) ^ CF_BIT));
  return next;
}
INLINE_HANDLER uint32_t h_nop(MACHINE&, const INSN&, uint32_t next) { return next; }

// ---- jumps, library calls, interrupts -----------------------------------------

template <int CC>
INLINE_HANDLER uint32_t h_jcc(MACHINE& m, const INSN& i, uint32_t next) {
  return condition<CC>(m) ? i.target : next;
}
INLINE_HANDLER uint32_t h_jmp(MACHINE&, const INSN& i, uint32_t) { return i.target; }
INLINE_HANDLER uint32_t h_jmp_reg(MACHINE& m, const INSN& i, uint32_t) { return m.r[i.a]; }
INLINE_HANDLER uint32_t h_jmp_mem(MACHINE& m, const INSN& i, uint32_t) { return load<2, MEMORY>(m, i); }
INLINE_HANDLER uint32_t h_jcxz(MACHINE& m, const INSN& i, uint32_t next) { return m.r[CX] == 0 ? i.target : next; }
INLINE_HANDLER uint32_t h_loop(MACHINE& m, const INSN& i, uint32_t next) { return --m.r[CX] != 0 ? i.target : next; }
INLINE_HANDLER uint32_t h_loope(MACHINE& m, const INSN& i, uint32_t next) {
  return --m.r[CX] != 0 && (arith_flags(m) & ZF_BIT) ? i.target : next;
}
INLINE_HANDLER uint32_t h_loopne(MACHINE& m, const INSN& i, uint32_t next) {
  return --m.r[CX] != 0 && !(arith_flags(m) & ZF_BIT) ? i.target : next;
}

INLINE_HANDLER uint32_t h_call_library(MACHINE& m, const INSN& i, uint32_t next) {
  m.runtime->call(m, int(i.target));
  return next;
}
INLINE_HANDLER uint32_t h_int(MACHINE& m, const INSN& i, uint32_t next) {
  m.runtime->interrupt(m, uint8_t(i.imm));
  return next;
}

// ---- ports ---------------------------------------------------------------------------
// The 64 K ports are latches: in reads back what out last wrote (0 at first).

template <int W, bool DX_PORT>
INLINE_HANDLER uint32_t h_in(MACHINE& m, const INSN& i, uint32_t next) {
  uint16_t port = DX_PORT ? m.r[DX] : i.imm;
  if (W == 2)
    m.r[AX] = uint16_t(m.ports[port] | m.ports[uint16_t(port + 1)] << 8);
  else
    m.rb[0] = m.ports[port];
  return next;
}
template <int W, bool DX_PORT>
INLINE_HANDLER uint32_t h_out(MACHINE& m, const INSN& i, uint32_t next) {
  uint16_t port = DX_PORT ? m.r[DX] : i.imm;
  m.ports[port] = m.rb[0];
  if (W == 2) m.ports[uint16_t(port + 1)] = m.rb[1];
  return next;
}
