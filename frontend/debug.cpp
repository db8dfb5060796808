// "pascal debug": the terminal side of the debugger. The commands come from
// -x FILE, then from the terminal (with line editing and history where
// libedit was found at build time), or from a standard input that is no
// terminal; the program reads the standard input (or nothing, when the
// commands come from it, unless "run < FILE"). Under a UTF-8 locale
// everything shown is turned from TIS-620 into UTF-8 and what is typed the
// other way.
#include "debug.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "encoding.h"
#include "files.h"
#include "messages.h"
#include "status.h"

#ifdef PASCAL_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

namespace {

// ---- converting streams -------------------------------------------------------------

struct OUTPUT_COOKIE {
  TEXT_CONVERTER converter{TIS620_TO_UTF8};
  std::function<void(const std::string &)> write;
};

ssize_t write_converted(void *cookie, const char *bytes, size_t size) {
  auto *c = static_cast<OUTPUT_COOKIE *>(cookie);
  c->write(c->converter.convert(std::string_view(bytes, size), false));
  return ssize_t(size);
}

int close_output(void *cookie) {
  auto *c = static_cast<OUTPUT_COOKIE *>(cookie);
  c->write(c->converter.convert("", true));
  delete c;
  return 0;
}

struct INPUT_COOKIE {
  TEXT_CONVERTER converter{UTF8_TO_TIS620};
  int fd;
  std::string pending;
  bool ended = false;
};

ssize_t read_converted(void *cookie, char *bytes, size_t size) {
  auto *c = static_cast<INPUT_COOKIE *>(cookie);
  while (c->pending.empty() && !c->ended) {
    fflush(stdout);
    char piece[4096];
    ssize_t got = read(c->fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      c->ended = true;
      c->pending += c->converter.convert("", true);
    } else {
      c->pending += c->converter.convert(std::string_view(piece, size_t(got)), false);
    }
  }
  size_t n = std::min(size, c->pending.size());
  std::memcpy(bytes, c->pending.data(), n);
  c->pending.erase(0, n);
  return ssize_t(n);
}

int close_input(void *cookie) {
  auto *c = static_cast<INPUT_COOKIE *>(cookie);
  if (c->fd > STDERR_FILENO) close(c->fd);
  delete c;
  return 0;
}

}  // namespace

FILE *utf8_output_stream(std::function<void(const std::string &utf8)> write) {
  cookie_io_functions_t functions = {nullptr, write_converted, nullptr, close_output};
  auto *cookie = new OUTPUT_COOKIE;
  cookie->write = std::move(write);
  FILE *stream = fopencookie(cookie, "w", functions);
  if (stream) setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

FILE *utf8_input_stream(int fd) {
  cookie_io_functions_t functions = {read_converted, nullptr, nullptr, close_input};
  auto *cookie = new INPUT_COOKIE;
  cookie->fd = fd;
  return fopencookie(cookie, "r", functions);
}

// ---- the target ---------------------------------------------------------------------

int make_debug_target(const SESSION &session, DEBUG_TARGET &target) {
  DEBUG_BUILD build = compile_for_debugger(session);
  if (build.status != 0) return build.status;
  try {
    target.program = load_program(build.assembly);
  } catch (const LOAD_ERROR &e) {
    fail_with(session, STATUS_TOOL,
              format_text(text_of(session, TEXT_LOADER_REFUSED).c_str(), unsigned(e.line), e.message.c_str()));
  }
  try {
    read_debug_info(target.program, build.assembly, build.listing, target.info);
  } catch (const DEBUG_INFO_ERROR &) {
    fail_with(session, STATUS_TOOL, text_of(session, TEXT_NO_SYMBOLS));
  }
  target.source.file = utf8_to_tis620(session.options.source);
  target.source.lines = split_lines(build.source);
  return 0;
}

RUN_SETUP debug_run_setup(const SESSION &session, const std::vector<std::string> &arguments) {
  RUN_SETUP setup;
  for (const std::string &argument : arguments) {
    size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals), value = equals == std::string::npos ? "" : argument.substr(equals + 1);
    char *end = nullptr;
    errno = 0;
    unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    bool number = !value.empty() && value[0] != '-' && *end == '\0' && errno == 0;
    if (name == "--seed" && number && n <= 0xFFFFFFFFull)
      setup.seed = uint32_t(n);
    else if (name == "--steps" && number && n >= 1 && n <= 1000000000000000000ull)
      setup.step_limit = n;
    else
      fail_with(session, STATUS_USAGE, format_text(text_of(session, TEXT_BAD_DEBUG_ARGUMENT).c_str(), argument.c_str()));
  }
  return setup;
}

