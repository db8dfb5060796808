// asm86: assembles the 8086 assembly text that the Pascal compiler writes,
// links in the run-time library, and writes a small-model DOS .EXE.
//
//   asm86 [options] program.asm [-o program.exe]
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assemble.h"
#include "library.h"
#include "loader.h"
#include "safe_io.h"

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

// This is 67108864 bytes; read_file's message names the same limit as 64 MB.
constexpr size_t MAX_FILE_BYTES = 64u << 20;

int usage_error(const std::string& message) {
  std::fprintf(stderr, "asm86: %s\n", message.c_str());
  std::fprintf(stderr, "usage: asm86 [options] program.asm [-o program.exe] (asm86 --help for more)\n");
  return USAGE;
}

// The routines of the checks of -r are linked only into a program that
// declares one of them, so that a program compiled without -r becomes the
// same .EXE as it did before there were checks.
constexpr const char* ON_DEMAND_TEXT = "runtime/checks.asm";

std::string upper_cased(std::string word) {
  for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
  return word;
}

// The upper-cased names that a text defines with "NAME proc" (`procs`) or
// declares with "extrn NAME:near".
std::set<std::string> names_in(const std::string& text, bool procs) {
  std::set<std::string> names;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line.substr(0, line.find(';')));
    std::string first, second;
    words >> first >> second;
    if (procs && upper_cased(second) == "PROC")
      names.insert(upper_cased(first));
    else if (!procs && upper_cased(first) == "EXTRN")
      names.insert(upper_cased(second.substr(0, second.find(':'))));
  }
  return names;
}

bool declares_one_of(const std::set<std::string>& declared, const std::set<std::string>& routines) {
  return std::any_of(routines.begin(), routines.end(),
                     [&](const std::string& name) { return declared.count(name) > 0; });
}

// The library's texts that the program needs, in their order.
std::vector<const LIBRARY_TEXT*> texts_for(const std::string& program) {
  std::set<std::string> declared = names_in(program, false);
  std::vector<const LIBRARY_TEXT*> chosen;
  for (const LIBRARY_TEXT& t : library_texts()) {
    if (std::strcmp(t.name, ON_DEMAND_TEXT) != 0 || declares_one_of(declared, names_in(t.text, true)))
      chosen.push_back(&t);
  }
  return chosen;
}

// program.asm gives program.exe, PROGRAM.ASM gives PROGRAM.EXE.
std::string exe_name_of(const std::string& source) {
  size_t slash = source.find_last_of('/');
  size_t dot = source.find_last_of('.');
  // A dot counts only after the last slash: build.d/prog has no extension and gives
  // build.d/prog.exe, not build.exe.
  std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? source.substr(0, dot)
                                                                                              : source;
  std::string extension = dot != std::string::npos ? source.substr(dot) : "";
  return base + (extension == ".ASM" ? ".EXE" : ".exe");
}

// The number of the last line of `text`.
uint32_t line_count(const std::string& text) {
  uint32_t lines = 0;
  for (char c : text) lines += c == '\n';
  // A last line without a newline still counts: "a\nb" and "a\nb\n" both give 2, and an empty text
  // gives 0.
  return text.empty() || text.back() == '\n' ? lines : lines + 1;
}

}  // namespace

// A standard output that lost text (of --help or --version) makes the
// status 1.
int with_output_checked() {
  int error;
  if (close_standard_output(error)) return OK;
  std::fprintf(stderr, "asm86: cannot write the standard output: %s\n", std::strerror(error));
  return USAGE;
}

int main(int argc, char** argv) {
  open_standard_streams();
  std::string source, output;
  bool names_only = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (!names_only && (a == "-h" || a == "--help")) {
      std::fputs(usage_text, stdout);
      return with_output_checked();
    }
    if (!names_only && a == "--version") {
      std::puts("asm86 1.0");
      return with_output_checked();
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
  // By name, or by any other name of the same file.
  if (output == source || same_regular_file(output.c_str(), source.c_str()))
    return usage_error("the .EXE file would replace the assembly file");

  std::string text;
  int error;
  if (!read_limited_file(source, MAX_FILE_BYTES, text, error)) {
    std::fprintf(stderr, "asm86: cannot read %s: %s\n", source.c_str(),
                 error == EFBIG ? "file larger than 64 MB" : std::strerror(error));
    return NO_FILE;
  }
  std::vector<std::string> texts{text};
  std::vector<const LIBRARY_TEXT*> library = texts_for(text);
  for (const LIBRARY_TEXT* t : library) texts.push_back(t->text);
  auto file_of = [&](uint32_t t) { return t == 0 ? source : std::string(library[t - 1]->name); };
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
  // Through a new file renamed into place, so that a failure never leaves a
  // partial program behind; a device is written as it is.
  std::string_view bytes(reinterpret_cast<const char*>(exe.data()), exe.size());
  if (!write_file_replacing(output, bytes, error)) {
    std::fprintf(stderr, "asm86: cannot write %s: %s\n", output.c_str(), std::strerror(error));
    return NOT_WRITTEN;
  }
  return OK;
}
