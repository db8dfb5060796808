// Compiling a document of the language server for its messages.
#include "lsp_diagnose.h"

#include <cerrno>
#include <cstring>

#include "encoding.h"
#include "files.h"
#include "lsp_outline.h"
#include "process.h"

namespace {

DIAGNOSTIC at_start(MESSAGE_KIND kind, const std::string &text) { return {kind, 0, 0, text}; }

// The extent of what the compiler's line and column name: the token that
// starts there.
DIAGNOSTIC placed(const DOCUMENT_TEXT &document, bool thai, const LISTING_MESSAGE &message) {
  if (message.line <= 0) return at_start(message.kind, message.text);
  size_t begin = document.offset_of_compiler_position(message.line, message.column);
  return {message.kind, begin, token_end_at(document.utf8(), begin, thai), message.text};
}

void add_listing(const DOCUMENT_TEXT &document, bool thai, const std::string &listing,
                 std::vector<DIAGNOSTIC> &diagnostics) {
  for (const std::string &line : split_lines(tis620_to_utf8(listing))) {
    LISTING_MESSAGE message = parse_listing_line(line);
    if (message.kind != MESSAGE_NONE) diagnostics.push_back(placed(document, thai, message));
  }
}

std::string failure_text(bool thai, TEXT_ID id, const std::string &program, int error) {
  return format_text(own_text(id, thai), program.c_str(), strerror(error));
}

}  // namespace

std::vector<DIAGNOSTIC> diagnose(const DOCUMENT_TEXT &document, bool thai, const std::string &compiler) {
  std::vector<DIAGNOSTIC> diagnostics;
  if (document.uncoded_offset() != std::string::npos) {
    size_t at = document.uncoded_offset();
    diagnostics.push_back({MESSAGE_ERROR, at, at + character_length(document.utf8(), at),
                           format_text(own_text(TEXT_NO_TIS620_CODE, thai), document.uncoded_value())});
  }
  TEMP_DIR temp;
  int error;
  if (!temp.make(error)) {
    diagnostics.push_back(at_start(MESSAGE_FATAL, format_text(own_text(TEXT_NO_TEMPORARY, thai), strerror(error))));
    return diagnostics;
  }
  std::string source = temp.file("document.pas"), listing = temp.file("document.lst");
  if (!write_whole_file(source, document.tis620(), error)) {
    diagnostics.push_back(at_start(MESSAGE_FATAL, failure_text(thai, TEXT_CANNOT_WRITE, source, error)));
    return diagnostics;
  }
  CHILD_END end = run_captured({compiler, "-b", source, "/dev/null", listing}, temp.file("compiler-messages"));
  if (end.outcome == CHILD_NOT_STARTED) {
    diagnostics.push_back(at_start(MESSAGE_FATAL, failure_text(thai, TEXT_CANNOT_START, compiler, end.value)));
    return diagnostics;
  }
  std::string listed;
  if (!read_whole_file(listing, listed, error)) {
    diagnostics.push_back(
        at_start(MESSAGE_FATAL, format_text(own_text(TEXT_NO_LISTING, thai), compiler.c_str(), end.value)));
    return diagnostics;
  }
  add_listing(document, thai, listed, diagnostics);
  return diagnostics;
}
