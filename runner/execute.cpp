// The instruction handlers of the emulated 8086 and the decoder that picks
// one handler per instruction before the run. Every handler is specialised
// for its operand width and operand places, so the run loop does no operand
// decoding of its own.
#include <climits>
#include <cstring>

#include "isa.h"
#include "runtime.h"

namespace {

// ---- flags ------------------------------------------------------------------

struct ParityTable {
  // An entry is true where its index has an even number of set bits: 3 has two, so even[3] is
  // true, and 7 has three, so even[7] is false. The flag code indexes it with the low byte of a
  // result, for words too, because PF covers the low byte alone.
  bool even[256];
  // The empty initialiser gives the array a value before the loops fill it, which a constexpr
  // constructor needs before C++20.
  constexpr ParityTable() : even() {
    for (int v = 0; v < 256; v++) {
      int bits = 0;
      for (int b = v; b; b >>= 1) bits += b & 1;
      even[v] = (bits & 1) == 0;
    }
  }
};
constexpr ParityTable parity;

}  // namespace

// Works out the flags from the record of the last operation: its kind fop, operands fa and fb,
// width fwide and the result fres, not yet cut to the width. So handlers only note their operands,
// and the cost falls on whoever reads the flags. For the byte sum 0x7F + 1 = 0x80 this gives SF,
// OF and AF, and no CF, ZF or PF.
uint16_t arith_flags(const Machine& m) {
  // In this state kept is the finished flags word, so the operands and the result must not be
  // looked at.
  if (m.fop == F_STORED) return m.kept;
  const uint32_t mask = m.fwide ? 0xFFFF : 0xFF, sign = m.fwide ? 0x8000 : 0x80;
  const int width = m.fwide ? 16 : 8;
  // The bits above the width are needed for the carry but would spoil the zero test: the byte sum
  // 0xFF + 1 is 0x100 in fres and 0 after the mask.
  const uint32_t res = m.fres & mask;
  uint16_t f = 0;
  if (res == 0) f |= ZF_BIT;
  if (res & sign) f |= SF_BIT;
  if (parity.even[res & 0xFF]) f |= PF_BIT;
  switch (m.fop) {
    case F_ADD:
      // Both operands are zero-extended, so a carry out of the top lands in the bit just above the
      // width, bit 8 or bit 16.
      if ((m.fres >> width) & 1) f |= CF_BIT;
      // Signed overflow of a sum: the result's sign differs from the signs of both operands. For
      // 0x7F + 1 = 0x80 both exclusive ors have bit 7 set.
      if ((m.fa ^ m.fres) & (m.fb ^ m.fres) & sign) f |= OF_BIT;
      break;
    case F_SUB:
    case F_SBB:
      // A borrow wraps the 32-bit difference, which sets the bits above the width: the byte
      // difference 3 - 5 is 0xFFFFFFFE, with bit 8 set.
      if ((m.fres >> width) & 1) f |= CF_BIT;
      // Signed overflow of a difference: the operands have different signs and the result's sign
      // is not that of fa, as in 0x80 - 1 = 0x7F.
      if ((m.fa ^ m.fb) & (m.fa ^ m.fres) & sign) f |= OF_BIT;
      break;
    case F_INC:
      // inc and dec leave CF alone, so it comes from kept, where step_by_one saved it, and not
      // from the result.
      f |= m.kept & CF_BIT;
      if ((m.fa ^ m.fres) & (m.fb ^ m.fres) & sign) f |= OF_BIT;
      break;
    case F_DEC:
      f |= m.kept & CF_BIT;
      if ((m.fa ^ m.fb) & (m.fa ^ m.fres) & sign) f |= OF_BIT;
      break;
    default:  // F_LOGIC: CF = OF = 0
      return f;
  }
  // Without a carry into bit 4, that bit of the result is the exclusive or of the operands' bits,
  // so a difference shows the carry or borrow out of the low four bits. This holds with a carry or
  // borrow taken in as well, so adc and sbb need no case of their own.
  if ((m.fa ^ m.fb ^ m.fres) & 0x10) f |= AF_BIT;
  return f;
}

// Gives CF alone without building the other flags, for adc, sbb, inc and dec, which need just this
// one. It must agree with arith_flags for every kind of operation.
bool carry_flag(const Machine& m) {
  switch (m.fop) {
    case F_ADD:
    case F_SUB:
    case F_SBB:
      return (m.fres >> (m.fwide ? 16 : 8)) & 1;
    case F_LOGIC:
      return false;
    // Covers inc, dec and stored flags: for each of them the carry lies in kept.
    default:
      return m.kept & CF_BIT;
  }
}

void stack_overflow() { run_error(RTE_STACK_OVERFLOW, "stack overflow into the data"); }

uint32_t h_outside_code(Machine&, const Insn&, uint32_t next) {
  char text[80];
  // By the time a handler runs, next already counts one past its own slot, so next - 1 is the
  // address that was jumped to. The cast keeps it a 16-bit code address.
  std::snprintf(text, sizeof text, "jump to code address %u, where there is no instruction",
                unsigned(uint16_t(next - 1)));
  run_error(STATUS_MACHINE_FAULT, text);
}
uint32_t h_past_end(Machine&, const Insn&, uint32_t) {
  run_error(STATUS_MACHINE_FAULT, "the program ran past the end of its code");
}

