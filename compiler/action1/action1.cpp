// Action dispatcher for program structure and declarations. Numbers it does
// not handle go on to the statement actions.
#include "action1/action1.h"
#include "action2/action2.h"

extern "C" void llaction(int action_no, int *lookahead) {
  switch (action_no) {
  default: llaction2(action_no, lookahead); break;
  }
}
