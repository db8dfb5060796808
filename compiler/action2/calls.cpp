// Procedure call statements and the actual parameter lists of every call:
// of declared routines, of procedural and functional parameters, and of
// the standard routines, whose arguments go to the rules of their row in
// the standard routine table.
//
// A call keeps a CALL_FRAME. While an actual is compiled its operand lies
// above the frame; after its expression the operand stays there (the
// ACTUAL_FRAME), typed by its base type, for the write format actions and
// the end of the actual. A function call inside an expression keeps its own
// use in the callee's with index cell, which these actions leave alone.
#include "action2/calls.h"

#include "action1/helpers.h"
#include "action2/parameters.h"
#include "action2/std_io.h"
#include "action2/std_table.h"
#include "error/error.h"
#include "scanner/scanner.h"

// The callee when only its with index and symbol are on the stack (before
// the frame opens and after it closes).
static SYM_NODE *callee_on_top() { return top_frame<IDENTIFIER>().symbol(); }

// ---- 708: an identifier alone as a statement --------------------------------------
// <identifier-statement-tail> : #708 .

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
  pop_frame<IDENTIFIER>();
}

// ---- 488: a procedure call statement opens its frame ---------------------------------
// <identifier-statement-tail> : #488 <actual-parameter-list> #424 .

static bool is_procedure(const SYM_NODE *idp) {
  return idp->use == PROC_ID || idp->use == STDPROC_ID || idp->use == PROCPARM_ID;
}

void action_open_call() {
  CALL_FRAME frame = widen_top_frame<CALL_FRAME, IDENTIFIER>();
  frame.next_formal() = nullptr;
  frame.count() = 0;
  SYM_NODE *callee = frame.callee();
  if (!is_procedure(callee))
    Error(ERR_INVALID_IDENTIFIER_USAGE);
  if (is_routine(callee) || is_routine_parameter(callee))
    frame.next_formal() = callee->info.tag.routine.parm_ptr;
}

// ---- 490: before each actual ---------------------------------------------------------
// <actual-parameter-list> :
//     "(" #490 <actual-parameter> <actual-parameter-list-tail> #494 ")" #422 .
// <actual-parameter-list-tail> : #490 "," <actual-parameter> <actual-parameter-list-tail> | @ .

// The number of the first token of the actual at `position`: the lookahead
// of the first actual, the token after the comma of the others.
static int32_t first_token_of_actual(int position) {
  return position == 1 ? token_serial : token_serial + 1;
}

// Error 42 comes once, at the first actual beyond the formals.
void action_before_actual() {
  CALL_FRAME frame = top_frame<CALL_FRAME>();
  if (const STD_ROUTINE *row = std_routine_of(frame.callee())) {
    int position = frame.count() + 1;
    if (position == 1)
      start_std_result(*row, frame.callee());
    variable_use = std_argument_use(*row, position);
    if (row->start != nullptr)
      row->start(*row, position, first_token_of_actual(position));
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
// <actual-parameter> : <expression> #492 <write-width> #562 .

void action_after_actual() {
  ACTUAL_FRAME item = top_frame<ACTUAL_FRAME>();
  OPERAND actual = item.actual();
  CALL_FRAME frame = item.call();
  frame.count()++;
  if (const STD_ROUTINE *row = std_routine_of(frame.callee())) {
    STD_ARGUMENT arg = {frame.count(), base_type(actual.type()), actual.type(), actual.kind(),
                        actual.symbol(), frame.callee()};
    row->argument(*row, arg);
  } else if (const SYM_NODE *formal = frame.next_formal()) {
    pass_actual(formal, actual);
    frame.next_formal() = formal->next;
  }
  actual.type() = base_type(actual.type());
}

// ---- 662, 666, 674, 676: field width and precision --------------------------------------
// <write-width> : ":" <expression> #662 <write-fraction> | #666 .
// <write-fraction> : ":" <expression> #674 | #676 .

// The row of a WRITE or WRITELN callee, or null.
static const STD_ROUTINE *writing_routine(CALL_FRAME frame) {
  const STD_ROUTINE *row = std_routine_of(frame.callee());
  return row != nullptr && row->formats ? row : nullptr;
}

static TYPE_NODE *pop_format() {
  TYPE_NODE *format = top_frame<OPERAND>().type();
  pop_frame<OPERAND>();
  return format;
}

void action_width_given() {
  TYPE_NODE *width = pop_format();
  ACTUAL_FRAME item = top_frame<ACTUAL_FRAME>();
  if (const STD_ROUTINE *row = writing_routine(item.call()))
    write_width_given(*row, item.call(), item.actual(), width);
  else
    Error(ERR_SYNTAX);
}

void action_width_absent() {
  ACTUAL_FRAME item = top_frame<ACTUAL_FRAME>();
  if (writing_routine(item.call()) != nullptr)
    write_width_absent(item.call(), item.actual());
}

// The width of an argument of another routine has been refused already.
void action_precision_given() {
  TYPE_NODE *precision = pop_format();
  ACTUAL_FRAME item = top_frame<ACTUAL_FRAME>();
  if (const STD_ROUTINE *row = writing_routine(item.call()))
    write_precision_given(*row, item.call(), item.actual(), precision);
}

void action_precision_absent() {
  ACTUAL_FRAME item = top_frame<ACTUAL_FRAME>();
  if (writing_routine(item.call()) != nullptr)
    write_precision_absent(item.call(), item.actual());
}

// ---- 562: the end of an actual ---------------------------------------------------------
// <actual-parameter> : <expression> #492 <write-width> #562 .

void action_end_actual() {
  ACTUAL_FRAME item = top_frame<ACTUAL_FRAME>();
  if (writing_routine(item.call()) != nullptr)
    write_item(item.call(), item.actual());
  pop_frame<OPERAND>();
}

// ---- 494: the end of the list ------------------------------------------------------------
// <actual-parameter-list> :
//     "(" #490 <actual-parameter> <actual-parameter-list-tail> #494 ")" #422 .

static void end_std_list(const STD_ROUTINE &row, int count) {
  // A routine that takes no argument was refused at its first one.
  if (row.counts != ANY_COUNT && row.counts != 0 && count != row.counts)
    Error(ERR_WRONG_PARAMETER_COUNT);
  if (row.end != nullptr)
    row.end(row);
}

void action_end_list() {
  CALL_FRAME frame = top_frame<CALL_FRAME>();
  if (const STD_ROUTINE *row = std_routine_of(frame.callee()))
    end_std_list(*row, frame.count());
  else if (frame.next_formal() != nullptr)
    Error(ERR_WRONG_PARAMETER_COUNT);
  narrow_top_frame<CALL_FRAME, IDENTIFIER>();
}

// ---- 422 and 424: the call, and the end of the statement -------------------------------
// <actual-parameter-list> :
//     "(" #490 <actual-parameter> <actual-parameter-list-tail> #494 ")" #422 .
// <identifier-statement-tail> : #488 <actual-parameter-list> #424 .

void action_call() {
  SYM_NODE *callee = callee_on_top();
  if (is_routine(callee) || is_routine_parameter(callee))
    routine_call(callee);
}

void action_end_call_statement() { pop_frame<IDENTIFIER>(); }