namespace {

// ---- the terminal -------------------------------------------------------------------

const char prompt[] = "(pascal) ";

// Set by Ctrl-C: at the prompt it ends the line being typed, not the session.
volatile sig_atomic_t interrupted_at_prompt = 0;

// Where the commands come from, and the program's INPUT and OUTPUT.
class TERMINAL_SIDE {
 public:
  TERMINAL_SIDE(const SESSION &session, const RUN_SETUP &defaults) : session_(session), defaults_(defaults) {
    const std::string &file = session.options.command_file;
    if (!file.empty()) {
      std::string text;
      int error;
      if (!read_whole_file(file, text, error))
        fail_with(session, STATUS_UNREADABLE,
                  format_text(text_of(session, TEXT_CANNOT_READ).c_str(), file.c_str(), strerror(error)));
      script_ = split_lines(text);
    }
    terminal_ = isatty(STDIN_FILENO);
    commands_on_input_ = file.empty() && !terminal_;
  }
  ~TERMINAL_SIDE() { close_streams(); }

  bool interactive() const { return at_ >= script_.size() && terminal_; }

  bool read_line(std::string &line) {
    fflush(stdout);
    if (at_ < script_.size()) {
      line = typed(script_[at_++]);
      return true;
    }
    if (terminal_) return read_terminal(line);
    if (!commands_on_input_) return false;
    if (!std::getline(std::cin, line)) return false;
    line = typed(line);
    return true;
  }

  // Flushed at once: the program may run for long after it.
  void write(const std::string &tis620) {
    write_out(session_.terminal.utf8 ? tis620_to_utf8(tis620) : tis620);
    fflush(stdout);
  }

  bool prepare_run(const std::string &input_file, RUN_SETUP &setup, std::string &error) {
    close_streams();
    setup = defaults_;
    bool utf8 = session_.terminal.utf8;
    int fd = STDIN_FILENO;
    if (!input_file.empty()) {
      fd = open(input_file.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        error = "Cannot read " + input_file + ": " + strerror(errno) + ".";
        return false;
      }
    } else if (commands_on_input_) {
      fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    input_ = utf8 ? utf8_input_stream(fd) : (fd == STDIN_FILENO ? stdin : fdopen(fd, "r"));
    output_ = utf8 ? utf8_output_stream([](const std::string &text) { write_out(text); }) : stdout;
    if (!input_ || !output_) {
      error = std::string("Cannot set up the program's input and output: ") + strerror(errno) + ".";
      return false;
    }
    setup.input = input_, setup.output = output_;
    return true;
  }

 private:
  std::string typed(const std::string &line) const {
    return session_.terminal.utf8 ? utf8_to_tis620(line) : line;
  }

  bool read_terminal(std::string &line) {
#ifdef PASCAL_HAVE_LIBEDIT
    char *got;
    for (interrupted_at_prompt = 0; !(got = readline(prompt)) && interrupted_at_prompt;) {
      write_out("\nQuit\n");  // Ctrl-C drops the line typed so far
      interrupted_at_prompt = 0;
    }
    if (!got) {
      write_out("\n");
      return false;
    }
    line = got;
    free(got);
    if (!line.empty()) add_history(line.c_str());
#else
    write_out(prompt);
    fflush(stdout);
    if (!std::getline(std::cin, line)) {
      write_out("\n");
      return false;
    }
#endif
    line = typed(line);
    return true;
  }

  void close_streams() {
    if (input_ && input_ != stdin) fclose(input_);
    if (output_ && output_ != stdout) fclose(output_);
    input_ = output_ = nullptr;
  }

  const SESSION &session_;
  RUN_SETUP defaults_;
  std::vector<std::string> script_;
  size_t at_ = 0;
  bool terminal_ = false;
  bool commands_on_input_ = false;
  FILE *input_ = nullptr;
  FILE *output_ = nullptr;
};

void stop_program(int) {
  DEBUGGER::request_stop();
  interrupted_at_prompt = 1;
}

// Ctrl-C stops the running program; the prompt and the program's reads go
// on where they were.
void catch_interrupt() {
  struct sigaction action = {};
  action.sa_handler = stop_program;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool colour_wanted(const OPTIONS &options) {
  const char *term = getenv("TERM");
  bool terminal = isatty(STDOUT_FILENO) && term && *term && strcmp(term, "dumb") != 0;
  return options.color == WHEN_ALWAYS || (options.color == WHEN_AUTO && terminal);
}

}  // namespace

int debug_command(const SESSION &session) {
  RUN_SETUP defaults = debug_run_setup(session, session.options.debug_arguments);
  std::unique_ptr<DEBUG_TARGET> target(new DEBUG_TARGET);
  int status = make_debug_target(session, *target);
  if (status != 0) return status;
  TERMINAL_SIDE side(session, defaults);
  DEBUGGER debugger(target->program, target->info);
  COMMAND_IO io;
  io.read_line = [&side](std::string &line) { return side.read_line(line); };
  io.write = [&side](const std::string &text) { side.write(text); };
  io.prepare_run = [&side](const std::string &input, RUN_SETUP &setup, std::string &error) {
    return side.prepare_run(input, setup, error);
  };
  io.interactive = [&side]() { return side.interactive(); };
  io.color = colour_wanted(session.options);
  COMMAND_LOOP loop(debugger, target->source, io);
  catch_interrupt();
  return loop.run();
}
