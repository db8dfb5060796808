// Positions in a document of the language server.
#include "lsp_text.h"

#include <algorithm>

#include "encoding.h"

size_t character_length(std::string_view text, size_t at) {
  size_t length = utf8_sequence_length(text, at);
  return length == 0 ? 1 : length;
}

unsigned character_value(std::string_view text, size_t at) {
  return utf8_sequence_length(text, at) == 0 ? static_cast<unsigned char>(text[at]) : utf8_code_point(text, at);
}

// TIS-620 has the Thai block's characters U+0E01 to U+0E3A and U+0E3F to
// U+0E5B, at their code point less 0x0E00 plus 0xA0.
unsigned char tis620_code(unsigned code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  bool thai = (code_point >= 0x0E01 && code_point <= 0x0E3A) || (code_point >= 0x0E3F && code_point <= 0x0E5B);
  return thai ? static_cast<unsigned char>(code_point - 0x0E00 + 0xA0) : 0;
}

static const unsigned byte_order_mark = 0xFEFF;

DOCUMENT_TEXT::DOCUMENT_TEXT(std::string utf8) : utf8_(std::move(utf8)), uncoded_offset_(std::string::npos) {
  lsp_line_starts_.push_back(0);
  compiler_line_starts_.push_back(0);
  tis620_.reserve(utf8_.size());
  for (size_t at = 0; at < utf8_.size();) {
    size_t length = character_length(utf8_, at);
    unsigned value = character_value(utf8_, at);
    unsigned char code = tis620_code(value);
    bool coded = code != 0 || value == 0;
    if (!coded && !(at == 0 && value == byte_order_mark) && uncoded_offset_ == std::string::npos)
      uncoded_offset_ = at, uncoded_value_ = value;
    tis620_ += coded ? static_cast<char>(code) : ' ';
    at += length;
    if (value == '\n') compiler_line_starts_.push_back(at);
    bool lone_return = value == '\r' && (at >= utf8_.size() || utf8_[at] != '\n');
    if (value == '\n' || lone_return) lsp_line_starts_.push_back(at);
  }
}

// The end of the line that starts at line_start, before its line end.
size_t DOCUMENT_TEXT::line_end(size_t line_start) const {
  size_t end = line_start;
  while (end < utf8_.size() && utf8_[end] != '\n' && utf8_[end] != '\r') end++;
  return end;
}

size_t DOCUMENT_TEXT::offset_of_compiler_position(int line, int column) const {
  if (line < 1) return 0;
  if (static_cast<size_t>(line) > compiler_line_starts_.size()) return utf8_.size();
  size_t at = compiler_line_starts_[line - 1];
  int counted = 0;  // the compiler's column of the last character passed
  WALK &walk = compiler_walk_;
  if (walk.line == static_cast<size_t>(line) && walk.count + 1 <= column) at = walk.offset, counted = walk.count;
  walk.line = line;
  while (at < utf8_.size() && utf8_[at] != '\n') {
    if (utf8_[at] == '\r' && at + 1 < utf8_.size() && utf8_[at + 1] == '\n') break;
    if (counted + 1 >= column) break;
    counted++;
    if (utf8_[at] == '\t') counted = (counted / 8 + 1) * 8;
    at += character_length(utf8_, at);
  }
  walk.offset = at, walk.count = counted;
  return at;
}

LSP_POSITION DOCUMENT_TEXT::position_of(size_t offset) const {
  offset = std::min(offset, utf8_.size());
  size_t line = std::upper_bound(lsp_line_starts_.begin(), lsp_line_starts_.end(), offset) -
                lsp_line_starts_.begin() - 1;
  size_t at = lsp_line_starts_[line];
  int units = 0;
  WALK &walk = protocol_walk_;
  if (walk.line == line && walk.offset <= offset) at = walk.offset, units = walk.count;
  while (at < offset) {
    units += character_value(utf8_, at) >= 0x10000 ? 2 : 1;
    at += character_length(utf8_, at);
  }
  walk = {line, at, units};
  return {static_cast<int>(line), units};
}

size_t DOCUMENT_TEXT::offset_of(LSP_POSITION position) const {
  if (position.line < 0) return 0;
  if (static_cast<size_t>(position.line) >= lsp_line_starts_.size()) return utf8_.size();
  size_t at = lsp_line_starts_[position.line], end = line_end(at);
  for (int units = 0; at < end;) {
    int width = character_value(utf8_, at) >= 0x10000 ? 2 : 1;
    if (units + width > position.character) break;
    units += width;
    at += character_length(utf8_, at);
  }
  return at;
}
