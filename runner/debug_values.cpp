// Expressions and values. A name is looked up as the program would look it
// up at the frame's place: first the fields of the with statements open
// there (their records' addresses are in the frame's with slots), then the
// block's own names, then those of each enclosing block, reached through
// the static links, then the standard names.
#include "debug_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Names as the scanners take them: ASCII letters, digits and "_", and in
// the Thai edition the bytes of Thai letters and signs (0xA1 to 0xFB).
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_name_start(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c >= 0xA1 && c <= 0xFB);
}
bool is_name_part(unsigned char c) { return is_name_start(c) || is_digit(c); }

std::string hex_address(uint16_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", unsigned(address));
  return text;
}

// A real with the fewest digits that give the same single-precision value
// back, written as a Pascal real: 1.5, 3.0, 1.0E+20.
std::string format_real(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  char text[40];
  for (int digits = 1; digits <= 9; digits++) {
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    if (float(std::strtod(text, nullptr)) == float(value)) break;
  }
  std::string s = text;
  size_t e = s.find('E');
  std::string mantissa = s.substr(0, e), exponent = e == std::string::npos ? "" : s.substr(e);
  if (mantissa.find('.') == std::string::npos) mantissa += ".0";
  return mantissa + exponent;
}

bool printable(unsigned char c) {
  if (c >= 32 && c < 127) return true;
  return (c >= 0xA1 && c <= 0xDA) || (c >= 0xDF && c <= 0xFB);  // the letters and signs of TIS-620
}

// Characters in quotes, others as #N, as 'ab'#10'c'.
std::string quoted(const uint8_t* bytes, size_t n, size_t limit) {
  std::string out;
  bool open = false;
  for (size_t i = 0; i < n && i < limit; i++) {
    unsigned char c = bytes[i];
    if (printable(c)) {
      if (!open) out += '\'', open = true;
      out += char(c);
      if (c == '\'') out += '\'';
    } else {
      if (open) out += '\'', open = false;
      out += "#" + std::to_string(c);
    }
  }
  if (open) out += '\'';
  if (out.empty()) out = "''";
  if (n > limit) out += "...";
  return out;
}

long word_of(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 2) return int16_t(bytes[0] | bytes[1] << 8);
  return bytes.empty() ? 0 : bytes[0];
}

}  // namespace

std::string upper_name(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return upper;
}

// ---- formatting ---------------------------------------------------------------------

