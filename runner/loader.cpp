// The loader. Pass 1 reads every line into a statement, opens and closes
// segments, defines the symbols (labels, procedures, EQU names, data labels,
// extrn routines) and counts instruction numbers and data offsets; the
// group is then laid out (its segments in the order of their first
// appearance, a word-aligned segment at the next even offset, a
// para-aligned one at the next multiple of 16). Pass 2 evaluates the data
// items and the instruction operands, which may name symbols defined later,
// and decodes every instruction.
#include "loader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "isa.h"
#include "runtime.h"

namespace {

// ---- tokens ------------------------------------------------------------------

enum class T { NAME, NUMBER, STRING, PUNCT };

// Names are compared through `upper`, so symbols, registers and directives ignore case. A STRING
// token keeps its case in both fields, and a PUNCT token holds its single character in both.
struct Token {
  T type;
  std::string text;   // as written (a string without its quotes)
  std::string upper;  // NAME and NUMBER upper-cased
};
using Tokens = std::vector<Token>;

// Messages quote the text they refuse, cut to a line's length.
constexpr size_t MAX_MESSAGE = 200;

// `line` counts through all texts of a link; read_all turns it into a text and a line within that
// text before the error leaves the loader. A cut message has 200 characters plus three dots.
[[noreturn]] void fail(uint32_t line, const std::string& message) {
  if (message.size() <= MAX_MESSAGE) throw LoadError{line, message};
  throw LoadError{line, message.substr(0, MAX_MESSAGE) + "..."};
}

// A point may begin a name but not continue one, so .8086 is a single NAME token while a.b becomes
// a and .b. A lone ? is a name too, which is what is_unset relies on.
bool name_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == '$' || c == '@' || c == '?' || c == '.'; }
bool name_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '@' || c == '?'; }

std::string upper_of(const std::string& s) {
  std::string u = s;
  // The cast comes first because toupper is undefined for a negative char, which a byte above 127
  // can be.
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}
std::string lower_of(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = char(std::tolower(static_cast<unsigned char>(c)));
  return u;
}

// The part of `line` before its comment (a ';' outside quotes).
std::string code_part(const std::string& line, std::string* comment) {
  // `quote` holds the character that opened the string, so the other kind of quote inside it is
  // plain text. A doubled quote closes the string and reopens it at once, which leaves a ';' after
  // it still protected.
  char quote = 0;
  for (size_t i = 0; i < line.size(); i++) {
    char c = line[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      if (comment) *comment = line.substr(i + 1);
      return line.substr(0, i);
    }
  }
  return line;
}

Tokens tokenize(const std::string& s, uint32_t line) {
  Tokens out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      i++;
    } else if (name_start(c)) {
      size_t j = i + 1;
      while (j < s.size() && name_char(static_cast<unsigned char>(s[j]))) j++;
      out.push_back({T::NAME, s.substr(i, j - i), upper_of(s.substr(i, j - i))});
      i = j;
    } else if (std::isdigit(c)) {
      size_t j = i + 1;
      // Letters belong to the number, so 0FFh is one token and parse_integer judges its suffix
      // later. A sign after E is taken in only if a point came earlier in the same number: 1.5e+00
      // is one token, but 2E+1 becomes 2E, + and 1.
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) {
        // the exponent sign of a real such as 1.500000e+00
        if ((s[j] == 'e' || s[j] == 'E') && j + 1 < s.size() && (s[j + 1] == '+' || s[j + 1] == '-') &&
            s.find('.', i) < j)
          j++;
        j++;
      }
      out.push_back({T::NUMBER, s.substr(i, j - i), upper_of(s.substr(i, j - i))});
      i = j;
    } else if (c == '\'' || c == '"') {
      std::string text;
      size_t j = i + 1;
      for (;;) {
        if (j >= s.size()) fail(line, "unterminated string");
        if (s[j] == char(c)) {
          if (j + 1 < s.size() && s[j + 1] == char(c)) {  // a doubled quote stands for itself
            text.push_back(char(c));
            j += 2;
            continue;
          }
          break;
        }
        text.push_back(s[j++]);
      }
      // The text is stored in `upper` unchanged, because character constants and db strings must
      // keep their case.
      out.push_back({T::STRING, text, text});
      i = j + 1;
    } else if (std::strchr(",[]+-:()*", c)) {
      out.push_back({T::PUNCT, std::string(1, char(c)), std::string(1, char(c))});
      i++;
    } else {
      char text[48];
      std::snprintf(text, sizeof text, "unexpected character 0x%02X", c);
      fail(line, text);
    }
  }
  return out;
}

// The type is tested as well as the character, so a quoted ',' or '[' is never taken for
// punctuation.
bool is_punct(const Token& t, char c) { return t.type == T::PUNCT && t.text[0] == c; }
bool is_name(const Token& t, const char* upper) { return t.type == T::NAME && t.upper == upper; }

// Splits tokens at the commas outside brackets and parentheses.
std::vector<Tokens> split_commas(const Tokens& ts, size_t from, uint32_t line) {
  // The result has at least one part and no part is empty, which lets callers look at p[0] before
  // they test the size. Both kinds of bracket share one depth count, so a pair such as [bx) passes
  // here and is refused in eval_term.
  std::vector<Tokens> parts(1);
  int depth = 0;
  for (size_t i = from; i < ts.size(); i++) {
    const Token& t = ts[i];
    if (is_punct(t, '[') || is_punct(t, '(')) depth++;
    if (is_punct(t, ']') || is_punct(t, ')')) depth--;
    if (depth < 0) fail(line, "unbalanced brackets");
    if (depth == 0 && is_punct(t, ','))
      parts.emplace_back();
    else
      parts.back().push_back(t);
  }
  if (depth != 0) fail(line, "unbalanced brackets");
  for (const Tokens& p : parts)
    if (p.empty()) fail(line, "missing operand");
  return parts;
}

// ---- numbers ---------------------------------------------------------------------

// A number in the assembler's notation: decimal, or with the suffix h
// (hexadecimal), b (binary), o or q (octal), d (decimal).
bool parse_integer(const std::string& upper, int64_t& value) {
  // `upper` must not be empty. The last character decides the radix before the digits are read:
  // 0FFH drops its H and gives 255, 101B is binary and gives 5, and 12D is decimal 12. A digit
  // that does not fit the radix makes the result false.
  std::string digits = upper;
  int radix = 10;
  char last = digits.back();
  if (last == 'H')
    radix = 16;
  else if (last == 'B')
    radix = 2;
  else if (last == 'O' || last == 'Q')
    radix = 8;
  else if (last == 'D')
    radix = 10;
  if (!std::isdigit(static_cast<unsigned char>(last))) digits.pop_back();
  if (digits.empty()) return false;
  value = 0;
  for (char c : digits) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (d >= radix) return false;
    value = value * radix + d;
    // The test after each digit keeps the value within 32 bits before the next multiplication, so
    // the 64-bit arithmetic cannot overflow however long the number is.
    if (value > 0xFFFFFFFFLL) return false;
  }
  return true;
}

