// The 8086 encoder: turns one instruction, as the reader hands it over,
// into its machine code bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "isa.h"

// Where the code of each instruction lies: the byte offset in _TEXT of
// instruction number n is offsets[n - FIRST_CODE]; the number after the last
// instruction stands for the end of the code.
struct CODE_MAP {
  std::vector<uint32_t> offsets;
  uint16_t group_paragraph = 0;  // the data group's paragraph in the load image
};

// The form of a jump to a code label, chosen so that every jump reaches.
enum class JUMP_FORM { SHORT, NEAR };

struct ENCODING {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> frames;  // offsets in `bytes` of words holding a segment number
};

// Whether instruction `in` jumps to a code label with a short or near form
// (jmp and the conditional jumps), so that its size depends on the distance.
bool has_jump_form(const PARSED_INSN& in);

// Encodes `in`, which starts at byte offset `at` of the code, into `out`;
// returns an error text, empty when it was encoded. Jumps take `form`.
std::string encode(const PARSED_INSN& in, uint32_t at, JUMP_FORM form, const CODE_MAP& map, ENCODING& out);
