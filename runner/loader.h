// The loader: reads the assembly text that the compiler writes (a subset of
// the Microsoft Macro Assembler's language), lays out its segments as an
// assembler and linker would, and decodes every instruction once.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "isa.h"
#include "machine.h"

// Where the program lies in the emulated memory (segment numbers).
constexpr uint16_t PSP_SEGMENT = 0x0800;     // ds and es at the entry, as under DOS
constexpr uint16_t CODE_SEGMENT = 0x0810;    // cs; the code itself is kept decoded
constexpr uint16_t DGROUP_SEGMENT = 0x1810;  // the data group

// Code addresses are instruction numbers: the first instruction is number
// FIRST_CODE; slot 0 and every slot without an instruction fault when run.
constexpr uint32_t CODE_SLOTS = 0x10000;
constexpr uint16_t FIRST_CODE = 1;

// Where an instruction came from.
struct CODE_PLACE {
  uint32_t asm_line = 0;     // line in the assembly file
  uint32_t source_line = 0;  // Pascal line of the nearest preceding "; source line N", 0 if none
  std::string text;          // the instruction as written, without its comment
};

struct PROGRAM {
  std::vector<INSN, HUGE_PAGE_ALLOCATOR<INSN>> code;  // CODE_SLOTS decoded slots
  std::vector<CODE_PLACE> places;  // one per slot up to the one past the last instruction
  // Where the instruction in `slot` came from; nothing for a slot without one.
  const CODE_PLACE& place(uint32_t slot) const;
  uint16_t entry = FIRST_CODE;
  uint32_t code_count = 0;     // instructions
  std::vector<uint8_t> group;  // the bytes of the data group, from offset 0
  uint32_t data_size = 0;      // bytes before the stack segment
  uint32_t stack_offset = 0;   // group offset of the stack segment
  uint32_t stack_size = 0;
  std::vector<PARSED_INSN> parsed;  // the operands of each instruction, from FIRST_CODE on
  // Words of the data group that hold a segment number (dw DGROUP): their
  // group offsets and what they hold.
  std::vector<std::pair<uint32_t, FIXUP>> data_frames;
  // The number that the lines of each text have in CODE_PLACE::asm_line: the
  // lines of text t are numbered on from first_lines[t].
  std::vector<uint32_t> first_lines;
  // The db lines in the code of a linked library (its constant texts): the
  // bytes of each by its code slot, which holds no instruction.
  std::map<uint32_t, std::vector<uint8_t>> code_bytes;
};

// A fault in the assembly text, with its line (counted from 1) and the
// number of the text it is in (0: the first).
struct LOAD_ERROR {
  uint32_t line;
  std::string message;
  uint32_t text = 0;
};

// Loads `text`, whose extrn lines name routines of the built-in library;
// throws LOAD_ERROR.
PROGRAM load_program(const std::string& text);
// Loads a program made of several texts read one after another into one
// set of symbols and segments, each ended by its own end line (only the
// first must name the entry point). The extrn names of the first are the
// procedures of the later ones (a library linked in), whatever their names.
PROGRAM link_program(const std::vector<std::string>& texts);
