// Semantic actions of program structure and declarations; first link of the
// action dispatch chain called by the generated parse driver.
#pragma once

extern "C" void llaction(int action_no, int *lookahead);
