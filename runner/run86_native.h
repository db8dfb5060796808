/* The C side of a program that run86 translated into C (run86 --native).
 * The translated program keeps the 8086's registers, segments and lazy
 * flags in variables of its own and the emulated memory in run86's machine;
 * it calls run86's library (librun86native.a) for the run-time routines,
 * for the instructions it leaves to the interpreter, and for every place
 * where it hands the run over to the interpreter (near the step limit, at a
 * failing instruction, at a code address it has no translation for).
 *
 * This header is included once, by the translated program; it defines the
 * program's machine state and the helpers its code is made of. The names
 * and the flag kinds below are those of runner/machine.h and
 * runner/flags.h, which the library works with. */
#ifndef RUN86_NATIVE_H
#define RUN86_NATIVE_H
#include <signal.h>
#include <stdint.h>
#include <string.h>

#include "native_abi.h"

/* ---- the machine state ---------------------------------------------------- */

enum { ES, CS, SS, DS };
enum { F_ADD, F_SUB, F_SBB, F_LOGIC, F_INC, F_DEC, F_STORED };
enum { CF_BIT = 0x1, PF_BIT = 0x4, AF_BIT = 0x10, ZF_BIT = 0x40, SF_BIT = 0x80, OF_BIT = 0x800 };

static NATIVE_CPU* cpu;
static uint16_t* R;
static uint8_t* mem;
/* each segment register: value, base, host address, and the end of the
 * fast path of word access (0xFFFF, or 0 for a segment that wraps at 1 MB) */
static uint16_t sv_ES, sv_CS, sv_SS, sv_DS;
static uint32_t sb_ES, sb_CS, sb_SS, sb_DS, se_ES, se_CS, se_SS, se_DS;
static uint8_t *sm_ES, *sm_CS, *sm_SS, *sm_DS;
static uintptr_t floor_;
/* The registers, lazy flags, direction flag, stack limit and steps left
 * between the routines. Each translated routine works on copies of those it
 * changes, which it stores here before it calls another routine, returns or
 * hands the run over, where they may differ, and takes back after. */
static uint16_t g_ax, g_cx, g_dx, g_bx, g_sp, g_bp, g_si, g_di, g_limit, g_kept;
static uint8_t g_df, g_fop, g_fwide;
static uint32_t g_fa, g_fb, g_fres;
static int64_t g_left;
/* The stop signal that came (SIGINT, SIGTERM), or 0: set by run86's handler. */
extern volatile sig_atomic_t run86_stop_caught;

#define SET_SEG(S, v)                                               \
  do {                                                              \
    sv_##S = (uint16_t)(v);                                         \
    sb_##S = (uint32_t)sv_##S << 4;                                 \
    int inside_ = sb_##S + 0x10000u <= 0x100000u;                   \
    sm_##S = mem + (inside_ ? sb_##S : 0);                          \
    se_##S = inside_ ? 0xFFFFu : 0;                                 \
  } while (0)

static NATIVE_COLD void sync_out(void) {
  R[0] = g_ax; R[1] = g_cx; R[2] = g_dx; R[3] = g_bx; R[4] = g_sp; R[5] = g_bp; R[6] = g_si; R[7] = g_di;
  cpu->direction = g_df; cpu->flag_op = g_fop; cpu->flag_wide = g_fwide; cpu->flag_a = g_fa; cpu->flag_b = g_fb;
  cpu->flag_res = g_fres; cpu->flag_kept = g_kept; cpu->steps_left = g_left;
}
static NATIVE_COLD void sync_in(void) {
  g_ax = R[0]; g_cx = R[1]; g_dx = R[2]; g_bx = R[3]; g_sp = R[4]; g_bp = R[5]; g_si = R[6]; g_di = R[7];
  SET_SEG(ES, cpu->sreg[ES]); SET_SEG(CS, cpu->sreg[CS]); SET_SEG(SS, cpu->sreg[SS]); SET_SEG(DS, cpu->sreg[DS]);
  g_df = cpu->direction; g_fop = cpu->flag_op; g_fwide = cpu->flag_wide; g_fa = cpu->flag_a; g_fb = cpu->flag_b;
  g_fres = cpu->flag_res; g_kept = cpu->flag_kept; g_left = cpu->steps_left; g_limit = *cpu->stack_limit;
}
static void attach(NATIVE_CPU* c) {
  cpu = c; R = c->regs; mem = c->memory; floor_ = c->stack_floor;
  sync_in();
}
/* Runs the interpreter from ip up to a place the translated code goes on
 * from; the steps the interpreter takes are its own. */
