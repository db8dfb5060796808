// asm86: assembles the 8086 assembly text that the Pascal compiler writes,
// links in the run-time library, and writes a small-model DOS .EXE.
//
//   asm86 [options] program.asm [-o program.exe]
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assemble.h"
#include "library.h"
#include "loader.h"

namespace {

enum STATUS { OK = 0, USAGE = 1, NO_FILE = 2, BAD_ASSEMBLY = 3, NOT_WRITTEN = 4 };

const char* const usage_text =
    "usage: asm86 [options] program.asm [-o program.exe]\n"
    "Assembles the 8086 assembly file that pascal-en or pascal-th wrote, links in the\n"
    "run-time library and writes a DOS .EXE program (small model); without -o its name\n"
    "is that of the assembly file with the extension .exe.\n"
    "options:\n"
    "  -o FILE, --output=FILE  the .EXE file to write\n"
    "  -h, --help              show this text\n"
    "      --version           show the version\n"
    "exit status: 0 written, 1 bad command line, 2 file not readable, 3 bad assembly\n"
    "text (nothing is written), 4 the .EXE file cannot be written.\n";

constexpr size_t MAX_FILE_BYTES = 64u << 20;

int usage_error(const std::string& message) {
  std::fprintf(stderr, "asm86: %s\n", message.c_str());
  std::fprintf(stderr, "usage: asm86 [options] program.asm [-o program.exe] (asm86 --help for more)\n");
  return USAGE;
}

bool read_file(const std::string& name, std::string& text, std::string& error) {
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    text.append(buffer, n);
    if (text.size() > MAX_FILE_BYTES) {
      std::fclose(f);
      error = "file larger than 64 MB";
      return false;
    }
  }
  bool failed = std::ferror(f);
  if (failed) error = std::strerror(errno);
  std::fclose(f);
  return !failed;
}

// Writes `bytes` to a new file beside `name` and renames it to `name`, so
// that a failure never leaves a partial program behind.
bool write_file(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
  std::string temporary = name + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!ok) error = std::strerror(errno);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (ok && std::rename(temporary.c_str(), name.c_str()) != 0) {
    ok = false;
    error = std::strerror(errno);
  }
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

// program.asm gives program.exe, PROGRAM.ASM gives PROGRAM.EXE.
std::string exe_name_of(const std::string& source) {
  size_t slash = source.find_last_of('/');
  size_t dot = source.find_last_of('.');
  std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? source.substr(0, dot)
                                                                                              : source;
  std::string extension = dot != std::string::npos ? source.substr(dot) : "";
  return base + (extension == ".ASM" ? ".EXE" : ".exe");
}

// The number of the last line of `text`.
uint32_t line_count(const std::string& text) {
  uint32_t lines = 0;
  for (char c : text) lines += c == '\n';
  return text.empty() || text.back() == '\n' ? lines : lines + 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, output;
  bool names_only = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (!names_only && (a == "-h" || a == "--help")) {
      std::fputs(usage_text, stdout);
      return OK;
    }
    if (!names_only && a == "--version") {
      std::puts("asm86 1.0");
      return OK;
    }
    if (!names_only && a == "--") {
      names_only = true;
    } else if (!names_only && (a == "-o" || a == "--output")) {
      if (i + 1 >= argc) return usage_error("option " + a + " needs a file name");
      if (!output.empty()) return usage_error("more than one output file");
      output = argv[++i];
      if (output.empty()) return usage_error("empty output file name");
    } else if (!names_only && a.rfind("--output=", 0) == 0) {
      if (!output.empty()) return usage_error("more than one output file");
      output = a.substr(9);
      if (output.empty()) return usage_error("empty output file name");
    } else if (!names_only && a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option " + a);
    } else {
      if (!source.empty()) return usage_error("more than one assembly file");
      source = a;
    }
  }
  if (source.empty()) return usage_error("no assembly file given");
  if (output.empty()) output = exe_name_of(source);
  if (output == source) return usage_error("the .EXE file would replace the assembly file");

  std::string text, error;
  if (!read_file(source, text, error)) {
    std::fprintf(stderr, "asm86: cannot read %s: %s\n", source.c_str(), error.c_str());
    return NO_FILE;
  }
  std::vector<std::string> texts{text};
  for (const LIBRARY_TEXT& t : library_texts()) texts.push_back(t.text);
  auto file_of = [&](uint32_t t) { return t == 0 ? source : std::string(library_texts()[t - 1].name); };
  std::vector<uint8_t> exe;
  try {
    exe = assemble(link_program(texts));
  } catch (const LOAD_ERROR& e) {
    if (e.text == 0) {
      std::fprintf(stderr, "asm86: %s:%u: %s\n", source.c_str(), e.line, e.message.c_str());
    } else {  // the program lacks what the library's texts rely on (its segments and group)
      std::fprintf(stderr, "asm86: %s:%u: the run-time library cannot be linked with this program: %s:%u: %s\n",
                   source.c_str(), line_count(text), file_of(e.text).c_str(), e.line, e.message.c_str());
    }
    return BAD_ASSEMBLY;
  } catch (const ASSEMBLE_ERROR& e) {
    std::fprintf(stderr, "asm86: %s:%u: %s\n", file_of(e.text).c_str(), e.line, e.message.c_str());
    return BAD_ASSEMBLY;
  }
  if (!write_file(output, exe, error)) {
    std::fprintf(stderr, "asm86: cannot write %s: %s\n", output.c_str(), error.c_str());
    return NOT_WRITTEN;
  }
  return OK;
}
