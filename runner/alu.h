// The handlers of the arithmetic and logical instructions: the two-operand
// group, inc, dec, neg, not, mul, imul, div, idiv, the shifts and rotates,
// cbw and cwd.
#pragma once
#include <climits>
#include <cstdint>

#include "flags.h"
#include "operands.h"

// ---- two-operand instructions ------------------------------------------
// FLAGS false: the flags are left alone, for a part of a fused run whose
// flags the next parts set again before anything reads them.

struct OP_MOV {
  static constexpr bool writes = true, reads_dst = false;
  template <int W, bool FLAGS>
  static uint32_t run(MACHINE&, uint32_t, uint32_t b) {
    return b;
  }
};
struct OP_ADD {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(MACHINE& m, uint32_t a, uint32_t b) {
    uint32_t r = a + b;
    if constexpr (FLAGS) set_lazy(m, F_ADD, W == 2, a, b, r);
    return r;
  }
};
struct OP_ADC {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(MACHINE& m, uint32_t a, uint32_t b) {
    uint32_t r = a + b + (carry_flag(m) ? 1 : 0);
    if constexpr (FLAGS) set_lazy(m, F_ADD, W == 2, a, b, r);
    return r;
  }
};
struct OP_SUB {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(MACHINE& m, uint32_t a, uint32_t b) {
    uint32_t r = a - b;
    if constexpr (FLAGS) set_lazy(m, F_SUB, W == 2, a, b, r);
    return r;
  }
};
struct OP_CMP : OP_SUB {
  static constexpr bool writes = false;
};
struct OP_SBB {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(MACHINE& m, uint32_t a, uint32_t b) {
    uint32_t r = a - b - (carry_flag(m) ? 1 : 0);
    if constexpr (FLAGS) set_lazy(m, F_SBB, W == 2, a, b, r);
    return r;
  }
};
template <int KIND>
struct OP_LOGIC {
  static constexpr bool writes = KIND != 3, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(MACHINE& m, uint32_t a, uint32_t b) {
    uint32_t r = KIND == 0 ? (a & b) : KIND == 1 ? (a | b) : KIND == 2 ? (a ^ b) : (a & b);
    if constexpr (FLAGS) set_lazy(m, F_LOGIC, W == 2, a, b, r);
    return r;
  }
};
using OP_AND = OP_LOGIC<0>;
using OP_OR = OP_LOGIC<1>;
using OP_XOR = OP_LOGIC<2>;
using OP_TEST = OP_LOGIC<3>;

template <class OP, int W, LOC D, LOC S, bool FLAGS = true>
INLINE_HANDLER uint32_t h_binary(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t b = load<W, S>(m, i);
  uint32_t a = OP::reads_dst ? load<W, D>(m, i) : 0;
  uint32_t r = OP::template run<W, FLAGS>(m, a, b);
  if constexpr (OP::writes) store<W, D>(m, i, r);
  return next;
}

// ---- one-operand arithmetic ---------------------------------------------------

// inc and dec: the flags of adding or subtracting 1, CF kept.
template <int W, LOC D, bool UP>
ALWAYS_INLINE uint32_t step_by_one(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t a = load<W, D>(m, i), r = UP ? a + 1 : a - 1;
  m.kept = carry_flag(m) ? CF_BIT : 0;
  set_lazy(m, UP ? F_INC : F_DEC, W == 2, a, 1, r);
  store<W, D>(m, i, r);
  return next;
}
template <int W, LOC D>
INLINE_HANDLER uint32_t h_inc(MACHINE& m, const INSN& i, uint32_t next) {
  return step_by_one<W, D, true>(m, i, next);
}
template <int W, LOC D>
INLINE_HANDLER uint32_t h_dec(MACHINE& m, const INSN& i, uint32_t next) {
  return step_by_one<W, D, false>(m, i, next);
}
template <int W, LOC D>
INLINE_HANDLER uint32_t h_neg(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t a = load<W, D>(m, i), r = 0u - a;
  set_lazy(m, F_SUB, W == 2, 0, a, r);
  store<W, D>(m, i, r);
  return next;
}
template <int W, LOC D>
INLINE_HANDLER uint32_t h_not(MACHINE& m, const INSN& i, uint32_t next) {
  store<W, D>(m, i, ~load<W, D>(m, i));
  return next;
}

// Multiplication and division by the operand at D (the flags of mul and
// imul: set_mul_flags).
template <int W, LOC D>
INLINE_HANDLER uint32_t h_mul(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t b = load<W, D>(m, i);
  if constexpr (W == 2) {
    uint32_t p = uint32_t(m.r[AX]) * b;
    m.r[AX] = uint16_t(p);
    m.r[DX] = uint16_t(p >> 16);
    set_mul_flags(m, (p >> 16) != 0, p, true);
  } else {
    uint32_t p = uint32_t(m.rb[0]) * b;
    m.r[AX] = uint16_t(p);
    set_mul_flags(m, (p >> 8) != 0, p, false);
  }
  return next;
}
template <int W, LOC D, bool FLAGS = true>
INLINE_HANDLER uint32_t h_imul(MACHINE& m, const INSN& i, uint32_t next) {
  int32_t b = signed_of<W>(load<W, D>(m, i));
  if constexpr (W == 2) {
    int32_t p = int32_t(int16_t(m.r[AX])) * b;
    m.r[AX] = uint16_t(p);
    m.r[DX] = uint16_t(uint32_t(p) >> 16);
    if constexpr (FLAGS) set_mul_flags(m, p != int16_t(p), uint32_t(p), true);
  } else {
    int32_t p = int32_t(int8_t(m.rb[0])) * b;
    m.r[AX] = uint16_t(p);
    set_mul_flags(m, p != int8_t(p), uint32_t(p), false);
  }
  return next;
}

