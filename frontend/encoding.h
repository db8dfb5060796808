// Text encodings: the source is UTF-8 or TIS-620, the compilers read and
// write TIS-620, the terminal is UTF-8 or takes the bytes as they are.
// TIS-620 is one byte a character, so a character of the compiler's text is
// one code point of its UTF-8 form; its mapping is one range of the Thai
// block, converted here without iconv (whose module loading would cost
// every run of the front end its start-up).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum SOURCE_CHARSET { SOURCE_AUTO, SOURCE_UTF8, SOURCE_TIS620 };

enum SOURCE_FAULT {
  FAULT_NONE,
  FAULT_NOT_TEXT,       // neither UTF-8 nor TIS-620 (or a NUL byte)
  FAULT_NO_TIS620_CODE  // a UTF-8 character that TIS-620 has no code for
};

struct SOURCE_TEXT {
  bool converted = false;  // it was UTF-8 with characters beyond ASCII
  std::string tis620;      // the bytes the compiler reads
  SOURCE_FAULT fault = FAULT_NONE;
  size_t fault_offset = 0;  // of the fault, in the bytes as read
  unsigned fault_value = 0; // the byte (FAULT_NOT_TEXT) or the code point
};

// Finds the source's encoding (or takes the one chosen) and gives the
// TIS-620 text. A leading UTF-8 byte order mark is dropped.
SOURCE_TEXT read_source_text(const std::string &bytes, SOURCE_CHARSET charset);
bool is_tis620_text(const std::string &bytes);

// The length of the well-formed UTF-8 sequence at text[at], 0 if none is.
size_t utf8_sequence_length(std::string_view text, size_t at);
unsigned utf8_code_point(std::string_view text, size_t at);

// Thai vowel and tone marks that sit above or below the letter before them.
bool zero_width(unsigned code_point);

// Line and column of a byte offset, counted as the compiler counts them: a
// character is one column (a UTF-8 sequence is one character when utf8 is
// set), a tab moves to the next multiple of 8.
struct TEXT_POSITION {
  int line;
  int column;
};
TEXT_POSITION text_position(std::string_view text, size_t offset, bool utf8);

// Streaming conversions between TIS-620 and UTF-8 for what a program reads
// and writes. Text cut in the middle of a UTF-8 sequence is held until the
// next piece. Bytes that TIS-620 does not define become U+FFFD; bytes that
// are not UTF-8 pass unchanged to TIS-620, and characters without a TIS-620
// code become "?".
enum CONVERSION { TIS620_TO_UTF8, UTF8_TO_TIS620 };

class TEXT_CONVERTER {
 public:
  explicit TEXT_CONVERTER(CONVERSION direction);
  // Converts the next piece; with at_end the held bytes are converted too.
  std::string convert(std::string_view piece, bool at_end);

 private:
  CONVERSION direction_;
  std::string held_;
};

std::string tis620_to_utf8(std::string_view text);
std::string utf8_to_tis620(std::string_view text);
