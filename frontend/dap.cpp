// "pascal dap": the Debug Adapter Protocol on the standard input and output,
// so that VS Code and any other client can debug a program: launch (which
// compiles the program), breakpoints by line, stop reasons, threads (one),
// stack trace, scopes, variables with their parts as children, step in,
// over and out, continue, pause, evaluate, disconnect. The program's output
// comes as output events; its INPUT is the launch argument "input" (a
// file), or empty. The JSON is nlohmann/json's.
#include "debug.h"

#ifndef PASCAL_HAVE_JSON

int dap_command(const SESSION &session) { fail_with(session, STATUS_USAGE, text_of(session, TEXT_NO_DAP)); }

#else

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>

#include "debug_values.h"
#include "encoding.h"
#include "files.h"

using JSON = nlohmann::json;

namespace {

// Messages framed by "Content-Length: N" and an empty line.
class CHANNEL {
 public:
  // The next whole message, waiting for it when `wait`; false when none
  // is there yet, or at the end of the input (then ended() is true).
  bool receive(JSON &message, bool wait) {
    for (;;) {
      if (take(message)) return true;
      if (ended_) return false;
      struct pollfd p = {STDIN_FILENO, POLLIN, 0};
      int ready = poll(&p, 1, wait ? -1 : 0);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char piece[65536];
      ssize_t got = read(STDIN_FILENO, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ended_ = true;
        continue;
      }
      buffer_.append(piece, size_t(got));
    }
  }
  bool ended() const { return ended_ && buffer_.find("\r\n\r\n") == std::string::npos; }

  void send(const JSON &message) {
    std::string body = message.dump(-1, ' ', false, JSON::error_handler_t::replace);
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    fwrite(framed.data(), 1, framed.size(), stdout);
    fflush(stdout);
  }

 private:
  bool take(JSON &message) {
    size_t end = buffer_.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    size_t length = 0;
    for (const std::string &line : split_lines(buffer_.substr(0, end))) {
      static const char field[] = "content-length:";
      if (line.size() > sizeof field - 1 && strncasecmp(line.c_str(), field, sizeof field - 1) == 0)
        length = size_t(std::strtoul(line.c_str() + sizeof field - 1, nullptr, 10));
    }
    if (buffer_.size() < end + 4 + length) return false;
    std::string body = buffer_.substr(end + 4, length);
    buffer_.erase(0, end + 4 + length);
    message = JSON::parse(body, nullptr, false);
    if (message.is_discarded()) message = JSON::object({{"type", "request"}, {"command", "(unreadable)"}, {"seq", 0}});
    return true;
  }

  std::string buffer_;
  bool ended_ = false;
};

// What a variables reference stands for: a frame's parameters and locals,
// the global variables, or the parts of one value.
struct REFERENCE {
  enum KIND { LOCALS, GLOBALS, PARTS } kind;
  size_t frame = 0;
  DEBUG_VALUE value;
};

class ADAPTER {
 public:
  explicit ADAPTER(const SESSION &session) : session_(session) {}

  int serve() {
    JSON message;
    while (!done_) {
      if (!pending_.empty()) {
        message = pending_.front();
        pending_.pop_front();
      } else if (!channel_.receive(message, true)) {
        break;
      }
      handle(message);
    }
    if (debugger_) debugger_->kill();
    if (input_) fclose(input_);
    if (output_) fclose(output_);
    return exit_code_;
  }

 private:
  // ---- messages ----

  void respond(const JSON &request, const JSON &body = JSON::object()) {
    flush_program_output();
    channel_.send({{"seq", seq_++}, {"type", "response"}, {"request_seq", request.value("seq", 0)},
                   {"success", true}, {"command", request.value("command", "")}, {"body", body}});
  }
  void refuse(const JSON &request, const std::string &why) {
    channel_.send({{"seq", seq_++}, {"type", "response"}, {"request_seq", request.value("seq", 0)},
                   {"success", false}, {"command", request.value("command", "")}, {"message", why},
                   {"body", {{"error", {{"id", 1}, {"format", why}}}}}});
  }
  void event(const std::string &name, const JSON &body = JSON::object()) {
    if (name != "output") flush_program_output();
    channel_.send({{"seq", seq_++}, {"type", "event"}, {"event", name}, {"body", body}});
  }
  // The program's output goes out a line at a time, and what is left of
  // it before any other event.
  void program_output(const std::string &utf8) {
    program_output_ += utf8;
    size_t end = program_output_.rfind('\n');
    if (end == std::string::npos) return;
    output("stdout", program_output_.substr(0, end + 1));
    program_output_.erase(0, end + 1);
  }
  void flush_program_output() {
    std::string rest;
    rest.swap(program_output_);
    output("stdout", rest);
  }
  void output(const std::string &category, const std::string &utf8) {
    if (!utf8.empty()) event("output", {{"category", category}, {"output", utf8}});
  }

