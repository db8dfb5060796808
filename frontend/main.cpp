// pascal: a front end for today's terminals. It converts a UTF-8 source to
// TIS-620, runs the real compiler of the chosen edition on it in a private
// temporary directory, shows the listing's messages as
// "FILE:LINE:COLUMN: error: TEXT" with the source line and a caret, passes
// on the compiler's summary and exit status, and with "run" runs the
// program with run86, its output shown in the terminal's encoding; "exe"
// makes it into a DOS program with asm86, and "dos" runs that under DOSBox
// (dos.cpp).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "debug.h"
#include "dos.h"
#include "encoding.h"
#include "files.h"
#include "lsp_server.h"
#include "messages.h"
#include "options.h"
#include "process.h"
#include "run_messages.h"
#include "safe_io.h"
#include "session.h"
#include "teaching.h"
#include "texts.h"

/*
** Console
*/

void write_out(const std::string &bytes) { fwrite(bytes.data(), 1, bytes.size(), stdout); }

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

namespace {

bool signal_came() { return caught_signal_number() != 0; }

// A signal that asked the front end to stop ends it with 128 + its number.
void stop_if_signalled() {
  if (int signal_number = caught_signal_number()) throw FAILURE{STATUS_SIGNAL + signal_number};
}

// The front end's own output or error stream lost text (errno's value
// lost): a reader that went away ends it as SIGPIPE would, quietly; any
// other failure is told.
[[noreturn]] void fail_for_lost_output(const SESSION &session, int lost) {
  if (lost == EPIPE) throw FAILURE{STATUS_SIGNAL + SIGPIPE};
  fail_with(session, STATUS_WRITE, format_text(text_of(session, TEXT_CANNOT_WRITE_OUTPUT).c_str(), strerror(lost)));
}

// The locale's codeset as its name gives it ("th_TH.UTF-8", "C.utf8"): the
// first of LC_ALL, LC_CTYPE and LANG that is set names the locale, as
// setlocale would take it. Read from the environment, not through
// setlocale, which would load the locale's files at every start; the front
// end's own formats and character classes stay those of the C locale.
bool locale_is_utf8() {
  for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *value = getenv(variable);
    if (!value || !*value) continue;
    const char *dot = strchr(value, '.');
    if (!dot) return false;
    std::string codeset(dot + 1, strcspn(dot + 1, "@"));
    for (char &c : codeset) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return codeset == "utf-8" || codeset == "utf8";
  }
  return false;
}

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

std::string without_suffix(const std::string &name, const char *suffix) {
  std::string lower = name;
  for (char &c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return ends_with(lower, suffix) ? name.substr(0, name.size() - strlen(suffix)) : name;
}

// The assembly file: -o, or the source's name with ".asm" in the current
// directory; for a DOS program, beside it (with "build", -o names the
// executable).
std::string output_path(const OPTIONS &options) {
  if (options.output.empty() || options.build) return without_suffix(base_name(options.source), ".pas") + ".asm";
  if (options.dos == DOS_NONE) return options.output;
  return without_suffix(options.output, ".exe") + ".asm";
}

// A program made from the source: -o, or the source's name with `suffix`
// in place of ".pas", in the current directory.
std::string made_program_path(const OPTIONS &options, const char *suffix) {
  if (!options.output.empty()) return options.output;
  return without_suffix(base_name(options.source), ".pas") + suffix;
}

// The DOS program.
std::string exe_path(const OPTIONS &options) { return made_program_path(options, ".exe"); }

// The Linux executable of "build".
std::string executable_path(const OPTIONS &options) { return made_program_path(options, ""); }

}  // namespace

std::string tool_path(const SESSION &session, const std::string &chosen, const char *name) {
  if (!chosen.empty()) return chosen;
  std::string directory = session.options.tool_dir;
  if (directory.empty()) directory = program_directory(session.argv0);
  if (directory.empty()) fail_with(session, STATUS_TOOL, text_of(session, TEXT_NO_TOOL_DIRECTORY));
  return directory + "/" + name;
}

