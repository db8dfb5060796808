// run86: runs the 8086 assembly text that the Pascal compiler writes on an
// emulated 8086 with the run-time library built in.
//
//   run86 [options] program.asm
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "interrupt.h"
#include "loader.h"
#include "native.h"
#include "run.h"
#include "safe_io.h"
#include "status.h"

namespace {

const char* const usage_text =
    "usage: run86 [options] program.asm\n"
    "Runs the 8086 assembly file that pascal-en or pascal-th wrote, with the run-time\n"
    "library built in; INPUT is standard input and OUTPUT standard output.\n"
    "options:\n"
    "  -s N, --steps=N   stop after N instructions (default: no limit); status 4\n"
    "  -t, --trace       write each instruction and the registers to standard error\n"
    "      --stats       write the instruction count and speed to standard error\n"
    "      --seed=N      first state of RAND (default 1)\n"
    "      --terminal-input  INPUT is typed at a terminal, also through a pipe: a line\n"
    "                    is read only when the program needs it\n"
    "      --sandbox=DIR every file the program names lies in DIR: absolute names,\n"
    "                    '..' out of DIR, symbolic links and devices are refused\n"
    "      --max-output=N  at most N bytes written to files and OUTPUT together\n"
    "      --native      translate the program into C and run it as a native program,\n"
    "                    kept in the cache ($XDG_CACHE_HOME/run86); --no-cache: not kept\n"
    "  -o PROG           write the native program into PROG and do not run it\n"
    "      --emit-c=FILE write the program translated into C into FILE, no more\n"
    "      --machine-messages  the message at the end of a run (run-time error, step\n"
    "                    limit, machine fault, signal) and --stats as tab-separated\n"
    "                    fields, for a front end\n"
    "  -h, --help        show this text\n"
    "      --version     show the version\n"
    "exit status: the program's own (0 after a normal end), 1 bad command line,\n"
    "2 file not readable, 3 bad assembly text, 4 step limit, 5 machine fault,\n"
    "6 native program not made,\n"
    "100 and up run-time errors of the program (see runner/README.md), 130 and 143\n"
    "stopped by SIGINT and SIGTERM.\n";

// Equals 67108864 bytes; read_file refuses only what exceeds it, so a file of exactly this size
// still loads.
constexpr size_t MAX_FILE_BYTES = 64u << 20;

int usage_error(const std::string& message) {
  std::fprintf(stderr, "run86: %s\n", message.c_str());
  std::fprintf(stderr, "usage: run86 [options] program.asm (run86 --help for more)\n");
  return STATUS_COMMAND_LINE;
}

// Accepts decimal digits within low..high and writes `value` only on success. The sign test comes
// first because strtoull takes a minus and wraps it: "-1" would become 18446744073709551615.
bool parse_count(const char* text, uint64_t low, uint64_t high, uint64_t& value) {
  if (!*text || *text == '-' || *text == '+') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  // `*end` is nonzero when text follows the digits, so "12x" fails.
  if (errno || *end || v < low || v > high) return false;
  value = v;
  return true;
}

// Reads the whole file; returns false with a message.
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
    // Tested after each append, so `text` passes the limit by at most one buffer before the read
    // stops.
    if (text.size() > MAX_FILE_BYTES) {
      std::fclose(f);
      error = "file larger than 64 MB";
      return false;
    }
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  bool bad = std::ferror(f);
  // Kept before fclose, which may change errno.
  int saved = errno;
  std::fclose(f);
  if (bad) error = std::strerror(saved);
  return !bad;
}

// The options that take a value: each puts it into the run's options, or
// says what is wrong with it.
struct VALUE_OPTION {
  const char* names[2];
  std::string (*take)(const std::string& value, RUN_OPTIONS& options);
};

std::string take_steps(const std::string& value, RUN_OPTIONS& options) {
  return parse_count(value.c_str(), 1, 1000000000000000000ull, options.step_limit)
             ? ""
             : "the step limit must be a number from 1 to 10^18";
}

std::string take_seed(const std::string& value, RUN_OPTIONS& options) {
  uint64_t n = 0;
  if (!parse_count(value.c_str(), 0, 0xFFFFFFFFu, n)) return "--seed needs a number from 0 to 4294967295";
  options.seed = uint32_t(n);
  return "";
}

