// Listing lines to messages. Both editions' line forms are recognised,
// whichever edition wrote them.
#include "messages.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "encoding.h"

// Recognises the compiler's listing lines and writes messages for the terminal. parse_listing_line
// tries a line against the rows of line_forms and yields a LISTING_MESSAGE; render_message joins
// it with the matching line of SOURCE_LINES, and own_message writes the front end's own reports in
// the same style. Text is held in UTF-8 and goes through for_terminal only as output is put
// together, so widths are measured on characters before any change to TIS-620. Apart from constant
// tables nothing is shared: the TERMINAL passed down decides encoding, colour and language.
std::string for_terminal(const TERMINAL &terminal, std::string_view utf8) {
  return terminal.utf8 ? std::string(utf8) : utf8_to_tis620(utf8);
}

std::string format_text(const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char *text = nullptr;
  int length = vasprintf(&text, format, arguments);
  va_end(arguments);
  // A failed format has a negative length and gives an empty string, so the caller sees no
  // separate error.
  std::string result = length >= 0 ? std::string(text, length) : std::string();
  free(text);
  return result;
}

/*
** Reading the listing
*/

// A line form: the head, then (when `column_mark` is set) the line number,
// the column mark, the column and a space, then the text.
struct LINE_FORM {
  const char *head;
  const char *column_mark;
  MESSAGE_KIND kind;
};

// Heads are compared byte for byte, hence the two spellings of warning. No head is the start of
// another, so at most one row fits a line and the order of the rows does not matter.
static const LINE_FORM line_forms[] = {
    {"* error * :line ", " :column ", MESSAGE_ERROR},
    {"* warning * :line ", " :column ", MESSAGE_WARNING},
    {"* Warning * :line ", " :column ", MESSAGE_WARNING},
    {"* fatal error * : ", nullptr, MESSAGE_FATAL},
    {"* ผิด * :บรรทัด ", " :ข้างสดมภ์ ", MESSAGE_ERROR},
    {"* คำเตือน * :บรรทัด ", " :ข้างสดมภ์ ", MESSAGE_WARNING},
    {"* ผิดร้ายแรง * : ", nullptr, MESSAGE_FATAL},
};

// Reads a decimal number (with an optional minus) at the start of text.
static bool take_number(std::string_view &text, int &number) {
  size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
  size_t first_digit = at;
  long value = 0;
  // At most nine characters are taken, the minus included, so the value fits an int. Of
  // "1234567890" the last digit stays in text, and the column mark expected next then fails to
  // match.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at < 9)
    value = value * 10 + (text[at++] - '0');
  if (at == first_digit) return false;
  number = static_cast<int>(text[0] == '-' ? -value : value);
  text.remove_prefix(at);
  return true;
}

