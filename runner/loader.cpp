// The loader. Pass 1 reads every line into a statement, opens and closes
// segments, defines the symbols (labels, procedures, EQU names, data labels,
// extrn routines) and counts instruction numbers and data offsets; the
// group is then laid out (its segments in the order of their first
// appearance, a word-aligned segment at the next even offset, a
// para-aligned one at the next multiple of 16). Pass 2 evaluates the data
// items and the instruction operands, which may name symbols defined later,
// and decodes every instruction.
#include "loader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "loader_state.h"

// ---- pass 2 -------------------------------------------------------------------------

namespace {

bool is_unset(const TOKENS& item) {
  return item.size() == 1 && item[0].type == TOKEN_KIND::NAME && item[0].text == "?";
}

}  // namespace

// "n dup(inner)": the first copy is filled item by item and the others are
// copies of its bytes, unless a copy holds a segment number, whose place
// each copy notes.
void LOADER::fill_repeated(std::vector<uint8_t>& g, const TOKENS& inner, int64_t n, int unit, uint32_t& at,
                           uint32_t line) {
  uint32_t each = uint32_t(item_bytes(inner, unit, line));
  if (n <= 0 || each == 0) return;  // nothing to repeat
  if (is_unset(inner)) {
    at += uint32_t(n) * each;  // left as zero
    return;
  }
  uint32_t first = at;
  size_t frames = program_.data_frames.size();
  fill_item(g, inner, unit, at, line);
  bool notes_frames = program_.data_frames.size() != frames;
  for (int64_t k = 1; k < n; k++) {
    if (notes_frames) {
      fill_item(g, inner, unit, at, line);
    } else {
      std::memcpy(&g[at], &g[first], each);
      at += each;
    }
  }
}

void LOADER::fill_item(std::vector<uint8_t>& g, const TOKENS& item, int unit, uint32_t& at, uint32_t line) {
  for (size_t i = 0; i < item.size(); i++) {
    if (!is_name(item[i], "DUP")) continue;
    int64_t n = number_of(TOKENS(item.begin(), item.begin() + long(i)), line);
    TOKENS inner(item.begin() + long(i) + 2, item.end() - 1);
    fill_repeated(g, inner, n, unit, at, line);
    return;
  }
  if (is_unset(item)) {
    at += uint32_t(unit);  // left as zero
    return;
  }
  if (unit == 1 && item.size() == 1 && item[0].type == TOKEN_KIND::STRING) {
    for (unsigned char c : item[0].text) g[at++] = c;
    return;
  }
  uint32_t bits;
  bool negative = item.size() == 2 && is_punct(item[0], '-');
  const TOKEN& last = item.back();
  if (unit == 4 && item.size() == size_t(negative ? 2 : 1) && last.type == TOKEN_KIND::NUMBER &&
      is_real_text(last.text)) {
    char* stop = nullptr;
    double d = std::strtod(last.text.c_str(), &stop);
    if (*stop) fail(line, "invalid real number " + last.text);
    float f = float(negative ? -d : d);
    if (!std::isfinite(f)) fail(line, "real number out of range " + last.text);
    std::memcpy(&bits, &f, 4);
  } else {
    VALUE v = evaluate(item, line);
    if (v.reg || v.code || v.nregs) fail(line, "a number is expected here");
    if (v.frame != FIXUP::NONE) {
      if (unit != 2) fail(line, "a segment number needs a word");
      program_.data_frames.emplace_back(at, v.frame);
    }
    int64_t n = v.disp;
    int64_t low = unit == 1 ? -128 : unit == 2 ? -32768 : -2147483648LL;
    int64_t high = unit == 1 ? 255 : unit == 2 ? 65535 : 4294967295LL;
    if (n < low || n > high)
      fail(line, "value out of range for " + std::string(unit == 1 ? "db" : unit == 2 ? "dw" : "dd"));
    bits = uint32_t(n);
  }
  for (int k = 0; k < unit; k++) g[at++] = uint8_t(bits >> (8 * k));
}

void LOADER::fill_data(const DATA_ITEM& d) {
  if (d.slot) {  // bytes in the code: the offset is their count
    std::vector<uint8_t>& bytes = program_.code_bytes[d.slot];
    bytes.assign(d.offset, 0);
    uint32_t at = 0;
    for (const TOKENS& item : d.items) fill_item(bytes, item, d.unit, at, d.line);
    program_.places[d.slot].asm_line = d.line;
    return;
  }
  uint32_t at = segments_[d.segment].offset + d.offset;
  for (const TOKENS& item : d.items) fill_item(program_.group, item, d.unit, at, d.line);
}

