// Semantic actions of expressions; last link of the dispatch chain.
#pragma once

void llaction3(int action_no, int *lookahead);
