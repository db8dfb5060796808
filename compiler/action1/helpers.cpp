// The code generator shared by the statement and expression actions: type
// compatibility, the load, push and store sequences of every type, variable
// addresses through the static chain or a WITH slot, integer-to-real
// conversion, routine calls with their static link, and the label and FOR
// control-variable checks.
#include "action1/helpers.h"

#include <cstdlib>

#include "action1/checks.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// ---- Frame -----------------------------------------------------------------

SYM_NODE *current_block() { return display[level].block_id; }

bool is_routine(const SYM_NODE *idp) {
  return idp->use == PROC_ID || idp->use == FUNC_ID;
}

// Gives the distance below bp at which a WITH slot lies. It has to agree with the prologue, which
// takes a function's result area first, then the locals, then the slots. With two-byte slots and a
// four-byte result area, slot 1 of a function with 10 bytes of locals is at 4 + 10 + 4 = 18, that
// is [bp-18].
int with_slot_displacement(int with_index) {
  const SYM_NODE *block = current_block();
  int slot = WITH_SLOT_SIZE * (with_index + 1);
  // The main program's variables are in the data segment, so nothing but slots lies under its bp.
  if (block == nullptr || block->use == PROG_ID)
    return slot;
  slot += block->info.tag.routine.total_local_sizes;
  if (block->use == FUNC_ID)
    slot += FUNCTION_RESULT_SIZE;
  return slot;
}

// ---- Run-time routines -------------------------------------------------------

void gen_call(RTL_ROUTINE routine) {
  mark_routine(routine);
  gen_line("\tcall\t%s", extrn_call[routine].name);
}

// ---- Types ---------------------------------------------------------------------

TYPE_NODE *base_type(TYPE_NODE *tp) {
  // An empty type becomes dummy_type, so callers can read `form` from the result without a test of
  // their own.
  if (tp == nullptr)
    return &dummy_type;
  if (tp->form == SUBRANGE_FORM && tp->tag.subrange.range_typep != nullptr)
    return tp->tag.subrange.range_typep;
  return tp;
}

const TYPE_NODE *base_type(const TYPE_NODE *tp) {
  return base_type(const_cast<TYPE_NODE *>(tp));
}

// Sets are absent here although they take several words: the load and push sequences below handle
// their values through run-time routines.
bool is_held_by_address(const TYPE_NODE *tp) {
  switch (tp->form) {
  case ARRAY_FORM: case RECORD_FORM: case FILE_FORM: case TEXT_FORM:
    return true;
  default:
    return false;
  }
}

bool is_string_type(const TYPE_NODE *tp) {
  // The element type is compared by node, so an array whose elements are a subrange of char does
  // not count as a string.
  return tp->form == ARRAY_FORM && tp->tag.array.elmt_typep == char_typep;
}

static bool same_length_strings(const TYPE_NODE *a, const TYPE_NODE *b) {
  return is_string_type(a) && is_string_type(b) &&
         a->tag.array.elmt_counts == b->tag.array.elmt_counts;
}

static bool same_domain_pointers(const TYPE_NODE *a, const TYPE_NODE *b) {
  // Pointer types agree through the identifier they point to, so two separately written denoters
  // for the same target are compatible.
  return a->form == POINTER_FORM && b->form == POINTER_FORM &&
         a->tag.pointer.pointer_idp == b->tag.pointer.pointer_idp;
}

// Two set types whose host types have the same base type.
static bool same_base_sets(const TYPE_NODE *a, const TYPE_NODE *b) {
  return a->form == SET_FORM && b->form == SET_FORM &&
         base_type(a->tag.set.host_typep) == base_type(b->tag.set.host_typep);
}

// The order of the arguments matters: tp1 receives the value of tp2. An integer may go into a real
// but not a real into an integer, and nil or [] fits on the right of a pointer or set. Subranges
// are reduced first, so their bounds play no part in the result.
int check_assign_types(TYPE_NODE *tp1, TYPE_NODE *tp2) {
  const TYPE_NODE *b1 = base_type(tp1);
  const TYPE_NODE *b2 = base_type(tp2);
  if (b1 == b2)
    return b1->form != FILE_FORM && b1->form != TEXT_FORM;
  if (b1 == real_typep && b2 == integer_typep)
    return 1;
  if (same_length_strings(b1, b2))
    return 1;
  if (b1->form == POINTER_FORM && (b2 == nil_typep || same_domain_pointers(b1, b2)))
    return 1;
  if (b1->form == SET_FORM && (b2 == empty_set_typep || same_base_sets(b1, b2)))
    return 1;
  return 0;
}