namespace {

std::string format_bytes(const DEBUGGER& debugger, const DEBUG_TYPE* type, const uint8_t* bytes, size_t size,
                         const FORMAT_LIMITS& limits, int depth);

std::string format_ordinal(const DEBUG_TYPE* type, long value) {
  const DEBUG_TYPE* host = host_type(type);
  if (host && host->form == ENUM_FORM) {
    for (const ENUM_CONSTANT& c : host->constants)
      if (c.value == value) return c.name;
    return std::to_string(value);
  }
  if (scalar_kind(host) == SCALAR_CHAR) {
    uint8_t c = uint8_t(value);
    return quoted(&c, 1, 1);
  }
  return std::to_string(value);
}

long read_ordinal(const DEBUG_TYPE* type, const uint8_t* bytes, size_t size) {
  if (scalar_kind(type) == SCALAR_CHAR || size == 1) return bytes[0];
  return int16_t(bytes[0] | bytes[1] << 8);
}

std::string format_set(const DEBUG_TYPE* type, const uint8_t* bytes) {
  const DEBUG_TYPE* element = type->base;
  std::string out = "[";
  for (int e = 0; e < 256; e++) {
    if (!(bytes[e / 8] >> (e % 8) & 1)) continue;
    int last = e;
    while (last + 1 < 256 && (bytes[(last + 1) / 8] >> ((last + 1) % 8) & 1)) last++;
    if (out.size() > 1) out += ", ";
    out += format_ordinal(element, e);
    if (last >= e + 2) {
      out += ".." + format_ordinal(element, last);
      e = last;
    }
  }
  return out + "]";
}

std::string format_array(const DEBUGGER& debugger, const DEBUG_TYPE* type, const uint8_t* bytes, size_t size,
                         const FORMAT_LIMITS& limits, int depth) {
  if (is_char_array(type)) return quoted(bytes, std::min<size_t>(size, size_t(type->count)), limits.characters);
  const DEBUG_TYPE* element = full_type(type->base);
  size_t each = element ? size_t(element->size) : 0;
  std::string out = "(";
  for (int i = 0; i < type->count; i++) {
    if (i) out += ", ";
    if (size_t(i) >= limits.elements) {
      out += "...";
      break;
    }
    if ((i + 1) * each > size) break;
    out += format_bytes(debugger, element, bytes + i * each, each, limits, depth + 1);
  }
  return out + ")";
}

std::string format_record(const DEBUGGER& debugger, const DEBUG_TYPE* type, const uint8_t* bytes, size_t size,
                          const FORMAT_LIMITS& limits, int depth) {
  std::string out = "(";
  for (const DEBUG_FIELD& field : type->fields) {
    if (out.size() > 1) out += "; ";
    size_t field_size = field.type ? size_t(full_type(field.type)->size) : 0;
    out += field.name + ": ";
    if (size_t(field.offset) + field_size > size) {
      out += "?";
      continue;
    }
    out += format_bytes(debugger, field.type, bytes + field.offset, field_size, limits, depth + 1);
  }
  return out + ")";
}

std::string format_bytes(const DEBUGGER& debugger, const DEBUG_TYPE* declared, const uint8_t* bytes, size_t size,
                         const FORMAT_LIMITS& limits, int depth) {
  const DEBUG_TYPE* type = full_type(declared);
  if (!type || depth > 20) return "?";
  switch (type->form) {
    case SCALAR_FORM:
      if (scalar_kind(type) == SCALAR_REAL && size >= 4) {
        float f;
        std::memcpy(&f, bytes, 4);
        return format_real(f);
      }
      [[fallthrough]];
    case ENUM_FORM:
    case SUBRANGE_FORM:
      return size ? format_ordinal(type, read_ordinal(type, bytes, size)) : "?";
    case SET_FORM:
      return size >= 32 ? format_set(type, bytes) : "?";
    case ARRAY_FORM:
      return format_array(debugger, type, bytes, size, limits, depth);
    case RECORD_FORM:
      return format_record(debugger, type, bytes, size, limits, depth);
    case POINTER_FORM: {
      uint16_t address = uint16_t(bytes[0] | bytes[1] << 8);
      return address ? hex_address(address) : "nil";
    }
    case FILE_FORM:
    case TEXT_FORM:
      return "(file)";
    default:
      return "?";
  }
}

}  // namespace

std::string format_value(const DEBUGGER& debugger, const DEBUG_VALUE& value, const FORMAT_LIMITS& limits) {
  if (value.routine_value) return value.routine ? value.routine->name : "?";
  return format_bytes(debugger, value.type, value.bytes.data(), value.bytes.size(), limits, 0);
}

std::string format_result(uint16_t ax, uint16_t dx, bool real) {
  if (!real) return std::to_string(int16_t(ax));
  uint32_t bits = uint32_t(dx) << 16 | ax;
  float f;
  std::memcpy(&f, &bits, 4);
  return format_real(f);
}

bool has_children(const DEBUG_VALUE& value) {
  const DEBUG_TYPE* type = full_type(value.type);
  if (!type || value.routine_value) return false;
  if (type->form == RECORD_FORM) return !type->fields.empty();
  if (type->form == ARRAY_FORM) return !is_char_array(type) && type->count > 0;
  if (type->form == POINTER_FORM) return word_of(value.bytes) != 0 && type->pointed;
  return false;
}

// ---- names --------------------------------------------------------------------------

EVALUATOR::EVALUATOR(const DEBUGGER& debugger, const std::vector<FRAME>& frames, size_t frame)
    : debugger_(debugger), info_(debugger.info()), frames_(frames), frame_(frame) {
  integer_ = standard_type("INTEGER");
  real_ = standard_type("REAL");
  char_ = standard_type("CHAR");
  boolean_ = standard_type("BOOLEAN");
}

const DEBUG_TYPE* EVALUATOR::standard_type(const char* name) const {
  const DEBUG_SYMBOL* s = info_.predefined.find(name);
  return s && s->use == TYPE_ID ? full_type(s->type) : nullptr;
}

DEBUG_VALUE EVALUATOR::located(const DEBUG_TYPE* type, uint16_t address) const {
  DEBUG_VALUE v;
  v.type = type;
  v.located = true;
  v.address = address;
  const DEBUG_TYPE* full = full_type(type);
  v.bytes = debugger_.read_bytes(address, full ? size_t(full->size) : 0);
  return v;
}

