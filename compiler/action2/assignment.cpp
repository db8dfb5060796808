// What every statement shares and the assignment statement: the switch of
// variable_use between a target and a value, the address of a target named
// by an identifier alone (a variable, a field reached through WITH, or the
// result of the function being compiled), and the checked store of an
// ASSIGNMENT_FRAME.
#include "action2/statement_actions.h"

#include "action1/checks.h"
#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "symtab/symtab.h"

// <unlabelled-statement> :
//     #700 #1242 id <identifier-statement-tail>
//   | WITH #700 #1242 id <selector-option> #926 <with-variable-list-tail> #928
//       DO #66 <statement> #77 #932 .
// <with-variable-list-tail> : "," #700 #1242 id <selector-option> #926 <with-variable-list-tail> .
void action_target_use() { variable_use = TARGET_USE; }

// <unlabelled-statement> :
//     #448 #704 WHILE <expression> #452 DO #66 <statement> #77 #456
//   | #450 REPEAT #66 <statement-sequence> #77 #704 UNTIL <expression> #459
//   | FOR #460 id #704 ":=" <expression> #462 #704 <for-direction> <expression> #464
//       DO #66 <statement> #77 #466
//   | #467 #704 IF <expression> #452 THEN #66 <statement> #77 <else-part> #468
//   | #704 CASE <expression> #910 OF <case-list-element> <case-list-element-tail> #916 END .
// <identifier-statement-tail> : <selector-option> #704 ":=" <expression> #706 .
void action_expression_use() {
  variable_use = EXPR_USE;
  gen_expression_line();
}

// <identifier-statement-tail> : <selector-option> #704 ":=" <expression> #706 .
// <selector-option> : <selector-part> | #710 .

// The result of a function is assigned inside its body (level F, one below
// the function's own symbol) or inside a routine nested in it: from there bp
// is walked up the static chain to the function's frame.
//
// Its body is open exactly when the display entry of level F belongs to the
// function: a routine declared beside the function (or nested in such a
// routine) has an entry of level F too, owned by itself, and a function's
// result is no business of the main program or of its siblings.
static bool inside_function(const SYM_NODE *function) {
  int body_level = function->level + 1;
  return body_level <= level && display[body_level].block_id == function;
}

static void gen_push_result_address(const SYM_NODE *function) {
  int body_level = function->level + 1;
  bool outer = body_level != level;
  if (outer)
    enter_outer_frame(body_level);
  assembler("\tlea\tax,[bp-4]\t;RETURN VALUE");
  if (outer)
    leave_outer_frame();
  assembler("\tpush\tax");
}

static void push_function_result(OPERAND target) {
  SYM_NODE *function = target.symbol();
  if (!inside_function(function)) {
    Error(ERR_INVALID_IDENTIFIER_USAGE);   // assigned outside its own body
    return;
  }
  gen_push_result_address(function);
}

// The identifier action left the target's with index and symbol; this
// completes its operand cells and pushes its address.
void action_target_address() {
  OPERAND target = widen_top_frame<OPERAND, IDENTIFIER>();
  SYM_NODE *idp = target.symbol();
  target.kind() = VARIABLE;
  target.type() = idp->typep != nullptr ? idp->typep : &dummy_type;
  switch (idp->use) {
  case VAR_ID:
    check_for_id(idp);
    gen_push_address(idp, target.with_index());
    break;
  case UNDEFINED: case FIELD_ID: case TAG_ID: case VALPARM_ID: case VARPARM_ID:
    gen_push_address(idp, target.with_index());
    break;
  case FUNC_ID:
    push_function_result(target);
    break;
  default:   // a label, constant, type, routine, routine parameter or program
    Error(ERR_INVALID_IDENTIFIER_USAGE);
    target.type() = &dummy_type;
    break;
  }
}

void action_assign() {
  ASSIGNMENT_FRAME frame = top_frame<ASSIGNMENT_FRAME>();
  assignment(frame.target().type(), frame.value().type());
  pop_frame<ASSIGNMENT_FRAME>();
}
