// The lazy flags. A flag-setting instruction only records its kind, width,
// operands and result in the machine (set_lazy); CF, PF, AF, ZF, SF and OF
// are worked out from them when a conditional jump or a flag instruction
// needs them. After a compare the jumps compare the operands themselves.
#pragma once
#include <cstdint>

#include "machine.h"

// Whether each byte value has an even number of bits set (PF).
struct PARITY_TABLE {
  bool even[256];
  constexpr PARITY_TABLE() : even() {
    for (int v = 0; v < 256; v++) {
      int bits = 0;
      for (int b = v; b; b >>= 1) bits += b & 1;
      even[v] = (bits & 1) == 0;
    }
  }
};
inline constexpr PARITY_TABLE parity;

ALWAYS_INLINE void set_lazy(MACHINE& m, uint8_t op, bool wide, uint32_t a, uint32_t b, uint32_t res) {
  m.fop = op;
  m.fwide = wide;
  m.fa = a;
  m.fb = b;
  m.fres = res;
}
uint16_t arith_flags(const MACHINE& m);  // CF PF AF ZF SF OF as a flags word
inline bool carry_flag(const MACHINE& m) {
  switch (m.fop) {
    case F_ADD:
    case F_SUB:
    case F_SBB:
      return (m.fres >> (m.fwide ? 16 : 8)) & 1;
    case F_LOGIC:
      return false;
    default:
      return m.kept & CF_BIT;
  }
}
ALWAYS_INLINE void store_flags(MACHINE& m, uint16_t flags) {
  m.fop = F_STORED;
  m.kept = flags & ARITH_FLAGS;
}
// The whole flags word as pushf stores it (bits 12 to 15 set, as on the 8086).
inline uint16_t flags_word(const MACHINE& m) {
  return uint16_t(0xF002 | arith_flags(m) | IF_BIT | (m.df ? DF_BIT : 0));
}

// The flags of mul and imul: CF = OF = 1 when the upper half of the product
// is significant; the others are undefined on the 8086 and follow the low
// half here. Worked out without branches: the product is data that no
// predictor foresees.
ALWAYS_INLINE void set_mul_flags(MACHINE& m, bool upper, uint32_t low, bool wide) {
  uint32_t res = low & (wide ? 0xFFFF : 0xFF);
  uint32_t f = (upper ? CF_BIT | OF_BIT : 0) | (res == 0 ? ZF_BIT : 0) |
               ((res >> (wide ? 8 : 0)) & SF_BIT) | uint32_t(parity.even[res & 0xFF]) * PF_BIT;
  store_flags(m, uint16_t(f));
}

// OF alone, for jo and jno (the checks of -r jump on it after every
// integer sum and product): the same rules as arith_flags.
ALWAYS_INLINE bool overflow_flag(const MACHINE& m) {
  const uint32_t sign = m.fwide ? 0x8000 : 0x80;
  switch (m.fop) {
    case F_ADD:
    case F_INC:
      return (m.fa ^ m.fres) & (m.fb ^ m.fres) & sign;
    case F_SUB:
    case F_SBB:
    case F_DEC:
      return (m.fa ^ m.fb) & (m.fa ^ m.fres) & sign;
    case F_LOGIC:
      return false;
    default:
      return m.kept & OF_BIT;
  }
}

// Condition CC of a conditional jump (the 8086's numbering: jo jno jb jae je
// jne jbe ja js jns jp jnp jl jge jle jg).
template <int CC>
ALWAYS_INLINE bool condition(const MACHINE& m) {
  if constexpr (CC == 0 || CC == 1) return overflow_flag(m) != (CC == 1);
  if (m.fop == F_SUB) {  // after cmp or sub: compare the operands themselves
    uint32_t a = m.fa, b = m.fb;
    int32_t sa = m.fwide ? int16_t(a) : int8_t(a), sb = m.fwide ? int16_t(b) : int8_t(b);
    switch (CC) {
      case 2:
        return a < b;
      case 3:
        return a >= b;
      case 4:
        return a == b;
      case 5:
        return a != b;
      case 6:
        return a <= b;
      case 7:
        return a > b;
      case 12:
        return sa < sb;
      case 13:
        return sa >= sb;
      case 14:
        return sa <= sb;
      case 15:
        return sa > sb;
      default:
        break;
    }
  }
  uint16_t f = arith_flags(m);
  bool cf = f & CF_BIT, zf = f & ZF_BIT, sf = f & SF_BIT, of = f & OF_BIT, pf = f & PF_BIT;
  bool r;
  switch (CC >> 1) {
    case 0:
      r = of;
      break;
    case 1:
      r = cf;
      break;
    case 2:
      r = zf;
      break;
    case 3:
      r = cf || zf;
      break;
    case 4:
      r = sf;
      break;
    case 5:
      r = pf;
      break;
    case 6:
      r = sf != of;
      break;
    default:
      r = zf || sf != of;
      break;
  }
  return (CC & 1) ? !r : r;
}
