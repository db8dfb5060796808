// The compiler's listing lines as messages in the form of today's
// compilers: "FILE:LINE:COLUMN: error: TEXT", the source line and a caret.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "texts.h"

// Where messages go and how: the terminal's encoding, colour, language.
struct TERMINAL {
  bool utf8;   // UTF-8; otherwise texts are written as TIS-620 bytes
  bool color;  // ANSI colours on the standard error stream
  bool thai;   // the front end's own texts in Thai
};

// Text in UTF-8 as bytes for the terminal.
std::string for_terminal(const TERMINAL &terminal, std::string_view utf8);

enum MESSAGE_KIND { MESSAGE_NONE, MESSAGE_ERROR, MESSAGE_WARNING, MESSAGE_FATAL, MESSAGE_NOTE };

struct LISTING_MESSAGE {
  MESSAGE_KIND kind = MESSAGE_NONE;
  int line = 0, column = 0;  // 0 when the message has no position (column: no column)
  std::string text;          // UTF-8
};

// Recognises an error, warning or fatal error line of either edition
// (UTF-8, without its line end).
LISTING_MESSAGE parse_listing_line(std::string_view line);

// The source as the compiler read it, in UTF-8 lines.
struct SOURCE_LINES {
  std::string file;  // the name the user gave, as it is
  std::vector<std::string> lines;
};

std::vector<std::string> split_lines(std::string_view text);

// "FILE:LINE:COLUMN: error: TEXT\n" and, when the line exists, the source
// line with its tabs expanded and a caret under the column.
std::string render_message(const TERMINAL &terminal, const SOURCE_LINES &source,
                           const LISTING_MESSAGE &message);
// The first line of that alone.
std::string render_message_head(const TERMINAL &terminal, const SOURCE_LINES &source,
                                const LISTING_MESSAGE &message);

// Source line `line` (from 1), or null when there is no such line.
const std::string *source_line(const SOURCE_LINES &source, int line);

// The columns of one source line that carry messages. A column below 1
// counts as 1, and one past what the line's bytes can reach as the column
// after the line, so that what is kept is bounded by the line.
struct CARET_COLUMNS {
  std::vector<bool> marked;  // by column
  void mark(int column, size_t line_bytes);
};

// Source line `line` with its tabs expanded and a caret under each marked
// column (no caret line when none is marked); "" when there is no such line.
std::string render_source_line(const TERMINAL &terminal, const SOURCE_LINES &source, int line,
                               const CARET_COLUMNS &columns);

// A listing's messages as they come, each text written through `write`:
// the source line they stand on is written once, after the last message of
// a run of them on that line, with a caret under each of their columns.
class MESSAGE_VIEW {
 public:
  using WRITER = std::function<void(const std::string &text)>;
  MESSAGE_VIEW(const TERMINAL &terminal, const SOURCE_LINES &source, WRITER write)
      : terminal_(terminal), source_(source), write_(std::move(write)) {}
  ~MESSAGE_VIEW() { end_line(); }
  MESSAGE_VIEW(const MESSAGE_VIEW &) = delete;
  MESSAGE_VIEW &operator=(const MESSAGE_VIEW &) = delete;

  void show(const LISTING_MESSAGE &message);
  // Writes the source line of the messages since the last one shown.
  void end_line();

 private:
  const TERMINAL &terminal_;
  const SOURCE_LINES &source_;
  WRITER write_;
  int line_ = 0;
  CARET_COLUMNS columns_;
};

// Whether line `index` (from 0) of the compiler's console is one shown only
// with -v: its three banner lines, its "Compiling ..." line and its count
// of the source lines.
bool is_verbose_only_line(const std::string &line, size_t index);

// The front end's own message: "pascal: error: TEXT\n" (TEXT in UTF-8).
std::string own_message(const TERMINAL &terminal, MESSAGE_KIND kind, const std::string &text);

// Whether text ends with tail.
bool ends_with(const std::string &text, const std::string &tail);

// printf into a string.
std::string format_text(const char *format, ...) __attribute__((format(printf, 1, 2)));
