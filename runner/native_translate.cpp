// The translation of a loaded program into C.
//
// Each routine of the program (native_analysis.h) becomes a C function:
// jumps inside its body are gotos, a near call is a C call, and ret returns
// the number it pops. A caller goes on after the call only when that number
// is its own next instruction; any other number (a GOTO out of a routine, a
// return address the program changed) is passed up from caller to caller
// to the first routine that has that place among its "resume" places (the
// places after its calls and those that other routines jump to), and at
// the top the routine with that place is entered there, or the interpreter
// runs from it.
//
// The registers, lazy flags and steps left are kept in C variables as
// run86's handlers keep them in the machine (run86_native.h); the memory is
// run86's. The steps are counted per straight piece of code before it
// runs. Where too few are left, at an instruction that fails (a push below
// the stack limit, a division that fails) and at the rare instructions, the
// interpreter or the instruction's own handler takes over with the
// machine's state, so that the limit, the messages and the statuses are
// run86's own.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "native.h"
#include "native_abi.h"
#include "native_analysis.h"

const char* const TRANSLATOR_VERSION = "5";

// A region's steps fit in the count that the interpreter leaves the
// translated code (and that the library's work is checked against).
static_assert(MAX_REGION_STEPS <= NATIVE_MAX_REGION, "a region takes more steps than a hand-back leaves");

