// A document of the language server: the editor's text (UTF-8), the
// TIS-620 text the compiler reads, and positions in the three ways they are
// counted: byte offsets into the UTF-8 text (what the rest of the server
// works with), the compiler's lines and columns, and the protocol's lines
// and UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A position of the protocol: line from 0, character in UTF-16 code units.
struct LSP_POSITION {
  int line = 0;
  int character = 0;
};

struct LSP_RANGE {
  LSP_POSITION start, end;
};

class DOCUMENT_TEXT {
 public:
  explicit DOCUMENT_TEXT(std::string utf8);

  const std::string &utf8() const { return utf8_; }
  // One byte a character: a character TIS-620 has no code for is a blank
  // there, and a leading byte order mark too.
  const std::string &tis620() const { return tis620_; }
  // The offset of the first character TIS-620 has no code for (not the
  // byte order mark), npos if none, and its code point.
  size_t uncoded_offset() const { return uncoded_offset_; }
  unsigned uncoded_value() const { return uncoded_value_; }

  // The offset of the character at the compiler's line and column (from 1;
  // a tab moves the next character to the column after a multiple of 8);
  // a column past the line gives the line's end, a line past the text the
  // text's end.
  size_t offset_of_compiler_position(int line, int column) const;

  LSP_POSITION position_of(size_t offset) const;
  LSP_RANGE range_of(size_t begin, size_t end) const { return {position_of(begin), position_of(end)}; }
  // The offset of a protocol position; a character past its line gives the
  // line's end, a line past the text the text's end.
  size_t offset_of(LSP_POSITION position) const;

 private:
  size_t line_end(size_t line_start) const;
  // Where the last conversion of each kind stopped on its line: the next
  // one further on the same line goes on from there, so that the many
  // messages of one long line take one walk along it.
  struct WALK {
    size_t line = SIZE_MAX;
    size_t offset = 0;
    int count = 0;  // the compiler's column, or UTF-16 units
  };
  mutable WALK compiler_walk_, protocol_walk_;
  std::string utf8_;
  std::string tis620_;
  size_t uncoded_offset_;
  unsigned uncoded_value_ = 0;
  std::vector<size_t> lsp_line_starts_;       // after "\n", "\r\n" or a lone "\r"
  std::vector<size_t> compiler_line_starts_;  // after "\n" only
};

// The length of the character at text[at] (1 for a byte that starts no
// well-formed UTF-8 sequence) and its code point (the byte itself then).
size_t character_length(std::string_view text, size_t at);
unsigned character_value(std::string_view text, size_t at);
// The TIS-620 byte of a code point, or 0 when TIS-620 has none.
unsigned char tis620_code(unsigned code_point);
