// Encoding detection and conversion between UTF-8 and TIS-620.
#include "encoding.h"

#include <algorithm>
#include <cerrno>

static const char utf8_name[] = "UTF-8";
static const char tis620_name[] = "TIS-620";
static const std::string_view byte_order_mark = "\xEF\xBB\xBF";
static const char replacement_character[] = "\xEF\xBF\xBD";

/*
** UTF-8 sequences
*/

// Lead bytes with the range their second byte must lie in (the ranges leave
// out overlong forms, surrogates and code points above U+10FFFF).
struct UTF8_LEAD {
  unsigned char first, last;     // lead bytes
  unsigned char second_low, second_high;
  size_t length;
};

static const UTF8_LEAD utf8_leads[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3}, {0xE1, 0xEC, 0x80, 0xBF, 3},
    {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3}, {0xF0, 0xF0, 0x90, 0xBF, 4},
    {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

static bool continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

size_t utf8_sequence_length(std::string_view text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  for (const UTF8_LEAD &row : utf8_leads) {
    if (lead < row.first || lead > row.last) continue;
    if (at + row.length > text.size()) return 0;
    unsigned char second = static_cast<unsigned char>(text[at + 1]);
    if (second < row.second_low || second > row.second_high) return 0;
    for (size_t i = 2; i < row.length; i++)
      if (!continuation(static_cast<unsigned char>(text[at + i]))) return 0;
    return row.length;
  }
  return 0;
}

unsigned utf8_code_point(std::string_view text, size_t at) {
  size_t length = utf8_sequence_length(text, at);
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (length <= 1) return lead;
  static const unsigned lead_mask[] = {0, 0, 0x1F, 0x0F, 0x07};
  unsigned value = lead & lead_mask[length];
  for (size_t i = 1; i < length; i++) value = value << 6 | (text[at + i] & 0x3F);
  return value;
}

static size_t first_bad_utf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t length = utf8_sequence_length(text, at);
    if (length == 0) return at;
    at += length;
  }
  return std::string_view::npos;
}

bool zero_width(unsigned code_point) {
  return code_point == 0x0E31 || (code_point >= 0x0E34 && code_point <= 0x0E3A) ||
         (code_point >= 0x0E47 && code_point <= 0x0E4E);
}

TEXT_POSITION text_position(std::string_view text, size_t offset, bool utf8) {
  TEXT_POSITION position{1, 0};
  for (size_t at = 0; at < offset && at < text.size();) {
    size_t length = utf8 ? utf8_sequence_length(text, at) : 1;
    if (length == 0) length = 1;
    position.column++;
    if (text[at] == '\t') position.column = (position.column / 8 + 1) * 8;
    if (text[at] == '\n') position = {position.line + 1, 0};
    at += length;
  }
  position.column++;
  return position;
}

/*
** Whole texts
*/

// Converts all of text; on a sequence iconv refuses, returns false with its
// offset in refused_at.
static bool convert_whole(const char *to, const char *from, std::string_view text,
                          std::string &out, size_t &refused_at) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    refused_at = 0;
    return false;
  }
  std::string in(text);
  char *src = in.data();
  size_t left = in.size();
  char buffer[4096];
  bool whole = true;
  while (left > 0) {
    char *dst = buffer;
    size_t room = sizeof buffer;
    size_t result = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, dst - buffer);
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      whole = false;
      refused_at = in.size() - left;
      break;
    }
  }
  iconv_close(cd);
  return whole;
}

static size_t first_bad_tis620(std::string_view text) {
  std::string ignored;
  size_t refused_at;
  return convert_whole(utf8_name, tis620_name, text, ignored, refused_at) ? std::string_view::npos
                                                                          : refused_at;
}

static bool all_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

static SOURCE_TEXT not_text(std::string_view bytes, size_t offset) {
  SOURCE_TEXT source;
  source.fault = FAULT_NOT_TEXT;
  source.fault_offset = offset;
  source.fault_value = static_cast<unsigned char>(bytes[offset]);
  return source;
}

static SOURCE_TEXT tis620_source(std::string_view bytes) {
  SOURCE_TEXT source;
  source.tis620 = bytes;
  return source;
}

