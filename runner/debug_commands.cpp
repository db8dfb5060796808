// The command loop: one table row a command, looked up by its full name, a
// short form or any part of its name that is the beginning of no other.
#include "debug_commands.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "debug_values.h"
#include "status.h"

namespace {

std::string trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(start, end - start + 1);
}

// A whole decimal number; false for anything else.
bool read_number(const std::string& text, long& value) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

// A message of the evaluator as a sentence: its first letter upper case
// and a full stop.
std::string sentence(const std::string& message) {
  std::string text = message;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text + ".\n";
}

std::string plural(long n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

const char* const help_text =
    "Commands (a short form in brackets; any beginning of a name that fits no other name will do):\n"
    "  break LINE | ROUTINE   [b]    stop at a line or at a routine's first statement\n"
    "  delete [N...]          [d]    delete breakpoints and watchpoints (all without N)\n"
    "  run [< FILE]           [r]    start the program (again); its INPUT from FILE\n"
    "  continue               [c]    go on to the next stop\n"
    "  step [N]               [s]    to the next statement, into routines\n"
    "  next [N]               [n]    to the next statement, over routines\n"
    "  finish                 [fin]  until the selected routine returns\n"
    "  until [LINE]           [u]    to a later line (or LINE), or until the routine returns\n"
    "  print EXPR             [p]    a value: names, a.b, a[i, j], p^, constants, + - * / div mod\n"
    "  set NAME := VALUE             store a value (also: set var NAME = VALUE)\n"
    "  display EXPR           [disp] print EXPR at every stop; undisplay N removes it\n"
    "  watch NAME                    stop when the variable changes\n"
    "  backtrace              [bt]   the routines called, with their lines and parameters\n"
    "  frame N, up, down      [f]    select a frame of the backtrace\n"
    "  info locals | args | globals | breakpoints | display   [i]\n"
    "  list [LINE | ROUTINE]  [l]    source lines\n"
    "  kill                   [k]    end the program\n"
    "  quit                   [q]    leave the debugger\n"
    "The program reads the debugger's standard input: on a terminal, type its input when it\n"
    "waits for it; with the commands on the standard input, use run < FILE. Ctrl-C stops the\n"
    "running program; an empty line repeats the last step, next or continue.\n";

}  // namespace

struct COMMAND_LOOP::COMMAND {
  const char* name;
  const char* short_form;
  void (COMMAND_LOOP::*run)(const std::string& args);
  bool repeats;  // an empty line typed after it runs it again
};

const COMMAND_LOOP::COMMAND COMMAND_LOOP::commands[] = {
    {"break", "b", &COMMAND_LOOP::cmd_break, false},
    {"backtrace", "bt", &COMMAND_LOOP::cmd_backtrace, false},
    {"where", "", &COMMAND_LOOP::cmd_backtrace, false},
    {"continue", "c", &COMMAND_LOOP::cmd_continue, true},
    {"delete", "d", &COMMAND_LOOP::cmd_delete, false},
    {"display", "disp", &COMMAND_LOOP::cmd_display, false},
    {"down", "", &COMMAND_LOOP::cmd_down, false},
    {"finish", "fin", &COMMAND_LOOP::cmd_finish, false},
    {"frame", "f", &COMMAND_LOOP::cmd_frame, false},
    {"help", "h", &COMMAND_LOOP::cmd_help, false},
    {"info", "i", &COMMAND_LOOP::cmd_info, false},
    {"kill", "k", &COMMAND_LOOP::cmd_kill, false},
    {"list", "l", &COMMAND_LOOP::cmd_list, true},
    {"next", "n", &COMMAND_LOOP::cmd_next, true},
    {"print", "p", &COMMAND_LOOP::cmd_print, false},
    {"quit", "q", &COMMAND_LOOP::cmd_quit, false},
    {"run", "r", &COMMAND_LOOP::cmd_run, false},
    {"set", "", &COMMAND_LOOP::cmd_set, false},
    {"step", "s", &COMMAND_LOOP::cmd_step, true},
    {"undisplay", "", &COMMAND_LOOP::cmd_undisplay, false},
    {"until", "u", &COMMAND_LOOP::cmd_until, true},
    {"up", "", &COMMAND_LOOP::cmd_up, false},
    {"watch", "", &COMMAND_LOOP::cmd_watch, false},
};

