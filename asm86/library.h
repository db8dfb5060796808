// The run-time library's assembly texts (runtime/*.asm), built into asm86.
#pragma once
#include <vector>

struct LIBRARY_TEXT {
  const char* name;  // as in messages: runtime/NAME.asm
  const char* text;
};

const std::vector<LIBRARY_TEXT>& library_texts();
