// The 8086 instructions that run86 accepts, the operands the loader hands to
// the decoder, and the decoder that turns them into handler calls.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "machine.h"

enum MNEMONIC {
  M_MOV,
  M_ADD,
  M_OR,
  M_ADC,
  M_SBB,
  M_AND,
  M_SUB,
  M_XOR,
  M_CMP,
  M_TEST,
  M_LEA,
  M_PUSH,
  M_POP,
  M_XCHG,
  M_INC,
  M_DEC,
  M_NEG,
  M_NOT,
  M_MUL,
  M_IMUL,
  M_DIV,
  M_IDIV,
  M_CBW,
  M_CWD,
  M_ROL,
  M_ROR,
  M_RCL,
  M_RCR,
  M_SHL,
  M_SHR,
  M_SAR,
  M_JMP,
  M_JCC,
  M_JCXZ,
  M_LOOP,
  M_LOOPE,
  M_LOOPNE,
  M_CALL,
  M_RET,
  M_MOVSB,
  M_MOVSW,
  M_CMPSB,
  M_CMPSW,
  M_STOSB,
  M_STOSW,
  M_LODSB,
  M_LODSW,
  M_SCASB,
  M_SCASW,
  M_CLD,
  M_STD,
  M_CLC,
  M_STC,
  M_CMC,
  M_NOP,
  M_PUSHF,
  M_POPF,
  M_LAHF,
  M_SAHF,
  M_IN,
  M_OUT,
  M_INT,
  M_REP,
  M_REPE,
  M_REPNE  // prefixes
};

struct MNEMONIC_INFO {
  const char* name;
  MNEMONIC id;
  int cc;  // condition code of a conditional jump (8086 numbering), else -1
};

// The mnemonic spelled `lower` (lower case), or null.
const MNEMONIC_INFO* find_mnemonic(const std::string& lower);
inline bool is_string_op(MNEMONIC m) { return m >= M_MOVSB && m <= M_SCASW; }
inline bool is_prefix(MNEMONIC m) { return m >= M_REP; }

enum class OPERAND_KIND { NONE, REG, SREG, IMM, MEM, LABEL, LIBRARY };

// What an operand's value holds besides a plain number, for an assembler
// that lays the program out in bytes: an instruction number (a code label
// with OFFSET or in lea), a data label's offset, or a segment number of the
// data group or of the code segment (which a loader relocates).
enum class FIXUP { NONE, CODE, DATA, GROUP_FRAME, CODE_FRAME };

struct OPERAND {
  OPERAND_KIND kind = OPERAND_KIND::NONE;
  int size = 0;  // bytes: registers 1 or 2; memory from PTR or its label, 0 unknown
  int reg = 0;   // register number (byte registers: al cl dl bl ah ch dh bh = 0..7)
  int base[2] = {ZERO, ZERO};
  int seg = DS;       // segment register of a memory operand
  int32_t value = 0;  // immediate, displacement, instruction index or routine number
  FIXUP fixup = FIXUP::NONE;
};

struct PARSED_INSN {
  MNEMONIC mnemonic = M_NOP;
  int cc = -1;
  MNEMONIC prefix = M_NOP;  // M_REP, M_REPE, M_REPNE or M_NOP for none
  std::vector<OPERAND> ops;
};

// Fills `out` for `in`; returns an error text, empty when the operands fit.
std::string decode_insn(const PARSED_INSN& in, INSN& out);
// The slot handlers for unused code addresses and for the end of the code.
uint32_t h_outside_code(MACHINE& m, const INSN& i, uint32_t next);
uint32_t h_past_end(MACHINE& m, const INSN& i, uint32_t next);