std::string take_max_output(const std::string& value, RUN_OPTIONS& options) {
  return parse_count(value.c_str(), 0, UINT64_MAX - 1, options.max_output)
             ? ""
             : "--max-output needs a number of bytes";
}

// The sandbox folder is opened here, once; every name is resolved from it.
std::string take_sandbox(const std::string& value, RUN_OPTIONS& options) {
  if (options.sandbox >= 0) return "more than one --sandbox";
  options.sandbox = open(value.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return options.sandbox >= 0 ? "" : "--sandbox " + value + ": " + std::strerror(errno);
}

const VALUE_OPTION value_options[] = {
    {{"-s", "--steps"}, take_steps},
    {{"--seed", nullptr}, take_seed},
    {{"--max-output", nullptr}, take_max_output},
    {{"--sandbox", nullptr}, take_sandbox},
};

const VALUE_OPTION* value_option(const std::string& name) {
  for (const VALUE_OPTION& option : value_options)
    for (const char* known : option.names)
      if (known && name == known) return &option;
  return nullptr;
}

// A standard output that lost text turns a status of success into `failure`
// (a run that ended otherwise has said why already).
int with_output_checked(int status, int failure) {
  int error;
  if (close_standard_output(error) || status != STATUS_OK) return status;
  std::fprintf(stderr, "run86: cannot write the standard output: %s\n", std::strerror(error));
  return failure;
}

}  // namespace

int main(int argc, char** argv) {
  open_standard_streams();
  catch_stop_signals();
  RUN_OPTIONS options;
  NATIVE_REQUEST native;
  std::string file;
  bool no_more_options = false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (no_more_options || a.empty() || a[0] != '-' || a == "-") {
      if (!file.empty()) return usage_error("more than one program file");
      file = a;
      continue;
    }
    if (a == "--") {
      no_more_options = true;
      continue;
    }
    if (a == "-h" || a == "--help") {
      std::fputs(usage_text, stdout);
      return with_output_checked(STATUS_OK, STATUS_COMMAND_LINE);
    }
    if (a == "--version") {
      std::puts("run86 1.0");
      return with_output_checked(STATUS_OK, STATUS_COMMAND_LINE);
    }
    if (a == "-t" || a == "--trace") {
      options.trace = true;
      continue;
    }
    if (a == "--stats") {
      options.stats = true;
      continue;
    }
    if (a == "--terminal-input") {
      options.terminal_input = true;
      continue;
    }
    if (a == "--machine-messages") {
      options.machine_messages = true;
      continue;
    }
    std::string native_error;
    if (take_native_option(argc, argv, i, native, native_error)) {
      if (!native_error.empty()) return usage_error(native_error);
      continue;
    }
    std::string name = a, value;
    bool has_value = false;
    size_t eq = a.find('=');
    if (a.compare(0, 2, "--") == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      has_value = true;
    }
    const VALUE_OPTION* option = value_option(name);
    if (!option) return usage_error("unknown option " + a);
    if (!has_value) {
      if (i + 1 >= argc) return usage_error("option " + name + " needs a value");
      value = argv[++i];
    }
    std::string problem = option->take(value, options);
    if (!problem.empty()) return usage_error(problem);
  }
  std::string text, error, built_in;
  if (embedded_program(text, built_in)) {  // an executable that --native made
    if (file.empty()) file = built_in;
    options.native = embedded_engine();
  } else if (file.empty()) {
    return usage_error("no program file");
  } else if (!read_file(file, text, error)) {
    std::fprintf(stderr, "run86: %s: %s\n", file.c_str(), error.c_str());
    return STATUS_NO_FILE;
  }
  PROGRAM program;
  try {
    program = load_program(text);
  } catch (const LOAD_ERROR& e) {
    std::fprintf(stderr, "run86: %s:%u: %s\n", file.c_str(), unsigned(e.line), e.message.c_str());
    return STATUS_BAD_ASSEMBLY;
  }
  if (native.native && !options.native) {
    int status = run_native(native, program, text, file, options);
    if (status >= 0) return with_output_checked(status, RTE_IO_ERROR);
  }
  return with_output_checked(run_program(program, file, options), RTE_IO_ERROR);
}