namespace {

/*
** The source
*/

SOURCE_TEXT read_source(const SESSION &session) {
  const std::string &path = session.options.source;
  std::string bytes;
  int error;
  bool read = read_whole_file(path, bytes, error, signal_came);
  stop_if_signalled();
  if (!read)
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
  bool hidden_symbols = false;  // the symbol tables for the debugger: compiled, not shown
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

}  // namespace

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

namespace {

// The source as the compiler read it, for the messages' source lines.
SOURCE_LINES shown_source(const SESSION &session, const COMPILATION &compilation) {
  return {session.options.source, split_lines(tis620_to_utf8(compilation.source.tis620))};
}

// The listing, a line at a time: messages to the standard error stream (as
// MESSAGE_TEACHER tells them), and
// with -l or -s the trace and symbol tables to the standard output. The
// fatal lines are kept, for the summary to leave out.
std::vector<std::string> show_listing(const SESSION &session, const COMPILATION &compilation, FILE *listing) {
  SOURCE_LINES source = shown_source(session, compilation);
  bool listing_wanted = session.options.listing != LISTING_NONE;
  MESSAGE_VIEW view(session.terminal, source, write_err);
  MESSAGE_TEACHER teacher(source, session.options.thai, !session.options.thai);
  std::vector<std::string> fatal_lines;
  char *bytes = nullptr;
  size_t size = 0;
  for (ssize_t length; (length = getline(&bytes, &size, listing)) >= 0;) {
    std::string_view text(bytes, size_t(length));
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    std::string line = tis620_to_utf8(text);
    LISTING_MESSAGE message = parse_listing_line(line);
    if (message.kind == MESSAGE_FATAL) fatal_lines.push_back(line);
    if (message.kind != MESSAGE_NONE) {
      for (const LISTING_MESSAGE &shown : teacher.teach(message)) view.show(shown);
      continue;
    }
    view.end_line();
    if (compilation.hidden_symbols) continue;
    if (listing_wanted)
      write_out(for_terminal(session.terminal, line) + "\n");
    else
      write_err(for_terminal(session.terminal, line) + "\n");
  }
  free(bytes);
  return fatal_lines;
}

// The compiler's console text (its error and warning counts; with -v all
// of it), less the fatal error lines that the listing also has; a fatal
// error that only the console has (the listing could not take it) is
// shown as a message.
void show_summary(const SESSION &session, const std::string &errors, const std::vector<std::string> &fatal_lines) {
  std::vector<std::string> lines = split_lines(tis620_to_utf8(errors));
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string &line = lines[i];
    if (!session.options.verbose && is_verbose_only_line(line, i)) continue;
    LISTING_MESSAGE message = parse_listing_line(line);
    if (message.kind != MESSAGE_FATAL)
      write_err(for_terminal(session.terminal, line) + "\n");
    else if (std::find(fatal_lines.begin(), fatal_lines.end(), line) == fatal_lines.end())
      write_err(render_message_head(session.terminal, {session.options.source, {}}, message));
  }
}

// Moves a temporary file to where the user asked for it.
void place(const SESSION &session, const std::string &from, const std::string &to) {
  int error;
  if (!move_file(from, to, error))
    fail_with(session, STATUS_WRITE,
              format_text(text_of(session, TEXT_CANNOT_WRITE).c_str(), to.c_str(), strerror(error)));
}

// The names --keep gives the listing and the converted source, beside the
// assembly file.
std::string kept_listing_path(const OPTIONS &options) { return without_suffix(output_path(options), ".asm") + ".lst"; }
std::string kept_source_path(const OPTIONS &options) {
  return without_suffix(output_path(options), ".asm") + ".tis620.pas";
}

// --keep: the listing and the converted source beside the assembly file.
void keep_intermediates(const SESSION &session, const COMPILATION &compilation) {
  if (!session.options.keep) return;
  place(session, compilation.listing_path, kept_listing_path(session.options));
  if (compilation.source.converted) place(session, compilation.source_path, kept_source_path(session.options));
}

// Runs the compiler on the temporary source; its status is the compilation's.
// The compiler's tables are those of -b, made for large programs: the DOS
// compiler's fixed sizes are no limit on the machine pascal runs on. The
// program is checked at run time (-r) unless --no-check says otherwise,
// since those who run it so are mostly learning and testing programs.
void run_compiler(const SESSION &session, COMPILATION &compilation, const std::string &compiler) {
  std::vector<std::string> argv = {compiler, "-b"};
  if (session.options.checks) argv.push_back("-r");
  if (session.options.listing == LISTING_TOKENS) argv.push_back("-l");
  if (session.options.listing == LISTING_SYMBOLS || compilation.hidden_symbols) argv.push_back("-s");
  argv.insert(argv.end(), {compilation.source_path, compilation.assembly_path, compilation.listing_path});
  CHILD_END end = run_captured(argv, compilation.errors_path);
  check_child(session, compiler, end);
  compilation.status = end.value;
}

bool has_bytes(const std::string &path) {
  std::error_code error;
  return std::filesystem::file_size(path, error) > 0 && !error;
}

// The compiler's listing and summary; a compiler that wrote no listing, or
// no assembly although it found no errors, has failed.
void report_compilation(const SESSION &session, const COMPILATION &compilation, const std::string &compiler) {
  std::string errors;
  int error;
  read_whole_file(compilation.errors_path, errors, error);
  std::unique_ptr<FILE, int (*)(FILE *)> listing(fopen(compilation.listing_path.c_str(), "rb"), fclose);
  if (!listing) {
    show_summary(session, errors, {});
    fail_with(session, STATUS_TOOL,
              format_text(text_of(session, TEXT_NO_LISTING).c_str(), compiler.c_str(), compilation.status));
  }
  std::vector<std::string> fatal_lines = show_listing(session, compilation, listing.get());
  show_summary(session, errors, fatal_lines);
  keep_intermediates(session, compilation);
  bool assembly_due = compilation.status == 0 && session.options.listing != LISTING_TOKENS;
  if (assembly_due && !has_bytes(compilation.assembly_path))
    fail_with(session, STATUS_TOOL, format_text(text_of(session, TEXT_NO_ASSEMBLY).c_str(), compiler.c_str()));
}

// The files of the user's that this run writes, by the names they will have.
std::vector<std::string> outputs_of(const OPTIONS &options, bool converted) {
  std::vector<std::string> outputs;
  if (options.keep ||
      (options.dos == DOS_NONE && !options.build && (!options.run || !options.output.empty())))
    outputs.push_back(output_path(options));
  if (options.build) outputs.push_back(executable_path(options));
  if (options.keep) outputs.push_back(kept_listing_path(options));
  if (options.keep && converted) outputs.push_back(kept_source_path(options));
  return outputs;
}

// An output that is the source (by any of its names: the same device and
// inode) would destroy it: refused before anything is written.
void refuse_outputs_over_source(const SESSION &session, bool converted) {
  for (const std::string &output : outputs_of(session.options, converted))
    if (same_regular_file(output.c_str(), session.options.source.c_str()))
      fail_with(session, STATUS_USAGE, format_text(text_of(session, TEXT_OVERWRITES_SOURCE).c_str(), output.c_str()));
}

void compile(const SESSION &session, COMPILATION &compilation) {
  const OPTIONS &options = session.options;
  refuse_outputs_over_source(session, false);
  compilation.source = read_source(session);
  if (compilation.source.converted) refuse_outputs_over_source(session, true);
  std::string compiler = tool_path(session, options.compiler, options.thai ? "pascal-th" : "pascal-en");
  make_temp_files(session, compilation);
  auto start = std::chrono::steady_clock::now();
  run_compiler(session, compilation, compiler);
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  report_compilation(session, compilation, compiler);
  if (options.verbose)
    write_err(own_message(session.terminal, MESSAGE_NOTE,
                          format_text(text_of(session, TEXT_COMPILE_TIME).c_str(), took.count())));
}

}  // namespace

