// The instruction handlers of the emulated 8086, shared by the slots that
// run one instruction and by the fused runs, which inline them: the
// operands (operands.h), the arithmetic (alu.h), the stack (stack.h), the
// string instructions (string_ops.h), and here the moves, the flag
// instructions, the jumps, the library calls, int and the ports. Every
// handler is specialised for its operand width and operand places.
#pragma once
#include <cstdint>

#include "alu.h"
#include "flags.h"
#include "operands.h"
#include "runtime.h"
#include "stack.h"
#include "string_ops.h"

// ---- moves and addresses -------------------------------------------------------

HANDLER uint32_t h_mov_to_sreg_reg(Machine& m, const Insn& i, uint32_t next) {
  m.set_sreg(i.b, m.r[i.a]);
  return next;
}
HANDLER uint32_t h_mov_to_sreg_mem(Machine& m, const Insn& i, uint32_t next) {
  m.set_sreg(i.b, load<2, MEMORY>(m, i));
  return next;
}
HANDLER uint32_t h_mov_from_sreg_reg(Machine& m, const Insn& i, uint32_t next) {
  m.r[i.a] = m.sreg[i.b];
  return next;
}
HANDLER uint32_t h_mov_from_sreg_mem(Machine& m, const Insn& i, uint32_t next) {
  store<2, MEMORY>(m, i, m.sreg[i.b]);
  return next;
}
HANDLER uint32_t h_lea(Machine& m, const Insn& i, uint32_t next) {
  m.r[i.a] = ea(m, i);
  return next;
}

template <int W, Loc D, Loc S>
HANDLER uint32_t h_xchg(Machine& m, const Insn& i, uint32_t next) {
  uint32_t a = load<W, D>(m, i), b = load<W, S>(m, i);
  store<W, D>(m, i, b);
  store<W, S>(m, i, a);
  return next;
}

// ---- flag instructions --------------------------------------------------------

HANDLER uint32_t h_lahf(Machine& m, const Insn&, uint32_t next) {
  m.rb[1] = uint8_t(flags_word(m));
  return next;
}
HANDLER uint32_t h_sahf(Machine& m, const Insn&, uint32_t next) {
  store_flags(m, uint16_t((arith_flags(m) & 0xFF00) | (m.rb[1] & (SF_BIT | ZF_BIT | AF_BIT | PF_BIT | CF_BIT))));
  return next;
}
HANDLER uint32_t h_cld(Machine& m, const Insn&, uint32_t next) {
  m.df = false;
  return next;
}
HANDLER uint32_t h_std(Machine& m, const Insn&, uint32_t next) {
  m.df = true;
  return next;
}
HANDLER uint32_t h_clc(Machine& m, const Insn&, uint32_t next) {
  store_flags(m, uint16_t(arith_flags(m) & ~CF_BIT));
  return next;
}
HANDLER uint32_t h_stc(Machine& m, const Insn&, uint32_t next) {
  store_flags(m, uint16_t(arith_flags(m) | CF_BIT));
  return next;
}
HANDLER uint32_t h_cmc(Machine& m, const Insn&, uint32_t next) {
  store_flags(m, uint16_t(arith_flags(m) ^ CF_BIT));
  return next;
}
HANDLER uint32_t h_nop(Machine&, const Insn&, uint32_t next) { return next; }

// ---- jumps, library calls, interrupts -----------------------------------------

template <int CC>
HANDLER uint32_t h_jcc(Machine& m, const Insn& i, uint32_t next) {
  return condition<CC>(m) ? i.target : next;
}
HANDLER uint32_t h_jmp(Machine&, const Insn& i, uint32_t) { return i.target; }
HANDLER uint32_t h_jmp_reg(Machine& m, const Insn& i, uint32_t) { return m.r[i.a]; }
HANDLER uint32_t h_jmp_mem(Machine& m, const Insn& i, uint32_t) { return load<2, MEMORY>(m, i); }
HANDLER uint32_t h_jcxz(Machine& m, const Insn& i, uint32_t next) { return m.r[CX] == 0 ? i.target : next; }
HANDLER uint32_t h_loop(Machine& m, const Insn& i, uint32_t next) { return --m.r[CX] != 0 ? i.target : next; }
HANDLER uint32_t h_loope(Machine& m, const Insn& i, uint32_t next) {
  return --m.r[CX] != 0 && (arith_flags(m) & ZF_BIT) ? i.target : next;
}
HANDLER uint32_t h_loopne(Machine& m, const Insn& i, uint32_t next) {
  return --m.r[CX] != 0 && !(arith_flags(m) & ZF_BIT) ? i.target : next;
}

HANDLER uint32_t h_call_library(Machine& m, const Insn& i, uint32_t next) {
  m.runtime->call(m, int(i.target));
  return next;
}
HANDLER uint32_t h_int(Machine& m, const Insn& i, uint32_t next) {
  m.runtime->interrupt(m, uint8_t(i.imm));
  return next;
}

// ---- ports ---------------------------------------------------------------------------
// The 64 K ports are latches: in reads back what out last wrote (0 at first).

template <int W, bool DX_PORT>
HANDLER uint32_t h_in(Machine& m, const Insn& i, uint32_t next) {
  uint16_t port = DX_PORT ? m.r[DX] : i.imm;
  if (W == 2)
    m.r[AX] = uint16_t(m.ports[port] | m.ports[uint16_t(port + 1)] << 8);
  else
    m.rb[0] = m.ports[port];
  return next;
}
template <int W, bool DX_PORT>
HANDLER uint32_t h_out(Machine& m, const Insn& i, uint32_t next) {
  uint16_t port = DX_PORT ? m.r[DX] : i.imm;
  m.ports[port] = m.rb[0];
  if (W == 2) m.ports[uint16_t(port + 1)] = m.rb[1];
  return next;
}
