// Semantic actions of expressions; last link of the dispatch chain.
#pragma once

void llaction3(int action_no, int *lookahead);

// Gives the records of the set accumulator's users room for the semantic
// stack of the capacities in use; called once, after they are chosen.
void size_accumulator_holders();
