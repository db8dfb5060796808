// Statements: the statement framework, assignment, labels and goto; the
// structured statements (IF, WHILE, REPEAT, FOR, CASE); the WITH statement.
#pragma once

#include "action1/action_table.h"

ACTION_TABLE statement_actions();
