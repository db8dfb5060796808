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
// <label-list> : #176 uinteger <label-list-tail> .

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
// <variable-declaration-part> : VAR #514 <variable-declaration> #516 | @ .
// <variable-declaration> :
//     #99 <variable-identifier-list> ":" <type-denoter> #526 ";" <variable-declaration-tail> .
// <variable-identifier-list> : #532 id <variable-identifier-list-tail> .
// <variable-identifier-list-tail> : "," #540 id <variable-identifier-list-tail> | @ .

static VAR_FRAME var_frame() { return top_frame<VAR_FRAME>(); }

// Lowest offset a local may have: the frame below bp is limited to 32767 bytes.
constexpr int32_t MIN_FRAME_OFFSET = -32767;

void action_var_part_begin() {
  VAR_FRAME frame = push_frame<VAR_FRAME>();
  const SYM_NODE *block = current_block();
  frame.total_size() = 0;
  bool function = block != nullptr && block->use == FUNC_ID;
  frame.offset() = function ? -FUNCTION_RESULT_SIZE : 0;   // below the result
  frame.chain_first() = nullptr;
  frame.chain_last() = nullptr;
  frame.group_first() = nullptr;
  frame.group_last() = nullptr;
}

static SYM_NODE *enter_variable(const char *name) {
  return as_data_name(enter_block_name(name), VAR_ID);
}

void action_variable_first_name() {
  SYM_NODE *v = enter_variable(yylval.sval);
  VAR_FRAME frame = var_frame();
  if (frame.chain_first() == nullptr)
    frame.chain_first() = v;
  frame.group_first() = v;
  frame.group_last() = v;
  type_def_flag = FALSE;
}

void action_variable_next_name() {
  SYM_NODE *v = enter_variable(yylval.sval);
  VAR_FRAME frame = var_frame();
  frame.group_last()->next = v;
  frame.group_last() = v;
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
  TYPE_NODE *t = take_denoted_type();
  VAR_FRAME frame = var_frame();
  uint32_t size = frame_size(t);
  SYM_NODE *first = frame.group_first();
  SYM_NODE *last = frame.group_last();
  for (SYM_NODE *v = first; v != nullptr; v = v == last ? nullptr : v->next) {
    int16_t offset = frame.offset();
    int16_t placed = place_variable(offset, size);
    v->typep = t;
    if (placed != offset)
      frame.total_size() = static_cast<uint16_t>(frame.total_size() + size);
    frame.offset() = placed;
    v->info.tag.data.offset = static_cast<uint16_t>(placed);
  }
  if (frame.chain_last() != nullptr)
    frame.chain_last()->next = first;
  frame.chain_last() = last;
  frame.group_first() = nullptr;
  frame.group_last() = nullptr;
}

void action_var_part_end() {
  VAR_FRAME frame = var_frame();
  SYM_NODE *block = current_block();
  if (block != nullptr) {
    block->info.tag.routine.local_ptr = frame.chain_first();
    block->info.tag.routine.total_local_sizes = frame.total_size();
  }
  pop_frame<VAR_FRAME>();
}
