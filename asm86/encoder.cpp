// The 8086 encoder. Where the text leaves a choice of encodings open it
// takes the one the Microsoft Macro Assembler takes: the accumulator forms
// (mov ax with a direct address, the arithmetic with al or ax and an
// immediate), the sign-extended byte immediate for a word elsewhere, the
// register forms of inc, dec, push, pop and xchg with ax, "reg, r/m" for two
// registers, the shortest displacement for an address of registers and a
// number, and always the full word for a value that a linker or loader
// fixes (a data or code label's offset, a segment number).
#include "encoder.h"

#include "loader.h"

namespace {

using K = OPERAND_KIND;

class EMITTER {
 public:
  explicit EMITTER(ENCODING& out) : out_(out) {}
  void byte(uint32_t b) { out_.bytes.push_back(uint8_t(b)); }
  void word(uint32_t w) {
    byte(w);
    byte(w >> 8);
  }
  void frame_word(uint32_t w) {
    out_.frames.push_back(uint32_t(out_.bytes.size()));
    word(w);
  }
  size_t size() const { return out_.bytes.size(); }

 private:
  ENCODING& out_;
};

bool fits_signed_byte(int32_t v) {
  int16_t s = int16_t(uint16_t(v));
  return s >= -128 && s <= 127;
}

bool is_fixed_up(const OPERAND& o) { return o.fixup != FIXUP::NONE; }

// The value of an immediate or displacement with its fixup applied.
uint32_t value_of(const OPERAND& o, const CODE_MAP& map) {
  switch (o.fixup) {
    case FIXUP::CODE:
      return map.offsets[uint32_t(o.value) - FIRST_CODE];
    case FIXUP::GROUP_FRAME:
      return uint32_t(o.value - DGROUP_SEGMENT + map.group_paragraph);
    case FIXUP::CODE_FRAME:
      return uint32_t(o.value - CODE_SEGMENT);
    default:
      return uint32_t(o.value);
  }
}

// An immediate of `width` bytes.
void immediate(EMITTER& e, const OPERAND& o, int width, const CODE_MAP& map) {
  uint32_t v = value_of(o, map);
  if (o.fixup == FIXUP::GROUP_FRAME || o.fixup == FIXUP::CODE_FRAME)
    e.frame_word(v);
  else if (width == 1)
    e.byte(v);
  else
    e.word(v);
}

// The segment override prefix a memory operand needs, if any.
void segment_prefix(EMITTER& e, const OPERAND& m) {
  if (m.kind == K::MEM && m.seg != default_segment(m.base[0], m.base[1])) e.byte(0x26 + 8 * m.seg);
}

// The ModR/M byte and displacement of `rm` (a register or memory) with the
// reg field `reg`.
void modrm(EMITTER& e, int reg, const OPERAND& rm, const CODE_MAP& map) {
  if (rm.kind == K::REG) {
    e.byte(0xC0 | reg << 3 | rm.reg);
    return;
  }
  int base = ZERO, index = ZERO;
  for (int r : rm.base) {
    if (r == BX || r == BP) base = r;
    if (r == SI || r == DI) index = r;
  }
  uint32_t disp = value_of(rm, map) & 0xFFFF;
  if (base == ZERO && index == ZERO) {  // a direct address
    e.byte(0x06 | reg << 3);
    e.word(disp);
    return;
  }
  int field = index == ZERO ? (base == BX ? 7 : 6) : base == ZERO ? (index == SI ? 4 : 5)
                                                  : (base == BP ? 2 : 0) + (index == DI ? 1 : 0);
  bool bp_alone = base == BP && index == ZERO;
  if (is_fixed_up(rm) || !fits_signed_byte(int32_t(disp))) {
    e.byte(0x80 | reg << 3 | field);
    e.word(disp);
  } else if (disp == 0 && !bp_alone) {
    e.byte(reg << 3 | field);
  } else {
    e.byte(0x40 | reg << 3 | field);
    e.byte(disp);
  }
}

// An instruction of opcode `op` (width bit included) with a ModR/M operand.
void with_modrm(EMITTER& e, uint32_t op, int reg, const OPERAND& rm, const CODE_MAP& map) {
  segment_prefix(e, rm);
  e.byte(op);
  modrm(e, reg, rm, map);
}

int width_of(const OPERAND& a, const OPERAND& b) {
  if (a.kind != K::IMM && a.size) return a.size;
  return b.kind != K::IMM ? b.size : 0;
}

bool is_accumulator(const OPERAND& o) { return o.kind == K::REG && o.reg == 0; }
bool is_direct(const OPERAND& o) { return o.kind == K::MEM && o.base[0] == ZERO && o.base[1] == ZERO; }

// add, or, adc, sbb, and, sub, xor, cmp: the 8086's group of eight.
void arithmetic(EMITTER& e, int op, const OPERAND& d, const OPERAND& s, const CODE_MAP& map) {
  int w = width_of(d, s) == 2;
  if (s.kind == K::IMM) {
    if (is_accumulator(d)) {
      e.byte(op * 8 + 4 + w);
      immediate(e, s, w + 1, map);
    } else if (w && !is_fixed_up(s) && fits_signed_byte(s.value)) {
      with_modrm(e, 0x83, op, d, map);
      e.byte(uint32_t(s.value));
    } else {
      with_modrm(e, 0x80 + w, op, d, map);
      immediate(e, s, w + 1, map);
    }
  } else if (d.kind == K::REG) {
    with_modrm(e, op * 8 + 2 + w, d.reg, s, map);
  } else {
    with_modrm(e, op * 8 + w, s.reg, d, map);
  }
}

void move(EMITTER& e, const OPERAND& d, const OPERAND& s, const CODE_MAP& map) {
  if (d.kind == K::SREG) return with_modrm(e, 0x8E, d.reg, s, map);
  if (s.kind == K::SREG) return with_modrm(e, 0x8C, s.reg, d, map);
  int w = width_of(d, s) == 2;
  if (s.kind == K::IMM) {
    if (d.kind == K::REG) {
      e.byte(0xB0 + 8 * w + d.reg);
    } else {
      with_modrm(e, 0xC6 + w, 0, d, map);
    }
    return immediate(e, s, w + 1, map);
  }
  if (is_accumulator(d) && is_direct(s)) {
    segment_prefix(e, s);
    e.byte(0xA0 + w);
    return e.word(value_of(s, map));
  }
  if (is_direct(d) && is_accumulator(s)) {
    segment_prefix(e, d);
    e.byte(0xA2 + w);
    return e.word(value_of(d, map));
  }
  if (d.kind == K::REG)
    with_modrm(e, 0x8A + w, d.reg, s, map);
  else
    with_modrm(e, 0x88 + w, s.reg, d, map);
}

void test(EMITTER& e, const OPERAND& d, const OPERAND& s, const CODE_MAP& map) {
  int w = width_of(d, s) == 2;
  if (s.kind == K::IMM) {
    if (is_accumulator(d)) {
      e.byte(0xA8 + w);
    } else {
      with_modrm(e, 0xF6 + w, 0, d, map);
    }
    return immediate(e, s, w + 1, map);
  }
  const OPERAND& reg = s.kind == K::REG ? s : d;
  const OPERAND& rm = s.kind == K::REG ? d : s;
  with_modrm(e, 0x84 + w, reg.reg, rm, map);
}

void exchange(EMITTER& e, const OPERAND& a, const OPERAND& b, const CODE_MAP& map) {
  int w = width_of(a, b) == 2;
  if (w && a.kind == K::REG && b.kind == K::REG && (a.reg == AX || b.reg == AX)) {
    e.byte(0x90 + (a.reg == AX ? b.reg : a.reg));
    return;
  }
  const OPERAND& reg = a.kind == K::REG ? a : b;
  const OPERAND& rm = a.kind == K::REG ? b : a;
  with_modrm(e, 0x86 + w, reg.reg, rm, map);
}

// The reg field of the unary group F6/F7 and of the shift group D0 to D3.
int unary_field(MNEMONIC m) {
  switch (m) {
    case M_NOT: return 2;
    case M_NEG: return 3;
    case M_MUL: return 4;
    case M_IMUL: return 5;
    case M_DIV: return 6;
    case M_IDIV: return 7;
    case M_ROL: return 0;
    case M_ROR: return 1;
    case M_RCL: return 2;
    case M_RCR: return 3;
    case M_SHL: return 4;
    case M_SHR: return 5;
    case M_SAR: return 7;
    default: return -1;
  }
}

struct SIMPLE {
  MNEMONIC mn;
  uint8_t op;
};
const SIMPLE simple[] = {{M_CBW, 0x98},   {M_CWD, 0x99},   {M_CLD, 0xFC},   {M_STD, 0xFD},   {M_CLC, 0xF8},
                         {M_STC, 0xF9},   {M_CMC, 0xF5},   {M_NOP, 0x90},   {M_PUSHF, 0x9C}, {M_POPF, 0x9D},
                         {M_LAHF, 0x9F},  {M_SAHF, 0x9E},  {M_MOVSB, 0xA4}, {M_MOVSW, 0xA5}, {M_CMPSB, 0xA6},
                         {M_CMPSW, 0xA7}, {M_STOSB, 0xAA}, {M_STOSW, 0xAB}, {M_LODSB, 0xAC}, {M_LODSW, 0xAD},
                         {M_SCASB, 0xAE}, {M_SCASW, 0xAF}};

// The short-only jumps: jcxz and the loops.
uint8_t short_only(MNEMONIC m) {
  switch (m) {
    case M_JCXZ: return 0xE3;
    case M_LOOP: return 0xE2;
    case M_LOOPE: return 0xE1;
    case M_LOOPNE: return 0xE0;
    default: return 0;
  }
}

int32_t distance(const OPERAND& target, uint32_t from, const CODE_MAP& map) {
  return int32_t(map.offsets[uint32_t(target.value) - FIRST_CODE]) - int32_t(from);
}

std::string transfer(EMITTER& e, const PARSED_INSN& in, uint32_t at, JUMP_FORM form, const CODE_MAP& map) {
  const OPERAND& o = in.ops[0];
  MNEMONIC mn = in.mnemonic;
  if (o.kind == K::LIBRARY) return "library routine not linked in";
  if (o.kind != K::LABEL) {  // jmp or call through a register or a word in memory
    with_modrm(e, 0xFF, mn == M_JMP ? 4 : 2, o, map);
    return "";
  }
  if (mn == M_CALL) {
    e.byte(0xE8);
    e.word(uint32_t(distance(o, at + 3, map)));
    return "";
  }
  if (uint8_t op = short_only(mn)) {
    int32_t d = distance(o, at + 2, map);
    e.byte(op);  // two bytes even when it does not reach, so that the layout holds
    e.byte(uint32_t(d));
    if (d < -128 || d > 127) return "jump out of range: " + std::to_string(d) + " bytes, the limit is -128 to 127";
    return "";
  }
  bool jcc = mn == M_JCC;
  if (form == JUMP_FORM::SHORT) {
    e.byte(jcc ? 0x70 + in.cc : 0xEB);
    e.byte(uint32_t(distance(o, at + 2, map)));
  } else if (jcc) {  // the opposite condition jumps over a near jmp
    e.byte(0x70 + (in.cc ^ 1));
    e.byte(3);
    e.byte(0xE9);
    e.word(uint32_t(distance(o, at + 5, map)));
  } else {
    e.byte(0xE9);
    e.word(uint32_t(distance(o, at + 3, map)));
  }
  return "";
}

}  // namespace

