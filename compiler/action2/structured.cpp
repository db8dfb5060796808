// The IF, WHILE and REPEAT statements: compare-and-jump code around their
// nested statements. A condition's value is in ax (0 or 1) when the action
// after it runs; each statement keeps its jump labels in its frame (IF_FRAME,
// WHILE_FRAME, REPEAT_FRAME) while its parts are parsed.
#include "action2/statement_actions.h"

#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "symtab/symtab.h"

void gen_label_line(LABEL_NUMBER label) { gen_number_line("$L_", label, ":"); }
void gen_jump_line(LABEL_NUMBER label) { gen_number_line("\tjmp\t$L_", label); }

// Error 41 unless the condition on top is boolean; pops its operand.
static void take_condition() {
  if (top_frame<OPERAND>().type() != boolean_typep)
    Error(ERR_REQUIRE_BOOLEAN);
  pop_frame<OPERAND>();
}

// Goes on at `true_label` when ax holds true, else jumps to `false_label`.
static void gen_branch_on_true(LABEL_NUMBER true_label, LABEL_NUMBER false_label) {
  assembler("\tcmp\tax,1h");
  gen_number_line("\tje\t$L_", true_label);
  gen_jump_line(false_label);
  gen_label_line(true_label);
}

// <unlabelled-statement> :
//     #448 #704 WHILE <expression> #452 DO #66 <statement> #77 #456
//   | #467 #704 IF <expression> #452 THEN #66 <statement> #77 <else-part> #468 .
// The condition of a WHILE or IF: its false label goes to the frame's top.
void action_condition_test() {
  LABEL_NUMBER true_label = new_label_index();
  LABEL_NUMBER false_label = new_label_index();
  take_condition();
  gen_branch_on_true(true_label, false_label);
  top_frame<CONDITION_EXIT>().false_label() = false_label;
}

// Writes a new loop label; returns it.
static LABEL_NUMBER gen_loop_label() {
  LABEL_NUMBER loop_label = new_label_index();
  gen_label_line(loop_label);
  return loop_label;
}

// ---- WHILE --------------------------------------------------------------------
// <unlabelled-statement> : #448 #704 WHILE <expression> #452 DO #66 <statement> #77 #456 .

void action_while_start() {
  LABEL_NUMBER loop_label = gen_loop_label();
  push_frame<WHILE_FRAME>().loop_label() = loop_label;
}

void action_while_end() {
  WHILE_FRAME frame = top_frame<WHILE_FRAME>();
  gen_jump_line(frame.loop_label());
  gen_label_line(frame.exit_label());
  pop_frame<WHILE_FRAME>();
}

// ---- IF -------------------------------------------------------------------------
// <unlabelled-statement> :
//     #467 #704 IF <expression> #452 THEN #66 <statement> #77 <else-part> #468 .
// <else-part> : #478 ELSE #66 <statement> #77 | @ .

void action_if_start() { push_frame<IF_FRAME>(); }

void action_else() {
  LABEL_NUMBER end_label = new_label_index();
  gen_jump_line(end_label);
  IF_FRAME frame = top_frame<IF_FRAME>();
  gen_label_line(frame.pending_label());
  frame.pending_label() = end_label;
}

void action_if_end() {
  gen_label_line(top_frame<IF_FRAME>().pending_label());
  pop_frame<IF_FRAME>();
}

// ---- REPEAT ---------------------------------------------------------------------
// <unlabelled-statement> : #450 REPEAT #66 <statement-sequence> #77 #704 UNTIL <expression> #459 .

void action_repeat_start() {
  LABEL_NUMBER loop_label = gen_loop_label();
  push_frame<REPEAT_FRAME>().loop_label() = loop_label;
}

void action_repeat_end() {
  LABEL_NUMBER exit_label = new_label_index();
  take_condition();
  gen_branch_on_true(exit_label, top_frame<REPEAT_FRAME>().loop_label());
  pop_frame<REPEAT_FRAME>();
}
