// The mnemonics that run86 and asm86 accept, with their spellings.
#include <string>

#include "isa.h"

namespace {
const MNEMONIC_INFO mnemonics[] = {
    {"mov", M_MOV, -1},     {"add", M_ADD, -1},       {"or", M_OR, -1},         {"adc", M_ADC, -1},
    {"sbb", M_SBB, -1},     {"and", M_AND, -1},       {"sub", M_SUB, -1},       {"xor", M_XOR, -1},
    {"cmp", M_CMP, -1},     {"test", M_TEST, -1},     {"lea", M_LEA, -1},       {"push", M_PUSH, -1},
    {"pop", M_POP, -1},     {"xchg", M_XCHG, -1},     {"inc", M_INC, -1},       {"dec", M_DEC, -1},
    {"neg", M_NEG, -1},     {"not", M_NOT, -1},       {"mul", M_MUL, -1},       {"imul", M_IMUL, -1},
    {"div", M_DIV, -1},     {"idiv", M_IDIV, -1},     {"cbw", M_CBW, -1},       {"cwd", M_CWD, -1},
    {"rol", M_ROL, -1},     {"ror", M_ROR, -1},       {"rcl", M_RCL, -1},       {"rcr", M_RCR, -1},
    {"shl", M_SHL, -1},     {"sal", M_SHL, -1},       {"shr", M_SHR, -1},       {"sar", M_SAR, -1},
    {"jmp", M_JMP, -1},     {"jcxz", M_JCXZ, -1},     {"loop", M_LOOP, -1},     {"loope", M_LOOPE, -1},
    {"loopz", M_LOOPE, -1}, {"loopne", M_LOOPNE, -1}, {"loopnz", M_LOOPNE, -1}, {"call", M_CALL, -1},
    {"ret", M_RET, -1},     {"movsb", M_MOVSB, -1},   {"movsw", M_MOVSW, -1},   {"cmpsb", M_CMPSB, -1},
    {"cmpsw", M_CMPSW, -1}, {"stosb", M_STOSB, -1},   {"stosw", M_STOSW, -1},   {"lodsb", M_LODSB, -1},
    {"lodsw", M_LODSW, -1}, {"scasb", M_SCASB, -1},   {"scasw", M_SCASW, -1},   {"cld", M_CLD, -1},
    {"std", M_STD, -1},     {"clc", M_CLC, -1},       {"stc", M_STC, -1},       {"cmc", M_CMC, -1},
    {"nop", M_NOP, -1},     {"pushf", M_PUSHF, -1},   {"popf", M_POPF, -1},     {"lahf", M_LAHF, -1},
    {"sahf", M_SAHF, -1},   {"in", M_IN, -1},         {"out", M_OUT, -1},       {"int", M_INT, -1},
    {"rep", M_REP, -1},     {"repe", M_REPE, -1},     {"repz", M_REPE, -1},     {"repne", M_REPNE, -1},
    {"repnz", M_REPNE, -1}, {"jo", M_JCC, 0},         {"jno", M_JCC, 1},        {"jb", M_JCC, 2},
    {"jc", M_JCC, 2},       {"jnae", M_JCC, 2},       {"jae", M_JCC, 3},        {"jnb", M_JCC, 3},
    {"jnc", M_JCC, 3},      {"je", M_JCC, 4},         {"jz", M_JCC, 4},         {"jne", M_JCC, 5},
    {"jnz", M_JCC, 5},      {"jbe", M_JCC, 6},        {"jna", M_JCC, 6},        {"ja", M_JCC, 7},
    {"jnbe", M_JCC, 7},     {"js", M_JCC, 8},         {"jns", M_JCC, 9},        {"jp", M_JCC, 10},
    {"jpe", M_JCC, 10},     {"jnp", M_JCC, 11},       {"jpo", M_JCC, 11},       {"jl", M_JCC, 12},
    {"jnge", M_JCC, 12},    {"jge", M_JCC, 13},       {"jnl", M_JCC, 13},       {"jle", M_JCC, 14},
    {"jng", M_JCC, 14},     {"jg", M_JCC, 15},        {"jnle", M_JCC, 15}};
}  // namespace

const MNEMONIC_INFO* find_mnemonic(const std::string& lower) {
  for (const MNEMONIC_INFO& m : mnemonics)
    if (lower == m.name) return &m;
  return nullptr;
}
