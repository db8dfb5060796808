// pascal: a front end for today's terminals. It converts a UTF-8 source to
// TIS-620, runs the real compiler of the chosen edition on it in a private
// temporary directory, shows the listing's messages as
// "FILE:LINE:COLUMN: error: TEXT" with the source line and a caret, passes
// on the compiler's summary and exit status, and with "run" runs the
// program with run86, its output shown in the terminal's encoding.
#include <langinfo.h>
#include <unistd.h>

#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "encoding.h"
#include "files.h"
#include "messages.h"
#include "options.h"
#include "process.h"
#include "texts.h"

namespace {

enum FRONT_END_STATUS {
  STATUS_USAGE = 111,       // bad command line
  STATUS_UNREADABLE = 112,  // the source cannot be read
  STATUS_ENCODING = 113,    // not UTF-8 or TIS-620, or no TIS-620 code
  STATUS_TOOL = 114,        // the compiler or run86 cannot be run or failed
  STATUS_WRITE = 115,       // a temporary or output file cannot be written
  STATUS_SIGNAL = 128,      // plus the signal that ended the compiler or run86
};

// Thrown once the message of a failure is written; main returns its status.
struct FAILURE {
  int status;
};

struct SESSION {
  const OPTIONS &options;
  TERMINAL terminal;
  const char *argv0;
};

/*
** Console
*/

void write_out(const std::string &bytes) { fwrite(bytes.data(), 1, bytes.size(), stdout); }

// Standard output is flushed first, so that the two streams keep their order
// on one terminal.
void write_err(const std::string &bytes) {
  fflush(stdout);
  fwrite(bytes.data(), 1, bytes.size(), stderr);
  fflush(stderr);
}

std::string text_of(const SESSION &session, TEXT_ID id) { return own_text(id, session.options.thai); }

[[noreturn]] void fail_with(const SESSION &session, int status, const std::string &text) {
  write_err(own_message(session.terminal, MESSAGE_ERROR, text));
  throw FAILURE{status};
}

bool locale_is_utf8() { return strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

bool terminal_has_color() {
  const char *term = getenv("TERM");
  return isatty(STDERR_FILENO) && term && *term && strcmp(term, "dumb") != 0;
}

TERMINAL choose_terminal(const OPTIONS &options) {
  bool utf8 = options.charset == TERMINAL_UTF8 || (options.charset == TERMINAL_AUTO && locale_is_utf8());
  bool color = options.color == WHEN_ALWAYS || (options.color == WHEN_AUTO && terminal_has_color());
  return {utf8, color, options.thai};
}

/*
** Names
*/

bool ends_with(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string without_suffix(const std::string &name, const char *suffix) {
  std::string lower = name;
  for (char &c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return ends_with(lower, suffix) ? name.substr(0, name.size() - strlen(suffix)) : name;
}

// The assembly file: -o, or the source's name with ".asm" in the current
// directory (with "build", -o names the executable).
std::string output_path(const OPTIONS &options) {
  if (!options.output.empty() && !options.build) return options.output;
  return without_suffix(base_name(options.source), ".pas") + ".asm";
}

// The executable of "build": -o, or the source's name without ".pas".
std::string executable_path(const OPTIONS &options) {
  return options.output.empty() ? without_suffix(base_name(options.source), ".pas") : options.output;
}

std::string tool_path(const SESSION &session, const std::string &chosen, const char *name) {
  if (!chosen.empty()) return chosen;
  std::string directory = session.options.tool_dir;
  if (directory.empty()) directory = program_directory(session.argv0);
  if (directory.empty()) fail_with(session, STATUS_TOOL, text_of(session, TEXT_NO_TOOL_DIRECTORY));
  return directory + "/" + name;
}

/*
** The source
*/

SOURCE_TEXT read_source(const SESSION &session) {
  const std::string &path = session.options.source;
  std::string bytes;
  int error;
  if (!read_whole_file(path, bytes, error))
    fail_with(session, STATUS_UNREADABLE,
              format_text(text_of(session, TEXT_CANNOT_READ).c_str(), path.c_str(), strerror(error)));
  SOURCE_TEXT text = read_source_text(bytes, session.options.source_charset);
  if (text.fault == FAULT_NONE) return text;
  TEXT_POSITION position = text_position(bytes, text.fault_offset, true);
  LISTING_MESSAGE message;
  message.kind = MESSAGE_ERROR;
  message.line = position.line, message.column = position.column;
  SOURCE_LINES shown{path, {}};
  if (text.fault == FAULT_NO_TIS620_CODE) {
    message.text = format_text(text_of(session, TEXT_NO_TIS620_CODE).c_str(), text.fault_value);
    shown.lines = split_lines(bytes);
  } else {
    message.text = format_text(text_of(session, TEXT_NOT_TEXT).c_str(), text.fault_value);
  }
  write_err(render_message(session.terminal, shown, message));
  if (text.fault == FAULT_NO_TIS620_CODE && is_tis620_text(bytes))
    write_err(render_message(session.terminal, {path, {}},
                             {MESSAGE_NOTE, 0, 0, text_of(session, TEXT_READ_AS_UTF8)}));
  throw FAILURE{STATUS_ENCODING};
}

/*
** Compiling
*/

struct COMPILATION {
  TEMP_DIR temp;
  SOURCE_TEXT source;
  std::string source_path, assembly_path, listing_path, errors_path;
  int status = 0;
};

void make_temp_files(const SESSION &session, COMPILATION &compilation) {
  int error;
  if (!compilation.temp.make(error))
    fail_with(session, STATUS_WRITE, format_text(text_of(session, TEXT_NO_TEMPORARY).c_str(), strerror(error)));
  std::string stem = without_suffix(base_name(output_path(session.options)), ".asm");
  compilation.source_path = compilation.temp.file(stem + ".pas");
  compilation.assembly_path = compilation.temp.file(stem + ".asm");
  compilation.listing_path = compilation.temp.file(stem + ".lst");
  compilation.errors_path = compilation.temp.file("compiler-messages");
  if (!write_whole_file(compilation.source_path, compilation.source.tis620, error))
    fail_with(session, STATUS_WRITE,
              format_text(text_of(session, TEXT_CANNOT_WRITE).c_str(), compilation.source_path.c_str(),
                          strerror(error)));
}

// A child that could not start or was ended by a signal.
void check_child(const SESSION &session, const std::string &program, const CHILD_END &end) {
  if (end.outcome == CHILD_NOT_STARTED)
    fail_with(session, STATUS_TOOL,
              format_text(text_of(session, TEXT_CANNOT_START).c_str(), program.c_str(), strerror(end.value)));
  if (end.outcome != CHILD_SIGNALLED) {
    if (int signal_number = caught_signal_number()) throw FAILURE{STATUS_SIGNAL + signal_number};
    return;
  }
  if (end.value != SIGINT && end.value != SIGPIPE && end.value != caught_signal_number())
    write_err(own_message(session.terminal, MESSAGE_ERROR,
                          format_text(text_of(session, TEXT_ENDED_BY_SIGNAL).c_str(), program.c_str(),
                                      end.value, strsignal(end.value))));
  throw FAILURE{STATUS_SIGNAL + end.value};
}

// The listing: messages to the standard error stream, and with -l or -s
// the trace and symbol tables to the standard output.
void show_listing(const SESSION &session, const COMPILATION &compilation, const std::string &listing) {
  SOURCE_LINES source{session.options.source, split_lines(tis620_to_utf8(compilation.source.tis620))};
  bool listing_wanted = session.options.listing != LISTING_NONE;
  for (const std::string &line : split_lines(tis620_to_utf8(listing))) {
    LISTING_MESSAGE message = parse_listing_line(line);
    if (message.kind != MESSAGE_NONE) {
      write_err(render_message(session.terminal, source, message));
    } else if (listing_wanted) {
      write_out(for_terminal(session.terminal, line) + "\n");
    } else {
      write_err(for_terminal(session.terminal, line) + "\n");
    }
  }
}

// The compiler's console text after its three banner lines, less its
// "Compiling ..." line and the fatal error line that the listing also has.
void show_summary(const SESSION &session, const std::string &errors) {
  static const char *const compiling_lines[] = {"Compiling ...", "กำลังแปล ..."};
  const size_t banner_lines = 3;
  std::vector<std::string> lines = split_lines(tis620_to_utf8(errors));
  for (size_t i = banner_lines; i < lines.size(); i++) {
    const std::string &line = lines[i];
    if (line == compiling_lines[0] || line == compiling_lines[1]) continue;
    if (parse_listing_line(line).kind == MESSAGE_FATAL) continue;
    write_err(for_terminal(session.terminal, line) + "\n");
  }
}

// Moves a temporary file to where the user asked for it.
void place(const SESSION &session, const std::string &from, const std::string &to) {
  int error;
  if (!move_file(from, to, error))
    fail_with(session, STATUS_WRITE,
              format_text(text_of(session, TEXT_CANNOT_WRITE).c_str(), to.c_str(), strerror(error)));
}

// --keep: the listing and the converted source beside the assembly file.
void keep_intermediates(const SESSION &session, const COMPILATION &compilation) {
  if (!session.options.keep) return;
  std::string stem = without_suffix(output_path(session.options), ".asm");
  place(session, compilation.listing_path, stem + ".lst");
  if (compilation.source.converted) place(session, compilation.source_path, stem + ".tis620.pas");
}

// Runs the compiler on the temporary source; its status is the compilation's.
void run_compiler(const SESSION &session, COMPILATION &compilation, const std::string &compiler) {
  std::vector<std::string> argv = {compiler};
  if (session.options.listing == LISTING_TOKENS) argv.push_back("-l");
  if (session.options.listing == LISTING_SYMBOLS) argv.push_back("-s");
  argv.insert(argv.end(), {compilation.source_path, compilation.assembly_path, compilation.listing_path});
  CHILD_END end = run_captured(argv, compilation.errors_path);
  check_child(session, compiler, end);
  compilation.status = end.value;
}

// The compiler's listing and summary; a compiler that wrote no listing, or
// no assembly although it found no errors, has failed.
void report_compilation(const SESSION &session, const COMPILATION &compilation, const std::string &compiler) {
  std::string listing, errors, assembly;
  int error;
  read_whole_file(compilation.errors_path, errors, error);
  if (!read_whole_file(compilation.listing_path, listing, error)) {
    show_summary(session, errors);
    fail_with(session, STATUS_TOOL,
              format_text(text_of(session, TEXT_NO_LISTING).c_str(), compiler.c_str(), compilation.status));
  }
  show_listing(session, compilation, listing);
  show_summary(session, errors);
  keep_intermediates(session, compilation);
  bool assembly_due = compilation.status == 0 && session.options.listing != LISTING_TOKENS;
  if (assembly_due && !(read_whole_file(compilation.assembly_path, assembly, error) && !assembly.empty()))
    fail_with(session, STATUS_TOOL, format_text(text_of(session, TEXT_NO_ASSEMBLY).c_str(), compiler.c_str()));
}

void compile(const SESSION &session, COMPILATION &compilation) {
  const OPTIONS &options = session.options;
  bool writes_output = options.build ? options.keep : !options.run || options.keep || !options.output.empty();
  std::string outputs[] = {writes_output ? output_path(options) : "", options.build ? executable_path(options) : ""};
  for (const std::string &output : outputs)
    if (!output.empty() && same_file(output, options.source))
      fail_with(session, STATUS_USAGE,
                format_text(text_of(session, TEXT_OVERWRITES_SOURCE).c_str(), output.c_str()));
  compilation.source = read_source(session);
  std::string compiler = tool_path(session, options.compiler, options.thai ? "pascal-th" : "pascal-en");
  make_temp_files(session, compilation);
  run_compiler(session, compilation, compiler);
  report_compilation(session, compilation, compiler);
}

int compile_command(const SESSION &session) {
  COMPILATION compilation;
  compile(session, compilation);
  if (compilation.status == 0 && session.options.listing != LISTING_TOKENS)
    place(session, compilation.assembly_path, output_path(session.options));
  return compilation.status;
}

/*
** Running
*/

// run86's messages, a line at a time: the temporary directory is left out
// of the assembly file's name, and the text is shown in the terminal's
// encoding.
STREAM_FILTER runner_messages(const TERMINAL &terminal, const std::string &hidden_directory) {
  auto held = std::make_shared<std::string>();
  return [terminal, hidden_directory, held](std::string_view piece, bool at_end) {
    held->append(piece);
    size_t end = at_end ? held->size() : held->rfind('\n');
    if (end == std::string::npos) return std::string();
    if (!at_end) end++;
    std::string lines = held->substr(0, end);
    held->erase(0, end);
    for (size_t at; !hidden_directory.empty() && (at = lines.find(hidden_directory)) != std::string::npos;)
      lines.erase(at, hidden_directory.size());
    return for_terminal(terminal, tis620_to_utf8(lines));
  };
}

STREAM_FILTER converting(CONVERSION direction) {
  auto converter = std::make_shared<TEXT_CONVERTER>(direction);
  return [converter](std::string_view piece, bool at_end) { return converter->convert(piece, at_end); };
}

// "run" and "build": compiles, then runs run86 on the assembly; "build"
// has it make the executable (run86 -o), --native has it run the program
// translated into C.
int run_command(const SESSION &session) {
  const OPTIONS &options = session.options;
  COMPILATION compilation;
  compile(session, compilation);
  if (compilation.status != 0) return compilation.status;
  std::string runner = tool_path(session, options.run86, "run86");
  std::string program = compilation.assembly_path, hidden = compilation.temp.path() + "/";
  if (options.keep || (!options.output.empty() && !options.build)) {
    program = output_path(options), hidden.clear();
    place(session, compilation.assembly_path, program);
  }
  std::vector<std::string> argv = {runner};
  if (options.build) argv.insert(argv.end(), {"-o", executable_path(options)});
  if (options.native && !options.build) argv.push_back("--native");
  argv.insert(argv.end(), options.run86_arguments.begin(), options.run86_arguments.end());
  argv.insert(argv.end(), {"--", program});
  RELAY relay;
  if (session.terminal.utf8 && !options.build) {
    relay.input = converting(UTF8_TO_TIS620);
    relay.output = converting(TIS620_TO_UTF8);
  }
  relay.errors = runner_messages(session.terminal, hidden);
  fflush(stdout);
  CHILD_END end = run_relayed(argv, relay);
  check_child(session, runner, end);
  return end.value;
}

}  // namespace

int main(int argc, char *argv[]) {
  open_standard_streams();
  catch_signals();
  setlocale(LC_ALL, "");
  OPTIONS options;
  USAGE_FAULT fault;
  bool understood = parse_options(argc, argv, options, fault);
  SESSION session{options, choose_terminal(options), argv[0]};
  if (!understood) {
    std::string text = format_text(text_of(session, fault.text).c_str(), fault.values[0].c_str(),
                                   fault.values[1].c_str(), fault.values[2].c_str());
    write_err(own_message(session.terminal, MESSAGE_ERROR, text));
    write_err(for_terminal(session.terminal, "pascal: " + text_of(session, TEXT_TRY_HELP) + "\n"));
    return STATUS_USAGE;
  }
  if (options.help || options.version) {
    write_out(for_terminal(session.terminal, text_of(session, options.help ? TEXT_HELP : TEXT_VERSION)));
    if (options.version) write_out("\n");
    return 0;
  }
  try {
    return options.run || options.build ? run_command(session) : compile_command(session);
  } catch (const FAILURE &failure) {
    return failure.status;
  }
}