void LOADER::decode(const INSN_LINE& il) {
  const TOKENS& ts = il.tokens;
  PARSED_INSN p;
  size_t at = 0;
  const MNEMONIC_INFO* mi = find_mnemonic(lower_of(ts[0].text));
  if (is_prefix(mi->id)) {
    p.prefix = mi->id;
    if (ts.size() < 2 || !(mi = find_mnemonic(lower_of(ts[1].text))) || !is_string_op(mi->id))
      fail(il.line, "a string instruction must follow " + ts[0].text);
    at = 1;
  }
  p.mnemonic = mi->id;
  p.cc = mi->cc;
  if (ts.size() > at + 1)
    for (const TOKENS& part : split_commas(ts, at + 1, il.line)) p.ops.push_back(operand(part, il.line, p.mnemonic));
  for (const OPERAND& o : p.ops)
    if (o.kind == OPERAND_KIND::MEM && o.size == 4)
      fail(il.line, "operand size does not fit: write WORD PTR or BYTE PTR");
  INSN& out = program_.code[il.slot];
  std::string e = decode_insn(p, out);
  if (!e.empty()) fail(il.line, e + ": " + il.text);
  program_.parsed[il.slot - FIRST_CODE] = std::move(p);
  CODE_PLACE& place = program_.places[il.slot];
  place.asm_line = il.line;
  place.source_line = il.source_line;
  place.text = il.text;
}

// ---- the texts, the passes and the program --------------------------------------

// Reads the lines of `text`, the first being global line `line` + 1, up
// to its end directive; returns the global number of its last line read.
uint32_t LOADER::read_text(const std::string& text, uint32_t line) {
  size_t pos = 0;
  ended_ = false;
  source_line_ = 0;
  while (pos <= text.size() && !ended_) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    if (pos == text.size() && nl == pos) break;
    line++;
    std::string raw = text.substr(pos, nl - pos);
    if (raw.find('\0') != std::string::npos) fail(line, "NUL byte in the line");
    read_line(raw, line);
    pos = nl + 1;
  }
  if (!ended_) fail(line + 1, "missing end directive");
  if (!open_proc_.empty()) fail(open_proc_line_, "procedure " + open_proc_ + " has no endp");
  return line;
}

std::pair<uint32_t, uint32_t> LOADER::place_of(uint32_t line) const {
  uint32_t t = 0;
  while (t + 1 < first_lines_.size() && first_lines_[t + 1] <= line) t++;
  return {t, line - first_lines_[t] + 1};
}

PROGRAM LOADER::run() {
  uint32_t line = 0;
  for (text_index_ = 0; text_index_ < texts_.size(); text_index_++) {
    first_lines_.push_back(line + 1);
    line = read_text(texts_[text_index_], line);
  }
  for (const PENDING_EXTRN& x : pending_)
    if (symbols_.at(x.upper).kind == SYM_KIND::LIBRARY) fail(x.line, "unknown library routine " + x.written);
  layout();
  auto entry = symbols_.find(entry_);
  if (entry == symbols_.end() || entry->second.kind != SYM_KIND::CODE)
    fail(end_line_, "the entry point " + entry_ + " is no code label");
  program_.code.assign(CODE_SLOTS, INSN{h_outside_code});
  program_.places.assign(next_slot_ + 1, CODE_PLACE{});
  program_.code[next_slot_].fn = h_past_end;
  program_.parsed.assign(next_slot_ - FIRST_CODE, PARSED_INSN{});
  for (const DATA_ITEM& d : data_) fill_data(d);
  for (const INSN_LINE& il : insns_) decode(il);
  program_.entry = uint16_t(entry->second.value);
  program_.code_count = next_slot_ - FIRST_CODE;
  program_.first_lines = first_lines_;
  return std::move(program_);
}

namespace {

PROGRAM read_all(const std::vector<std::string>& texts, bool link) {
  LOADER loader(texts, link);
  try {
    return loader.run();
  } catch (LOAD_ERROR& e) {
    std::pair<uint32_t, uint32_t> place = loader.place_of(e.line);
    e.text = place.first;
    e.line = place.second;
    throw;
  }
}

}  // namespace

const CODE_PLACE& PROGRAM::place(uint32_t slot) const {
  static const CODE_PLACE nowhere;
  return slot < places.size() ? places[slot] : nowhere;
}

PROGRAM load_program(const std::string& text) { return read_all({text}, false); }

PROGRAM link_program(const std::vector<std::string>& texts) { return read_all(texts, true); }
