// The front end's messages for the web page: the compiler's listing and
// console text become what `pascal` shows on a terminal (without colour),
// and each message is also given with its line and column, for the editor
// to mark. The page calls these functions of the WebAssembly module; every
// text it gets back is a string made with malloc, which it frees.
//
// This file is the page's only door to the front end's formatting
// (frontend/messages.h, teaching.h, run_messages.h, encoding.h, texts.h): when that changes, only the
// calls here follow it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "encoding.h"
#include "messages.h"
#include "run_messages.h"
#include "teaching.h"
#include "texts.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define WEB_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define WEB_EXPORT extern "C"
#endif

namespace {

const TERMINAL page_terminal(bool thai) { return TERMINAL{true, false, thai}; }

char *copied(const std::string &text) {
  char *bytes = static_cast<char *>(std::malloc(text.size() + 1));
  if (bytes) std::memcpy(bytes, text.c_str(), text.size() + 1);
  return bytes;
}

std::string json_string(std::string_view text) {
  std::string quoted = "\"";
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      quoted += '\\', quoted += static_cast<char>(ch);
    } else if (ch == '\n') {
      quoted += "\\n";
    } else if (ch < 0x20) {
      quoted += format_text("\\u%04x", ch);
    } else {
      quoted += static_cast<char>(ch);
    }
  }
  return quoted + "\"";
}

// By MESSAGE_KIND: the name the page knows a kind by, and the front end's
// word before the message.
struct KIND_NAMES {
  const char *name;
  TEXT_ID label;
};
const KIND_NAMES kind_names[] = {{"none", TEXT_ERROR_LABEL},    {"error", TEXT_ERROR_LABEL},
                                 {"warning", TEXT_WARNING_LABEL}, {"fatal", TEXT_FATAL_LABEL},
                                 {"note", TEXT_NOTE_LABEL}};

// What the page gets: the text as the terminal shows it and the messages,
// each with its kind, position, label and text.
struct REPORT {
  std::string text;
  std::vector<LISTING_MESSAGE> messages;

  std::string json(bool thai) const {
    std::string out = "{\"text\":" + json_string(text) + ",\"messages\":[";
    for (size_t i = 0; i < messages.size(); i++) {
      const LISTING_MESSAGE &message = messages[i];
      const KIND_NAMES &kind = kind_names[message.kind];
      out += format_text("%s{\"kind\":\"%s\",\"line\":%d,\"column\":%d,\"label\":", i ? "," : "",
                         kind.name, message.line, message.column);
      out += json_string(own_text(kind.label, thai)) + ",\"text\":" + json_string(message.text) + "}";
    }
    return out + "]}";
  }
};

// The listing's messages as the front end tells them (MESSAGE_TEACHER:
// names, notes, hints), each source line once after its messages. The page
// compiles with -s, for the listing view: the symbol tables between the
// messages are left out here, as the front end's debugger leaves them out.
// Returns the fatal error lines, which the console repeats.
std::vector<std::string> report_listing(const TERMINAL &terminal, const SOURCE_LINES &source,
                                        std::string_view listing, REPORT &report) {
  std::vector<std::string> fatal_lines;
  MESSAGE_VIEW view(terminal, source, [&report](const std::string &text) { report.text += text; });
  MESSAGE_TEACHER teacher(source, terminal.thai, !terminal.thai);
  for (const std::string &line : split_lines(tis620_to_utf8(listing))) {
    LISTING_MESSAGE message = parse_listing_line(line);
    if (message.kind == MESSAGE_FATAL) fatal_lines.push_back(line);
    if (message.kind == MESSAGE_NONE) {
      view.end_line();
      continue;
    }
    for (const LISTING_MESSAGE &shown : teacher.teach(message)) {
      view.show(shown);
      report.messages.push_back(shown);
    }
  }
  view.end_line();
  return fatal_lines;
}

