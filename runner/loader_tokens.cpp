// The text of a line as the loader reads it: its tokens, numbers and
// register names.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "loader_state.h"

// ---- tokens ------------------------------------------------------------------

namespace {

// Messages quote the text they refuse, cut to a line's length.
constexpr size_t MAX_MESSAGE = 200;

bool name_start(unsigned char c) { return std::isalpha(c) || c == '_' || c == '$' || c == '@' || c == '?' || c == '.'; }
bool name_char(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c == '@' || c == '?'; }

}  // namespace

[[noreturn]] void fail(uint32_t line, const std::string& message) {
  if (message.size() <= MAX_MESSAGE) throw LOAD_ERROR{line, message};
  throw LOAD_ERROR{line, message.substr(0, MAX_MESSAGE) + "..."};
}

std::string upper_of(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}
std::string lower_of(const std::string& s) {
  std::string u = s;
  for (char& c : u) c = char(std::tolower(static_cast<unsigned char>(c)));
  return u;
}

std::string code_part(const std::string& line, std::string* comment) {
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

TOKENS tokenize(const std::string& s, uint32_t line) {
  TOKENS out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      i++;
    } else if (name_start(c)) {
      size_t j = i + 1;
      while (j < s.size() && name_char(static_cast<unsigned char>(s[j]))) j++;
      out.push_back({TOKEN_KIND::NAME, s.substr(i, j - i), upper_of(s.substr(i, j - i))});
      i = j;
    } else if (std::isdigit(c)) {
      size_t j = i + 1;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) {
        // the exponent sign of a real such as 1.500000e+00
        if ((s[j] == 'e' || s[j] == 'E') && j + 1 < s.size() && (s[j + 1] == '+' || s[j + 1] == '-') &&
            s.find('.', i) < j)
          j++;
        j++;
      }
      out.push_back({TOKEN_KIND::NUMBER, s.substr(i, j - i), upper_of(s.substr(i, j - i))});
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
      out.push_back({TOKEN_KIND::STRING, text, text});
      i = j + 1;
    } else if (std::strchr(",[]+-:()*", c)) {
      out.push_back({TOKEN_KIND::PUNCT, std::string(1, char(c)), std::string(1, char(c))});
      i++;
    } else {
      char text[48];
      std::snprintf(text, sizeof text, "unexpected character 0x%02X", c);
      fail(line, text);
    }
  }
  return out;
}

std::vector<TOKENS> split_commas(const TOKENS& ts, size_t from, uint32_t line) {
  std::vector<TOKENS> parts(1);
  int depth = 0;
  for (size_t i = from; i < ts.size(); i++) {
    const TOKEN& t = ts[i];
    if (is_punct(t, '[') || is_punct(t, '(')) depth++;
    if (is_punct(t, ']') || is_punct(t, ')')) depth--;
    if (depth < 0) fail(line, "unbalanced brackets");
    if (depth == 0 && is_punct(t, ','))
      parts.emplace_back();
    else
      parts.back().push_back(t);
  }
  if (depth != 0) fail(line, "unbalanced brackets");
  for (const TOKENS& p : parts)
    if (p.empty()) fail(line, "missing operand");
  return parts;
}

// ---- numbers ---------------------------------------------------------------------

bool parse_integer(const std::string& upper, int64_t& value) {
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
    if (value > 0xFFFFFFFFLL) return false;
  }
  return true;
}

bool is_real_text(const std::string& s) { return s.find('.') != std::string::npos; }

// ---- registers -------------------------------------------------------------------

namespace {

const REG_NAME registers[] = {{"AX", 2, AX}, {"CX", 2, CX}, {"DX", 2, DX}, {"BX", 2, BX}, {"SP", 2, SP},
                              {"BP", 2, BP}, {"SI", 2, SI}, {"DI", 2, DI}, {"AL", 1, 0},  {"CL", 1, 1},
                              {"DL", 1, 2},  {"BL", 1, 3},  {"AH", 1, 4},  {"CH", 1, 5},  {"DH", 1, 6},
                              {"BH", 1, 7},  {"ES", 0, ES}, {"CS", 0, CS}, {"SS", 0, SS}, {"DS", 0, DS}};

}  // namespace

const REG_NAME* find_register(const TOKEN& t) {
  if (t.type != TOKEN_KIND::NAME) return nullptr;
  for (const REG_NAME& r : registers)
    if (t.upper == r.name) return &r;
  return nullptr;
}