  using HANDLER = void (ADAPTER::*)(const JSON &request, const JSON &arguments);
  struct ROW {
    const char *command;
    HANDLER handler;
    bool while_running;  // answered at once while the program runs
  };
  static const ROW rows[];
  static const ROW *find_row(const std::string &command);

  void handle(const JSON &request) {
    if (request.value("type", "") != "request") return;
    std::string command = request.value("command", "");
    JSON arguments = request.contains("arguments") ? request["arguments"] : JSON::object();
    if (const ROW *row = find_row(command))
      (this->*row->handler)(request, arguments);
    else
      refuse(request, "the request '" + command + "' is not supported");
  }

  // While the program runs: the requests that may not wait are answered at
  // once, the others after the stop; pause, disconnect and terminate stop it.
  bool poll_while_running() {
    JSON message;
    bool stop = false;
    while (channel_.receive(message, false)) {
      std::string command = message.value("command", "");
      const ROW *row = find_row(command);
      bool now = row && row->while_running;
      if (command == "pause") {
        respond(message);
        stop = true;
      } else if (now) {
        handle(message);
      } else {
        if (command == "disconnect" || command == "terminate") stop = true;
        pending_.push_back(message);
      }
    }
    return stop || channel_.ended();
  }

  // ---- requests ----

  void on_initialize(const JSON &request, const JSON &) {
    respond(request, {{"supportsConfigurationDoneRequest", true},
                      {"supportsEvaluateForHovers", true},
                      {"supportsTerminateRequest", true},
                      {"supportTerminateDebuggee", true},
                      {"supportsSetVariable", true},
                      {"exceptionBreakpointFilters", JSON::array()}});
  }

  void on_launch(const JSON &request, const JSON &arguments) {
    if (!arguments.contains("program") || !arguments["program"].is_string()) {
      refuse(request, "launch needs \"program\", the Pascal source to debug");
      return;
    }
    options_ = session_.options;
    options_.source = arguments["program"].get<std::string>();
    options_.thai = arguments.value("thai", false) || arguments.value("edition", "") == "thai";
    options_.debug = DEBUG_TERMINAL;
    stop_on_entry_ = arguments.value("stopOnEntry", false);
    input_file_ = arguments.value("input", "");
    launch_session_.reset(new SESSION{options_, {true, false, options_.thai}, session_.argv0});
    std::string messages;
    int status = compile(messages);
    output("stderr", messages);
    if (status != 0) {
      refuse(request, status < 0 ? "the program could not be compiled"
                                 : "the compiler found errors (status " + std::to_string(status) + ")");
      event("terminated");
      return;
    }
    try {
      setup_ = debug_run_setup(*launch_session_, JSON_strings(arguments, "runArgs"));
    } catch (const FAILURE &) {
      refuse(request, "bad runArgs: only --seed=N and --steps=N");
      return;
    }
    debugger_.reset(new DEBUGGER(target_->program, target_->info));
    debugger_->set_poll([this]() { return poll_while_running(); });
    respond(request);
    event("initialized");
  }

  static std::vector<std::string> JSON_strings(const JSON &arguments, const char *name) {
    std::vector<std::string> strings;
    if (arguments.contains(name) && arguments[name].is_array())
      for (const JSON &item : arguments[name])
        if (item.is_string()) strings.push_back(item.get<std::string>());
    return strings;
  }

  // Compiles with the front end's messages caught in a file instead of the
  // standard error stream; -1 for a failure of the front end itself.
  int compile(std::string &messages) {
    TEMP_DIR temp;
    int error, saved = dup(STDERR_FILENO), status = -1;
    std::string path;
    if (temp.make(error)) {
      path = temp.file("messages");
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd >= 0) dup2(fd, STDERR_FILENO), close(fd);
    }
    target_.reset(new DEBUG_TARGET);
    try {
      status = make_debug_target(*launch_session_, *target_);
    } catch (const FAILURE &) {
      status = -1;
    }
    fflush(stderr);
    if (saved >= 0) dup2(saved, STDERR_FILENO), close(saved);
    if (!path.empty()) read_whole_file(path, messages, error);
    return status;
  }

