// The run-time library's assembly texts (runtime/*.asm), built into asm86.
#pragma once
#include <vector>

struct LibraryText {
  const char* name;  // as in messages: runtime/NAME.asm
  const char* text;
};

const std::vector<LibraryText>& library_texts();