DEBUG_BUILD compile_for_debugger(const SESSION &session) {
  COMPILATION compilation;
  compilation.hidden_symbols = true;
  compile(session, compilation);
  DEBUG_BUILD build;
  build.status = compilation.status;
  build.source = compilation.source.tis620;
  int error;
  if (build.status == 0) {
    read_whole_file(compilation.assembly_path, build.assembly, error);
    read_whole_file(compilation.listing_path, build.listing, error);
  }
  return build;
}

namespace {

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

// A filter that hands on whole lines, each through `line_text` (a line
// with its end, or the last piece without one at the end of the stream).
STREAM_FILTER by_lines(std::function<std::string(const std::string &lines)> line_text) {
  auto held = std::make_shared<std::string>();
  return [line_text, held](std::string_view piece, bool at_end) {
    held->append(piece);
    std::string text;
    for (size_t end; (end = held->find('\n')) != std::string::npos;) {
      text += line_text(held->substr(0, end + 1));
      held->erase(0, end + 1);
    }
    if (at_end && !held->empty()) text += line_text(*held), held->clear();
    return text;
  };
}

// A tool's message line as it is, but for the temporary directory, left
// out of the assembly file's name, and in the terminal's encoding.
std::string tool_line(const TERMINAL &terminal, const std::string &hidden_directory, std::string line) {
  for (size_t at; !hidden_directory.empty() && (at = line.find(hidden_directory)) != std::string::npos;)
    line.erase(at, hidden_directory.size());
  return for_terminal(terminal, tis620_to_utf8(line));
}

STREAM_FILTER runner_messages(const TERMINAL &terminal, const std::string &hidden_directory) {
  return by_lines([terminal, hidden_directory](const std::string &line) {
    return tool_line(terminal, hidden_directory, line);
  });
}

// run86's field lines told as messages that name the Pascal source line,
// with that line shown under them; the --stats line of -v as a note; any
// other line (the loader's) as runner_messages shows it.
STREAM_FILTER run_end_view(const SESSION &session, const SOURCE_LINES &source, const std::string &hidden_directory) {
  const TERMINAL terminal = session.terminal;
  auto shown = std::make_shared<SOURCE_LINES>(source);
  return by_lines([terminal, shown, hidden_directory](const std::string &line) {
    RUN_END end;
    std::string_view fields(line);
    if (!fields.empty() && fields.back() == '\n') fields.remove_suffix(1);
    if (!parse_run_end(tis620_to_utf8(fields), end)) return tool_line(terminal, hidden_directory, line);
    if (end.kind == RUN_END_STATS)
      return own_message(terminal, MESSAGE_NOTE,
                         format_text(own_text(TEXT_RUN_STATS, terminal.thai), std::to_string(end.number).c_str(),
                                     strtod(end.text.c_str(), nullptr)));
    return render_run_end(terminal, *shown, end);
  });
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
  std::vector<std::string> argv = {runner, "--machine-messages"};
  if (options.build) argv.insert(argv.end(), {"-o", executable_path(options)});
  if (options.native && !options.build) argv.push_back("--native");
  if (!options.steps.empty()) argv.push_back("--steps=" + options.steps);
  if (options.verbose) argv.push_back("--stats");
  argv.insert(argv.end(), options.run86_arguments.begin(), options.run86_arguments.end());
  // A terminal's input relayed through a pipe is still typed line by line.
  if (session.terminal.utf8 && !options.build && isatty(STDIN_FILENO)) argv.push_back("--terminal-input");
  argv.insert(argv.end(), {"--", program});
  RELAY relay;
  if (session.terminal.utf8 && !options.build) {
    relay.input = converting(UTF8_TO_TIS620);
    relay.output = converting(TIS620_TO_UTF8);
  }
  relay.errors = run_end_view(session, shown_source(session, compilation), hidden);
  fflush(stdout);
  CHILD_END end = run_relayed(argv, relay);
  if (end.lost != 0) fail_for_lost_output(session, end.lost);
  check_child(session, runner, end);
  return end.value;
}


// The front end's standard output (the program's output relayed, -l and -s
// listings, --help) must have taken all its text; a signal that came ends
// the front end with 128 + its number, whatever the run's status.
int finish(const SESSION &session, int status) {
  int lost = 0;
  if (!close_standard_output(lost) && status != STATUS_SIGNAL + SIGPIPE) {
    try {
      fail_for_lost_output(session, lost);
    } catch (const FAILURE &failure) {
      status = failure.status;
    }
  }
  if (int signal_number = caught_signal_number()) return STATUS_SIGNAL + signal_number;
  return status;
}

/*
** DOS programs
*/

// asm86 makes the compiled program into the DOS program exe; its messages
// are shown as run86's are.
void assemble(const SESSION &session, const COMPILATION &compilation, const std::string &exe) {
  std::string asm86 = tool_path(session, session.options.asm86, "asm86");
  std::string messages_path = compilation.temp.file("asm86-messages"), messages;
  CHILD_END end = run_captured({asm86, "-o", exe, "--", compilation.assembly_path}, messages_path);
  check_child(session, asm86, end);
  int error;
  read_whole_file(messages_path, messages, error);
  write_err(runner_messages(session.terminal, compilation.temp.path() + "/")(messages, true));
  if (end.value != 0)
    fail_with(session, STATUS_TOOL, format_text(text_of(session, TEXT_TOOL_FAILED).c_str(), asm86.c_str(), end.value));
}

// Compiles the source and assembles it: the DOS program stays in the
// temporary directory, or with `placed` goes where the user wants it. No
// program when the compiler found errors.
DOS_PROGRAM make_exe(const SESSION &session, COMPILATION &compilation, bool placed) {
  const OPTIONS &options = session.options;
  if (placed && same_regular_file(exe_path(options).c_str(), options.source.c_str()))
    fail_with(session, STATUS_USAGE,
              format_text(text_of(session, TEXT_OVERWRITES_SOURCE).c_str(), exe_path(options).c_str()));
  compile(session, compilation);
  if (compilation.status != 0) return {};
  DOS_PROGRAM program{compilation.temp.file("program.exe")};
  assemble(session, compilation, program.exe);
  std::string assembly;
  int error;
  read_whole_file(compilation.assembly_path, assembly, error);
  program.reads_input = assembly_reads_input(assembly);
  if (options.keep) place(session, compilation.assembly_path, output_path(options));
  if (placed) place(session, program.exe, exe_path(options)), program.exe = exe_path(options);
  return program;
}

int exe_command(const SESSION &session) {
  COMPILATION compilation;
  make_exe(session, compilation, true);
  return compilation.status;
}

// With --exe the file given is the DOS program.
int dos_command(const SESSION &session) {
  const OPTIONS &options = session.options;
  DOS_TOOLS tools = find_dos_tools(session);
  if (options.built_exe) return run_under_dosbox(session, tools, {options.source});
  COMPILATION compilation;
  DOS_PROGRAM program = make_exe(session, compilation, options.keep || !options.output.empty());
  if (compilation.status != 0) return compilation.status;
  return run_under_dosbox(session, tools, program);
}

int command(const SESSION &session) {
  if (session.options.debug == DEBUG_TERMINAL) return debug_command(session);
  if (session.options.debug == DEBUG_ADAPTER) return dap_command(session);
  if (session.options.dos == DOS_EXE) return exe_command(session);
  if (session.options.dos == DOS_RUN) return dos_command(session);
  return session.options.run || session.options.build ? run_command(session) : compile_command(session);
}

int run_session(const SESSION &session) {
  const OPTIONS &options = session.options;
  if (options.help || options.version) {
    write_out(for_terminal(session.terminal, text_of(session, options.help ? TEXT_HELP : TEXT_VERSION)));
    if (options.version) write_out("\n");
    return 0;
  }
  try {
    return command(session);
  } catch (const FAILURE &failure) {
    return failure.status;
  }
}

}  // namespace

int main(int argc, char *argv[]) {
  open_standard_streams();
  if (argc > 1 && strcmp(argv[1], "lsp") == 0) return lsp_main(argc - 1, argv + 1, argv[0]);
  catch_signals();
  OPTIONS options;
  USAGE_FAULT fault;
  bool understood = parse_options(argc, argv, options, fault);
  SESSION session{options, choose_terminal(options), argv[0]};
  if (!understood) {
    std::string text = format_text(text_of(session, fault.text).c_str(), fault.values[0].c_str(),
                                   fault.values[1].c_str(), fault.values[2].c_str());
    write_err(own_message(session.terminal, MESSAGE_ERROR, text));
    write_err(for_terminal(session.terminal, "pascal: " + text_of(session, TEXT_TRY_HELP) + "\n"));
    return finish(session, STATUS_USAGE);
  }
  return finish(session, run_session(session));
}