COMMAND_LOOP::COMMAND_LOOP(DEBUGGER& debugger, const SOURCE_VIEW& source, COMMAND_IO io)
    : debugger_(debugger), source_(source), io_(std::move(io)) {}

int COMMAND_LOOP::run() {
  std::string line;
  while (!quit_ && io_.read_line(line)) {
    if (io_.interactive && io_.interactive() && trim(line).empty()) line = last_command_;
    execute(line);
  }
  debugger_.kill();
  return status_;
}

bool COMMAND_LOOP::execute(const std::string& text) {
  std::string line = trim(text);
  if (line.empty() || line[0] == '#') return !quit_;
  size_t end = 0;
  while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z') || (line[end] >= 'A' && line[end] <= 'Z'))) end++;
  std::string word = line.substr(0, end), args = trim(line.substr(end));
  if (word.empty()) {
    say("Undefined command: \"" + line + "\". Try \"help\".\n");
    return true;
  }
  const COMMAND* chosen = nullptr;
  int matches = 0;
  for (const COMMAND& c : commands) {
    if (word == c.name || word == c.short_form) {
      chosen = &c, matches = 1;
      break;
    }
    if (std::strncmp(c.name, word.c_str(), word.size()) == 0) chosen = &c, matches++;
  }
  if (matches != 1) {
    say((matches ? "Ambiguous command \"" : "Undefined command: \"") + word + "\". Try \"help\".\n");
    return true;
  }
  last_command_ = chosen->repeats ? line : "";
  (this->*chosen->run)(args);
  return !quit_;
}

bool COMMAND_LOOP::need_live() {
  if (debugger_.live()) return true;
  say("The program is not being run.\n");
  return false;
}

std::string COMMAND_LOOP::colored(const std::string& text, const char* color) const {
  return io_.color ? std::string("\033[") + color + "m" + text + "\033[m" : text;
}

bool COMMAND_LOOP::evaluate(const std::string& text, DEBUG_VALUE& value, size_t frame) {
  std::vector<FRAME> frames = stack();
  EVALUATOR evaluator(debugger_, frames, frame);
  try {
    value = evaluator.evaluate(text);
    return true;
  } catch (const EVAL_ERROR& e) {
    say(sentence(e.message));
    return false;
  }
}

// ---- where the program is -----------------------------------------------------------

std::string COMMAND_LOOP::frame_arguments(const FRAME& frame) const {
  if (frame.block->use == PROG_ID) return "";
  std::vector<FRAME> frames = stack();
  size_t index = 0;
  while (index < frames.size() && (frames[index].bp != frame.bp || frames[index].block != frame.block)) index++;
  EVALUATOR evaluator(debugger_, frames, index);
  std::string out = " (";
  for (const DEBUG_SYMBOL* p : frame.block->parameters) {
    if (out.size() > 2) out += ", ";
    DEBUG_VALUE v;
    try {
      out += p->name + "=" + (evaluator.lookup(p->name, v) ? format_value(debugger_, v) : "?");
    } catch (const EVAL_ERROR&) {
      out += p->name + "=?";
    }
  }
  return out + ")";
}

std::string COMMAND_LOOP::describe(const FRAME& frame) const {
  std::string where = colored(frame.block->name, "33") + frame_arguments(frame) + " at " + colored(source_.file, "32");
  if (frame.line) where += ":" + std::to_string(frame.line);
  return where;
}

void COMMAND_LOOP::show_location(const FRAME& frame, bool with_header) {
  if (with_header) say(describe(frame) + "\n");
  if (frame.line && frame.line <= source_.lines.size())
    say(std::to_string(frame.line) + "\t" + source_.lines[frame.line - 1] + "\n");
  list_next_ = frame.line ? frame.line + 5 : 0;
  if (list_next_ > 10) list_next_ -= 10;
}

void COMMAND_LOOP::show_displays() {
  std::vector<FRAME> frames = stack();
  for (const auto& d : displays_) {
    EVALUATOR evaluator(debugger_, frames, 0);
    try {
      DEBUG_VALUE v = evaluator.evaluate(d.second);
      say(std::to_string(d.first) + ": " + d.second + " = " + format_value(debugger_, v) + "\n");
    } catch (const EVAL_ERROR&) {
      // not in scope at this stop
    }
  }
}

