// Action dispatcher for expressions. A number no dispatcher handles does nothing.
#include "action3/action3.h"

void llaction3(int action_no, int *lookahead) {
  (void)lookahead;
  switch (action_no) {
  default: break;
  }
}