  void on_configuration_done(const JSON &request, const JSON &) {
    respond(request);
    if (!debugger_) return;
    if (!start()) return;
    if (stop_on_entry_) {
      stopped("entry");
      return;
    }
    run(RESUME_CONTINUE);
  }

  bool start() {
    int fd = input_file_.empty() ? open("/dev/null", O_RDONLY | O_CLOEXEC) : open(input_file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      output("stderr", "cannot read " + input_file_ + ": " + strerror(errno) + "\n");
      event("terminated");
      return false;
    }
    input_ = utf8_input_stream(fd);
    output_ = utf8_output_stream([this](const std::string &text) { program_output(text); });
    RUN_SETUP setup = setup_;
    setup.input = input_, setup.output = output_;
    debugger_->start(setup);
    // a stop on entry: at the main program's first statement
    if (stop_on_entry_ && target_->info.program) {
      BREAKPOINT entry;
      uint32_t line = target_->info.statement_line[target_->info.program->body_slot];
      if (debugger_->add_line_breakpoint(line, entry)) {
        debugger_->resume(RESUME_CONTINUE);
        debugger_->delete_breakpoint(entry.number);
      }
    }
    return true;
  }

  void on_set_breakpoints(const JSON &request, const JSON &arguments) {
    if (!debugger_) {
      refuse(request, "launch first");
      return;
    }
    for (int number : source_breakpoints_) debugger_->delete_breakpoint(number);
    source_breakpoints_.clear();
    JSON made = JSON::array();
    if (arguments.contains("breakpoints") && arguments["breakpoints"].is_array())
      for (const JSON &wanted : arguments["breakpoints"]) {
        long line = wanted.value("line", 0L);
        BREAKPOINT b;
        if (line > 0 && line < INT_MAX && debugger_->add_line_breakpoint(uint32_t(line), b)) {
          source_breakpoints_.push_back(b.number);
          made.push_back({{"id", b.number}, {"verified", true}, {"line", b.line}, {"source", source()}});
        } else {
          made.push_back({{"verified", false}, {"line", line}, {"message", "no statement at or after this line"}});
        }
      }
    respond(request, {{"breakpoints", made}});
  }

  void on_set_exception_breakpoints(const JSON &request, const JSON &) { respond(request, {{"breakpoints", JSON::array()}}); }

  void on_threads(const JSON &request, const JSON &) {
    respond(request, {{"threads", JSON::array({{{"id", 1}, {"name", "program"}}})}});
  }

  JSON source() const {
    return {{"name", base_name(options_.source)}, {"path", absolute(options_.source)}};
  }
  static std::string absolute(const std::string &path) {
    char *real = realpath(path.c_str(), nullptr);
    std::string result = real ? real : path;
    free(real);
    return result;
  }

  bool need_stopped(const JSON &request) {
    if (debugger_ && debugger_->live()) return true;
    refuse(request, "the program is not running");
    return false;
  }

  void on_stack_trace(const JSON &request, const JSON &) {
    if (!need_stopped(request)) return;
    std::vector<FRAME> frames = debugger_->frames();
    JSON list = JSON::array();
    for (size_t i = 0; i < frames.size(); i++)
      list.push_back({{"id", i + 1},
                      {"name", tis620_to_utf8(frames[i].block->name)},
                      {"source", source()},
                      {"line", frames[i].line},
                      {"column", 1}});
    respond(request, {{"stackFrames", list}, {"totalFrames", frames.size()}});
  }

  int reference(REFERENCE r) {
    references_.push_back(std::move(r));
    return int(references_.size());
  }

  void on_scopes(const JSON &request, const JSON &arguments) {
    if (!need_stopped(request)) return;
    size_t frame = size_t(arguments.value("frameId", 1L)) - 1;
    std::vector<FRAME> frames = debugger_->frames();
    JSON scopes = JSON::array();
    if (frame < frames.size() && frames[frame].block->use != PROG_ID)
      scopes.push_back({{"name", "Locals"}, {"variablesReference", reference({REFERENCE::LOCALS, frame, {}})},
                        {"expensive", false}});
    scopes.push_back({{"name", "Globals"}, {"variablesReference", reference({REFERENCE::GLOBALS, frame, {}})},
                      {"expensive", false}});
    respond(request, {{"scopes", scopes}});
  }

  JSON variable(const std::string &name, const DEBUG_VALUE &value, size_t frame) {
    JSON v = {{"name", tis620_to_utf8(name)}, {"value", tis620_to_utf8(format_value(*debugger_, value))},
              {"variablesReference", 0}};
    const DEBUG_TYPE *type = full_type(value.type);
    if (type && !type->name.empty()) v["type"] = tis620_to_utf8(type->name);
    if (has_children(value)) v["variablesReference"] = reference({REFERENCE::PARTS, frame, value});
    return v;
  }