bool is_real_text(const std::string& s) { return s.find('.') != std::string::npos; }

// ---- registers -------------------------------------------------------------------

struct RegName {
  const char* name;
  int size;  // 1, 2, or 0 for a segment register
  int number;
};
// Size 0 marks the segment registers; eval_term uses it to recognise an override such as es:, and
// operand to choose SREG. The byte registers have numbers that overlap those of the word
// registers, so a number means nothing without its size.
const RegName registers[] = {{"AX", 2, AX}, {"CX", 2, CX}, {"DX", 2, DX}, {"BX", 2, BX}, {"SP", 2, SP},
                             {"BP", 2, BP}, {"SI", 2, SI}, {"DI", 2, DI}, {"AL", 1, 0},  {"CL", 1, 1},
                             {"DL", 1, 2},  {"BL", 1, 3},  {"AH", 1, 4},  {"CH", 1, 5},  {"DH", 1, 6},
                             {"BH", 1, 7},  {"ES", 0, ES}, {"CS", 0, CS}, {"SS", 0, SS}, {"DS", 0, DS}};

const RegName* find_register(const Token& t) {
  if (t.type != T::NAME) return nullptr;
  for (const RegName& r : registers)
    if (t.upper == r.name) return &r;
  return nullptr;
}

// ---- symbols -----------------------------------------------------------------------

enum class SymKind { CODE, DATA, LIBRARY, EQU, SEGMENT, GROUP };

// What `value` holds depends on the kind. For a code label it is a slot number, for a data label
// an offset that still lacks its segment's place in the group, and for a group its index in
// groups_.
struct Symbol {
  Symbol(SymKind k, uint32_t l) : kind(k), line(l) {}
  SymKind kind;
  uint32_t line;      // where it is defined
  int32_t value = 0;  // instruction number, offset in its segment, routine number
  int size = 0;       // data label: bytes of one item (1, 2, 4)
  int segment = -1;   // data label: its segment; SEGMENT: the segment itself
  Tokens equ;         // EQU: the tokens of its value
};

struct Segment {
  std::string name;
  uint32_t line;
  int align = 16;      // byte 1, word 2, para 16, page 256
  bool stack = false;  // combine type "stack"
  bool code = false;   // class 'CODE' (or the name _TEXT)
  uint32_t size = 0;   // bytes so far (data segments)
  // Index into groups_, or -1 until a GROUP line names the segment. A data segment that holds
  // bytes must have one by the time of layout.
  int group = -1;
  uint32_t offset = 0;  // offset in its group after the layout
};

// `offset` has two meanings: in a data segment it is where the item begins, and for a db line
// among code it is the number of bytes. A nonzero `slot` tells the two apart.
struct DataItem {  // one db, dw or dd line, filled in pass 2
  uint32_t line;
  int unit;  // 1, 2 or 4
  int segment;
  uint32_t offset;
  std::vector<Tokens> items;
  uint32_t slot = 0;  // a db line in a linked library's code: its code slot
};

// The tokens are kept because operands can name symbols that are defined further down, so they
// cannot be evaluated when the line is read. `text` serves messages and the program's CodePlace
// entries, not decoding.
struct InsnLine {
  uint32_t line;
  uint32_t slot;
  uint32_t source_line;
  Tokens tokens;  // from the mnemonic on
  std::string text;
};

// The reserved words that follow a name as its definition.
const char* const naming_directives[] = {"SEGMENT", "ENDS", "GROUP", "PROC", "ENDP", "EQU", "DB", "DW", "DD"};

bool is_naming_directive(const Token& t) {
  if (t.type != T::NAME) return false;
  for (const char* d : naming_directives)
    if (t.upper == d) return true;
  return false;
}

// The deepest nesting of brackets, EQU names and dup items in one operand.
constexpr int MAX_NESTING = 32;
// Values beyond this are refused long before they could overflow.
constexpr int64_t MAX_VALUE = int64_t(1) << 40;
// EQU names put in for one operand at most.
constexpr int MAX_EXPANSIONS = 10000;

// An operand or expression value while it is being evaluated.
struct Value {
  // The size is 0 while unknown. The first source to set it wins, so PTR, which evaluate reads
  // before the terms, prevails over the size of a label.
  int size = 0;         // from PTR or a data label
  bool memory = false;  // brackets or a data label
  // `nregs` entries are in use and the rest stay ZERO, so both can be copied to an operand's base
  // registers without looking at the count.
  int regs[2] = {ZERO, ZERO};
  int nregs = 0;
  int64_t disp = 0;
  int seg_override = -1;
  const RegName* reg = nullptr;  // the operand is this register
  // Points into symbols_. A std::map does not move its elements when others are inserted, so the
  // pointer holds while the operand is worked out.
  const Symbol* code = nullptr;  // a code label or library routine, alone
  bool offset = false;           // OFFSET written before it
  bool data_label = false;       // a data label's offset is in disp
  Fixup frame = Fixup::NONE;     // a segment number is in disp
};

void add_fixups(Value& v, const Value& inner, uint32_t line);

// An extrn name of a linked program that a later text has yet to define.
struct PendingExtrn {
  // `upper` is the key for the lookup after all texts are read, `written` the spelling for the
  // message.
  std::string upper, written;
  uint32_t line;
};

class Loader {
 public:
  Loader(const std::vector<std::string>& texts, bool link) : texts_(texts), link_(link) {}
  Program run();
  // The text that global line `line` is in, and the line within it.
  std::pair<uint32_t, uint32_t> place_of(uint32_t line) const;

 private:
  // A reference, not a copy: the vector given to the constructor must outlive the loader.
  const std::vector<std::string>& texts_;
  bool link_;                           // extrn names are defined by later texts
  std::vector<uint32_t> first_lines_;   // global number of each text's first line
  std::vector<PendingExtrn> pending_;
  uint32_t text_index_ = 0;
  // One table for all texts of a link, so a label in one text collides with the same name in
  // another. The exception for extrn names is in define.
  std::map<std::string, Symbol> symbols_;
  // Kept in the order of first opening, which layout turns into the order in memory. Symbols and
  // data items refer to segments by index, so entries must not be reordered or removed.
  std::vector<Segment> segments_;
  std::vector<std::string> groups_;
  std::vector<DataItem> data_;
  std::vector<InsnLine> insns_;
  int open_segment_ = -1;
  int expansions_ = 0;  // EQU names put in for the operand being evaluated
  // Empty when no procedure is open. Procedures do not nest, so one name is enough.
  std::string open_proc_;
  uint32_t open_proc_line_ = 0;
  // The slot that the next instruction or code db line will take. It runs on across texts, and its
  // final value is the slot just behind the code, where run places h_past_end.
  uint32_t next_slot_ = FIRST_CODE;
  uint32_t source_line_ = 0;
  bool ended_ = false;
  std::string entry_;
  uint32_t end_line_ = 0;
  Program program_;

