// Procedure and function calls with their actual parameters, and the
// standard routines.
#include "action2/calls.h"

static const ACTION_ENTRY call_rows[] = {
  {0, nullptr},
};

ACTION_TABLE call_actions() { return ACTION_TABLE{call_rows, 0}; }
