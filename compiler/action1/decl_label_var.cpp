// LABEL and VAR parts. A label becomes a symbol named by its value in decimal
// whose number names its code label. A variable gets its type, its $N number
// and its place in the frame: each takes its type's size made even, the first
// lying highest, just below bp (or below a function's result at bp-4). The
// main program's variables go through the same steps; they are stored in the
// data segment in declaration order, and their frame offsets are not used.
#include "action1/declarations.h"

#include "action1/codegen.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// ---- Labels -------------------------------------------------------------------

constexpr int16_t ISO_LABEL_MAX = 9999;

void action_label_declaration() {
  int16_t value = yylval.ival;
  if (value > ISO_LABEL_MAX)
    Warning(WARN_LABEL_TOO_BIG);
  char name[11];
  utoa(static_cast<uint16_t>(value), name);
  SYM_NODE *&root = display[level].root;
  if (search_symtab(name, root) != nullptr) {
    Error(ERR_REDEFINED_LABEL);
    return;
  }
  SYM_NODE *label = enter_symtab(name, &root);
  label->use = LABEL_ID;
  label->label_index = new_label_index();
}

// ---- Variables ------------------------------------------------------------------
// Frame of the VAR part, by depth below the top.

enum VAR_CELL {
  GROUP_LAST = 0,     // last variable of the current group
  GROUP_FIRST = 1,    // first variable of the current group
  CHAIN_LAST = 2,     // last variable of the chain so far
  CHAIN_FIRST = 3,    // first variable of the VAR part
  RUNNING_OFFSET = 4, // offset of the last variable placed
  RUNNING_TOTAL = 5,  // bytes of the variables placed
  VAR_FRAME_CELLS = 6
};

static YYSTYPE &var_cell(VAR_CELL c) { return sem_cell(c); }

// Lowest offset a local may have: the frame below bp is limited to 32767 bytes.
constexpr int32_t MIN_FRAME_OFFSET = -32767;

void action_var_part_begin() {
  sem_push(VAR_FRAME_CELLS);
  const SYM_NODE *block = current_block();
  var_cell(RUNNING_TOTAL).uval = 0;
  var_cell(RUNNING_OFFSET).ival =
      block != nullptr && block->use == FUNC_ID ? -FUNCTION_RESULT_SIZE : 0;  // below the result
  var_cell(CHAIN_FIRST).symptr = nullptr;
  var_cell(CHAIN_LAST).symptr = nullptr;
  var_cell(GROUP_FIRST).symptr = nullptr;
  var_cell(GROUP_LAST).symptr = nullptr;
}

static SYM_NODE *enter_variable(const char *name) {
  return as_data_name(enter_block_name(name), VAR_ID);
}

void action_variable_first_name() {
  SYM_NODE *v = enter_variable(yylval.sval);
  if (var_cell(CHAIN_FIRST).symptr == nullptr)
    var_cell(CHAIN_FIRST).symptr = v;
  var_cell(GROUP_FIRST).symptr = v;
  var_cell(GROUP_LAST).symptr = v;
  type_def_flag = FALSE;
}

void action_variable_next_name() {
  SYM_NODE *v = enter_variable(yylval.sval);
  var_cell(GROUP_LAST).symptr->next = v;
  var_cell(GROUP_LAST).symptr = v;
}

// Bytes a variable of type `t` takes in a frame: its size made even (a
// structure of 65535 bytes takes 65536, which no frame can hold).
static uint32_t frame_size(const TYPE_NODE *t) {
  return static_cast<uint32_t>(t->size) + (t->size & 1);
}

// The offset of the next variable of `size` bytes below `offset`. A routine's
// frame that would pass its limit gets error 84 and keeps its offset, so that
// offsets never wrap; the main program's variables are limited by its data
// segment instead.
static int16_t place_variable(int16_t offset, uint32_t size) {
  int32_t next = static_cast<int32_t>(offset) - static_cast<int32_t>(size);
  if (next >= MIN_FRAME_OFFSET)
    return static_cast<int16_t>(next);
  const SYM_NODE *block = current_block();
  if (block != nullptr && block->use != PROG_ID) {
    Error(ERR_DATA_TOO_BIG);
    return offset;
  }
  return static_cast<int16_t>(next);
}

void action_variable_group_type() {
  TYPE_NODE *t = type_or_dummy(sem_cell(0).typeptr);
  sem_pop(1);
  uint32_t size = frame_size(t);
  SYM_NODE *first = var_cell(GROUP_FIRST).symptr;
  SYM_NODE *last = var_cell(GROUP_LAST).symptr;
  for (SYM_NODE *v = first; v != nullptr; v = v == last ? nullptr : v->next) {
    int16_t offset = var_cell(RUNNING_OFFSET).ival;
    int16_t placed = place_variable(offset, size);
    v->typep = t;
    if (placed != offset)
      var_cell(RUNNING_TOTAL).uval = static_cast<uint16_t>(var_cell(RUNNING_TOTAL).uval + size);
    var_cell(RUNNING_OFFSET).ival = placed;
    v->info.tag.data.offset = static_cast<uint16_t>(placed);
  }
  if (var_cell(CHAIN_LAST).symptr != nullptr)
    var_cell(CHAIN_LAST).symptr->next = first;
  var_cell(CHAIN_LAST).symptr = last;
  var_cell(GROUP_FIRST).symptr = nullptr;
  var_cell(GROUP_LAST).symptr = nullptr;
}

void action_var_part_end() {
  SYM_NODE *block = current_block();
  if (block != nullptr) {
    block->info.tag.routine.local_ptr = var_cell(CHAIN_FIRST).symptr;
    block->info.tag.routine.total_local_sizes = var_cell(RUNNING_TOTAL).uval;
  }
  sem_pop(VAR_FRAME_CELLS);
}