// The console as the front end shows it without -v: the error and warning
// counts, and a fatal error the listing could not take.
void report_console(const TERMINAL &terminal, const std::string &file, std::string_view console,
                    const std::vector<std::string> &fatal_lines, REPORT &report) {
  std::vector<std::string> lines = split_lines(tis620_to_utf8(console));
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string &line = lines[i];
    if (is_verbose_only_line(line, i)) continue;
    LISTING_MESSAGE message = parse_listing_line(line);
    if (message.kind != MESSAGE_FATAL) {
      report.text += line + "\n";
    } else if (std::find(fatal_lines.begin(), fatal_lines.end(), line) == fatal_lines.end()) {
      report.text += render_message_head(terminal, {file, {}}, message);
      report.messages.push_back(message);
    }
  }
}

// One line of run86's standard error stream (with its line end, if it has
// one): the end of the run, told with --machine-messages, as the front end
// tells it; any other line as it is.
void report_run_line(const TERMINAL &terminal, const SOURCE_LINES &source, std::string_view line, REPORT &report) {
  std::string_view fields = line;
  if (!fields.empty() && fields.back() == '\n') fields.remove_suffix(1);
  RUN_END end;
  if (!parse_run_end(tis620_to_utf8(fields), end) || end.kind == RUN_END_STATS) {
    report.text += tis620_to_utf8(line);
    return;
  }
  report.text += render_run_end(terminal, source, end);
  std::vector<LISTING_MESSAGE> messages = run_end_messages(end, terminal.thai);
  report.messages.insert(report.messages.end(), messages.begin(), messages.end());
}

}  // namespace

// The editor's UTF-8 text as the compiler's TIS-620 bytes (no NUL among
// them), or null when it has a character that TIS-620 lacks or is no text.
WEB_EXPORT char *web_source_bytes(const char *utf8) {
  SOURCE_TEXT text = read_source_text(utf8, SOURCE_UTF8);
  return text.fault == FAULT_NONE ? copied(text.tis620) : nullptr;
}

// The message about a source that web_source_bytes refused, as JSON.
WEB_EXPORT char *web_source_fault(const char *file, const char *utf8, int thai) {
  SOURCE_TEXT text = read_source_text(utf8, SOURCE_UTF8);
  REPORT report;
  if (text.fault != FAULT_NONE) {
    TEXT_POSITION position = text_position(utf8, text.fault_offset, true);
    TEXT_ID id = text.fault == FAULT_NO_TIS620_CODE ? TEXT_NO_TIS620_CODE : TEXT_NOT_TEXT;
    LISTING_MESSAGE message{MESSAGE_ERROR, position.line, position.column,
                            format_text(own_text(id, thai), text.fault_value)};
    report.text = render_message(page_terminal(thai), {file, split_lines(utf8)}, message);
    report.messages.push_back(message);
  }
  return copied(report.json(thai));
}

// The compiler's listing and console text (TIS-620) as the front end shows
// them, with the messages, as JSON: {"text": ..., "messages": [...]}.
WEB_EXPORT char *web_compiler_report(const char *file, const char *source_tis620, const char *listing,
                                     const char *console, int thai) {
  TERMINAL terminal = page_terminal(thai);
  SOURCE_LINES source{file, split_lines(tis620_to_utf8(source_tis620))};
  REPORT report;
  std::vector<std::string> fatal_lines = report_listing(terminal, source, listing, report);
  report_console(terminal, file, console, fatal_lines, report);
  return copied(report.json(thai));
}


// run86's standard error stream (TIS-620) of a run with --machine-messages
// as the front end shows it, with the messages, as JSON.
WEB_EXPORT char *web_run_report(const char *file, const char *source_tis620, const char *errors, int thai) {
  TERMINAL terminal = page_terminal(thai);
  SOURCE_LINES source{file, split_lines(tis620_to_utf8(source_tis620))};
  REPORT report;
  std::string_view rest(errors);
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    report_run_line(terminal, source, rest.substr(0, length), report);
    rest.remove_prefix(length);
  }
  return copied(report.json(thai));
}