  // pass 1
  uint32_t read_text(const std::string& text, uint32_t line);
  void read_line(const std::string& raw, uint32_t line);
  void define(const std::string& upper, Symbol s, uint32_t line);
  void statement(const Tokens& ts, size_t at, const std::string& name, uint32_t line, const std::string& raw);
  void named_directive(const std::string& name, const Tokens& ts, size_t at, uint32_t line);
  void open_segment(const std::string& name, const Tokens& ts, size_t at, uint32_t line);
  void data_line(const std::string& name, const Tokens& ts, size_t at, uint32_t line);
  void code_data(const std::string& name, const Tokens& ts, size_t at, uint32_t line);
  uint64_t item_bytes(const Tokens& item, int unit, uint32_t line, int depth = 0);
  void code_label(const std::string& name, uint32_t line);
  void layout();

  // pass 2
  Value evaluate(const Tokens& ts, uint32_t line, int depth = 0);
  void eval_sum(const Tokens& ts, size_t& i, size_t end, Value& v, bool inside, uint32_t line, int depth);
  void eval_term(const Tokens& ts, size_t& i, size_t end, Value& v, int sign, bool inside, uint32_t line, int depth);
  int64_t number_of(const Tokens& ts, uint32_t line);
  Operand operand(const Tokens& ts, uint32_t line, Mnemonic mn);
  void fill_data(const DataItem& d);
  void fill_item(std::vector<uint8_t>& g, const Tokens& item, int unit, uint32_t& at, uint32_t line);
  void fill_repeated(std::vector<uint8_t>& g, const Tokens& inner, int64_t n, int unit, uint32_t& at,
                     uint32_t line);
  void decode(const InsnLine& il);
  uint32_t group_offset(const Symbol& s) const;
  uint16_t segment_value(const Symbol& s) const;
};

