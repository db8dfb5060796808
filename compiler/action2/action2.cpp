// Action dispatcher for statements and calls. Numbers it does not handle go
// on to the expression actions.
#include "action2/action2.h"
#include "action3/action3.h"

void llaction2(int action_no, int *lookahead) {
  switch (action_no) {
  default: llaction3(action_no, lookahead); break;
  }
}
