// Compiling a document of the language server for its messages.
#include "lsp_diagnose.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "encoding.h"
#include "files.h"
#include "lsp_outline.h"
#include "process.h"

namespace {

// More messages than this are not sent: a last note tells how many more
// the listing has.
const size_t most_diagnostics = 200000;

// The texts of the server's own diagnostics, Thai and English.
const char *const more_messages_text[] = {"และอีก %zu ข้อความ", "and %zu more messages"};

// Where the compiler reads the document and writes its listing: files in
// memory (memfd) that it opens as /proc/self/fd/N, having the descriptors
// from the server; where that cannot be, a private temporary directory,
// removed at once.
class SCRATCH_FILES {
 public:
  SCRATCH_FILES() = default;
  ~SCRATCH_FILES() { close_memory(); }
  SCRATCH_FILES(const SCRATCH_FILES &) = delete;
  SCRATCH_FILES &operator=(const SCRATCH_FILES &) = delete;

  bool make(int &error) {
    for (int &fd : memory_) fd = memfd_create("pascal-lsp", 0);  // inherited by the compiler
    if (memory_[0] >= 0 && memory_[1] >= 0 && access("/proc/self/fd", F_OK) == 0) {
      source_ = "/proc/self/fd/" + std::to_string(memory_[0]);
      listing_ = "/proc/self/fd/" + std::to_string(memory_[1]);
      return true;
    }
    close_memory();
    if (!temp_.make(error)) return false;
    source_ = temp_.file("document.pas"), listing_ = temp_.file("document.lst");
    return true;
  }
  const std::string &source() const { return source_; }
  const std::string &listing() const { return listing_; }

 private:
  void close_memory() {
    for (int &fd : memory_)
      if (fd >= 0) close(fd), fd = -1;
  }
  int memory_[2] = {-1, -1};
  TEMP_DIR temp_;
  std::string source_, listing_;
};

DIAGNOSTIC at_start(MESSAGE_KIND kind, const std::string &text) { return {kind, 0, 0, text}; }

// The extent of what the compiler's line and column name: the token that
// starts there.
DIAGNOSTIC placed(const DOCUMENT_TEXT &document, bool thai, const LISTING_MESSAGE &message) {
  if (message.line <= 0) return at_start(message.kind, message.text);
  size_t begin = document.offset_of_compiler_position(message.line, message.column);
  return {message.kind, begin, token_end_at(document.utf8(), begin, thai), message.text};
}

// The listing's messages, a line at a time; false when it cannot be read.
bool add_listing(const DOCUMENT_TEXT &document, bool thai, const std::string &path,
                 std::vector<DIAGNOSTIC> &diagnostics) {
  std::unique_ptr<FILE, int (*)(FILE *)> listing(fopen(path.c_str(), "rb"), fclose);
  if (!listing) return false;
  size_t left_out = 0;
  char *bytes = nullptr;
  size_t size = 0;
  for (ssize_t length; (length = getline(&bytes, &size, listing.get())) >= 0;) {
    std::string_view line(bytes, size_t(length));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    LISTING_MESSAGE message = parse_listing_line(tis620_to_utf8(line));
    if (message.kind == MESSAGE_NONE) continue;
    if (diagnostics.size() < most_diagnostics)
      diagnostics.push_back(placed(document, thai, message));
    else
      left_out++;
  }
  free(bytes);
  if (left_out > 0)
    diagnostics.push_back(at_start(MESSAGE_NOTE, format_text(more_messages_text[thai ? 0 : 1], left_out)));
  return true;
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
  SCRATCH_FILES files;
  int error;
  if (!files.make(error)) {
    diagnostics.push_back(at_start(MESSAGE_FATAL, format_text(own_text(TEXT_NO_TEMPORARY, thai), strerror(error))));
    return diagnostics;
  }
  if (!write_whole_file(files.source(), document.tis620(), error)) {
    diagnostics.push_back(at_start(MESSAGE_FATAL, failure_text(thai, TEXT_CANNOT_WRITE, files.source(), error)));
    return diagnostics;
  }
  CHILD_END end = run_captured({compiler, "-b", files.source(), "/dev/null", files.listing()}, "/dev/null");
  if (end.outcome == CHILD_NOT_STARTED) {
    diagnostics.push_back(at_start(MESSAGE_FATAL, failure_text(thai, TEXT_CANNOT_START, compiler, end.value)));
    return diagnostics;
  }
  if (!add_listing(document, thai, files.listing(), diagnostics))
    diagnostics.push_back(
        at_start(MESSAGE_FATAL, format_text(own_text(TEXT_NO_LISTING, thai), compiler.c_str(), end.value)));
  return diagnostics;
}
