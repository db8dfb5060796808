// The fused runs. A run of consecutive instructions that the compiler
// writes often is done by one handler that calls the handlers of its
// instructions in turn, inlined, so that the run loop dispatches once for
// the whole run. Every instruction of a run but the last never jumps.
// Before each instruction after the first that may fail the handler notes
// how many of the run are done, so that a run-time error is told at the
// instruction that raised it; after the run the count is 0 again, as a
// single instruction leaves it.
//
// The runs of the table (`fusions`, at the end) were chosen from traces of
// the benchmark programs (bench/programs) and of a generated program
// (bench/gen_program.py) under run86: a greedy search over the traces
// picked, one at a time, the run that removed the most dispatches, and
// runs that fix the registers of their instructions were then written for
// the calls, comparisons, element addresses and stores that stood highest.
// To derive them again, compile those programs and count what runs:
//
//   bench/instruction_mix.py --steps 3000000 --top 60 PROGRAM.asm...
//
// prints the share of each instruction form and of each pair and triple of
// forms in run86's trace (-t); a run is worth a part of the table when the
// dispatches it saves (its share times its length less one) stand high.
// Counting the dispatches of each handler under callgrind then shows the
// runs that the table misses (bench/README.md, "run86").
#include <type_traits>
#include <vector>

#include "fusion.h"
#include "handlers.h"

