// The loader's expressions and operands: the values of data items and of
// instruction operands, with the registers, symbols, EQU names and fixups
// they name, and the operands the decoder is handed.
#include "loader_state.h"

namespace {

// Adds the fixups of `inner` to those of `v`: one segment number at most.
void add_fixups(VALUE& v, const VALUE& inner, uint32_t line) {
  if (inner.data_label) v.data_label = true;
  if (inner.frame == FIXUP::NONE) return;
  if (v.frame != FIXUP::NONE) fail(line, "two segment numbers in one value");
  v.frame = inner.frame;
}

}  // namespace

void LOADER::eval_term(const TOKENS& ts, size_t& i, size_t end, VALUE& v, int sign, bool inside, uint32_t line,
                       int depth) {
  if (i >= end) fail(line, "operand expected");
  const TOKEN& t = ts[i];
  if (is_punct(t, '[') || is_punct(t, '(')) {
    char close = is_punct(t, '[') ? ']' : ')';
    bool bracket = close == ']';
    size_t j = i + 1, level = 1;
    for (; j < end; j++) {
      if (is_punct(ts[j], '[') || is_punct(ts[j], '(')) level++;
      if (is_punct(ts[j], ']') || is_punct(ts[j], ')')) level--;
      if (level == 0) break;
    }
    if (j >= end || !is_punct(ts[j], close)) fail(line, "unbalanced brackets");
    if (sign < 0 && bracket) fail(line, "a memory reference cannot be subtracted");
    VALUE inner;
    size_t k = i + 1;
    if (depth > MAX_NESTING) fail(line, "expression nested too deeply");
    eval_sum(ts, k, j, inner, inside || bracket, line, depth + 1);
    if (bracket) v.memory = true;
    for (int r = 0; r < inner.nregs; r++) {
      if (v.nregs == 2) fail(line, "too many registers in an address");
      v.regs[v.nregs++] = inner.regs[r];
    }
    if (inner.memory) v.memory = true;
    if (inner.size && !v.size) v.size = inner.size;
    if (inner.code || inner.reg) fail(line, "invalid operand in brackets");
    add_fixups(v, inner, line);
    v.disp += sign * inner.disp;
    i = j + 1;
    return;
  }
  if (t.type == TOKEN_KIND::NUMBER) {
    int64_t n;
    if (!parse_integer(t.upper, n)) fail(line, "invalid number " + t.text);
    v.disp += sign * n;
    if (v.disp > MAX_VALUE || v.disp < -MAX_VALUE) fail(line, "value out of range");
    i++;
    return;
  }
  if (t.type == TOKEN_KIND::STRING) {
    if (t.text.empty() || t.text.size() > 2) fail(line, "a character constant has one or two characters");
    int64_t n = 0;
    for (unsigned char c : t.text) n = n << 8 | c;
    v.disp += sign * n;
    i++;
    return;
  }
  if (t.type != TOKEN_KIND::NAME) fail(line, "unexpected " + t.text);
  if (const REG_NAME* r = find_register(t)) {
    if (i + 1 < end && is_punct(ts[i + 1], ':') && r->size == 0) {
      if (v.seg_override >= 0) fail(line, "two segment overrides");
      v.seg_override = r->number;
      i += 2;
      eval_term(ts, i, end, v, sign, inside, line, depth);
      return;
    }
    if (!inside) {
      if (v.reg || v.memory || v.disp || v.code) fail(line, "a register cannot be part of an expression");
      v.reg = r;
      i++;
      return;
    }
    if (sign < 0 || r->size != 2) fail(line, "invalid register in an address: " + t.text);
    if (v.nregs == 2) fail(line, "too many registers in an address");
    v.regs[v.nregs++] = r->number;
    i++;
    return;
  }
  auto it = symbols_.find(t.upper);
  if (it == symbols_.end()) fail(line, "undefined symbol " + t.text);
  const SYMBOL& s = it->second;
  switch (s.kind) {
    case SYM_KIND::EQU: {
      if (depth > MAX_NESTING) fail(line, "EQU " + t.text + " nested too deeply or refers to itself");
      if (++expansions_ > MAX_EXPANSIONS) fail(line, "expression too complex");
      VALUE inner = evaluate(s.equ, line, depth + 1);
      if (inner.reg) fail(line, "EQU " + t.text + " names a register");
      if (inner.code) {
        if (v.code || v.memory || v.disp) fail(line, "a code label cannot be part of an expression");
        v.code = inner.code;
      }
      if (inner.memory && sign < 0) fail(line, "a memory reference cannot be subtracted");
      for (int r = 0; r < inner.nregs; r++) {
        if (v.nregs == 2) fail(line, "too many registers in an address");
        v.regs[v.nregs++] = inner.regs[r];
      }
      if (inner.memory) v.memory = true;
      if (inner.size && !v.size) v.size = inner.size;
      if (inner.seg_override >= 0) v.seg_override = inner.seg_override;
      add_fixups(v, inner, line);
      v.disp += sign * inner.disp;
      if (v.disp > MAX_VALUE || v.disp < -MAX_VALUE) fail(line, "value out of range");
      break;
    }
    case SYM_KIND::DATA:
      if (sign < 0) fail(line, "a data label cannot be subtracted");
      v.memory = true;
      v.data_label = true;
      if (!v.size) v.size = s.size;
      v.disp += group_offset(s);
      break;
    case SYM_KIND::CODE:
    case SYM_KIND::LIBRARY:
      if (sign < 0 || v.code || v.memory || v.disp || v.nregs)
        fail(line, "a code label cannot be part of an expression");
      v.code = &s;
      break;
    case SYM_KIND::SEGMENT:
    case SYM_KIND::GROUP: {
      VALUE frame;
      frame.frame = s.kind == SYM_KIND::SEGMENT && segments_[s.segment].code ? FIXUP::CODE_FRAME : FIXUP::GROUP_FRAME;
      if (sign < 0) fail(line, "a segment cannot be subtracted");
      add_fixups(v, frame, line);
      v.disp += sign * segment_value(s);
      break;
    }
  }
  i++;
}

