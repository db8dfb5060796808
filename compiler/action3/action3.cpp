// Action dispatcher for expressions. A number no dispatcher handles does nothing.
#include "action3/action3.h"

#include "action3/expressions.h"

void llaction3(int action_no, int *lookahead) {
  dispatch_action(expression_actions(), action_no, lookahead);
}
