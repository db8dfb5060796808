// The capacities of the compiler's tables and stacks. By default they are
// the DOS compiler's: small enough for 64 KB of memory, and each reached is
// a fatal error (or the parse driver's "Syntax Stack Overflow"). The switch
// -b chooses large ones, made for programs of 100,000 lines; nothing else
// changes with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "error/error.h"
#include "error/messages.h"

struct CAPACITIES {
  int symbol_nodes;        // the symbol pool
  int type_nodes;          // the type pool
  int name_bytes;          // the string table of names, terminators included
  int scope_levels;        // display entries: levels 0 up to this less 1
  int sem_cells;           // cells of the semantic stack, cell 0 unused
  int label_levels;        // levels of the label stack
  int for_levels;          // entries of the FOR stack
  int32_t last_label;      // the largest number new_label_index gives
};

constexpr CAPACITIES dos_capacities = {500, 500, 5000, 20, 1025, 49, 30, 32767};
constexpr CAPACITIES large_capacities = {
    1 << 18,               // 262,144 symbol nodes
    1 << 18,               // 262,144 type nodes
    1 << 22,               // 4 MiB of names
    256,                   // routines nested 254 deep below the program
    1 << 18,               // 262,144 cells, eight for each parse stack entry
    32767,                 // as many as the parse stack can open
    32767,
    INT32_MAX};

// The larger of the two for each table: the size of the tables kept in
// static arrays whatever the choice.
constexpr int most_scope_levels = large_capacities.scope_levels;

// The stack of the generated parse driver: llparse has the DOS compiler's
// 150 entries, llparse_large the most tolvane writes.
constexpr int dos_parse_entries = 150;
constexpr int large_parse_entries = 32767;

extern const CAPACITIES *capacity;   // the capacities in use

// Chooses the large capacities (-b); called before the tables are made.
void choose_large_capacities();
bool large_capacities_chosen();

// The cells of a stack: `dos_cells`, its static array of the DOS size, or
// with the large capacities a zeroed heap block of `large_count` cells
// (fatal error 14 when there is no room), which lasts to the end of the run.
template <typename T, size_t DOS_COUNT>
T *stack_cells(T (&dos_cells)[DOS_COUNT], int large_count) {
  if (!large_capacities_chosen()) return dos_cells;
  T *cells = static_cast<T *>(std::calloc(static_cast<size_t>(large_count), sizeof(T)));
  if (cells == nullptr) FatalError(FATAL_MEMORY_OVERFLOW);
  return cells;
}