void Loader::define(const std::string& upper, Symbol s, uint32_t line) {
  // Registers, mnemonics and naming directives are refused as names because the parser tests for
  // them first; a symbol so named could not be reached reliably in an operand or at the start of a
  // line.
  if (find_register(Token{T::NAME, upper, upper}) || find_mnemonic(lower_of(upper)) ||
      is_naming_directive(Token{T::NAME, upper, upper}))
    fail(line, "reserved word used as a name: " + upper);
  // When linking, the first text's extrn leaves a LIBRARY symbol that a procedure or label in a
  // later text replaces. The order matters: the extrn has to come before the definition. Other
  // repeated definitions fail, a second extrn of one name included.
  auto it = symbols_.find(upper);
  if (it != symbols_.end() && link_ && it->second.kind == SymKind::LIBRARY && s.kind == SymKind::CODE &&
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

void Loader::read_line(const std::string& raw, uint32_t line) {
  std::string comment;
  std::string code = code_part(raw, &comment);
  unsigned n = 0;
  char tail = 0;
  if (std::sscanf(comment.c_str(), " source line %u%c", &n, &tail) == 1) source_line_ = n;
  Tokens ts = tokenize(code, line);
  if (ts.empty()) return;
  size_t at = 0;
  // A register before the colon is no label but the start of a segment override. After a label the
  // rest of the same line is still handled, with `at` moved past the name and the colon.
  if (ts.size() >= 2 && ts[0].type == T::NAME && is_punct(ts[1], ':') && !find_register(ts[0])) {
    code_label(ts[0].upper, line);
    at = 2;
    if (at == ts.size()) return;
  }
  std::string name;
  // A line is seen to define a name by its second word: in "count dw 5" the DW makes `count` the
  // name, and `at` then stands on the directive.
  if (at + 1 < ts.size() && ts[at].type == T::NAME && is_naming_directive(ts[at + 1])) {
    name = ts[at].upper;
    at++;
  }
  statement(ts, at, name, line, code);
}

void Loader::code_label(const std::string& name, uint32_t line) {
  if (open_segment_ < 0 || !segments_[open_segment_].code)
    fail(line, "code label " + name + " outside the code segment");
  Symbol s{SymKind::CODE, line};
  // A label takes no slot of its own: it gets the number of whatever comes next. Several labels in
  // a row therefore share a slot, and one after the last instruction refers to the h_past_end
  // slot.
  s.value = int32_t(next_slot_);
  define(name, s, line);
}

void Loader::statement(const Tokens& ts, size_t at, const std::string& name, uint32_t line, const std::string& raw) {
  const Token& head = ts[at];
  // Data directives may stand without a name; the other naming directives come here only with one,
  // found by read_line.
  if (!name.empty() || (head.type == T::NAME && (head.upper == "DB" || head.upper == "DW" || head.upper == "DD"))) {
    named_directive(name, ts, at, line);
    return;
  }
  if (head.type != T::NAME) fail(line, "instruction or directive expected");
  const std::string& u = head.upper;
  if (u == ".8086" || u == ".8087") {
    if (ts.size() != at + 1) fail(line, "nothing may follow " + head.text);
    return;
  }
  if (u == "ASSUME") {
    // The pairs are checked for their form and then dropped. Memory operands take their segment
    // register from an override or from the 8086 default in operand, not from ASSUME.
    for (const Tokens& p : split_commas(ts, at + 1, line)) {
      const RegName* r = find_register(p[0]);
      if (p.size() != 3 || !r || r->size != 0 || !is_punct(p[1], ':') || p[2].type != T::NAME)
        fail(line, "assume expects segment register:name pairs");
    }
    return;
  }
  if (u == "EXTRN") {
    for (const Tokens& p : split_commas(ts, at + 1, line)) {
      if (p.size() != 3 || p[0].type != T::NAME || !is_punct(p[1], ':') || !is_name(p[2], "NEAR"))
        fail(line, "extrn expects name:near");
      // When linking, 0 is a mere placeholder: the symbol has to be replaced by a later text's
      // procedure, and run refuses the program if it is still a LIBRARY symbol. Otherwise the
      // number comes from the runtime, where a negative one means an unknown name.
      int number = link_ ? 0 : Runtime::routine_number(lower_of(p[0].text));  // names are not case sensitive
      if (number < 0) fail(line, "unknown library routine " + p[0].text);
      if (link_) pending_.push_back({p[0].upper, p[0].text, line});
      Symbol s{SymKind::LIBRARY, line};
      s.value = number;
      define(p[0].upper, s, line);
    }
    return;
  }
  if (u == "END") {
    // The first text must name its entry point here, and the later ones must end with a bare END.
    // The name is only stored, because run looks it up once all symbols are known.
    bool library = text_index_ > 0 && ts.size() == at + 1;  // a linked text has no entry point
    if (!library && (ts.size() != at + 2 || ts[at + 1].type != T::NAME))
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
  const MnemonicInfo* mi = find_mnemonic(lower_of(head.text));
  if (!mi) fail(line, "unknown instruction or directive " + head.text);
  if (open_segment_ < 0 || !segments_[open_segment_].code) fail(line, "instruction outside the code segment");
  // The limit keeps one slot free behind the last instruction. The highest slot given out is
  // CODE_SLOTS - 2, so next_slot_ can end at CODE_SLOTS - 1, still a valid index for the past-end
  // handler.
  if (next_slot_ >= CODE_SLOTS - 1) fail(line, "too many instructions");
  // Leading blanks vanish because nothing is added while `text` is empty. Blanks inside quotes
  // shrink too, which does no harm to the operands, as these come from the tokens.
  std::string text;  // the instruction with each run of blanks made one space
  for (char c : raw) {
    bool blank = c == ' ' || c == '\t' || c == '\r';
    if (!blank)
      text.push_back(c);
    else if (!text.empty() && text.back() != ' ')
      text.push_back(' ');
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  // The slot is fixed now although decoding comes later, so labels further down get their final
  // numbers in pass 1.
  insns_.push_back({line, next_slot_++, source_line_, Tokens(ts.begin() + long(at), ts.end()), text});
}

void Loader::named_directive(const std::string& name, const Tokens& ts, size_t at, uint32_t line) {
  const std::string& d = ts[at].upper;
  if (d == "DB" || d == "DW" || d == "DD") {
    data_line(name, ts, at, line);
  } else if (d == "SEGMENT") {
    open_segment(name, ts, at + 1, line);
  } else if (d == "ENDS") {
    if (ts.size() != at + 1) fail(line, "nothing may follow ends");
    if (open_segment_ < 0 || segments_[open_segment_].name != name)
      fail(line, "ends of a segment that is not open: " + name);
    // A procedure has to end within the segment opening it began in, so closing the segment with
    // one still open is an error.
    if (!open_proc_.empty()) fail(line, "procedure " + open_proc_ + " is not closed");
    open_segment_ = -1;
  } else if (d == "GROUP") {
    Symbol g{SymKind::GROUP, line};
    g.value = int32_t(groups_.size());
    define(name, g, line);
    // The segments must have been opened above this line, and each may belong to one group. The
    // index given to them is groups_.size(), which becomes right when the group's name is appended
    // after the loop.
    for (const Tokens& p : split_commas(ts, at + 1, line)) {
      if (p.size() != 1 || p[0].type != T::NAME) fail(line, "group expects segment names");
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
    Symbol s{SymKind::EQU, line};
    // The tokens are stored unevaluated, so an EQU may use names that are defined later. They are
    // worked out anew at each use, with errors reported at the line of that use.
    s.equ.assign(ts.begin() + long(at) + 1, ts.end());
    define(name, s, line);
  }
}

void Loader::open_segment(const std::string& name, const Tokens& ts, size_t at, uint32_t line) {
  if (open_segment_ >= 0) fail(line, "segment " + segments_[open_segment_].name + " is still open");
  int index = -1;
  for (size_t k = 0; k < segments_.size(); k++)
    if (segments_[k].name == name) index = int(k);
  // The first opening decides alignment, combine type and class. When a segment is reopened,
  // attribute words are checked but change nothing, and new data continues at the segment's
  // present size.
  bool attributes = ts.size() > at;
  if (index < 0) {
    Segment s;
    s.name = name;
    s.line = line;
    // The name is only the default. A class string on the line overrides it either way: 'code' in
    // any case makes the segment code, and another class makes it data even under the name _TEXT.
    s.code = name == "_TEXT";
    for (size_t i = at; i < ts.size(); i++) {
      const Token& t = ts[i];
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
      else if (t.type == T::STRING)
        s.code = upper_of(t.text) == "CODE";
      else
        fail(line, "unknown segment attribute " + t.text);
    }
    Symbol sym{SymKind::SEGMENT, line};
    // This is the index the segment will have once it is appended two statements below; the two
    // must stay in step.
    sym.segment = int(segments_.size());
    define(name, sym, line);
    segments_.push_back(s);
    index = int(segments_.size()) - 1;
  } else if (attributes) {
    for (size_t i = at; i < ts.size(); i++)
      if (ts[i].type == T::NAME && !is_name(ts[i], "BYTE") && !is_name(ts[i], "WORD") && !is_name(ts[i], "PARA") &&
          !is_name(ts[i], "PAGE") && !is_name(ts[i], "PUBLIC") && !is_name(ts[i], "STACK"))
        fail(line, "unknown segment attribute " + ts[i].text);
  }
  open_segment_ = index;
}

void Loader::data_line(const std::string& name, const Tokens& ts, size_t at, uint32_t line) {
  if (open_segment_ < 0) fail(line, "data outside a segment");
  Segment& seg = segments_[open_segment_];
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
  // The item takes the segment's size before it grows as its offset, and its label gets the same
  // value. The segment grows only after both are made.
  DataItem item{line, unit, open_segment_, seg.size, split_commas(ts, at + 1, line)};
  if (!name.empty()) {
    Symbol s{SymKind::DATA, line};
    s.value = int32_t(seg.size);
    s.size = unit;
    s.segment = open_segment_;
    define(name, s, line);
  }
  uint64_t bytes = 0;
  for (const Tokens& t : item.items) {
    bytes += item_bytes(t, unit, line);
    // Stopping early keeps the sum small, since one dup item can claim up to 2^32 bytes. The test
    // that follows then refuses the line. A segment of exactly 65536 bytes is still accepted.
    if (bytes > 0x10000) break;
  }
  if (seg.size + bytes > 0x10000) fail(line, "segment " + seg.name + " is larger than 64 KB");
  seg.size = uint32_t(seg.size + bytes);
  data_.push_back(std::move(item));
}

// A db line in the code of a linked text: one code slot, whose label is a
// code label, holding the bytes.
void Loader::code_data(const std::string& name, const Tokens& ts, size_t at, uint32_t line) {
  // The label is defined before the slot is taken, so it refers to this line's bytes. The whole
  // line uses one slot whatever its length: db 'abc',0 holds 4 bytes, and the next instruction has
  // the following slot number.
  if (!name.empty()) code_label(name, line);
  if (next_slot_ >= CODE_SLOTS - 1) fail(line, "too many instructions");
  DataItem item{line, 1, open_segment_, 0, split_commas(ts, at + 1, line)};
  uint64_t bytes = 0;
  for (const Tokens& t : item.items) {
    bytes += item_bytes(t, 1, line);
    if (bytes > 0x10000) fail(line, "segment _TEXT is larger than 64 KB");
  }
  item.offset = uint32_t(bytes);
  item.slot = next_slot_++;
  data_.push_back(std::move(item));
}

// Bytes of one data item: "N dup(x)", a string, or one value; more than
// 64 KB is refused by the caller.
uint64_t Loader::item_bytes(const Tokens& item, int unit, uint32_t line, int depth) {
  for (size_t i = 0; i < item.size(); i++) {
    if (!is_name(item[i], "DUP")) continue;
    // at least one token between the brackets: "dup()" has nothing to repeat
    if (i == 0 || i + 4 > item.size() || !is_punct(item[i + 1], '(') || !is_punct(item.back(), ')'))
      fail(line, "dup expects (value)");
    if (depth > MAX_NESTING) fail(line, "dup nested too deeply");
    // The first DUP is the outermost one, so the text before it is the count and the brackets hold
    // the repeated item. For words, 3 dup(2 dup(5)) gives 2 * 2 = 4 bytes inside and 3 * 4 = 12 in
    // all.
    Tokens count(item.begin(), item.begin() + long(i));
    Tokens inner(item.begin() + long(i) + 2, item.end() - 1);
    // The count is needed in pass 1 to place the data that follows. An EQU name in it must
    // therefore be defined already, unlike names in the values themselves.
    int64_t n = number_of(count, line);
    if (n < 0 || n > 0x10000) fail(line, "dup count out of range");
    uint64_t each = item_bytes(inner, unit, line, depth + 1);
    if (each > 0x10000) fail(line, "data larger than 64 KB");
    return uint64_t(n) * each;
  }
  // Only db spreads a string over one byte per character. In dw or dd the string is a character
  // constant, which takes the width of one item.
  if (unit == 1 && item.size() == 1 && item[0].type == T::STRING) {
    if (item[0].text.empty()) fail(line, "empty string");
    return uint32_t(item[0].text.size());
  }
  return uint32_t(unit);
}

// Meaningful only after layout, because segment offsets are 0 until then. Pass 1 evaluates nothing
// but dup counts, and number_of refuses data labels there.
uint32_t Loader::group_offset(const Symbol& s) const { return segments_[s.segment].offset + uint32_t(s.value); }

uint16_t Loader::segment_value(const Symbol& s) const {
  if (s.kind == SymKind::GROUP) return DGROUP_SEGMENT;
  const Segment& seg = segments_[s.segment];
  if (seg.code) return CODE_SEGMENT;
  // The division rounds down to a 16-byte paragraph. Segments at offsets 0x120 and 0x122 both give
  // DGROUP_SEGMENT + 18; the second one's remaining 2 bytes are not part of its segment number.
  return uint16_t(DGROUP_SEGMENT + seg.offset / 16);
}

// The data segments lie in the group in the order of their first opening.
void Loader::layout() {
  if (groups_.size() > 1) fail(symbols_.at(groups_[1]).line, "only one group is supported");
  uint32_t at = 0;
  for (Segment& s : segments_) {
    if (s.code) continue;
    // An empty segment outside the group needs no place and is passed over; one with data would
    // have no address, so it is refused.
    if (s.group < 0) {
      if (s.size == 0) continue;
      fail(s.line, "data segment " + s.name + " is in no group");
    }
    // Rounds up to a multiple of the alignment: with 37 bytes used and alignment 16, (37 + 15) /
    // 16 is 3, so the segment starts at 48. An offset that is already aligned stays as it is.
    at = (at + uint32_t(s.align) - 1) / uint32_t(s.align) * uint32_t(s.align);
    s.offset = at;
    at += s.size;
    if (at > 0x10000) fail(s.line, "group " + groups_[0] + " is larger than 64 KB");
    if (s.stack) {
      program_.stack_offset = s.offset;
      program_.stack_size = s.size;
    } else {
      // This is the end of the last segment that is not a stack, so gaps and a stack segment lying
      // before it are counted in. A stack placed last is left out.
      program_.data_size = at;
    }
  }
  // The zeros matter: items written as ? are stepped over when the data is filled and must read as
  // zero.
  program_.group.assign(at, 0);
}

// ---- expressions ------------------------------------------------------------------

void Loader::eval_term(const Tokens& ts, size_t& i, size_t end, Value& v, int sign, bool inside, uint32_t line,
                       int depth) {
  // Reads one term from ts[i], adds it to `v` with `sign`, and leaves `i` just behind it. `inside`
  // tells that the term stands within square brackets, where a register is part of an address
  // instead of the whole operand.
  if (i >= end) fail(line, "operand expected");
  const Token& t = ts[i];
  if (is_punct(t, '[') || is_punct(t, '(')) {
    char close = is_punct(t, '[') ? ']' : ')';
    bool bracket = close == ']';
    // `level` counts both kinds of bracket, so the loop stops at the partner of the opening one.
    // The check after it makes sure that the partner is of the same kind.
    size_t j = i + 1, level = 1;
    for (; j < end; j++) {
      if (is_punct(ts[j], '[') || is_punct(ts[j], '(')) level++;
      if (is_punct(ts[j], ']') || is_punct(ts[j], ')')) level--;
      if (level == 0) break;
    }
    if (j >= end || !is_punct(ts[j], close)) fail(line, "unbalanced brackets");
    if (sign < 0 && bracket) fail(line, "a memory reference cannot be subtracted");
    Value inner;
    size_t k = i + 1;
    if (depth > MAX_NESTING) fail(line, "expression nested too deeply");
    // The contents are summed in a fresh Value so that the sign applies to the total: in 8-(2+3)
    // the inner value is 5 and the result 3. Round brackets within square ones still count as
    // inside.
    eval_sum(ts, k, j, inner, inside || bracket, line, depth + 1);
    if (bracket) v.memory = true;
    for (int r = 0; r < inner.nregs; r++) {
      if (v.nregs == 2) fail(line, "too many registers in an address");
      v.regs[v.nregs++] = inner.regs[r];
    }
    if (inner.memory) v.memory = true;
    // A size found earlier, from PTR or a label before the bracket, stays in force.
    if (inner.size && !v.size) v.size = inner.size;
    if (inner.code || inner.reg) fail(line, "invalid operand in brackets");
    add_fixups(v, inner, line);
    v.disp += sign * inner.disp;
    i = j + 1;
    return;
  }
  if (t.type == T::NUMBER) {
    int64_t n;
    if (!parse_integer(t.upper, n)) fail(line, "invalid number " + t.text);
    v.disp += sign * n;
    // Numbers have at most 32 bits and the sum is limited at each one, so a long expression cannot
    // creep towards a 64-bit overflow.
    if (v.disp > MAX_VALUE || v.disp < -MAX_VALUE) fail(line, "value out of range");
    i++;
    return;
  }
  if (t.type == T::STRING) {
    if (t.text.empty() || t.text.size() > 2) fail(line, "a character constant has one or two characters");
    // The first character becomes the high byte: 'AB' is 4142h. As fill_item writes low bytes
    // first, dw 'AB' stores B before A, whereas db 'AB' stores them as written.
    int64_t n = 0;
    for (unsigned char c : t.text) n = n << 8 | c;
    v.disp += sign * n;
    i++;
    return;
  }
  if (t.type != T::NAME) fail(line, "unexpected " + t.text);
  if (const RegName* r = find_register(t)) {
    // The override covers the term behind the colon, which the recursive call reads. `depth` need
    // not grow, because a second override in the same value fails and so ends the recursion.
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
    // Word registers of all kinds pass here; operand later admits BX, BP, SI and DI alone, and
    // valid_address judges the pairs.
    if (sign < 0 || r->size != 2) fail(line, "invalid register in an address: " + t.text);
    if (v.nregs == 2) fail(line, "too many registers in an address");
    v.regs[v.nregs++] = r->number;
    i++;
    return;
  }
  auto it = symbols_.find(t.upper);
  if (it == symbols_.end()) fail(line, "undefined symbol " + t.text);
  const Symbol& s = it->second;
  switch (s.kind) {
    case SymKind::EQU: {
      // An EQU that refers to itself, directly or through others, has no end of its own; the
      // nesting limit is what stops it.
      if (depth > MAX_NESTING) fail(line, "EQU " + t.text + " nested too deeply or refers to itself");
      // Depth alone does not bound the work. With 14 names, each but the first defined as the one
      // before it added to itself, using the last takes 16383 expansions at a depth of only 14;
      // the count stops this.
      if (++expansions_ > MAX_EXPANSIONS) fail(line, "expression too complex");
      // The name stands for a finished value, not for its text. With n defined as 4+1, 2-n gives 2
      // - 5 = -3 and not 2-4+1 = -1.
      Value inner = evaluate(s.equ, line, depth + 1);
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
    case SymKind::DATA:
      if (sign < 0) fail(line, "a data label cannot be subtracted");
      // A data label by itself is a memory operand, as in mov ax,count. With OFFSET before it,
      // operand takes the same `disp` as an immediate value.
      v.memory = true;
      v.data_label = true;
      if (!v.size) v.size = s.size;
      v.disp += group_offset(s);
      break;
    case SymKind::CODE:
    case SymKind::LIBRARY:
      // A code label has to stand alone, as slots are no byte addresses and sums with them would
      // mean nothing. This test covers what comes before the label; operand tests for what
      // follows.
      if (sign < 0 || v.code || v.memory || v.disp || v.nregs)
        fail(line, "a code label cannot be part of an expression");
      v.code = &s;
      break;
    case SymKind::SEGMENT:
    case SymKind::GROUP: {
      Value frame;
      // `disp` receives the segment number itself, and the fixup records which base it depends on,
      // so that a loader can relocate it. A data segment and the group both count as GROUP_FRAME.
      frame.frame = s.kind == SymKind::SEGMENT && segments_[s.segment].code ? Fixup::CODE_FRAME : Fixup::GROUP_FRAME;
      if (sign < 0) fail(line, "a segment cannot be subtracted");
      add_fixups(v, frame, line);
      v.disp += sign * segment_value(s);
      break;
    }
  }
  i++;
}

void Loader::eval_sum(const Tokens& ts, size_t& i, size_t end, Value& v, bool inside, uint32_t line, int depth) {
  int sign = 1;
  if (i < end && (is_punct(ts[i], '+') || is_punct(ts[i], '-'))) {
    sign = is_punct(ts[i], '-') ? -1 : 1;
    i++;
  }
  for (;;) {
    eval_term(ts, i, end, v, sign, inside, line, depth);
    if (i >= end) return;
    if (is_punct(ts[i], '[')) {  // name[bx] is name+[bx]
      // The sign of the term before must not carry over. In -4[bx] the 4 is subtracted, then BX is
      // added, the same as [bx-4]; a leftover minus would have the bracket refused.
      sign = 1;
      continue;
    }
    if (!is_punct(ts[i], '+') && !is_punct(ts[i], '-')) fail(line, "unexpected " + ts[i].text);
    sign = is_punct(ts[i], '-') ? -1 : 1;
    i++;
  }
}

Value Loader::evaluate(const Tokens& ts, uint32_t line, int depth) {
  // The count covers one whole operand. Nested EQU values arrive with a depth above 0 and must not
  // reset it, or the limit would never be reached.
  if (depth == 0) expansions_ = 0;
  Value v;
  size_t i = 0;
  if (ts.size() >= 2 && ts[0].type == T::NAME && is_name(ts[1], "PTR")) {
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

int64_t Loader::number_of(const Tokens& ts, uint32_t line) {
  Value v = evaluate(ts, line);
  // A data label fails as well, because it sets `memory`. That keeps addresses out of dup counts,
  // which are evaluated before the layout exists.
  if (v.memory || v.reg || v.code || v.nregs) fail(line, "a number is expected here");
  return v.disp;
}

// The valid 8086 address registers: base bx or bp, index si or di.
bool valid_address(const Value& v) {
  // None or one register passes, its identity being checked by the caller. For two, the order is
  // free: [bx+si] and [si+bx] are valid, while [bx+bp], [si+di] and [bx+bx] are not.
  if (v.nregs < 2) return true;
  int a = v.regs[0], b = v.regs[1];
  bool base_a = a == BX || a == BP, base_b = b == BX || b == BP;
  bool index_a = a == SI || a == DI, index_b = b == SI || b == DI;
  return (base_a && index_b) || (index_a && base_b);
}

Operand Loader::operand(const Tokens& ts, uint32_t line, Mnemonic mn) {
  Value v = evaluate(ts, line);
  Operand o;
  // The tests run from the most specific form to the most general: register, code label, memory,
  // and last the immediate value, which also receives a data label with OFFSET.
  if (v.reg) {
    if (v.size) fail(line, "PTR before a register");
    o.kind = v.reg->size == 0 ? OperandKind::SREG : OperandKind::REG;
    o.size = v.reg->size == 0 ? 2 : v.reg->size;
    o.reg = v.reg->number;
    return o;
  }
  if (v.code) {
    if (v.size || v.memory || v.disp) fail(line, "invalid use of code label");
    if (v.code->kind == SymKind::LIBRARY) {
      o.kind = OperandKind::LIBRARY;
      o.value = v.code->value;
      return o;
    }
    // With OFFSET the slot number is an immediate value; in lea it is the displacement of a memory
    // operand without base registers. Elsewhere the label is a target for a jump or call and
    // becomes a LABEL operand.
    if (mn == M_LEA || v.offset) {  // the offset of a code label is its instruction number
      o.kind = v.offset ? OperandKind::IMM : OperandKind::MEM;
      o.fixup = Fixup::CODE;
      o.value = v.code->value;
      o.seg = CS;
      o.size = 0;
      return o;
    }
    o.kind = OperandKind::LABEL;
    o.value = v.code->value;
    return o;
  }
  if (v.memory && !v.offset) {
    for (int r = 0; r < v.nregs; r++)
      if (v.regs[r] != BX && v.regs[r] != BP && v.regs[r] != SI && v.regs[r] != DI)
        fail(line, "invalid address register");
    if (!valid_address(v)) fail(line, "invalid register pair in an address");
    o.kind = OperandKind::MEM;
    // lea works with the address and never reads the memory, so the size is dropped. This also
    // lets lea take a dd label, whose size of 4 decode would refuse.
    o.size = mn == M_LEA ? 0 : v.size;
    o.base[0] = v.regs[0];
    o.base[1] = v.regs[1];
    // On the 8086, addresses that use BP default to the stack segment and others to DS. An
    // explicit override beats both.
    bool bp = v.regs[0] == BP || v.regs[1] == BP;
    o.seg = v.seg_override >= 0 ? v.seg_override : bp ? SS : DS;
    // The displacement is stored modulo 64 KB, as 8086 addresses wrap: [bx-2] gets 65534. The
    // range test below looks at the full value, so the cut cannot hide a number that is too large.
    o.value = int32_t(uint16_t(v.disp));
    if (v.data_label) o.fixup = Fixup::DATA;
    if (v.disp < -32768 || v.disp > 65535) fail(line, "displacement out of range");
    return o;
  }
  // Registers remain here when OFFSET stands before an address with registers, which has no
  // constant offset.
  if (v.nregs) fail(line, "invalid operand");
  if (v.size && !v.offset) fail(line, "PTR before an immediate value");
  o.kind = OperandKind::IMM;
  // Unlike a displacement, an immediate value keeps its sign: -1 stays -1 and 65535 stays 65535,
  // though both are FFFFh as a word.
  o.value = int32_t(v.disp);
  o.fixup = v.frame != Fixup::NONE ? v.frame : v.data_label ? Fixup::DATA : Fixup::NONE;
  if (v.disp < -32768 || v.disp > 65535) fail(line, "value out of range");
  return o;
}

// ---- pass 2 -------------------------------------------------------------------------

bool is_unset(const Tokens& item) { return item.size() == 1 && item[0].type == T::NAME && item[0].text == "?"; }

// "n dup(inner)": the first copy is filled item by item and the others are
// copies of its bytes, unless a copy holds a segment number, whose place
// each copy notes.
void Loader::fill_repeated(std::vector<uint8_t>& g, const Tokens& inner, int64_t n, int unit, uint32_t& at,
                           uint32_t line) {
  uint32_t each = uint32_t(item_bytes(inner, unit, line));
  if (n <= 0 || each == 0) return;  // nothing to repeat
  if (is_unset(inner)) {
    at += uint32_t(n) * each;  // left as zero
    return;
  }
  uint32_t first = at;
  // If the list of segment numbers grows while the first copy is filled, the item contains one.
  // Each copy is then evaluated again so that its own position enters the list; a plain memcpy
  // would record only the first.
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

// Must advance `at` by exactly what item_bytes counted for the item, since pass 1 sized the buffer
// and placed all later labels by that count. It also relies on item_bytes having checked the
// brackets of DUP.
void Loader::fill_item(std::vector<uint8_t>& g, const Tokens& item, int unit, uint32_t& at, uint32_t line) {
  for (size_t i = 0; i < item.size(); i++) {
    if (!is_name(item[i], "DUP")) continue;
    int64_t n = number_of(Tokens(item.begin(), item.begin() + long(i)), line);
    Tokens inner(item.begin() + long(i) + 2, item.end() - 1);
    fill_repeated(g, inner, n, unit, at, line);
    return;
  }
  if (is_unset(item)) {
    at += uint32_t(unit);  // left as zero
    return;
  }
  if (unit == 1 && item.size() == 1 && item[0].type == T::STRING) {
    for (unsigned char c : item[0].text) g[at++] = c;
    return;
  }
  uint32_t bits;
  // The tokenizer splits -1.5 into a minus and a number, so a real has one or two tokens. Reals
  // are recognised here for dd only, because evaluate knows integers alone.
  bool negative = item.size() == 2 && is_punct(item[0], '-');
  const Token& last = item.back();
  if (unit == 4 && item.size() == size_t(negative ? 2 : 1) && last.type == T::NUMBER && is_real_text(last.text)) {
    char* stop = nullptr;
    double d = std::strtod(last.text.c_str(), &stop);
    // The whole token must be consumed, so 1.5h is refused. The value is then rounded to single
    // precision, where 1.0e+39 becomes infinite and fails the next test.
    if (*stop) fail(line, "invalid real number " + last.text);
    float f = float(negative ? -d : d);
    if (!std::isfinite(f)) fail(line, "real number out of range " + last.text);
    // Copies the bit pattern, not the value: 1.5 becomes 3FC00000h and is written below as the
    // bytes 00, 00, C0, 3F.
    std::memcpy(&bits, &f, 4);
  } else {
    Value v = evaluate(item, line);
    if (v.reg || v.code || v.nregs) fail(line, "a number is expected here");
    if (v.frame != Fixup::NONE) {
      // A segment number is 16 bits wide. As db lines among code have unit 1, this also ensures
      // that the positions in data_frames are always offsets in the group and never in a code
      // slot's bytes.
      if (unit != 2) fail(line, "a segment number needs a word");
      program_.data_frames.emplace_back(at, v.frame);
    }
    int64_t n = v.disp;
    // The range joins the signed and the unsigned one, so db -1 and db 255 are both accepted and
    // both store FFh.
    int64_t low = unit == 1 ? -128 : unit == 2 ? -32768 : -2147483648LL;
    int64_t high = unit == 1 ? 255 : unit == 2 ? 65535 : 4294967295LL;
    if (n < low || n > high)
      fail(line, "value out of range for " + std::string(unit == 1 ? "db" : unit == 2 ? "dw" : "dd"));
    bits = uint32_t(n);
  }
  // Low byte first, the 8086 order: dw 1234h is stored as 34h, 12h.
  for (int k = 0; k < unit; k++) g[at++] = uint8_t(bits >> (8 * k));
}

void Loader::fill_data(const DataItem& d) {
  if (d.slot) {  // bytes in the code: the offset is their count
    std::vector<uint8_t>& bytes = program_.code_bytes[d.slot];
    bytes.assign(d.offset, 0);
    uint32_t at = 0;
    for (const Tokens& item : d.items) fill_item(bytes, item, d.unit, at, d.line);
    program_.places[d.slot].asm_line = d.line;
    return;
  }
  // The item's offset counts from the start of its segment, so the segment's place in the group is
  // added here, after layout has set it.
  uint32_t at = segments_[d.segment].offset + d.offset;
  for (const Tokens& item : d.items) fill_item(program_.group, item, d.unit, at, d.line);
}

void Loader::decode(const InsnLine& il) {
  const Tokens& ts = il.tokens;
  ParsedInsn p;
  size_t at = 0;
  const MnemonicInfo* mi = find_mnemonic(lower_of(ts[0].text));
  // Pass 1 looked at the first word only, so a prefix and the string instruction behind it share
  // one slot. In "rep movsb" the prefix is stored apart, `mi` moves on to movsb, and operands are
  // sought after that word.
  if (is_prefix(mi->id)) {
    p.prefix = mi->id;
    if (ts.size() < 2 || !(mi = find_mnemonic(lower_of(ts[1].text))) || !is_string_op(mi->id))
      fail(il.line, "a string instruction must follow " + ts[0].text);
    at = 1;
  }
  p.mnemonic = mi->id;
  p.cc = mi->cc;
  if (ts.size() > at + 1)
    for (const Tokens& part : split_commas(ts, at + 1, il.line)) p.ops.push_back(operand(part, il.line, p.mnemonic));
  // The 8086 instructions handled here work on bytes and words. A dd label thus needs a PTR to say
  // which half or byte is meant, as in word ptr x or word ptr x+2.
  for (const Operand& o : p.ops)
    if (o.kind == OperandKind::MEM && o.size == 4)
      fail(il.line, "operand size does not fit: write WORD PTR or BYTE PTR");
  Insn& out = program_.code[il.slot];
  std::string e = decode_insn(p, out);
  if (!e.empty()) fail(il.line, e + ": " + il.text);
  // `parsed` is indexed from the first instruction, while `code` and `places` are indexed by the
  // slot itself. The move has to come after decode_insn, which still reads `p`.
  program_.parsed[il.slot - FIRST_CODE] = std::move(p);
  CodePlace& place = program_.places[il.slot];
  place.asm_line = il.line;
  place.source_line = il.source_line;
  place.text = il.text;
}

// Reads the lines of `text`, the first being global line `line` + 1, up
// to its end directive; returns the global number of its last line read.
uint32_t Loader::read_text(const std::string& text, uint32_t line) {
  size_t pos = 0;
  // The end flag and the source line belong to a single text and start afresh. Slots, segments and
  // symbols carry on from the text before.
  ended_ = false;
  source_line_ = 0;
  while (pos <= text.size() && !ended_) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) nl = text.size();
    // A newline at the very end closes the last line and does not begin another. For "a\n" the
    // loop counts one line and stops here on the second round.
    if (pos == text.size() && nl == pos) break;
    line++;
    std::string raw = text.substr(pos, nl - pos);
    // A NUL would otherwise pass as punctuation in tokenize, because strchr also finds the zero
    // that ends its list of characters.
    if (raw.find('\0') != std::string::npos) fail(line, "NUL byte in the line");
    read_line(raw, line);
    pos = nl + 1;
  }
  if (!ended_) fail(line + 1, "missing end directive");
  if (!open_proc_.empty()) fail(open_proc_line_, "procedure " + open_proc_ + " has no endp");
  return line;
}

std::pair<uint32_t, uint32_t> Loader::place_of(uint32_t line) const {
  uint32_t t = 0;
  while (t + 1 < first_lines_.size() && first_lines_[t + 1] <= line) t++;
  return {t, line - first_lines_[t] + 1};
}

Program Loader::run() {
  uint32_t line = 0;
  for (text_index_ = 0; text_index_ < texts_.size(); text_index_++) {
    // Entered before the text is read, so that place_of can locate an error raised while reading
    // it. Lines behind an END directive are not counted, and the next text follows straight on.
    first_lines_.push_back(line + 1);
    line = read_text(texts_[text_index_], line);
  }
  // This can be judged only after the last text, since any later text may supply the procedure.
  // What is still a LIBRARY symbol found no definition.
  for (const PendingExtrn& x : pending_)
    if (symbols_.at(x.upper).kind == SymKind::LIBRARY) fail(x.line, "unknown library routine " + x.written);
  layout();
  auto entry = symbols_.find(entry_);
  if (entry == symbols_.end() || entry->second.kind != SymKind::CODE)
    fail(end_line_, "the entry point " + entry_ + " is no code label");
  // The slots all start with the handler for unused addresses; decode overwrites those that hold
  // instructions. Slots with db bytes are not decoded and keep it, so control reaching them does
  // not run the data as code.
  program_.code.assign(CODE_SLOTS, Insn{h_outside_code});
  // One entry more than the code has slots, so the past-end slot has a place too.
  program_.places.assign(next_slot_ + 1, CodePlace{});
  program_.code[next_slot_].fn = h_past_end;
  program_.parsed.assign(next_slot_ - FIRST_CODE, ParsedInsn{});
  for (const DataItem& d : data_) fill_data(d);
  for (const InsnLine& il : insns_) decode(il);
  program_.entry = uint16_t(entry->second.value);
  program_.code_count = next_slot_ - FIRST_CODE;
  program_.first_lines = first_lines_;
  // A member is not moved from automatically on return, so std::move avoids copying the large
  // tables. The loader is used up afterwards, apart from place_of.
  return std::move(program_);
}

// Adds the fixups of `inner` to those of `v`: one segment number at most.
void add_fixups(Value& v, const Value& inner, uint32_t line) {
  if (inner.data_label) v.data_label = true;
  if (inner.frame == Fixup::NONE) return;
  // A fixup describes a single base, so the sum of two segment numbers could not be relocated.
  if (v.frame != Fixup::NONE) fail(line, "two segment numbers in one value");
  v.frame = inner.frame;
}

Program read_all(const std::vector<std::string>& texts, bool link) {
  Loader loader(texts, link);
  try {
    return loader.run();
  } catch (LoadError& e) {
    // The error is caught by reference and thrown on with a bare `throw`, so the caller receives
    // this same object with its text index and local line filled in.
    std::pair<uint32_t, uint32_t> place = loader.place_of(e.line);
    e.text = place.first;
    e.line = place.second;
    throw;
  }
}

}  // namespace

const CodePlace& Program::place(uint32_t slot) const {
  // Slots beyond the table get one shared empty place, so callers need no range check. Otherwise
  // the reference points into this Program and lasts as long as its table.
  static const CodePlace nowhere;
  return slot < places.size() ? places[slot] : nowhere;
}

// With a single text the extrn names are looked up among the runtime's routines.
Program load_program(const std::string& text) { return read_all({text}, false); }

// The first text is the main program with the entry point; the others are libraries whose
// procedures supply the extrn names.
Program link_program(const std::vector<std::string>& texts) { return read_all(texts, true); }