static NATIVE_COLD uint32_t interpret_from(uint32_t ip) {
  sync_out();
  ip = nat_interpret(cpu, ip);
  sync_in();
  return ip;
}
/* One instruction run by its handler; its step is counted by the caller,
 * the library work it does is taken from g_left. */
static NATIVE_COLD void step_at(uint32_t slot, int64_t give) {
  sync_out();
  nat_step(cpu, slot, g_left + give);
  sync_in();
  g_left -= give;
}

/* ---- registers and memory ------------------------------------------------- */

#define LO(r) ((uint8_t)(r))
#define HI(r) ((uint8_t)((r) >> 8))
#define SETLO(r, v) ((r) = (uint16_t)(((r) & 0xFF00u) | (uint8_t)(v)))
#define SETHI(r, v) ((r) = (uint16_t)(((r) & 0x00FFu) | (uint32_t)(uint8_t)(v) << 8))

/* Memory through a segment, which lies wholly inside the memory while the
 * translated code runs (sm_S its first byte): a byte at any offset; a word
 * at an offset that the translation knows is not 0xFFFF (LD16, ST16), or
 * else tested (RD16, WR16), a word at 0xFFFF being the segment's last and
 * first bytes. */
static inline uint16_t ld16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}
static inline void st16(uint8_t* p, uint16_t v) { memcpy(p, &v, 2); }
static inline uint16_t rd16(const uint8_t* sm, uint16_t off) {
  if (NATIVE_LIKELY(off != 0xFFFFu)) return ld16(sm + off);
  return (uint16_t)(sm[0xFFFF] | sm[0] << 8);
}
static inline void wr16(uint8_t* sm, uint16_t off, uint16_t v) {
  if (NATIVE_LIKELY(off != 0xFFFFu)) {
    st16(sm + off, v);
    return;
  }
  sm[0xFFFF] = (uint8_t)v;
  sm[0] = (uint8_t)(v >> 8);
}
#define LD16(S, off) ld16(sm_##S + (uint16_t)(off))
#define ST16(S, off, v) st16(sm_##S + (uint16_t)(off), (uint16_t)(v))
#define RD16(S, off) rd16(sm_##S, (uint16_t)(off))
#define WR16(S, off, v) wr16(sm_##S, (uint16_t)(off), (uint16_t)(v))
#define RD8(S, off) (sm_##S[(uint16_t)(off)])
#define WR8(S, off, v) (sm_##S[(uint16_t)(off)] = (uint8_t)(v))

/* ---- flags ---------------------------------------------------------------- */

#define LAZY(op, wide, a, b, r) (fop = (op), fwide = (wide), fa = (a), fb = (b), fres = (r))

static inline uint32_t carry_of(uint8_t fop, uint8_t fwide, uint32_t fres, uint16_t kept) {
  switch (fop) {
    case F_ADD:
    case F_SUB:
    case F_SBB:
      return (fres >> (fwide ? 16 : 8)) & 1;
    case F_LOGIC:
      return 0;
    default:
      return kept & CF_BIT;
  }
}
#define carry() carry_of(fop, fwide, fres, kept)
static NATIVE_COLD uint16_t flags_word_of(uint8_t fop, uint8_t fwide, uint32_t fa, uint32_t fb, uint32_t fres,
                                          uint16_t kept) {
  cpu->flag_op = fop; cpu->flag_wide = fwide; cpu->flag_a = fa; cpu->flag_b = fb; cpu->flag_res = fres;
  cpu->flag_kept = kept;
  return nat_flags(cpu);
}
/* The flags of mul and imul, stored: CF = OF = 1 when the upper half is
 * significant, the others after the low half. */
