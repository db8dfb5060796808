// The standard routines as the call actions see them: one row per routine
// code, giving how its arguments are evaluated, how many it takes, its
// result type, and the rules that check each argument and write its code.
#pragma once

#include <cstdint>

#include "action1/codegen.h"
#include "error/messages.h"
#include "symtab/symtab_types.h"

// An argument of a standard routine, after its expression.
struct STD_ARGUMENT {
  int16_t position;      // 1 for the first actual
  TYPE_NODE *type;       // the base type of the actual
  TYPE_NODE *declared;   // its own type (a subrange, where the base type is its host)
  int16_t kind;          // VARIABLE or VALUE
  SYM_NODE *symbol;      // the variable at the head of the access, or null
  SYM_NODE *routine;     // the routine's symbol; its typep is the call's result type
};

struct STD_ROUTINE;

// The ways the arguments of a routine are evaluated, by position; the last
// also for any after it.
struct ARGUMENT_USES {
  int count;
  VARIABLE_USE use[3];
};

// Checks the argument at its position and writes its code.
typedef void (*STD_ARGUMENT_RULE)(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
// Notes the start of the argument at `position`, whose first token has the
// number `first_token` (token_serial).
typedef void (*STD_ARGUMENT_START)(const STD_ROUTINE &row, int position, int32_t first_token);

// The standard files a routine refuses, as bits.
enum STD_FILE_BITS : uint8_t { NO_STD_FILE = 0, STD_INPUT_FILE = 1, STD_OUTPUT_FILE = 2,
                               BOTH_STD_FILES = 3 };

constexpr int16_t ANY_COUNT = -1;                     // READ, READLN, WRITE, WRITELN
constexpr RTL_ROUTINE NO_ROUTINE = RTL_ROUTINE_COUNT; // the rule calls none of its own

struct STD_ROUTINE {
  STDRTN_CODE code;
  VARIABLE_USE use;            // how every argument is evaluated
  int16_t counts;              // the arguments a call takes, or ANY_COUNT
  TYPE_NODE *const *result;    // a function's result type; null for a procedure and
                               // for a function whose result follows its argument
  STD_ARGUMENT_RULE argument;  // the checks and code of each argument
  void (*end)(const STD_ROUTINE &row);  // the end of the list besides the count, or null
  void (*alone)(const STD_ROUTINE &row);  // the call as a statement without arguments, or null
  RTL_ROUTINE routine;         // the run-time routine its rule calls
  int16_t own_error;           // the routine's own error: for a standard file, or
                               // for a write format on the file argument; 0 if none
  uint8_t refused_files;       // the standard files it refuses (STD_FILE_BITS)
  bool text_flag;              // its run-time routine takes the text flag
  bool formats;                // its arguments take a field width and precision
  // The routines that ISO 7185 has and the DOS compiler lacked (PACK,
  // UNPACK, NEW and DISPOSE with tag values) evaluate their arguments in
  // ways of their own: `uses` gives the way of each argument by position,
  // the last one also for any after it (null: `use` for every argument),
  // and `start` sees where each begins (null: nothing to see).
  const ARGUMENT_USES *uses = nullptr;
  STD_ARGUMENT_START start = nullptr;
};

// The row of `code`.
const STD_ROUTINE &std_routine(STDRTN_CODE code);

// The row of a standard routine's symbol; null for any other symbol,
// including a program's own routine of a standard name.
const STD_ROUTINE *std_routine_of(const SYM_NODE *idp);

// How the argument at `position` (from 1) of a call of `row` is evaluated.
VARIABLE_USE std_argument_use(const STD_ROUTINE &row, int position);

// Gives the routine's symbol the result type a call starts with: its
// nominal type, or dummy_type until its argument decides it.
void start_std_result(const STD_ROUTINE &row, SYM_NODE *routine);

// Writes "\tmov\tax,%u" and "\tpush\tax": a constant argument of a
// run-time routine.
void push_constant(unsigned value);
