// The language server's reading of tokens: the compilers' scanner rules
// (letters of the edition, reserved words, numbers, strings, comments) on
// the editor's UTF-8 text, without values or messages.
#include <algorithm>
#include <cstring>

#include "lsp_outline.h"
#include "lsp_text.h"
#include "lsp_words.h"

namespace {

// The symbols of two characters, their main forms, then those of one.
struct SYMBOL_FORM {
  const char *written;
  const char *key;
};

const SYMBOL_FORM symbol_forms[] = {
    {":=", ":="}, {"<=", "<="}, {">=", ">="}, {"<>", "<>"}, {"..", ".."}, {"(.", "["}, {".)", "]"},
    {";", ";"},   {".", "."},   {"(", "("},   {")", ")"},   {",", ","},   {"=", "="},  {"^", "^"},
    {"@", "^"},   {"[", "["},   {"]", "]"},   {":", ":"},   {">", ">"},   {"<", "<"},  {"+", "+"},
    {"-", "-"},   {"*", "*"},   {"/", "/"},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

unsigned char code_at(const std::string &text, size_t at) { return tis620_code(character_value(text, at)); }

size_t name_end(const std::string &text, size_t at, bool thai) {
  while (at < text.size() && continues_name(code_at(text, at), thai)) at += character_length(text, at);
  return at;
}

size_t digits_end(const std::string &text, size_t at) {
  while (at < text.size() && is_digit(text[at])) at++;
  return at;
}

// A number: digits, a fraction when a digit follows the ".", an exponent.
size_t number_end(const std::string &text, size_t at) {
  at = digits_end(text, at);
  if (at + 1 < text.size() && text[at] == '.' && is_digit(text[at + 1])) at = digits_end(text, at + 1);
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t sign = at + 1;
    if (sign < text.size() && (text[sign] == '+' || text[sign] == '-')) sign++;
    at = digits_end(text, sign) > sign ? digits_end(text, sign) : sign;
  }
  return at;
}

// A string: to its closing quote (two quotes are one) or its line's end.
size_t string_end(const std::string &text, size_t at) {
  for (at++; at < text.size(); at++) {
    if (text[at] == '\n' || text[at] == '\r') return at;
    if (text[at] != '\'') continue;
    if (at + 1 < text.size() && text[at + 1] == '\'')
      at++;
    else
      return at + 1;
  }
  return at;
}

// A comment after its opener: to "}" or "*)", either closing either.
size_t comment_end(const std::string &text, size_t at) {
  for (; at < text.size(); at++) {
    if (text[at] == '}') return at + 1;
    if (text[at] == '*' && at + 1 < text.size() && text[at + 1] == ')') return at + 2;
  }
  return at;
}

size_t comment_opener(const std::string &text, size_t at) {
  if (text[at] == '{') return 1;
  return text.compare(at, 2, "(*") == 0 ? 2 : 0;
}

const SYMBOL_FORM *symbol_at(const std::string &text, size_t at) {
  for (const SYMBOL_FORM &form : symbol_forms)
    if (text.compare(at, strlen(form.written), form.written) == 0) return &form;
  return nullptr;
}

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The token at `at` (no blank there): its kind and end; SKIPPED for a
// character that starts no token, COMMENT for a comment.
enum READ_KIND { READ_TOKEN, READ_COMMENT, READ_SKIPPED };

struct READ_RESULT {
  READ_KIND read;
  LEX_TOKEN token;
};

READ_RESULT read_at(const std::string &text, size_t at, bool thai) {
  LEX_TOKEN token{LEX_SYMBOL, at, at, "", 0};
  if (size_t opener = comment_opener(text, at)) {
    token.end = comment_end(text, at + opener);
    return {READ_COMMENT, token};
  }
  if (starts_name(code_at(text, at), thai)) {
    token.end = name_end(text, at, thai);
    token.key = name_key(text.substr(at, token.end - at));
    const PASCAL_WORD *word = find_word(token.key, thai);
    bool reserved = word && word->kind == WORD_RESERVED;
    token.kind = reserved ? LEX_RESERVED : LEX_NAME;
    if (reserved) token.code = word->token_code;
    return {READ_TOKEN, token};
  }
  if (is_digit(text[at])) {
    token.kind = LEX_NUMBER, token.end = number_end(text, at);
    token.key = text.substr(at, token.end - at);
    return {READ_TOKEN, token};
  }
  if (text[at] == '\'') {
    token.kind = LEX_STRING, token.end = string_end(text, at);
    return {READ_TOKEN, token};
  }
  if (const SYMBOL_FORM *form = symbol_at(text, at)) {
    token.end = at + strlen(form->written), token.key = form->key;
    return {READ_TOKEN, token};
  }
  token.end = at + character_length(text, at);
  return {READ_SKIPPED, token};
}

}  // namespace

LEXED_TEXT lex_text(const std::string &text, bool thai) {
  LEXED_TEXT lexed;
  for (size_t at = 0; at < text.size();) {
    if (is_blank(text[at])) {
      at++;
      continue;
    }
    READ_RESULT result = read_at(text, at, thai);
    if (result.read == READ_TOKEN) lexed.tokens.push_back(result.token);
    if (result.read == READ_COMMENT) lexed.comments.emplace_back(result.token.begin, result.token.end);
    at = result.token.end;
  }
  return lexed;
}

size_t token_end_at(const std::string &text, size_t offset, bool thai) {
  if (offset >= text.size() || is_blank(text[offset])) return offset;
  READ_RESULT result = read_at(text, offset, thai);
  if (result.read == READ_COMMENT) return offset + comment_opener(text, offset);
  return result.token.end;
}

bool needs_thai_edition(const std::string &text) {
  for (const LEX_TOKEN &token : lex_text(text, true).tokens) {
    if (token.kind != LEX_NAME && token.kind != LEX_RESERVED) continue;
    bool has_thai = std::any_of(text.begin() + token.begin, text.begin() + token.end,
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (has_thai) return true;
  }
  return false;
}
