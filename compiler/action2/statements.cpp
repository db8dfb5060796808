// Statements: the statement framework, assignment, labels and goto; the
// structured statements; the WITH statement.
#include "action2/statements.h"

static const ACTION_ENTRY statement_rows[] = {
  {0, nullptr},
};

ACTION_TABLE statement_actions() { return ACTION_TABLE{statement_rows, 0}; }