namespace {

// Handlers are inlined into the fused runs that contain them (and also kept
// out of line, for the slots that run them alone).
#define HANDLER ALWAYS_INLINE

// ---- operands -----------------------------------------------------------------

enum Loc { REG_A, REG_B, MEMORY, IMMEDIATE };

// The sum is cut to 16 bits, so offsets wrap inside the segment and a negative displacement works
// as its 16-bit complement: with a base of 0x100 and disp 0xFFFC (-4) the sum 0x100FC becomes
// 0x00FC.
ALWAYS_INLINE uint16_t ea(const Machine& m, const Insn& i) { return uint16_t(m.r[i.m1] + m.r[i.m2] + i.disp); }

// Reads an operand of W bytes, zero-extended to 32 bits; the carry and borrow tests in arith_flags
// rely on the upper bits being clear. For a byte register the slot's field is an offset into rb,
// as byte_reg_offset gives it, while for a word it is the register number.
template <int W, Loc L>
ALWAYS_INLINE uint32_t load(const Machine& m, const Insn& i) {
  if constexpr (L == REG_A) return W == 2 ? m.r[i.a] : m.rb[i.a];
  if constexpr (L == REG_B) return W == 2 ? m.r[i.b] : m.rb[i.b];
  if constexpr (L == MEMORY) return W == 2 ? seg_rd16(m, i.seg, ea(m, i)) : rd8(m, m.sbase[i.seg], ea(m, i));
  // imm holds 16 bits, so a byte instruction takes its low half: -1 is stored as 0xFFFF and read
  // as 0xFF.
  if constexpr (L == IMMEDIATE) return W == 2 ? i.imm : uint8_t(i.imm);
  return 0;
}

// Writes back the low W bytes of v, so callers may pass results that still carry bits above the
// width. A byte store into a register leaves its other half unchanged.
template <int W, Loc L>
ALWAYS_INLINE void store(Machine& m, const Insn& i, uint32_t v) {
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
// Reads the low W bytes as a signed number: 0xFF as a byte is -1, and 0x00FF as a word is 255.
template <int W>
inline int32_t signed_of(uint32_t v) {
  return W == 2 ? int16_t(v) : int8_t(v);
}

// ---- two-operand instructions ------------------------------------------
// FLAGS false: the flags are left alone, for a part of a fused run whose
// flags the next parts set again before anything reads them.

struct OpMov {
  // With reads_dst false, h_binary does not load the old destination. The flags are left as they
  // were, which lets a mov stand between a compare and the jump that reads it.
  static constexpr bool writes = true, reads_dst = false;
  template <int W, bool FLAGS>
  static uint32_t run(Machine&, uint32_t, uint32_t b) {
    return b;
  }
};
struct OpAdd {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(Machine& m, uint32_t a, uint32_t b) {
    // The sum is kept in 32 bits and handed over uncut, because arith_flags finds the carry above
    // the operand width; store cuts it later.
    uint32_t r = a + b;
    if constexpr (FLAGS) set_lazy(m, F_ADD, W == 2, a, b, r);
    return r;
  }
};
struct OpAdc {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(Machine& m, uint32_t a, uint32_t b) {
    // The old carry has to be read before set_lazy replaces the record that it is worked out from.
    uint32_t r = a + b + (carry_flag(m) ? 1 : 0);
    // The F_ADD formulas also hold with a carry taken in: for bytes 0xFF + 0xFF + 1 = 0x1FF, bit 8
    // gives CF.
    if constexpr (FLAGS) set_lazy(m, F_ADD, W == 2, a, b, r);
    return r;
  }
};
struct OpSub {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(Machine& m, uint32_t a, uint32_t b) {
    uint32_t r = a - b;
    if constexpr (FLAGS) set_lazy(m, F_SUB, W == 2, a, b, r);
    return r;
  }
};
// Does the subtraction and records its flags like sub. This writes hides the inherited one, so
// h_binary drops the result.
struct OpCmp : OpSub {
  static constexpr bool writes = false;
};
struct OpSbb {
  static constexpr bool writes = true, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(Machine& m, uint32_t a, uint32_t b) {
    uint32_t r = a - b - (carry_flag(m) ? 1 : 0);
    // F_SBB is kept apart from F_SUB because of condition(), which for F_SUB compares the operands
    // directly. With a borrow taken in that would be wrong: 5 - 5 - 1 is not zero although the
    // operands are equal.
    if constexpr (FLAGS) set_lazy(m, F_SBB, W == 2, a, b, r);
    return r;
  }
};
template <int KIND>
struct OpLogic {
  // Kind 3 computes the same as kind 0 but discards the result, so it only sets the flags.
  static constexpr bool writes = KIND != 3, reads_dst = true;
  template <int W, bool FLAGS>
  static uint32_t run(Machine& m, uint32_t a, uint32_t b) {
    uint32_t r = KIND == 0 ? (a & b) : KIND == 1 ? (a | b) : KIND == 2 ? (a ^ b) : (a & b);
    if constexpr (FLAGS) set_lazy(m, F_LOGIC, W == 2, a, b, r);
    return r;
  }
};
using OpAnd = OpLogic<0>;
using OpOr = OpLogic<1>;
using OpXor = OpLogic<2>;
using OpTest = OpLogic<3>;

// The common body of the two-operand instructions: load the source, load the destination if the
// operation needs it, run the operation, and store the result if it has one to store. Each
// combination of operation, width and places is a function of its own, and its address goes into a
// form table.
template <class Op, int W, Loc D, Loc S, bool FLAGS = true>
HANDLER uint32_t h_binary(Machine& m, const Insn& i, uint32_t next) {
  uint32_t b = load<W, S>(m, i);
  uint32_t a = Op::reads_dst ? load<W, D>(m, i) : 0;
  uint32_t r = Op::template run<W, FLAGS>(m, a, b);
  if constexpr (Op::writes) store<W, D>(m, i, r);
  return next;
}

// Operand forms of the two-operand instructions.
enum Form { RR, RM, MR, RI, MI, FORM_COUNT };
using FormTable = Handler[2][FORM_COUNT];

// Fills the row of one width. The row is indexed by Form, so each entry must stay at the place
// that decode_binary picks for that pair of operands.
template <class Op, int W>
constexpr void fill_forms(Handler* row) {
  row[RR] = h_binary<Op, W, REG_A, REG_B>;
  row[RM] = h_binary<Op, W, REG_A, MEMORY>;
  row[MR] = h_binary<Op, W, MEMORY, REG_B>;
  row[RI] = h_binary<Op, W, REG_A, IMMEDIATE>;
  row[MI] = h_binary<Op, W, MEMORY, IMMEDIATE>;
}
// Row 0 is for bytes and row 1 for words, which is why the decoder indexes with width - 1.
template <class Op>
struct Forms {
  FormTable t;
  constexpr Forms() : t() {
    fill_forms<Op, 1>(t[0]);
    fill_forms<Op, 2>(t[1]);
  }
};

// ---- one-operand arithmetic ---------------------------------------------------

// inc and dec: the flags of adding or subtracting 1, CF kept.
template <int W, Loc D, bool UP>
ALWAYS_INLINE uint32_t step_by_one(Machine& m, const Insn& i, uint32_t next) {
  // With r left uncut, the byte step from 0xFF up gives 0x100: the result is zero and ZF is set,
  // but CF does not change.
  uint32_t a = load<W, D>(m, i), r = UP ? a + 1 : a - 1;
  // The carry must be saved before set_lazy replaces the record. Afterwards fop says F_INC or
  // F_DEC, and both flag functions take CF from kept.
  m.kept = carry_flag(m) ? CF_BIT : 0;
  set_lazy(m, UP ? F_INC : F_DEC, W == 2, a, 1, r);
  store<W, D>(m, i, r);
  return next;
}
template <int W, Loc D>
HANDLER uint32_t h_inc(Machine& m, const Insn& i, uint32_t next) {
  return step_by_one<W, D, true>(m, i, next);
}
template <int W, Loc D>
HANDLER uint32_t h_dec(Machine& m, const Insn& i, uint32_t next) {
  return step_by_one<W, D, false>(m, i, next);
}
// Negation is recorded as the subtraction 0 - a, so CF comes out set for every operand but 0, and
// OF is set for 0x80 or 0x8000, which negate to themselves.
template <int W, Loc D>
HANDLER uint32_t h_neg(Machine& m, const Insn& i, uint32_t next) {
  uint32_t a = load<W, D>(m, i), r = 0u - a;
  set_lazy(m, F_SUB, W == 2, 0, a, r);
  store<W, D>(m, i, r);
  return next;
}
template <int W, Loc D>
HANDLER uint32_t h_not(Machine& m, const Insn& i, uint32_t next) {
  // No flags are touched. The complement sets the bits above the width too, and store cuts them
  // off.
  store<W, D>(m, i, ~load<W, D>(m, i));
  return next;
}

// Multiplication and division by the operand at D. The flags of mul and
// imul: CF = OF = 1 when the upper half of the product is significant; the
// others are undefined on the 8086 and follow the low half here.
// Worked out without branches: the product is data that no predictor
// foresees.
ALWAYS_INLINE void set_mul_flags(Machine& m, bool upper, uint32_t low, bool wide) {
  // SF, ZF and PF follow the low half of the product, al or ax, so the upper half is masked off
  // first.
  uint32_t res = low & (wide ? 0xFFFF : 0xFF);
  // Each flag is put in by arithmetic. For SF the sign bit is moved into the flag's place: bit 15
  // of a word goes down by 8 to bit 7, and a byte already has it there.
  uint32_t f = (upper ? CF_BIT | OF_BIT : 0) | (res == 0 ? ZF_BIT : 0) |
               ((res >> (wide ? 8 : 0)) & SF_BIT) | uint32_t(parity.even[res & 0xFF]) * PF_BIT;
  store_flags(m, uint16_t(f));
}

template <int W, Loc D>
HANDLER uint32_t h_mul(Machine& m, const Insn& i, uint32_t next) {
  uint32_t b = load<W, D>(m, i);
  if constexpr (W == 2) {
    // The factors are multiplied as unsigned 32-bit numbers, where the largest product, 0xFFFF *
    // 0xFFFF = 0xFFFE0001, still fits; as promoted ints it would overflow.
    uint32_t p = uint32_t(m.r[AX]) * b;
    m.r[AX] = uint16_t(p);
    m.r[DX] = uint16_t(p >> 16);
    set_mul_flags(m, (p >> 16) != 0, p, true);
  } else {
    // rb[0] is al, the low half of ax, and the whole 16-bit product goes to ax.
    uint32_t p = uint32_t(m.rb[0]) * b;
    m.r[AX] = uint16_t(p);
    set_mul_flags(m, (p >> 8) != 0, p, false);
  }
  return next;
}
// Multiplies al or ax, both factors taken as signed. FLAGS false is used with words, in a fused
// run whose later part sets the flags again.
template <int W, Loc D, bool FLAGS = true>
HANDLER uint32_t h_imul(Machine& m, const Insn& i, uint32_t next) {
  int32_t b = signed_of<W>(load<W, D>(m, i));
  if constexpr (W == 2) {
    int32_t p = int32_t(int16_t(m.r[AX])) * b;
    m.r[AX] = uint16_t(p);
    m.r[DX] = uint16_t(uint32_t(p) >> 16);
    // The upper half counts as significant when it is more than the sign extension of the lower.
    // 200 * 200 = 40000 does not survive the cast to 16 bits, so CF and OF are set; -2 * 3 = -6
    // does, and they are clear.
    if constexpr (FLAGS) set_mul_flags(m, p != int16_t(p), uint32_t(p), true);
  } else {
    int32_t p = int32_t(int8_t(m.rb[0])) * b;
    m.r[AX] = uint16_t(p);
    set_mul_flags(m, p != int8_t(p), uint32_t(p), false);
  }
  return next;
}

// Both cases end the run under the same error code and differ only in the text.
[[noreturn]] void divide_error(bool by_zero) {
  run_error(RTE_DIVISION_BY_ZERO, by_zero ? "division by zero" : "division overflow: the quotient does not fit");
}

// Divides dx:ax by a word, or ax by a byte. The quotient is checked before a register is written,
// and the flags are left alone.
template <int W, Loc D>
HANDLER uint32_t h_div(Machine& m, const Insn& i, uint32_t next) {
  uint32_t b = load<W, D>(m, i);
  if (b == 0) divide_error(true);
  if constexpr (W == 2) {
    uint32_t n = uint32_t(m.r[DX]) << 16 | m.r[AX];
    uint32_t q = n / b;
    // Happens when the upper half of the dividend is not below the divisor: dx = 1, ax = 0 divided
    // by 1 gives 65536, which ax cannot hold.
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
template <int W, Loc D>
HANDLER uint32_t h_idiv(Machine& m, const Insn& i, uint32_t next) {
  int32_t b = signed_of<W>(load<W, D>(m, i));
  if (b == 0) divide_error(true);
  if constexpr (W == 2) {
    // in 32 bits (a 64-bit division is much slower on the host); only
    // -2^31 div -1 does not fit, and its quotient does not fit in 16 either
    int32_t n = int32_t(uint32_t(m.r[DX]) << 16 | m.r[AX]);
    // Must come before the division: the quotient 2^31 is outside int32_t, so the division is
    // undefined in C++ and would trap on common hosts instead of giving the emulated error.
    if (b == -1 && n == INT32_MIN) divide_error(false);
    int32_t q = n / b;
    if (q > 32767 || q < -32768) divide_error(false);
    m.r[AX] = uint16_t(q);
    // C++ division truncates as well, so quotient and remainder fit together: -7 by 2 gives -3 and
    // -1.
    m.r[DX] = uint16_t(n % b);
  } else {
    int32_t n = int16_t(m.r[AX]);
    // The dividend has just 16 bits here, so even -32768 by -1 is computed without overflow in 32
    // bits, and the range test below rejects its quotient.
    int32_t q = n / b;
    if (q > 127 || q < -128) divide_error(false);
    m.rb[0] = uint8_t(q);
    m.rb[1] = uint8_t(n % b);
  }
  return next;
}

// ---- shifts and rotates (count 1 or cl) ----------------------------------------

enum ShiftKind { ROL, ROR, RCL, RCR, SHL, SHR, SAR };

// Shifts one bit at a time and follows the carry through each step, so that one loop serves all
// seven kinds. K, W, D and BY_CL are constants, which leaves a single case of each switch in an
// instance.
template <int K, int W, Loc D, bool BY_CL>
HANDLER uint32_t h_shift(Machine& m, const Insn& i, uint32_t next) {
  // rb[2] is cl. The count is used in full, up to 255, since the 8086 does not cut it to five bits
  // as later processors do.
  unsigned count = BY_CL ? (m.rb[2] & 0xFF) : 1;
  if (count == 0) return next;  // no change, flags kept
  const uint32_t mask = mask_of<W>(), sign = sign_of<W>();
  const int bits = W * 8;
  uint32_t v = load<W, D>(m, i);
  // The old flags are needed in full: rcl and rcr take the old carry in, and the rotates keep
  // everything but CF and OF.
  uint16_t flags = arith_flags(m);
  bool cf = flags & CF_BIT;
  uint32_t original = v;
  for (unsigned n = 0; n < count; n++) {
    original = v;
    switch (K) {
      case ROL:
        cf = v & sign;
        // The bit that leaves at the top comes in again at the bottom: the byte 0x81 becomes 0x03
        // with CF set.
        v = ((v << 1) | (cf ? 1 : 0)) & mask;
        break;
      case ROR:
        cf = v & 1;
        v = (v >> 1) | (cf ? sign : 0);
        break;
      case RCL: {
        // The bit going out is saved first, because the old carry still has to enter at the other
        // end before cf is replaced. Value and carry so form a ring of 9 or 17 bits.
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
        // The last bit that can come out is shifted at n = bits - 1; after that the operand is
        // zero and so is the carry. For a byte holding 1, a count of 8 gives CF 1 and a count of 9
        // gives CF 0.
        cf = n < unsigned(bits) ? (v & sign) != 0 : false;
        v = (v << 1) & mask;
        break;
      case SHR:
        cf = v & 1;
        v >>= 1;
        break;
      case SAR:
        cf = v & 1;
        // The sign bit stays in place and is copied downwards: 0x84 becomes 0xC2.
        v = (v >> 1) | (v & sign);
        break;
    }
  }
  bool of;
  switch (K) {
    case ROL:
    case RCL:
    case SHL:
      // Set when the last step to the left changed the sign: the byte 0x40 shifted once is 0x80
      // with CF 0, so OF is 1.
      of = bool(v & sign) != cf;
      break;
    case ROR:
    case RCR:
      // After a rotate to the right, the top bit now and the one just below it, which was the top
      // bit before the last step, are compared.
      of = bool(v & sign) != bool(v & (sign >> 1));
      break;
    case SHR:
      // The result's top bit is clear after shr, so the sign changed exactly when the value before
      // the last step had its top bit set.
      of = original & sign;
      break;
    default:
      of = false;
      break;
  }
  uint16_t f;
  // Relies on the order of ShiftKind, where the four rotates stand before the shifts.
  if (K <= RCR) {
    f = uint16_t(flags & ~(CF_BIT | OF_BIT));  // rotates change CF and OF only
  } else {
    // The shifts set all flags anew from the result; AF is left at 0.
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

// ---- moves, stack, address -----------------------------------------------------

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
// Only the offset is computed; the segment plays no part and memory is not read.
HANDLER uint32_t h_lea(Machine& m, const Insn& i, uint32_t next) {
  m.r[i.a] = ea(m, i);
  return next;
}

// The stack handlers take AHEAD true in a fused run whose stack use was
// checked before it started (see stack_fits below): their pushes and pops
// then skip the limit and the segment-end tests.
template <bool AHEAD>
ALWAYS_INLINE void push_word(Machine& m, uint16_t v) {
  // With stack_fits passed, the word lies inside the segment and at or above the limit, so it is
  // copied straight to the host memory of ss. Using this branch without that test would write
  // outside the segment when sp is below 2.
  if constexpr (AHEAD) {
    uint16_t sp = uint16_t(m.r[SP] - 2);
    m.r[SP] = sp;
    std::memcpy(m.seg_mem[SS] + sp, &v, 2);
  } else {
    push16(m, v);
  }
}
template <bool AHEAD>
ALWAYS_INLINE uint16_t pop_word(Machine& m) {
  // The word is read before sp moves up. The run's test made sure that sp and the bytes popped do
  // not reach past the end of the segment.
  if constexpr (AHEAD) {
    uint16_t v, sp = m.r[SP];
    std::memcpy(&v, m.seg_mem[SS] + sp, 2);
    m.r[SP] = uint16_t(sp + 2);
    return v;
  } else {
    return pop16(m);
  }
}

// AHEAD is a template argument, not a field of the slot, so the choice costs nothing at run time.
// Outside fused runs the false form is used.
template <bool AHEAD>
HANDLER uint32_t push_reg(Machine& m, const Insn& i, uint32_t next) {
  push_word<AHEAD>(m, m.r[i.a]);
  return next;
}
// The decoder stores this address in the slots, and the fusion tables compare against it, so the
// name stands for one exact handler.
constexpr Handler h_push_reg = push_reg<false>;
// push sp stores the value after the decrement, as the 8086 does.
HANDLER uint32_t h_push_sp(Machine& m, const Insn&, uint32_t next) {
  push16(m, uint16_t(m.r[SP] - 2));
  return next;
}
template <bool AHEAD>
HANDLER uint32_t push_mem(Machine& m, const Insn& i, uint32_t next) {
  push_word<AHEAD>(m, load<2, MEMORY>(m, i));
  return next;
}
constexpr Handler h_push_mem = push_mem<false>;
HANDLER uint32_t h_push_sreg(Machine& m, const Insn& i, uint32_t next) {
  push16(m, m.sreg[i.b]);
  return next;
}
template <bool AHEAD>
HANDLER uint32_t pop_reg(Machine& m, const Insn& i, uint32_t next) {
  m.r[i.a] = pop_word<AHEAD>(m);
  return next;
}
// For pop sp the popped value is the final sp, because the assignment happens after pop_word has
// moved sp up.
constexpr Handler h_pop_reg = pop_reg<false>;
HANDLER uint32_t h_pop_mem(Machine& m, const Insn& i, uint32_t next) {
  // The word is popped first and stored afterwards, so a store into the stack area cannot change
  // what is popped.
  uint16_t v = pop16(m);
  store<2, MEMORY>(m, i, v);
  return next;
}
HANDLER uint32_t h_pop_sreg(Machine& m, const Insn& i, uint32_t next) {
  // Loading goes through set_sreg instead of a write to sreg, because the handlers here reach
  // memory through sbase and seg_mem, and a changed sreg alone would not move the segment for
  // them.
  m.set_sreg(i.b, pop16(m));
  return next;
}
HANDLER uint32_t h_pushf(Machine& m, const Insn&, uint32_t next) {
  push16(m, flags_word(m));
  return next;
}
HANDLER uint32_t h_popf(Machine& m, const Insn&, uint32_t next) {
  uint16_t f = pop16(m);
  // The direction flag lives apart from the arithmetic flags, in df, where string_step reads it.
  m.df = f & DF_BIT;
  store_flags(m, f);
  return next;
}
HANDLER uint32_t h_lahf(Machine& m, const Insn&, uint32_t next) {
  // rb[1] is ah; the cast keeps the low byte of the flags word.
  m.rb[1] = uint8_t(flags_word(m));
  return next;
}
HANDLER uint32_t h_sahf(Machine& m, const Insn&, uint32_t next) {
  // ah supplies SF, ZF, AF, PF and CF. The upper byte is kept from the current flags, so OF
  // survives.
  store_flags(m, uint16_t((arith_flags(m) & 0xFF00) | (m.rb[1] & (SF_BIT | ZF_BIT | AF_BIT | PF_BIT | CF_BIT))));
  return next;
}

// sub sp,n also checks the stack limit: the locals of a routine must not
// reach into the data.
template <bool FLAGS>
HANDLER uint32_t sub_sp_imm(Machine& m, const Insn& i, uint32_t next) {
  // sp 0 stands for a stack whose top is at the end of the segment, so it counts as 0x10000 in the
  // limit test: from there, sub sp,2 gives 65534 and is not taken for an underflow.
  uint32_t a = m.r[SP], r = a - i.imm;
  uint32_t top = a == 0 ? 0x10000 : a;
  // A limit of 0 turns the check off. The first comparison catches a frame larger than all the
  // room below sp, and must come first: with sp 4 and 6 bytes wanted, the unsigned difference
  // would wrap to a huge number and pass the second one.
  if (m.stack_limit && (i.imm > top || top - i.imm < m.stack_limit)) stack_overflow();
  if constexpr (FLAGS) set_lazy(m, F_SUB, true, a, i.imm, r);
  m.r[SP] = uint16_t(r);
  return next;
}
constexpr Handler h_sub_sp_imm = sub_sp_imm<true>;

template <int W, Loc D, Loc S>
HANDLER uint32_t h_xchg(Machine& m, const Insn& i, uint32_t next) {
  uint32_t a = load<W, D>(m, i), b = load<W, S>(m, i);
  store<W, D>(m, i, b);
  store<W, S>(m, i, a);
  return next;
}

HANDLER uint32_t h_cbw(Machine& m, const Insn&, uint32_t next) {
  // rb[0] is al, the low half of ax, and the cast to int8_t extends its sign: 0x80 becomes 0xFF80.
  m.r[AX] = uint16_t(int8_t(m.rb[0]));
  return next;
}
HANDLER uint32_t h_cwd(Machine& m, const Insn&, uint32_t next) {
  m.r[DX] = (m.r[AX] & 0x8000) ? 0xFFFF : 0;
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
  // The flags have to be worked out in full first, since the record of the last operation cannot
  // have one bit changed; the result then goes back as a stored word.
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

// ---- jumps and calls ---------------------------------------------------------------

template <int CC>
ALWAYS_INLINE bool condition(const Machine& m) {
  // Answers the common conditions from the operands without building the flags. It holds for F_SUB
  // alone, where the result is exactly fa - fb; the operands are zero-extended, so the unsigned
  // comparisons can use them as they are.
  if (m.fop == F_SUB) {  // after cmp or sub: compare the operands themselves
    uint32_t a = m.fa, b = m.fb;
    // The signed conditions need the operands at their own width: the byte 0xFF has to compare as
    // -1, below 0, and not as 255.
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
      // The conditions on OF, SF and PF depend on the result, not on an order of the operands, so
      // they go on to the flags below.
      default:
        break;
    }
  }
  uint16_t f = arith_flags(m);
  bool cf = f & CF_BIT, zf = f & ZF_BIT, sf = f & SF_BIT, of = f & OF_BIT, pf = f & PF_BIT;
  bool r;
  // Conditions come in pairs: CC >> 1 picks the test and an odd CC negates it. For CC 15 the test
  // is number 7, zf || sf != of, and the negated answer means greater.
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

// The condition is part of the handler, so each of the sixteen jumps has its own instance in
// jcc_table.
template <int CC>
HANDLER uint32_t h_jcc(Machine& m, const Insn& i, uint32_t next) {
  return condition<CC>(m) ? i.target : next;
}
HANDLER uint32_t h_jmp(Machine&, const Insn& i, uint32_t) { return i.target; }
HANDLER uint32_t h_jmp_reg(Machine& m, const Insn& i, uint32_t) { return m.r[i.a]; }
HANDLER uint32_t h_jmp_mem(Machine& m, const Insn& i, uint32_t) { return load<2, MEMORY>(m, i); }
// Tests cx without changing it, which lets a program skip a loop whose count is zero.
HANDLER uint32_t h_jcxz(Machine& m, const Insn& i, uint32_t next) { return m.r[CX] == 0 ? i.target : next; }
// cx is decremented before the test, so a loop entered with cx 0 wraps to 0xFFFF and goes round
// 65536 times. The flags are not changed.
HANDLER uint32_t h_loop(Machine& m, const Insn& i, uint32_t next) { return --m.r[CX] != 0 ? i.target : next; }
HANDLER uint32_t h_loope(Machine& m, const Insn& i, uint32_t next) {
  // cx goes down in any case, also when ZF ends the loop. The decrement itself sets no flags, so
  // ZF is still the one from the loop's body.
  return --m.r[CX] != 0 && (arith_flags(m) & ZF_BIT) ? i.target : next;
}
HANDLER uint32_t h_loopne(Machine& m, const Insn& i, uint32_t next) {
  return --m.r[CX] != 0 && !(arith_flags(m) & ZF_BIT) ? i.target : next;
}

// Code addresses are instruction numbers; a near call pushes the number of
// the next instruction.
template <bool AHEAD>
HANDLER uint32_t call_label(Machine& m, const Insn& i, uint32_t next) {
  push_word<AHEAD>(m, uint16_t(next));
  return i.target;
}
constexpr Handler h_call = call_label<false>;
HANDLER uint32_t h_call_reg(Machine& m, const Insn& i, uint32_t next) {
  push16(m, uint16_t(next));
  return m.r[i.a];
}
HANDLER uint32_t h_call_mem(Machine& m, const Insn& i, uint32_t next) {
  // The target is read before the push, so a memory operand that the pushed word overwrites still
  // gives the old address.
  uint16_t to = load<2, MEMORY>(m, i);
  push16(m, uint16_t(next));
  return to;
}
HANDLER uint32_t h_call_library(Machine& m, const Insn& i, uint32_t next) {
  // For a library call the target field holds the number of the routine, not a code address.
  // Nothing is pushed by this handler, and the run goes on with the next slot.
  m.runtime->call(m, int(i.target));
  return next;
}
template <bool AHEAD>
HANDLER uint32_t ret(Machine& m, const Insn&, uint32_t) {
  return pop_word<AHEAD>(m);
}
constexpr Handler h_ret = ret<false>;
template <bool AHEAD>
HANDLER uint32_t ret_n(Machine& m, const Insn& i, uint32_t) {
  uint16_t to = pop_word<AHEAD>(m);
  // The arguments are dropped after the return address has been popped; the sum wraps at 64 K like
  // any change of sp.
  m.r[SP] = uint16_t(m.r[SP] + i.imm);
  return to;
}
constexpr Handler h_ret_n = ret_n<false>;
HANDLER uint32_t h_int(Machine& m, const Insn& i, uint32_t next) {
  m.runtime->interrupt(m, uint8_t(i.imm));
  return next;
}

// ---- ports ---------------------------------------------------------------------------
// The 64 K ports are latches: in reads back what out last wrote (0 at first).

template <int W, bool DX_PORT>
HANDLER uint32_t h_in(Machine& m, const Insn& i, uint32_t next) {
  // The word forms use the port and the one after it, low byte first, and the port number wraps: a
  // word at port 0xFFFF has its upper half at port 0.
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

// ---- string instructions -------------------------------------------------------------
// Sources are ds:si (or the segment given), destinations es:di.

enum StringKind { S_MOVS, S_CMPS, S_STOS, S_LODS, S_SCAS };
// The values double as the column in StringRow. For movs, stos and lods the decoder uses REP_E for
// a plain rep, as no comparison can stop them.
enum RepKind { NO_REP, REP_E, REP_NE };

// Does one element and moves the index registers that the instruction uses; counting and stopping
// are left to h_rep. The source segment comes from the slot, and the destination is es.
template <int K, int W>
ALWAYS_INLINE void string_step(Machine& m, const Insn& i) {
  // Going down, the step is the 16-bit complement, 0xFFFE for words, so adding it and cutting to
  // 16 bits moves the offset back by 2 and wraps at the segment's ends.
  const uint16_t step = uint16_t(m.df ? -W : W);
  const uint32_t src = m.sbase[i.seg], dst = m.sbase[ES];
  uint32_t a, b;
  switch (K) {
    case S_MOVS:
      if (W == 2)
        wr16(m, dst, m.r[DI], rd16(m, src, m.r[SI]));
      else
        wr8(m, dst, m.r[DI], rd8(m, src, m.r[SI]));
      m.r[SI] = uint16_t(m.r[SI] + step);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
    case S_CMPS:
      a = W == 2 ? rd16(m, src, m.r[SI]) : rd8(m, src, m.r[SI]);
      b = W == 2 ? rd16(m, dst, m.r[DI]) : rd8(m, dst, m.r[DI]);
      // The flags are those of source minus destination, the same way round as cmp; scas below
      // subtracts the memory operand from al or ax.
      set_lazy(m, F_SUB, W == 2, a, b, a - b);
      m.r[SI] = uint16_t(m.r[SI] + step);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
    case S_STOS:
      if (W == 2)
        wr16(m, dst, m.r[DI], m.r[AX]);
      else
        wr8(m, dst, m.r[DI], m.rb[0]);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
    case S_LODS:
      if (W == 2)
        m.r[AX] = rd16(m, src, m.r[SI]);
      else
        m.rb[0] = rd8(m, src, m.r[SI]);
      m.r[SI] = uint16_t(m.r[SI] + step);
      break;
    case S_SCAS:
      a = W == 2 ? m.r[AX] : m.rb[0];
      b = W == 2 ? rd16(m, dst, m.r[DI]) : rd8(m, dst, m.r[DI]);
      set_lazy(m, F_SUB, W == 2, a, b, a - b);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
  }
}

template <int K, int W>
HANDLER uint32_t h_string(Machine& m, const Insn& i, uint32_t next) {
  string_step<K, W>(m, i);
  return next;
}

// rep movsb and repe cmpsb at once, where both strings lie inside their
// segments (no offset wraps), the direction is up and a copy does not run
// into its own source ahead of it (which repeats bytes); false elsewhere.
// A compare stops after the first pair of bytes that differ, whose
// difference gives the flags.
template <int K>
ALWAYS_INLINE bool bytes_at_once(Machine& m, const Insn& i) {
  // A count of 0 passes through all of this with done 0: nothing is copied or compared, and the
  // flags stay as they were.
  const uint32_t n = m.r[CX];
  // An end of exactly 0x10000 is allowed: with si 0xFFF0 and 16 bytes, the last byte is at 0xFFFF
  // and si then wraps to 0. False is returned before a register or memory is changed, so the
  // caller can start the loop from the beginning.
  if (m.df || m.r[SI] + n > 0x10000 || m.r[DI] + n > 0x10000 || !m.word_end[i.seg] || !m.word_end[ES]) return false;
  const uint8_t* src = m.seg_mem[i.seg] + m.r[SI];
  uint8_t* dst = m.seg_mem[ES] + m.r[DI];
  uint32_t done = 0;
  if constexpr (K == S_MOVS) {
    // Byte by byte, such a copy spreads the start of the source: with dst one byte after src,
    // every byte becomes the first one. memmove would keep the source's old contents, so this case
    // is left to the loop. With dst below src the two give the same result.
    if (src < dst && dst < src + n) return false;
    std::memmove(dst, src, n);
    done = n;
  } else {
    while (done < n && src[done] == dst[done]) done++;
    // The differing pair counts as done, since the loop, too, steps past it before it stops. For
    // "abcxx" against "abdxx" with cx 5, done becomes 3, cx ends at 2, and the flags are those of
    // 'c' - 'd'.
    if (done < n) done++;
    if (done) set_lazy(m, F_SUB, false, src[done - 1], dst[done - 1], uint32_t(src[done - 1]) - dst[done - 1]);
  }
  m.r[SI] = uint16_t(m.r[SI] + done);
  m.r[DI] = uint16_t(m.r[DI] + done);
  m.r[CX] = uint16_t(n - done);
  return true;
}

// rep with movs, stos, lods repeats cx times; repe and repne with cmps and
// scas also stop when ZF no longer matches.
template <int K, int W, int R>
HANDLER uint32_t h_rep(Machine& m, const Insn& i, uint32_t next) {
  // Tried for rep movsb and repe cmpsb only; the test is made at compile time, so the other
  // instances hold just the loop.
  if constexpr (W == 1 && R == REP_E && (K == S_MOVS || K == S_CMPS))
    if (bytes_at_once<K>(m, i)) return next;
  // With cx 0 the body does not run, so a repeated compare then leaves the flags of an earlier
  // instruction.
  while (m.r[CX] != 0) {
    string_step<K, W>(m, i);
    m.r[CX]--;
    if (K == S_CMPS || K == S_SCAS) {
      // string_step has just recorded the two elements in fa and fb, so equality is read from
      // them, which is cheaper than building ZF. The test comes after the decrement, so cx also
      // counts the element that stopped the loop.
      bool equal = (m.fa & mask_of<W>()) == (m.fb & mask_of<W>());
      if (R == REP_E && !equal) break;
      if (R == REP_NE && equal) break;
    }
  }
  return next;
}

// ---- decoder ---------------------------------------------------------------------------

constexpr Forms<OpMov> mov_forms;
constexpr Forms<OpAdd> add_forms;
constexpr Forms<OpOr> or_forms;
constexpr Forms<OpAdc> adc_forms;
constexpr Forms<OpSbb> sbb_forms;
constexpr Forms<OpAnd> and_forms;
constexpr Forms<OpSub> sub_forms;
constexpr Forms<OpXor> xor_forms;
constexpr Forms<OpCmp> cmp_forms;
constexpr Forms<OpTest> test_forms;

// Gives null for a mnemonic that is not a plain two-operand instruction; decode_insn uses this as
// its test, and decode_binary relies on having passed it.
const FormTable* binary_table(Mnemonic mn) {
  switch (mn) {
    case M_MOV:
      return &mov_forms.t;
    case M_ADD:
      return &add_forms.t;
    case M_OR:
      return &or_forms.t;
    case M_ADC:
      return &adc_forms.t;
    case M_SBB:
      return &sbb_forms.t;
    case M_AND:
      return &and_forms.t;
    case M_SUB:
      return &sub_forms.t;
    case M_XOR:
      return &xor_forms.t;
    case M_CMP:
      return &cmp_forms.t;
    case M_TEST:
      return &test_forms.t;
    default:
      return nullptr;
  }
}

// Handlers of one-operand instructions: [width][register or memory].
using UnaryTable = Handler[2][2];
// The first index is the operand size minus 1, the second is 1 for memory. The rows must keep this
// order, because decode_unary indexes them without further checks.
#define UNARY_TABLE(name, h) const UnaryTable name = {{h<1, REG_A>, h<1, MEMORY>}, {h<2, REG_A>, h<2, MEMORY>}}
UNARY_TABLE(inc_table, h_inc);
UNARY_TABLE(dec_table, h_dec);
UNARY_TABLE(neg_table, h_neg);
UNARY_TABLE(not_table, h_not);
UNARY_TABLE(mul_table, h_mul);
UNARY_TABLE(imul_table, h_imul);
UNARY_TABLE(div_table, h_div);
UNARY_TABLE(idiv_table, h_idiv);
#undef UNARY_TABLE

// As with binary_table, null means that the mnemonic does not belong to this group.
const UnaryTable* unary_table(Mnemonic mn) {
  switch (mn) {
    case M_INC:
      return &inc_table;
    case M_DEC:
      return &dec_table;
    case M_NEG:
      return &neg_table;
    case M_NOT:
      return &not_table;
    case M_MUL:
      return &mul_table;
    case M_IMUL:
      return &imul_table;
    case M_DIV:
      return &div_table;
    case M_IDIV:
      return &idiv_table;
    default:
      return nullptr;
  }
}

// Shift handlers: [kind][width][register or memory][by 1 or by cl].
template <int K>
struct ShiftRow {
  Handler h[2][2][2] = {{{h_shift<K, 1, REG_A, false>, h_shift<K, 1, REG_A, true>},
                         {h_shift<K, 1, MEMORY, false>, h_shift<K, 1, MEMORY, true>}},
                        {{h_shift<K, 2, REG_A, false>, h_shift<K, 2, REG_A, true>},
                         {h_shift<K, 2, MEMORY, false>, h_shift<K, 2, MEMORY, true>}}};
};
const ShiftRow<ROL> rol_row;
const ShiftRow<ROR> ror_row;
const ShiftRow<RCL> rcl_row;
const ShiftRow<RCR> rcr_row;
const ShiftRow<SHL> shl_row;
const ShiftRow<SHR> shr_row;
const ShiftRow<SAR> sar_row;

// Returns a pointer to the two width rows of a kind, to be indexed by size - 1, memory or not, and
// by cl or not; null for other mnemonics.
const Handler (*shift_table(Mnemonic mn))[2][2] {
  switch (mn) {
    case M_ROL:
      return rol_row.h;
    case M_ROR:
      return ror_row.h;
    case M_RCL:
      return rcl_row.h;
    case M_RCR:
      return rcr_row.h;
    case M_SHL:
      return shl_row.h;
    case M_SHR:
      return shr_row.h;
    case M_SAR:
      return sar_row.h;
    default:
      return nullptr;
  }
}

// Indexed by the condition code in the parsed instruction. The order has to match the numbers in
// the mnemonics table and the cases of condition(): je has code 4 and so gets h_jcc<4>.
const Handler jcc_table[16] = {h_jcc<0>, h_jcc<1>, h_jcc<2>,  h_jcc<3>,  h_jcc<4>,  h_jcc<5>,  h_jcc<6>,  h_jcc<7>,
                               h_jcc<8>, h_jcc<9>, h_jcc<10>, h_jcc<11>, h_jcc<12>, h_jcc<13>, h_jcc<14>, h_jcc<15>};

// String handlers: [kind][width][no prefix, rep/repe, repne].
template <int K>
struct StringRow {
  Handler h[2][3] = {{h_string<K, 1>, h_rep<K, 1, REP_E>, h_rep<K, 1, REP_NE>},
                     {h_string<K, 2>, h_rep<K, 2, REP_E>, h_rep<K, 2, REP_NE>}};
};
const StringRow<S_MOVS> movs_row;
const StringRow<S_CMPS> cmps_row;
const StringRow<S_STOS> stos_row;
const StringRow<S_LODS> lods_row;
const StringRow<S_SCAS> scas_row;

// Ties a mnemonic that takes no operands to its handler; decode_insn searches the list before it
// looks at the other groups.
struct NoOperand {
  Mnemonic mn;
  Handler h;
};
const NoOperand no_operand[] = {{M_CBW, h_cbw},     {M_CWD, h_cwd},   {M_CLD, h_cld},   {M_STD, h_std},
                                {M_CLC, h_clc},     {M_STC, h_stc},   {M_CMC, h_cmc},   {M_NOP, h_nop},
                                {M_PUSHF, h_pushf}, {M_POPF, h_popf}, {M_LAHF, h_lahf}, {M_SAHF, h_sahf}};

// ---- operand helpers of the decoder ---------------------------------------------

using K = OperandKind;

// The byte offset of byte register n (al cl dl bl ah ch dh bh) in the
// register file.
uint8_t byte_reg_offset(int n) { return uint8_t((n & 3) * 2 + (n >> 2)); }

// The displacement is cut to 16 bits, which keeps negative ones correct because ea adds modulo 64
// K. m1 and m2 are both added there, so an absent base has to name a register slot that reads as
// zero.
void set_memory(Insn& out, const Operand& o) {
  out.m1 = uint8_t(o.base[0]);
  out.m2 = uint8_t(o.base[1]);
  out.seg = uint8_t(o.seg);
  out.disp = uint16_t(o.value);
}

// The operand's size decides what the field means: byte registers become offsets into rb, so that
// ah, number 4, is at offset 1, while word registers keep their number.
uint8_t reg_field(const Operand& o) { return o.size == 1 ? byte_reg_offset(o.reg) : uint8_t(o.reg); }

bool is_rm(const Operand& o) { return o.kind == K::REG || o.kind == K::MEM; }

// The width of a two-operand instruction, or an error text.
std::string operand_width(const Operand& d, const Operand& s, int& width) {
  // Size 0 means unknown. An immediate has no size of its own, and a memory operand without one
  // takes the size of the other operand, so only a pair where both are unknown is refused.
  int wd = d.size, ws = s.kind == K::IMM ? 0 : s.size;
  if (wd && ws && wd != ws) return "operand sizes do not match";
  width = wd ? wd : ws;
  if (width == 0) return "operand size unknown: write BYTE PTR or WORD PTR";
  if (width != 1 && width != 2) return "operand must be a byte or a word";
  if (s.kind == K::IMM) {
    int32_t v = s.value;
    // Signed and unsigned spellings are both accepted: for a byte, -1 and 255 pass and end up as
    // the same 0xFF, while 256 and -129 are refused.
    if (width == 1 ? (v < -128 || v > 255) : (v < -32768 || v > 65535)) return "immediate value out of range";
  }
  return "";
}

// Picks the handler from the kinds and the width of the two operands. The caller has checked that
// there are two. Every error is returned before fn is set, so the slot then still holds the h_nop
// that decode_insn put there.
std::string decode_binary(const ParsedInsn& in, Insn& out) {
  const Operand& d = in.ops[0];
  const Operand& s = in.ops[1];
  // Moves with segment registers come first, since the form table knows general registers, memory
  // and immediates only. In both directions b is the segment register, and the other operand goes
  // into a or the memory fields.
  if (in.mnemonic == M_MOV && (d.kind == K::SREG || s.kind == K::SREG)) {
    if (d.kind == K::SREG && s.kind == K::SREG) return "no move between segment registers";
    const Operand& sreg = d.kind == K::SREG ? d : s;
    const Operand& other = d.kind == K::SREG ? s : d;
    if (!is_rm(other) || (other.size && other.size != 2))
      return "a segment register moves to or from a word register or memory";
    if (d.kind == K::SREG && d.reg == CS) return "cs cannot be loaded with mov";
    out.b = uint8_t(sreg.reg);
    if (other.kind == K::REG)
      out.a = uint8_t(other.reg);
    else
      set_memory(out, other);
    if (d.kind == K::SREG)
      out.fn = other.kind == K::REG ? h_mov_to_sreg_reg : h_mov_to_sreg_mem;
    else
      out.fn = other.kind == K::REG ? h_mov_from_sreg_reg : h_mov_from_sreg_mem;
    return "";
  }
  int width = 0;
  Form form;
  if (d.kind == K::REG && s.kind == K::REG)
    form = RR;
  else if (d.kind == K::REG && s.kind == K::MEM)
    form = RM;
  else if (d.kind == K::MEM && s.kind == K::REG)
    form = MR;
  else if (d.kind == K::REG && s.kind == K::IMM)
    form = RI;
  else if (d.kind == K::MEM && s.kind == K::IMM)
    form = MI;
  else if (d.kind == K::MEM && s.kind == K::MEM)
    return "two memory operands";
  else
    return "invalid operands";
  std::string e = operand_width(d, s, width);
  if (!e.empty()) return e;
  if (d.kind == K::REG)
    out.a = reg_field(d);
  else
    set_memory(out, d);
  if (s.kind == K::REG)
    out.b = reg_field(s);
  else if (s.kind == K::MEM)
    set_memory(out, s);
  else
    out.imm = uint16_t(s.value);
  // Sent to a handler with the limit check. The width is tested because a byte register can have
  // the same number as sp. Only the form with an immediate is picked here.
  if (in.mnemonic == M_SUB && form == RI && width == 2 && d.reg == SP) {
    out.fn = h_sub_sp_imm;
    return "";
  }
  out.fn = (*binary_table(in.mnemonic))[width - 1][form];
  return "";
}

std::string decode_unary(const ParsedInsn& in, Insn& out) {
  if (in.ops.size() != 1) return "one operand expected";
  const Operand& d = in.ops[0];
  if (!is_rm(d)) return "register or memory operand expected";
  if (d.size != 1 && d.size != 2) return "operand size unknown: write BYTE PTR or WORD PTR";
  if (d.kind == K::REG)
    out.a = reg_field(d);
  else
    set_memory(out, d);
  // The size was checked to be 1 or 2 above, which keeps the first index inside the table.
  out.fn = (*unary_table(in.mnemonic))[d.size - 1][d.kind == K::MEM];
  return "";
}

std::string decode_shift(const ParsedInsn& in, Insn& out) {
  if (in.ops.size() != 2) return "two operands expected";
  const Operand& d = in.ops[0];
  const Operand& c = in.ops[1];
  // Byte register 1 is cl; a word register with the same number must not match, hence the test of
  // the size.
  bool by_cl = c.kind == K::REG && c.size == 1 && c.reg == 1;
  if (!by_cl && !(c.kind == K::IMM && c.value == 1)) return "the 8086 shifts by 1 or by cl";
  if (!is_rm(d)) return "register or memory operand expected";
  if (d.size != 1 && d.size != 2) return "operand size unknown: write BYTE PTR or WORD PTR";
  if (d.kind == K::REG)
    out.a = reg_field(d);
  else
    set_memory(out, d);
  out.fn = shift_table(in.mnemonic)[d.size - 1][d.kind == K::MEM][by_cl];
  return "";
}

std::string decode_stack(const ParsedInsn& in, Insn& out) {
  if (in.ops.size() != 1) return "one operand expected";
  const Operand& o = in.ops[0];
  // push and pop share their checks, so from here on this flag alone tells them apart.
  bool push = in.mnemonic == M_PUSH;
  if (o.kind == K::SREG) {
    if (!push && o.reg == CS) return "pop cs is not allowed";
    out.b = uint8_t(o.reg);
    out.fn = push ? h_push_sreg : h_pop_sreg;
    return "";
  }
  if (o.kind == K::IMM) return "the 8086 cannot push an immediate value";
  if (!is_rm(o)) return "register or memory operand expected";
  // Memory of unknown size is taken as a word, because the stack holds nothing else.
  if (o.size && o.size != 2) return "only words go on the stack";
  if (o.kind == K::REG) {
    out.a = uint8_t(o.reg);
    // sp gets its own push handler, so push_reg is not picked for it.
    out.fn = !push ? h_pop_reg : o.reg == SP ? h_push_sp : h_push_reg;
  } else {
    set_memory(out, o);
    out.fn = push ? h_push_mem : h_pop_mem;
  }
  return "";
}

// jmp, call, the conditional jumps and the loops.
std::string decode_transfer(const ParsedInsn& in, Insn& out) {
  Mnemonic mn = in.mnemonic;
  if (in.ops.size() != 1) return "one operand expected";
  const Operand& o = in.ops[0];
  // A library operand carries the routine's number in its value, which h_call_library reads back
  // from target.
  if (o.kind == K::LIBRARY) {
    if (mn != M_CALL) return "a library routine can only be called";
    out.target = uint32_t(o.value);
    out.fn = h_call_library;
    return "";
  }
  if (o.kind == K::LABEL) {
    out.target = uint32_t(o.value);
    switch (mn) {
      case M_JMP:
        out.fn = h_jmp;
        break;
      case M_CALL:
        out.fn = h_call;
        break;
      case M_JCC:
        out.fn = jcc_table[in.cc];
        break;
      case M_JCXZ:
        out.fn = h_jcxz;
        break;
      case M_LOOP:
        out.fn = h_loop;
        break;
      case M_LOOPE:
        out.fn = h_loope;
        break;
      // Stands for M_LOOPNE, the last of the mnemonics that decode_insn sends here.
      default:
        out.fn = h_loopne;
        break;
    }
    return "";
  }
  // What remains is an indirect transfer, which exists for jmp and call but not for the
  // conditional jumps and loops.
  if (mn != M_JMP && mn != M_CALL) return "code label expected";
  if (!is_rm(o) || (o.size && o.size != 2)) return "code label, word register or word in memory expected";
  if (o.kind == K::REG) {
    out.a = uint8_t(o.reg);
    out.fn = mn == M_JMP ? h_jmp_reg : h_call_reg;
  } else {
    set_memory(out, o);
    out.fn = mn == M_JMP ? h_jmp_mem : h_call_mem;
  }
  return "";
}

std::string decode_port(const ParsedInsn& in, Insn& out) {
  if (in.ops.size() != 2) return "two operands expected";
  bool is_in = in.mnemonic == M_IN;
  const Operand& acc = is_in ? in.ops[0] : in.ops[1];
  const Operand& port = is_in ? in.ops[1] : in.ops[0];
  // al and ax both have register number 0, so this test accepts either, and the size then selects
  // the width of the handler.
  if (acc.kind != K::REG || acc.reg != 0) return "the accumulator al or ax expected";
  bool dx = port.kind == K::REG && port.size == 2 && port.reg == DX;
  if (!dx && !(port.kind == K::IMM && port.value >= 0 && port.value <= 255)) return "port dx or 0 to 255 expected";
  // With dx as the port this value has no effect, since that handler reads the port number from
  // the register at run time.
  out.imm = uint16_t(port.value);
  static const Handler ins[2][2] = {{h_in<1, false>, h_in<1, true>}, {h_in<2, false>, h_in<2, true>}};
  static const Handler outs[2][2] = {{h_out<1, false>, h_out<1, true>}, {h_out<2, false>, h_out<2, true>}};
  out.fn = (is_in ? ins : outs)[acc.size - 1][dx];
  return "";
}

std::string decode_string(const ParsedInsn& in, Insn& out) {
  Mnemonic mn = in.mnemonic;
  // Relies on the order of the mnemonics: from M_MOVSB on, byte and word forms alternate, in the
  // order of StringKind. An offset of 5 gives width 2 and kind 2, which is stosw.
  int width = (mn - M_MOVSB) % 2 == 0 ? 1 : 2;
  int kind = (mn - M_MOVSB) / 2;  // movs cmps stos lods scas
  bool compares = kind == S_CMPS || kind == S_SCAS;
  // The column of StringRow: 0 without a prefix, 1 for rep and repe, 2 for repne. -1 marks repe or
  // repne on an instruction that compares nothing.
  int rep = 0;
  if (in.prefix == M_REP)
    rep = 1;
  else if (in.prefix == M_REPE)
    rep = compares ? 1 : -1;
  else if (in.prefix == M_REPNE)
    rep = compares ? 2 : -1;
  if (rep < 0) return "repe and repne go with cmps and scas";
  if (!in.ops.empty()) return "string instructions take no operands here";
  out.seg = DS;
  // The order has to follow StringKind, because kind is used as the index.
  const Handler(*rows[])[3] = {movs_row.h, cmps_row.h, stos_row.h, lods_row.h, scas_row.h};
  out.fn = rows[kind][width - 1][rep];
  return "";
}

// ---- fused runs ------------------------------------------------------------------
// A run of consecutive instructions that the compiler writes often is done by
// one handler that calls the handlers of its instructions in turn, inlined,
// so the run loop dispatches once for the whole run. Every instruction of a
// run but the last never jumps. Before each instruction after the first
// that may fail the handler notes how many of the run are done, so that a
// run-time error is told at the instruction that raised it; after the run
// the count is 0 again, as a single instruction leaves it.

constexpr Handler mov_rm = h_binary<OpMov, 2, REG_A, MEMORY>;
// These constants name exact handler instances. The fusion tables compare addresses, so a name
// here must be built from the same template arguments that the decoder uses.
constexpr Handler mov_mr = h_binary<OpMov, 2, MEMORY, REG_B>;
constexpr Handler mov_ri = h_binary<OpMov, 2, REG_A, IMMEDIATE>;
constexpr Handler add_rr = h_binary<OpAdd, 2, REG_A, REG_B>;
constexpr Handler sub_rr = h_binary<OpSub, 2, REG_A, REG_B>;
constexpr Handler cmp_rr = h_binary<OpCmp, 2, REG_A, REG_B>;
constexpr Handler cmp_ri = h_binary<OpCmp, 2, REG_A, IMMEDIATE>;
constexpr Handler cmp_mr = h_binary<OpCmp, 2, MEMORY, REG_B>;
constexpr Handler imul_r = h_imul<2, REG_A>;
constexpr Handler inc_m = h_inc<2, MEMORY>;
constexpr Handler dec_m = h_dec<2, MEMORY>;
constexpr Handler mov_rr = h_binary<OpMov, 2, REG_A, REG_B>;
constexpr Handler add_rm = h_binary<OpAdd, 2, REG_A, MEMORY>;
constexpr Handler sub_ri = h_binary<OpSub, 2, REG_A, IMMEDIATE>;
constexpr Handler add_ri = h_binary<OpAdd, 2, REG_A, IMMEDIATE>;
constexpr Handler idiv_r = h_idiv<2, REG_A>;
// The decoder's choice for rep movsb: a plain rep uses the REP_E column.
constexpr Handler movsb_rep = h_rep<S_MOVS, 1, REP_E>;
constexpr Handler cmpsb_repe = h_rep<S_CMPS, 1, REP_E>;

// The handlers that never end the run with an error: a fused run notes how
// many of its instructions are done only before the others.
constexpr Handler never_failing[] = {
    mov_rm,      mov_mr,    mov_ri,    mov_rr,          add_rr,    add_rm,    add_ri,    sub_rr,    sub_ri,    cmp_rr,
    cmp_ri,      cmp_mr,    imul_r,    inc_m,           dec_m,     h_lea,     h_pop_reg, h_cwd,      h_cld,
    h_jmp,       h_jcc<4>,  h_jcc<5>,  h_jcc<12>,       h_jcc<13>, h_jcc<14>, h_jcc<15>, movsb_rep,  cmpsb_repe,
    h_mov_from_sreg_reg,    h_mov_to_sreg_reg,
    push_reg<true>, push_mem<true>, pop_reg<true>, call_label<true>, ret<true>, ret_n<true>,
    h_nop, h_binary<OpAdd, 2, REG_A, REG_B, false>, h_binary<OpAdd, 2, REG_A, MEMORY, false>,
    h_binary<OpAdd, 2, REG_A, IMMEDIATE, false>, h_binary<OpSub, 2, REG_A, REG_B, false>,
    h_binary<OpSub, 2, REG_A, IMMEDIATE, false>, h_imul<2, REG_A, false>};

// A handler missing from the list counts as one that may fail, which costs just a needless note of
// the position. One listed wrongly would have its errors told at an earlier instruction of the
// run.
constexpr bool may_fail(Handler h) {
  for (Handler safe : never_failing)
    if (h == safe) return false;
  return true;
}

// A part of a run may also fix operands of its instruction: the registers
// a and b, the base and index registers and the segment of its memory
// operand. The run then fits only where the instruction has those operands,
// and its handler works with them as constants (a register's place in the
// register file known at compile time, no decoding of the slot's fields).
constexpr uint8_t ANY = 0xFF;
// Packs five bytes into one number, a lowest and seg highest, so that the operands can be a
// template argument. operands(3) fixes a alone and gives 0xFFFFFFFF03.
constexpr uint64_t operands(uint8_t a = ANY, uint8_t b = ANY, uint8_t m1 = ANY, uint8_t m2 = ANY, uint8_t seg = ANY) {
  return uint64_t(a) | uint64_t(b) << 8 | uint64_t(m1) << 16 | uint64_t(m2) << 24 | uint64_t(seg) << 32;
}
constexpr uint64_t FREE = operands();
constexpr uint8_t operand_field(uint64_t ops, int n) { return uint8_t(ops >> (8 * n)); }

// Bytes that are ANY match whatever the slot holds. An exact match is required for the rest, since
// the run's handler uses the constants and no longer looks at those fields.
bool has_operands(const Insn& in, uint64_t ops) {
  const uint8_t fields[] = {in.a, in.b, in.m1, in.m2, in.seg};
  for (int n = 0; n < 5; n++)
    if (operand_field(ops, n) != ANY && operand_field(ops, n) != fields[n]) return false;
  return true;
}

// The slot's operands with the fixed ones as constants (field by field: a
// copy of the whole slot would not be taken apart by the compiler).
template <uint64_t OPS>
ALWAYS_INLINE Insn with_operands(const Insn& i) {
  // Only the fields that the operand code reads are filled in; the displacement, the immediate and
  // the target come from the slot, as they differ from place to place.
  Insn v;
  v.a = operand_field(OPS, 0) != ANY ? operand_field(OPS, 0) : i.a;
  v.b = operand_field(OPS, 1) != ANY ? operand_field(OPS, 1) : i.b;
  v.m1 = operand_field(OPS, 2) != ANY ? operand_field(OPS, 2) : i.m1;
  v.m2 = operand_field(OPS, 3) != ANY ? operand_field(OPS, 3) : i.m2;
  v.seg = operand_field(OPS, 4) != ANY ? operand_field(OPS, 4) : i.seg;
  v.disp = i.disp;
  v.imm = i.imm;
  v.target = i.target;
  return v;
}

// One instruction of a run as a type, so that the whole run can be a list of template arguments
// and be worked out by the compiler.
template <Handler H, uint64_t OPS = FREE>
struct Part {
  static constexpr Handler handler = H;
  static constexpr uint64_t ops = OPS;
};

// ---- the stack use of a run
// A run whose parts are pushes and pops (a call or a return at its end) and
// parts that leave sp and ss alone, by their handler or their fixed
// operands, has a stack use known when it is compiled: how far sp goes down
// and up. One test before such a run, that sp lies far enough above the
// limit and below the end of the segment, lets its pushes and pops go
// without their own tests. Where the test fails, the slots run one by one.

enum StackUse { NO_STACK, PUSH, POP, UNKNOWN };

// Handlers that write register a (besides the flags) and nothing else.
constexpr Handler writes_register_a[] = {h_lea,  mov_ri, mov_rm, mov_rr, add_rr,
                                         add_rm, add_ri, sub_rr, sub_ri, h_mov_from_sreg_reg};
// Handlers that write no register a run's stack use depends on.
constexpr Handler leaves_stack[] = {mov_mr,    cmp_rr,    cmp_ri,    cmp_mr,    imul_r,    idiv_r,   inc_m,
                                    dec_m,     h_cwd,     h_cld,     h_jmp,     h_jcc<4>,  h_jcc<5>, h_jcc<12>,
                                    h_jcc<13>, h_jcc<14>, h_jcc<15>, movsb_rep, cmpsb_repe};

template <size_t N>
constexpr bool is_one_of(Handler h, const Handler (&list)[N]) {
  for (Handler in : list)
    if (h == in) return true;
  return false;
}

// Tells what a part does to sp. Whatever is not recognised is UNKNOWN, which keeps the run on the
// tested pushes and pops, so a handler missing here costs speed but not correctness.
constexpr StackUse stack_use(Handler h, uint64_t ops) {
  const uint8_t a = operand_field(ops, 0), b = operand_field(ops, 1);
  if (h == h_push_reg || h == h_push_mem || h == h_call) return PUSH;
  // The register must be fixed and must not be sp: a pop into sp sets it to a value from memory.
  if (h == h_pop_reg) return a != ANY && a != SP ? POP : UNKNOWN;
  // The extra bytes that ret n drops are not counted, which is right because no push or pop of the
  // same run follows it.
  if (h == h_ret || h == h_ret_n) return POP;
  // Loading ss would move the stack itself, so the segment register has to be fixed to another
  // one.
  if (h == h_mov_to_sreg_reg) return b != ANY && b != SS ? NO_STACK : UNKNOWN;
  if (is_one_of(h, writes_register_a)) return a != ANY && a != SP ? NO_STACK : UNKNOWN;
  return is_one_of(h, leaves_stack) ? NO_STACK : UNKNOWN;
}

struct StackSpan {
  bool known;  // every part's use is known and some part pushes or pops
  int depth;   // bytes sp goes below its value at the start, at most
  int rise;    // bytes it goes above it, at most
};

template <class... PARTS>
constexpr StackSpan stack_span() {
  const StackUse uses[] = {stack_use(PARTS::handler, PARTS::ops)...};
  // Follows sp through the parts, relative to its value at the start. For the run push, mov, pop,
  // sub, mov, push, push, call it goes -2, 0, -2, -4, -6, so depth is 6 and rise is 0.
  int sp = 0, low = 0, high = 0;
  bool any = false;
  for (StackUse use : uses) {
    if (use == UNKNOWN) return StackSpan{false, 0, 0};
    if (use == PUSH) sp -= 2;
    if (use == POP) sp += 2;
    any = any || use != NO_STACK;
    low = sp < low ? sp : low;
    high = sp > high ? sp : high;
  }
  return StackSpan{any, -low, high};
}

// Every push of the run stays at or above the limit, and every word pushed
// or popped inside the segment, without wrapping.
ALWAYS_INLINE bool stack_fits(const Machine& m, int depth, int rise) {
  // sp is widened to 32 bits so that the sums cannot wrap. With sp 0 a run that pushes fails the
  // first test, even with no limit set, and goes through the single handlers, which deal with the
  // wrap.
  const uint32_t sp = m.r[SP];
  return sp >= uint32_t(m.stack_limit) + uint32_t(depth) && sp + uint32_t(rise) <= 0xFFFF && m.word_end[SS] != 0;
}

// Maps the stack handlers to their forms without tests. It may be applied only after stack_fits
// has passed; other handlers stay as they are.
constexpr Handler checked_ahead(Handler h) {
  return h == h_push_reg  ? push_reg<true>
         : h == h_push_mem ? push_mem<true>
         : h == h_pop_reg  ? pop_reg<true>
         : h == h_call     ? call_label<true>
         : h == h_ret      ? ret<true>
         : h == h_ret_n    ? ret_n<true>
                           : h;
}

// The slots of a run one by one, each with the handler of its instruction.
NEVER_INLINE uint32_t run_one_by_one(Machine& m, const Insn* i, uint32_t next, int count) {
  for (int k = 0; k < count; k++) {
    // Noted before each slot, here without asking which handlers may fail, so an error is told at
    // the right instruction. The first one sets it to 0.
    m.fused_done = uint8_t(k);
    next = i[k].single(m, i[k], next);
    // next always stands one past the running slot, so it moves on between slots. After the last
    // one it stays as returned, since that handler may have jumped.
    if (k + 1 < count) next = (next + 1) & 0xFFFF;
  }
  m.fused_done = 0;
  return next;
}

// ---- flags that no part reads
// A part that sets all the flags, followed in its run by parts that leave
// them alone and then by one that sets them all again, sets them for
// nothing: it runs as its handler without the flags. (An error ends the
// program, so a part that fails after it reads none either.)

struct WithoutFlags {
  // Pairs a handler that sets all flags with one that does the same work without them. A compare
  // has no other effect, so its partner is h_nop.
  Handler with, without;
};
constexpr WithoutFlags without_flags[] = {
    {add_rr, h_binary<OpAdd, 2, REG_A, REG_B, false>},  {add_rm, h_binary<OpAdd, 2, REG_A, MEMORY, false>},
    {add_ri, h_binary<OpAdd, 2, REG_A, IMMEDIATE, false>}, {sub_rr, h_binary<OpSub, 2, REG_A, REG_B, false>},
    {sub_ri, h_binary<OpSub, 2, REG_A, IMMEDIATE, false>}, {cmp_rr, h_nop},
    {cmp_ri, h_nop},  {cmp_mr, h_nop},
    {imul_r, h_imul<2, REG_A, false>}, {h_sub_sp_imm, sub_sp_imm<false>}};
// Handlers that neither read nor write the flags.
constexpr Handler flags_kept[] = {mov_rm,     mov_mr,    mov_ri,     mov_rr,   h_lea,  h_push_reg,
                                  h_push_mem, h_pop_reg, h_cwd,      h_cld,    h_jmp,  h_call,
                                  h_ret,      h_ret_n,   idiv_r,     movsb_rep, h_mov_from_sreg_reg,
                                  h_mov_to_sreg_reg};

// Besides finding the replacement, a result that is not null tells that the handler sets all the
// flags without reading them; flags_set_again uses it that way. inc and dec must not be listed, as
// they keep CF.
constexpr Handler flagless(Handler h) {
  for (const WithoutFlags& w : without_flags)
    if (w.with == h) return w.without;
  return nullptr;
}

// In the run sub, mov, imul, pop, add, push, the flags of sub are lost at imul and those of imul
// at add, so both run without them. The add is followed only by a push, so its flags may be read
// after the run and are kept.
template <class... REST>
constexpr bool flags_set_again() {
  // The null at the end marks the end of the run and keeps the array from being empty when no
  // parts follow.
  const Handler rest[] = {REST::handler..., nullptr};
  for (Handler h : rest) {
    if (h && is_one_of(h, flags_kept)) continue;
    // The first part that is not neutral decides: if it sets all flags, the earlier ones are dead;
    // if it may read them, like a conditional jump, or the run ends, they are needed.
    return h && flagless(h);
  }
  return false;
}

// Runs the first part and then itself on the rest, all of it inlined. DONE counts the parts
// already finished, and i moves along the consecutive slots.
template <uint8_t DONE, bool AHEAD, class FIRST, class... REST>
ALWAYS_INLINE uint32_t run_parts(Machine& m, const Insn* i, uint32_t next) {
  // The choice of handler is made when compiling: first the form without stack tests, if the run
  // was checked ahead, then the form without flags, if nobody reads them.
  constexpr Handler own = AHEAD ? checked_ahead(FIRST::handler) : FIRST::handler;
  constexpr Handler handler = flagless(own) && flags_set_again<REST...>() ? flagless(own) : own;
  // The first part needs no note, because the count is 0 when a run starts.
  if constexpr (DONE > 0 && may_fail(handler)) m.fused_done = DONE;
  if constexpr (FIRST::ops == FREE) {
    next = handler(m, *i, next);
  } else {
    const Insn fixed = with_operands<FIRST::ops>(*i);
    // The handler gets a local copy with constant fields, which the compiler can fold into the
    // inlined code.
    next = handler(m, fixed, next);
  }
  if constexpr (sizeof...(REST) == 0)
    return next;
  else
    return run_parts<DONE + 1, AHEAD, REST...>(m, i + 1, (next + 1) & 0xFFFF);
}

// Tells whether run_parts wrote the count at all. The first part is left out, as it makes no note.
template <bool AHEAD, class FIRST, class... REST>
constexpr bool fails_after_first() {
  return ((may_fail(AHEAD ? checked_ahead(REST::handler) : REST::handler)) || ...);
}

// Takes the address of its slot as the start of an array, so the slots of the run have to lie one
// after the other, as fuse_runs has checked.
template <class FIRST, class... REST>
HANDLER uint32_t h_fused(Machine& m, const Insn& i, uint32_t next) {
  constexpr StackSpan span = stack_span<FIRST, REST...>();
  if constexpr (span.known) {
    // The test has to come before the first part, while no register has changed; the slots can
    // then still be run from the beginning by their own handlers.
    if (!LIKELY(stack_fits(m, span.depth, span.rise))) return run_one_by_one(m, &i, next, 1 + sizeof...(REST));
  }
  next = run_parts<0, span.known, FIRST, REST...>(m, &i, next);
  // Sets the count back so that an error in a later single instruction is not told some slots too
  // far on. Runs that make no note skip the store.
  if constexpr (fails_after_first<span.known, FIRST, REST...>()) m.fused_done = 0;
  return next;
}

// One entry of the table: the handlers and fixed operands that the slots must have, how many there
// are, and the handler that does them all. Places after count stay unused.
struct Fusion {
  Handler parts[MAX_FUSED];
  uint64_t ops[MAX_FUSED];
  int count;
  Handler fused;
};

template <class... PARTS>
constexpr Fusion fusion_of() {
  static_assert(sizeof...(PARTS) >= 2 && sizeof...(PARTS) <= MAX_FUSED, "a run has 2 to 8 instructions");
  // Pattern and handler are built from the same list of parts, so they cannot get out of step.
  return Fusion{{PARTS::handler...}, {PARTS::ops...}, int(sizeof...(PARTS)), h_fused<PARTS...>};
}
// A run of any operands.
template <Handler... PARTS>
constexpr Fusion fusion() {
  return fusion_of<Part<PARTS>...>();
}

// Parts with the registers the compiler's code names.
template <int R>
using push_r = Part<h_push_reg, operands(R)>;
template <int R>
using pop_r = Part<h_pop_reg, operands(R)>;
template <int R>
using mov_r_i = Part<mov_ri, operands(R)>;
template <Handler H, int D, int S>
using r_r = Part<H, operands(D, S)>;
template <Handler H, int D>
using r_i = Part<H, operands(D)>;
template <Handler H>
using free_part = Part<H>;
// Memory at [BASE+disp] (BASE ZERO: [disp]) in its default segment.
constexpr uint8_t default_segment(int base) { return base == BP ? SS : DS; }
// Fixing the second index to ZERO limits the part to addresses with a single base or none, and ea
// then adds a constant slot.
template <int D, int BASE>
using lea_r = Part<h_lea, operands(D, ANY, BASE, ZERO)>;
template <int D, int BASE>
using load_r = Part<mov_rm, operands(D, ANY, BASE, ZERO, default_segment(BASE))>;
template <int BASE, int S>
using store_r = Part<mov_mr, operands(ANY, S, BASE, ZERO, default_segment(BASE))>;
template <int BASE>
using push_m = Part<h_push_mem, operands(ANY, ANY, BASE, ZERO, default_segment(BASE))>;

// The value of a variable (at [bp+d] or a global) compared with a constant,
// as 1 or 0 in ax, and the jump on it.
template <int BASE, int CC>
constexpr Fusion compare_variable() {
  // The mov of a constant into ax stands between the compare and the jump. It leaves the flags
  // alone, so the jump still reads those of the compare.
  return fusion_of<lea_r<BX, BASE>, load_r<AX, BX>, push_r<AX>, mov_r_i<AX>, pop_r<DX>, r_r<cmp_rr, DX, AX>,
                   mov_r_i<AX>, free_part<h_jcc<CC>>>();
}

// Runs of the arrays, records and sieve programs over variables at
// [BASE+d]: globals (BASE ZERO) and locals (BASE BP).
template <int BASE>
constexpr Fusion index_then_variable() {  // (i - 1) * size added to an address, then a variable
  // The multiplication spoils dx, which does no harm as the pop right after it loads dx with the
  // address. sp goes 2 up and back to its start, so depth is 0 and rise is 2.
  return fusion_of<r_i<sub_ri, AX>, mov_r_i<DX>, r_i<imul_r, DX>, pop_r<DX>, r_r<add_rr, DX, AX>, push_r<DX>,
                   lea_r<BX, BASE>, load_r<AX, BX>>();
}
template <int BASE>
constexpr Fusion element_then_address() {  // an element's value, an address and a variable
  return fusion_of<pop_r<BX>, load_r<AX, BX>, push_r<AX>, lea_r<AX, BASE>, push_r<AX>, lea_r<BX, BASE>,
                   load_r<AX, BX>>();
}
template <int BASE>
constexpr Fusion address_then_variable() {
  return fusion_of<push_r<AX>, lea_r<AX, BASE>, push_r<AX>, lea_r<BX, BASE>, load_r<AX, BX>>();
}
template <int BASE>
constexpr Fusion copy_variable() {  // v := w, and the next address
  return fusion_of<lea_r<AX, BASE>, push_r<AX>, lea_r<BX, BASE>, load_r<AX, BX>, pop_r<BX>, store_r<BX, AX>,
                   lea_r<AX, BASE>, push_r<AX>>();
}
template <int BASE, int CC>
constexpr Fusion compare_with_variable() {  // the pushed value compared with a variable
  return fusion_of<push_r<AX>, lea_r<BX, BASE>, load_r<AX, BX>, pop_r<DX>, r_r<cmp_rr, DX, AX>, mov_r_i<AX>,
                   free_part<h_jcc<CC>>>();
}
template <int BASE>
constexpr Fusion add_two_variables() {
  return fusion_of<push_r<AX>, lea_r<BX, BASE>, load_r<AX, BX>, pop_r<DX>, r_r<add_rr, AX, DX>, push_r<AX>,
                   lea_r<BX, BASE>, load_r<AX, BX>>();
}
template <int BASE>
constexpr Fusion store_constant() {
  return fusion_of<lea_r<AX, BASE>, push_r<AX>, mov_r_i<AX>, pop_r<BX>, store_r<BX, AX>>();
}
template <int BASE>
constexpr Fusion store_constant_then_jump() {
  return fusion_of<lea_r<AX, BASE>, push_r<AX>, mov_r_i<AX>, pop_r<BX>, store_r<BX, AX>, free_part<h_jmp>>();
}

// The order matters among runs of equal length: longest_run keeps the first that fits, so runs
// with fixed operands have to stand before those of the same length with any operands. A longer
// run wins wherever it stands. No part but the last may be a jump, a call or a return.
const Fusion fusions[] = {
    // with the registers of the compiler's code, from the recursion program:
    // an argument n - c and the static link pushed, and the call
    fusion_of<push_r<AX>, mov_r_i<AX>, pop_r<DX>, r_r<sub_rr, DX, AX>, r_r<mov_rr, AX, DX>, push_r<AX>, push_m<BP>,
              free_part<h_call>>(),
    compare_variable<BP, 12>(), compare_variable<BP, 15>(), compare_variable<BP, 4>(),
    compare_variable<ZERO, 12>(), compare_variable<ZERO, 15>(), compare_variable<ZERO, 4>(),
    compare_variable<BP, 5>(), compare_variable<BP, 14>(), compare_variable<ZERO, 5>(), compare_variable<ZERO, 14>(),
    // the prologue, the epilogue of a function, a return value stored
    fusion_of<push_r<BP>, r_r<mov_rr, BP, SP>, free_part<h_sub_sp_imm>, free_part<h_sub_sp_imm>>(),
    fusion_of<pop_r<DX>, r_r<add_rr, AX, DX>, pop_r<BX>, store_r<BX, AX>, load_r<AX, BP>, r_r<mov_rr, SP, BP>,
              pop_r<BP>, free_part<h_ret_n>>(),
    fusion_of<load_r<AX, BP>, r_r<mov_rr, SP, BP>, pop_r<BP>, free_part<h_ret_n>>(),
    fusion_of<lea_r<AX, BP>, push_r<AX>, lea_r<BX, BP>, load_r<AX, BX>, pop_r<BX>, store_r<BX, AX>,
              free_part<h_jmp>>(),
    fusion_of<lea_r<AX, BP>, push_r<AX>, lea_r<BX, BP>, load_r<AX, BX>>(),
    fusion_of<push_r<AX>, lea_r<BX, BP>, load_r<AX, BX>>(),
    fusion_of<r_r<sub_rr, AX, AX>, r_i<cmp_ri, AX>, free_part<h_jcc<4>>>(),
    fusion_of<r_i<cmp_ri, AX>, free_part<h_jcc<4>>>(),
    // from the strings program: an element's address, string moves and
    // compares, arithmetic on a variable
    fusion_of<r_i<sub_ri, AX>, mov_r_i<DX>, r_i<imul_r, DX>, pop_r<DX>, r_r<add_rr, DX, AX>, push_r<DX>>(),
    fusion_of<pop_r<SI>, pop_r<DI>, r_r<h_mov_from_sreg_reg, AX, DS>, r_r<h_mov_to_sreg_reg, AX, ES>, mov_r_i<CX>,
              free_part<h_cld>, Part<movsb_rep, operands(ANY, ANY, ANY, ANY, DS)>>(),
    fusion_of<pop_r<DI>, pop_r<SI>, r_r<h_mov_from_sreg_reg, AX, DS>, r_r<h_mov_to_sreg_reg, AX, ES>,
              free_part<h_cld>, mov_r_i<CX>, Part<cmpsb_repe, operands(ANY, ANY, ANY, ANY, DS)>, mov_r_i<AX>>(),
    fusion_of<lea_r<AX, ZERO>, push_r<AX>, lea_r<BX, ZERO>, load_r<AX, BX>, push_r<AX>, mov_r_i<AX>, pop_r<DX>,
              r_r<add_rr, AX, DX>>(),
    fusion_of<lea_r<AX, ZERO>, push_r<AX>, lea_r<BX, ZERO>, load_r<AX, BX>>(),
    fusion_of<push_r<AX>, mov_r_i<AX>, r_r<mov_rr, CX, AX>, pop_r<AX>, free_part<h_cwd>, r_i<idiv_r, CX>,
              r_r<mov_rr, AX, DX>>(),
    fusion_of<push_r<AX>, mov_r_i<AX>, pop_r<DX>, r_i<imul_r, DX>, push_r<AX>, mov_r_i<AX>, pop_r<DX>,
              r_r<add_rr, AX, DX>>(),
    fusion_of<push_r<AX>, mov_r_i<AX>, pop_r<DX>, r_r<sub_rr, DX, AX>, r_r<mov_rr, AX, DX>, pop_r<BX>,
              store_r<BX, AX>, free_part<h_jmp>>(),
    fusion_of<push_r<AX>, mov_r_i<AX>, pop_r<DX>, r_r<cmp_rr, DX, AX>, mov_r_i<AX>, free_part<h_jcc<4>>>(),
    fusion_of<mov_r_i<AX>, Part<cmp_mr, operands(ANY, AX, ZERO, ZERO, DS)>, free_part<h_jcc<14>>>(),
    fusion_of<lea_r<BX, ZERO>, load_r<AX, BX>>(),
    fusion_of<pop_r<BX>, store_r<BX, AX>>(),
    fusion_of<Part<inc_m, operands(ANY, ANY, ZERO, ZERO, DS)>, free_part<h_jmp>>(),
    // from the arrays, records and sieve programs
    index_then_variable<ZERO>(), index_then_variable<BP>(), element_then_address<ZERO>(),
    element_then_address<BP>(), address_then_variable<ZERO>(), address_then_variable<BP>(), copy_variable<ZERO>(),
    copy_variable<BP>(), compare_with_variable<ZERO, 12>(), compare_with_variable<BP, 12>(),
    add_two_variables<ZERO>(), add_two_variables<BP>(), store_constant_then_jump<ZERO>(),
    store_constant_then_jump<BP>(), store_constant<ZERO>(), store_constant<BP>(),
    fusion_of<pop_r<BX>, load_r<AX, BX>, pop_r<DX>, r_i<imul_r, DX>, pop_r<DX>, r_r<add_rr, AX, DX>, pop_r<BX>,
              store_r<BX, AX>>(),
    fusion_of<pop_r<BX>, load_r<AX, BX>, push_r<AX>, pop_r<AX>, r_i<add_ri, AX>, push_r<AX>, pop_r<BX>,
              load_r<AX, BX>>(),
    fusion_of<mov_r_i<DX>, r_i<imul_r, DX>, pop_r<DX>, r_r<add_rr, DX, AX>, push_r<DX>, mov_r_i<AX>, pop_r<BX>,
              store_r<BX, AX>>(),
    fusion_of<pop_r<DX>, r_r<add_rr, AX, DX>, push_r<AX>, mov_r_i<AX>, pop_r<DX>, r_r<add_rr, AX, DX>, pop_r<BX>,
              store_r<BX, AX>>(),
    fusion_of<pop_r<BX>, store_r<BX, AX>, free_part<h_jmp>>(),
    fusion_of<lea_r<AX, ZERO>, push_r<AX>>(), fusion_of<lea_r<AX, BP>, push_r<AX>>(),
    // a field through a pointer, a store and its jump, taken from the
    // records and sieve programs after the greedy choice below
    fusion<h_pop_reg, mov_rm, h_push_reg, h_pop_reg, add_ri, h_push_reg, h_pop_reg, mov_rm>(),
    fusion<h_push_reg, h_lea, mov_rm, h_pop_reg, cmp_rr, mov_ri, h_jcc<12>>(),
    fusion<h_lea, h_push_reg, h_lea, h_push_reg>(),
    fusion<h_lea, h_push_reg, mov_ri, h_pop_reg, mov_mr>(),
    fusion<h_pop_reg, mov_mr, h_jmp>(),
    fusion<mov_ri, h_pop_reg, mov_mr>(),
    fusion<add_rr, h_pop_reg, mov_mr, h_jmp>(),
    // chosen greedily from the traces of the benchmark programs
    fusion<h_push_reg, h_lea, mov_rm>(),
    fusion<h_lea, mov_rm, h_push_reg, mov_ri, h_pop_reg, cmp_rr, mov_ri>(),
    fusion<mov_ri, imul_r, h_pop_reg, add_rr, h_push_reg>(),
    fusion<h_lea, h_push_reg, h_pop_reg, mov_rm, h_push_reg, h_pop_reg, add_rm, h_push_reg>(),
    fusion<h_pop_reg, mov_mr, inc_m, h_jmp>(),
    fusion<h_lea, h_push_reg, h_lea, mov_rm>(),
    fusion<h_push_reg, mov_ri, mov_rr, h_pop_reg, h_cwd, idiv_r, mov_rr>(),
    fusion<mov_ri, cmp_mr, h_jcc<14>>(),
    fusion<h_push_reg, mov_ri, h_pop_reg, sub_rr, mov_rr, h_push_reg, h_push_mem, h_call>(),
    fusion<h_push_reg, h_push_reg, h_lea, mov_rm, mov_rm, h_push_reg, h_push_reg, h_call_library>(),
    fusion<h_push_reg, h_lea, h_push_reg, h_call_library, h_sub_sp_imm, h_call_library>(),
    fusion<sub_ri, mov_ri, imul_r, h_pop_reg, add_rr, h_push_reg, h_lea, mov_rm>(),
    fusion<h_pop_reg, mov_mr>(),
    fusion<cmp_ri, h_jcc<4>>(),
    fusion<h_call_library, h_lea, mov_rm, h_push_reg, h_call_library, h_call_library, h_call_library>(),
    fusion<h_push_reg, mov_ri, h_pop_reg>(),
    fusion<h_push_reg, mov_rr, h_sub_sp_imm, h_sub_sp_imm>(),
    fusion<mov_rm, mov_rr, h_pop_reg, h_ret_n>(),
    fusion<h_pop_reg, mov_rm, h_push_reg, h_lea, mov_rm, h_pop_reg, cmp_rr, mov_ri>(),
    fusion<h_push_reg, h_lea, mov_rm, h_pop_reg, add_rr, h_pop_reg, mov_mr, h_jmp>(),
    fusion<h_lea, h_push_reg, h_call_library, h_call_library, h_call_library, cmp_ri, h_jcc<4>>(),
    fusion<mov_ri, h_pop_reg, mov_mr, inc_m, h_jmp>(),
    fusion<mov_rm, h_push_reg, h_push_reg, h_call_library, h_pop_reg, mov_mr, mov_mr, h_lea>(),
    fusion<h_pop_reg, h_pop_reg, h_mov_from_sreg_reg, h_mov_to_sreg_reg, mov_ri, h_cld, movsb_rep>(),
    fusion<h_pop_reg, h_pop_reg, h_mov_from_sreg_reg, h_mov_to_sreg_reg, h_cld, mov_ri, cmpsb_repe, mov_ri>(),
    fusion<h_push_reg, h_push_reg, mov_rm, mov_rm, h_push_reg, h_push_reg>(),
    fusion<h_lea, h_push_reg, h_lea, mov_rm, h_pop_reg, mov_mr, h_lea, h_push_reg>(),
    fusion<h_pop_reg, mov_rm, h_pop_reg, mov_mr, h_jmp>(),
    fusion<h_lea, mov_rm, h_push_reg, mov_ri, h_pop_reg, cmp_rr, mov_ri, h_jcc<12>>(),
    fusion<h_pop_reg, add_rr, h_pop_reg, mov_mr, mov_rm, mov_rr, h_pop_reg, h_ret_n>(),
    fusion<sub_ri, mov_ri, imul_r, h_pop_reg, add_rr, h_push_reg>(),
    fusion<h_lea, h_push_reg, h_lea, mov_rm, h_push_reg, mov_ri, h_pop_reg, add_rr>(),
    fusion<h_lea, mov_rm>(),
    fusion<h_pop_reg, h_pop_reg, h_push_reg, h_push_reg, h_push_reg>(),
    fusion<sub_rr, cmp_ri, h_jcc<4>>(),
    fusion<h_lea, h_push_reg, h_lea, mov_rm, h_pop_reg, mov_mr, h_jmp>(),
    fusion<h_push_reg, mov_ri, h_pop_reg, sub_rr, mov_rr, h_pop_reg, mov_mr, h_jmp>(),
    fusion<h_push_reg, h_lea, mov_rm, h_pop_reg, imul_r>(),
    fusion<h_pop_reg, mov_rm, h_pop_reg, imul_r, h_pop_reg, add_rr>(),
    fusion<h_push_reg, mov_rm, mov_rm>(),
    fusion<h_push_reg, h_lea, mov_rm, h_pop_reg, add_rr>(),
    fusion<h_push_reg, h_push_reg, h_lea, mov_rm>(),
    fusion<h_push_reg, mov_ri, h_pop_reg, imul_r, h_push_reg, mov_ri, h_pop_reg, add_rr>(),
    fusion<inc_m, h_jmp>(),
    fusion<h_call_library, cmp_ri, mov_ri, h_jcc<12>>(),
    fusion<h_lea, h_push_reg, h_lea, h_push_reg, h_call_library, h_sub_sp_imm, h_call_library>(),
    fusion<h_push_reg, mov_ri, h_pop_reg, cmp_rr, mov_ri, h_jcc<4>>(),
    fusion<h_lea, mov_rm, h_push_reg, mov_ri, h_pop_reg, cmp_rr, mov_ri, h_jcc<5>>(),
    fusion<h_lea, mov_rm, h_push_reg, mov_ri, h_pop_reg, cmp_rr, mov_ri, h_jcc<14>>(),
    fusion<h_push_reg, h_push_reg>(),
    fusion<h_lea, mov_rm>(),     fusion<h_push_reg, h_lea>(),    fusion<h_lea, h_push_reg>(),
    fusion<h_pop_reg, add_rr>(), fusion<h_pop_reg, mov_mr>(),    fusion<mov_rm, h_push_reg>(),
    fusion<mov_ri, imul_r>(),    fusion<mov_rm, mov_ri>(),       fusion<imul_r, h_pop_reg>(),
    fusion<add_rr, h_push_reg>(), fusion<mov_rm, h_pop_reg>(),   fusion<cmp_ri, h_jcc<4>>(),
    fusion<cmp_mr, h_jcc<14>>(), fusion<cmp_mr, h_jcc<13>>(),    fusion<mov_ri, cmp_mr>(),
    fusion<inc_m, h_jmp>(),      fusion<dec_m, h_jmp>(),         fusion<h_push_reg, mov_ri>(),
    fusion<h_pop_reg, cmp_rr>(), fusion<mov_ri, h_pop_reg>(),    fusion<cmp_rr, mov_ri>(),
    fusion<add_rr, h_pop_reg>(), fusion<sub_rr, cmp_ri>(),       fusion<mov_ri, h_jcc<12>>(),
    fusion<mov_ri, h_jcc<13>>(), fusion<mov_ri, h_jcc<14>>(),    fusion<mov_ri, h_jcc<15>>(),
    fusion<mov_ri, h_jcc<4>>(),  fusion<mov_ri, h_jcc<5>>(),     fusion<h_push_reg, mov_rm>(),
    fusion<h_pop_reg, h_pop_reg>(), fusion<mov_ri, h_push_reg>(), fusion<h_lea, h_push_mem>(),
    fusion<h_pop_reg, h_push_reg>()};

// The longest run of `fusions` that starts at slot k of the unfused `plain`
// code, or null.
const Fusion* longest_run(const Insn* plain, uint32_t k, uint32_t end) {
  const Fusion* best = nullptr;
  for (const Fusion& f : fusions) {
    // Skips runs that would reach past the end of the code and those no longer than the best so
    // far, so that the earlier entry wins a tie.
    if (k + f.count > end || (best && f.count <= best->count)) continue;
    int n = 0;
    while (n < f.count && plain[k + n].fn == f.parts[n] && has_operands(plain[k + n], f.ops[n])) n++;
    if (n == f.count) best = &f;
  }
  return best;
}

}  // namespace

// Each slot gets the longest run that starts at it, even where it also lies inside the run of an
// earlier slot. A jump into the middle of a run therefore finds a complete slot of its own.
void fuse_runs(Insn* code, uint32_t first, uint32_t end) {
  // The patterns are matched against a copy, because the loop replaces the handlers in code and
  // run_one_by_one still needs the original ones.
  std::vector<Insn> plain(code + first, code + end);
  for (uint32_t k = first; k < end; k++) {
    // Set for every slot, fused or not, since any of them may be reached as part of a run whose
    // stack test fails.
    code[k].single = code[k].fn;
    if (const Fusion* f = longest_run(plain.data() - first, k, end)) {
      code[k].fn = f->fused;
      // Tells how many instructions this slot's handler now does; the slots behind it are not
      // changed by this.
      code[k].steps = uint8_t(f->count);
    }
  }
}

// Translates one parsed instruction into a slot and returns an empty text, or the error message.
// The groups are tried in turn, string instructions first, and each table returns null for
// mnemonics that are not its own.
std::string decode_insn(const ParsedInsn& in, Insn& out) {
  out = Insn{};
  // The slot has a callable handler from the start, and it keeps this one if decoding fails,
  // because fn is set last on each way to success.
  out.fn = h_nop;
  Mnemonic mn = in.mnemonic;
  // M_NOP in the prefix field means that there is no prefix.
  if (in.prefix != M_NOP && !is_string_op(mn)) return "rep prefix without a string instruction";
  if (is_string_op(mn)) return decode_string(in, out);
  for (const NoOperand& n : no_operand) {
    if (n.mn != mn) continue;
    if (!in.ops.empty()) return "no operands expected";
    out.fn = n.h;
    return "";
  }
  if (binary_table(mn)) {
    if (in.ops.size() != 2) return "two operands expected";
    return decode_binary(in, out);
  }
  if (unary_table(mn)) return decode_unary(in, out);
  if (shift_table(mn)) return decode_shift(in, out);
  switch (mn) {
    case M_LEA:
      if (in.ops.size() != 2) return "two operands expected";
      if (in.ops[0].kind != K::REG || in.ops[0].size != 2) return "lea needs a word register";
      if (in.ops[1].kind != K::MEM) return "lea needs a memory operand";
      out.a = uint8_t(in.ops[0].reg);
      set_memory(out, in.ops[1]);
      out.fn = h_lea;
      return "";
    case M_XCHG: {
      if (in.ops.size() != 2) return "two operands expected";
      const Operand& a = in.ops[0];
      const Operand& b = in.ops[1];
      // The exchange works the same in both directions, so the register is put first and two forms
      // are enough: register with register and register with memory.
      const Operand& reg = a.kind == K::REG ? a : b;
      const Operand& other = a.kind == K::REG ? b : a;
      if (reg.kind != K::REG || !is_rm(other)) return "xchg needs a register";
      int width = 0;
      std::string e = operand_width(reg, other, width);
      if (!e.empty()) return e;
      out.a = reg_field(reg);
      if (other.kind == K::REG) {
        out.b = reg_field(other);
        out.fn = width == 1 ? h_xchg<1, REG_A, REG_B> : h_xchg<2, REG_A, REG_B>;
      } else {
        set_memory(out, other);
        out.fn = width == 1 ? h_xchg<1, REG_A, MEMORY> : h_xchg<2, REG_A, MEMORY>;
      }
      return "";
    }
    case M_PUSH:
    case M_POP:
      return decode_stack(in, out);
    case M_JMP:
    case M_JCC:
    case M_JCXZ:
    case M_LOOP:
    case M_LOOPE:
    case M_LOOPNE:
    case M_CALL:
      return decode_transfer(in, out);
    case M_RET:
      if (in.ops.empty()) {
        out.fn = h_ret;
        return "";
      }
      // The count is tested as the full parsed value, before it is cut to 16 bits below.
      if (in.ops.size() != 1 || in.ops[0].kind != K::IMM || in.ops[0].value < 0 || in.ops[0].value > 65535)
        return "ret takes a byte count from 0 to 65535";
      out.imm = uint16_t(in.ops[0].value);
      out.fn = h_ret_n;
      return "";
    case M_IN:
    case M_OUT:
      return decode_port(in, out);
    case M_INT:
      if (in.ops.size() != 1 || in.ops[0].kind != K::IMM || in.ops[0].value < 0 || in.ops[0].value > 255)
        return "int takes an interrupt number from 0 to 255";
      out.imm = uint16_t(in.ops[0].value);
      out.fn = h_int;
      return "";
    default:
      return "instruction not supported";
  }
}

// ---- mnemonics --------------------------------------------------------------------------

namespace {
// Several spellings may lead to one mnemonic, as sal and shl do. The last number is the condition
// code for the conditional jumps, where the odd code negates the even one before it, and -1
// elsewhere.
const MnemonicInfo mnemonics[] = {
    {"mov", M_MOV, -1},     {"add", M_ADD, -1},       {"or", M_OR, -1},         {"adc", M_ADC, -1},
    {"sbb", M_SBB, -1},     {"and", M_AND, -1},       {"sub", M_SUB, -1},       {"xor", M_XOR, -1},
    {"cmp", M_CMP, -1},     {"test", M_TEST, -1},     {"lea", M_LEA, -1},       {"push", M_PUSH, -1},
    {"pop", M_POP, -1},     {"xchg", M_XCHG, -1},     {"inc", M_INC, -1},       {"dec", M_DEC, -1},
    {"neg", M_NEG, -1},     {"not", M_NOT, -1},       {"mul", M_MUL, -1},       {"imul", M_IMUL, -1},
    {"div", M_DIV, -1},     {"idiv", M_IDIV, -1},     {"cbw", M_CBW, -1},       {"cwd", M_CWD, -1},
    {"rol", M_ROL, -1},     {"ror", M_ROR, -1},       {"rcl", M_RCL, -1},       {"rcr", M_RCR, -1},
    {"shl", M_SHL, -1},     {"sal", M_SHL, -1},       {"shr", M_SHR, -1},       {"sar", M_SAR, -1},
    {"jmp", M_JMP, -1},     {"jcxz", M_JCXZ, -1},     {"loop", M_LOOP, -1},     {"loope", M_LOOPE, -1},
    {"loopz", M_LOOPE, -1}, {"loopne", M_LOOPNE, -1}, {"loopnz", M_LOOPNE, -1}, {"call", M_CALL, -1},
    {"ret", M_RET, -1},     {"movsb", M_MOVSB, -1},   {"movsw", M_MOVSW, -1},   {"cmpsb", M_CMPSB, -1},
    {"cmpsw", M_CMPSW, -1}, {"stosb", M_STOSB, -1},   {"stosw", M_STOSW, -1},   {"lodsb", M_LODSB, -1},
    {"lodsw", M_LODSW, -1}, {"scasb", M_SCASB, -1},   {"scasw", M_SCASW, -1},   {"cld", M_CLD, -1},
    {"std", M_STD, -1},     {"clc", M_CLC, -1},       {"stc", M_STC, -1},       {"cmc", M_CMC, -1},
    {"nop", M_NOP, -1},     {"pushf", M_PUSHF, -1},   {"popf", M_POPF, -1},     {"lahf", M_LAHF, -1},
    {"sahf", M_SAHF, -1},   {"in", M_IN, -1},         {"out", M_OUT, -1},       {"int", M_INT, -1},
    {"rep", M_REP, -1},     {"repe", M_REPE, -1},     {"repz", M_REPE, -1},     {"repne", M_REPNE, -1},
    {"repnz", M_REPNE, -1}, {"jo", M_JCC, 0},         {"jno", M_JCC, 1},        {"jb", M_JCC, 2},
    {"jc", M_JCC, 2},       {"jnae", M_JCC, 2},       {"jae", M_JCC, 3},        {"jnb", M_JCC, 3},
    {"jnc", M_JCC, 3},      {"je", M_JCC, 4},         {"jz", M_JCC, 4},         {"jne", M_JCC, 5},
    {"jnz", M_JCC, 5},      {"jbe", M_JCC, 6},        {"jna", M_JCC, 6},        {"ja", M_JCC, 7},
    {"jnbe", M_JCC, 7},     {"js", M_JCC, 8},         {"jns", M_JCC, 9},        {"jp", M_JCC, 10},
    {"jpe", M_JCC, 10},     {"jnp", M_JCC, 11},       {"jpo", M_JCC, 11},       {"jl", M_JCC, 12},
    {"jnge", M_JCC, 12},    {"jge", M_JCC, 13},       {"jnl", M_JCC, 13},       {"jle", M_JCC, 14},
    {"jng", M_JCC, 14},     {"jg", M_JCC, 15},        {"jnle", M_JCC, 15}};
}  // namespace

// The names in the table are in lower case and the comparison is exact, so the caller has to
// convert the word first. Null means that it is no known mnemonic.
const MnemonicInfo* find_mnemonic(const std::string& lower) {
  for (const MnemonicInfo& m : mnemonics)
    if (lower == m.name) return &m;
  return nullptr;
}
