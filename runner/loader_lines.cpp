// Pass 1 of the loader: reads every line into a statement, opens and closes
// segments, defines the symbols (labels, procedures, EQU names, data labels,
// extrn routines) and counts instruction numbers and data offsets; then the
// group is laid out.
#include <cstdio>

#include "loader_state.h"
#include "runtime.h"

namespace {

// The reserved words that follow a name as its definition.
const char* const naming_directives[] = {"SEGMENT", "ENDS", "GROUP", "PROC", "ENDP", "EQU", "DB", "DW", "DD"};

bool is_naming_directive(const TOKEN& t) {
  if (t.type != TOKEN_KIND::NAME) return false;
  for (const char* d : naming_directives)
    if (t.upper == d) return true;
  return false;
}

}  // namespace

void LOADER::define(const std::string& upper, SYMBOL s, uint32_t line) {
  if (find_register(TOKEN{TOKEN_KIND::NAME, upper, upper}) || find_mnemonic(lower_of(upper)) ||
      is_naming_directive(TOKEN{TOKEN_KIND::NAME, upper, upper}))
    fail(line, "reserved word used as a name: " + upper);
  auto it = symbols_.find(upper);
  if (it != symbols_.end() && link_ && it->second.kind == SYM_KIND::LIBRARY && s.kind == SYM_KIND::CODE &&
      text_index_ > 0) {
    it->second = s;  // the library's own procedure of an extrn name
    it->second.line = line;
    return;
  }
  if (it != symbols_.end())
    fail(line, "symbol " + upper + " already defined in line " + std::to_string(it->second.line));
  s.line = line;
  symbols_.emplace(upper, std::move(s));
}

void LOADER::read_line(const std::string& raw, uint32_t line) {
  std::string comment;
  std::string code = code_part(raw, &comment);
  unsigned n = 0;
  char tail = 0;
  if (std::sscanf(comment.c_str(), " source line %u%c", &n, &tail) == 1) source_line_ = n;
  TOKENS ts = tokenize(code, line);
  if (ts.empty()) return;
  size_t at = 0;
  if (ts.size() >= 2 && ts[0].type == TOKEN_KIND::NAME && is_punct(ts[1], ':') && !find_register(ts[0])) {
    code_label(ts[0].upper, line);
    at = 2;
    if (at == ts.size()) return;
  }
  std::string name;
  if (at + 1 < ts.size() && ts[at].type == TOKEN_KIND::NAME && is_naming_directive(ts[at + 1])) {
    name = ts[at].upper;
    at++;
  }
  statement(ts, at, name, line, code);
}

void LOADER::code_label(const std::string& name, uint32_t line) {
  if (open_segment_ < 0 || !segments_[open_segment_].code)
    fail(line, "code label " + name + " outside the code segment");
  SYMBOL s{SYM_KIND::CODE, line};
  s.value = int32_t(next_slot_);
  define(name, s, line);
}