const DEBUG_TYPE* EVALUATOR::enum_type_of(const std::string& name, long value, const DEBUG_BLOCK& block) const {
  for (const DEBUG_BLOCK* b = &block; b; b = b->parent)
    for (const DEBUG_SYMBOL& s : b->symbols) {
      const DEBUG_TYPE* t = full_type(s.type);
      if (!t || t->form != ENUM_FORM) continue;
      for (const ENUM_CONSTANT& c : t->constants)
        if (c.name == name && c.value == value) return t;
    }
  return nullptr;
}

DEBUG_VALUE EVALUATOR::constant_value(const DEBUG_SYMBOL& symbol, const DEBUG_BLOCK& block) const {
  DEBUG_VALUE v;
  switch (symbol.constant) {
    case CONSTANT_INTEGER: {
      const DEBUG_TYPE* e = enum_type_of(symbol.name, symbol.integer, block);
      v.type = e ? e : integer_;
      v.bytes = {uint8_t(symbol.integer), uint8_t(symbol.integer >> 8)};
      break;
    }
    case CONSTANT_REAL: {
      float f = float(symbol.real);
      v.type = real_;
      v.bytes.resize(4);
      std::memcpy(v.bytes.data(), &f, 4);
      break;
    }
    case CONSTANT_CHAR:
      v.type = char_;
      v.bytes = {uint8_t(symbol.integer)};
      break;
    case CONSTANT_STRING: {
      made_.emplace_back();
      DEBUG_TYPE& t = made_.back();
      t.form = ARRAY_FORM, t.size = int(symbol.text.size()), t.count = t.size, t.min = 1, t.max = t.size;
      t.base = char_, t.named = &t;
      v.type = &t;
      v.bytes.assign(symbol.text.begin(), symbol.text.end());
      break;
    }
    default:
      throw EVAL_ERROR{"the value of the constant " + symbol.name + " is not known"};
  }
  return v;
}

DEBUG_VALUE EVALUATOR::symbol_value(const DEBUG_SYMBOL& symbol, const DEBUG_BLOCK& block, uint16_t bp) const {
  switch (symbol.use) {
    case VAR_ID:
      if (block.use == PROG_ID) {
        auto found = info_.global_offsets.find(symbol.label);
        if (found == info_.global_offsets.end()) break;
        return located(symbol.type, found->second);
      }
      return located(symbol.type, uint16_t(bp + symbol.offset));
    case VALPARM_ID:
      return located(symbol.type, uint16_t(bp + symbol.offset));
    case VARPARM_ID:
      return located(symbol.type, debugger_.read16(uint16_t(bp + symbol.offset)));
    case PROCPARM_ID:
    case FUNCPARM_ID: {
      DEBUG_VALUE v;
      v.routine_value = true;
      v.routine = info_.block_starting(debugger_.read16(uint16_t(bp + symbol.offset)));
      return v;
    }
    case CONST_ID:
      return constant_value(symbol, block);
    case TYPE_ID:
      throw EVAL_ERROR{symbol.name + " is a type"};
    case PROC_ID:
    case FUNC_ID:
    case STDPROC_ID:
    case STDFUNC_ID:
    case PROG_ID:
      throw EVAL_ERROR{symbol.name + " is a routine; the debugger does not call routines"};
    default:
      break;
  }
  throw EVAL_ERROR{"no value for " + symbol.name};
}

bool EVALUATOR::lookup(const std::string& name, DEBUG_VALUE& value) {
  if (frame_ >= frames_.size()) {  // no frame: the program's constants and the standard ones
    for (const DEBUG_BLOCK* b : {info_.program, &info_.predefined}) {
      const DEBUG_SYMBOL* s = b ? b->find(name) : nullptr;
      if (s && s->use == CONST_ID) {
        value = constant_value(*s, *b);
        return true;
      }
      if (s) throw EVAL_ERROR{"the program is not being run"};
    }
    return false;
  }
  const FRAME& f = frames_[frame_];
  const DEBUG_BLOCK* block = f.block;
  for (auto w = block->withs.rbegin(); w != block->withs.rend(); ++w) {
    if (f.slot < w->first || f.slot >= w->end) continue;
    for (const DEBUG_FIELD& field : w->record->fields)
      if (field.name == name) {
        uint16_t record = debugger_.read16(uint16_t(f.bp - w->displacement));
        value = located(field.type, uint16_t(record + field.offset));
        return true;
      }
  }
  uint16_t bp = f.bp;
  for (const DEBUG_BLOCK* b = block; b; b = b->parent) {
    if (b->use == FUNC_ID && b->name == name) {  // the result, inside the function
      value = located(b->real_result ? real_ : integer_, uint16_t(bp - 4));
      return true;
    }
    if (const DEBUG_SYMBOL* s = b->find(name)) {
      value = symbol_value(*s, *b, bp);
      return true;
    }
    if (b->use != PROG_ID && b != &info_.predefined) bp = debugger_.static_link(bp);
  }
  return false;
}

