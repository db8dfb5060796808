// The partial set of a set constructor kept safe while an element uses the
// set accumulator itself.
//
// One record a constructor being compiled, and one a call of a declared
// function made while a constructor is the innermost record: the call's
// record shields the constructor from everything compiled inside the call
// (which saves and restores the partial set around the call as a whole).
//
// A constructor's partial set is saved on the machine stack ("\tsub\tsp,32",
// "\tcall\t_push_sx") just before the first set value of an element is put
// into the accumulator. In a valid element every such set value ends in a
// relation (IN or a set comparison), the innermost relation around it: the
// first relation to end whose left operand lies below the cell where the set
// value began. That relation's test is made with the saved set on the stack,
// and then the partial set is loaded back from the stack and the stack
// dropped.
#include "action3/expression_actions.h"

#include <cstdint>

#include "action3/action3.h"
#include "error/error.h"
#include "error/messages.h"

enum HOLDER_KIND : int16_t { CONSTRUCTOR_HOLDER, CALL_HOLDER };

struct ACCUMULATOR_HOLDER {
  HOLDER_KIND kind;
  // A constructor: the first semantic-stack cell of the set value for
  // which its partial set was saved, -1 while the partial set is in the
  // accumulator. A call: the first cell of its frame.
  int32_t cell;
  // A constructor: bytes of the machine stack under the saved set that
  // belong to the set value's own access (the address of a selected set).
  int16_t under;
  bool saved;   // a call: it saved the partial set
};

// Every record stands for at least four semantic-stack cells.
static int holder_limit() { return capacity->sem_cells / OPERAND::CELLS; }
static ACCUMULATOR_HOLDER dos_holders[dos_capacities.sem_cells / OPERAND::CELLS];
static ACCUMULATOR_HOLDER *holders = dos_holders;
static int holder_count = 0;

void size_accumulator_holders() { holders = stack_cells(dos_holders, holder_limit()); }

static ACCUMULATOR_HOLDER *innermost_holder() {
  return holder_count > 0 ? &holders[holder_count - 1] : nullptr;
}

static void push_holder(ACCUMULATOR_HOLDER holder) {
  if (holder_count == holder_limit())
    FatalError(FATAL_SEM_OVERFLOW);
  holders[holder_count++] = holder;
}

static void pop_holder() {
  if (holder_count > 0)
    holder_count--;
}

// The constructor whose partial set is in the accumulator now, or null.
static ACCUMULATOR_HOLDER *live_constructor() {
  ACCUMULATOR_HOLDER *h = innermost_holder();
  if (h == nullptr || h->kind != CONSTRUCTOR_HOLDER || h->cell >= 0)
    return nullptr;
  return h;
}

static void gen_save_partial_set() { gen_push_value(empty_set_typep); }

// Loads the saved set back into the accumulator and drops `dropped` bytes
// of the machine stack, keeping ax (and dx when `keep_dx`).
static void gen_restore_partial_set(bool keep_dx, int dropped) {
  if (keep_dx)
    assembler("\tpush\tdx");
  assembler("\tpush\tax");
  assembler("\tmov\tax,sp");
  gen_number_line("\tadd\tax,", keep_dx ? 4 : 2);
  assembler("\tpush\tax");
  gen_call(RTL_load_sx);
  assembler("\tpop\tax");
  if (keep_dx)
    assembler("\tpop\tdx");
  gen_number_line("\tadd\tsp,", dropped);
}

// ---- Constructors --------------------------------------------------------------

void accumulator_constructor_begin() {
  push_holder(ACCUMULATOR_HOLDER{CONSTRUCTOR_HOLDER, -1, 0, false});
}

void accumulator_constructor_end() { pop_holder(); }

void accumulator_element_end() {
  ACCUMULATOR_HOLDER *h = innermost_holder();
  if (h != nullptr && h->kind == CONSTRUCTOR_HOLDER)
    h->cell = -1;
}

// ---- Set values inside an element -------------------------------------------------

// Saves a live partial set for the set value of `value`, with `under` bytes
// of that value's access left under it; false when there is nothing to save.
static bool save_for_set_value(OPERAND value, int under) {
  ACCUMULATOR_HOLDER *h = live_constructor();
  if (h == nullptr)
    return false;
  gen_save_partial_set();
  h->cell = first_cell(value);
  h->under = static_cast<int16_t>(under);
  return true;
}

void accumulator_before_set_value(OPERAND value) { save_for_set_value(value, 0); }

bool accumulator_saving_for_selected_set(OPERAND value) {
  return save_for_set_value(value, 2);   // the component's address
}

bool accumulator_saved_for_relation(OPERAND left) {
  ACCUMULATOR_HOLDER *h = innermost_holder();
  return h != nullptr && h->kind == CONSTRUCTOR_HOLDER && h->cell >= 0 &&
         first_cell(left) < h->cell;
}

void gen_relation_with_saved_set(RTL_ROUTINE routine, bool element_under_saved_set) {
  ACCUMULATOR_HOLDER *h = innermost_holder();
  int saved_bytes = SET_SIZE + h->under;
  if (element_under_saved_set) {
    assembler("\tmov\tbx,sp");
    gen_number_line("\tpush\tWORD PTR [bx+", saved_bytes, "]");
  }
  gen_call(routine);
  gen_restore_partial_set(false, saved_bytes + (element_under_saved_set ? 2 : 0));
  h->cell = -1;
}

// ---- Calls of declared functions ----------------------------------------------------

void accumulator_call_begin(CALL_FRAME call) {
  ACCUMULATOR_HOLDER *h = innermost_holder();
  if (h == nullptr || h->kind != CONSTRUCTOR_HOLDER)
    return;
  bool saving = h->cell < 0;
  if (saving)
    gen_save_partial_set();
  push_holder(ACCUMULATOR_HOLDER{CALL_HOLDER, first_cell(call), 0, saving});
}

void accumulator_call_end(IDENTIFIER callee) {
  ACCUMULATOR_HOLDER *h = innermost_holder();
  if (h == nullptr || h->kind != CALL_HOLDER || h->cell != first_cell(callee))
    return;
  bool saved = h->saved;
  pop_holder();
  if (saved)
    gen_restore_partial_set(true, SET_SIZE);
}

void gen_call_keeping_accumulator(SYM_NODE *callee) {
  bool saving = live_constructor() != nullptr;
  if (saving)
    gen_save_partial_set();
  routine_call(callee);
  if (saving)
    gen_restore_partial_set(true, SET_SIZE);
}
