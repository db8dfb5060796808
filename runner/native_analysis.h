// What the translation into C knows of a loaded program before it writes
// any C: its routines and their code, what each instruction reads and
// writes of the machine's state, which of that state is live where, and
// which of each routine's copies of it may differ from the shared state.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "loader.h"

// Parts of the machine's state, as bits: the eight word registers in the
// 8086's numbering, the lazy flags, the direction flag, the stack limit.
using PARTS = uint32_t;
constexpr PARTS P_FLAGS = 1u << 8, P_DF = 1u << 9, P_LIMIT = 1u << 10;
constexpr PARTS P_ALL = (1u << 11) - 1;
constexpr PARTS reg_part(int word_reg) { return 1u << word_reg; }

struct EFFECT {
  PARTS reads = 0;   // the parts whose value the instruction uses (or keeps in part)
  PARTS writes = 0;  // the parts it sets wholly
  bool keeps_flags = false;  // it reads the flags only to keep some of them (inc, dec, repe cmpsb)
};

// The instructions that the translated code leaves to the interpreter's own
// handler, one at a time: the rare ones (shifts and rotates, the flag
// instructions, ports, int, the string instructions but rep movsb and repe
// cmpsb, and INTR, which changes the flags).
bool runs_by_handler(const PARSED_INSN& in);
EFFECT effect_of(const PARSED_INSN& in);
int width_of(const PARSED_INSN& in);
// The width of the memory operand's access (the stack's are words).
int memory_width(const PARSED_INSN& in);
bool is_conditional_jump(MNEMONIC mn);
bool falls_through(const PARSED_INSN& in);
// The code label that a jump (not a call) names, or 0.
uint32_t jump_target(const PARSED_INSN& in);
// A call of a routine of the program (not of the library).
bool is_program_call(const PARSED_INSN& in);
// Whether the instruction may store into memory other than by a push
// (native_regions.cpp).
bool stores_memory(const PARSED_INSN& in);

// What the translated code knows of a register inside a region (below): its
// value is that of sp or bp at the region's start, or 0, plus an offset; or
// nothing.
enum SYM_BASE : uint8_t { S_UNKNOWN, S_SP0, S_BP0, S_ABS };
struct SYM {
  SYM_BASE base = S_UNKNOWN;
  int32_t offset = 0;
  bool operator==(const SYM& o) const { return base == o.base && offset == o.offset; }
};

// The test a region's start makes of sp or bp for the whole region: the
// register in [low, high], and the register plus `lowest` at or above the
// stack limit.
struct RANGE_TEST {
  bool used = false;
  int32_t low = 0, high = 0xFFFF;
  bool limit = false;
  int32_t lowest = 0;
};

// A region: code entered only at its head, without a cycle, from one place
// where the translated code tests the steps left and, once for all the
// region's stack and frame accesses, the range of sp and bp. Where the
// test fails the interpreter runs the region.
struct REGION {
  int max_steps = 0;   // the most instructions a run through it takes
  bool tested = false; // its accesses rely on the test
  RANGE_TEST sp, bp;
};
constexpr int MAX_REGION_STEPS = 256;

// What an instruction of a routine's body knows.
struct SLOT_INFO {
  uint32_t region = 0;           // the head of its region
  bool safe_memory = false;      // its memory operand is a word that needs no test
  bool memory_relative = false;  // for the region's test
  bool safe_stack = false;       // its pushes and pops need no test
  SYM regs[8];                   // before it
};

struct ROUTINE {
  uint32_t entry = 0;
  uint32_t end = 0;                // the first slot after its part of the code
  std::vector<uint32_t> slots;     // its body, in order
  std::set<uint32_t> labels;       // slots that need a label
  std::set<uint32_t> resumes;      // the places it goes on at when handed them
  std::map<uint32_t, PARTS> dirty; // before each slot: the parts its copies may have changed
  PARTS written = 0;               // the parts its code sets (it keeps copies of those)
  PARTS handover_dirty = 0;        // changed where it may hand the run over
  PARTS resume_dirty = 0;          // changed where it goes to another place
  std::map<uint32_t, REGION> regions;  // by head
  std::map<uint32_t, SLOT_INFO> info;  // by slot of the body
  bool inside(uint32_t slot) const { return slot >= entry && slot < end; }
};

struct ANALYSIS {
  uint32_t last = 0;            // the first slot after the last instruction
  std::set<uint32_t> entries;   // the routines' first slots
  std::vector<ROUTINE> routines;
  std::vector<PARTS> live_in;   // by slot: the parts live before it
  std::vector<PARTS> live_out;  // and after it
  bool is_code(uint32_t slot) const { return slot >= FIRST_CODE && slot < last; }
};

ANALYSIS analyse_program(const PROGRAM& program);
// The regions of routine r's body (native_regions.cpp).
void find_regions(const PROGRAM& program, ROUTINE& r);
// The stack words a library routine removes (its arguments less those it keeps).
int library_pops(int routine);
// How a real routine is done by the translated code where it raises no
// error (an operator and whether a zero right operand is an error, or
// COMPARE, CONVERT, NEGATE, ABS, SQR), or null for a routine it calls.
const char* inline_real(int routine);
// The argument words of a library routine.
int library_words(int routine);
// NEW and _init, after which the stack limit is another.
bool moves_stack_limit(int routine);
