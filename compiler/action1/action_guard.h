// The guard every action passes before it is dispatched.
#pragma once

// FALSE when the action reads the value of the token after it and the
// lookahead is not that token; every action goes through this test once,
// before it is dispatched.
bool action_fits_lookahead(int action_no, int lookahead);
