// Encoding detection and conversion between UTF-8 and TIS-620.
#include "encoding.h"

#include <algorithm>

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
** TIS-620
*/

// TIS-620 is ASCII and, at the bytes 0xA1 to 0xFB, the Thai block U+0E01 to
// U+0E5B one for one, less the four code points U+0E3B to U+0E3E (the bytes
// 0xDB to 0xDE), which hold no character; every other byte is undefined.
static const unsigned char first_thai_byte = 0xA1, last_thai_byte = 0xFB;
static const unsigned first_thai_code_point = 0x0E01;
static const unsigned char first_gap_byte = 0xDB, last_gap_byte = 0xDE;

// The code point of a TIS-620 byte, or -1 where the byte is undefined.
static long tis620_code_point(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < first_thai_byte || byte > last_thai_byte || (byte >= first_gap_byte && byte <= last_gap_byte))
    return -1;
  return long(first_thai_code_point + (byte - first_thai_byte));
}

// The TIS-620 byte of a code point, or -1 where it has none.
static int tis620_byte(unsigned code_point) {
  if (code_point < 0x80) return int(code_point);
  if (code_point < first_thai_code_point) return -1;
  unsigned byte = first_thai_byte + (code_point - first_thai_code_point);
  return byte <= last_thai_byte && tis620_code_point(static_cast<unsigned char>(byte)) >= 0 ? int(byte) : -1;
}

static void append_utf8(std::string &out, unsigned code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | code_point >> 6);
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {  // TIS-620 reaches no further than three bytes
    out += static_cast<char>(0xE0 | code_point >> 12);
    out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Whether text[at] begins a UTF-8 sequence that the end of text cuts short.
static bool cut_short(std::string_view text, size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  for (const UTF8_LEAD &row : utf8_leads) {
    if (lead < row.first || lead > row.last) continue;
    if (at + row.length <= text.size()) return false;
    if (at + 1 < text.size()) {
      unsigned char second = static_cast<unsigned char>(text[at + 1]);
      if (second < row.second_low || second > row.second_high) return false;
    }
    for (size_t i = at + 2; i < text.size(); i++)
      if (!continuation(static_cast<unsigned char>(text[i]))) return false;
    return true;
  }
  return false;
}

/*
** Whole texts
*/

// The offset of the first byte of text that TIS-620 does not define, or npos.
static size_t first_bad_tis620(std::string_view text) {
  for (size_t at = 0; at < text.size(); at++)
    if (tis620_code_point(static_cast<unsigned char>(text[at])) < 0) return at;
  return std::string_view::npos;
}

// A well-formed UTF-8 text in TIS-620; false, with the offset of the
// character in refused_at, where one has no TIS-620 code.
static bool utf8_text_to_tis620(std::string_view text, std::string &out, size_t &refused_at) {
  for (size_t at = 0; at < text.size();) {
    size_t length = utf8_sequence_length(text, at);
    int byte = tis620_byte(utf8_code_point(text, at));
    if (byte < 0) {
      refused_at = at;
      return false;
    }
    out += static_cast<char>(byte);
    at += length;
  }
  return true;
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
  if (!utf8_text_to_tis620(body, source.tis620, refused_at)) {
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

TEXT_CONVERTER::TEXT_CONVERTER(CONVERSION direction) : direction_(direction) {}

// An undefined TIS-620 byte becomes U+FFFD.
static void tis620_piece_to_utf8(std::string_view in, std::string &out) {
  for (char c : in) {
    long code_point = tis620_code_point(static_cast<unsigned char>(c));
    if (code_point < 0)
      out += replacement_character;
    else
      append_utf8(out, unsigned(code_point));
  }
}

// A character without a TIS-620 code becomes "?", a byte that begins no
// UTF-8 sequence passes as it is; a sequence cut short at the end of `in`
// is left for the next piece (returns its offset), unless at_end.
static size_t utf8_piece_to_tis620(std::string_view in, bool at_end, std::string &out) {
  for (size_t at = 0; at < in.size();) {
    size_t length = utf8_sequence_length(in, at);
    if (length == 0 && !at_end && cut_short(in, at)) return at;
    if (length == 0) {
      out += in[at++];
      continue;
    }
    int byte = tis620_byte(utf8_code_point(in, at));
    out += byte < 0 ? '?' : static_cast<char>(byte);
    at += length;
  }
  return in.size();
}

std::string TEXT_CONVERTER::convert(std::string_view piece, bool at_end) {
  std::string in = held_;
  in.append(piece);
  held_.clear();
  std::string out;
  if (direction_ == TIS620_TO_UTF8) {
    tis620_piece_to_utf8(in, out);
    return out;
  }
  held_ = in.substr(utf8_piece_to_tis620(in, at_end, out));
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
