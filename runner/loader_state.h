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

enum class TOKEN_KIND { NAME, NUMBER, STRING, PUNCT };

struct TOKEN {
  TOKEN_KIND type;
  std::string text;   // as written (a string without its quotes)
  std::string upper;  // NAME and NUMBER upper-cased
};
using TOKENS = std::vector<TOKEN>;

// Throws the LOAD_ERROR of `line`; the message, which quotes the text it
// refuses, is cut to a line's length.
[[noreturn]] void fail(uint32_t line, const std::string& message);

std::string upper_of(const std::string& s);
std::string lower_of(const std::string& s);
// The part of `line` before its comment (a ';' outside quotes), the comment
// into `comment`.
std::string code_part(const std::string& line, std::string* comment);
TOKENS tokenize(const std::string& s, uint32_t line);
inline bool is_punct(const TOKEN& t, char c) { return t.type == TOKEN_KIND::PUNCT && t.text[0] == c; }
inline bool is_name(const TOKEN& t, const char* upper) { return t.type == TOKEN_KIND::NAME && t.upper == upper; }

// Splits tokens at the commas outside brackets and parentheses.
std::vector<TOKENS> split_commas(const TOKENS& ts, size_t from, uint32_t line);

// A number in the assembler's notation: decimal, or with the suffix h
// (hexadecimal), b (binary), o or q (octal), d (decimal).
bool parse_integer(const std::string& upper, int64_t& value);
bool is_real_text(const std::string& s);

// ---- registers -------------------------------------------------------------------

struct REG_NAME {
  const char* name;
  int size;  // 1, 2, or 0 for a segment register
  int number;
};
// The register named by `t`, or null.
const REG_NAME* find_register(const TOKEN& t);

// ---- symbols -----------------------------------------------------------------------

enum class SYM_KIND { CODE, DATA, LIBRARY, EQU, SEGMENT, GROUP };

struct SYMBOL {
  SYMBOL(SYM_KIND k, uint32_t l) : kind(k), line(l) {}
  SYM_KIND kind;
  uint32_t line;      // where it is defined
  int32_t value = 0;  // instruction number, offset in its segment, routine number
  int size = 0;       // data label: bytes of one item (1, 2, 4)
  int segment = -1;   // data label: its segment; SEGMENT: the segment itself
  TOKENS equ;         // EQU: the tokens of its value
};

struct SEGMENT {
  std::string name;
  uint32_t line;
  int align = 16;      // byte 1, word 2, para 16, page 256
  bool stack = false;  // combine type "stack"
  bool code = false;   // class 'CODE' (or the name _TEXT)
  uint32_t size = 0;   // bytes so far (data segments)
  int group = -1;
  uint32_t offset = 0;  // offset in its group after the layout
};

struct DATA_ITEM {  // one db, dw or dd line, filled in pass 2
  uint32_t line;
  int unit;  // 1, 2 or 4
  int segment;
  uint32_t offset;
  std::vector<TOKENS> items;
  uint32_t slot = 0;  // a db line in a linked library's code: its code slot
};

struct INSN_LINE {
  uint32_t line;
  uint32_t slot;
  uint32_t source_line;
  TOKENS tokens;  // from the mnemonic on
  std::string text;
};

// The deepest nesting of brackets, EQU names and dup items in one operand.
constexpr int MAX_NESTING = 32;
// Values beyond this are refused long before they could overflow.
constexpr int64_t MAX_VALUE = int64_t(1) << 40;
// EQU names put in for one operand at most.
constexpr int MAX_EXPANSIONS = 10000;

// An operand or expression value while it is being evaluated.
struct VALUE {
  int size = 0;         // from PTR or a data label
  bool memory = false;  // brackets or a data label
  int regs[2] = {ZERO, ZERO};
  int nregs = 0;
  int64_t disp = 0;
  int seg_override = -1;
  const REG_NAME* reg = nullptr;  // the operand is this register
  const SYMBOL* code = nullptr;   // a code label or library routine, alone
  bool offset = false;            // OFFSET written before it
  bool data_label = false;        // a data label's offset is in disp
  FIXUP frame = FIXUP::NONE;      // a segment number is in disp
};

// An extrn name of a linked program that a later text has yet to define.
struct PENDING_EXTRN {
  std::string upper, written;
  uint32_t line;
};

class LOADER {
 public:
  LOADER(const std::vector<std::string>& texts, bool link) : texts_(texts), link_(link) {}
  PROGRAM run();
  // The text that global line `line` is in, and the line within it.
  std::pair<uint32_t, uint32_t> place_of(uint32_t line) const;

 private:
  const std::vector<std::string>& texts_;
  bool link_;                          // extrn names are defined by later texts
  std::vector<uint32_t> first_lines_;  // global number of each text's first line
  std::vector<PENDING_EXTRN> pending_;
  uint32_t text_index_ = 0;
  std::map<std::string, SYMBOL> symbols_;
  std::vector<SEGMENT> segments_;
  std::vector<std::string> groups_;
  std::vector<DATA_ITEM> data_;
  std::vector<INSN_LINE> insns_;
  int open_segment_ = -1;
  int expansions_ = 0;  // EQU names put in for the operand being evaluated
  std::string open_proc_;
  uint32_t open_proc_line_ = 0;
  uint32_t next_slot_ = FIRST_CODE;
  uint32_t source_line_ = 0;
  bool ended_ = false;
  std::string entry_;
  uint32_t end_line_ = 0;
  PROGRAM program_;

  uint32_t read_text(const std::string& text, uint32_t line);

  // pass 1: the lines, directives, segments and symbols
  void read_line(const std::string& raw, uint32_t line);
  void define(const std::string& upper, SYMBOL s, uint32_t line);
  void statement(const TOKENS& ts, size_t at, const std::string& name, uint32_t line, const std::string& raw);
  void named_directive(const std::string& name, const TOKENS& ts, size_t at, uint32_t line);
  void open_segment(const std::string& name, const TOKENS& ts, size_t at, uint32_t line);
  void data_line(const std::string& name, const TOKENS& ts, size_t at, uint32_t line);
  void code_data(const std::string& name, const TOKENS& ts, size_t at, uint32_t line);
  uint64_t item_bytes(const TOKENS& item, int unit, uint32_t line, int depth = 0);
  void code_label(const std::string& name, uint32_t line);
  void layout();
  uint32_t group_offset(const SYMBOL& s) const;
  uint16_t segment_value(const SYMBOL& s) const;

  // the values of expressions and operands
  VALUE evaluate(const TOKENS& ts, uint32_t line, int depth = 0);
  void eval_sum(const TOKENS& ts, size_t& i, size_t end, VALUE& v, bool inside, uint32_t line, int depth);
  void eval_term(const TOKENS& ts, size_t& i, size_t end, VALUE& v, int sign, bool inside, uint32_t line, int depth);
  int64_t number_of(const TOKENS& ts, uint32_t line);
  OPERAND operand(const TOKENS& ts, uint32_t line, MNEMONIC mn);

  // pass 2: the data and the instructions
  void fill_data(const DATA_ITEM& d);
  void fill_item(std::vector<uint8_t>& g, const TOKENS& item, int unit, uint32_t& at, uint32_t line);
  void fill_repeated(std::vector<uint8_t>& g, const TOKENS& inner, int64_t n, int unit, uint32_t& at, uint32_t line);
  void decode(const INSN_LINE& il);
};
