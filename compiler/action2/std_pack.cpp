// PACK and UNPACK (ISO 7185 6.6.5.4). pack(a, i, z) copies the components
// of a from a[i] on into the whole of z, unpack(z, a, i) the components of z
// into a from a[i] on; a and z are array variables of the same component
// type, i a value of a's index type. PACKED changes nothing in this
// compiler, so a and z may each be packed or not, and the copy is the bytes
// of z's components. The run-time routine checks that the components of a
// from a[i] on are as many as z has (run-time error 208 otherwise).
//
// Code: the arguments as they are written (an array by its address, i by
// its value), then a's bounds, z's number of components and the size of a
// component, and the routine.
#include "action2/std_routines.h"

#include "action1/helpers.h"
#include "error/error.h"
#include "symtab/symtab.h"

const ARGUMENT_USES pack_uses = {3, {VARPARM_USE, EXPR_USE, VARPARM_USE}};
const ARGUMENT_USES unpack_uses = {3, {VARPARM_USE, VARPARM_USE, EXPR_USE}};

namespace {

// The arrays of the PACK or UNPACK being compiled, as far as they were
// accepted (null before and after an error); one such call is compiled at
// a time, as they are statements.
struct PACK_CALL {
  const TYPE_NODE *unpacked;    // a
  const TYPE_NODE *packed;      // z
};

PACK_CALL pack_call;

// An array variable; error 69 for a value, 38 for a variable of another type.
const TYPE_NODE *array_variable(const STD_ARGUMENT &arg) {
  if (arg.kind != VARIABLE) {
    Error(ERR_REQUIRE_VARIABLE);
    return nullptr;
  }
  if (arg.type->form != ARRAY_FORM) {
    Error(ERR_PARAMETER_TYPE_MISMATCH);
    return nullptr;
  }
  return arg.type;
}

// The second array, whose components must be of the first one's type.
const TYPE_NODE *matching_array(const STD_ARGUMENT &arg, const TYPE_NODE *first) {
  if (first == nullptr)
    return nullptr;
  const TYPE_NODE *second = array_variable(arg);
  if (second != nullptr && second->tag.array.elmt_typep != first->tag.array.elmt_typep) {
    Error(ERR_PARAMETER_TYPE_MISMATCH);
    return nullptr;
  }
  return second;
}

// The index i, a value of a's index type, is pushed.
bool take_index(const STD_ARGUMENT &arg) {
  if (pack_call.unpacked == nullptr)
    return false;
  if (arg.type != base_type(pack_call.unpacked->tag.array.index_typep)) {
    Error(ERR_PARAMETER_TYPE_MISMATCH);
    return false;
  }
  assembler("\tpush\tax");
  return true;
}

// "\tmov\tax,%d" and "\tpush\tax": a bound, which may be negative.
void push_bound(int16_t bound) {
  gen_number_line("\tmov\tax,", bound);
  assembler("\tpush\tax");
}

void gen_copy(const STD_ROUTINE &row) {
  const TYPE_NODE *a = pack_call.unpacked;
  const TYPE_NODE *z = pack_call.packed;
  push_bound(a->tag.array.min_index);
  push_bound(a->tag.array.max_index);
  push_constant(z->tag.array.elmt_counts);
  push_constant(a->tag.array.elmt_typep->size);
  gen_call(row.routine);
}

}  // namespace

void pack_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  switch (arg.position) {
  case 1:
    pack_call = PACK_CALL{array_variable(arg), nullptr};
    break;
  case 2:
    if (!take_index(arg))
      pack_call.unpacked = nullptr;
    break;
  case 3:
    pack_call.packed = matching_array(arg, pack_call.unpacked);
    if (pack_call.packed != nullptr)
      gen_copy(row);
    break;
  }
}

void unpack_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  switch (arg.position) {
  case 1:
    pack_call = PACK_CALL{nullptr, array_variable(arg)};
    break;
  case 2:
    pack_call.unpacked = matching_array(arg, pack_call.packed);
    break;
  case 3:
    if (take_index(arg))
      gen_copy(row);
    break;
  }
}
