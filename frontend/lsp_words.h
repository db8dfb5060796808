// The reserved words and standard names of both editions, as the
// compilers' tables have them (made at build time from the compilers'
// sources by editors/words/extract_words.cmake), and the letter classes of
// names in each edition. Words are UTF-8 here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum WORD_KIND { WORD_RESERVED, WORD_TYPE, WORD_CONSTANT, WORD_VARIABLE, WORD_STDFUNC, WORD_STDPROC };

struct PASCAL_WORD {
  WORD_KIND kind;
  const char *english;
  const char *thai;
  int16_t token_code;  // of a reserved word; 0 for a standard name
};

const std::vector<PASCAL_WORD> &pascal_words();

// The word of the edition whose key (the name upper-cased, ASCII letters
// only) is `key`, or null: English words in both editions, Thai words in
// the Thai edition.
const PASCAL_WORD *find_word(std::string_view key, bool thai);

// The key of a name: ASCII letters upper-cased, as the compilers compare.
std::string name_key(std::string_view name);

// The letter classes of the edition, by the character's TIS-620 code (the
// compilers read TIS-620; a character without a code is no letter).
bool starts_name(unsigned char code, bool thai);
bool continues_name(unsigned char code, bool thai);
