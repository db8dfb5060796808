// The debugger's commands, with the short forms people know from gdb:
// break, delete, run, continue, step, next, finish, until, print, set,
// display, watch, backtrace, frame, up, down, info, list, kill, help, quit.
// What it writes is TIS-620 text, as the program's names are; the caller
// shows it in the terminal's encoding.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "debug_values.h"
#include "debugger.h"

// The source shown by list and at every stop.
struct SOURCE_VIEW {
  std::string file;                // the name shown
  std::vector<std::string> lines;  // line 1 first
};

struct COMMAND_IO {
  // The next command; false at the end of the commands.
  std::function<bool(std::string& line)> read_line;
  std::function<void(const std::string& text)> write;
  // Sets up the program's INPUT and OUTPUT for a run; `input_file` is the
  // file of "run < FILE", or empty. False with a message when it cannot.
  std::function<bool(const std::string& input_file, RUN_SETUP& setup, std::string& error)> prepare_run;
  // A person types the next command: an empty line repeats the last one.
  std::function<bool()> interactive;
  bool color = false;
};

class COMMAND_LOOP {
 public:
  COMMAND_LOOP(DEBUGGER& debugger, const SOURCE_VIEW& source, COMMAND_IO io);
  // Reads and runs commands until quit or their end; the exit status is
  // the program's at its last end (0 when it has not ended).
  int run();
  // Runs one command line; false after quit.
  bool execute(const std::string& line);

 private:
  struct COMMAND;
  static const COMMAND commands[];

  void say(const std::string& text) { io_.write(text); }
  bool need_live();
  std::vector<FRAME> stack() const { return debugger_.frames(); }

  void cmd_break(const std::string& args);
  void cmd_delete(const std::string& args);
  void cmd_run(const std::string& args);
  void cmd_continue(const std::string& args);
  void cmd_step(const std::string& args);
  void cmd_next(const std::string& args);
  void cmd_finish(const std::string& args);
  void cmd_until(const std::string& args);
  void cmd_print(const std::string& args);
  void cmd_set(const std::string& args);
  void cmd_display(const std::string& args);
  void cmd_undisplay(const std::string& args);
  void cmd_watch(const std::string& args);
  void cmd_backtrace(const std::string& args);
  void cmd_frame(const std::string& args);
  void cmd_up(const std::string& args);
  void cmd_down(const std::string& args);
  void cmd_info(const std::string& args);
  void cmd_list(const std::string& args);
  void cmd_kill(const std::string& args);
  void cmd_help(const std::string& args);
  void cmd_quit(const std::string& args);

  void resume(RESUME_MODE mode, uint32_t line = 0, int count = 1);
  void report(const STOP& stop, RESUME_MODE mode);
  void show_location(const FRAME& frame, bool with_header);
  void show_displays();
  std::string describe(const FRAME& frame) const;
  std::string frame_arguments(const FRAME& frame) const;
  std::string colored(const std::string& text, const char* color) const;
  void list_around(uint32_t line);
  void list_from(uint32_t first);
  void show_variables(const std::vector<const DEBUG_SYMBOL*>& variables, const char* none);
  bool evaluate(const std::string& text, DEBUG_VALUE& value, size_t frame);

  DEBUGGER& debugger_;
  const SOURCE_VIEW& source_;
  COMMAND_IO io_;
  size_t selected_ = 0;
  int status_ = 0;
  bool quit_ = false;
  std::string last_command_;
  std::vector<std::pair<int, std::string>> displays_;
  int next_display_ = 1;
  uint32_t list_next_ = 0;    // the first line of the next bare list
  uint16_t shown_bp_ = 0;     // the frame of the last stop shown
  const DEBUG_BLOCK* shown_block_ = nullptr;
  const DEBUG_BLOCK* finished_block_ = nullptr;  // the routine finish runs out of
};