void COMMAND_LOOP::report(const STOP& stop, RESUME_MODE mode) {
  selected_ = 0;
  std::vector<FRAME> frames = stack();
  bool moved = frames.empty() || frames[0].bp != shown_bp_ || frames[0].block != shown_block_;
  bool header = moved;
  switch (stop.reason) {
    case STOP_EXIT:
      status_ = stop.status;
      if (stop.after_error)
        say("[program ended by run-time error " + std::to_string(stop.status) + "]\n");
      else if (stop.status == 0)
        say("[program exited normally]\n");
      else
        say("[program exited with code " + std::to_string(stop.status) + "]\n");
      shown_block_ = nullptr;
      return;
    case STOP_BREAKPOINT: {
      std::string numbers;
      for (int n : stop.breakpoints) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
      say("\nBreakpoint " + numbers + ", ");
      header = true;
      break;
    }
    case STOP_WATCH: {
      const WATCH* w = nullptr;
      for (const WATCH& each : debugger_.watches())
        if (each.number == stop.watch) w = &each;
      DEBUG_VALUE old_value, new_value;
      old_value.type = new_value.type = w ? w->type : nullptr;
      old_value.bytes = stop.old_bytes, new_value.bytes = stop.new_bytes;
      say("\nWatchpoint " + std::to_string(stop.watch) + ": " + (w ? w->expression : "") + "\n\nOld value = " +
          format_value(debugger_, old_value) + "\nNew value = " + format_value(debugger_, new_value) + "\n");
      break;
    }
    case STOP_WATCH_SCOPE:
      say("\nWatchpoint " + std::to_string(stop.watch) +
          " deleted because the program has left the block in\nwhich its expression is valid.\n");
      header = true;
      break;
    case STOP_ERROR:
      say("\nProgram stopped by run-time error " + std::to_string(stop.status) + ": " + stop.message + "\n");
      header = true;
      break;
    case STOP_INTERRUPT:
      say("\nProgram interrupted.\n");
      header = true;
      break;
    case STOP_STEP_LIMIT:
      say("\nProgram stopped: the step limit of " + std::to_string(debugger_.steps()) + " instructions is reached.\n");
      header = true;
      break;
    default:
      break;
  }
  if (frames.empty()) {
    say("(outside the program's routines)\n");
    return;
  }
  show_location(frames[0], header || mode == RESUME_FINISH);
  shown_bp_ = frames[0].bp, shown_block_ = frames[0].block;
  show_displays();
}

void COMMAND_LOOP::resume(RESUME_MODE mode, uint32_t line, int count) {
  if (!need_live()) return;
  for (int i = 0; i < count; i++) {
    STOP stop = debugger_.resume(mode, selected_, line);
    if (mode == RESUME_FINISH && stop.reason == STOP_FINISH) {
      report(stop, mode);
      const DEBUG_BLOCK* finished = finished_block_;
      if (stop.returned && finished && finished->use == FUNC_ID)
        say("Value returned is " +
            format_result(debugger_.machine().r[AX], debugger_.machine().r[DX], finished->real_result) + "\n");
      return;
    }
    report(stop, mode);
    if (stop.reason != STOP_STEP || !debugger_.live()) return;
    selected_ = 0;
  }
}

// ---- the commands -------------------------------------------------------------------

void COMMAND_LOOP::cmd_break(const std::string& args) {
  BREAKPOINT b;
  long line;
  std::string where = args;
  if (where.empty()) {
    std::vector<FRAME> frames = stack();
    if (selected_ >= frames.size() || !frames[selected_].line) {
      say("No default line to break at.\n");
      return;
    }
    where = std::to_string(frames[selected_].line);
  }
  size_t colon = where.rfind(':');  // FILE:LINE names the one source
  if (colon != std::string::npos && read_number(where.substr(colon + 1), line)) where = where.substr(colon + 1);
  if (read_number(where, line)) {
    if (!debugger_.add_line_breakpoint(uint32_t(line), b)) {
      say("No statement at or after line " + where + ".\n");
      return;
    }
  } else if (!debugger_.add_routine_breakpoint(upper_name(where), b)) {
    say("No routine " + upper_name(where) + " in the program.\n");
    return;
  }
  say("Breakpoint " + std::to_string(b.number) + ": file " + source_.file + ", line " + std::to_string(b.line) + ".\n");
}