std::vector<std::pair<std::string, DEBUG_VALUE>> EVALUATOR::children(const DEBUG_VALUE& value) const {
  std::vector<std::pair<std::string, DEBUG_VALUE>> parts;
  const DEBUG_TYPE* type = full_type(value.type);
  if (!has_children(value)) return parts;
  auto part = [&](const DEBUG_TYPE* t, size_t offset) {
    DEBUG_VALUE v;
    if (value.located) return located(t, uint16_t(value.address + offset));
    const DEBUG_TYPE* full = full_type(t);
    size_t n = full ? size_t(full->size) : 0;
    v.type = t;
    if (offset + n <= value.bytes.size()) v.bytes.assign(value.bytes.begin() + long(offset), value.bytes.begin() + long(offset + n));
    return v;
  };
  if (type->form == RECORD_FORM) {
    for (const DEBUG_FIELD& field : type->fields) parts.push_back({field.name, part(field.type, size_t(field.offset))});
  } else if (type->form == ARRAY_FORM) {
    const DEBUG_TYPE* element = full_type(type->base);
    size_t each = element ? size_t(element->size) : 0;
    for (int i = 0; i < type->count && i < 1000; i++)
      parts.push_back({"[" + format_ordinal(type->index, type->min + i) + "]", part(element, size_t(i) * each)});
  } else if (type->form == POINTER_FORM) {
    parts.push_back({"^", located(type->pointed, uint16_t(word_of(value.bytes)))});
  }
  return parts;
}

// ---- expressions --------------------------------------------------------------------

struct EVALUATOR::TOKEN {
  enum KIND { END, NAME, NUMBER, REAL, STRING, SYMBOL, WORD } kind = END;
  std::string text;  // names upper-cased; strings without quotes; symbols as written
  long number = 0;
  double real = 0;
  WORD_KIND word = WORD_NONE;
};

class EVALUATOR::PARSER {
 public:
  PARSER(EVALUATOR& e, const std::string& text) : e_(e), text_(text) { next(); }

  DEBUG_VALUE whole() {
    DEBUG_VALUE v = expression();
    if (token_.kind != TOKEN::END) fail("unexpected '" + token_.text + "'");
    return v;
  }

 private:
  [[noreturn]] static void fail(const std::string& message) { throw EVAL_ERROR{message}; }

  bool is_symbol(const char* s) const { return token_.kind == TOKEN::SYMBOL && token_.text == s; }
  bool is_word(WORD_KIND w) const { return token_.kind == TOKEN::WORD && token_.word == w; }
  void expect(const char* s) {
    if (!is_symbol(s)) fail(std::string("'") + s + "' expected");
    next();
  }

