// NEW and DISPOSE. new(p) and dispose(p) pass the pointer variable's address
// and the size of the type it points to. new(p, c1, ..., cn) and
// dispose(p, c1, ..., cn) (ISO 7185 6.6.5.3) name with constants the
// variants of the record p points to: c1 selects a variant of the record's
// variant part, c2 one of the variant part in that variant's field list, and
// so on. The whole record is allocated all the same (the size of the record
// with those variants would be sound too, but the record's size is what
// every other NEW of it takes); the run-time library keeps with the block
// the number of its list of tag values, which the compiler gives each
// different list of the program, so that DISPOSE must give the list that
// NEW was given.
//
// The pointer's address is on the machine stack from the first argument on;
// the code is written after the last argument.
#include "action2/std_routines.h"

#include <new>
#include <vector>

#include "action1/helpers.h"
#include "action3/action3.h"
#include "error/error.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

const ARGUMENT_USES heap_uses = {2, {VARPARM_USE, EXPR_USE}};

namespace {

// What the NEW or DISPOSE being compiled has found so far; these calls are
// statements, so one is compiled at a time.
struct HEAP_CALL {
  bool pointer_accepted;        // the first argument is a pointer variable
  unsigned size;                // of the type it points to
  const VARIANT_PART *part;     // where the next tag value selects; null: none left
  int tag_count;                // tag values given
  std::vector<int16_t> tags;    // the tag values accepted
  int32_t actual_token;         // the first token of the argument being compiled
};

HEAP_CALL heap_call;

// The different lists of tag values of the program, numbered from 1.
std::vector<std::vector<int16_t>> tag_lists;

// The run-time routine of a call with tag values.
struct TAGGED_ROUTINE {
  STDRTN_CODE code;
  RTL_ROUTINE routine;
};

const TAGGED_ROUTINE tagged_routines[] = {
    {STD_NEW, RTL_new_tags},
    {STD_DISPOSE, RTL_dispose_tags},
};

RTL_ROUTINE tagged_routine(STDRTN_CODE code) {
  for (const TAGGED_ROUTINE &row : tagged_routines)
    if (row.code == code)
      return row.routine;
  FatalError(FATAL_IMPOSSIBLE);
}

// The type a pointer type points to; null when its domain is unknown.
const TYPE_NODE *domain_of(const TYPE_NODE *pointer_tp) {
  const SYM_NODE *domain = pointer_tp->tag.pointer.pointer_idp;
  return domain != nullptr ? domain->typep : nullptr;
}

void take_pointer(const STD_ARGUMENT &arg) {
  heap_call.pointer_accepted = false;
  heap_call.part = nullptr;
  heap_call.tag_count = 0;
  heap_call.tags.clear();
  if (arg.kind != VARIABLE)
    return Error(ERR_REQUIRE_VARIABLE);
  if (arg.type->form != POINTER_FORM)
    return Error(ERR_PARAMETER_TYPE_MISMATCH);
  const TYPE_NODE *domain = domain_of(arg.type);
  heap_call.pointer_accepted = true;
  heap_call.size = domain != nullptr ? domain->size : 0;
  if (domain != nullptr && domain->form == RECORD_FORM)
    heap_call.part = domain->tag.record.variant_part;
}

// A tag value: the argument is one constant (an unsigned integer, a
// character, a constant's name), or a sign and an integer constant.
struct TAG_VALUE {
  bool constant;
  int16_t value;
  TYPE_NODE *type;
};

// The sign that begins the argument, or 0.
int sign_of_argument() {
  const EXPRESSION_START &start = last_expression_start;
  bool sign = start.code == TOKEN_PLUS || start.code == TOKEN_MINUS;
  return start.token == heap_call.actual_token && sign ? start.code : 0;
}

TAG_VALUE tag_value() {
  const CONSTANT_FACTOR &k = last_constant_factor;
  int32_t first = heap_call.actual_token;
  int32_t tokens = token_serial - first;
  if (tokens == 1 && k.token == first)
    return TAG_VALUE{true, k.value, k.type};
  int sign = sign_of_argument();
  if (tokens == 2 && sign != 0 && k.token == first + 1 && k.type == integer_typep)
    return TAG_VALUE{true, sign == TOKEN_MINUS ? int16_t(-k.value) : k.value, k.type};
  return TAG_VALUE{false, 0, nullptr};
}

bool is_ordinal(const TYPE_NODE *tp) {
  return tp == integer_typep || tp == char_typep || tp->form == ENUM_FORM;
}

// The variant of `part` labelled `value`, or null.
const VARIANT *variant_labelled(const VARIANT_PART *part, int16_t value) {
  for (const VARIANT &v : part->variants)
    for (int16_t label : v.labels)
      if (label == value)
        return &v;
  return nullptr;
}

// Error 45 for a value that is no constant, 42 for one more than the
// nesting of variant parts, 65 for one that labels no variant of its part.
void take_tag() {
  heap_call.tag_count++;
  if (!heap_call.pointer_accepted)
    return;
  TAG_VALUE tag = tag_value();
  if (!tag.constant)
    return Error(ERR_INVALID_CONSTANT);
  const VARIANT_PART *part = heap_call.part;
  if (part == nullptr)
    return Error(ERR_WRONG_PARAMETER_COUNT);
  TYPE_NODE *tag_base = base_type(part->tag_type);
  const VARIANT *v = variant_labelled(part, tag.value);
  if (!is_ordinal(tag_base) || base_type(tag.type) != tag_base || v == nullptr)
    return Error(ERR_INVALID_TAG_CONSTANT);
  heap_call.tags.push_back(tag.value);
  heap_call.part = v->nested;
}

// The number of the list `tags`: equal lists get equal numbers.
int tag_list_number(const std::vector<int16_t> &tags) {
  for (size_t i = 0; i < tag_lists.size(); i++)
    if (tag_lists[i] == tags)
      return int(i) + 1;
  if (tag_lists.size() == UINT16_MAX)
    FatalError(FATAL_MEMORY_OVERFLOW);
  tag_lists.push_back(tags);
  return int(tag_lists.size());
}

}  // namespace

void heap_argument_start(const STD_ROUTINE &, int, int32_t first_token) {
  heap_call.actual_token = first_token;
}

void heap_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position == 1)
    take_pointer(arg);
  else
    take_tag();
}

void heap_end(const STD_ROUTINE &row) {
  if (!heap_call.pointer_accepted)
    return;
  push_constant(heap_call.size);
  if (heap_call.tag_count == 0)
    return gen_call(row.routine);
  push_constant(unsigned(tag_list_number(heap_call.tags)));
  gen_call(tagged_routine(row.code));
}
