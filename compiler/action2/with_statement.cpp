// The WITH statement. Each record's address is computed once and kept in a
// hidden word of the frame (the slot of its WITH-stack entry), and the
// record's field tree is entered on the WITH stack, where the identifier
// lookup searches before the scopes, innermost entry first. At the end of
// the statement the stack is cut back to where it stood before it.
//
// with_mark_ptr is the last entry of the innermost WITH statement whose body
// is being compiled, and the with_mark of each statement's last entry holds
// the with_mark_ptr that was current before it: together they chain the
// open statements. A statement whose records were all refused enters
// nothing, and leaves the stack and the chain as they were: its WITH_FRAME
// says whether it entered any record.
#include "action2/statement_actions.h"

#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"

// <unlabelled-statement> :
//     WITH #700 #1242 id <selector-option> #926 <with-variable-list-tail> #928
//       DO #66 <statement> #77 #932 .
// <with-variable-list-tail> : "," #700 #1242 id <selector-option> #926 <with-variable-list-tail> .

// One record variable, its operand cells on top and its address on the
// machine stack.
void action_with_record() {
  TYPE_NODE *record = base_type(top_frame<OPERAND>().type());
  if (record->form != RECORD_FORM) {
    Error(ERR_INVALID_RECORD);
  } else if (with_stack_top + 1 >= WITH_STACK_SIZE) {
    Error(ERR_WITH_TOO_DEEP);
  } else {
    int16_t k = ++with_stack_top;
    ws[k].with_stack = record->tag.record.field_symtab;
    assembler("\tpop\tax");
    gen_number_line("\tmov\tWORD PTR [bp-", with_slot_displacement(k), "],ax");
  }
  pop_frame<OPERAND>();
}

// Before DO: the entries above with_mark_ptr are this statement's records.
void action_with_body() {
  bool entered = with_stack_top > with_mark_ptr;
  push_frame<WITH_FRAME>().entered() = entered;
  if (!entered)
    return;
  ws[with_stack_top].with_mark = with_mark_ptr;
  with_mark_ptr = with_stack_top;
  if (with_stack_top > max_with_stack_top)
    max_with_stack_top = with_stack_top;
}

void action_with_end() {
  bool entered = top_frame<WITH_FRAME>().entered() != 0;
  pop_frame<WITH_FRAME>();
  if (!entered)
    return;
  with_mark_ptr = ws[with_stack_top].with_mark;
  with_stack_top = with_mark_ptr;
}