  void next() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) at_++;
    token_ = TOKEN();
    if (at_ >= text_.size()) return;
    unsigned char c = text_[at_];
    if (is_name_start(c)) {
      size_t start = at_;
      while (at_ < text_.size() && is_name_part(static_cast<unsigned char>(text_[at_]))) at_++;
      token_.text = upper_name(text_.substr(start, at_ - start));
      token_.kind = TOKEN::NAME;
      token_.word = reserved_word(token_.text, e_.info_.thai);
      if (token_.word != WORD_NONE) token_.kind = TOKEN::WORD;
    } else if (is_digit(c)) {
      number();
    } else if (c == '\'') {
      string();
    } else {
      static const char* const symbols[] = {":=", "..", "<>", "<=", ">=", "+", "-", "*", "/", "(", ")", "[",
                                            "]",  ".",  ",",  "^",  "=",  "<", ">", "@"};
      for (const char* s : symbols)
        if (text_.compare(at_, std::strlen(s), s) == 0) {
          token_.kind = TOKEN::SYMBOL;
          token_.text = std::strcmp(s, "@") == 0 ? "^" : s;
          at_ += std::strlen(s);
          return;
        }
      fail(std::string("unexpected character '") + char(c) + "'");
    }
  }

  void number() {
    size_t start = at_;
    while (at_ < text_.size() && is_digit(static_cast<unsigned char>(text_[at_]))) at_++;
    bool real = false;
    if (at_ + 1 < text_.size() && text_[at_] == '.' && is_digit(static_cast<unsigned char>(text_[at_ + 1]))) {
      real = true;
      for (at_++; at_ < text_.size() && is_digit(static_cast<unsigned char>(text_[at_]));) at_++;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      size_t e = at_ + 1;
      if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) e++;
      if (e < text_.size() && is_digit(static_cast<unsigned char>(text_[e]))) {
        real = true;
        for (at_ = e; at_ < text_.size() && is_digit(static_cast<unsigned char>(text_[at_]));) at_++;
      }
    }
    token_.text = text_.substr(start, at_ - start);
    if (real) {
      token_.kind = TOKEN::REAL;
      token_.real = std::strtod(token_.text.c_str(), nullptr);
      if (!std::isfinite(float(token_.real))) fail("the real " + token_.text + " is out of range");
      return;
    }
    token_.kind = TOKEN::NUMBER;
    token_.number = std::strtol(token_.text.c_str(), nullptr, 10);
    if (token_.text.size() > 5 || token_.number > 32767) fail("the number " + token_.text + " is above MAXINT");
  }

  void string() {
    std::string s;
    for (at_++;; at_++) {
      if (at_ >= text_.size()) fail("the string has no closing quote");
      if (text_[at_] == '\'') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '\'') {
          s += '\'';
          at_++;
          continue;
        }
        at_++;
        break;
      }
      s += text_[at_];
    }
    token_.kind = TOKEN::STRING;
    token_.text = s;
  }

  // -- values --

  DEBUG_VALUE integer(long n) {
    DEBUG_VALUE v;
    v.type = e_.integer_;
    v.bytes = {uint8_t(n), uint8_t(n >> 8)};
    return v;
  }
  DEBUG_VALUE real(double d) {
    DEBUG_VALUE v;
    v.type = e_.real_;
    float f = float(d);
    v.bytes.resize(4);
    std::memcpy(v.bytes.data(), &f, 4);
    return v;
  }
  DEBUG_VALUE boolean(bool b) {
    DEBUG_VALUE v;
    v.type = e_.boolean_;
    v.bytes = {uint8_t(b), 0};
    return v;
  }
  DEBUG_VALUE text(const std::string& s) {
    if (s.size() == 1) {
      DEBUG_VALUE v;
      v.type = e_.char_;
      v.bytes = {uint8_t(s[0])};
      return v;
    }
    e_.made_.emplace_back();
    DEBUG_TYPE& t = e_.made_.back();
    t.form = ARRAY_FORM, t.size = int(s.size()), t.count = t.size, t.min = 1, t.max = t.size;
    t.base = e_.char_, t.named = &t;
    DEBUG_VALUE v;
    v.type = &t;
    v.bytes.assign(s.begin(), s.end());
    return v;
  }

  static const DEBUG_TYPE* form_of(const DEBUG_VALUE& v) { return host_type(v.type); }
  static bool is_real(const DEBUG_VALUE& v) { return scalar_kind(v.type) == SCALAR_REAL; }
  static bool is_ordinal(const DEBUG_VALUE& v) {
    const DEBUG_TYPE* t = form_of(v);
    return t && !v.routine_value &&
           ((t->form == SCALAR_FORM && scalar_kind(t) != SCALAR_REAL) || t->form == ENUM_FORM);
  }
  static bool is_integer(const DEBUG_VALUE& v) { return scalar_kind(v.type) == SCALAR_INTEGER; }
  static bool is_boolean(const EVALUATOR& e, const DEBUG_VALUE& v) { return form_of(v) == e.boolean_; }

  static long ordinal(const DEBUG_VALUE& v) {
    if (!is_ordinal(v)) fail("an ordinal value is needed");
    return read_ordinal(v.type, v.bytes.data(), v.bytes.size());
  }
  static double real_of(const DEBUG_VALUE& v) {
    if (is_real(v)) {
      float f;
      std::memcpy(&f, v.bytes.data(), 4);
      return f;
    }
    if (is_integer(v)) return double(ordinal(v));
    fail("a number is needed");
  }

  // -- grammar --

  // Nesting is bounded, so that no expression typed can exhaust the stack.
  struct DEPTH {
    explicit DEPTH(int& depth) : depth_(depth) {
      if (++depth_ > 100) fail("the expression is nested too deeply");
    }
    ~DEPTH() { depth_--; }
    int& depth_;
  };

  DEBUG_VALUE expression() {
    DEPTH nested(depth_);
    DEBUG_VALUE left = simple();
    static const char* const relations[] = {"=", "<>", "<", "<=", ">", ">="};
    for (const char* r : relations)
      if (is_symbol(r)) {
        next();
        return compare(r, left, simple());
      }
    if (is_word(WORD_IN)) {
      next();
      DEBUG_VALUE set = simple();
      const DEBUG_TYPE* t = full_type(set.type);
      if (!t || t->form != SET_FORM) fail("IN needs a set on its right");
      long e = ordinal(left);
      return boolean(e >= 0 && e < 256 && (set.bytes[size_t(e / 8)] >> (e % 8) & 1));
    }
    return left;
  }

  DEBUG_VALUE compare(const std::string& r, const DEBUG_VALUE& a, const DEBUG_VALUE& b) {
    int order;
    if ((is_real(a) || is_real(b)) ) {
      double x = real_of(a), y = real_of(b);
      order = x < y ? -1 : x > y ? 1 : 0;
    } else if (is_ordinal(a) && is_ordinal(b)) {
      long x = ordinal(a), y = ordinal(b);
      order = x < y ? -1 : x > y ? 1 : 0;
    } else if (a.bytes.size() == b.bytes.size() && !a.routine_value && !b.routine_value) {
      order = std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size());
      order = order < 0 ? -1 : order > 0 ? 1 : 0;
      if (r != "=" && r != "<>" && !is_char_array(a.type)) fail("these values can only be compared with = and <>");
    } else {
      fail("these values cannot be compared");
    }
    bool result = r == "=" ? order == 0 : r == "<>" ? order != 0 : r == "<" ? order < 0 : r == "<=" ? order <= 0
                  : r == ">" ? order > 0 : order >= 0;
    return boolean(result);
  }

  DEBUG_VALUE simple() {
    bool negative = false;
    if (is_symbol("-") || is_symbol("+")) {
      negative = is_symbol("-");
      next();
    }
    DEBUG_VALUE v = term();
    if (negative) v = is_real(v) ? real(-real_of(v)) : integer(-ordinal(v));
    for (;;) {
      if (is_symbol("+") || is_symbol("-")) {
        bool plus = is_symbol("+");
        next();
        DEBUG_VALUE w = term();
        if (is_real(v) || is_real(w))
          v = real(plus ? real_of(v) + real_of(w) : real_of(v) - real_of(w));
        else
          v = integer(int16_t(plus ? ordinal(v) + ordinal(w) : ordinal(v) - ordinal(w)));
      } else if (is_word(WORD_OR)) {
        next();
        DEBUG_VALUE w = term();
        v = boolean(ordinal(v) || ordinal(w));
      } else {
        return v;
      }
    }
  }

  DEBUG_VALUE term() {
    DEBUG_VALUE v = factor();
    for (;;) {
      if (is_symbol("*")) {
        next();
        DEBUG_VALUE w = factor();
        v = is_real(v) || is_real(w) ? real(real_of(v) * real_of(w)) : integer(int16_t(ordinal(v) * ordinal(w)));
      } else if (is_symbol("/")) {
        next();
        DEBUG_VALUE w = factor();
        if (real_of(w) == 0) fail("division by zero");
        v = real(real_of(v) / real_of(w));
      } else if (is_word(WORD_DIV) || is_word(WORD_MOD)) {
        bool div = is_word(WORD_DIV);
        next();
        long b = ordinal(factor()), a = ordinal(v);
        if (b == 0) fail("division by zero");
        v = integer(int16_t(div ? a / b : a % b));
      } else if (is_word(WORD_AND)) {
        next();
        DEBUG_VALUE w = factor();
        v = boolean(ordinal(v) && ordinal(w));
      } else {
        return v;
      }
    }
  }

  DEBUG_VALUE factor() {
    TOKEN t = token_;
    switch (t.kind) {
      case TOKEN::NUMBER:
        next();
        return integer(t.number);
      case TOKEN::REAL:
        next();
        return real(t.real);
      case TOKEN::STRING:
        next();
        return text(t.text);
      case TOKEN::WORD:
        if (t.word == WORD_NIL) {
          next();
          DEBUG_VALUE v;
          e_.made_.emplace_back();
          e_.made_.back().form = POINTER_FORM, e_.made_.back().size = 2, e_.made_.back().named = &e_.made_.back();
          v.type = &e_.made_.back();
          v.bytes = {0, 0};
          return v;
        }
        if (t.word == WORD_NOT) {
          DEPTH nested(depth_);
          next();
          DEBUG_VALUE v = factor();
          if (is_boolean(e_, v)) return boolean(!ordinal(v));
          return integer(~ordinal(v));
        }
        fail("unexpected '" + t.text + "'");
      case TOKEN::SYMBOL:
        if (t.text == "(") {
          next();
          DEBUG_VALUE v = expression();
          expect(")");
          return v;
        }
        if (t.text == "[") return set_constructor();
        fail("unexpected '" + t.text + "'");
      case TOKEN::NAME:
        return selectors(name());
      default:
        fail("the expression has ended too early");
    }
  }

  DEBUG_VALUE name() {
    std::string n = token_.text;
    next();
    DEBUG_VALUE v;
    if (!e_.lookup(n, v)) fail("no symbol " + n + " here");
    return v;
  }

  DEBUG_VALUE set_constructor() {
    next();
    e_.made_.emplace_back();
    DEBUG_TYPE& t = e_.made_.back();
    t.form = SET_FORM, t.size = 32, t.named = &t;
    DEBUG_VALUE v;
    v.type = &t;
    v.bytes.assign(32, 0);
    while (!is_symbol("]")) {
      DEBUG_VALUE low = expression(), high = low;
      if (is_symbol("..")) {
        next();
        high = expression();
      }
      t.base = low.type;
      for (long e = ordinal(low); e <= ordinal(high); e++) {
        if (e < 0 || e > 255) fail("a set holds elements 0 to 255 only");
        v.bytes[size_t(e / 8)] |= uint8_t(1 << (e % 8));
      }
      if (!is_symbol(",")) break;
      next();
    }
    expect("]");
    return v;
  }

  DEBUG_VALUE selectors(DEBUG_VALUE v) {
    for (;;) {
      const DEBUG_TYPE* t = full_type(v.type);
      if (is_symbol(".")) {
        next();
        if (token_.kind != TOKEN::NAME) fail("a field name is needed after '.'");
        std::string field = token_.text;
        next();
        if (!t || t->form != RECORD_FORM) fail("'." + field + "' needs a record");
        v = field_of(v, t, field);
      } else if (is_symbol("[")) {
        next();
        for (;;) {
          t = full_type(v.type);
          if (!t || t->form != ARRAY_FORM) fail("only an array can be indexed");
          v = element_of(v, t, expression());
          if (!is_symbol(",")) break;
          next();
        }
        expect("]");
      } else if (is_symbol("^")) {
        next();
        v = pointed(v, t);
      } else {
        return v;
      }
    }
  }

  DEBUG_VALUE field_of(const DEBUG_VALUE& v, const DEBUG_TYPE* record, const std::string& name) {
    for (const DEBUG_FIELD& f : record->fields)
      if (f.name == name) return part(v, f.type, size_t(f.offset));
    fail("the record has no field " + name);
  }

  DEBUG_VALUE element_of(const DEBUG_VALUE& v, const DEBUG_TYPE* array, const DEBUG_VALUE& index) {
    long i = ordinal(index);
    if (i < array->min || i > array->max)
      fail("the index " + format_ordinal(array->index, i) + " is outside " + format_ordinal(array->index, array->min) +
           ".." + format_ordinal(array->index, array->max));
    const DEBUG_TYPE* element = full_type(array->base);
    return part(v, array->base, size_t(i - array->min) * size_t(element ? element->size : 0));
  }

  DEBUG_VALUE pointed(const DEBUG_VALUE& v, const DEBUG_TYPE* t) {
    if (t && (t->form == FILE_FORM || t->form == TEXT_FORM) && v.located)  // the buffer f^
      return e_.located(t->form == TEXT_FORM ? e_.char_ : t->base, v.address);
    if (!t || t->form != POINTER_FORM) fail("'^' needs a pointer");
    uint16_t address = uint16_t(word_of(v.bytes));
    if (!address) fail("the pointer is nil");
    if (!t->pointed) fail("the type that " + t->name + " points to is not known");
    return e_.located(t->pointed, address);
  }

  DEBUG_VALUE part(const DEBUG_VALUE& v, const DEBUG_TYPE* type, size_t offset) {
    if (v.located) return e_.located(type, uint16_t(v.address + offset));
    DEBUG_VALUE p;
    p.type = type;
    const DEBUG_TYPE* full = full_type(type);
    size_t n = full ? size_t(full->size) : 0;
    if (offset + n > v.bytes.size()) fail("the value is too short");
    p.bytes.assign(v.bytes.begin() + long(offset), v.bytes.begin() + long(offset + n));
    return p;
  }

  EVALUATOR& e_;
  const std::string& text_;
  size_t at_ = 0;
  TOKEN token_;
  int depth_ = 0;
};