void assignment(TYPE_NODE *left_tp, TYPE_NODE *right_tp) {
  if (!check_assign_types(left_tp, right_tp)) {
    Error(ERR_ASSIGN_TYPE_MISMATCH);
    return;
  }
  gen_store_check(left_tp, right_tp);
  const TYPE_NODE *left = base_type(left_tp);
  if (left == char_typep) {
    assembler("\tpop\tbx");
    assembler("\tmov\tBYTE PTR [bx],al");
  } else if (left == real_typep) {
    if (base_type(right_tp) == integer_typep) {
      assembler("\tpush\tax");
      gen_call(RTL_float_convert);
    }
    assembler("\tpop\tbx");
    assembler("\tmov\tWORD PTR [bx],ax");
    assembler("\tmov\tWORD PTR [bx+2],dx");
  } else if (left->form == ARRAY_FORM || left->form == RECORD_FORM) {
    assembler("\tpop\tsi");
    assembler("\tpop\tdi");
    assembler("\tmov\tax,ds");
    assembler("\tmov\tes,ax");
    gen_line("\tmov\tcx,%u", left_tp->size);
    assembler("\tcld");
    assembler("\trep\tmovsb");
  } else if (left->form == SET_FORM) {
    gen_call(RTL_copy_sx);
  } else {
    assembler("\tpop\tbx");
    assembler("\tmov\tWORD PTR [bx],ax");
  }
}

static bool is_comparable_form(const TYPE_NODE *tp) {
  switch (tp->form) {
  case SCALAR_FORM: case ENUM_FORM: case POINTER_FORM: case SET_FORM:
    return true;
  default:
    return false;
  }
}

// A type whose values may be set elements.
static bool is_ordinal_type(const TYPE_NODE *tp) {
  return tp == integer_typep || tp == char_typep || tp->form == ENUM_FORM;
}

// IN takes an element of the set's base type; [] holds no element of any
// ordinal type.
static bool in_types_fit(const TYPE_NODE *element, const TYPE_NODE *set) {
  if (set->form != SET_FORM)
    return false;
  if (set == empty_set_typep)
    return is_ordinal_type(element);
  return base_type(set->tag.set.host_typep) == element;
}

// Types are compared by node, so operands need to be reduced with base_type beforehand: a subrange
// of integer would match neither integer nor real here.
static bool rel_op_types_fit(int op, const TYPE_NODE *tp1, const TYPE_NODE *tp2) {
  if (op == TOKEN_IN)
    return in_types_fit(tp1, tp2);
  if (tp1 == tp2 && is_comparable_form(tp1))
    return true;
  if ((tp1 == integer_typep && tp2 == real_typep) ||
      (tp1 == real_typep && tp2 == integer_typep))
    return true;
  // Strings get through here even when both sides have the same type, since the identity test
  // above does not accept array forms.
  if (same_length_strings(tp1, tp2))
    return true;
  if (tp1->form == SET_FORM && tp2->form == SET_FORM &&
      (same_base_sets(tp1, tp2) || tp1 == empty_set_typep || tp2 == empty_set_typep))
    return true;
  if (same_domain_pointers(tp1, tp2))
    return true;
  if ((tp1 == nil_typep && tp2->form == POINTER_FORM) ||
      (tp2 == nil_typep && tp1->form == POINTER_FORM) ||
      (tp1 == nil_typep && tp2 == nil_typep))
    return true;
  return false;
}

void check_rel_op_types(int op, TYPE_NODE *tp1, TYPE_NODE *tp2) {
  if (!rel_op_types_fit(op, tp1, tp2))
    Error(ERR_TYPE_MISMATCH);
}

// ---- Values and addresses ---------------------------------------------------------

void gen_load_value(TYPE_NODE *tp) {
  // Expects the address in bx. Clearing ax before the byte load leaves ah zero, so a char can be
  // used as a full word afterwards.
  if (tp == char_typep) {
    assembler("\tsub\tax,ax");
    assembler("\tmov\tal,BYTE PTR [bx]");
  } else if (tp->form == SET_FORM) {
    assembler("\tpush\tbx");
    gen_call(RTL_load_sx);
  } else {
    assembler("\tmov\tax,WORD PTR [bx]");
    if (tp == real_typep)
      assembler("\tmov\tdx,WORD PTR [bx+2]");
  }
}

void gen_push_value(TYPE_NODE *tp) {
  if (tp == real_typep) {
    // The high word goes first, which leaves the low word at the lower address, the same layout
    // that assignment gives a real in memory.
    assembler("\tpush\tdx");
    assembler("\tpush\tax");
  } else if (tp == integer_typep || tp == char_typep || tp == boolean_typep ||
             tp->form == ENUM_FORM || tp->form == POINTER_FORM) {
    assembler("\tpush\tax");
  } else if (tp->form == SET_FORM) {
    // Room for the whole set is made on the stack before the call. Forms not listed in this
    // function, such as arrays and records, generate no push at all.
    gen_line("\tsub\tsp,%u", SET_SIZE);
    gen_call(RTL_push_sx);
  }
}