  void on_variables(const JSON &request, const JSON &arguments) {
    if (!need_stopped(request)) return;
    size_t index = size_t(arguments.value("variablesReference", 0L));
    if (index < 1 || index > references_.size()) {
      refuse(request, "no such variables reference");
      return;
    }
    REFERENCE r = references_[index - 1];
    std::vector<FRAME> frames = debugger_->frames();
    EVALUATOR evaluator(*debugger_, frames, r.frame);
    JSON list = JSON::array();
    std::vector<const DEBUG_SYMBOL *> names;
    if (r.kind == REFERENCE::PARTS) {
      for (const auto &part : evaluator.children(r.value)) list.push_back(variable(part.first, part.second, r.frame));
    } else if (r.kind == REFERENCE::GLOBALS) {
      if (target_->info.program) names = target_->info.program->locals;
    } else if (r.frame < frames.size()) {
      names = frames[r.frame].block->parameters;
      names.insert(names.end(), frames[r.frame].block->locals.begin(), frames[r.frame].block->locals.end());
    }
    for (const DEBUG_SYMBOL *s : names) {
      DEBUG_VALUE v;
      try {
        if (evaluator.lookup(s->name, v)) list.push_back(variable(s->name, v, r.frame));
      } catch (const EVAL_ERROR &e) {
        list.push_back({{"name", tis620_to_utf8(s->name)}, {"value", e.message}, {"variablesReference", 0}});
      }
    }
    respond(request, {{"variables", list}});
  }

  void on_evaluate(const JSON &request, const JSON &arguments) {
    if (!need_stopped(request)) return;
    size_t frame = size_t(arguments.value("frameId", 1L)) - 1;
    std::vector<FRAME> frames = debugger_->frames();
    EVALUATOR evaluator(*debugger_, frames, frame);
    try {
      DEBUG_VALUE v = evaluator.evaluate(utf8_to_tis620(arguments.value("expression", "")));
      JSON shown = variable("", v, frame);
      respond(request, {{"result", shown["value"]}, {"variablesReference", shown["variablesReference"]}});
    } catch (const EVAL_ERROR &e) {
      refuse(request, tis620_to_utf8(e.message));
    }
  }

  void on_set_variable(const JSON &request, const JSON &arguments) {
    if (!need_stopped(request)) return;
    size_t index = size_t(arguments.value("variablesReference", 0L));
    if (index < 1 || index > references_.size()) {
      refuse(request, "no such variables reference");
      return;
    }
    const REFERENCE &r = references_[index - 1];
    std::vector<FRAME> frames = debugger_->frames();
    EVALUATOR evaluator(*debugger_, frames, r.frame);
    std::string name = utf8_to_tis620(arguments.value("name", ""));
    try {
      DEBUG_VALUE target;
      bool found = false;
      if (r.kind == REFERENCE::PARTS) {
        for (const auto &part : evaluator.children(r.value))
          if (part.first == name) target = part.second, found = true;
      } else {
        found = evaluator.lookup(name, target);
      }
      if (!found || !target.located) throw EVAL_ERROR{"no variable " + name + " here"};
      DEBUG_VALUE value = evaluator.evaluate(utf8_to_tis620(arguments.value("value", "")));
      debugger_->write_bytes(target.address, evaluator.bytes_for(target, value));
      debugger_->refresh_watches();
      DEBUG_VALUE stored = target;
      stored.bytes = debugger_->read_bytes(target.address, target.bytes.size());
      respond(request, {{"value", tis620_to_utf8(format_value(*debugger_, stored))}});
    } catch (const EVAL_ERROR &e) {
      refuse(request, tis620_to_utf8(e.message));
    }
  }

  void resume_request(const JSON &request, RESUME_MODE mode) {
    if (!need_stopped(request)) return;
    respond(request, mode == RESUME_CONTINUE ? JSON{{"allThreadsContinued", true}} : JSON::object());
    run(mode);
  }
  void on_continue(const JSON &request, const JSON &) { resume_request(request, RESUME_CONTINUE); }
  void on_next(const JSON &request, const JSON &) { resume_request(request, RESUME_NEXT); }
  void on_step_in(const JSON &request, const JSON &) { resume_request(request, RESUME_STEP); }
  void on_step_out(const JSON &request, const JSON &) {
    if (debugger_ && debugger_->live()) {
      std::vector<FRAME> frames = debugger_->frames();
      if (!frames.empty() && frames[0].block->use == PROG_ID) {  // out of the program: to its end
        resume_request(request, RESUME_CONTINUE);
        return;
      }
    }
    resume_request(request, RESUME_FINISH);
  }
  // A pause of a stopped program has nothing to do (a running one is
  // paused by poll_while_running).
  void on_pause(const JSON &request, const JSON &) { respond(request); }