void COMMAND_LOOP::cmd_delete(const std::string& args) {
  std::string rest = args;
  if (rest.compare(0, 11, "breakpoints") == 0) rest = trim(rest.substr(11));
  if (rest.empty()) {
    debugger_.delete_breakpoints();
    for (const WATCH& w : std::vector<WATCH>(debugger_.watches())) debugger_.delete_watch(w.number);
    return;
  }
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find_first_of(" \t", start);
    std::string item = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    long n;
    if (!read_number(item, n))
      say("Not a breakpoint number: " + item + ".\n");
    else if (!debugger_.delete_breakpoint(int(n)) && !debugger_.delete_watch(int(n)))
      say("No breakpoint number " + item + ".\n");
    if (end == std::string::npos) break;
    start = rest.find_first_not_of(" \t", end);
  }
}

void COMMAND_LOOP::cmd_run(const std::string& args) {
  std::string input;
  if (!args.empty()) {
    if (args[0] != '<') {
      say("run takes no arguments but \"< FILE\", the file the program reads as INPUT.\n");
      return;
    }
    input = trim(args.substr(1));
  }
  RUN_SETUP setup;
  std::string error;
  if (!io_.prepare_run(input, setup, error)) {
    say(error + "\n");
    return;
  }
  say("Starting program: " + source_.file + "\n");
  debugger_.start(setup);
  shown_block_ = nullptr;
  resume(RESUME_CONTINUE);
}

void COMMAND_LOOP::cmd_continue(const std::string&) { resume(RESUME_CONTINUE); }

namespace {
int step_count(const std::string& args) {
  long n;
  return read_number(args, n) && n > 0 ? int(n) : 1;
}
}  // namespace

// A step goes on from where the program is, whichever frame is selected.
void COMMAND_LOOP::cmd_step(const std::string& args) {
  selected_ = 0;
  resume(RESUME_STEP, 0, step_count(args));
}
void COMMAND_LOOP::cmd_next(const std::string& args) { resume(RESUME_NEXT, 0, step_count(args)); }

void COMMAND_LOOP::cmd_finish(const std::string&) {
  if (!need_live()) return;
  std::vector<FRAME> frames = stack();
  if (selected_ >= frames.size() || frames[selected_].block->use == PROG_ID) {
    say("\"finish\" not meaningful in the outermost frame.\n");
    return;
  }
  say("Run till exit from #" + std::to_string(selected_) + "  " + describe(frames[selected_]) + "\n");
  finished_block_ = frames[selected_].block;
  resume(RESUME_FINISH);
}

void COMMAND_LOOP::cmd_until(const std::string& args) {
  if (args.empty()) {
    resume(RESUME_UNTIL);
    return;
  }
  long line;
  if (!read_number(args, line)) {
    say("until takes a line number.\n");
    return;
  }
  resume(RESUME_UNTIL_LINE, uint32_t(line));
}

void COMMAND_LOOP::cmd_print(const std::string& args) {
  if (args.empty()) {
    say("print needs an expression.\n");
    return;
  }
  DEBUG_VALUE v;
  if (evaluate(args, v, selected_)) say(args + " = " + format_value(debugger_, v) + "\n");
}

void COMMAND_LOOP::cmd_set(const std::string& args) {
  std::string rest = args;
  if (rest.compare(0, 4, "var ") == 0 || rest.compare(0, 9, "variable ") == 0) rest = trim(rest.substr(rest.find(' ')));
  size_t at = rest.find(":=");
  size_t width = 2;
  if (at == std::string::npos) at = rest.find('='), width = 1;
  if (at == std::string::npos) {
    say("set needs NAME := VALUE.\n");
    return;
  }
  if (!need_live()) return;
  std::vector<FRAME> frames = stack();
  EVALUATOR evaluator(debugger_, frames, selected_);
  try {
    DEBUG_VALUE target = evaluator.variable(trim(rest.substr(0, at)));
    DEBUG_VALUE value = evaluator.evaluate(trim(rest.substr(at + width)));
    debugger_.write_bytes(target.address, evaluator.bytes_for(target, value));
    debugger_.refresh_watches();
  } catch (const EVAL_ERROR& e) {
    say(sentence(e.message));
  }
}

