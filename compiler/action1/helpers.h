// The code generator that the statement and expression actions call: type
// compatibility, loading, pushing and storing a value of each type, pushing
// the address of a variable (through the static chain or a WITH slot),
// integer-to-real conversion of an operand, the call of a declared routine
// with its static link, and the checks on labels and FOR control variables.
//
// Value convention of the generated code: an integer, boolean, enumeration
// or pointer in ax; a char in ax with ah cleared; a real in dx:ax (dx the
// high word; in memory the low word first); a set in the run-time library's
// set accumulator; an array, record or file as its address on the machine
// stack. A store expects the target's address pushed before the value was
// computed.
#pragma once

#include <cstdint>

#include "action1/codegen.h"
#include "action1/sem_frames.h"
#include "symtab/symtab_types.h"

// ---- Frame of a generated routine ------------------------------------------
//
// bp is the frame base of the block being compiled: [bp+4] its static link
// (the frame of the block that declares it), a function's result at [bp-4]
// (low word) and [bp-2], the locals below, and below them the WITH slots, one
// word per WITH-stack entry. The main program's frame holds only its slots.

constexpr int STATIC_LINK_OFFSET = 4;        // [bp+4]
constexpr int FUNCTION_RESULT_SIZE = 4;      // [bp-4] .. [bp-1]
constexpr int WITH_SLOT_SIZE = 2;            // one word per WITH-stack entry
constexpr int SET_SIZE = 32;                 // bytes of every set value
constexpr int ROUTINE_PARAMETER_SIZE = 4;    // address word, static link word

// The routine (or program) whose block is being compiled.
SYM_NODE *current_block();

// Whether `idp` is a declared procedure or function (not a parameter).
bool is_routine(const SYM_NODE *idp);

// Bytes below bp at which the slot of WITH-stack entry `with_index` lies in
// the block being compiled.
int with_slot_displacement(int with_index);

// ---- Run-time routines ---------------------------------------------------

// Writes "\tcall\t<routine>" and records the routine for its extrn line.
void gen_call(RTL_ROUTINE routine);

// ---- Types -----------------------------------------------------------------

// The base type of `tp`: the host type of a subrange, else `tp` itself.
// An empty type is taken as dummy_type.
TYPE_NODE *base_type(TYPE_NODE *tp);
const TYPE_NODE *base_type(const TYPE_NODE *tp);

// Whether a value of the form is held by address (array, record, file, text).
bool is_held_by_address(const TYPE_NODE *tp);

// Whether `tp` is an array of char (a string).
bool is_string_type(const TYPE_NODE *tp);

// 1 if a value of type tp2 may be assigned to a variable of type tp1, else 0.
int check_assign_types(TYPE_NODE *tp1, TYPE_NODE *tp2);

// Checks with check_assign_types (error 37) and writes the store.
void assignment(TYPE_NODE *left_tp, TYPE_NODE *right_tp);

// Checks the (base) operand types of a relational operator, `op` being its
// token code (50 for IN); error 36 when they do not fit.
void check_rel_op_types(int op, TYPE_NODE *tp1, TYPE_NODE *tp2);

// ---- Values and addresses ---------------------------------------------------

// With the address of a variable of (base) type `tp` in bx: loads its value.
void gen_load_value(TYPE_NODE *tp);

// Pushes the evaluated value of type `tp` onto the machine stack.
void gen_push_value(TYPE_NODE *tp);

// Pushes the address of the variable or field `idp`; `with_index` is the
// WITH-stack entry through which a field is reached, or -1.
void gen_push_address(SYM_NODE *idp, int with_index);

// Makes bp the frame base of the enclosing block at `target_level` by
// walking the static chain, the current base kept in bx; leave_outer_frame
// puts it back.
void enter_outer_frame(int target_level);
void leave_outer_frame();

// With a left operand of type tp1 and a right of type tp2 pushed in that
// order, one of them real: converts the integer one to real in place.
void gen_change_to_real(TYPE_NODE *tp1, TYPE_NODE *tp2);

// ---- Calls -------------------------------------------------------------------

// Pushes the static link for a call of a routine whose body has nesting
// level `new_level`.
void static_link(int new_level);

// Whether `idp` is a procedural or functional parameter.
bool is_routine_parameter(const SYM_NODE *idp);

// Writes the call of the routine or procedural parameter `idp`, static link
// included. A procedural parameter of an enclosing routine is reached
// through the static chain.
void routine_call(SYM_NODE *idp);

// Passes the procedural or functional parameter `idp` on as an actual: its
// stored static link, then its stored routine address (the 4-byte layout of
// a routine parameter), reached through the static chain when it belongs to
// an enclosing routine.
void push_routine_parameter(const SYM_NODE *idp);

// Compares two formal parameter lists; sets *error (and reports error 38) on
// the first mismatch, and reports nothing once *error is set.
void check_parameter_congruent(SYM_NODE *formal, SYM_NODE *actual, BOOLEAN *error);

// ---- Names ------------------------------------------------------------------

// The field named `name` of the innermost open WITH record that has one,
// its entry's index in *with_index; null when none has. Fields of WITH
// records hide every other name.
SYM_NODE *search_with_records(const char *name, int16_t *with_index);

// Reports error 28 and enters the undeclared `name` into the block being
// compiled as UNDEFINED with dummy_type, so that its later uses there
// report nothing more.
SYM_NODE *enter_undefined(const char *name);

// ---- Labels and FOR control variables ------------------------------------------

// Unlinks `node` from the label list whose head is `list` (fixing the head
// when it was the first node) and frees it. Returns the node that followed
// it, so that a scan of the list goes on from there and visits every
// remaining node, whether the removed one was the head, inside or the last.
LABEL_NODE *delete_ref_label(LABEL_NODE *&list, LABEL_NODE *node);

// Error 81 when `idp` is the control variable of an enclosing FOR statement.
void check_for_id(SYM_NODE *idp);
