// Procedure call statements and the actual parameter lists of every call:
// of declared routines, of procedural and functional parameters, and of
// the standard routines, whose arguments go to the rules of their row in
// the standard routine table.
//
// The call frame (CALL_FRAME) is the callee's with index and symbol, the
// formal parameter the next actual meets (null when the list is used up,
// and for a standard routine) and the count of actuals so far. While an
// actual is compiled its operand lies above the frame; after its
// expression the operand stays there, typed by its base type, for the
// write format actions and the end of the actual. A function call inside
// an expression keeps its own use in the callee's with index cell, which
// these actions leave alone.
#include "action2/calls.h"

#include "action1/helpers.h"
#include "action2/parameters.h"
#include "action2/std_io.h"
#include "action2/std_table.h"
#include "error/error.h"

// While an actual is compiled, its operand lies above the frame.
constexpr int ACTUAL_ABOVE_FRAME = OPERAND_CELLS;

// The callee when only its with index and symbol are on the stack (before
// the frame opens and after it closes).
static SYM_NODE *callee_on_top() { return sem_cell(0).symptr; }

// ---- 708: an identifier alone as a statement --------------------------------------

static void call_without_parameters(SYM_NODE *callee) {
  switch (callee->use) {
  case PROC_ID: case PROCPARM_ID:
    if (callee->info.tag.routine.parm_ptr != nullptr)
      return Error(ERR_INVALID_PARAMETER);
    return routine_call(callee);
  case STDPROC_ID: {
    const STD_ROUTINE *row = std_routine_of(callee);
    if (row == nullptr || row->alone == nullptr)
      return Error(ERR_INVALID_IDENTIFIER_USAGE);
    return row->alone(*row);
  }
  default:
    return Error(ERR_INVALID_IDENTIFIER_USAGE);
  }
}

void action_call_alone() {
  call_without_parameters(callee_on_top());
  sem_pop(2);
}

// ---- 488: a procedure call statement opens its frame ---------------------------------

static bool is_procedure(const SYM_NODE *idp) {
  return idp->use == PROC_ID || idp->use == STDPROC_ID || idp->use == PROCPARM_ID;
}

void action_open_call() {
  sem_push(2);
  CALL_FRAME frame = call_frame_at(0);
  frame.next_formal() = nullptr;
  frame.count() = 0;
  SYM_NODE *callee = frame.callee();
  if (!is_procedure(callee))
    Error(ERR_INVALID_IDENTIFIER_USAGE);
  if (is_routine(callee) || is_routine_parameter(callee))
    frame.next_formal() = callee->info.tag.routine.parm_ptr;
}

// ---- 490: before each actual ---------------------------------------------------------

// Error 42 comes once, at the first actual beyond the formals.
void action_before_actual() {
  CALL_FRAME frame = call_frame_at(0);
  if (const STD_ROUTINE *row = std_routine_of(frame.callee())) {
    if (frame.count() == 0)
      start_std_result(*row, frame.callee());
    variable_use = row->use;
    return;
  }
  const SYM_NODE *formal = frame.next_formal();
  if (formal != nullptr) {
    variable_use = use_for_formal(formal);
    return;
  }
  if (frame.count() == formal_count(frame.callee()))
    Error(ERR_WRONG_PARAMETER_COUNT);
  variable_use = EXPR_USE;
}

// ---- 492: after each actual's expression ---------------------------------------------

void action_after_actual() {
  OPERAND actual = operand_at(0);
  CALL_FRAME frame = call_frame_at(ACTUAL_ABOVE_FRAME);
  frame.count()++;
  if (const STD_ROUTINE *row = std_routine_of(frame.callee())) {
    STD_ARGUMENT arg = {frame.count(), base_type(actual.type()), actual.kind(),
                        actual.symbol(), frame.callee()};
    row->argument(*row, arg);
  } else if (const SYM_NODE *formal = frame.next_formal()) {
    pass_actual(formal, actual);
    frame.next_formal() = formal->next;
  }
  actual.type() = base_type(actual.type());
}

// ---- 662, 666, 674, 676: field width and precision --------------------------------------

// The row of a WRITE or WRITELN callee, or null.
static const STD_ROUTINE *writing_routine(CALL_FRAME frame) {
  const STD_ROUTINE *row = std_routine_of(frame.callee());
  return row != nullptr && row->formats ? row : nullptr;
}

static TYPE_NODE *pop_format() {
  TYPE_NODE *format = operand_at(0).type();
  sem_pop(OPERAND_CELLS);
  return format;
}

void action_width_given() {
  TYPE_NODE *width = pop_format();
  CALL_FRAME frame = call_frame_at(ACTUAL_ABOVE_FRAME);
  if (const STD_ROUTINE *row = writing_routine(frame))
    write_width_given(*row, frame, operand_at(0), width);
  else
    Error(ERR_SYNTAX);
}

void action_width_absent() {
  CALL_FRAME frame = call_frame_at(ACTUAL_ABOVE_FRAME);
  if (writing_routine(frame) != nullptr)
    write_width_absent(frame, operand_at(0));
}

// The width of an argument of another routine has been refused already.
void action_precision_given() {
  TYPE_NODE *precision = pop_format();
  CALL_FRAME frame = call_frame_at(ACTUAL_ABOVE_FRAME);
  if (const STD_ROUTINE *row = writing_routine(frame))
    write_precision_given(*row, frame, operand_at(0), precision);
}

void action_precision_absent() {
  CALL_FRAME frame = call_frame_at(ACTUAL_ABOVE_FRAME);
  if (writing_routine(frame) != nullptr)
    write_precision_absent(frame, operand_at(0));
}

// ---- 562: the end of an actual ---------------------------------------------------------

void action_end_actual() {
  CALL_FRAME frame = call_frame_at(ACTUAL_ABOVE_FRAME);
  if (writing_routine(frame) != nullptr)
    write_item(frame, operand_at(0));
  sem_pop(OPERAND_CELLS);
}

// ---- 494: the end of the list ------------------------------------------------------------

static void end_std_list(const STD_ROUTINE &row, int count) {
  // A routine that takes no argument was refused at its first one.
  if (row.counts != ANY_COUNT && row.counts != 0 && count != row.counts)
    Error(ERR_WRONG_PARAMETER_COUNT);
  if (row.end != nullptr)
    row.end(row);
}

void action_end_list() {
  CALL_FRAME frame = call_frame_at(0);
  if (const STD_ROUTINE *row = std_routine_of(frame.callee()))
    end_std_list(*row, frame.count());
  else if (frame.next_formal() != nullptr)
    Error(ERR_WRONG_PARAMETER_COUNT);
  sem_pop(2);
}

// ---- 422 and 424: the call, and the end of the statement -------------------------------

void action_call() {
  SYM_NODE *callee = callee_on_top();
  if (is_routine(callee) || is_routine_parameter(callee))
    routine_call(callee);
}

void action_end_call_statement() { sem_pop(2); }
