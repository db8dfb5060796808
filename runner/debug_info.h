// What the debugger knows of a compiled program: the symbols of every block
// with their kinds, types, levels and places, read from the compiler's
// symbol table listing (its -s switch), and where each routine's code,
// statements, record fields and with slots lie, read from the assembly
// text. Names are kept as the compiler stores them (upper case, Thai
// letters as their TIS-620 bytes).
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "loader.h"

// The uses of an identifier, in the order of the listing's texts.
enum ID_KIND {
  UNDEFINED,
  LABEL_ID,
  CONST_ID,
  TYPE_ID,
  FORWARD_ID,
  FIELD_ID,
  TAG_ID,
  VAR_ID,
  VALPARM_ID,
  VARPARM_ID,
  PROCPARM_ID,
  FUNCPARM_ID,
  PROG_ID,
  PROC_ID,
  FUNC_ID,
  STDPROC_ID,
  STDFUNC_ID,
  ID_KIND_COUNT
};

enum TYPE_FORM {
  NO_FORM,
  SCALAR_FORM,
  ENUM_FORM,
  SUBRANGE_FORM,
  ARRAY_FORM,
  RECORD_FORM,
  SET_FORM,
  FILE_FORM,
  TEXT_FORM,
  POINTER_FORM,
  TYPE_FORM_COUNT
};

struct DEBUG_BLOCK;
struct DEBUG_TYPE;

struct DEBUG_FIELD {
  std::string name;
  const DEBUG_TYPE* type = nullptr;
  int offset = 0;  // bytes from the start of the record
};

struct ENUM_CONSTANT {
  std::string name;
  int value = 0;
};

// A type as the listing describes it. A named type described only by its
// name (a variable of type POINT) is linked to its definition by `named`.
struct DEBUG_TYPE {
  TYPE_FORM form = NO_FORM;
  int size = 0;
  std::string name;                     // empty: an anonymous type
  const DEBUG_TYPE* named = nullptr;    // the full description of a named type
  const DEBUG_BLOCK* scope = nullptr;   // the block whose listing holds it
  std::vector<ENUM_CONSTANT> constants; // ENUM_FORM
  int min = 0, max = 0;                 // SUBRANGE_FORM; ARRAY_FORM: the index bounds
  int count = 0;                        // ARRAY_FORM: elements
  const DEBUG_TYPE* base = nullptr;     // subrange host, set base, file component, array element
  const DEBUG_TYPE* index = nullptr;    // ARRAY_FORM
  std::vector<DEBUG_FIELD> fields;      // RECORD_FORM, in declaration order
  std::string target;                   // POINTER_FORM: the name of the type pointed to
  const DEBUG_TYPE* pointed = nullptr;  // POINTER_FORM: that type, once found
};

// Scalars are told apart by their size: INTEGER 2, CHAR 1, REAL 4.
enum SCALAR_KIND { SCALAR_INTEGER, SCALAR_CHAR, SCALAR_REAL, SCALAR_OTHER };

// The type itself behind a named reference.
const DEBUG_TYPE* full_type(const DEBUG_TYPE* type);
// The ordinal type behind subranges (itself for an ordinal that is no subrange).
const DEBUG_TYPE* host_type(const DEBUG_TYPE* type);
SCALAR_KIND scalar_kind(const DEBUG_TYPE* type);
bool is_char_array(const DEBUG_TYPE* type);

enum CONSTANT_KIND { CONSTANT_INTEGER, CONSTANT_REAL, CONSTANT_CHAR, CONSTANT_STRING, CONSTANT_OTHER };

struct DEBUG_SYMBOL {
  std::string name;
  ID_KIND use = UNDEFINED;
  const DEBUG_TYPE* type = nullptr;  // variables, parameters, types
  int level = 0;                     // block level: 1 the program's variables
  int label = 0;                     // $N number
  int offset = 0;                    // bp offset of a parameter or local
  CONSTANT_KIND constant = CONSTANT_OTHER;
  long integer = 0;                  // integer and enumeration constants, and chars
  double real = 0;
  std::string text;                  // string constants
  const DEBUG_BLOCK* routine = nullptr;  // routines: their own block, where listed
};

// Where a with statement's record address is kept while its statement runs.
struct WITH_RANGE {
  int slot = 0;                      // slot index: the word at bp - displacement
  int displacement = 0;
  uint32_t first = 0, end = 0;       // the code slots in which it is open
  const DEBUG_TYPE* record = nullptr;
};

// A block: the main program or a routine, with what its listing section
// and its code say.
struct DEBUG_BLOCK {
  std::string name;
  ID_KIND use = PROG_ID;
  int label = 0;
  int level = 0;                // of the routine's name; its own symbols are one deeper
  int parm_size = 0, local_size = 0;
  std::vector<const DEBUG_SYMBOL*> parameters, locals;  // in declaration order
  std::deque<DEBUG_SYMBOL> symbols;                     // all its identifiers, in name order
  const DEBUG_BLOCK* parent = nullptr;
  bool real_result = false;     // a function whose result is a REAL
  uint32_t first_slot = 0, end_slot = 0;  // its code, end excluded
  uint32_t body_slot = 0;       // the first statement, after the prologue
  int with_slots = 0;
  std::vector<WITH_RANGE> withs;

  int own_level() const { return level + 1; }
  const DEBUG_SYMBOL* find(const std::string& name) const;
};

// Its parts point at each other, so it stays where it is made.
struct DEBUG_INFO {
  DEBUG_INFO() = default;
  DEBUG_INFO(const DEBUG_INFO&) = delete;
  DEBUG_INFO& operator=(const DEBUG_INFO&) = delete;

  std::deque<DEBUG_TYPE> types;
  std::deque<DEBUG_BLOCK> blocks;   // in listing order: nested routines before their parent
  DEBUG_BLOCK predefined;           // the standard identifiers
  const DEBUG_BLOCK* program = nullptr;
  bool thai = false;                // the listing is the Thai edition's
  // For every code slot: 0, or the source line that begins a statement there.
  std::vector<uint32_t> statement_line;
  // The source lines at which statements begin, each with its first slots.
  std::map<uint32_t, std::vector<uint32_t>> line_slots;
  std::map<int, uint16_t> global_offsets;  // $N number -> data offset of a global variable

  const DEBUG_BLOCK* block_at(uint32_t slot) const;
  const DEBUG_BLOCK* block_named(const std::string& name) const;
  // The routine whose code starts at `slot` (a procedural parameter's value).
  const DEBUG_BLOCK* block_starting(uint32_t slot) const;
};

// The lines of a text, without their line ends ("\n" or "\r\n").
std::vector<std::string> split_text_lines(const std::string& text);

struct DEBUG_INFO_ERROR {
  std::string message;
};

// Reads the listing (TIS-620, of either edition) and the assembly text that
// `program` was loaded from into an empty `info`; throws DEBUG_INFO_ERROR
// when the listing holds no symbol tables.
void read_debug_info(const PROGRAM& program, const std::string& assembly, const std::string& listing,
                     DEBUG_INFO& info);

// The listing's part (debug_listing.cpp): the blocks, symbols and types.
void read_listing(const std::string& listing, DEBUG_INFO& info);
// The assembly text's part (debug_code.cpp): code ranges, statements,
// fields, with slots and the data offsets of the globals.
void read_code(const PROGRAM& program, const std::string& assembly, DEBUG_INFO& info);
