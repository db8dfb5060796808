// Semantic actions of statements and calls; second link of the dispatch chain.
#pragma once

void llaction2(int action_no, int *lookahead);
