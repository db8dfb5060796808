/* What a program that run86 translated into C (run86 --native) and
 * run86's library (librun86native.a) hand each other: the machine state at
 * a hand-over, the program's description, and the library's calls. C and
 * C++ alike. */
#ifndef RUN86_NATIVE_ABI_H
#define RUN86_NATIVE_ABI_H
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the translated program and the library exchange. The registers and
 * the stack limit are run86's own (r, limit point into its machine); the
 * rest is copied at each hand-over. */
typedef struct NATIVE_CPU {
  uint16_t* regs;         /* ax cx dx bx sp bp si di */
  uint16_t* stack_limit;  /* the lowest allowed sp */
  uint8_t* memory;        /* 1 MB */
  uint16_t sreg[4];       /* es cs ss ds */
  uint8_t direction;
  uint8_t flag_op, flag_wide; /* the lazy flags, as MACHINE keeps them */
  uint32_t flag_a, flag_b, flag_res;
  uint16_t flag_kept;
  int64_t steps_left;     /* steps the run may still take */
  uintptr_t stack_floor;  /* the translated code's calls go no deeper than this */
  void* engine;
} NATIVE_CPU;

/* The translated program's description, which the library's run86 main
 * finds by its name. */
typedef struct NATIVE_PROGRAM {
  int abi;
  const char* text;        /* the assembly text it was made from */
  uint32_t text_size;
  const char* name;        /* its file name, for the messages */
  void (*attach)(NATIVE_CPU*);
  uint32_t (*enter)(uint32_t ip);  /* runs from ip; returns where to go on */
  const uint16_t* stops;   /* the code addresses where the interpreter hands back */
  uint32_t stop_count;
} NATIVE_PROGRAM;
#define NATIVE_ABI 2
/* enter() and the calls return an instruction number (0 to 65535), or one
 * of these marks on top of it. */
#define NATIVE_RESTART 0x10000u  /* unwind to the top first, then go on */
#define NATIVE_NOT_ENTRY 0x20000u
#define NATIVE_MAX_REGION 256   /* the most steps of a region of the translated code */

#if defined(__GNUC__)
#define NATIVE_LEAF __attribute__((leaf))
#define NATIVE_COLD __attribute__((cold, noinline))
#define NATIVE_NORETURN __attribute__((noreturn, cold))
#define NATIVE_LIKELY(c) __builtin_expect(!!(c), 1)
#define NATIVE_UNLIKELY(c) __builtin_expect(!!(c), 0)
#else
#define NATIVE_LEAF
#define NATIVE_COLD
#define NATIVE_NORETURN
#define NATIVE_LIKELY(c) (c)
#define NATIVE_UNLIKELY(c) (c)
#endif

/* The library's side. None of them calls back into the translated program
 * (leaf, which the library itself need not be told): they return, or end
 * the run with a C++ exception that passes through the translated code
 * (compiled with -fexceptions). */
#ifdef __cplusplus
#undef NATIVE_LEAF
#define NATIVE_LEAF
#endif
int64_t nat_library(NATIVE_CPU* cpu, int routine, uint32_t slot, int64_t steps_left) NATIVE_LEAF;
uint32_t nat_step(NATIVE_CPU* cpu, uint32_t slot, int64_t steps_left) NATIVE_LEAF;
uint32_t nat_interpret(NATIVE_CPU* cpu, uint32_t ip) NATIVE_LEAF;
uint16_t nat_flags(NATIVE_CPU* cpu) NATIVE_LEAF;
void nat_segment(NATIVE_CPU* cpu, int segment, uint16_t value) NATIVE_LEAF;
void nat_fail(NATIVE_CPU* cpu, uint32_t slot, int64_t steps_left) NATIVE_LEAF NATIVE_NORETURN;

#ifdef __cplusplus
}
#endif
#endif