void COMMAND_LOOP::cmd_display(const std::string& args) {
  if (args.empty()) {
    show_displays();
    return;
  }
  displays_.push_back({next_display_++, args});
  if (!debugger_.live()) return;
  DEBUG_VALUE v;
  std::vector<FRAME> frames = stack();
  EVALUATOR evaluator(debugger_, frames, 0);
  try {
    v = evaluator.evaluate(args);
    say(std::to_string(displays_.back().first) + ": " + args + " = " + format_value(debugger_, v) + "\n");
  } catch (const EVAL_ERROR& e) {
    say(sentence(e.message));
  }
}

void COMMAND_LOOP::cmd_undisplay(const std::string& args) {
  long n;
  if (args.empty()) {
    displays_.clear();
    return;
  }
  auto it = std::find_if(displays_.begin(), displays_.end(), [&](const std::pair<int, std::string>& d) {
    return read_number(args, n) && d.first == n;
  });
  if (it == displays_.end())
    say("No display number " + args + ".\n");
  else
    displays_.erase(it);
}

void COMMAND_LOOP::cmd_watch(const std::string& args) {
  if (!need_live()) return;
  std::vector<FRAME> frames = stack();
  EVALUATOR evaluator(debugger_, frames, selected_);
  try {
    DEBUG_VALUE v = evaluator.variable(args);
    WATCH w;
    w.expression = args;
    w.type = v.type;
    w.address = v.address;
    w.size = uint16_t(v.bytes.size());
    // a variable on the stack (above sp: not a global, nor on the heap
    // below the stack) lives as long as its routine's frame
    if (selected_ < frames.size() && frames[selected_].block->use != PROG_ID && v.address >= debugger_.machine().r[SP])
      w.frame_bp = frames[selected_].bp;
    int number = debugger_.add_watch(w);
    say("Watchpoint " + std::to_string(number) + ": " + args + "\n");
  } catch (const EVAL_ERROR& e) {
    say(sentence(e.message));
  }
}

void COMMAND_LOOP::cmd_backtrace(const std::string&) {
  if (!need_live()) return;
  std::vector<FRAME> frames = stack();
  for (size_t i = 0; i < frames.size(); i++) say("#" + std::to_string(i) + "  " + describe(frames[i]) + "\n");
}

void COMMAND_LOOP::cmd_frame(const std::string& args) {
  if (!need_live()) return;
  std::vector<FRAME> frames = stack();
  long n = long(selected_);
  if (!args.empty() && (!read_number(args, n) || size_t(n) >= frames.size())) {
    say("No frame " + args + ".\n");
    return;
  }
  if (frames.empty()) return;
  selected_ = size_t(n);
  say("#" + std::to_string(selected_) + "  " + describe(frames[selected_]) + "\n");
  show_location(frames[selected_], false);
}

void COMMAND_LOOP::cmd_up(const std::string&) {
  if (!need_live()) return;
  if (selected_ + 1 >= stack().size()) {
    say("Initial frame selected; you cannot go up.\n");
    return;
  }
  cmd_frame(std::to_string(selected_ + 1));
}

void COMMAND_LOOP::cmd_down(const std::string&) {
  if (!need_live()) return;
  if (selected_ == 0) {
    say("Bottom (innermost) frame selected; you cannot go down.\n");
    return;
  }
  cmd_frame(std::to_string(selected_ - 1));
}

void COMMAND_LOOP::show_variables(const std::vector<const DEBUG_SYMBOL*>& variables, const char* none) {
  if (variables.empty()) {
    say(std::string(none) + "\n");
    return;
  }
  std::vector<FRAME> frames = stack();
  EVALUATOR evaluator(debugger_, frames, selected_);
  for (const DEBUG_SYMBOL* s : variables) {
    DEBUG_VALUE v;
    try {
      say(s->name + " = " + (evaluator.lookup(s->name, v) ? format_value(debugger_, v) : "?") + "\n");
    } catch (const EVAL_ERROR& e) {
      say(s->name + " = " + sentence(e.message));
    }
  }
}