namespace {

constexpr HANDLER mov_rm = h_binary<OP_MOV, 2, REG_A, MEMORY>;
constexpr HANDLER mov_mr = h_binary<OP_MOV, 2, MEMORY, REG_B>;
constexpr HANDLER mov_ri = h_binary<OP_MOV, 2, REG_A, IMMEDIATE>;
constexpr HANDLER add_rr = h_binary<OP_ADD, 2, REG_A, REG_B>;
constexpr HANDLER sub_rr = h_binary<OP_SUB, 2, REG_A, REG_B>;
constexpr HANDLER cmp_rr = h_binary<OP_CMP, 2, REG_A, REG_B>;
constexpr HANDLER cmp_ri = h_binary<OP_CMP, 2, REG_A, IMMEDIATE>;
constexpr HANDLER cmp_mr = h_binary<OP_CMP, 2, MEMORY, REG_B>;
constexpr HANDLER imul_r = h_imul<2, REG_A>;
constexpr HANDLER inc_m = h_inc<2, MEMORY>;
constexpr HANDLER dec_m = h_dec<2, MEMORY>;
constexpr HANDLER mov_rr = h_binary<OP_MOV, 2, REG_A, REG_B>;
constexpr HANDLER add_rm = h_binary<OP_ADD, 2, REG_A, MEMORY>;
constexpr HANDLER sub_ri = h_binary<OP_SUB, 2, REG_A, IMMEDIATE>;
constexpr HANDLER add_ri = h_binary<OP_ADD, 2, REG_A, IMMEDIATE>;
constexpr HANDLER idiv_r = h_idiv<2, REG_A>;
constexpr HANDLER movsb_rep = h_rep<S_MOVS, 1, REP_E>;
constexpr HANDLER cmpsb_repe = h_rep<S_CMPS, 1, REP_E>;

// ---- what a handler does, known when a run is compiled
// Handlers are told apart by their template arguments, which the compiler
// always knows to be the same function or not. (Their addresses, as values,
// it may not compare: they are inline functions, which for all it knows
// could both be null where null checks are kept, as under -fsanitize=null.)

template <HANDLER H>
struct HANDLER_ID {};
template <HANDLER A, HANDLER B>
constexpr bool same = std::is_same_v<HANDLER_ID<A>, HANDLER_ID<B>>;

// A set of handlers.
template <HANDLER... LIST>
struct HANDLERS {
  template <HANDLER H>
  static constexpr bool has = (same<H, LIST> || ...);
};

// A map from handlers to handlers, of PAIRs; a handler not in it maps to
// itself.
template <HANDLER FROM, HANDLER TO>
struct PAIR {
  static constexpr HANDLER from = FROM, to = TO;
};
template <class... PAIRS>
struct HANDLER_MAP {
  template <HANDLER H>
  static constexpr bool has = (same<H, PAIRS::from> || ...);
  template <HANDLER H>
  static constexpr HANDLER of() {
    const bool from[] = {same<H, PAIRS::from>...};
    const HANDLER to[] = {PAIRS::to...};
    for (size_t k = 0; k < sizeof...(PAIRS); k++)
      if (from[k]) return to[k];
    return H;
  }
};

// The handlers that never end the run with an error: a fused run notes how
// many of its instructions are done only before the others.
using NEVER_FAILING =
    HANDLERS<mov_rm, mov_mr, mov_ri, mov_rr, add_rr, add_rm, add_ri, sub_rr, sub_ri, cmp_rr, cmp_ri, cmp_mr, imul_r,
             inc_m, dec_m, h_lea, h_pop_reg, h_cwd, h_cld, h_jmp, h_jcc<4>, h_jcc<5>, h_jcc<12>, h_jcc<13>, h_jcc<14>,
             h_jcc<15>, movsb_rep, cmpsb_repe, h_mov_from_sreg_reg, h_mov_to_sreg_reg, push_reg<true>, push_mem<true>,
             pop_reg<true>, call_label<true>, ret<true>, ret_n<true>, h_nop, h_binary<OP_ADD, 2, REG_A, REG_B, false>,
             h_binary<OP_ADD, 2, REG_A, MEMORY, false>, h_binary<OP_ADD, 2, REG_A, IMMEDIATE, false>,
             h_binary<OP_SUB, 2, REG_A, REG_B, false>, h_binary<OP_SUB, 2, REG_A, IMMEDIATE, false>,
             h_imul<2, REG_A, false>>;

template <HANDLER H>
constexpr bool may_fail = !NEVER_FAILING::has<H>;

// A part of a run may also fix operands of its instruction: the registers
// a and b, the base and index registers and the segment of its memory
// operand. The run then fits only where the instruction has those operands,
// and its handler works with them as constants (a register's place in the
// register file known at compile time, no decoding of the slot's fields).
constexpr uint8_t ANY = 0xFF;
constexpr uint64_t operands(uint8_t a = ANY, uint8_t b = ANY, uint8_t m1 = ANY, uint8_t m2 = ANY, uint8_t seg = ANY) {
  return uint64_t(a) | uint64_t(b) << 8 | uint64_t(m1) << 16 | uint64_t(m2) << 24 | uint64_t(seg) << 32;
}
constexpr uint64_t FREE = operands();
constexpr uint8_t operand_field(uint64_t ops, int n) { return uint8_t(ops >> (8 * n)); }

bool has_operands(const INSN& in, uint64_t ops) {
  const uint8_t fields[] = {in.a, in.b, in.m1, in.m2, in.seg};
  for (int n = 0; n < 5; n++)
    if (operand_field(ops, n) != ANY && operand_field(ops, n) != fields[n]) return false;
  return true;
}

// The slot's operands with the fixed ones as constants (field by field: a
// copy of the whole slot would not be taken apart by the compiler).
template <uint64_t OPS>
ALWAYS_INLINE INSN with_operands(const INSN& i) {
  INSN v;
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

template <HANDLER H, uint64_t OPS = FREE>
struct PART {
  static constexpr HANDLER handler = H;
  static constexpr uint64_t ops = OPS;
};

// ---- the stack use of a run
// A run whose parts are pushes and pops (a call or a return at its end) and
// parts that leave sp and ss alone, by their handler or their fixed
// operands, has a stack use known when it is compiled: how far sp goes down
// and up. One test before such a run, that sp lies far enough above the
// limit and below the end of the segment, lets its pushes and pops go
// without their own tests. Where the test fails, the slots run one by one.

enum STACK_USE { NO_STACK, PUSH, POP, UNKNOWN };

// Handlers that write register a (besides the flags) and nothing else.
using WRITES_REGISTER_A = HANDLERS<h_lea, mov_ri, mov_rm, mov_rr, add_rr, add_rm, add_ri, sub_rr, sub_ri,
                                   h_mov_from_sreg_reg>;
// Handlers that write no register a run's stack use depends on.
using LEAVES_STACK = HANDLERS<mov_mr, cmp_rr, cmp_ri, cmp_mr, imul_r, idiv_r, inc_m, dec_m, h_cwd, h_cld, h_jmp,
                              h_jcc<4>, h_jcc<5>, h_jcc<12>, h_jcc<13>, h_jcc<14>, h_jcc<15>, movsb_rep, cmpsb_repe>;

template <HANDLER H>
constexpr STACK_USE stack_use(uint64_t ops) {
  const uint8_t a = operand_field(ops, 0), b = operand_field(ops, 1);
  if (HANDLERS<h_push_reg, h_push_mem, h_call>::has<H>) return PUSH;
  if (same<H, h_pop_reg>) return a != ANY && a != SP ? POP : UNKNOWN;
  if (HANDLERS<h_ret, h_ret_n>::has<H>) return POP;
  if (same<H, h_mov_to_sreg_reg>) return b != ANY && b != SS ? NO_STACK : UNKNOWN;
  if (WRITES_REGISTER_A::has<H>) return a != ANY && a != SP ? NO_STACK : UNKNOWN;
  return LEAVES_STACK::has<H> ? NO_STACK : UNKNOWN;
}

struct STACK_SPAN {
  bool known;  // every part's use is known and some part pushes or pops
  int depth;   // bytes sp goes below its value at the start, at most
  int rise;    // bytes it goes above it, at most
};

template <class... PARTS>
constexpr STACK_SPAN stack_span() {
  const STACK_USE uses[] = {stack_use<PARTS::handler>(PARTS::ops)...};
  int sp = 0, low = 0, high = 0;
  bool any = false;
  for (STACK_USE use : uses) {
    if (use == UNKNOWN) return STACK_SPAN{false, 0, 0};
    if (use == PUSH) sp -= 2;
    if (use == POP) sp += 2;
    any = any || use != NO_STACK;
    low = sp < low ? sp : low;
    high = sp > high ? sp : high;
  }
  return STACK_SPAN{any, -low, high};
}

// Every push of the run stays at or above the limit, and every word pushed
// or popped inside the segment, without wrapping.
ALWAYS_INLINE bool stack_fits(const MACHINE& m, int depth, int rise) {
  const uint32_t sp = m.r[SP];
  return sp >= uint32_t(m.stack_limit) + uint32_t(depth) && sp + uint32_t(rise) <= 0xFFFF && m.word_end[SS] != 0;
}

// The stack handlers that skip their tests in a run whose stack use was
// tested before it.
using CHECKED_AHEAD = HANDLER_MAP<PAIR<h_push_reg, push_reg<true>>, PAIR<h_push_mem, push_mem<true>>,
                                  PAIR<h_pop_reg, pop_reg<true>>, PAIR<h_call, call_label<true>>,
                                  PAIR<h_ret, ret<true>>, PAIR<h_ret_n, ret_n<true>>>;

// The slots of a run one by one, each with the handler of its instruction.
NEVER_INLINE uint32_t run_one_by_one(MACHINE& m, const INSN* i, uint32_t next, int count) {
  for (int k = 0; k < count; k++) {
    m.fused_done = uint8_t(k);
    next = i[k].single(m, i[k], next);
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

// The handlers that set all the flags, with their handlers without them.
using WITHOUT_FLAGS =
    HANDLER_MAP<PAIR<add_rr, h_binary<OP_ADD, 2, REG_A, REG_B, false>>,
                PAIR<add_rm, h_binary<OP_ADD, 2, REG_A, MEMORY, false>>,
                PAIR<add_ri, h_binary<OP_ADD, 2, REG_A, IMMEDIATE, false>>,
                PAIR<sub_rr, h_binary<OP_SUB, 2, REG_A, REG_B, false>>,
                PAIR<sub_ri, h_binary<OP_SUB, 2, REG_A, IMMEDIATE, false>>, PAIR<cmp_rr, h_nop>, PAIR<cmp_ri, h_nop>,
                PAIR<cmp_mr, h_nop>, PAIR<imul_r, h_imul<2, REG_A, false>>, PAIR<h_sub_sp_imm, sub_sp_imm<false>>>;
// Handlers that neither read nor write the flags.
using FLAGS_KEPT = HANDLERS<mov_rm, mov_mr, mov_ri, mov_rr, h_lea, h_push_reg, h_push_mem, h_pop_reg, h_cwd, h_cld,
                            h_jmp, h_call, h_ret, h_ret_n, idiv_r, movsb_rep, h_mov_from_sreg_reg, h_mov_to_sreg_reg>;

// Whether the first of the parts REST that does not keep the flags sets
// them all.
template <class... REST>
constexpr bool flags_set_again() {
  const bool kept[] = {FLAGS_KEPT::has<REST::handler>..., false};
  const bool sets[] = {WITHOUT_FLAGS::has<REST::handler>..., false};
  for (size_t k = 0; k < sizeof...(REST); k++) {
    if (kept[k]) continue;
    return sets[k];
  }
  return false;
}

template <uint8_t DONE, bool AHEAD, class FIRST, class... REST>
ALWAYS_INLINE uint32_t run_parts(MACHINE& m, const INSN* i, uint32_t next) {
  constexpr HANDLER own = AHEAD ? CHECKED_AHEAD::of<FIRST::handler>() : FIRST::handler;
  constexpr HANDLER handler =
      WITHOUT_FLAGS::has<own> && flags_set_again<REST...>() ? WITHOUT_FLAGS::of<own>() : own;
  if constexpr (DONE > 0 && may_fail<handler>) m.fused_done = DONE;
  if constexpr (FIRST::ops == FREE) {
    next = handler(m, *i, next);
  } else {
    const INSN fixed = with_operands<FIRST::ops>(*i);
    next = handler(m, fixed, next);
  }
  if constexpr (sizeof...(REST) == 0)
    return next;
  else
    return run_parts<DONE + 1, AHEAD, REST...>(m, i + 1, (next + 1) & 0xFFFF);
}

template <bool AHEAD, class FIRST, class... REST>
constexpr bool fails_after_first() {
  return ((may_fail<AHEAD ? CHECKED_AHEAD::of<REST::handler>() : REST::handler>) || ...);
}

template <class FIRST, class... REST>
INLINE_HANDLER uint32_t h_fused(MACHINE& m, const INSN& i, uint32_t next) {
  constexpr STACK_SPAN span = stack_span<FIRST, REST...>();
  if constexpr (span.known) {
    if (!LIKELY(stack_fits(m, span.depth, span.rise))) return run_one_by_one(m, &i, next, 1 + sizeof...(REST));
  }
  next = run_parts<0, span.known, FIRST, REST...>(m, &i, next);
  if constexpr (fails_after_first<span.known, FIRST, REST...>()) m.fused_done = 0;
  return next;
}

struct FUSION {
  HANDLER parts[MAX_FUSED];
  uint64_t ops[MAX_FUSED];
  int count;
  HANDLER fused;
};

template <class... PARTS>
constexpr FUSION fusion_of() {
  static_assert(sizeof...(PARTS) >= 2 && sizeof...(PARTS) <= MAX_FUSED, "a run has 2 to 8 instructions");
  return FUSION{{PARTS::handler...}, {PARTS::ops...}, int(sizeof...(PARTS)), h_fused<PARTS...>};
}
// A run of any operands.
template <HANDLER... PARTS>
constexpr FUSION fusion() {
  return fusion_of<PART<PARTS>...>();
}

// Parts with the registers the compiler's code names.
template <int R>
using PUSH_R = PART<h_push_reg, operands(R)>;
template <int R>
using POP_R = PART<h_pop_reg, operands(R)>;
template <int R>
using MOV_R_I = PART<mov_ri, operands(R)>;
template <HANDLER H, int D, int S>
using R_R = PART<H, operands(D, S)>;
template <HANDLER H, int D>
using R_I = PART<H, operands(D)>;
template <HANDLER H>
using FREE_PART = PART<H>;
// Memory at [BASE+disp] (BASE ZERO: [disp]) in its default segment.
template <int D, int BASE>
using LEA_R = PART<h_lea, operands(D, ANY, BASE, ZERO)>;
template <int D, int BASE>
using LOAD_R = PART<mov_rm, operands(D, ANY, BASE, ZERO, default_segment(BASE))>;
template <int BASE, int S>
using STORE_R = PART<mov_mr, operands(ANY, S, BASE, ZERO, default_segment(BASE))>;
template <int BASE>
using PUSH_M = PART<h_push_mem, operands(ANY, ANY, BASE, ZERO, default_segment(BASE))>;

// The value of a variable (at [bp+d] or a global) compared with a constant,
// as 1 or 0 in ax, and the jump on it.
template <int BASE, int CC>
constexpr FUSION compare_variable() {
  return fusion_of<LEA_R<BX, BASE>, LOAD_R<AX, BX>, PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>, R_R<cmp_rr, DX, AX>,
                   MOV_R_I<AX>, FREE_PART<h_jcc<CC>>>();
}

// Runs of the arrays, records and sieve programs over variables at
// [BASE+d]: globals (BASE ZERO) and locals (BASE BP).
template <int BASE>
constexpr FUSION index_then_variable() {  // (i - 1) * size added to an address, then a variable
  return fusion_of<R_I<sub_ri, AX>, MOV_R_I<DX>, R_I<imul_r, DX>, POP_R<DX>, R_R<add_rr, DX, AX>, PUSH_R<DX>,
                   LEA_R<BX, BASE>, LOAD_R<AX, BX>>();
}
template <int BASE>
constexpr FUSION element_then_address() {  // an element's value, an address and a variable
  return fusion_of<POP_R<BX>, LOAD_R<AX, BX>, PUSH_R<AX>, LEA_R<AX, BASE>, PUSH_R<AX>, LEA_R<BX, BASE>,
                   LOAD_R<AX, BX>>();
}
template <int BASE>
constexpr FUSION address_then_variable() {
  return fusion_of<PUSH_R<AX>, LEA_R<AX, BASE>, PUSH_R<AX>, LEA_R<BX, BASE>, LOAD_R<AX, BX>>();
}
template <int BASE>
constexpr FUSION copy_variable() {  // v := w, and the next address
  return fusion_of<LEA_R<AX, BASE>, PUSH_R<AX>, LEA_R<BX, BASE>, LOAD_R<AX, BX>, POP_R<BX>, STORE_R<BX, AX>,
                   LEA_R<AX, BASE>, PUSH_R<AX>>();
}
template <int BASE, int CC>
constexpr FUSION compare_with_variable() {  // the pushed value compared with a variable
  return fusion_of<PUSH_R<AX>, LEA_R<BX, BASE>, LOAD_R<AX, BX>, POP_R<DX>, R_R<cmp_rr, DX, AX>, MOV_R_I<AX>,
                   FREE_PART<h_jcc<CC>>>();
}
template <int BASE>
constexpr FUSION add_two_variables() {
  return fusion_of<PUSH_R<AX>, LEA_R<BX, BASE>, LOAD_R<AX, BX>, POP_R<DX>, R_R<add_rr, AX, DX>, PUSH_R<AX>,
                   LEA_R<BX, BASE>, LOAD_R<AX, BX>>();
}
template <int BASE>
constexpr FUSION store_constant() {
  return fusion_of<LEA_R<AX, BASE>, PUSH_R<AX>, MOV_R_I<AX>, POP_R<BX>, STORE_R<BX, AX>>();
}
template <int BASE>
constexpr FUSION store_constant_then_jump() {
  return fusion_of<LEA_R<AX, BASE>, PUSH_R<AX>, MOV_R_I<AX>, POP_R<BX>, STORE_R<BX, AX>, FREE_PART<h_jmp>>();
}

const FUSION fusions[] = {
    // with the registers of the compiler's code, from the recursion program:
    // an argument n - c and the static link pushed, and the call
    fusion_of<PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>, R_R<sub_rr, DX, AX>, R_R<mov_rr, AX, DX>, PUSH_R<AX>, PUSH_M<BP>,
              FREE_PART<h_call>>(),
    compare_variable<BP, 12>(), compare_variable<BP, 15>(), compare_variable<BP, 4>(),
    compare_variable<ZERO, 12>(), compare_variable<ZERO, 15>(), compare_variable<ZERO, 4>(),
    compare_variable<BP, 5>(), compare_variable<BP, 14>(), compare_variable<ZERO, 5>(), compare_variable<ZERO, 14>(),
    // the prologue, the epilogue of a function, a return value stored
    fusion_of<PUSH_R<BP>, R_R<mov_rr, BP, SP>, FREE_PART<h_sub_sp_imm>, FREE_PART<h_sub_sp_imm>>(),
    fusion_of<POP_R<DX>, R_R<add_rr, AX, DX>, POP_R<BX>, STORE_R<BX, AX>, LOAD_R<AX, BP>, R_R<mov_rr, SP, BP>,
              POP_R<BP>, FREE_PART<h_ret_n>>(),
    fusion_of<LOAD_R<AX, BP>, R_R<mov_rr, SP, BP>, POP_R<BP>, FREE_PART<h_ret_n>>(),
    fusion_of<LEA_R<AX, BP>, PUSH_R<AX>, LEA_R<BX, BP>, LOAD_R<AX, BX>, POP_R<BX>, STORE_R<BX, AX>,
              FREE_PART<h_jmp>>(),
    fusion_of<LEA_R<AX, BP>, PUSH_R<AX>, LEA_R<BX, BP>, LOAD_R<AX, BX>>(),
    fusion_of<PUSH_R<AX>, LEA_R<BX, BP>, LOAD_R<AX, BX>>(),
    fusion_of<R_R<sub_rr, AX, AX>, R_I<cmp_ri, AX>, FREE_PART<h_jcc<4>>>(),
    fusion_of<R_I<cmp_ri, AX>, FREE_PART<h_jcc<4>>>(),
    // from the strings program: an element's address, string moves and
    // compares, arithmetic on a variable
    fusion_of<R_I<sub_ri, AX>, MOV_R_I<DX>, R_I<imul_r, DX>, POP_R<DX>, R_R<add_rr, DX, AX>, PUSH_R<DX>>(),
    fusion_of<POP_R<SI>, POP_R<DI>, R_R<h_mov_from_sreg_reg, AX, DS>, R_R<h_mov_to_sreg_reg, AX, ES>, MOV_R_I<CX>,
              FREE_PART<h_cld>, PART<movsb_rep, operands(ANY, ANY, ANY, ANY, DS)>>(),
    fusion_of<POP_R<DI>, POP_R<SI>, R_R<h_mov_from_sreg_reg, AX, DS>, R_R<h_mov_to_sreg_reg, AX, ES>,
              FREE_PART<h_cld>, MOV_R_I<CX>, PART<cmpsb_repe, operands(ANY, ANY, ANY, ANY, DS)>, MOV_R_I<AX>>(),
    fusion_of<LEA_R<AX, ZERO>, PUSH_R<AX>, LEA_R<BX, ZERO>, LOAD_R<AX, BX>, PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>,
              R_R<add_rr, AX, DX>>(),
    fusion_of<LEA_R<AX, ZERO>, PUSH_R<AX>, LEA_R<BX, ZERO>, LOAD_R<AX, BX>>(),
    fusion_of<PUSH_R<AX>, MOV_R_I<AX>, R_R<mov_rr, CX, AX>, POP_R<AX>, FREE_PART<h_cwd>, R_I<idiv_r, CX>,
              R_R<mov_rr, AX, DX>>(),
    fusion_of<PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>, R_I<imul_r, DX>, PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>,
              R_R<add_rr, AX, DX>>(),
    fusion_of<PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>, R_R<sub_rr, DX, AX>, R_R<mov_rr, AX, DX>, POP_R<BX>,
              STORE_R<BX, AX>, FREE_PART<h_jmp>>(),
    fusion_of<PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>, R_R<cmp_rr, DX, AX>, MOV_R_I<AX>, FREE_PART<h_jcc<4>>>(),
    fusion_of<MOV_R_I<AX>, PART<cmp_mr, operands(ANY, AX, ZERO, ZERO, DS)>, FREE_PART<h_jcc<14>>>(),
    fusion_of<LEA_R<BX, ZERO>, LOAD_R<AX, BX>>(),
    fusion_of<POP_R<BX>, STORE_R<BX, AX>>(),
    fusion_of<PART<inc_m, operands(ANY, ANY, ZERO, ZERO, DS)>, FREE_PART<h_jmp>>(),
    // from the arrays, records and sieve programs
    index_then_variable<ZERO>(), index_then_variable<BP>(), element_then_address<ZERO>(),
    element_then_address<BP>(), address_then_variable<ZERO>(), address_then_variable<BP>(), copy_variable<ZERO>(),
    copy_variable<BP>(), compare_with_variable<ZERO, 12>(), compare_with_variable<BP, 12>(),
    add_two_variables<ZERO>(), add_two_variables<BP>(), store_constant_then_jump<ZERO>(),
    store_constant_then_jump<BP>(), store_constant<ZERO>(), store_constant<BP>(),
    fusion_of<POP_R<BX>, LOAD_R<AX, BX>, POP_R<DX>, R_I<imul_r, DX>, POP_R<DX>, R_R<add_rr, AX, DX>, POP_R<BX>,
              STORE_R<BX, AX>>(),
    fusion_of<POP_R<BX>, LOAD_R<AX, BX>, PUSH_R<AX>, POP_R<AX>, R_I<add_ri, AX>, PUSH_R<AX>, POP_R<BX>,
              LOAD_R<AX, BX>>(),
    fusion_of<MOV_R_I<DX>, R_I<imul_r, DX>, POP_R<DX>, R_R<add_rr, DX, AX>, PUSH_R<DX>, MOV_R_I<AX>, POP_R<BX>,
              STORE_R<BX, AX>>(),
    fusion_of<POP_R<DX>, R_R<add_rr, AX, DX>, PUSH_R<AX>, MOV_R_I<AX>, POP_R<DX>, R_R<add_rr, AX, DX>, POP_R<BX>,
              STORE_R<BX, AX>>(),
    fusion_of<POP_R<BX>, STORE_R<BX, AX>, FREE_PART<h_jmp>>(),
    fusion_of<LEA_R<AX, ZERO>, PUSH_R<AX>>(), fusion_of<LEA_R<AX, BP>, PUSH_R<AX>>(),
    // a field through a pointer, a store and its jump, taken from the
    // records and sieve programs after the greedy choice below
    fusion<h_pop_reg, mov_rm, h_push_reg, h_pop_reg, add_ri, h_push_reg, h_pop_reg, mov_rm>(),
    fusion<h_push_reg, h_lea, mov_rm, h_pop_reg, cmp_rr, mov_ri, h_jcc<12>>(),
    fusion<h_lea, h_push_reg, h_lea, h_push_reg>(),
    fusion<h_lea, h_push_reg, mov_ri, h_pop_reg, mov_mr>(),
    fusion<h_pop_reg, mov_mr, h_jmp>(),
    fusion<mov_ri, h_pop_reg, mov_mr>(),
    fusion<add_rr, h_pop_reg, mov_mr, h_jmp>(),
    // the checks of -r: an index against its bounds (ja to the failure),
    // a sum, difference or product and jo
    fusion<h_lea, mov_rm, sub_ri, cmp_ri, h_jcc<7>>(),
    fusion<mov_rm, sub_ri, cmp_ri, h_jcc<7>>(),
    fusion<sub_ri, cmp_ri, h_jcc<7>>(),
    fusion<cmp_ri, h_jcc<7>>(),
    fusion<h_pop_reg, add_rr, h_jcc<0>>(),
    fusion<h_pop_reg, sub_rr, h_jcc<0>>(),
    fusion<h_pop_reg, imul_r, h_jcc<0>>(),
    fusion<add_rr, h_jcc<0>>(),
    fusion<sub_rr, h_jcc<0>>(),
    fusion<imul_r, h_jcc<0>>(),
    // a field through a pointer that _check_pointer checks
    fusion<h_pop_reg, mov_rm, h_call_library, h_push_reg, h_pop_reg, add_ri, h_push_reg, h_pop_reg>(),
    fusion<h_pop_reg, mov_rm, h_call_library, h_push_reg, h_pop_reg, add_rm, h_push_reg, h_pop_reg>(),
    fusion<h_pop_reg, mov_rm, h_call_library, h_push_reg>(),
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
const FUSION* longest_run(const INSN* plain, uint32_t k, uint32_t end) {
  const FUSION* best = nullptr;
  for (const FUSION& f : fusions) {
    if (k + f.count > end || (best && f.count <= best->count)) continue;
    int n = 0;
    while (n < f.count && plain[k + n].fn == f.parts[n] && has_operands(plain[k + n], f.ops[n])) n++;
    if (n == f.count) best = &f;
  }
  return best;
}

}  // namespace

void fuse_runs(INSN* code, uint32_t first, uint32_t end) {
  std::vector<INSN> plain(code + first, code + end);
  for (uint32_t k = first; k < end; k++) {
    code[k].single = code[k].fn;
    if (const FUSION* f = longest_run(plain.data() - first, k, end)) {
      code[k].fn = f->fused;
      code[k].steps = uint8_t(f->count);
    }
  }
}
