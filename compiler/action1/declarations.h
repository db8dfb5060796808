// Declarations of a block: CONST and TYPE parts with every type denoter
// (enumerations, subranges, type identifiers, sets, files, pointers, arrays
// and records), LABEL parts and VAR parts.
//
// Each construct keeps a fixed frame of cells on the semantic stack while it
// is compiled, and every type denoter leaves exactly one cell, its TYPE_NODE,
// for the action that follows it. Failures are reported and replaced by a
// neutral value (dummy_type, a dummy name, a bound of -32767 or 32767) so
// that compilation goes on.
#pragma once

#include <cstdint>
#include "action1/action1.h"
#include "action1/helpers.h"
#include "symtab/symtab_types.h"

// ---- Shared by the declaration modules ------------------------------------

// Token codes that the declaration actions look at.
enum DECL_TOKEN : int16_t { DECL_PLUS_TOKEN = 51, DECL_MINUS_TOKEN = 52 };

// A sign cell holds the token that stood before a value: "+", "-" or any
// other code for no sign.
bool sign_given(int16_t sign);
int16_t apply_sign(int16_t value, int16_t sign);

// What a constant is, by its type.
enum CONSTANT_KIND {
  INTEGER_CONSTANT, REAL_CONSTANT, CHAR_CONSTANT, ENUM_CONSTANT,
  STRING_CONSTANT, OTHER_CONSTANT
};
CONSTANT_KIND constant_kind(const SYM_NODE *c);

// The largest size in bytes of a type; a structure that would pass it gets
// error 32.
constexpr uint32_t MAX_TYPE_SIZE = 65535;

// ---- Names that a scope may already hold -----------------------------------

// Enters `name` into the tree held in *rootp; if the tree already holds it,
// reports error 31 "redefined identifier" and enters the next dummy name
// ($1, $2, ...) instead, so the declaration still gets its node.
SYM_NODE *enter_declared_name(const char *name, SYM_NODE **rootp);

// The same for the tree of the current block.
SYM_NODE *enter_block_name(const char *name);

// Makes the fresh node `p` a variable or field of kind `use`: its own symbol
// number, offset 0 and dummy_type until its type part is read.
SYM_NODE *as_data_name(SYM_NODE *p, ID_KIND use);

// A fresh anonymous type node of `form` and `size` whose form-specific
// fields are all empty (a pool node reused after a scope keeps old bytes).
TYPE_NODE *new_type_node(TYPE_FORM form, uint16_t size);

// The type of a name after errors: `t` itself, or dummy_type when empty.
TYPE_NODE *type_or_dummy(TYPE_NODE *t);

// Pops the TYPE_CELL that a type denoter left; returns its type, or
// dummy_type when empty.
TYPE_NODE *take_denoted_type();

// ---- Constant definitions -------------------------------------------------

ACTION void action_constant_name();                           // 198
ACTION void action_constant_sign(const int *lookahead);       // 216
ACTION void action_constant_string();                         // 222
ACTION void action_constant_integer();                        // 226
ACTION void action_constant_real();                           // 230
ACTION void action_constant_identifier();                     // 234
ACTION void action_constant_end();                            // 204

// ---- Type definitions -------------------------------------------------------

ACTION void action_type_name();                               // 246
ACTION void action_type_end();                                // 252
ACTION void action_type_part_end();                           // 262

// Reports error 28 with the name of every node of the tree (in name order)
// that was named as a pointer's target and never defined.
void check_forward_type(SYM_NODE *r);

// ---- Enumerations, subranges and type identifiers ------------------------------

ACTION void action_enumeration_begin();                       // 276
ACTION void action_enumeration_constant();                    // 294
ACTION void action_enumeration_end();                         // 308

ACTION void action_subrange_begin();                          // 280
ACTION void action_bound_sign(const int *lookahead);          // 310
ACTION void action_bound_string();                            // 316
ACTION void action_bound_integer();                           // 320
ACTION void action_bound_identifier();                        // 324
ACTION void action_subrange_range();                          // 328
ACTION void action_subrange_bounds_end();                     // 332
ACTION void action_subrange_end();                            // 284

// ---- Sets, files and pointers ------------------------------------------------

ACTION void action_set_type();                                // 496
ACTION void action_file_type();                               // 504
ACTION void action_pointer_type();                            // 508

// ---- Labels and variables ----------------------------------------------------

ACTION void action_label_declaration();                       // 176
ACTION void action_var_part_begin();                          // 514
ACTION void action_variable_first_name();                     // 532
ACTION void action_variable_next_name();                      // 540
ACTION void action_variable_group_type();                     // 526
ACTION void action_var_part_end();                            // 516

// ---- Arrays -------------------------------------------------------------------

ACTION void action_array_begin();                             // 364
ACTION void action_array_index_begin();                       // 366
ACTION void action_array_index_type();                        // 380
ACTION void action_array_end();                               // 376

// ---- Records ------------------------------------------------------------------

ACTION void action_record_begin();                            // 374
ACTION void action_field_name();                              // 404
ACTION void action_field_group_type();                        // 400
ACTION void action_variant_part_begin();                      // 434
ACTION void action_tag_field();                               // 442
ACTION void action_tag_type_only();                           // 446
ACTION void action_case_constant_sign(const int *lookahead);  // 472
ACTION void action_case_constant_string();                    // 475
ACTION void action_case_constant_integer();                   // 481
ACTION void action_case_constant_real();                      // 484
ACTION void action_case_constant_identifier();                // 491
ACTION void action_variant_end();                             // 457
ACTION void action_variant_part_end();                        // 469
ACTION void action_record_end();                              // 378
