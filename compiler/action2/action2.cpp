// Action dispatcher for statements and calls. Numbers it does not handle go
// on to the expression actions.
#include "action1/action1.h"

#include "action2/calls.h"
#include "action2/statements.h"
#include "action3/action3.h"

void llaction2(int action_no, int *lookahead) {
  if (dispatch_action(statement_actions(), action_no, lookahead)) return;
  if (dispatch_action(call_actions(), action_no, lookahead)) return;
  llaction3(action_no, lookahead);
}
