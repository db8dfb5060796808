// Expressions: variable access and selectors, operators, factors and
// function calls, set constructors.
#pragma once

#include "action1/action_table.h"

ACTION_TABLE expression_actions();
