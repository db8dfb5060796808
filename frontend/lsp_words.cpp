// The compilers' words and letter classes for the language server.
#include "lsp_words.h"

#include <algorithm>

const std::vector<PASCAL_WORD> &pascal_words() {
  static const std::vector<PASCAL_WORD> words = {
#include "pascal_words.inc"
  };
  return words;
}

std::string name_key(std::string_view name) {
  std::string key(name);
  for (char &c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

const PASCAL_WORD *find_word(std::string_view key, bool thai) {
  for (const PASCAL_WORD &word : pascal_words())
    if (key == word.english || (thai && key == word.thai)) return &word;
  return nullptr;
}

namespace {

struct CODE_RANGE {
  unsigned char first, last;
};

// thai_letters: the Thai consonants and the leading vowels; thai_continuers:
// what may follow in a name, letters, the following vowels and signs, the
// tone marks, Thai digits.
#include "pascal_letters.inc"

template <size_t N>
bool in_ranges(unsigned char code, const CODE_RANGE (&ranges)[N]) {
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [code](const CODE_RANGE &range) { return code >= range.first && code <= range.last; });
}

bool ascii_letter(unsigned char code) { return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'); }

}  // namespace

bool starts_name(unsigned char code, bool thai) { return ascii_letter(code) || (thai && in_ranges(code, thai_letters)); }

bool continues_name(unsigned char code, bool thai) {
  return ascii_letter(code) || (code >= '0' && code <= '9') || code == '_' || (thai && in_ranges(code, thai_continuers));
}
