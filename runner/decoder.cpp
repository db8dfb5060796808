// The decoder: checks the operands of each instruction as the loader read
// them and picks the handler made for its operand width and places from
// the operand-form tables below, before the program runs.
#include <string>

#include "handlers.h"
#include "isa.h"

namespace {

// ---- the operand-form tables ---------------------------------------------------
// The handler of each instruction by its operand width and places.

// Operand forms of the two-operand instructions.
enum FORM { RR, RM, MR, RI, MI, FORM_COUNT };
using FORM_TABLE = HANDLER[2][FORM_COUNT];

template <class OP, int W>
constexpr void fill_forms(HANDLER* row) {
  row[RR] = h_binary<OP, W, REG_A, REG_B>;
  row[RM] = h_binary<OP, W, REG_A, MEMORY>;
  row[MR] = h_binary<OP, W, MEMORY, REG_B>;
  row[RI] = h_binary<OP, W, REG_A, IMMEDIATE>;
  row[MI] = h_binary<OP, W, MEMORY, IMMEDIATE>;
}
template <class OP>
struct FORMS {
  FORM_TABLE t;
  constexpr FORMS() : t() {
    fill_forms<OP, 1>(t[0]);
    fill_forms<OP, 2>(t[1]);
  }
};

constexpr FORMS<OP_MOV> mov_forms;
constexpr FORMS<OP_ADD> add_forms;
constexpr FORMS<OP_OR> or_forms;
constexpr FORMS<OP_ADC> adc_forms;
constexpr FORMS<OP_SBB> sbb_forms;
constexpr FORMS<OP_AND> and_forms;
constexpr FORMS<OP_SUB> sub_forms;
constexpr FORMS<OP_XOR> xor_forms;
constexpr FORMS<OP_CMP> cmp_forms;
constexpr FORMS<OP_TEST> test_forms;

// Handlers of one-operand instructions: [width][register or memory].
using UNARY_TABLE = HANDLER[2][2];
#define UNARY_HANDLERS(name, h) const UNARY_TABLE name = {{h<1, REG_A>, h<1, MEMORY>}, {h<2, REG_A>, h<2, MEMORY>}}
UNARY_HANDLERS(inc_table, h_inc);
UNARY_HANDLERS(dec_table, h_dec);
UNARY_HANDLERS(neg_table, h_neg);
UNARY_HANDLERS(not_table, h_not);
UNARY_HANDLERS(mul_table, h_mul);
UNARY_HANDLERS(imul_table, h_imul);
UNARY_HANDLERS(div_table, h_div);
UNARY_HANDLERS(idiv_table, h_idiv);
#undef UNARY_HANDLERS

// Shift handlers: [kind][width][register or memory][by 1 or by cl].
using SHIFT_TABLE = HANDLER[2][2][2];
template <int K>
struct SHIFT_ROW {
  SHIFT_TABLE h = {{{h_shift<K, 1, REG_A, false>, h_shift<K, 1, REG_A, true>},
                    {h_shift<K, 1, MEMORY, false>, h_shift<K, 1, MEMORY, true>}},
                   {{h_shift<K, 2, REG_A, false>, h_shift<K, 2, REG_A, true>},
                    {h_shift<K, 2, MEMORY, false>, h_shift<K, 2, MEMORY, true>}}};
};
const SHIFT_ROW<ROL> rol_row;
const SHIFT_ROW<ROR> ror_row;
const SHIFT_ROW<RCL> rcl_row;
const SHIFT_ROW<RCR> rcr_row;
const SHIFT_ROW<SHL> shl_row;
const SHIFT_ROW<SHR> shr_row;
const SHIFT_ROW<SAR> sar_row;

// The tables of the mnemonics that share a form.
template <class TABLE>
struct BY_MNEMONIC {
  MNEMONIC mn;
  const TABLE* table;
};
template <class TABLE, size_t N>
const TABLE* table_of(const BY_MNEMONIC<TABLE> (&rows)[N], MNEMONIC mn) {
  for (const BY_MNEMONIC<TABLE>& row : rows)
    if (row.mn == mn) return row.table;
  return nullptr;
}
const BY_MNEMONIC<FORM_TABLE> binary_tables[] = {{M_MOV, &mov_forms.t},  {M_ADD, &add_forms.t}, {M_OR, &or_forms.t},
                                                 {M_ADC, &adc_forms.t},  {M_SBB, &sbb_forms.t}, {M_AND, &and_forms.t},
                                                 {M_SUB, &sub_forms.t},  {M_XOR, &xor_forms.t}, {M_CMP, &cmp_forms.t},
                                                 {M_TEST, &test_forms.t}};
const BY_MNEMONIC<UNARY_TABLE> unary_tables[] = {{M_INC, &inc_table}, {M_DEC, &dec_table},  {M_NEG, &neg_table},
                                                 {M_NOT, &not_table}, {M_MUL, &mul_table},  {M_IMUL, &imul_table},
                                                 {M_DIV, &div_table}, {M_IDIV, &idiv_table}};
const BY_MNEMONIC<SHIFT_TABLE> shift_tables[] = {{M_ROL, &rol_row.h}, {M_ROR, &ror_row.h}, {M_RCL, &rcl_row.h},
                                                 {M_RCR, &rcr_row.h}, {M_SHL, &shl_row.h}, {M_SHR, &shr_row.h},
                                                 {M_SAR, &sar_row.h}};

const HANDLER jcc_table[16] = {h_jcc<0>, h_jcc<1>, h_jcc<2>,  h_jcc<3>,  h_jcc<4>,  h_jcc<5>,  h_jcc<6>,  h_jcc<7>,
                               h_jcc<8>, h_jcc<9>, h_jcc<10>, h_jcc<11>, h_jcc<12>, h_jcc<13>, h_jcc<14>, h_jcc<15>};

// String handlers: [kind][width][no prefix, rep/repe, repne].
template <int K>
struct STRING_ROW {
  HANDLER h[2][3] = {{h_string<K, 1>, h_rep<K, 1, REP_E>, h_rep<K, 1, REP_NE>},
                     {h_string<K, 2>, h_rep<K, 2, REP_E>, h_rep<K, 2, REP_NE>}};
};
const STRING_ROW<S_MOVS> movs_row;
const STRING_ROW<S_CMPS> cmps_row;
const STRING_ROW<S_STOS> stos_row;
const STRING_ROW<S_LODS> lods_row;
const STRING_ROW<S_SCAS> scas_row;

struct NO_OPERAND {
  MNEMONIC mn;
  HANDLER h;
};
const NO_OPERAND no_operand[] = {{M_CBW, h_cbw},     {M_CWD, h_cwd},   {M_CLD, h_cld},   {M_STD, h_std},
                                 {M_CLC, h_clc},     {M_STC, h_stc},   {M_CMC, h_cmc},   {M_NOP, h_nop},
                                 {M_PUSHF, h_pushf}, {M_POPF, h_popf}, {M_LAHF, h_lahf}, {M_SAHF, h_sahf}};

// ---- operand helpers of the decoder ---------------------------------------------

using K = OPERAND_KIND;

// The byte offset of byte register n (al cl dl bl ah ch dh bh) in the
// register file.
uint8_t byte_reg_offset(int n) { return uint8_t((n & 3) * 2 + (n >> 2)); }

void set_memory(INSN& out, const OPERAND& o) {
  out.m1 = uint8_t(o.base[0]);
  out.m2 = uint8_t(o.base[1]);
  out.seg = uint8_t(o.seg);
  out.disp = uint16_t(o.value);
}

uint8_t reg_field(const OPERAND& o) { return o.size == 1 ? byte_reg_offset(o.reg) : uint8_t(o.reg); }

bool is_rm(const OPERAND& o) { return o.kind == K::REG || o.kind == K::MEM; }

// The width of a two-operand instruction, or an error text.
std::string operand_width(const OPERAND& d, const OPERAND& s, int& width) {
  int wd = d.size, ws = s.kind == K::IMM ? 0 : s.size;
  if (wd && ws && wd != ws) return "operand sizes do not match";
  width = wd ? wd : ws;
  if (width == 0) return "operand size unknown: write BYTE PTR or WORD PTR";
  if (width != 1 && width != 2) return "operand must be a byte or a word";
  if (s.kind == K::IMM) {
    int32_t v = s.value;
    if (width == 1 ? (v < -128 || v > 255) : (v < -32768 || v > 65535)) return "immediate value out of range";
  }
  return "";
}

std::string decode_binary(const PARSED_INSN& in, INSN& out) {
  const OPERAND& d = in.ops[0];
  const OPERAND& s = in.ops[1];
  if (in.mnemonic == M_MOV && (d.kind == K::SREG || s.kind == K::SREG)) {
    if (d.kind == K::SREG && s.kind == K::SREG) return "no move between segment registers";
    const OPERAND& sreg = d.kind == K::SREG ? d : s;
    const OPERAND& other = d.kind == K::SREG ? s : d;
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
  FORM form;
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
  if (in.mnemonic == M_SUB && form == RI && width == 2 && d.reg == SP) {
    out.fn = h_sub_sp_imm;
    return "";
  }
  out.fn = (*table_of(binary_tables, in.mnemonic))[width - 1][form];
  return "";
}

std::string decode_unary(const PARSED_INSN& in, INSN& out) {
  if (in.ops.size() != 1) return "one operand expected";
  const OPERAND& d = in.ops[0];
  if (!is_rm(d)) return "register or memory operand expected";
  if (d.size != 1 && d.size != 2) return "operand size unknown: write BYTE PTR or WORD PTR";
  if (d.kind == K::REG)
    out.a = reg_field(d);
  else
    set_memory(out, d);
  out.fn = (*table_of(unary_tables, in.mnemonic))[d.size - 1][d.kind == K::MEM];
  return "";
}

std::string decode_shift(const PARSED_INSN& in, INSN& out) {
  if (in.ops.size() != 2) return "two operands expected";
  const OPERAND& d = in.ops[0];
  const OPERAND& c = in.ops[1];
  bool by_cl = c.kind == K::REG && c.size == 1 && c.reg == 1;
  if (!by_cl && !(c.kind == K::IMM && c.value == 1)) return "the 8086 shifts by 1 or by cl";
  if (!is_rm(d)) return "register or memory operand expected";
  if (d.size != 1 && d.size != 2) return "operand size unknown: write BYTE PTR or WORD PTR";
  if (d.kind == K::REG)
    out.a = reg_field(d);
  else
    set_memory(out, d);
  out.fn = (*table_of(shift_tables, in.mnemonic))[d.size - 1][d.kind == K::MEM][by_cl];
  return "";
}

std::string decode_stack(const PARSED_INSN& in, INSN& out) {
  if (in.ops.size() != 1) return "one operand expected";
  const OPERAND& o = in.ops[0];
  bool push = in.mnemonic == M_PUSH;
  if (o.kind == K::SREG) {
    if (!push && o.reg == CS) return "pop cs is not allowed";
    out.b = uint8_t(o.reg);
    out.fn = push ? h_push_sreg : h_pop_sreg;
    return "";
  }
  if (o.kind == K::IMM) return "the 8086 cannot push an immediate value";
  if (!is_rm(o)) return "register or memory operand expected";
  if (o.size && o.size != 2) return "only words go on the stack";
  if (o.kind == K::REG) {
    out.a = uint8_t(o.reg);
    out.fn = !push ? h_pop_reg : o.reg == SP ? h_push_sp : h_push_reg;
  } else {
    set_memory(out, o);
    out.fn = push ? h_push_mem : h_pop_mem;
  }
  return "";
}

// jmp, call, the conditional jumps and the loops.
std::string decode_transfer(const PARSED_INSN& in, INSN& out) {
  MNEMONIC mn = in.mnemonic;
  if (in.ops.size() != 1) return "one operand expected";
  const OPERAND& o = in.ops[0];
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
      default:
        out.fn = h_loopne;
        break;
    }
    return "";
  }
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

std::string decode_port(const PARSED_INSN& in, INSN& out) {
  if (in.ops.size() != 2) return "two operands expected";
  bool is_in = in.mnemonic == M_IN;
  const OPERAND& acc = is_in ? in.ops[0] : in.ops[1];
  const OPERAND& port = is_in ? in.ops[1] : in.ops[0];
  if (acc.kind != K::REG || acc.reg != 0) return "the accumulator al or ax expected";
  bool dx = port.kind == K::REG && port.size == 2 && port.reg == DX;
  if (!dx && !(port.kind == K::IMM && port.value >= 0 && port.value <= 255)) return "port dx or 0 to 255 expected";
  out.imm = uint16_t(port.value);
  static const HANDLER ins[2][2] = {{h_in<1, false>, h_in<1, true>}, {h_in<2, false>, h_in<2, true>}};
  static const HANDLER outs[2][2] = {{h_out<1, false>, h_out<1, true>}, {h_out<2, false>, h_out<2, true>}};
  out.fn = (is_in ? ins : outs)[acc.size - 1][dx];
  return "";
}

std::string decode_string(const PARSED_INSN& in, INSN& out) {
  MNEMONIC mn = in.mnemonic;
  int width = (mn - M_MOVSB) % 2 == 0 ? 1 : 2;
  int kind = (mn - M_MOVSB) / 2;  // movs cmps stos lods scas
  bool compares = kind == S_CMPS || kind == S_SCAS;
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
  const HANDLER(*rows[])[3] = {movs_row.h, cmps_row.h, stos_row.h, lods_row.h, scas_row.h};
  out.fn = rows[kind][width - 1][rep];
  return "";
}

}  // namespace

std::string decode_insn(const PARSED_INSN& in, INSN& out) {
  out = INSN{};
  out.fn = h_nop;
  MNEMONIC mn = in.mnemonic;
  if (in.prefix != M_NOP && !is_string_op(mn)) return "rep prefix without a string instruction";
  if (is_string_op(mn)) return decode_string(in, out);
  for (const NO_OPERAND& n : no_operand) {
    if (n.mn != mn) continue;
    if (!in.ops.empty()) return "no operands expected";
    out.fn = n.h;
    return "";
  }
  if (table_of(binary_tables, mn)) {
    if (in.ops.size() != 2) return "two operands expected";
    return decode_binary(in, out);
  }
  if (table_of(unary_tables, mn)) return decode_unary(in, out);
  if (table_of(shift_tables, mn)) return decode_shift(in, out);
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
      const OPERAND& a = in.ops[0];
      const OPERAND& b = in.ops[1];
      const OPERAND& reg = a.kind == K::REG ? a : b;
      const OPERAND& other = a.kind == K::REG ? b : a;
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
