// The state of the built-in run-time library and the calling convention its
// routines share: one CALL describes a "call _name" in progress, with the
// arguments where the program pushed them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <bitset>
#include <map>
#include <memory>
#include <string>

#include "interrupt.h"
#include "machine.h"
#include "runtime.h"

// A Pascal file variable open on a host file. The component buffer f^ lives
// in the program's memory at the variable's address; the rest of the
// library's own view of the file is kept here.
struct PASCAL_FILE {
  FILE* host = nullptr;
  bool owned = false;       // fclose on close (false for the standard streams)
  bool text = true;
  bool reading = true;      // opened by RESET (else by REWRITE)
  bool lazy = false;        // text from a terminal: a line's first character read on demand
  bool temporary = false;   // an anonymous host file of a file without a name
  bool regular = false;     // a disk file: reads never block
  bool terminal = false;    // a terminal (the record's terminal flag)
  uint16_t size = 1;        // component size
  bool loaded = false;      // f^ holds the current component
  bool eof = false;
  bool eoln = false;
  bool line_open = false;   // characters read since the last line end
  bool host_eof = false;    // the host stream has reported its end
  uint16_t handle = 0;      // number shown in the file record
};

// The set accumulator: 256 bits, element e in bit (e % 8) of byte (e / 8),
// the same layout as a set in memory.
struct SET_BITS {
  uint8_t byte[32] = {};
};

struct LIBRARY {
  explicit LIBRARY(const RUNTIME_OPTIONS& o) : options(o), rand_state(o.seed) {}

  RUNTIME_OPTIONS options;
  SET_BITS sx;

  // Heap: blocks between heap_start and heap_top; the stack may not go
  // below heap_top (MACHINE::stack_limit follows it).
  uint16_t heap_start = 0;
  uint16_t heap_top = 0;
  bool initialised = false;
  std::map<uint16_t, uint16_t> used;   // address -> size of each live block
  std::bitset<0x10000> live;           // the addresses of `used`, for _check_pointer
  std::map<uint16_t, uint16_t> free;   // address -> size of each free hole
  std::map<uint16_t, uint16_t> tagged; // address -> its list of tag values, of
                                       // the live blocks NEW was given tag values for

  uint32_t rand_state;
  uint16_t sound_frequency = 0;        // 0: silent
  uint32_t delayed_ms = 0;             // sum of all DELAY calls

  std::map<uint16_t, PASCAL_FILE> files;   // by the file variable's address
  uint16_t next_handle = 5;
  uint64_t written = 0;   // bytes written to files and OUTPUT, for the output limit
};

struct RUNTIME::STATE : LIBRARY {
  using LIBRARY::LIBRARY;
};

// One library call: the arguments are words counted from the first pushed
// (arg(0)); `base` is sp at the call, where the last pushed argument lies.
struct CALL {
  MACHINE& m;
  LIBRARY& lib;
  uint16_t base;
  int words;

  uint16_t arg(int k) const { return seg_rd16(m, SS, uint16_t(base + 2 * (words - 1 - k))); }
  int16_t sarg(int k) const { return int16_t(arg(k)); }
  // A real argument taking words k (high) and k + 1 (low).
  float real_arg(int k) const {
    uint32_t bits = uint32_t(arg(k)) << 16 | arg(k + 1);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  void ret(uint16_t v) { m.r[AX] = v; }
  void ret_real(float v);
};

using ROUTINE = void (*)(CALL&);

// The library's work, one step a byte read or written, taken from the
// steps the run has left: work that does not fit ends the run at the
// limit, so that a call that would never return (READLN of /dev/zero)
// stops there too, as it does at a stop signal.
inline void spend_steps(MACHINE& m, uint64_t n) {
  if (n > m.steps_left) throw STEP_LIMIT_REACHED{};
  if (stop_signal()) throw STOPPED_BY_SIGNAL{true};
  m.steps_left -= n;
  m.library_steps += n;
}

// Bytes kept free between the top of the heap and the stack pointer at the
// time of a NEW, so that the calls that follow still have stack; and at the
// entry of a routine of a checked program (-r), so that the routine has
// room for its work.
constexpr uint16_t STACK_RESERVE = 512;

// The standard files' records, at the start of the data segment.
constexpr uint16_t STD_INPUT = 0;
constexpr uint16_t STD_OUTPUT = 11;

// The routines of runtime/routines.def, rt_NAME for _NAME.
#define ROUTINE_DECLARATION(name, words, kept) void rt_##name(CALL&);
#define RUNTIME_FRAME ROUTINE_DECLARATION
#define RUNTIME_ROUTINE ROUTINE_DECLARATION
#include "routines.def"
#undef ROUTINE_DECLARATION

// Files: set up INPUT and OUTPUT (by _init); flush every file that is
// written (false when a write failed); close every host file (by _exit and
// the destructor).
void open_standard_files(MACHINE& m, LIBRARY& lib);
bool flush_files(LIBRARY& lib);
void close_files(LIBRARY& lib);
// Writes bytes to a host file of the program (a step each, within the
// output limit), and to the standard output the way OUTPUT does (DOS
// output).
void write_bytes(MACHINE& m, LIBRARY& lib, FILE* host, const char* bytes, size_t n);
void write_output(MACHINE& m, LIBRARY& lib, const char* bytes, size_t n);

// The host file of a RESET (reading) or REWRITE of the file named `name`,
// inside the sandbox folder when there is one; the host file of a file
// without a name (runtime_host.cpp). Failures are run-time error 101.
FILE* open_named_file(const LIBRARY& lib, const std::string& name, bool reading);
FILE* open_temporary_file(const LIBRARY& lib);

// The text of a real in WRITE with its width and precision (0: none).
std::string format_real(float x, int width, int precision);

// Runs the emulated interrupt n (int n, and INTR with the registers of its
// record).
void run_interrupt(MACHINE& m, LIBRARY& lib, uint8_t n);
