// The assembler's back end: lays out the code of a program read by the
// shared reader (the compiled program with the run-time library linked in),
// encodes every instruction, and writes the bytes of a small-model MZ .EXE.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "loader.h"

// A fault found while encoding, at a line of one of the texts.
struct ASSEMBLE_ERROR {
  uint32_t text;  // 0 the program, 1 and up the library's texts
  uint32_t line;
  std::string message;
};

// The .EXE file's bytes for `program`; throws ASSEMBLE_ERROR.
std::vector<uint8_t> assemble(const PROGRAM& program);
// The machine code of `program`'s instructions alone, as they lie in _TEXT
// (the data group at paragraph 0); throws ASSEMBLE_ERROR.
std::vector<uint8_t> assemble_code(const PROGRAM& program);