static inline uint16_t mul_flags_of(int upper, uint32_t low, int wide) {
  uint32_t res = low & (wide ? 0xFFFFu : 0xFFu);
  uint32_t f = (upper ? CF_BIT | OF_BIT : 0) | (res == 0 ? ZF_BIT : 0) | ((res >> (wide ? 8 : 0)) & SF_BIT) |
               (__builtin_parity(res & 0xFF) ? 0 : PF_BIT);
  return (uint16_t)f;
}
#define mul_flags(upper, low, wide) (fop = F_STORED, kept = mul_flags_of(upper, low, wide))

/* Condition cc of a conditional jump (jo jno jb jae je jne jbe ja js jns jp
 * jnp jl jge jle jg): after a compare, of the operands themselves. */
static inline int cond_of(int cc, uint8_t fop, uint8_t fwide, uint32_t fa, uint32_t fb, uint32_t fres,
                          uint16_t kept) {
  if (fop == F_SUB) {
    uint32_t a = fa, b = fb;
    int32_t sa = fwide ? (int16_t)a : (int8_t)a, sb = fwide ? (int16_t)b : (int8_t)b;
    switch (cc) {
      case 2: return a < b;
      case 3: return a >= b;
      case 4: return a == b;
      case 5: return a != b;
      case 6: return a <= b;
      case 7: return a > b;
      case 12: return sa < sb;
      case 13: return sa >= sb;
      case 14: return sa <= sb;
      case 15: return sa > sb;
      default: break;
    }
  }
  if ((cc >> 1) == 2 && fop != F_STORED) return (((fres & (fwide ? 0xFFFFu : 0xFFu)) == 0) != 0) ^ (cc & 1);
  if ((cc >> 1) == 4 && fop != F_STORED) return ((fres & (fwide ? 0x8000u : 0x80u)) != 0) ^ (cc & 1);
  uint16_t f = fop == F_STORED ? kept : flags_word_of(fop, fwide, fa, fb, fres, kept);
  int cf = (f & CF_BIT) != 0, zf = (f & ZF_BIT) != 0, sf = (f & SF_BIT) != 0, of = (f & OF_BIT) != 0,
      pf = (f & PF_BIT) != 0, r;
  switch (cc >> 1) {
    case 0: r = of; break;
    case 1: r = cf; break;
    case 2: r = zf; break;
    case 3: r = cf || zf; break;
    case 4: r = sf; break;
    case 5: r = pf; break;
    case 6: r = sf != of; break;
    default: r = zf || sf != of; break;
  }
  return (cc & 1) ? !r : r;
}
#define cond(cc) cond_of(cc, fop, fwide, fa, fb, fres, kept)
#define zero_flag() cond(4)

/* ---- steps, the stack and the hand-overs -------------------------------------
 * The code of each translated routine jumps to its labels "handover" (X:
 * the instruction to interpret from, G: steps to give back first) and
 * "resume" (X: the instruction to go on at). */

/* The start of a region (native_regions.cpp): the steps for the longest
 * run through it, and its test of sp and bp; where either fails, or a stop
 * signal came, the interpreter runs from here. */
#define REGION(slot, steps, test)                                          \
  do {                                                                     \
    if (NATIVE_UNLIKELY(left < (steps) || !(test) || run86_stop_caught)) { \
      X = (slot);                                                          \
      G = 0;                                                               \
      goto handover;                                                       \
    }                                                                      \
  } while (0)
#define IN_RANGE(r, low, high) ((uint32_t)((int32_t)(r) - (low)) <= (uint32_t)((high) - (low)))
#define ABOVE_LIMIT(r, lowest) ((int32_t)(r) + (lowest) >= (int32_t)limit)
/* A segment register set, in the machine too: where the segment would
 * reach past the memory, the interpreter runs on from `next`. */
