// Semantic actions of program structure and declarations; first link of the
// action dispatch chain called by the generated parse driver.
#pragma once

extern "C" void llaction(int action_no, int *lookahead);

// The second link, the statement actions' dispatcher (action2), to which
// llaction passes the numbers it does not handle. It is declared here, below
// its own module, as the generated driver declares llaction.
void llaction2(int action_no, int *lookahead);