DEBUG_VALUE EVALUATOR::evaluate(const std::string& text) {
  if (!integer_ || !real_ || !char_ || !boolean_) throw EVAL_ERROR{"the standard types are missing from the listing"};
  PARSER parser(*this, text);
  return parser.whole();
}

DEBUG_VALUE EVALUATOR::variable(const std::string& text) {
  DEBUG_VALUE v = evaluate(text);
  if (!v.located) throw EVAL_ERROR{text + " is not a variable"};
  return v;
}

// ---- storing ------------------------------------------------------------------------

std::vector<uint8_t> EVALUATOR::bytes_for(const DEBUG_VALUE& target, const DEBUG_VALUE& value) const {
  const DEBUG_TYPE* t = full_type(target.type);
  const DEBUG_TYPE* host = host_type(target.type);
  const DEBUG_TYPE* v = full_type(value.type);
  if (!t || !v || value.routine_value) throw EVAL_ERROR{"this value cannot be stored"};
  size_t size = size_t(t->size);
  auto word = [&](long n) {
    std::vector<uint8_t> bytes = {uint8_t(n), uint8_t(n >> 8)};
    bytes.resize(size);
    return bytes;
  };
  if (scalar_kind(t) == SCALAR_REAL) {
    float f;
    if (scalar_kind(v) == SCALAR_REAL)
      std::memcpy(&f, value.bytes.data(), 4);
    else if (scalar_kind(v) == SCALAR_INTEGER)
      f = float(read_ordinal(v, value.bytes.data(), value.bytes.size()));
    else
      throw EVAL_ERROR{"a number is needed"};
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &f, 4);
    return bytes;
  }
  bool ordinal_target = host && (host->form == ENUM_FORM || (host->form == SCALAR_FORM && scalar_kind(host) != SCALAR_REAL));
  if (ordinal_target) {
    const DEBUG_TYPE* vhost = host_type(value.type);
    bool same = vhost == host || (vhost && host->form == ENUM_FORM && vhost->form == ENUM_FORM &&
                                  vhost->constants.size() == host->constants.size() &&
                                  (host->constants.empty() || vhost->constants[0].name == host->constants[0].name));
    if (!same && !(scalar_kind(host) != SCALAR_OTHER && scalar_kind(host) == scalar_kind(vhost)))
      throw EVAL_ERROR{"the value's type does not fit the variable's"};
    long n = read_ordinal(vhost, value.bytes.data(), value.bytes.size());
    if (t->form == SUBRANGE_FORM && (n < t->min || n > t->max))
      throw EVAL_ERROR{"the value " + format_ordinal(t, n) + " is outside " + format_ordinal(t, t->min) + ".." +
                       format_ordinal(t, t->max)};
    return word(n);
  }
  if (t->form == ARRAY_FORM && is_char_array(t) && is_char_array(v)) {
    if (value.bytes.size() > size) throw EVAL_ERROR{"the text is longer than the variable"};
    std::vector<uint8_t> bytes = value.bytes;
    bytes.resize(size, ' ');
    return bytes;
  }
  if (t->form == POINTER_FORM && v->form == POINTER_FORM && (!v->pointed || v->pointed == t->pointed))
    return value.bytes;
  if (t->form == SET_FORM && v->form == SET_FORM) return value.bytes;
  if (t == v) return value.bytes;
  throw EVAL_ERROR{"the value's type does not fit the variable's"};
}
