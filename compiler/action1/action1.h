// Semantic actions of program structure and declarations; first link of the
// action dispatch chain called by the generated parse driver.
#pragma once

extern "C" void llaction(int action_no, int *lookahead);

// Every action is a function of its own, a case of one of the three
// dispatchers (llaction, llaction2, llaction3), and stays out of line: a
// dispatcher whose switch took in its actions' code would save and restore
// registers for them on every number it sees, also on the numbers it only
// passes on to the next dispatcher, as most numbers are.
//
// Above each group of actions stand the rules of grammar/pascal.grm in which
// they stand, as the grammar writes them: a whole rule where it fits on a
// line, else the alternatives that hold the group's actions.
#define ACTION [[gnu::noinline]]

// The second link, the statement actions' dispatcher (action2), to which
// llaction passes the numbers it does not handle. It is declared here, below
// its own module, as the generated driver declares llaction.
void llaction2(int action_no, int *lookahead);