// Run-time error 200: a division by zero, or a quotient that does not fit.
[[noreturn]] void divide_error(bool by_zero);

template <int W, LOC D>
INLINE_HANDLER uint32_t h_div(MACHINE& m, const INSN& i, uint32_t next) {
  uint32_t b = load<W, D>(m, i);
  if (b == 0) divide_error(true);
  if constexpr (W == 2) {
    uint32_t n = uint32_t(m.r[DX]) << 16 | m.r[AX];
    uint32_t q = n / b;
    if (q > 0xFFFF) divide_error(false);
    m.r[AX] = uint16_t(q);
    m.r[DX] = uint16_t(n % b);
  } else {
    uint32_t n = m.r[AX], q = n / b;
    if (q > 0xFF) divide_error(false);
    m.rb[0] = uint8_t(q);
    m.rb[1] = uint8_t(n % b);
  }
  return next;
}
// idiv truncates toward zero; the remainder has the dividend's sign.
template <int W, LOC D>
INLINE_HANDLER uint32_t h_idiv(MACHINE& m, const INSN& i, uint32_t next) {
  int32_t b = signed_of<W>(load<W, D>(m, i));
  if (b == 0) divide_error(true);
  if constexpr (W == 2) {
    // in 32 bits (a 64-bit division is much slower on the host); only
    // -2^31 div -1 does not fit, and its quotient does not fit in 16 either
    int32_t n = int32_t(uint32_t(m.r[DX]) << 16 | m.r[AX]);
    if (b == -1 && n == INT32_MIN) divide_error(false);
    int32_t q = n / b;
    if (q > 32767 || q < -32768) divide_error(false);
    m.r[AX] = uint16_t(q);
    m.r[DX] = uint16_t(n % b);
  } else {
    int32_t n = int16_t(m.r[AX]);
    int32_t q = n / b;
    if (q > 127 || q < -128) divide_error(false);
    m.rb[0] = uint8_t(q);
    m.rb[1] = uint8_t(n % b);
  }
  return next;
}

// ---- shifts and rotates (count 1 or cl) ----------------------------------------

enum SHIFT_KIND { ROL, ROR, RCL, RCR, SHL, SHR, SAR };

template <int K, int W, LOC D, bool BY_CL>
INLINE_HANDLER uint32_t h_shift(MACHINE& m, const INSN& i, uint32_t next) {
  unsigned count = BY_CL ? (m.rb[2] & 0xFF) : 1;
  if (count == 0) return next;  // no change, flags kept
  const uint32_t mask = mask_of<W>(), sign = sign_of<W>();
  const int bits = W * 8;
  uint32_t v = load<W, D>(m, i);
  uint16_t flags = arith_flags(m);
  bool cf = flags & CF_BIT;
  uint32_t original = v;
  for (unsigned n = 0; n < count; n++) {
    original = v;
    switch (K) {
      case ROL:
        cf = v & sign;
        v = ((v << 1) | (cf ? 1 : 0)) & mask;
        break;
      case ROR:
        cf = v & 1;
        v = (v >> 1) | (cf ? sign : 0);
        break;
      case RCL: {
        bool out = v & sign;
        v = ((v << 1) | (cf ? 1 : 0)) & mask;
        cf = out;
        break;
      }
      case RCR: {
        bool out = v & 1;
        v = (v >> 1) | (cf ? sign : 0);
        cf = out;
        break;
      }
      case SHL:
        cf = n < unsigned(bits) ? (v & sign) != 0 : false;
        v = (v << 1) & mask;
        break;
      case SHR:
        cf = v & 1;
        v >>= 1;
        break;
      case SAR:
        cf = v & 1;
        v = (v >> 1) | (v & sign);
        break;
    }
  }
  bool of;
  switch (K) {
    case ROL:
    case RCL:
    case SHL:
      of = bool(v & sign) != cf;
      break;
    case ROR:
    case RCR:
      of = bool(v & sign) != bool(v & (sign >> 1));
      break;
    case SHR:
      of = original & sign;
      break;
    default:
      of = false;
      break;
  }
  uint16_t f;
  if (K <= RCR) {
    f = uint16_t(flags & ~(CF_BIT | OF_BIT));  // rotates change CF and OF only
  } else {
    f = 0;
    if (v == 0) f |= ZF_BIT;
    if (v & sign) f |= SF_BIT;
    if (parity.even[v & 0xFF]) f |= PF_BIT;
  }
  if (cf) f |= CF_BIT;
  if (of) f |= OF_BIT;
  store_flags(m, f);
  store<W, D>(m, i, v);
  return next;
}

// ---- sign extension ----------------------------------------------------------------

INLINE_HANDLER uint32_t h_cbw(MACHINE& m, const INSN&, uint32_t next) {
  m.r[AX] = uint16_t(int8_t(m.rb[0]));
  return next;
}
INLINE_HANDLER uint32_t h_cwd(MACHINE& m, const INSN&, uint32_t next) {
  m.r[DX] = (m.r[AX] & 0x8000) ? 0xFFFF : 0;
  return next;
}
