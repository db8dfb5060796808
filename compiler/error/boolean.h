// The flag type of the whole compiler. It lives in the lowest module, so that
// every module can use it.
#pragma once

#include <cstdint>

enum BOOLEAN : int16_t { FALSE = 0, TRUE = 1 };
