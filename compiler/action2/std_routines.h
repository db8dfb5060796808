// The standard routines that do not work on files: NEW and DISPOSE, the
// arithmetic and ordinal functions, and the machine extensions (ports,
// memory, interrupts, sound, delay and random numbers).
#pragma once

#include "action2/std_table.h"

// ---- Argument rules ----------------------------------------------------------

void abs_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void sqr_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void real_function_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);   // SIN, COS, ...
void real_to_integer_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg); // ROUND, TRUNC
void chr_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void ord_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void odd_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void pred_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void succ_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void inport_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void inportb_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void outport_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void outportb_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void readmem_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void writemem_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void intr_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void ofs_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void seg_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void integer_procedure_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg); // SRAND, SOUND, DELAY
void no_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);          // NOSOUND, RAND

// ---- Calls without arguments (as statements) ------------------------------------

void routine_alone(const STD_ROUTINE &row);   // NOSOUND: its routine

// ---- NEW and DISPOSE, with or without tag values (std_heap.cpp) ------------------

extern const ARGUMENT_USES heap_uses;        // the pointer variable, then values
void heap_argument_start(const STD_ROUTINE &row, int position, int32_t first_token);
void heap_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void heap_end(const STD_ROUTINE &row);      // the call, after the last argument

// ---- PACK and UNPACK (std_pack.cpp) ----------------------------------------------

extern const ARGUMENT_USES pack_uses;        // pack(a, i, z): variable, value, variable
extern const ARGUMENT_USES unpack_uses;      // unpack(z, a, i): variable, variable, value
void pack_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void unpack_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
