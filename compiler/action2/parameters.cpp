// The actual parameters of a call of a declared routine or of a procedural
// or functional parameter.
//
// The caller pushes the actuals from left to right: a word for a word-sized
// value or an address, two words for a real (high word first), 32 bytes for
// a set, an array or record passed by value copied into its size made
// even, and a routine as its static link under its address.
#include "action2/parameters.h"

#include "action1/checks.h"
#include "error/error.h"
#include "error/messages.h"
#include "symtab/symtab.h"

VARIABLE_USE use_for_formal(const SYM_NODE *formal) {
  switch (formal->use) {
  case PROCPARM_ID: case FUNCPARM_ID:
    return ROUTINE_USE;
  case VARPARM_ID:
    return VARPARM_USE;
  default:
    return EXPR_USE;
  }
}

static bool has_formals(const SYM_NODE *idp) {
  return is_routine(idp) || is_routine_parameter(idp);
}

int formal_count(const SYM_NODE *idp) {
  if (!has_formals(idp))
    return 0;
  int count = 0;
  for (const SYM_NODE *p = idp->info.tag.routine.parm_ptr; p != nullptr; p = p->next)
    count++;
  return count;
}

static void parameter_mismatch() { Error(ERR_PARAMETER_TYPE_MISMATCH); }

// ---- Procedural and functional parameters --------------------------------------

// Whether `actual` is a routine of the kind `formal` asks for.
static bool routine_kind_fits(const SYM_NODE *formal, const SYM_NODE *actual) {
  if (actual == nullptr)
    return false;
  if (formal->use == PROCPARM_ID)
    return actual->use == PROC_ID || actual->use == PROCPARM_ID;
  return actual->use == FUNC_ID || actual->use == FUNCPARM_ID;
}

static bool routines_congruent(const SYM_NODE *formal, const SYM_NODE *actual) {
  BOOLEAN error = FALSE;
  check_parameter_congruent(formal->info.tag.routine.parm_ptr,
                            actual->info.tag.routine.parm_ptr, &error);
  if (error)
    return false;
  if (formal->use == FUNCPARM_ID && formal->typep != actual->typep) {
    parameter_mismatch();
    return false;
  }
  return true;
}

// A declared routine is passed as its static link and its address; a
// routine parameter passes on the two words it holds.
static void pass_routine(const SYM_NODE *formal, SYM_NODE *actual) {
  if (!routine_kind_fits(formal, actual))
    return parameter_mismatch();
  if (!routines_congruent(formal, actual))
    return;
  if (is_routine_parameter(actual))
    return push_routine_parameter(actual);
  static_link(actual->level + 1);
  gen_named_line("\tlea\tbx,$N_", actual->label_index, actual->name);
  assembler("\tpush\tbx\t;address of parameter routine");
}

// ---- Variable parameters ---------------------------------------------------------

// The actual's address is already on the stack.
static void pass_reference(const SYM_NODE *formal, OPERAND actual) {
  if (actual.kind() != VARIABLE)
    return Error(ERR_INVALID_CALL_BY_REFERENCE);
  if (actual.type() != formal->typep)
    return parameter_mismatch();
  SYM_NODE *variable = actual.symbol();
  if (variable != nullptr && variable->use == TAG_ID)
    return Error(ERR_TAG_FIELD_BY_REFERENCE);
  check_for_id(variable);
}

// ---- Value parameters --------------------------------------------------------------

// An array or record value (its address on top of the stack) is copied
// into room reserved on the stack.
static void push_copy(unsigned size) {
  assembler("\tpop\tsi");
  gen_line("\tsub\tsp,%u", (size + 1) & ~1u);
  assembler("\tmov\tdi,sp");
  assembler("\tmov\tax,ds");
  assembler("\tmov\tes,ax");
  gen_line("\tmov\tcx,%u", size);
  assembler("\tcld");
  assembler("\trep\tmovsb");
}

static void pass_value(const SYM_NODE *formal, OPERAND actual) {
  if (!check_assign_types(formal->typep, actual.type()))
    return parameter_mismatch();
  TYPE_NODE *formal_base = base_type(formal->typep);
  TYPE_NODE *actual_base = base_type(actual.type());
  if (formal_base == real_typep) {
    if (actual_base == integer_typep) {
      assembler("\tpush\tax");
      gen_call(RTL_float_convert);
    }
    assembler("\tpush\tdx");
    assembler("\tpush\tax");
  } else if (actual_base->form == ARRAY_FORM || actual_base->form == RECORD_FORM) {
    push_copy(actual_base->size);
  } else {
    gen_store_check(formal->typep, actual.type());
    gen_push_value(actual_base);
  }
}

void pass_actual(const SYM_NODE *formal, OPERAND actual) {
  switch (formal->use) {
  case PROCPARM_ID: case FUNCPARM_ID:
    return pass_routine(formal, actual.symbol());
  case VARPARM_ID:
    return pass_reference(formal, actual);
  default:
    return pass_value(formal, actual);
  }
}