// A UTF-8 text (well formed) to TIS-620.
static SOURCE_TEXT utf8_source(std::string_view bytes) {
  size_t skipped = bytes.substr(0, byte_order_mark.size()) == byte_order_mark ? byte_order_mark.size() : 0;
  std::string_view body = bytes.substr(skipped);
  SOURCE_TEXT source;
  size_t refused_at;
  if (!convert_whole(tis620_name, utf8_name, body, source.tis620, refused_at)) {
    source.fault = FAULT_NO_TIS620_CODE;
    source.fault_offset = skipped + refused_at;
    source.fault_value = utf8_code_point(bytes, source.fault_offset);
    return source;
  }
  source.converted = !all_ascii(body);
  return source;
}

// A well-formed UTF-8 text is taken as UTF-8, as editors take it; a TIS-620
// text that happens to be well formed (for example "รก", C3 A1) is then read
// as UTF-8 and its characters have no TIS-620 code: --source-charset says
// what it is. Otherwise a text that is TIS-620 is taken as it is. The fault
// of a text that is neither lies at the first byte where neither reading
// (nor any, at a NUL byte) can go on.
SOURCE_TEXT read_source_text(const std::string &bytes, SOURCE_CHARSET charset) {
  const size_t none = std::string_view::npos;
  size_t nul = bytes.find('\0');
  size_t bad_utf8 = std::min(nul, first_bad_utf8(bytes));
  size_t bad_tis620 = std::min(nul, first_bad_tis620(bytes));
  switch (charset) {
    case SOURCE_UTF8:
      return bad_utf8 == none ? utf8_source(bytes) : not_text(bytes, bad_utf8);
    case SOURCE_TIS620:
      return bad_tis620 == none ? tis620_source(bytes) : not_text(bytes, bad_tis620);
    case SOURCE_AUTO:
      break;
  }
  if (bad_utf8 == none) return utf8_source(bytes);
  if (bad_tis620 == none) return tis620_source(bytes);
  return not_text(bytes, std::max(bad_utf8, bad_tis620));
}

bool is_tis620_text(const std::string &bytes) {
  return bytes.find('\0') == std::string::npos && first_bad_tis620(bytes) == std::string_view::npos;
}

/*
** Streams
*/

TEXT_CONVERTER::TEXT_CONVERTER(CONVERSION direction)
    : direction_(direction),
      cd_(direction == TIS620_TO_UTF8 ? iconv_open(utf8_name, tis620_name)
                                      : iconv_open(tis620_name, utf8_name)) {}

TEXT_CONVERTER::~TEXT_CONVERTER() {
  if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
}

// A sequence iconv refused at the start of rest: what to write instead and
// how many bytes it stands for.
size_t TEXT_CONVERTER::refused(std::string_view rest, std::string &out) const {
  if (direction_ == TIS620_TO_UTF8) {
    out += replacement_character;
    return 1;
  }
  size_t length = utf8_sequence_length(rest, 0);
  out += length > 0 ? '?' : rest[0];
  return length > 0 ? length : 1;
}

std::string TEXT_CONVERTER::convert(std::string_view piece, bool at_end) {
  std::string in = held_;
  in.append(piece);
  held_.clear();
  std::string out;
  if (cd_ == reinterpret_cast<iconv_t>(-1)) return in;
  size_t at = 0;
  char buffer[4096];
  while (at < in.size()) {
    char *src = in.data() + at;
    size_t left = in.size() - at;
    char *dst = buffer;
    size_t room = sizeof buffer;
    size_t result = iconv(cd_, &src, &left, &dst, &room);
    out.append(buffer, dst - buffer);
    at = in.size() - left;
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (errno == EINVAL && !at_end) {
      held_ = in.substr(at);
      break;
    }
    at += refused(std::string_view(in).substr(at), out);
  }
  return out;
}

std::string tis620_to_utf8(std::string_view text) {
  TEXT_CONVERTER converter(TIS620_TO_UTF8);
  return converter.convert(text, true);
}

std::string utf8_to_tis620(std::string_view text) {
  TEXT_CONVERTER converter(UTF8_TO_TIS620);
  return converter.convert(text, true);
}
