// Symbol, type and string tables; scopes and the standard identifiers.
//
// Three fixed pools hold every symbol node, type node and identifier name.
// Each scope is an unbalanced binary tree of symbol nodes ordered by name
// (bytes compared as unsigned values); the open scopes are reached through
// the display. A block's pool space is given back in bulk when it ends.
#pragma once

#include <array>
#include <cstdint>
#include "error/edition.h"
#include "symtab/capacity.h"
#include "symtab/symtab_types.h"

// ---- Pools ----------------------------------------------------------------
//
// Their sizes are the capacities in use (symtab/capacity.h): 500 symbol
// nodes, 500 type nodes and 5000 name bytes (terminators included), or the
// large ones of the switch -b.

// Start, first free place and end (one past the last) of each pool.
extern SYM_NODE *sym_tab, *top_sym_tab, *end_sym_tab;
extern TYPE_NODE *type_tab, *top_type_tab, *end_type_tab;
extern char *str_tab, *top_str_tab, *end_str_tab;

// The node named `name` in the tree rooted at `root`, or null.
SYM_NODE *search_symtab(const char *name, SYM_NODE *root);
// The innermost visible node named `name` (display levels `level` down to 0),
// or null.
SYM_NODE *search_display(const char *name);
// A new node for `name` (use UNDEFINED, no type, the current level, label
// number 0) linked into the tree whose root is held in *rootp. It does not
// look for an existing node: a second node of an equal name goes to the right
// of the first, so searches keep finding the older one. Fatal error 5 or 7
// when the symbol pool or the string table is full.
SYM_NODE *enter_symtab(const char *name, SYM_NODE **rootp);
// The next free type node; fatal error 6 when the type pool is full.
TYPE_NODE *get_type_node();

// Anonymous types of literals, made on the heap (they outlive every scope),
// with their records on string_list, real_list and set_list and their numbers
// from new_label_index. Fatal error 14 when the heap has no room.
//
// The string type of the text `s` (kept, not copied, by its STRING_NODE on
// string_list); the new $S_ number goes to *label.
TYPE_NODE *make_string_typep(const char *s, LABEL_NUMBER *label);
// Records `val` (stored in single precision) on real_list under a new $F_
// number put in *label; returns real_typep.
TYPE_NODE *make_real_typep(double val, LABEL_NUMBER *label);
// The set type whose element type is the node `base_typep`, made on first
// request and kept on set_list.
TYPE_NODE *make_set_typep(TYPE_NODE *base_typep);

// ---- Scopes ---------------------------------------------------------------

// Levels 0 to capacity->scope_levels - 1 (0 to 19 with the DOS capacities).
extern DISPLAY display[most_scope_levels];  // 0: standard identifiers, 1: program
extern int16_t level;                 // the innermost open scope

// Creates the pools and enters the standard identifiers at level 0.
void initialize();
// Opens a scope one level deeper owned by `block_id`, whose tree starts as
// `r`; fatal error 8 at level 20 (capacity->scope_levels).
void enter_block(SYM_NODE *block_id, SYM_NODE *r);
// Saves the pool tops for the current level (called after a block's heading).
void mark_scope();
// Gives back the pool space used since mark_scope and closes the scope;
// nothing at level 0.
void exit_block();

// ---- Standard identifiers ---------------------------------------------------

extern TYPE_NODE *integer_typep, *real_typep, *char_typep, *boolean_typep,
    *text_typep, *nil_typep, *empty_set_typep;
extern SYM_NODE *std_input, *std_output;
// The Thai names of INPUT and OUTPUT; null in the English edition.
extern SYM_NODE *Thai_std_input, *Thai_std_output;

// Names that the write statements compare against.
extern const char name_WRITE[], name_WRITELN[];
extern const char Thai_name_WRITE[], Thai_name_WRITELN[];

// The standard routines: 46 rows in the English edition, sorted by name; in
// the Thai edition each row is followed by its Thai twin (92 rows). Those of
// PACK and UNPACK, which the DOS compiler lacked, are not entered into the
// tree of level 0 (and so take none of the pools).
constexpr int std_name_sets = thai_edition ? 2 : 1;  // English, Thai
constexpr int stdtable_rows = 46 * std_name_sets;
extern const std::array<STDTAB, stdtable_rows> stdtable;

// The row named exactly `name`, or null.
const STDTAB *search_std_routine(const char *name);

// The node of the standard routine named `name` that is not in the tree of
// level 0, or null; search_display ends with it.
SYM_NODE *search_unentered_std_routine(const char *name);

// ---- Code-generation state used by the tables ---------------------------------
//
// Shared with the code generator: the one counter of generated symbol
// numbers, the constant pools that the literal types above fill, and the
// placeholder type used after errors.

struct STRING_NODE {
  LABEL_NUMBER label_index;         // its $S number
  const char *stringp;
  STRING_NODE *next;
};

struct REAL_NODE {
  LABEL_NUMBER label_index;         // its $F number
  float value;
  REAL_NODE *next;
};

struct SET_NODE {
  TYPE_NODE *set_typep;
  SET_NODE *next;
};

extern LABEL_NUMBER label_index;  // the last $N/$L/$S/$F number handed out
extern STRING_NODE *string_list;  // newest first
extern REAL_NODE *real_list;      // newest first
extern SET_NODE *set_list;        // newest first
extern TYPE_NODE dummy_type;      // all zero (NO_FORM, size 0): the type of anything in error

// The next number for $N, $L, $S and $F; fatal error 11 after 32767
// (capacity->last_label).
LABEL_NUMBER new_label_index();