static bool take_prefix(std::string_view &text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

LISTING_MESSAGE parse_listing_line(std::string_view line) {
  LISTING_MESSAGE message;
  for (const LINE_FORM &form : line_forms) {
    // Each form starts again from the whole line, because take_prefix and take_number cut off what
    // they match.
    std::string_view rest = line;
    if (!take_prefix(rest, form.head)) continue;
    if (form.column_mark && !(take_number(rest, message.line) && take_prefix(rest, form.column_mark) &&
                              take_number(rest, message.column) && take_prefix(rest, " ")))
      continue;
    message.kind = form.kind;
    message.text = rest;
    return message;
  }
  // A fresh message, since a form that failed halfway may already have stored a line number in the
  // other one.
  return LISTING_MESSAGE();
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // The last line may lack its newline. "a\r\nb\n" gives "a" and "b", with no empty line after
    // the final newline.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

/*
** Writing messages
*/

enum STYLE { STYLE_LOCUS, STYLE_ERROR, STYLE_WARNING, STYLE_NOTE, STYLE_CARET, STYLE_RESET };

// Indexed by STYLE, so the order must follow that enum.
static const char *const style_codes[] = {"\033[1m",    "\033[1;31m", "\033[1;35m",
                                          "\033[1;36m", "\033[1;32m", "\033[0m"};

static std::string styled(const TERMINAL &terminal, STYLE style, const std::string &text) {
  if (!terminal.color) return text;
  return style_codes[style] + text + style_codes[STYLE_RESET];
}

struct KIND_LOOK {
  TEXT_ID label;
  STYLE style;
};

static KIND_LOOK kind_look(MESSAGE_KIND kind) {
  switch (kind) {
    case MESSAGE_WARNING: return {TEXT_WARNING_LABEL, STYLE_WARNING};
    case MESSAGE_FATAL: return {TEXT_FATAL_LABEL, STYLE_ERROR};
    case MESSAGE_NOTE: return {TEXT_NOTE_LABEL, STYLE_NOTE};
    default: return {TEXT_ERROR_LABEL, STYLE_ERROR};
  }
}

static std::string kind_label(const TERMINAL &terminal, MESSAGE_KIND kind) {
  KIND_LOOK look = kind_look(kind);
  return styled(terminal, look.style, for_terminal(terminal, own_text(look.label, terminal.thai)));
}

// Adds a caret at the terminal column `width` of the caret line.
static void add_caret(const TERMINAL &terminal, std::string &caret, int &caret_width, int width) {
  if (width < caret_width) return;  // one caret where several characters show as one
  caret.append(width - caret_width, ' ');
  caret += styled(terminal, STYLE_CARET, "^");
  caret_width = width + 1;
}

void CARET_COLUMNS::mark(int column, size_t line_bytes) {
  size_t last = 8 * line_bytes + 1;  // past the end: a character is at most a tab's 8 columns
  size_t at = column < 1 ? 1 : std::min(static_cast<size_t>(column), last);
  if (marked.size() <= at) marked.resize(at + 1);
  marked[at] = true;
}

// The source line with its tabs expanded, and a caret under the character
// at each marked column (the compiler's: one a character, a tab moving to
// the next multiple of 8): the first character that starts at or after the
// column; a column past the end points after the line.
static std::string source_and_carets(const TERMINAL &terminal, std::string_view line,
                                     const CARET_COLUMNS &columns) {
  const std::vector<bool> &marked = columns.marked;
  std::string shown, caret;
  int compiler_column = 0, width = 0, caret_width = 0;
  size_t next = 1;  // the first column not yet looked at
  for (size_t at = 0; at < line.size();) {
    size_t length = utf8_sequence_length(line, at);
    if (length == 0) length = 1;
    bool here = false;
    for (; next <= static_cast<size_t>(compiler_column) + 1 && next < marked.size(); next++)
      here = here || marked[next];
    if (here) add_caret(terminal, caret, caret_width, width);
    compiler_column++;
    if (line[at] == '\t') {
      compiler_column = (compiler_column / 8 + 1) * 8;
      int next_stop = (width / 8 + 1) * 8;
      shown.append(next_stop - width, ' ');
      width = next_stop;
    } else {
      shown.append(line.substr(at, length));
      if (!zero_width(utf8_code_point(line, at))) width++;
    }
    at += length;
  }
  bool after = false;
  for (; next < marked.size(); next++) after = after || marked[next];
  if (after) add_caret(terminal, caret, caret_width, width);
  return for_terminal(terminal, shown) + "\n" + (caret.empty() ? "" : caret + "\n");
}

std::string render_message_head(const TERMINAL &terminal, const SOURCE_LINES &source,
                                const LISTING_MESSAGE &message) {
  std::string locus = source.file + ":";
  if (message.line > 0) locus += format_text("%d:", message.line);
  if (message.line > 0 && message.column > 0) locus += format_text("%d:", message.column);
  return styled(terminal, STYLE_LOCUS, locus) + " " + kind_label(terminal, message.kind) + " " +
         for_terminal(terminal, message.text) + "\n";
}

const std::string *source_line(const SOURCE_LINES &source, int line) {
  if (line <= 0 || static_cast<size_t>(line) > source.lines.size()) return nullptr;
  return &source.lines[line - 1];
}

std::string render_source_line(const TERMINAL &terminal, const SOURCE_LINES &source, int line,
                               const CARET_COLUMNS &columns) {
  const std::string *text = source_line(source, line);
  return text ? source_and_carets(terminal, *text, columns) : "";
}

std::string render_message(const TERMINAL &terminal, const SOURCE_LINES &source,
                           const LISTING_MESSAGE &message) {
  std::string text = render_message_head(terminal, source, message);
  if (const std::string *line = source_line(source, message.line)) {
    CARET_COLUMNS columns;
    if (message.column != 0) columns.mark(message.column, line->size());
    text += source_and_carets(terminal, *line, columns);
  }
  return text;
}

std::string own_message(const TERMINAL &terminal, MESSAGE_KIND kind, const std::string &text) {
  return styled(terminal, STYLE_LOCUS, "pascal:") + " " + kind_label(terminal, kind) + " " +
         for_terminal(terminal, text) + "\n";
}

void MESSAGE_VIEW::show(const LISTING_MESSAGE &message) {
  if (message.line != line_) end_line();
  write_(render_message_head(terminal_, source_, message));
  if (const std::string *text = source_line(source_, message.line)) {
    line_ = message.line;
    if (message.column != 0) columns_.mark(message.column, text->size());
  }
}

void MESSAGE_VIEW::end_line() {
  if (line_ > 0) write_(render_source_line(terminal_, source_, line_, columns_));
  line_ = 0;
  columns_ = CARET_COLUMNS();
}

bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

namespace {

bool starts_with(const std::string &text, const std::string &head) { return text.compare(0, head.size(), head) == 0; }

// "N Source lines compiled." in either edition.
bool is_line_count(const std::string &line) {
  static const std::string english_tail = " Source lines compiled.", thai_head = "แปลทั้งหมด", thai_tail = " บรรทัด";
  return ends_with(line, english_tail) || (starts_with(line, thai_head) && ends_with(line, thai_tail));
}

}  // namespace

bool is_verbose_only_line(const std::string &line, size_t index) {
  static const char *const compiling_lines[] = {"Compiling ...", "กำลังแปล ..."};
  const size_t banner_lines = 3;
  return index < banner_lines || line == compiling_lines[0] || line == compiling_lines[1] || is_line_count(line);
}
