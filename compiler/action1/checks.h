// The run-time checks of a program compiled with the switch -r: what ISO
// 7185 calls an error and the compiled code would otherwise let pass (an
// index outside its array, a value outside its subrange, an overflowing
// sum, a NIL pointer followed, a CASE without a matching label, a stack that
// runs into the heap) ends the program with a numbered run-time error, its
// own text and the source line. Without -r none of these functions writes a
// line, and the compiler's output is what it always was.
//
// A check of a value compares it inline and jumps on failure to a failure
// stub: the lines that pass the value and its bounds to the run-time
// routine that reports the error (it does not return). The stubs of a block
// are written after its return, before its "endp", so that the code that
// passes its checks runs straight on and the fused runs of run86 mostly
// stay whole; each stub begins with the "; source line" comment of the
// code that jumps to it, which run86 and the DOS library report. A check
// that needs the library's own knowledge (the heap, the stack, the set
// accumulator) is a call of a routine that returns when the check passes
// and keeps every register but the flags.
//
// The checks and their code, each written only where the value's type does
// not already keep it within the bounds:
//
// | check | code | failure |
// |---|---|---|
// | an index against its array's bounds | "cmp ax,MAX-MIN", "ja" after "sub ax,MIN" | `_index_error` 211 |
// | a value stored into a subrange: assignment, function result, value parameter, READ | "cmp ax,LOW", "jl", "cmp ax,HIGH", "jg" | `_range_error` 212 |
// | a FOR statement's first and last values, when its body runs | the same on the variable and the limit | `_for_first_error`, `_for_last_error` 213 |
// | a set stored into a set of a subrange | `call _check_set` | 214 |
// | "+", "-", "*", a sign, ABS and SQR of integers | "jo" | `_overflow_error` 215 |
// | a CASE selector that matches no label | a jump after the last test | `_case_error` 216 |
// | a pointer followed by "^": NIL, or no block of NEW | `call _check_pointer` | 217, 218 |
// | SUCC, PRED and CHR beyond their type | "jo", or a compare | `_succ_error`, `_pred_error`, `_chr_error` 219 |
// | MOD by a negative number (by zero: the division's own 200) | "cmp ax,0", "jl" | `_mod_error` 220 |
// | a write width or precision below 1 | "cmp ax,1", "jl" | `_width_error`, `_precision_error` 221 |
// | the stack at the entry of a routine | `call _check_stack` | 202 |
#pragma once

#include <cstdint>

#include "symtab/symtab_types.h"

// Set by the switch -r.
extern bool run_time_checks;

// Action 704 (before an expression of a statement): with checks, a
// "; source line" comment when the expression begins on another line than
// the last comment's, so that a failure in the condition of UNTIL, which
// follows the loop's statements, is told at the UNTIL.
void gen_expression_line();

// The value in ax is an index of `array`, less its lowest index (the
// element's address computation has subtracted it); `index_type` is the
// index expression's type.
void gen_index_check(const TYPE_NODE *array, const TYPE_NODE *index_type);

// A value of type `source` is about to be stored into a place of type
// `target`: an ordinal value in ax, a set in the set accumulator. Checked
// when `target` is a subrange or a set of a subrange.
void gen_store_check(const TYPE_NODE *target, const TYPE_NODE *source);

// READ of a text file into a variable of type `target`, the variable's
// address on top of the file's: before the call, the address is kept under
// the file's too; after it, the value stored is loaded from there (a word,
// or a byte when `source` is CHAR) and checked, and the file's address left
// on top for the next item.
void gen_read_check_begin(const TYPE_NODE *target);
void gen_read_check_end(const TYPE_NODE *target, const TYPE_NODE *source);

// At the start of a FOR statement's body: the control variable `var`, the
// limit in ax (of type `limit_type`), counting up or down.
void gen_for_checks(const SYM_NODE *var, bool up, const TYPE_NODE *limit_type);

// After an integer "add", "sub", "imul" or "neg" whose flags are its own.
void gen_overflow_check();

// After SUCC or PRED ("inc ax", "dec ax") of a value of the base type `tp`.
void gen_succ_check(const TYPE_NODE *tp);
void gen_pred_check(const TYPE_NODE *tp);
// CHR of the integer in ax, of type `tp`.
void gen_chr_check(const TYPE_NODE *tp);

// The divisor of MOD in ax, of type `tp`.
void gen_mod_check(const TYPE_NODE *tp);

// A field width or precision of WRITE in ax, of type `tp`.
void gen_width_check(const TYPE_NODE *tp);
void gen_precision_check(const TYPE_NODE *tp);

// The value of a pointer in ax, about to be followed.
void gen_pointer_check();

// The end of a routine's prologue.
void gen_stack_check();

// After the last test of a CASE statement begun in source line `line`.
void gen_case_failure(int32_t line);

// The line whose comment a failure stub made now would carry.
int32_t check_line();

// Writes the failure stubs of the block being ended (after its return) and
// forgets them.
void gen_failure_stubs();