// "lea" names a variable's own slot; a VAR parameter's slot holds the
// address of its variable.
static void gen_address_into_ax(const SYM_NODE *idp) {
  if (idp->use == VARPARM_ID)
    gen_named_line("\tmov\tax,WORD PTR $N_", idp->label_index, idp->name);
  else
    gen_named_line("\tlea\tax,$N_", idp->label_index, idp->name);
}

// Follows one static link for each level between the current block and the target: from level 4 to
// level 2 that is two loads. Names defined relative to bp then refer to the outer frame. The
// caller's bp is kept in bx, so code generated before leave_outer_frame must leave bx alone.
void enter_outer_frame(int target_level) {
  assembler("\tmov\tbx,bp");
  for (int i = target_level; i < level; i++)
    assembler("\tmov\tbp,WORD PTR [bp+4]\t;static link");
}

void leave_outer_frame() { assembler("\tmov\tbp,bx"); }

void gen_push_address(SYM_NODE *idp, int with_index) {
  if (with_index >= 0) {
    // The slot holds the record's address, to which the field's offset is added. It is read
    // through the current bp, so no static chain is involved.
    gen_number_line("\tmov\tax,WORD PTR [bp-", with_slot_displacement(with_index), "]");
    gen_named_line("\tadd\tax,$N_", idp->label_index, idp->name);
  } else if (idp->level == level || idp->level == 1) {
    gen_address_into_ax(idp);
  } else {
    enter_outer_frame(idp->level);
    gen_address_into_ax(idp);
    leave_outer_frame();
  }
  // The address survives the return to the caller's frame because that step changes bp alone.
  assembler("\tpush\tax");
}

// Makes both operands on the run-time stack real, tp1 being the lower one and tp2 the top one. The
// top goes first, because lifting the lower operand relies on the upper one already taking two
// words.
void gen_change_to_real(TYPE_NODE *tp1, TYPE_NODE *tp2) {
  if (tp2 == integer_typep) {
    gen_call(RTL_float_convert);
    assembler("\tpush\tdx");
    assembler("\tpush\tax");
  }
  if (tp1 == integer_typep) {
    // Brings the left integer above the right real so that it becomes the conversion's argument.
    // Afterwards put_back takes the right real off into cx:bx, pushes the converted left value and
    // puts the right one back on top, restoring the operand order.
    static const char *const lift_left[] = {
      "\tpop\tax", "\tpop\tdx", "\tpop\tbx", "\tpush\tdx", "\tpush\tax", "\tpush\tbx",
    };
    static const char *const put_back[] = {
      "\tpop\tbx", "\tpop\tcx", "\tpush\tdx", "\tpush\tax", "\tpush\tcx", "\tpush\tbx",
    };
    for (const char *line : lift_left)
      assembler(line);
    gen_call(RTL_float_convert);
    for (const char *line : put_back)
      assembler(line);
  }
}

// ---- Calls ----------------------------------------------------------------------

void static_link(int new_level) {
  // `new_level` is the level of the called routine's body. One level deeper means it was declared
  // in the current block, so the link is our own bp; at the same level both share one enclosing
  // frame, so our own link is passed on.
  if (new_level == level + 1) {
    assembler("\tpush\tbp\t;static link");
  } else if (new_level == level) {
    assembler("\tpush\t[bp+4]\t;static link");
  } else {
    assembler("\tmov\tbx,bp\t;static link");
    // Reaches the frame that encloses the callee's body, hence the inclusive bound: calling a body
    // at level 2 from level 4 takes three steps, ending at level 1. The push must happen before bp
    // is restored from bx.
    for (int i = new_level; i <= level; i++)
      assembler("\tmov\tbp,[bp+4] ; static link");
    assembler("\tpush\tbp\t;static link");
    assembler("\tmov\tbp,bx\t;static link");
  }
}

bool is_routine_parameter(const SYM_NODE *idp) {
  return idp->use == PROCPARM_ID || idp->use == FUNCPARM_ID;
}

static void push_stored_static_link(const SYM_NODE *idp) {
  // The parameter's slot is two words: the code address at its name and the static link two bytes
  // above.
  gen_line("\tpush\tWORD PTR $N_%d+2\t;%.50s+2 static link", idp->label_index, idp->name);
}

