// Values of a stopped program as Pascal sees them: a small Pascal
// expression (names at any level through the static chain, fields, indexes
// within the index type's bounds, pointers followed with ^, constants,
// arithmetic and comparisons) worked out in a frame, the value written as
// Pascal writes its constants, and a value stored into a variable.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "debugger.h"

struct DEBUG_VALUE {
  const DEBUG_TYPE* type = nullptr;  // null for a routine (a procedural parameter)
  std::vector<uint8_t> bytes;
  bool located = false;              // it lives in memory at `address`
  uint16_t address = 0;
  const DEBUG_BLOCK* routine = nullptr;  // a procedural parameter's routine
  bool routine_value = false;
};

// The reserved words that an expression may hold, in English and, for the
// Thai edition, in Thai too (debug_words.cpp).
enum WORD_KIND { WORD_NONE, WORD_DIV, WORD_MOD, WORD_AND, WORD_OR, WORD_NOT, WORD_NIL, WORD_IN };
WORD_KIND reserved_word(const std::string& upper, bool thai);

struct EVAL_ERROR {
  std::string message;
};

// How values are written: arrays beyond `elements` elements are cut with
// "...", texts beyond `characters`.
struct FORMAT_LIMITS {
  size_t elements = 10;
  size_t characters = 200;
};

class EVALUATOR {
 public:
  // Works in frame `frame` of `frames` (innermost 0).
  EVALUATOR(const DEBUGGER& debugger, const std::vector<FRAME>& frames, size_t frame);

  // Throws EVAL_ERROR with a message for the user.
  DEBUG_VALUE evaluate(const std::string& text);
  // The value `text` stands for, which must be a variable.
  DEBUG_VALUE variable(const std::string& text);
  // The bytes that storing `value` into `target` writes; throws EVAL_ERROR
  // when the types do not agree or the value is out of the target's range.
  std::vector<uint8_t> bytes_for(const DEBUG_VALUE& target, const DEBUG_VALUE& value) const;

  // The variable of a name in this frame's scope, as the program sees it.
  bool lookup(const std::string& name, DEBUG_VALUE& value);
  // The parts of a record, an array or a pointer's target, named as the
  // program would reach them ("X", "[3]", "^").
  std::vector<std::pair<std::string, DEBUG_VALUE>> children(const DEBUG_VALUE& value) const;

  const DEBUG_TYPE* integer_type() const { return integer_; }

 private:
  struct TOKEN;
  class PARSER;
  friend class PARSER;

  DEBUG_VALUE located(const DEBUG_TYPE* type, uint16_t address) const;
  DEBUG_VALUE symbol_value(const DEBUG_SYMBOL& symbol, const DEBUG_BLOCK& block, uint16_t bp) const;
  DEBUG_VALUE constant_value(const DEBUG_SYMBOL& symbol, const DEBUG_BLOCK& block) const;
  const DEBUG_TYPE* enum_type_of(const std::string& name, long value, const DEBUG_BLOCK& block) const;
  const DEBUG_TYPE* standard_type(const char* name) const;

  const DEBUGGER& debugger_;
  const DEBUG_INFO& info_;
  const std::vector<FRAME>& frames_;
  size_t frame_;
  const DEBUG_TYPE* integer_;
  const DEBUG_TYPE* real_;
  const DEBUG_TYPE* char_;
  const DEBUG_TYPE* boolean_;
  mutable std::deque<DEBUG_TYPE> made_;  // the types of strings and sets written in an expression
};

// The value as Pascal writes its constants: 12, -3.5, 'a', TRUE, RED,
// [1, 3..5], (X: 1; Y: 2), (1, 2, 3, ...), 'text', nil, and an address as 0x01F4.
std::string format_value(const DEBUGGER& debugger, const DEBUG_VALUE& value, const FORMAT_LIMITS& limits = {});
// A word result of a function, or a REAL one (from dx:ax).
std::string format_result(uint16_t ax, uint16_t dx, bool real);
// Whether the value has parts to show one by one.
bool has_children(const DEBUG_VALUE& value);
// Upper case for ASCII letters, as the compiler stores names.
std::string upper_name(const std::string& name);