void LOADER::statement(const TOKENS& ts, size_t at, const std::string& name, uint32_t line, const std::string& raw) {
  const TOKEN& head = ts[at];
  if (!name.empty() ||
      (head.type == TOKEN_KIND::NAME && (head.upper == "DB" || head.upper == "DW" || head.upper == "DD"))) {
    named_directive(name, ts, at, line);
    return;
  }
  if (head.type != TOKEN_KIND::NAME) fail(line, "instruction or directive expected");
  const std::string& u = head.upper;
  if (u == ".8086" || u == ".8087") {
    if (ts.size() != at + 1) fail(line, "nothing may follow " + head.text);
    return;
  }
  if (u == "ASSUME") {
    for (const TOKENS& p : split_commas(ts, at + 1, line)) {
      const REG_NAME* r = find_register(p[0]);
      if (p.size() != 3 || !r || r->size != 0 || !is_punct(p[1], ':') || p[2].type != TOKEN_KIND::NAME)
        fail(line, "assume expects segment register:name pairs");
    }
    return;
  }
  if (u == "EXTRN") {
    for (const TOKENS& p : split_commas(ts, at + 1, line)) {
      if (p.size() != 3 || p[0].type != TOKEN_KIND::NAME || !is_punct(p[1], ':') || !is_name(p[2], "NEAR"))
        fail(line, "extrn expects name:near");
      int number = link_ ? 0 : RUNTIME::routine_number(lower_of(p[0].text));  // names are not case sensitive
      if (number < 0) fail(line, "unknown library routine " + p[0].text);
      if (link_) pending_.push_back({p[0].upper, p[0].text, line});
      SYMBOL s{SYM_KIND::LIBRARY, line};
      s.value = number;
      define(p[0].upper, s, line);
    }
    return;
  }
  if (u == "END") {
    bool library = text_index_ > 0 && ts.size() == at + 1;  // a linked text has no entry point
    if (!library && (ts.size() != at + 2 || ts[at + 1].type != TOKEN_KIND::NAME))
      fail(line, "end expects the name of the entry point");
    if (open_segment_ >= 0) fail(line, "segment " + segments_[open_segment_].name + " is not closed");
    if (!library && text_index_ > 0) fail(line, "only the first text names the entry point");
    if (!library) {
      entry_ = ts[at + 1].upper;
      end_line_ = line;
    }
    ended_ = true;
    return;
  }
  const MNEMONIC_INFO* mi = find_mnemonic(lower_of(head.text));
  if (!mi) fail(line, "unknown instruction or directive " + head.text);
  if (open_segment_ < 0 || !segments_[open_segment_].code) fail(line, "instruction outside the code segment");
  if (next_slot_ >= CODE_SLOTS - 1) fail(line, "too many instructions");
  std::string text;  // the instruction with each run of blanks made one space
  for (char c : raw) {
    bool blank = c == ' ' || c == '\t' || c == '\r';
    if (!blank)
      text.push_back(c);
    else if (!text.empty() && text.back() != ' ')
      text.push_back(' ');
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  insns_.push_back({line, next_slot_++, source_line_, TOKENS(ts.begin() + long(at), ts.end()), text});
}

void LOADER::named_directive(const std::string& name, const TOKENS& ts, size_t at, uint32_t line) {
  const std::string& d = ts[at].upper;
  if (d == "DB" || d == "DW" || d == "DD") {
    data_line(name, ts, at, line);
  } else if (d == "SEGMENT") {
    open_segment(name, ts, at + 1, line);
  } else if (d == "ENDS") {
    if (ts.size() != at + 1) fail(line, "nothing may follow ends");
    if (open_segment_ < 0 || segments_[open_segment_].name != name)
      fail(line, "ends of a segment that is not open: " + name);
    if (!open_proc_.empty()) fail(line, "procedure " + open_proc_ + " is not closed");
    open_segment_ = -1;
  } else if (d == "GROUP") {
    SYMBOL g{SYM_KIND::GROUP, line};
    g.value = int32_t(groups_.size());
    define(name, g, line);
    for (const TOKENS& p : split_commas(ts, at + 1, line)) {
      if (p.size() != 1 || p[0].type != TOKEN_KIND::NAME) fail(line, "group expects segment names");
      int index = -1;
      for (size_t k = 0; k < segments_.size(); k++)
        if (segments_[k].name == p[0].upper) index = int(k);
      if (index < 0) fail(line, "group names an unknown segment " + p[0].text);
      if (segments_[index].group >= 0) fail(line, "segment " + p[0].text + " is already in a group");
      segments_[index].group = int(groups_.size());
    }
    groups_.push_back(name);
  } else if (d == "PROC") {
    if (ts.size() > at + 2 || (ts.size() == at + 2 && !is_name(ts[at + 1], "NEAR"))) fail(line, "proc expects near");
    if (!open_proc_.empty()) fail(line, "procedure " + open_proc_ + " is not closed");
    code_label(name, line);
    open_proc_ = name;
    open_proc_line_ = line;
  } else if (d == "ENDP") {
    if (ts.size() != at + 1) fail(line, "nothing may follow endp");
    if (open_proc_ != name) fail(line, "endp of a procedure that is not open: " + name);
    open_proc_.clear();
  } else {  // EQU
    if (ts.size() == at + 1) fail(line, "EQU without a value");
    SYMBOL s{SYM_KIND::EQU, line};
    s.equ.assign(ts.begin() + long(at) + 1, ts.end());
    define(name, s, line);
  }
}

void LOADER::open_segment(const std::string& name, const TOKENS& ts, size_t at, uint32_t line) {
  if (open_segment_ >= 0) fail(line, "segment " + segments_[open_segment_].name + " is still open");
  int index = -1;
  for (size_t k = 0; k < segments_.size(); k++)
    if (segments_[k].name == name) index = int(k);
  bool attributes = ts.size() > at;
  if (index < 0) {
    SEGMENT s;
    s.name = name;
    s.line = line;
    s.code = name == "_TEXT";
    for (size_t i = at; i < ts.size(); i++) {
      const TOKEN& t = ts[i];
      if (is_name(t, "BYTE"))
        s.align = 1;
      else if (is_name(t, "WORD"))
        s.align = 2;
      else if (is_name(t, "PARA"))
        s.align = 16;
      else if (is_name(t, "PAGE"))
        s.align = 256;
      else if (is_name(t, "PUBLIC")) {
      } else if (is_name(t, "STACK"))
        s.stack = true;
      else if (t.type == TOKEN_KIND::STRING)
        s.code = upper_of(t.text) == "CODE";
      else
        fail(line, "unknown segment attribute " + t.text);
    }
    SYMBOL sym{SYM_KIND::SEGMENT, line};
    sym.segment = int(segments_.size());
    define(name, sym, line);
    segments_.push_back(s);
    index = int(segments_.size()) - 1;
  } else if (attributes) {
    for (size_t i = at; i < ts.size(); i++)
      if (ts[i].type == TOKEN_KIND::NAME && !is_name(ts[i], "BYTE") && !is_name(ts[i], "WORD") &&
          !is_name(ts[i], "PARA") && !is_name(ts[i], "PAGE") && !is_name(ts[i], "PUBLIC") && !is_name(ts[i], "STACK"))
        fail(line, "unknown segment attribute " + ts[i].text);
  }
  open_segment_ = index;
}

void LOADER::data_line(const std::string& name, const TOKENS& ts, size_t at, uint32_t line) {
  if (open_segment_ < 0) fail(line, "data outside a segment");
  SEGMENT& seg = segments_[open_segment_];
  const std::string& d = ts[at].upper;
  if (seg.code) {
    // A linked library keeps its constant texts among its code.
    if (!link_ || text_index_ == 0) fail(line, "data in the code segment");
    if (d != "DB") fail(line, "only db in the code segment");
  }
  int unit = d == "DB" ? 1 : d == "DW" ? 2 : 4;
  if (ts.size() == at + 1) fail(line, "data line without a value");
  if (seg.code) {
    code_data(name, ts, at, line);
    return;
  }
  DATA_ITEM item{line, unit, open_segment_, seg.size, split_commas(ts, at + 1, line)};
  if (!name.empty()) {
    SYMBOL s{SYM_KIND::DATA, line};
    s.value = int32_t(seg.size);
    s.size = unit;
    s.segment = open_segment_;
    define(name, s, line);
  }
  uint64_t bytes = 0;
  for (const TOKENS& t : item.items) {
    bytes += item_bytes(t, unit, line);
    if (bytes > 0x10000) break;
  }
  if (seg.size + bytes > 0x10000) fail(line, "segment " + seg.name + " is larger than 64 KB");
  seg.size = uint32_t(seg.size + bytes);
  data_.push_back(std::move(item));
}

// A db line in the code of a linked text: one code slot, whose label is a
// code label, holding the bytes.
void LOADER::code_data(const std::string& name, const TOKENS& ts, size_t at, uint32_t line) {
  if (!name.empty()) code_label(name, line);
  if (next_slot_ >= CODE_SLOTS - 1) fail(line, "too many instructions");
  DATA_ITEM item{line, 1, open_segment_, 0, split_commas(ts, at + 1, line)};
  uint64_t bytes = 0;
  for (const TOKENS& t : item.items) {
    bytes += item_bytes(t, 1, line);
    if (bytes > 0x10000) fail(line, "segment _TEXT is larger than 64 KB");
  }
  item.offset = uint32_t(bytes);
  item.slot = next_slot_++;
  data_.push_back(std::move(item));
}

// Bytes of one data item: "N dup(x)", a string, or one value; more than
// 64 KB is refused by the caller.
uint64_t LOADER::item_bytes(const TOKENS& item, int unit, uint32_t line, int depth) {
  for (size_t i = 0; i < item.size(); i++) {
    if (!is_name(item[i], "DUP")) continue;
    // at least one token between the brackets: "dup()" has nothing to repeat
    if (i == 0 || i + 4 > item.size() || !is_punct(item[i + 1], '(') || !is_punct(item.back(), ')'))
      fail(line, "dup expects (value)");
    if (depth > MAX_NESTING) fail(line, "dup nested too deeply");
    TOKENS count(item.begin(), item.begin() + long(i));
    TOKENS inner(item.begin() + long(i) + 2, item.end() - 1);
    int64_t n = number_of(count, line);
    if (n < 0 || n > 0x10000) fail(line, "dup count out of range");
    uint64_t each = item_bytes(inner, unit, line, depth + 1);
    if (each > 0x10000) fail(line, "data larger than 64 KB");
    return uint64_t(n) * each;
  }
  if (unit == 1 && item.size() == 1 && item[0].type == TOKEN_KIND::STRING) {
    if (item[0].text.empty()) fail(line, "empty string");
    return uint32_t(item[0].text.size());
  }
  return uint32_t(unit);
}

uint32_t LOADER::group_offset(const SYMBOL& s) const { return segments_[s.segment].offset + uint32_t(s.value); }

uint16_t LOADER::segment_value(const SYMBOL& s) const {
  if (s.kind == SYM_KIND::GROUP) return DGROUP_SEGMENT;
  const SEGMENT& seg = segments_[s.segment];
  if (seg.code) return CODE_SEGMENT;
  return uint16_t(DGROUP_SEGMENT + seg.offset / 16);
}

// The data segments lie in the group in the order of their first opening.
void LOADER::layout() {
  if (groups_.size() > 1) fail(symbols_.at(groups_[1]).line, "only one group is supported");
  uint32_t at = 0;
  for (SEGMENT& s : segments_) {
    if (s.code) continue;
    if (s.group < 0) {
      if (s.size == 0) continue;
      fail(s.line, "data segment " + s.name + " is in no group");
    }
    at = (at + uint32_t(s.align) - 1) / uint32_t(s.align) * uint32_t(s.align);
    s.offset = at;
    at += s.size;
    if (at > 0x10000) fail(s.line, "group " + groups_[0] + " is larger than 64 KB");
    if (s.stack) {
      program_.stack_offset = s.offset;
      program_.stack_size = s.size;
    } else {
      program_.data_size = at;
    }
  }
  program_.group.assign(at, 0);
}