// A procedural or functional parameter of the block being compiled is
// called through its slot. One of an enclosing routine lies in that
// routine's frame: its two words are fetched there through the static
// chain, and the call goes through ax once bp is the caller's again.
static void call_routine_parameter(const SYM_NODE *idp) {
  if (idp->level == level) {
    // The link is pushed last before the call, so it ends up just above the return address, where
    // the callee reads it at bp+4.
    push_stored_static_link(idp);
    gen_named_line("\tcall\tWORD PTR $N_", idp->label_index, idp->name);
    return;
  }
  enter_outer_frame(idp->level);
  push_stored_static_link(idp);
  gen_named_line("\tmov\tax,WORD PTR $N_", idp->label_index, idp->name);
  leave_outer_frame();
  assembler("\tcall\tax");
}

void routine_call(SYM_NODE *idp) {
  if (is_routine_parameter(idp))
    return call_routine_parameter(idp);
  // A routine's node belongs to the declaring block, while its body is one level deeper.
  static_link(idp->level + 1);
  gen_named_line("\tcall\t$N_", idp->label_index, idp->name);
}

void push_routine_parameter(const SYM_NODE *idp) {
  bool outer = idp->level != level;
  if (outer)
    enter_outer_frame(idp->level);
  // Both words are passed on unchanged, link first, so that the new slot again has the code
  // address low and the link above it.
  push_stored_static_link(idp);
  gen_named_line("\tpush\tWORD PTR $N_", idp->label_index, idp->name);
  if (outer)
    leave_outer_frame();
}

static void parameters_differ(BOOLEAN *error) {
  Error(ERR_PARAMETER_TYPE_MISMATCH);
  *error = TRUE;
}

// Walks both lists in step, descending into the lists of procedural and functional parameters.
// *error must be false on entry; once set it stops every level of the recursion, so one call
// reports at most one mismatch.
void check_parameter_congruent(SYM_NODE *formal, SYM_NODE *actual, BOOLEAN *error) {
  if (*error)
    return;
  for (; formal != nullptr && actual != nullptr; formal = formal->next, actual = actual->next) {
    if (formal->use != actual->use)
      return parameters_differ(error);
    switch (formal->use) {
    case PROCPARM_ID:
      check_parameter_congruent(formal->info.tag.routine.parm_ptr,
                                actual->info.tag.routine.parm_ptr, error);
      break;
    case FUNCPARM_ID:
      check_parameter_congruent(formal->info.tag.routine.parm_ptr,
                                actual->info.tag.routine.parm_ptr, error);
      if (!*error && formal->typep != actual->typep)
        return parameters_differ(error);
      break;
    default:
      // Types must be the very same node; a subrange does not match its base type here.
      if (formal->typep != actual->typep)
        return parameters_differ(error);
      break;
    }
    if (*error)
      return;
  }
  // One list ended before the other, so the parameter counts differ.
  if (formal != nullptr || actual != nullptr)
    parameters_differ(error);
}

// ---- Names ----------------------------------------------------------------------

SYM_NODE *search_with_records(const char *name, int16_t *with_index) {
  // Searches from the innermost WITH outward, so an inner record's field hides an outer one of the
  // same name. Without a match *with_index is left untouched.
  for (int16_t i = with_stack_top; i >= 0; i--) {
    SYM_NODE *field = search_symtab(name, ws[i].with_stack);
    if (field != nullptr) {
      *with_index = i;
      return field;
    }
  }
  return nullptr;
}

SYM_NODE *enter_undefined(const char *name) {
  Error(ERR_UNDEFINED_IDENTIFIER);
  // Entering the name lets later searches of this scope find a node with a usable type.
  SYM_NODE *idp = enter_symtab(name, &display[level].root);
  idp->use = UNDEFINED;
  idp->typep = &dummy_type;
  return idp;
}

// ---- Labels and FOR control variables ----------------------------------------------

LABEL_NODE *delete_ref_label(LABEL_NODE *&list, LABEL_NODE *node) {
  // Unlinks and frees `node`, moving the head when it was first. The follower is read before the
  // free and returned, so a caller can delete while walking the list.
  LABEL_NODE *following = node->rlink;
  if (node->llink != nullptr)
    node->llink->rlink = following;
  else
    list = following;
  if (following != nullptr)
    following->llink = node->llink;
  free(node);
  return following;
}

void check_for_id(SYM_NODE *idp) {
  for (int i = 0; i <= for_id_stack_top; i++) {
    if (for_id_stack[i] == idp) {
      Error(ERR_CONTROL_VARIABLE_CHANGED);
      // Stops at the first match, so a variable that is on the stack twice is reported once.
      return;
    }
  }
}