#define SEGMENT(S, v, next, give)                         \
  do {                                                    \
    SET_SEG(S, v);                                        \
    nat_segment(cpu, S, sv_##S);                          \
    if (NATIVE_UNLIKELY(!se_##S)) {                       \
      X = (next);                                         \
      G = (give);                                         \
      goto handover;                                      \
    }                                                     \
  } while (0)
/* A push, which `die` (the code of a failing instruction) ends below the
 * stack limit; one that the region's test has made sure of (PUSHED). */
#define PUSH(v, die)                                      \
  do {                                                    \
    uint16_t v_ = (uint16_t)(v), n_ = (uint16_t)(sp - 2); \
    if (NATIVE_UNLIKELY(n_ < limit)) die;                 \
    sp = n_;                                              \
    WR16(SS, sp, v_);                                     \
  } while (0)
#define PUSHED(v)                          \
  do {                                     \
    uint16_t v_ = (uint16_t)(v);           \
    sp = (uint16_t)(sp - 2);               \
    ST16(SS, sp, v_);                      \
  } while (0)
/* A call that would take the C stack too deep goes back to the top, to go
 * on there at the same place (the routine's start, or where it was to be
 * entered). */
#define DEEP(entry) \
  if (NATIVE_UNLIKELY((uintptr_t)__builtin_frame_address(0) < floor_)) return NATIVE_RESTART | (start ? start : (entry))
/* A call of routine `routine` of the library, which reads its arguments
 * from the stack and no register but sp, keeps every register but ax and
 * dx, and removes its arguments; NEW and _init move the stack limit. Its
 * work (the bytes it reads and writes) takes steps too. */
#define LIBRARY(routine, slot, give)                                    \
  do {                                                                 \
    R[0] = ax; R[2] = dx; R[4] = sp;                                   \
    int64_t spent_ = nat_library(cpu, routine, slot, left + (give));   \
    ax = R[0]; dx = R[2]; sp = R[4];                                   \
    limit = *cpu->stack_limit;                                         \
    if (NATIVE_UNLIKELY(spent_)) AFTER_WORK(spent_, (slot) + 1, give);  \
  } while (0)
/* After work that took `spent` steps beyond an instruction's own: the
 * region counted on no such work, so where fewer steps are left than a
 * region may take the interpreter runs on from the next instruction. */
#define AFTER_WORK(spent, next, give)                 \
  do {                                               \
    left -= (spent);                                 \
    if (NATIVE_UNLIKELY(left < NATIVE_MAX_REGION)) { \
      X = (next);                                    \
      G = (give);                                    \
      goto handover;                                 \
    }                                                \
  } while (0)

/* ---- reals ---------------------------------------------------------------------
 * The library's real arithmetic where it raises no error: finite operands
 * and a finite result, and no division by zero; anywhere else the library
 * routine runs and raises its error. A real is two stack words, the high
 * one pushed first, the left operand before the right; the result is in
 * dx:ax. The operands are read with REAL_AT (W LD16 or RD16, as the
 * region's test covers the words or not), or taken from the pushes that
 * left them (REAL_OF). */

static inline int finite_bits(uint32_t b) { return (b & 0x7F800000u) != 0x7F800000u; }
static inline float float_of(uint32_t b) {
  float f;
  memcpy(&f, &b, 4);
  return f;
}
static inline uint32_t bits_of(float f) {
  uint32_t b;
  memcpy(&b, &f, 4);
  return b;
}
#define REAL_AT(W, off) ((uint32_t)W(SS, sp + (off) + 2) << 16 | W(SS, sp + (off)))
/* A real whose words the translated code has at hand (the pushes that left them). */
#define REAL_OF(high, low) ((uint32_t)(high) << 16 | (low))
#define REAL_RESULT(b, pops) (ax = (uint16_t)(b), dx = (uint16_t)((b) >> 16), sp = (uint16_t)(sp + (pops)))
#define REAL_BINARY(l, r, op, nonzero_right, routine, slot, give)                               \
  do {                                                                                         \
    uint32_t l_ = (l), r_ = (r);                                                               \
    uint32_t v_ = bits_of(float_of(l_) op float_of(r_));                                       \
    if (NATIVE_LIKELY(finite_bits(l_) && finite_bits(r_) && finite_bits(v_) &&                 \
                      (!(nonzero_right) || (r_ & 0x7FFFFFFFu))))                               \
      REAL_RESULT(v_, 8);                                                                      \
    else                                                                                       \
      LIBRARY(routine, slot, give);                                                            \
  } while (0)
#define REAL_COMPARE(l, r, routine, slot, give)                                                 \
  do {                                                                                         \
    uint32_t l_ = (l), r_ = (r);                                                               \
    if (NATIVE_LIKELY(finite_bits(l_) && finite_bits(r_))) {                                   \
      float a_ = float_of(l_), b_ = float_of(r_);                                              \
      ax = a_ < b_ ? 0xFFFFu : a_ > b_ ? 1u : 0u;                                              \
      sp = (uint16_t)(sp + 8);                                                                 \
    } else {                                                                                   \
      LIBRARY(routine, slot, give);                                                            \
    }                                                                                          \
  } while (0)
/* One real: NEGATE flips the sign, ABS clears it, SQR multiplies. */
#define REAL_UNARY(x, result, routine, slot, give)                                              \
  do {                                                                                         \
    uint32_t x_ = (x), v_ = (result);                                                          \
    if (NATIVE_LIKELY(finite_bits(x_) && finite_bits(v_)))                                     \
      REAL_RESULT(v_, 4);                                                                      \
    else                                                                                       \
      LIBRARY(routine, slot, give);                                                            \
  } while (0)
#define REAL_NEGATE (x_ ^ 0x80000000u)
#define REAL_ABS (x_ & 0x7FFFFFFFu)
#define REAL_SQR bits_of(float_of(x_) * float_of(x_))
#define REAL_CONVERT(word)                                                                      \
  do {                                                                                         \
    uint32_t v_ = bits_of((float)(int16_t)(word));                                             \
    REAL_RESULT(v_, 2);                                                                        \
  } while (0)

/* ---- string instructions that run at once --------------------------------------
 * rep movsb and repe cmpsb as run86 does them: at once where both strings
 * lie inside their segments, the direction is up and a copy does not run
 * into its own source; else byte by byte. */

#define REP_MOVSB(S)                                                              \
  do {                                                                            \
    uint32_t n_ = cx;                                                             \
    const uint8_t* s_ = sm_##S + si;                                              \
    uint8_t* d_ = sm_ES + di;                                                     \
    if (!df && si + n_ <= 0x10000u && di + n_ <= 0x10000u && !(s_ < d_ && d_ < s_ + n_)) { \
      memmove(d_, s_, n_);                                                        \
      si = (uint16_t)(si + n_); di = (uint16_t)(di + n_); cx = 0;                 \
    } else {                                                                      \
      uint16_t step_ = df ? 0xFFFFu : 1u;                                         \
      while (cx != 0) {                                                           \
        WR8(ES, di, RD8(S, si));                                                  \
        si = (uint16_t)(si + step_); di = (uint16_t)(di + step_); cx--;           \
      }                                                                           \
    }                                                                             \
  } while (0)
#define REPE_CMPSB(S)                                                             \
  do {                                                                            \
    uint32_t n_ = cx;                                                             \
    if (!df && si + n_ <= 0x10000u && di + n_ <= 0x10000u) {                      \
      const uint8_t* s_ = sm_##S + si;                                            \
      const uint8_t* d_ = sm_ES + di;                                             \
      uint32_t done_ = 0;                                                         \
      while (done_ < n_ && s_[done_] == d_[done_]) done_++;                       \
      if (done_ < n_) done_++;                                                    \
      if (done_) LAZY(F_SUB, 0, s_[done_ - 1], d_[done_ - 1], (uint32_t)s_[done_ - 1] - d_[done_ - 1]); \
      si = (uint16_t)(si + done_); di = (uint16_t)(di + done_); cx = (uint16_t)(n_ - done_); \
    } else {                                                                      \
      uint16_t step_ = df ? 0xFFFFu : 1u;                                         \
      while (cx != 0) {                                                           \
        uint32_t a_ = RD8(S, si), b_ = RD8(ES, di);                               \
        LAZY(F_SUB, 0, a_, b_, a_ - b_);                                          \
        si = (uint16_t)(si + step_); di = (uint16_t)(di + step_); cx--;           \
        if (a_ != b_) break;                                                      \
      }                                                                           \
    }                                                                             \
  } while (0)

#endif
