// The IF, WHILE and REPEAT statements: compare-and-jump code around their
// nested statements. A condition's value is in ax (0 or 1) when the action
// after it runs; each statement keeps its jump labels in cells on the
// semantic stack while its parts are parsed.
//
// Frames, by depth below the top while the statement is open:
//   WHILE   [1] loop label, [0] exit label
//   IF      [0] the false label, after ELSE the end label
//   REPEAT  [0] loop label
#include "action2/statement_actions.h"

#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "symtab/symtab.h"

void gen_label_line(int16_t label) { gen_number_line("$L_", label, ":"); }
void gen_jump_line(int16_t label) { gen_number_line("\tjmp\t$L_", label); }

// Error 41 unless the condition on top is boolean; pops its operand cells.
static void take_condition() {
  if (operand_at(0).type() != boolean_typep)
    Error(ERR_REQUIRE_BOOLEAN);
  sem_pop(OPERAND_CELLS);
}

// Goes on at `true_label` when ax holds true, else jumps to `false_label`.
static void gen_branch_on_true(int16_t true_label, int16_t false_label) {
  assembler("\tcmp\tax,1h");
  gen_number_line("\tje\t$L_", true_label);
  gen_jump_line(false_label);
  gen_label_line(true_label);
}

// The condition of a WHILE or IF: its false label goes to the frame's top.
void action_condition_test() {
  int16_t true_label = new_label_index();
  int16_t false_label = new_label_index();
  take_condition();
  gen_branch_on_true(true_label, false_label);
  sem_cell(0).ival = false_label;
}

// ---- WHILE --------------------------------------------------------------------

// Writes a new loop label and opens a frame of `cells` cells, the lowest
// holding the label.
static void open_loop_frame(int cells) {
  int16_t loop_label = new_label_index();
  gen_label_line(loop_label);
  sem_push(cells);
  sem_cell(cells - 1).ival = loop_label;
}

void action_while_start() { open_loop_frame(2); }

void action_while_end() {
  gen_jump_line(sem_cell(1).ival);
  gen_label_line(sem_cell(0).ival);
  sem_pop(2);
}

// ---- IF -------------------------------------------------------------------------

void action_if_start() { sem_push(1); }

void action_else() {
  int16_t end_label = new_label_index();
  gen_jump_line(end_label);
  gen_label_line(sem_cell(0).ival);
  sem_cell(0).ival = end_label;
}

void action_if_end() {
  gen_label_line(sem_cell(0).ival);
  sem_pop(1);
}

// ---- REPEAT ---------------------------------------------------------------------

void action_repeat_start() { open_loop_frame(1); }

void action_repeat_end() {
  int16_t exit_label = new_label_index();
  take_condition();
  gen_branch_on_true(exit_label, sem_cell(0).ival);
  sem_pop(1);
}