void COMMAND_LOOP::cmd_info(const std::string& args) {
  std::string what = trim(args);
  auto is = [&](const char* name, size_t shortest) {
    return what.size() >= shortest && std::strncmp(name, what.c_str(), what.size()) == 0;
  };
  if (is("breakpoints", 1) || is("watchpoints", 3)) {
    if (debugger_.breakpoints().empty() && debugger_.watches().empty()) {
      say("No breakpoints or watchpoints.\n");
      return;
    }
    say("Num  Type        What\n");
    for (const BREAKPOINT& b : debugger_.breakpoints()) {
      std::string what_text = source_.file + ":" + std::to_string(b.line) + (b.routine.empty() ? "" : ", " + b.routine);
      std::string number = std::to_string(b.number);
      say(number + std::string(5 - std::min<size_t>(4, number.size()), ' ') + "breakpoint  " + what_text + "\n");
      if (b.hits) say("\tbreakpoint already hit " + plural(b.hits, "time", "times") + "\n");
    }
    for (const WATCH& w : debugger_.watches()) {
      std::string number = std::to_string(w.number);
      say(number + std::string(5 - std::min<size_t>(4, number.size()), ' ') + "watchpoint  " + w.expression + "\n");
    }
    return;
  }
  if (is("display", 1)) {
    if (displays_.empty()) say("There are no auto-display expressions now.\n");
    for (const auto& d : displays_) say(std::to_string(d.first) + ": " + d.second + "\n");
    return;
  }
  bool locals = is("locals", 2), arguments = is("args", 1), globals = is("globals", 1) || is("variables", 1);
  if (!locals && !arguments && !globals) {
    say("info takes locals, args, globals, breakpoints or display.\n");
    return;
  }
  if (!need_live()) return;
  std::vector<FRAME> frames = stack();
  if (globals) {
    show_variables(debugger_.info().program ? debugger_.info().program->locals : std::vector<const DEBUG_SYMBOL*>(),
                   "No global variables.");
    return;
  }
  if (selected_ >= frames.size()) return;
  const DEBUG_BLOCK* block = frames[selected_].block;
  if (block->use == PROG_ID && locals) {
    show_variables({}, "No locals.");
    return;
  }
  show_variables(locals ? block->locals : block->parameters, locals ? "No locals." : "No arguments.");
}

void COMMAND_LOOP::list_from(uint32_t first) {
  if (first < 1) first = 1;
  if (first > source_.lines.size()) {
    say("Line number " + std::to_string(first) + " out of range; \"" + source_.file + "\" has " +
        std::to_string(source_.lines.size()) + " lines.\n");
    return;
  }
  uint32_t last = std::min<uint32_t>(uint32_t(source_.lines.size()), first + 9);
  for (uint32_t line = first; line <= last; line++) say(std::to_string(line) + "\t" + source_.lines[line - 1] + "\n");
  list_next_ = last + 1;
}

void COMMAND_LOOP::list_around(uint32_t line) { list_from(line > 5 ? line - 5 : 1); }

void COMMAND_LOOP::cmd_list(const std::string& args) {
  long line;
  if (args.empty()) {
    if (!list_next_) {
      std::vector<FRAME> frames = stack();
      uint32_t around = selected_ < frames.size() ? frames[selected_].line : 0;
      if (!around && debugger_.info().program) around = debugger_.info().statement_line[debugger_.info().program->body_slot];
      list_around(around);
      return;
    }
    list_from(list_next_);
  } else if (read_number(args, line)) {
    list_around(uint32_t(line));
  } else {
    const DEBUG_BLOCK* block = debugger_.info().block_named(upper_name(args));
    if (!block) {
      say("No routine " + upper_name(args) + " in the program.\n");
      return;
    }
    list_around(debugger_.info().statement_line[block->body_slot]);
  }
  last_command_ = "list";
}

void COMMAND_LOOP::cmd_kill(const std::string&) {
  if (!need_live()) return;
  debugger_.kill();
  say("[program killed]\n");
}

void COMMAND_LOOP::cmd_help(const std::string&) { say(help_text); }

void COMMAND_LOOP::cmd_quit(const std::string&) { quit_ = true; }
