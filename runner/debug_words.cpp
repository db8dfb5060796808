// The reserved words of expressions in both editions. This file is
// compiled from its TIS-620 copy, so its Thai words are the bytes of the
// program's names.
#include "debug_values.h"

namespace {

struct RESERVED_WORD {
  WORD_KIND kind;
  const char* english;
  const char* thai;
};

const RESERVED_WORD reserved_words[] = {
    {WORD_DIV, "DIV", "หาร"},    {WORD_MOD, "MOD", "มอดุโล"}, {WORD_AND, "AND", "และ"},  {WORD_OR, "OR", "หรือ"},
    {WORD_NOT, "NOT", "ไม่"},     {WORD_NIL, "NIL", "นิล"},    {WORD_IN, "IN", "สมาชิก"},
};

}  // namespace

WORD_KIND reserved_word(const std::string& upper, bool thai) {
  for (const RESERVED_WORD& w : reserved_words)
    if (upper == w.english || (thai && upper == w.thai)) return w.kind;
  return WORD_NONE;
}
