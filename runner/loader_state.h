// The loader's own types, shared by its parts: the tokens of a line, the
// registers, the symbols, segments and lines that pass 1 collects, the
// values of expressions, and the loader itself.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "isa.h"
#include "loader.h"

// ---- tokens ------------------------------------------------------------------

enum class T { NAME, NUMBER, STRING, PUNCT };

struct Token {
  T type;
  std::string text;   // as written (a string without its quotes)
  std::string upper;  // NAME and NUMBER upper-cased
};
using Tokens = std::vector<Token>;

// Throws the LoadError of `line`; the message, which quotes the text it
// refuses, is cut to a line's length.
[[noreturn]] void fail(uint32_t line, const std::string& message);

std::string upper_of(const std::string& s);
std::string lower_of(const std::string& s);
// The part of `line` before its comment (a ';' outside quotes), the comment
// into `comment`.
std::string code_part(const std::string& line, std::string* comment);
Tokens tokenize(const std::string& s, uint32_t line);
inline bool is_punct(const Token& t, char c) { return t.type == T::PUNCT && t.text[0] == c; }
inline bool is_name(const Token& t, const char* upper) { return t.type == T::NAME && t.upper == upper; }

// Splits tokens at the commas outside brackets and parentheses.
std::vector<Tokens> split_commas(const Tokens& ts, size_t from, uint32_t line);

// A number in the assembler's notation: decimal, or with the suffix h
// (hexadecimal), b (binary), o or q (octal), d (decimal).
bool parse_integer(const std::string& upper, int64_t& value);
bool is_real_text(const std::string& s);

// ---- registers -------------------------------------------------------------------

struct RegName {
  const char* name;
  int size;  // 1, 2, or 0 for a segment register
  int number;
};
// The register named by `t`, or null.
const RegName* find_register(const Token& t);

// ---- symbols -----------------------------------------------------------------------

enum class SymKind { CODE, DATA, LIBRARY, EQU, SEGMENT, GROUP };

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
  int group = -1;
  uint32_t offset = 0;  // offset in its group after the layout
};

struct DataItem {  // one db, dw or dd line, filled in pass 2
  uint32_t line;
  int unit;  // 1, 2 or 4
  int segment;
  uint32_t offset;
  std::vector<Tokens> items;
  uint32_t slot = 0;  // a db line in a linked library's code: its code slot
};

struct InsnLine {
  uint32_t line;
  uint32_t slot;
  uint32_t source_line;
  Tokens tokens;  // from the mnemonic on
  std::string text;
};

// The deepest nesting of brackets, EQU names and dup items in one operand.
constexpr int MAX_NESTING = 32;
// Values beyond this are refused long before they could overflow.
constexpr int64_t MAX_VALUE = int64_t(1) << 40;
// EQU names put in for one operand at most.
constexpr int MAX_EXPANSIONS = 10000;

// An operand or expression value while it is being evaluated.
struct Value {
  int size = 0;         // from PTR or a data label
  bool memory = false;  // brackets or a data label
  int regs[2] = {ZERO, ZERO};
  int nregs = 0;
  int64_t disp = 0;
  int seg_override = -1;
  const RegName* reg = nullptr;  // the operand is this register
  const Symbol* code = nullptr;  // a code label or library routine, alone
  bool offset = false;           // OFFSET written before it
  bool data_label = false;       // a data label's offset is in disp
  Fixup frame = Fixup::NONE;     // a segment number is in disp
};

// An extrn name of a linked program that a later text has yet to define.
struct PendingExtrn {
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
  const std::vector<std::string>& texts_;
  bool link_;                           // extrn names are defined by later texts
  std::vector<uint32_t> first_lines_;   // global number of each text's first line
  std::vector<PendingExtrn> pending_;
  uint32_t text_index_ = 0;
  std::map<std::string, Symbol> symbols_;
  std::vector<Segment> segments_;
  std::vector<std::string> groups_;
  std::vector<DataItem> data_;
  std::vector<InsnLine> insns_;
  int open_segment_ = -1;
  int expansions_ = 0;  // EQU names put in for the operand being evaluated
  std::string open_proc_;
  uint32_t open_proc_line_ = 0;
  uint32_t next_slot_ = FIRST_CODE;
  uint32_t source_line_ = 0;
  bool ended_ = false;
  std::string entry_;
  uint32_t end_line_ = 0;
  Program program_;

  uint32_t read_text(const std::string& text, uint32_t line);

  // pass 1: the lines, directives, segments and symbols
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
  uint32_t group_offset(const Symbol& s) const;
  uint16_t segment_value(const Symbol& s) const;

  // the values of expressions and operands
  Value evaluate(const Tokens& ts, uint32_t line, int depth = 0);
  void eval_sum(const Tokens& ts, size_t& i, size_t end, Value& v, bool inside, uint32_t line, int depth);
  void eval_term(const Tokens& ts, size_t& i, size_t end, Value& v, int sign, bool inside, uint32_t line, int depth);
  int64_t number_of(const Tokens& ts, uint32_t line);
  Operand operand(const Tokens& ts, uint32_t line, Mnemonic mn);

  // pass 2: the data and the instructions
  void fill_data(const DataItem& d);
  void fill_item(std::vector<uint8_t>& g, const Tokens& item, int unit, uint32_t& at, uint32_t line);
  void fill_repeated(std::vector<uint8_t>& g, const Tokens& inner, int64_t n, int unit, uint32_t& at,
                     uint32_t line);
  void decode(const InsnLine& il);
};
