// Exit statuses of run86 and the run-time errors of the programs it runs.
#pragma once
#include <string>
#include <utility>

// Statuses of the runner itself.
enum RUNNER_STATUS {
  STATUS_OK = 0,
  STATUS_COMMAND_LINE = 1,   // bad command line
  STATUS_NO_FILE = 2,        // the assembly file cannot be read
  STATUS_BAD_ASSEMBLY = 3,   // the loader rejected the assembly text
  STATUS_STEP_LIMIT = 4,     // the program reached the step limit
  STATUS_MACHINE_FAULT = 5,  // the emulated processor cannot go on
  STATUS_NATIVE_FAILED = 6,  // --native: the program's executable cannot be made
  STATUS_SIGNALLED = 128     // plus the number of the stop signal (SIGINT, SIGTERM)
};

// Run-time errors of the Pascal program; the number is also the exit status.
enum RUNTIME_ERROR {
  RTE_READ_PAST_EOF = 100,
  RTE_CANNOT_OPEN = 101,
  RTE_EMPTY_NAME = 102,      // ASSIGN of a name that is empty or blank
  RTE_NOT_OPEN = 103,
  RTE_NOT_OPEN_INPUT = 104,
  RTE_NOT_OPEN_OUTPUT = 105,
  RTE_BAD_NUMBER = 106,
  RTE_STANDARD_FILE = 107,
  RTE_TOO_MANY_FILES = 108,
  RTE_IO_ERROR = 109,
  RTE_OUTPUT_LIMIT = 110,    // the bytes written passed --max-output
  RTE_DIVISION_BY_ZERO = 200,
  RTE_SET_ELEMENT = 201,
  RTE_STACK_OVERFLOW = 202,
  RTE_HEAP_EXHAUSTED = 203,
  RTE_INVALID_POINTER = 204,
  RTE_REAL_OVERFLOW = 205,
  RTE_INTEGER_RANGE = 206,   // ROUND or TRUNC of a real outside -32768..32767
  RTE_INVALID_REAL = 207,
  RTE_PACK_RANGE = 208,      // PACK or UNPACK: from a[i] on, fewer components than z has
  RTE_UNSUPPORTED_INTERRUPT = 210,
  // The checks of a program compiled with -r (and 202, stack overflow, at
  // the entry of a routine):
  RTE_INDEX_RANGE = 211,        // an index outside its array's bounds
  RTE_VALUE_RANGE = 212,        // a value stored outside its subrange
  RTE_FOR_RANGE = 213,          // a FOR statement's first or last value outside the variable's type
  RTE_SET_RANGE = 214,          // a set element stored outside its set's subrange
  RTE_INTEGER_OVERFLOW = 215,   // + - * sign ABS SQR of integers
  RTE_CASE_NO_LABEL = 216,      // a CASE selector that matches no label
  RTE_NIL_POINTER = 217,        // NIL followed with ^
  RTE_DANGLING_POINTER = 218,   // a pointer to no block of NEW followed with ^
  RTE_ORDINAL_RANGE = 219,      // SUCC, PRED or CHR beyond its type
  RTE_MOD_NEGATIVE = 220,       // MOD by a negative number
  RTE_WIDTH_BELOW_ONE = 221     // a write width or precision below 1
};

// Thrown by the interpreter and the library; caught by the run loop, which
// adds the place of the failing instruction.
struct RUN_ERROR {
  int status;
  std::string message;
};

// Thrown by _exit (and DOS function 4Ch): the program has ended.
struct PROGRAM_EXIT {
  int status;
};

// Thrown by a library routine whose work would pass the step limit.
struct STEP_LIMIT_REACHED {};

[[noreturn]] inline void run_error(int status, std::string message) {
  throw RUN_ERROR{status, std::move(message)};
}