void LOADER::eval_sum(const TOKENS& ts, size_t& i, size_t end, VALUE& v, bool inside, uint32_t line, int depth) {
  int sign = 1;
  if (i < end && (is_punct(ts[i], '+') || is_punct(ts[i], '-'))) {
    sign = is_punct(ts[i], '-') ? -1 : 1;
    i++;
  }
  for (;;) {
    eval_term(ts, i, end, v, sign, inside, line, depth);
    if (i >= end) return;
    if (is_punct(ts[i], '[')) {  // name[bx] is name+[bx]
      sign = 1;
      continue;
    }
    if (!is_punct(ts[i], '+') && !is_punct(ts[i], '-')) fail(line, "unexpected " + ts[i].text);
    sign = is_punct(ts[i], '-') ? -1 : 1;
    i++;
  }
}

VALUE LOADER::evaluate(const TOKENS& ts, uint32_t line, int depth) {
  if (depth == 0) expansions_ = 0;
  VALUE v;
  size_t i = 0;
  if (ts.size() >= 2 && ts[0].type == TOKEN_KIND::NAME && is_name(ts[1], "PTR")) {
    const std::string& u = ts[0].upper;
    v.size = u == "BYTE" ? 1 : u == "WORD" ? 2 : u == "DWORD" ? 4 : 0;
    if (!v.size) fail(line, "BYTE PTR, WORD PTR or DWORD PTR expected");
    i = 2;
  }
  if (i < ts.size() && is_name(ts[i], "OFFSET")) {
    v.offset = true;
    i++;
  }
  int ptr_size = v.size;
  if (i >= ts.size()) fail(line, "operand expected");
  eval_sum(ts, i, ts.size(), v, false, line, depth);
  if (ptr_size) v.size = ptr_size;  // PTR overrides the size of a label
  return v;
}

int64_t LOADER::number_of(const TOKENS& ts, uint32_t line) {
  VALUE v = evaluate(ts, line);
  if (v.memory || v.reg || v.code || v.nregs) fail(line, "a number is expected here");
  return v.disp;
}

namespace {

// The valid 8086 address registers: base bx or bp, index si or di.
bool valid_address(const VALUE& v) {
  if (v.nregs < 2) return true;
  int a = v.regs[0], b = v.regs[1];
  bool base_a = a == BX || a == BP, base_b = b == BX || b == BP;
  bool index_a = a == SI || a == DI, index_b = b == SI || b == DI;
  return (base_a && index_b) || (index_a && base_b);
}

}  // namespace

OPERAND LOADER::operand(const TOKENS& ts, uint32_t line, MNEMONIC mn) {
  VALUE v = evaluate(ts, line);
  OPERAND o;
  if (v.reg) {
    if (v.size) fail(line, "PTR before a register");
    o.kind = v.reg->size == 0 ? OPERAND_KIND::SREG : OPERAND_KIND::REG;
    o.size = v.reg->size == 0 ? 2 : v.reg->size;
    o.reg = v.reg->number;
    return o;
  }
  if (v.code) {
    if (v.size || v.memory || v.disp) fail(line, "invalid use of code label");
    if (v.code->kind == SYM_KIND::LIBRARY) {
      o.kind = OPERAND_KIND::LIBRARY;
      o.value = v.code->value;
      return o;
    }
    if (mn == M_LEA || v.offset) {  // the offset of a code label is its instruction number
      o.kind = v.offset ? OPERAND_KIND::IMM : OPERAND_KIND::MEM;
      o.fixup = FIXUP::CODE;
      o.value = v.code->value;
      o.seg = CS;
      o.size = 0;
      return o;
    }
    o.kind = OPERAND_KIND::LABEL;
    o.value = v.code->value;
    return o;
  }
  if (v.memory && !v.offset) {
    for (int r = 0; r < v.nregs; r++)
      if (v.regs[r] != BX && v.regs[r] != BP && v.regs[r] != SI && v.regs[r] != DI)
        fail(line, "invalid address register");
    if (!valid_address(v)) fail(line, "invalid register pair in an address");
    o.kind = OPERAND_KIND::MEM;
    o.size = mn == M_LEA ? 0 : v.size;
    o.base[0] = v.regs[0];
    o.base[1] = v.regs[1];
    o.seg = v.seg_override >= 0 ? v.seg_override : default_segment(v.regs[0], v.regs[1]);
    o.value = int32_t(uint16_t(v.disp));
    if (v.data_label) o.fixup = FIXUP::DATA;
    if (v.disp < -32768 || v.disp > 65535) fail(line, "displacement out of range");
    return o;
  }
  if (v.nregs) fail(line, "invalid operand");
  if (v.size && !v.offset) fail(line, "PTR before an immediate value");
  o.kind = OPERAND_KIND::IMM;
  o.value = int32_t(v.disp);
  o.fixup = v.frame != FIXUP::NONE ? v.frame : v.data_label ? FIXUP::DATA : FIXUP::NONE;
  if (v.disp < -32768 || v.disp > 65535) fail(line, "value out of range");
  return o;
}