bool has_jump_form(const PARSED_INSN& in) {
  return (in.mnemonic == M_JMP || in.mnemonic == M_JCC) && in.ops.size() == 1 && in.ops[0].kind == K::LABEL;
}

std::string encode(const PARSED_INSN& in, uint32_t at, JUMP_FORM form, const CODE_MAP& map, ENCODING& out) {
  out = ENCODING{};
  EMITTER e(out);
  MNEMONIC mn = in.mnemonic;
  if (in.prefix == M_REPNE)
    e.byte(0xF2);
  else if (in.prefix != M_NOP)
    e.byte(0xF3);
  for (const SIMPLE& s : simple)
    if (s.mn == mn) {
      e.byte(s.op);
      return "";
    }
  const std::vector<OPERAND>& ops = in.ops;
  if (mn >= M_ADD && mn <= M_CMP) {
    arithmetic(e, mn - M_ADD, ops[0], ops[1], map);
    return "";
  }
  int field = unary_field(mn);
  switch (mn) {
    case M_MOV:
      move(e, ops[0], ops[1], map);
      return "";
    case M_TEST:
      test(e, ops[0], ops[1], map);
      return "";
    case M_XCHG:
      exchange(e, ops[0], ops[1], map);
      return "";
    case M_LEA:
      e.byte(0x8D);
      modrm(e, ops[0].reg, ops[1], map);
      return "";
    case M_INC:
    case M_DEC:
      if (ops[0].kind == K::REG && ops[0].size == 2)
        e.byte((mn == M_INC ? 0x40 : 0x48) + ops[0].reg);
      else
        with_modrm(e, 0xFE + (ops[0].size == 2), mn == M_INC ? 0 : 1, ops[0], map);
      return "";
    case M_NEG:
    case M_NOT:
    case M_MUL:
    case M_IMUL:
    case M_DIV:
    case M_IDIV:
      with_modrm(e, 0xF6 + (ops[0].size == 2), field, ops[0], map);
      return "";
    case M_ROL:
    case M_ROR:
    case M_RCL:
    case M_RCR:
    case M_SHL:
    case M_SHR:
    case M_SAR: {
      bool by_cl = ops[1].kind == K::REG;
      with_modrm(e, (by_cl ? 0xD2 : 0xD0) + (ops[0].size == 2), field, ops[0], map);
      return "";
    }
    case M_PUSH:
    case M_POP: {
      bool push = mn == M_PUSH;
      const OPERAND& o = ops[0];
      if (o.kind == K::SREG)
        e.byte((push ? 0x06 : 0x07) + 8 * o.reg);
      else if (o.kind == K::REG)
        e.byte((push ? 0x50 : 0x58) + o.reg);
      else
        with_modrm(e, push ? 0xFF : 0x8F, push ? 6 : 0, o, map);
      return "";
    }
    case M_JMP:
    case M_JCC:
    case M_JCXZ:
    case M_LOOP:
    case M_LOOPE:
    case M_LOOPNE:
    case M_CALL:
      return transfer(e, in, at, form, map);
    case M_RET:
      if (ops.empty()) {
        e.byte(0xC3);
      } else {
        e.byte(0xC2);
        e.word(uint32_t(ops[0].value));
      }
      return "";
    case M_INT:
      if (ops[0].value == 3) {
        e.byte(0xCC);
      } else {
        e.byte(0xCD);
        e.byte(uint32_t(ops[0].value));
      }
      return "";
    case M_IN:
    case M_OUT: {
      bool is_in = mn == M_IN;
      const OPERAND& acc = is_in ? ops[0] : ops[1];
      const OPERAND& port = is_in ? ops[1] : ops[0];
      int w = acc.size == 2;
      if (port.kind == K::REG) {
        e.byte((is_in ? 0xEC : 0xEE) + w);
      } else {
        e.byte((is_in ? 0xE4 : 0xE6) + w);
        e.byte(uint32_t(port.value));
      }
      return "";
    }
    default:
      return "instruction not supported";
  }
}
