// Procedure and function calls with their actual parameters, and the
// standard routines (input and output, and the others).
#pragma once

#include "action1/action_table.h"

ACTION_TABLE call_actions();
