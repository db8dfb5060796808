// The run-time library built into run86: the routines that compiled
// programs declare with "extrn NAME:near" and call, the set accumulator,
// Pascal files on host files, the heap, and the emulated interrupts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "machine.h"

struct RUNTIME_OPTIONS {
  FILE* input = stdin;     // the standard file INPUT
  FILE* output = stdout;   // the standard file OUTPUT
  uint32_t seed = 1;       // first state of RAND, until SRAND
  bool terminal_input = false;  // INPUT is typed at a terminal, even through a pipe
  // The program's code names INPUT's record: only then is the first
  // character read ahead at the start (a program that never reads leaves
  // its standard input to whoever reads it next, as in a shell loop).
  bool names_input = true;
  int sandbox = -1;  // the folder (open) that every named file lies in, or -1: names as given
  uint64_t max_output = UINT64_MAX;  // bytes a run may write to files and OUTPUT together
};

class RUNTIME {
 public:
  explicit RUNTIME(const RUNTIME_OPTIONS& options);
  ~RUNTIME();
  RUNTIME(const RUNTIME&) = delete;
  RUNTIME& operator=(const RUNTIME&) = delete;

  // Number of the library routine named `name` exactly as in an extrn line
  // or a call ("_write_integer"), or -1 when the library has no such routine.
  static int routine_number(const std::string& name);
  // The name of routine `number`.
  static const char* routine_name(int number);

  // Runs routine `number` for "call NAME". On entry its arguments are on the
  // stack as the program pushed them, the last pushed at ss:sp; no return
  // address is pushed. The routine removes its arguments (those marked
  // "keeps f" leave the file address), and leaves its result in ax or dx:ax.
  // Errors throw RUN_ERROR; _exit throws PROGRAM_EXIT.
  void call(MACHINE& m, int number);

  // Runs "int n" (also used by _intr with the registers of its record).
  void interrupt(MACHINE& m, uint8_t n);

  // Writes everything still buffered to the host files (also done by _exit
  // and by the destructor).
  void flush();

 private:
  struct STATE;
  std::unique_ptr<STATE> state_;
};