namespace {

using K = OPERAND_KIND;

const char* const WORD_REGS[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
const char* const SEG_NAMES[] = {"ES", "CS", "SS", "DS"};

// The C variables of each part of the state: name, type.
struct PART_VARIABLE {
  PARTS part;
  const char* name;
  const char* type;
};
const PART_VARIABLE part_variables[] = {
    {reg_part(AX), "ax", "uint16_t"},    {reg_part(CX), "cx", "uint16_t"},   {reg_part(DX), "dx", "uint16_t"},
    {reg_part(BX), "bx", "uint16_t"},    {reg_part(SP), "sp", "uint16_t"},   {reg_part(BP), "bp", "uint16_t"},
    {reg_part(SI), "si", "uint16_t"},    {reg_part(DI), "di", "uint16_t"},   {P_FLAGS, "fop", "uint8_t"},
    {P_FLAGS, "fwide", "uint8_t"},       {P_FLAGS, "fa", "uint32_t"},        {P_FLAGS, "fb", "uint32_t"},
    {P_FLAGS, "fres", "uint32_t"},       {P_FLAGS, "kept", "uint16_t"},      {P_DF, "df", "uint8_t"},
    {P_LIMIT, "limit", "uint16_t"},
};

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%Xu", v);
  return b;
}

// Stores of the routine's copies of `parts` into the shared state (the
// steps left always), and the loads back.
std::string save_code(PARTS parts) {
  std::string c;
  for (const PART_VARIABLE& v : part_variables)
    if (parts & v.part) c += std::string("g_") + v.name + " = " + v.name + "; ";
  return c + "g_left = left;";
}
std::string load_code(PARTS parts) {
  std::string c;
  for (const PART_VARIABLE& v : part_variables)
    if (parts & v.part) c += std::string(v.name) + " = g_" + v.name + "; ";
  return c + "left = g_left;";
}

struct BINARY_OP {
  MNEMONIC mn;
  const char* flags;   // the lazy flag kind
  const char* result;  // of a and b
  bool writes;
};
const BINARY_OP binary_ops[] = {
    {M_ADD, "F_ADD", "a + b", true},  {M_ADC, "F_ADD", "a + b + carry()", true},
    {M_SUB, "F_SUB", "a - b", true},  {M_SBB, "F_SBB", "a - b - carry()", true},
    {M_CMP, "F_SUB", "a - b", false}, {M_AND, "F_LOGIC", "a & b", true},
    {M_OR, "F_LOGIC", "a | b", true}, {M_XOR, "F_LOGIC", "a ^ b", true},
    {M_TEST, "F_LOGIC", "a & b", false},
};

// mul, imul, div and idiv by width: $O stands for the operand, $F for the
// code of a failing instruction; the flags of mul and imul where they are read.
struct ARITH_FORM {
  MNEMONIC mn;
  int width;
  const char* code;
  const char* flags;
};
const ARITH_FORM arith_forms[] = {
    {M_MUL, 2, "uint32_t p = (uint32_t)ax * $O; ax = (uint16_t)p; dx = (uint16_t)(p >> 16);",
     "mul_flags((p >> 16) != 0, p, 1);"},
    {M_MUL, 1, "uint32_t p = (uint32_t)LO(ax) * $O; ax = (uint16_t)p;", "mul_flags((p >> 8) != 0, p, 0);"},
    {M_IMUL, 2, "int32_t p = (int32_t)(int16_t)ax * (int16_t)$O; ax = (uint16_t)p; dx = (uint16_t)((uint32_t)p >> 16);",
     "mul_flags(p != (int16_t)p, (uint32_t)p, 1);"},
    {M_IMUL, 1, "int32_t p = (int32_t)(int8_t)LO(ax) * (int8_t)$O; ax = (uint16_t)p;",
     "mul_flags(p != (int8_t)p, (uint32_t)p, 0);"},
    {M_DIV, 2,
     "uint32_t b = $O; if (!b) $F uint32_t nn = (uint32_t)dx << 16 | ax, q = nn / b; if (q > 0xFFFFu) $F "
     "ax = (uint16_t)q; dx = (uint16_t)(nn % b);",
     ""},
    {M_DIV, 1,
     "uint32_t b = $O; if (!b) $F uint32_t nn = ax, q = nn / b; if (q > 0xFFu) $F ax = (uint16_t)((nn % b) << 8 | q);",
     ""},
    // idiv truncates toward zero, the remainder takes the dividend's sign
    {M_IDIV, 2,
     "int32_t b = (int16_t)$O; if (!b) $F int32_t nn = (int32_t)((uint32_t)dx << 16 | ax); if (b == -1 && nn == "
     "INT32_MIN) $F int32_t q = nn / b; if (q > 32767 || q < -32768) $F ax = (uint16_t)q; dx = (uint16_t)(nn % b);",
     ""},
    {M_IDIV, 1,
     "int32_t b = (int8_t)$O; if (!b) $F int32_t nn = (int16_t)ax, q = nn / b; if (q > 127 || q < -128) $F "
     "ax = (uint16_t)((uint8_t)(nn % b) << 8 | (uint8_t)q);",
     ""},
};

const ARITH_FORM& arith_form(MNEMONIC mn, int width) {
  for (const ARITH_FORM& f : arith_forms)
    if (f.mn == mn && f.width == width) return f;
  return arith_forms[0];
}

// `pattern` with $O and $F put in.
std::string fill(const std::string& pattern, const std::string& operand, const std::string& fail) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); i++) {
    if (pattern[i] == '$' && i + 1 < pattern.size() && (pattern[i + 1] == 'O' || pattern[i + 1] == 'F')) {
      out += pattern[++i] == 'O' ? operand : fail;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

const BINARY_OP* binary_op(MNEMONIC mn) {
  for (const BINARY_OP& b : binary_ops)
    if (b.mn == mn) return &b;
  return nullptr;
}

std::string address(const OPERAND& o) {
  std::string e;
  for (int base : o.base)
    if (base != ZERO) e += std::string(WORD_REGS[base]) + " + ";
  return "(uint16_t)(" + e + hex(uint16_t(o.value)) + ")";
}

// A word access that the region's test covers needs no test of its own.
const char* word_access(bool safe, bool write) { return safe ? (write ? "ST16(" : "LD16(") : (write ? "WR16(" : "RD16("); }

std::string load(const OPERAND& o, int width, bool safe = false) {
  switch (o.kind) {
    case K::REG:
      if (width == 2) return WORD_REGS[o.reg];
      return std::string(o.reg & 4 ? "HI(" : "LO(") + WORD_REGS[o.reg & 3] + ")";
    case K::MEM:
      return std::string(width == 2 ? word_access(safe, false) : "RD8(") + SEG_NAMES[o.seg] + ", " + address(o) + ")";
    case K::IMM:
      return hex(width == 2 ? uint16_t(o.value) : uint8_t(o.value));
    default:
      return "0";
  }
}

std::string store(const OPERAND& o, int width, const std::string& value, bool safe = false) {
  if (o.kind == K::REG) {
    if (width == 2) return std::string(WORD_REGS[o.reg]) + " = (uint16_t)(" + value + ");";
    return std::string(o.reg & 4 ? "SETHI(" : "SETLO(") + WORD_REGS[o.reg & 3] + ", " + value + ");";
  }
  return std::string(width == 2 ? word_access(safe, true) : "WR8(") + SEG_NAMES[o.seg] + ", " + address(o) + ", " +
         value + ");";
}

std::string c_string(const std::string& bytes) {
  std::string s = "\"";
  int column = 0;
  for (unsigned char c : bytes) {
    if (c == '\\' || c == '"') {
      s += '\\';
      s += char(c);
    } else if (c >= 32 && c < 127 && c != '?') {
      s += char(c);
    } else {
      char b[8];
      std::snprintf(b, sizeof b, "\\%03o", c);
      s += b;
    }
    if (c == '\n' || ++column >= 100) {
      s += "\"\n\"";
      column = 0;
    }
  }
  return s + "\"";
}

class TRANSLATOR {
 public:
  TRANSLATOR(const PROGRAM& p) : p_(p), a_(analyse_program(p)) {}
  std::string run(const std::string& text, const std::string& name);

 private:
  const PROGRAM& p_;
  ANALYSIS a_;
  std::ostringstream out_;
  size_t stop_count_ = 0;
  // while a routine is written: the parts its copies may differ in where
  // it hands the run over and where it goes to another place
  PARTS handover_dirty_ = 0, resume_dirty_ = 0;

  // while a routine is written: the stack words that a pop or a real's
  // call reads and a push of the same straight piece left ((slot, offset
  // from sp) -> push slot), and those pushes
  std::map<std::pair<uint32_t, int32_t>, uint32_t> forwarded_;
  std::set<uint32_t> kept_pushes_;
  // the word at sp + offset that the instruction at `slot` reads
  std::string stack_word(uint32_t slot, const SLOT_INFO& info, int32_t offset) const;
  std::string real_operand(uint32_t slot, const SLOT_INFO& info, int32_t offset) const;

  const PARSED_INSN& insn(uint32_t slot) const { return p_.parsed[slot - FIRST_CODE]; }
  size_t piece_end(const ROUTINE& r, size_t i) const;
  void find_forwarded(const ROUTINE& r);
  void forward_piece(const ROUTINE& r, size_t i, size_t j);
  void emit_routine(ROUTINE& r);
  void emit_insn(const ROUTINE& r, uint32_t slot, int k, int n);
  void emit_call(const ROUTINE& r, uint32_t slot, const std::string& die);
  void emit_dispatchers();
  std::string go(const ROUTINE& r, uint32_t target, PARTS dirty);
  std::string die(const PARSED_INSN& in, uint32_t slot, int give) const;
  // the instruction being written: its memory operand needs no test
  bool safe_ = false;
  std::string ld(const OPERAND& o, int width) const { return load(o, width, safe_); }
  std::string st(const OPERAND& o, int width, const std::string& value) const { return store(o, width, value, safe_); }
};

// The C that goes on at `target` from routine r, its copies of `dirty`
// possibly changed.
std::string TRANSLATOR::go(const ROUTINE& r, uint32_t target, PARTS dirty) {
  if (r.inside(target) && a_.is_code(target)) return "goto L" + std::to_string(target) + ";";
  resume_dirty_ |= dirty;
  return "{ X = " + std::to_string(target) + "; goto resume; }";
}

// The code of a failing instruction: its handler runs it again with the
// registers it reads, and ends the run.
std::string TRANSLATOR::die(const PARSED_INSN& in, uint32_t slot, int give) const {
  std::string c = "{ ";
  PARTS regs = effect_of(in).reads;
  for (int r = 0; r < 8; r++)
    if (regs & reg_part(r)) c += "R[" + std::to_string(r) + "] = " + WORD_REGS[r] + "; ";
  return c + "nat_fail(cpu, " + std::to_string(slot) + ", left + " + std::to_string(give) + "); }";
}

void TRANSLATOR::emit_call(const ROUTINE& r, uint32_t slot, const std::string& die_code) {
  const PARSED_INSN& in = insn(slot);
  const OPERAND& t = in.ops[0];
  std::ostream& o = out_;
  const std::string next = std::to_string(slot + 1);
  PARTS dirty = r.dirty.at(slot) | reg_part(SP);
  std::string target;
  if (t.kind == K::LABEL && a_.entries.count(uint32_t(t.value))) {
    uint32_t entry = uint32_t(t.value);
    dirty &= a_.live_in[entry] | reg_part(SP);
    target = "f" + std::to_string(entry) + "(0)";
  } else if (t.kind == K::LABEL) {
    target = "interpret_from(" + std::to_string(t.value) + ")";
  } else {
    target = "call_slot(t)";
  }
  o << "  {";
  if (t.kind != K::LABEL) o << " uint16_t t = " << ld(t, 2) << ";";  // before the push, as the handler does
  if (r.info.at(slot).safe_stack)
    o << "\n  PUSHED(" << next << ");\n";
  else
    o << "\n  PUSH(" << next << ", " << die_code << ");\n";
  if (t.kind == K::REG && t.reg == SP) o << "  t = sp;\n";  // call sp: after it
  o << "  " << save_code(dirty) << "\n  X = " << target << ";\n  " << load_code(r.written) << " }\n"
    << "  if (X != " << next << ") goto resume;\n";
}

void TRANSLATOR::emit_insn(const ROUTINE& r, uint32_t slot, int k, int n) {
  const PARSED_INSN& in = insn(slot);
  const MNEMONIC mn = in.mnemonic;
  const std::string s = std::to_string(slot);
  const std::string throw_give = std::to_string(n - k - 1);
  const std::string fail = die(in, slot, n - k);
  std::ostream& o = out_;
  const int w = width_of(in);
  const char* wide = w == 2 ? "1" : "0";
  const PARTS dirty_after = r.dirty.at(slot) | effect_of(in).writes;
  const SLOT_INFO& info = r.info.at(slot);
  safe_ = info.safe_memory;
  // the lazy flags are set only where a later instruction may read them
  const bool flags = (a_.live_out[slot] & P_FLAGS) != 0;
  auto lazy = [&](const std::string& kind, const std::string& a, const std::string& b, const std::string& res) {
    return flags ? " LAZY(" + kind + ", " + wide + ", " + a + ", " + b + ", " + res + ");" : std::string();
  };
  const std::string next = std::to_string(slot + 1);

  if (runs_by_handler(in)) {
    handover_dirty_ |= dirty_after;  // where its library work takes the steps left, the interpreter goes on
    o << "  " << save_code(r.dirty.at(slot)) << "\n  step_at(" << s << ", " << throw_give << ");\n  "
      << load_code(r.written) << "\n  AFTER_WORK(0, " << next << ", " << throw_give << ");\n";
    return;
  }
  if (in.prefix == M_REP) {
    o << "  REP_MOVSB(DS);\n";
    return;
  }
  if (in.prefix == M_REPE) {
    o << "  REPE_CMPSB(DS);\n";
    return;
  }
  if (const BINARY_OP* b = binary_op(mn)) {
    const OPERAND& d = in.ops[0];
    const OPERAND& src = in.ops[1];
    if (mn == M_SUB && d.kind == K::REG && d.size == 2 && d.reg == SP && src.kind == K::IMM) {
      // sub sp,n checks the stack limit (unless the region's test has)
      std::string imm = hex(uint16_t(src.value));
      o << "  { uint32_t a = sp;";
      if (!info.safe_stack)
        o << " uint32_t top = a == 0 ? 0x10000u : a; if (limit && (" << imm << " > top || top - " << imm
          << " < limit)) " << fail;
      o << lazy("F_SUB", "a", imm, "a - " + imm) << " sp = (uint16_t)(a - " << imm << "); }\n";
      return;
    }
    if (!b->writes && !flags) return;  // a compare whose flags no one reads
    o << "  { uint32_t b = " << ld(src, w) << ", a = " << ld(d, w) << ", r = " << b->result << ";"
      << lazy(b->flags, "a", "b", "r");
    if (b->writes) o << " " << st(d, w, "r");
    o << " }\n";
    return;
  }
  switch (mn) {
    case M_MOV: {
      const OPERAND& d = in.ops[0];
      const OPERAND& src = in.ops[1];
      if (d.kind == K::SREG) {
        handover_dirty_ |= dirty_after;  // where the segment would wrap, the interpreter goes on
        o << "  SEGMENT(" << SEG_NAMES[d.reg] << ", " << ld(src, 2) << ", " << next << ", " << throw_give << ");\n";
      } else if (src.kind == K::SREG) {
        o << "  " << st(d, 2, std::string("sv_") + SEG_NAMES[src.reg]) << "\n";
      } else {
        o << "  " << st(d, w, ld(src, w)) << "\n";
      }
      return;
    }
    case M_LEA:
      o << "  " << WORD_REGS[in.ops[0].reg] << " = " << address(in.ops[1]) << ";\n";
      return;
    case M_XCHG: {
      const OPERAND& reg = in.ops[0].kind == K::REG ? in.ops[0] : in.ops[1];
      const OPERAND& other = in.ops[0].kind == K::REG ? in.ops[1] : in.ops[0];
      o << "  { uint32_t a = " << ld(reg, w) << ", b = " << ld(other, w) << "; " << st(reg, w, "b") << " "
        << st(other, w, "a") << " }\n";
      return;
    }
    case M_INC:
    case M_DEC: {
      const OPERAND& d = in.ops[0];
      bool up = mn == M_INC;
      o << "  { uint32_t a = " << ld(d, w) << ", r = a " << (up ? "+" : "-") << " 1;"
        << (flags ? " kept = carry() ? CF_BIT : 0;" : "") << lazy(up ? "F_INC" : "F_DEC", "a", "1", "r") << " "
        << st(d, w, "r") << " }\n";
      return;
    }
    case M_NEG:
      o << "  { uint32_t a = " << ld(in.ops[0], w) << ", r = 0u - a;" << lazy("F_SUB", "0", "a", "r") << " "
        << st(in.ops[0], w, "r") << " }\n";
      return;
    case M_NOT:
      o << "  " << st(in.ops[0], w, "~" + ld(in.ops[0], w)) << "\n";
      return;
    case M_MUL:
    case M_IMUL:
    case M_DIV:
    case M_IDIV:
      o << "  { " << fill(arith_form(mn, w).code, ld(in.ops[0], w), fail);
      if (flags) o << " " << arith_form(mn, w).flags;
      o << " }\n";
      return;
    case M_CBW:
      o << "  ax = (uint16_t)(int8_t)LO(ax);\n";
      return;
    case M_CWD:
      o << "  dx = (ax & 0x8000u) ? 0xFFFFu : 0;\n";
      return;
    case M_PUSH: {
      const OPERAND& v = in.ops[0];
      std::string value = v.kind == K::SREG                     ? std::string("sv_") + SEG_NAMES[v.reg]
                          : v.kind == K::REG && v.reg == SP ? std::string("sp - 2")  // the value after
                                                            : ld(v, 2);
      if (kept_pushes_.count(slot)) {  // a later pop takes it from here
        o << "  w" << slot << " = (uint16_t)(" << value << ");\n";
        value = "w" + s;
      }
      if (info.safe_stack)
        o << "  PUSHED(" << value << ");\n";
      else
        o << "  PUSH(" << value << ", " << fail << ");\n";
      return;
    }
    case M_POP: {
      const OPERAND& d = in.ops[0];
      o << "  { uint16_t v = " << stack_word(slot, info, 0) << "; sp = (uint16_t)(sp + 2); ";
      if (d.kind == K::SREG) {
        handover_dirty_ |= dirty_after;
        o << "SEGMENT(" << SEG_NAMES[d.reg] << ", v, " << next << ", " << throw_give << ");";
      }
      else
        o << st(d, 2, "v");
      o << " }\n";
      return;
    }
    case M_JMP: {
      const OPERAND& t = in.ops[0];
      if (t.kind == K::LABEL) {
        o << "  " << go(r, uint32_t(t.value), dirty_after) << "\n";
      } else {
        resume_dirty_ |= dirty_after;
        o << "  X = " << ld(t, 2) << "; goto resume;\n";
      }
      return;
    }
    case M_JCC:
      o << "  if (cond(" << in.cc << ")) " << go(r, uint32_t(in.ops[0].value), dirty_after) << "\n";
      return;
    case M_JCXZ:
      o << "  if (cx == 0) " << go(r, uint32_t(in.ops[0].value), dirty_after) << "\n";
      return;
    case M_LOOP:
    case M_LOOPE:
    case M_LOOPNE: {
      const char* extra = mn == M_LOOP ? "" : mn == M_LOOPE ? " && zero_flag()" : " && !zero_flag()";
      o << "  cx = (uint16_t)(cx - 1); if (cx != 0" << extra << ") " << go(r, uint32_t(in.ops[0].value), dirty_after)
        << "\n";
      return;
    }
    case M_CALL:
      if (in.ops[0].kind != K::LIBRARY) {
        emit_call(r, slot, fail);
        return;
      }
      handover_dirty_ |= dirty_after;  // where its work takes the steps left, the interpreter goes on
      if (const char* real = inline_real(in.ops[0].value)) {
        const std::string tail = std::to_string(in.ops[0].value) + ", " + s + ", " + throw_give + ");\n";
        const std::string right = real_operand(slot, info, 0), left = real_operand(slot, info, 4);
        if (std::string(real) == "CONVERT")
          o << "  REAL_CONVERT(" << stack_word(slot, info, 0) << ");\n";
        else if (std::string(real) == "COMPARE")
          o << "  REAL_COMPARE(" << left << ", " << right << ", " << tail;
        else if (real[1] == ',')
          o << "  REAL_BINARY(" << left << ", " << right << ", " << real << ", " << tail;
        else
          o << "  REAL_UNARY(" << right << ", REAL_" << real << ", " << tail;
        return;
      }
      o << "  LIBRARY(" << in.ops[0].value << ", " << s << ", " << throw_give << ");\n";
      return;
    case M_RET:
      o << "  { uint16_t v = " << (info.safe_stack ? "LD16" : "RD16") << "(SS, sp); sp = (uint16_t)(sp + 2";
      if (!in.ops.empty()) o << " + " << hex(uint16_t(in.ops[0].value));
      o << "); " << save_code(dirty_after) << " return v; }\n";
      return;
    case M_CLD:
      o << "  df = 0;\n";
      return;
    case M_STD:
      o << "  df = 1;\n";
      return;
    default:  // nop
      return;
  }
}

bool ends_straight_code(const PARSED_INSN& in) {
  MNEMONIC mn = in.mnemonic;
  return mn == M_JMP || mn == M_RET || mn == M_CALL || is_conditional_jump(mn);
}

// The end of the straight piece from r.slots[i]: the slot after an
// instruction that may jump, or before a label or a region's start.
size_t TRANSLATOR::piece_end(const ROUTINE& r, size_t i) const {
  size_t j = i;
  for (;;) {
    uint32_t s = r.slots[j++];
    if (j == r.slots.size()) return j;
    if (ends_straight_code(insn(s)) || r.slots[j] != s + 1 || r.labels.count(r.slots[j]) ||
        r.regions.count(r.slots[j]))
      return j;
  }
}

// The pops and the calls of real arithmetic done in place in
// r.slots[i..j) that read words a push before them in the piece left, no
// store into memory and no change of ss or of sp but by pushes and pops
// between: they take the pushed values themselves, not the memory (which
// the pushes still write), so that the C compiler need not wait for the
// stores.
void TRANSLATOR::forward_piece(const ROUTINE& r, size_t i, size_t j) {
  std::map<int32_t, uint32_t> pushed;  // offset from sp at the piece's start -> push slot
  int32_t offset = 0;
  for (size_t k = i; k < j; k++) {
    uint32_t s = r.slots[k];
    const PARSED_INSN& in = insn(s);
    const OPERAND* d = in.ops.empty() ? nullptr : &in.ops[0];
    if (in.mnemonic == M_PUSH) {
      offset -= 2;
      pushed.erase(offset - 1);
      pushed.erase(offset + 1);
      pushed[offset] = s;
      continue;
    }
    bool pop_to_register = in.mnemonic == M_POP && d->kind == K::REG && d->reg != SP;
    bool real = in.mnemonic == M_CALL && d->kind == K::LIBRARY && inline_real(int(d->value));
    // the words it reads, from sp on
    for (int32_t k = 0; k < (pop_to_register ? 1 : real ? library_words(int(d->value)) : 0); k++) {
      auto slot = pushed.find(offset + 2 * k);
      if (slot == pushed.end()) continue;
      forwarded_[{s, 2 * k}] = slot->second;
      kept_pushes_.insert(slot->second);
    }
    if (pop_to_register) {
      offset += 2;
      continue;
    }
    bool sets_ss = d && d->kind == K::SREG && d->reg == SS;
    if (stores_memory(in) || sets_ss) pushed.clear();
    if (in.mnemonic == M_POP && d->kind != K::REG) {
      offset += 2;
      continue;
    }
    if (effect_of(in).writes & reg_part(SP)) return;  // sp no longer known from here
  }
}

void TRANSLATOR::find_forwarded(const ROUTINE& r) {
  forwarded_.clear();
  kept_pushes_.clear();
  for (size_t i = 0; i < r.slots.size();) {
    size_t j = piece_end(r, i);
    forward_piece(r, i, j);
    i = j;
  }
}

std::string TRANSLATOR::stack_word(uint32_t slot, const SLOT_INFO& info, int32_t offset) const {
  auto push = forwarded_.find({slot, offset});
  if (push != forwarded_.end()) return "w" + std::to_string(push->second);
  return std::string(info.safe_stack ? "LD16" : "RD16") + "(SS, sp" + (offset ? " + " + std::to_string(offset) : "") +
         ")";
}

// The real at sp + offset that a real's call reads: its words at hand, or
// read from the stack.
std::string TRANSLATOR::real_operand(uint32_t slot, const SLOT_INFO& info, int32_t offset) const {
  if (forwarded_.count({slot, offset}) && forwarded_.count({slot, offset + 2}))
    return "REAL_OF(" + stack_word(slot, info, offset + 2) + ", " + stack_word(slot, info, offset) + ")";
  return std::string("REAL_AT(") + (info.safe_stack ? "LD16" : "RD16") + ", " + std::to_string(offset) + ")";
}

// The test a region's start makes of sp and bp.
std::string region_test(const REGION& region) {
  std::string test;
  const std::pair<const RANGE_TEST*, const char*> regs[] = {{&region.sp, "sp"}, {&region.bp, "bp"}};
  for (const auto& reg : regs) {
    const RANGE_TEST& t = *reg.first;
    if (!region.tested || !t.used) continue;
    if (!test.empty()) test += " && ";
    test += "IN_RANGE(" + std::string(reg.second) + ", " + std::to_string(t.low) + ", " + std::to_string(t.high) + ")";
    if (t.limit) test += " && ABOVE_LIMIT(" + std::string(reg.second) + ", " + std::to_string(t.lowest) + ")";
  }
  return test.empty() ? "1" : test;
}

void TRANSLATOR::emit_routine(ROUTINE& r) {
  std::ostream& o = out_;
  handover_dirty_ = resume_dirty_ = 0;
  std::ostringstream body;
  std::swap(body, out_);
  // straight pieces: from a label or after an instruction that may jump, up
  // to the next such place or region
  find_forwarded(r);
  size_t i = 0;
  while (i < r.slots.size()) {
    size_t j = piece_end(r, i);
    uint32_t first = r.slots[i];
    if (r.labels.count(first) || (i > 0 && r.slots[i - 1] + 1 != first)) out_ << "L" << first << ":\n";
    auto region = r.regions.find(first);
    if (region != r.regions.end()) {
      out_ << "  REGION(" << first << ", " << region->second.max_steps << ", " << region_test(region->second)
           << ");\n";
      handover_dirty_ |= r.dirty.at(first);
    }
    out_ << "  left -= " << (j - i) << ";\n";
    for (size_t k = i; k < j; k++) {
      uint32_t s = r.slots[k];
      const PARSED_INSN& in = insn(s);
      emit_insn(r, s, int(k - i), int(j - i));
      bool next_here = k + 1 < r.slots.size() && r.slots[k + 1] == s + 1;
      if (falls_through(in) && !next_here) out_ << "  " << go(r, s + 1, r.dirty.at(s) | effect_of(in).writes) << "\n";
    }
    i = j;
  }
  std::swap(body, out_);
  o << "\nstatic uint32_t f" << r.entry << "(uint32_t start) {\n  uint32_t X;\n  int64_t G;\n  DEEP(" << r.entry
    << ");\n";
  for (const PART_VARIABLE& v : part_variables) {
    if (r.written & v.part)
      o << "  " << v.type << " " << v.name << " = g_" << v.name << ";\n";
    else
      o << "#define " << v.name << " g_" << v.name << "\n";
  }
  for (uint32_t push : kept_pushes_) o << "  uint16_t w" << push << ";\n";
  o << "  int64_t left = g_left;\n  if (NATIVE_UNLIKELY(start)) { X = start; goto resume; }\n"
    << body.str() << "handover:\n  left += G;\n  " << save_code(handover_dirty_)
    << "\n  X = interpret_from(X);\n  " << load_code(r.written) << "\nresume:\n  switch (X) {\n";
  for (uint32_t s : r.resumes) o << "    case " << s << ": goto L" << s << ";\n";
  o << "    default: break;\n  }\n  " << save_code(resume_dirty_) << "\n  { uint32_t v = call_entry(X);\n"
    << "    if (v != NATIVE_NOT_ENTRY) { " << load_code(r.written) << " X = v; goto resume; } }\n  return X;\n}\n";
  for (const PART_VARIABLE& v : part_variables)
    if (!(r.written & v.part)) o << "#undef " << v.name << "\n";
}

void TRANSLATOR::emit_dispatchers() {
  std::ostream& o = out_;
  o << "\nstatic uint32_t call_entry(uint32_t x) {\n  switch (x) {\n";
  for (uint32_t e : a_.entries) o << "    case " << e << ": return f" << e << "(0);\n";
  o << "    default: return NATIVE_NOT_ENTRY;\n  }\n}\n";
  o << "\nstatic uint32_t call_slot(uint32_t x) {\n  uint32_t v = call_entry(x);\n"
       "  return v != NATIVE_NOT_ENTRY ? v : interpret_from(x);\n}\n";
  // the top: an entry is called, a resume place entered in its routine
  std::map<uint32_t, uint32_t> places;
  for (const ROUTINE& r : a_.routines)
    for (uint32_t s : r.resumes)
      if (!a_.entries.count(s)) places.emplace(s, r.entry);
  // a routine that found the stack too deep for its C call starts anew at
  // the top, where the interpreter runs it at least as far as its next call
  o << "\nstatic uint32_t enter(uint32_t x) {\n  if (x & NATIVE_RESTART) return interpret_from(x & 0xFFFFu);\n"
       "  uint32_t v = call_entry(x);\n  if (v != NATIVE_NOT_ENTRY) return v;\n  switch (x) {\n";
  for (const auto& pl : places) o << "    case " << pl.first << ": return f" << pl.second << "(x);\n";
  o << "    default: return interpret_from(x);\n  }\n}\n";
  o << "\nstatic const uint16_t stops[] = {";
  size_t count = 0;
  for (uint32_t e : a_.entries) o << (count++ % 16 ? " " : "\n  ") << e << ",";
  for (const auto& pl : places) o << (count++ % 16 ? " " : "\n  ") << pl.first << ",";
  o << "\n  0};\n";
  stop_count_ = count;
}

std::string TRANSLATOR::run(const std::string& text, const std::string& name) {
  out_ << "/* " << name << ", translated by run86 (translator " << TRANSLATOR_VERSION << ") */\n"
       << "#include \"run86_native.h\"\n\n";
  for (const ROUTINE& r : a_.routines) out_ << "static uint32_t f" << r.entry << "(uint32_t start);\n";
  out_ << "static uint32_t call_entry(uint32_t x);\nstatic uint32_t call_slot(uint32_t x);\n";
  for (ROUTINE& r : a_.routines) emit_routine(r);
  emit_dispatchers();
  out_ << "\nstatic const char text[] =\n" << c_string(text) << ";\n"
       << "static const char name[] = " << c_string(name) << ";\n"
       << "const NATIVE_PROGRAM run86_native_program = {NATIVE_ABI, text, " << text.size()
       << "u, name, attach, enter, stops, " << stop_count_ << "u};\n";
  return out_.str();
}

}  // namespace

std::string translate_to_c(const PROGRAM& program, const std::string& text, const std::string& name) {
  return TRANSLATOR(program).run(text, name);
}
