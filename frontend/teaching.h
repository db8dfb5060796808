// Messages that teach: the listing's messages as a learner needs them. A
// message about a name gets the name as the source has it; a message that
// follows from the one before it becomes a note under it; a terse syntax
// error at a statement on a new line gets a hint where the ';' is missing;
// and Thai letters that the English edition reads as blanks get one hint
// to use the Thai edition instead of a warning at every letter. The
// listing itself keeps the compiler's texts.
#pragma once

#include <string>
#include <vector>

#include "messages.h"

// What the front end knows of a compiler message, found by its text in
// either edition.
enum MESSAGE_ROLE {
  ROLE_OTHER,
  ROLE_SYNTAX,                // error 24, or "Expected ;"
  ROLE_UNDEFINED_IDENTIFIER,  // 28
  ROLE_NOT_TYPE_IDENTIFIER,   // 29
  ROLE_REDEFINED_IDENTIFIER,  // 31
  ROLE_TYPE_MISMATCH,         // 36
  ROLE_ASSIGN_MISMATCH,       // 37
  ROLE_PARAMETER_MISMATCH,    // 38
  ROLE_PARAMETER_COUNT,       // 42
  ROLE_CONSTANT_ID,           // 46
  ROLE_IDENTIFIER_USAGE,      // 55
  ROLE_UNKNOWN_CHARACTER      // warning 0
};

MESSAGE_ROLE role_of(const std::string &text);

// The identifier of `line` (UTF-8) at the compiler's column, or, when none
// starts there, the one that ends before it (blanks between); "" if none.
std::string name_at(const std::string &line, int column);

class MESSAGE_TEACHER {
 public:
  MESSAGE_TEACHER(const SOURCE_LINES &source, bool thai, bool english_edition)
      : source_(source), thai_(thai), english_edition_(english_edition) {}
  // The messages to show in place of the listing's next one.
  std::vector<LISTING_MESSAGE> teach(const LISTING_MESSAGE &message);

 private:
  bool follows_last(MESSAGE_ROLE role, const LISTING_MESSAGE &message) const;
  bool is_thai_letter_warning(MESSAGE_ROLE role, const LISTING_MESSAGE &message) const;
  void add_semicolon_hint(const LISTING_MESSAGE &message, std::vector<LISTING_MESSAGE> &shown) const;

  const SOURCE_LINES &source_;
  bool thai_;             // the front end's texts in Thai
  bool english_edition_;  // the compiler reads no Thai letters
  MESSAGE_ROLE last_role_ = ROLE_OTHER;
  int last_line_ = 0;
  bool thai_hint_given_ = false;
};