  void on_disconnect(const JSON &request, const JSON &) {
    if (debugger_) debugger_->kill();
    respond(request);
    done_ = true;
  }
  void on_terminate(const JSON &request, const JSON &) {
    if (debugger_) debugger_->kill();
    respond(request);
    event("terminated");
  }

  // ---- running ----

  void stopped(const char *reason, const STOP *stop = nullptr) {
    references_.clear();
    JSON body = {{"reason", reason}, {"threadId", 1}, {"allThreadsStopped", true}};
    if (stop && stop->reason == STOP_BREAKPOINT) body["hitBreakpointIds"] = stop->breakpoints;
    if (stop && stop->reason == STOP_ERROR) {
      std::string text = "run-time error " + std::to_string(stop->status) + ": " + stop->message;
      body["description"] = text;
      body["text"] = text;
    }
    event("stopped", body);
  }

  bool ending() const {
    for (const JSON &m : pending_)
      if (m.value("command", "") == "disconnect" || m.value("command", "") == "terminate") return true;
    return channel_.ended();
  }

  void run(RESUME_MODE mode) {
    STOP stop = debugger_->resume(mode);
    if (stop.reason == STOP_INTERRUPT && ending()) return;  // stopped to be ended
    switch (stop.reason) {
      case STOP_EXIT:
        event("exited", {{"exitCode", stop.status}});
        event("terminated");
        exit_code_ = stop.status;
        break;
      case STOP_BREAKPOINT:
        stopped("breakpoint", &stop);
        break;
      case STOP_ERROR:
        stopped("exception", &stop);
        break;
      case STOP_INTERRUPT:
        stopped("pause", &stop);
        break;
      case STOP_STEP_LIMIT:
        output("console", "the step limit is reached\n");
        stopped("pause", &stop);
        break;
      default:
        stopped("step", &stop);
        break;
    }
  }

  const SESSION &session_;
  OPTIONS options_;
  std::unique_ptr<SESSION> launch_session_;
  CHANNEL channel_;
  std::deque<JSON> pending_;
  std::unique_ptr<DEBUG_TARGET> target_;
  std::unique_ptr<DEBUGGER> debugger_;
  RUN_SETUP setup_;
  std::vector<int> source_breakpoints_;
  std::vector<REFERENCE> references_;
  std::string input_file_;
  std::string program_output_;  // the part of a line not yet sent
  FILE *input_ = nullptr;
  FILE *output_ = nullptr;
  bool stop_on_entry_ = false;
  bool done_ = false;
  int seq_ = 1;
  int exit_code_ = 0;
};

const ADAPTER::ROW ADAPTER::rows[] = {
    {"initialize", &ADAPTER::on_initialize, false},
    {"launch", &ADAPTER::on_launch, false},
    {"configurationDone", &ADAPTER::on_configuration_done, false},
    {"setBreakpoints", &ADAPTER::on_set_breakpoints, true},
    {"setExceptionBreakpoints", &ADAPTER::on_set_exception_breakpoints, true},
    {"threads", &ADAPTER::on_threads, true},
    {"stackTrace", &ADAPTER::on_stack_trace, false},
    {"scopes", &ADAPTER::on_scopes, false},
    {"variables", &ADAPTER::on_variables, false},
    {"evaluate", &ADAPTER::on_evaluate, false},
    {"setVariable", &ADAPTER::on_set_variable, false},
    {"continue", &ADAPTER::on_continue, false},
    {"next", &ADAPTER::on_next, false},
    {"stepIn", &ADAPTER::on_step_in, false},
    {"stepOut", &ADAPTER::on_step_out, false},
    {"pause", &ADAPTER::on_pause, false},
    {"disconnect", &ADAPTER::on_disconnect, false},
    {"terminate", &ADAPTER::on_terminate, false},
};

const ADAPTER::ROW *ADAPTER::find_row(const std::string &command) {
  for (const ROW &row : rows)
    if (command == row.command) return &row;
  return nullptr;
}

}  // namespace

int dap_command(const SESSION &session) {
  ADAPTER adapter(session);
  return adapter.serve();
}

#endif
