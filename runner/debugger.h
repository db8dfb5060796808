// The debugger's engine: runs a loaded program on its own machine in a loop
// of its own (run86's run loop is not touched, so a normal run pays nothing
// for it), one instruction at a time, stopping at breakpoints, at the next
// statement of a step, when a routine returns, when a watched variable
// changes, at a run-time error or when asked to; and tells the frames of
// the stopped program through the static and dynamic links of its
// routines' frames.
#pragma once
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug_info.h"
#include "loader.h"
#include "machine.h"
#include "runtime.h"

enum STOP_REASON {
  STOP_NONE,
  STOP_BREAKPOINT,
  STOP_STEP,         // step, next, until: a statement reached
  STOP_FINISH,       // the routine returned
  STOP_WATCH,        // a watched variable changed
  STOP_WATCH_SCOPE,  // a watched local variable's routine returned
  STOP_INTERRUPT,    // Ctrl-C, or the client's pause
  STOP_ERROR,        // a run-time error; the program cannot go on
  STOP_EXIT,         // the program ended
  STOP_STEP_LIMIT
};

struct STOP {
  STOP_REASON reason = STOP_NONE;
  std::vector<int> breakpoints;  // those at the place (STOP_BREAKPOINT)
  int watch = 0;                 // its number (STOP_WATCH, STOP_WATCH_SCOPE)
  std::vector<uint8_t> old_bytes, new_bytes;
  int status = 0;                // STOP_ERROR, STOP_EXIT: the exit status
  std::string message;           // STOP_ERROR: the run-time error's text
  bool returned = false;         // STOP_FINISH: by its return (ax, dx hold a function's value)
  bool after_error = false;      // STOP_EXIT: the end of a run stopped by a run-time error
};

enum RESUME_MODE {
  RESUME_CONTINUE,
  RESUME_STEP,        // to the next statement, into calls
  RESUME_NEXT,        // to the next statement of this routine or its callers
  RESUME_UNTIL,       // as next, but not back to an earlier line of this routine
  RESUME_UNTIL_LINE,  // to a statement of a line, or until this routine returns
  RESUME_FINISH       // until the selected frame's routine returns
};

// One routine activation on the stack, the innermost first.
struct FRAME {
  const DEBUG_BLOCK* block = nullptr;
  uint16_t bp = 0;       // its frame pointer (the main program's for the program)
  uint32_t slot = 0;     // the instruction it is at (for a caller, its call)
  uint32_t line = 0;     // its source line
};

struct BREAKPOINT {
  int number = 0;
  uint32_t line = 0;
  std::string routine;  // set for a breakpoint on a routine
  std::vector<uint32_t> slots;
  int hits = 0;
};

struct WATCH {
  int number = 0;
  std::string expression;    // as typed
  const DEBUG_TYPE* type = nullptr;
  uint16_t address = 0;      // in the data group
  uint16_t size = 0;
  uint16_t frame_bp = 0;     // 0 for a global; else the frame whose variable it is
  std::vector<uint8_t> bytes;
};

// Where the program's INPUT and OUTPUT go for one run, and its options.
struct RUN_SETUP {
  FILE* input = stdin;
  FILE* output = stdout;
  uint32_t seed = 1;
  uint64_t step_limit = 500000000;
};

class DEBUGGER {
 public:
  DEBUGGER(const PROGRAM& program, const DEBUG_INFO& info);
  ~DEBUGGER();
  DEBUGGER(const DEBUGGER&) = delete;
  DEBUGGER& operator=(const DEBUGGER&) = delete;

  const DEBUG_INFO& info() const { return info_; }
  const PROGRAM& program() const { return program_; }

  // A new machine at the entry point; the program has not run an instruction.
  void start(const RUN_SETUP& setup);
  // Ends the run (the runtime's files are flushed and closed).
  void kill();
  bool live() const { return live_; }
  // The program stopped at a run-time error, which it cannot go on from.
  bool failed() const { return failed_; }

  // Runs until a stop. The selected frame counts for finish, until and
  // next: they work on it as gdb does.
  STOP resume(RESUME_MODE mode, size_t selected_frame = 0, uint32_t line = 0);

  // Asks a running resume to stop as soon as it can; safe in a signal handler.
  static void request_stop();
  // Called every few thousand instructions while running: true asks for a
  // stop (a debug adapter's pause), as request_stop does.
  void set_poll(std::function<bool()> poll) { poll_ = std::move(poll); }

  std::vector<FRAME> frames() const;
  // The static link of a frame: bp of the frame of the block that holds its
  // routine.
  uint16_t static_link(uint16_t bp) const;

  // Breakpoints on a line (or the next line with a statement, up to a few
  // lines on) and on routines; false when there is nowhere to put it.
  bool add_line_breakpoint(uint32_t line, BREAKPOINT& made);
  bool add_routine_breakpoint(const std::string& name, BREAKPOINT& made);
  bool delete_breakpoint(int number);
  void delete_breakpoints();
  const std::vector<BREAKPOINT>& breakpoints() const { return breakpoints_; }

  int add_watch(WATCH watch);
  bool delete_watch(int number);
  const std::vector<WATCH>& watches() const { return watches_; }
  // Takes the watched variables' present bytes as their values (after the
  // debugger itself changed one).
  void refresh_watches();

  // The data group's memory: addresses are offsets in it, as the program's
  // pointers and addresses are.
  uint8_t read8(uint16_t address) const;
  uint16_t read16(uint16_t address) const;
  std::vector<uint8_t> read_bytes(uint16_t address, size_t size) const;
  void write_bytes(uint16_t address, const std::vector<uint8_t>& bytes);
  const MACHINE& machine() const { return *machine_; }
  uint64_t steps() const { return steps_; }

 private:
  enum MARK : uint8_t { MARK_BREAK = 1, MARK_STATEMENT = 2, MARK_RETURN = 4 };
  struct CONDITION;

  void mark_breakpoints();
  uint16_t frame_pointer(const DEBUG_BLOCK* block, uint32_t slot) const;
  bool check_marks(uint32_t slot, const CONDITION& condition, STOP& stop);
  bool check_watches(STOP& stop);
  void end_run();

  const PROGRAM& program_;
  const DEBUG_INFO& info_;
  std::unique_ptr<MACHINE> machine_;
  std::unique_ptr<RUNTIME> runtime_;
  std::vector<uint8_t> marks_;
  std::vector<BREAKPOINT> breakpoints_;
  std::vector<WATCH> watches_;
  int next_breakpoint_ = 1;
  bool live_ = false;
  bool failed_ = false;
  uint32_t failed_slot_ = 0;
  int failed_status_ = 0;
  uint64_t steps_ = 0;
  uint64_t step_limit_ = 0;
  std::function<bool()> poll_;
  static volatile std::sig_atomic_t stop_requested_;
};
