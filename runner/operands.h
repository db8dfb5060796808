// The operands of the instruction handlers. A handler is a template over
// the width of its operands (W: 1 or 2 bytes) and their places (LOC): the
// registers a and b of its slot, the memory operand of the slot, or the
// slot's immediate value; so each handler is made for one form and does no
// decoding of its own while it runs.
#pragma once
#include <cstdint>

#include "machine.h"

// Handlers are inlined into the fused runs that contain them (and also kept
// out of line, for the slots that run them alone).
#define INLINE_HANDLER ALWAYS_INLINE

enum LOC { REG_A, REG_B, MEMORY, IMMEDIATE };

ALWAYS_INLINE uint16_t ea(const MACHINE& m, const INSN& i) { return uint16_t(m.r[i.m1] + m.r[i.m2] + i.disp); }

template <int W, LOC L>
ALWAYS_INLINE uint32_t load(const MACHINE& m, const INSN& i) {
  if constexpr (L == REG_A) return W == 2 ? m.r[i.a] : m.rb[i.a];
  if constexpr (L == REG_B) return W == 2 ? m.r[i.b] : m.rb[i.b];
  if constexpr (L == MEMORY) return W == 2 ? seg_rd16(m, i.seg, ea(m, i)) : rd8(m, m.sbase[i.seg], ea(m, i));
  if constexpr (L == IMMEDIATE) return W == 2 ? i.imm : uint8_t(i.imm);
  return 0;
}

template <int W, LOC L>
ALWAYS_INLINE void store(MACHINE& m, const INSN& i, uint32_t v) {
  if constexpr (L == REG_A) {
    if (W == 2)
      m.r[i.a] = uint16_t(v);
    else
      m.rb[i.a] = uint8_t(v);
  } else if constexpr (L == REG_B) {
    if (W == 2)
      m.r[i.b] = uint16_t(v);
    else
      m.rb[i.b] = uint8_t(v);
  } else if constexpr (L == MEMORY) {
    if (W == 2)
      seg_wr16(m, i.seg, ea(m, i), uint16_t(v));
    else
      wr8(m, m.sbase[i.seg], ea(m, i), uint8_t(v));
  }
}

template <int W>
constexpr uint32_t mask_of() {
  return W == 2 ? 0xFFFF : 0xFF;
}
template <int W>
constexpr uint32_t sign_of() {
  return W == 2 ? 0x8000 : 0x80;
}
template <int W>
inline int32_t signed_of(uint32_t v) {
  return W == 2 ? int16_t(v) : int8_t(v);
}
