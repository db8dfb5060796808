// CONST and TYPE parts: constant definitions, type definitions, and the type
// denoters that are not arrays or records: enumerations, subranges, type
// identifiers, sets, files and pointers (including pointers to types defined
// further down the same TYPE part). Nothing is written to the object file
// here; real and string constants get their data labels from the constant
// pools.
#include "action1/declarations.h"

#include <cstdlib>
#include <cstring>

#include "action1/codegen.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// ---- Shared by the declaration modules ------------------------------------

bool sign_given(int16_t sign) {
  return sign == DECL_PLUS_TOKEN || sign == DECL_MINUS_TOKEN;
}

int16_t apply_sign(int16_t value, int16_t sign) {
  return sign == DECL_MINUS_TOKEN ? static_cast<int16_t>(-value) : value;
}

CONSTANT_KIND constant_kind(const SYM_NODE *c) {
  const TYPE_NODE *t = c->typep;
  if (t == nullptr)
    return OTHER_CONSTANT;
  if (t == integer_typep)
    return INTEGER_CONSTANT;
  if (t == real_typep)
    return REAL_CONSTANT;
  if (t == char_typep)
    return CHAR_CONSTANT;
  if (t->form == ENUM_FORM)
    return ENUM_CONSTANT;
  if (t->form == ARRAY_FORM)
    return STRING_CONSTANT;
  return OTHER_CONSTANT;
}

TYPE_NODE *new_type_node(TYPE_FORM form, uint16_t size) {
  TYPE_NODE *t = get_type_node();
  t->form = form;
  t->size = size;
  t->type_idp = nullptr;
  memset(&t->tag, 0, sizeof t->tag);
  return t;
}

TYPE_NODE *type_or_dummy(TYPE_NODE *t) { return t != nullptr ? t : &dummy_type; }

TYPE_NODE *take_denoted_type() {
  TYPE_NODE *t = type_or_dummy(top_frame<TYPE_CELL>().type());
  pop_frame<TYPE_CELL>();
  return t;
}

SYM_NODE *enter_declared_name(const char *name, SYM_NODE **rootp) {
  if (search_symtab(name, *rootp) != nullptr) {
    Error(ERR_REDEFINED_IDENTIFIER);
    name = new_dummy_name();
  }
  return enter_symtab(name, rootp);
}

SYM_NODE *enter_block_name(const char *name) {
  return enter_declared_name(name, &display[level].root);
}

SYM_NODE *as_data_name(SYM_NODE *p, ID_KIND use) {
  p->use = use;
  p->typep = &dummy_type;
  p->info.tag.data.offset = 0;
  p->label_index = new_label_index();
  return p;
}

// ---- Constant definitions -------------------------------------------------
// <constant-definition> : #99 #198 id "=" <constant> #204 ";" <constant-definition-tail> .
// <constant> : #216 <sign> <unsigned-constant> | #222 string .
// <unsigned-constant> : #226 uinteger | #230 ureal | #234 id .

static CONSTANT_FRAME constant_frame() { return top_frame<CONSTANT_FRAME>(); }
static SYM_NODE *defined_constant() { return constant_frame().constant(); }
static int16_t constant_sign() { return constant_frame().sign(); }

void action_constant_name() {
  CONSTANT_FRAME frame = push_frame<CONSTANT_FRAME>();
  SYM_NODE *c = enter_block_name(yylval.sval);
  c->use = CONST_ID;
  c->typep = &dummy_type;
  frame.constant() = c;
  frame.sign() = 0;
}

void action_constant_sign(const int *lookahead) {
  constant_frame().sign() = static_cast<int16_t>(*lookahead);
}

// A copy of a string constant's text that lives to the end of the run.
static char *heap_copy(const char *text) {
  char *copy = static_cast<char *>(malloc(strlen(text) + 1));
  if (copy == nullptr)
    FatalError(FATAL_MEMORY_OVERFLOW);
  return strcpy(copy, text);
}

// Gives `c` the value of a string: a one-character string is a char, any
// other a string constant of its own array type and $S label.
static void set_string_value(SYM_NODE *c, const char *text) {
  CONSTANT_INFO &k = c->info.tag.constant;
  if (strlen(text) == 1) {
    k.value.character = static_cast<unsigned char>(text[0]);
    c->typep = char_typep;
    return;
  }
  k.value.stringp = heap_copy(text);
  c->typep = make_string_typep(k.value.stringp, &c->label_index);
}

// Gives `c` a real value, pooled under a new $F label.
static void set_real_value(SYM_NODE *c, float v) {
  c->info.tag.constant.value.real = v;
  c->typep = make_real_typep(v, &c->label_index);
}

void action_constant_string() {
  set_string_value(defined_constant(), yylval.sval);
}

void action_constant_integer() {
  SYM_NODE *c = defined_constant();
  c->info.tag.constant.value.integer = apply_sign(yylval.ival, constant_sign());
  c->typep = integer_typep;
}

void action_constant_real() {
  float v = yylval.rval;
  set_real_value(defined_constant(), constant_sign() == DECL_MINUS_TOKEN ? -v : v);
}

// A constant defined from another constant: its value, type and, for reals
// without a minus and strings, its data label are taken over.
static void copy_constant(SYM_NODE *c, const SYM_NODE *from, int16_t sign) {
  const CONSTANT_INFO &f = from->info.tag.constant;
  CONSTANT_INFO &k = c->info.tag.constant;
  CONSTANT_KIND kind = constant_kind(from);
  if ((kind == CHAR_CONSTANT || kind == ENUM_CONSTANT || kind == STRING_CONSTANT) &&
      sign_given(sign))
    Error(ERR_INVALID_CONSTANT);
  switch (kind) {
  case INTEGER_CONSTANT:
    k.value.integer = apply_sign(f.value.integer, sign);
    break;
  case REAL_CONSTANT:
    if (sign == DECL_MINUS_TOKEN) {
      set_real_value(c, -f.value.real);
      return;
    }
    k.value.real = f.value.real;
    c->label_index = from->label_index;
    break;
  case STRING_CONSTANT:
    k.value.stringp = f.value.stringp;
    c->label_index = from->label_index;
    break;
  default:
    k.value = f.value;
    break;
  }
  c->typep = type_or_dummy(from->typep);
}

void action_constant_identifier() {
  SYM_NODE *c = defined_constant();
  const SYM_NODE *found = search_display(yylval.sval);
  if (found == nullptr)
    Error(ERR_UNDEFINED_IDENTIFIER);
  else if (found->use != CONST_ID)
    Error(ERR_REQUIRE_CONSTANT_ID);
  else
    copy_constant(c, found, constant_sign());
}

void action_constant_end() { pop_frame<CONSTANT_FRAME>(); }

// ---- Type definitions -------------------------------------------------------
// <type-definition> : #99 #246 id "=" <type-denoter> #252 ";" <type-definition-tail> .
// <type-definition-tail> : <type-definition> | #262 .

void action_type_name() {
  SYM_NODE *&root = display[level].root;
  SYM_NODE *name = search_symtab(yylval.sval, root);
  if (name == nullptr || name->use != FORWARD_ID)
    name = enter_block_name(yylval.sval);
  // While its denoter is compiled the name is neither a type nor a promise,
  // so that a pointer may name it but nothing else may use it.
  name->use = UNDEFINED;
  push_frame<TYPE_NAME>().name() = name;
  type_def_flag = TRUE;
}

void action_type_end() {
  TYPE_DEFINITION_FRAME definition = top_frame<TYPE_DEFINITION_FRAME>();
  SYM_NODE *name = definition.name();
  TYPE_NODE *t = type_or_dummy(definition.type());
  name->use = TYPE_ID;
  name->typep = t;
  // The placeholder of errors stays anonymous and all zero.
  if (t->type_idp == nullptr && t != &dummy_type)
    t->type_idp = name;
  pop_frame<TYPE_DEFINITION_FRAME>();
}

void check_forward_type(SYM_NODE *r) {
  if (r == nullptr)
    return;
  check_forward_type(r->left);
  if (r->use == FORWARD_ID)
    Error1(ERR_UNDEFINED_IDENTIFIER, r->name);
  check_forward_type(r->right);
}

void action_type_part_end() {
  check_forward_type(display[level].root);
  type_def_flag = FALSE;
}

// ---- Enumerations -------------------------------------------------------------
// <type-denoter> : #276 <enumerated-type> .
// <enumeration-list> : #294 id <enumeration-list-tail> .
// <enumeration-list-tail> : "," #294 id <enumeration-list-tail> | #308 .

void action_enumeration_begin() {
  ENUMERATION_FRAME frame = push_frame<ENUMERATION_FRAME>();
  frame.type() = new_type_node(ENUM_FORM, 2);
  frame.last_ordinal() = -1;
  frame.last_constant() = nullptr;
}

void action_enumeration_constant() {
  ENUMERATION_FRAME frame = top_frame<ENUMERATION_FRAME>();
  TYPE_NODE *t = frame.type();
  SYM_NODE *c = enter_block_name(yylval.sval);
  int16_t ordinal = static_cast<int16_t>(frame.last_ordinal() + 1);
  c->use = CONST_ID;
  c->info.tag.constant.value.integer = ordinal;
  c->info.tag.constant.flag = 0;
  c->typep = t;
  SYM_NODE *last = frame.last_constant();
  if (last == nullptr)
    t->tag.enumeration.const_idp = c;
  else
    last->next = c;
  frame.last_ordinal() = ordinal;
  frame.last_constant() = c;
}

// The enumeration leaves its type's cell.
void action_enumeration_end() {
  ENUMERATION_FRAME frame = top_frame<ENUMERATION_FRAME>();
  frame.type()->tag.enumeration.max = static_cast<uint16_t>(frame.last_ordinal());
  narrow_top_frame<ENUMERATION_FRAME, TYPE_CELL>();
}

// ---- Subranges and type identifiers ---------------------------------------------
// <type-denoter> : #280 <subrange-bound> <subrange-tail> #284 .
// <subrange-bound> : #310 <sign> <subrange-bound-value> | #316 string .
// <subrange-bound-value> : #320 uinteger | #324 id .
// <subrange-tail> : #328 ".." <subrange-bound> #332 | @ .
//
// A bound in error gets a neutral value, so that the order test passes.

enum BOUND_STATE : int16_t { LOWER_BOUND = 0, UPPER_BOUND = 1, NO_BOUND = 2 };

constexpr int16_t NEUTRAL_MIN = -32767;
constexpr int16_t NEUTRAL_MAX = 32767;

static SUBRANGE_FRAME subrange_frame() { return top_frame<SUBRANGE_FRAME>(); }
static TYPE_NODE *subrange_type() { return subrange_frame().type(); }
static void set_subrange_type(TYPE_NODE *t) { subrange_frame().type() = t; }
static BOUND_STATE bound_state() { return static_cast<BOUND_STATE>(subrange_frame().state()); }
static void set_bound_state(BOUND_STATE s) { subrange_frame().state() = s; }
static int16_t bound_sign() { return subrange_frame().sign(); }

static void new_subrange(TYPE_NODE *range_typep, int16_t min) {
  TYPE_NODE *t = new_type_node(SUBRANGE_FORM, 0);
  t->tag.subrange.range_typep = range_typep;
  t->tag.subrange.min = min;
  set_subrange_type(t);
}

static void set_subrange_size(TYPE_NODE *t) {
  t->size = t->tag.subrange.range_typep == char_typep ? 1 : 2;
}

void action_subrange_begin() {
  SUBRANGE_FRAME frame = push_frame<SUBRANGE_FRAME>();
  frame.type() = nullptr;
  frame.state() = LOWER_BOUND;
  frame.sign() = 0;
}

void action_bound_sign(const int *lookahead) {
  subrange_frame().sign() = static_cast<int16_t>(*lookahead);
}

void action_bound_string() {
  bool one_char = strlen(yylval.sval) == 1;
  int16_t code = static_cast<unsigned char>(yylval.sval[0]);
  switch (bound_state()) {
  case LOWER_BOUND:
    new_subrange(char_typep, one_char ? code : NEUTRAL_MIN);
    if (!one_char)
      Error(ERR_INVALID_SUBRANGE);
    break;
  case UPPER_BOUND: {
    TYPE_NODE *t = subrange_type();
    t->tag.subrange.max = NEUTRAL_MAX;
    if (!one_char)
      Error(ERR_INVALID_SUBRANGE);
    else if (t->tag.subrange.range_typep != char_typep)
      Error(ERR_TYPE_MISMATCH);
    else
      t->tag.subrange.max = code;
    break;
  }
  case NO_BOUND:
    Error(ERR_INVALID_SUBRANGE);
    break;
  }
}

void action_bound_integer() {
  int16_t value = apply_sign(yylval.ival, bound_sign());
  switch (bound_state()) {
  case LOWER_BOUND:
    new_subrange(integer_typep, value);
    break;
  case UPPER_BOUND: {
    TYPE_NODE *t = subrange_type();
    t->tag.subrange.max = NEUTRAL_MAX;
    if (t->tag.subrange.range_typep != integer_typep)
      Error(ERR_TYPE_MISMATCH);
    else
      t->tag.subrange.max = value;
    break;
  }
  case NO_BOUND:
    Error(ERR_INVALID_SUBRANGE);
    break;
  }
}

// The value of constant `c` as a bound, or false (error 47) for a signed char
// or enumeration constant and for a constant that is not ordinal.
static bool ordinal_bound(const SYM_NODE *c, int16_t sign, int16_t *value) {
  const CONSTANT_INFO &k = c->info.tag.constant;
  switch (constant_kind(c)) {
  case INTEGER_CONSTANT:
    *value = apply_sign(k.value.integer, sign);
    return true;
  case CHAR_CONSTANT:
    *value = k.value.character;
    return !sign_given(sign);
  case ENUM_CONSTANT:
    *value = k.value.integer;
    return !sign_given(sign);
  default:
    return false;
  }
}

// An identifier before any bound: a type identifier, or the lower bound.
static void lower_bound_identifier(const SYM_NODE *found) {
  if (found == nullptr) {
    Error(ERR_UNDEFINED_IDENTIFIER);
  } else if (found->use == TYPE_ID) {
    set_subrange_type(type_or_dummy(found->typep));
    set_bound_state(NO_BOUND);
    return;
  } else if (found->use == CONST_ID) {
    int16_t min = NEUTRAL_MIN;
    if (!ordinal_bound(found, bound_sign(), &min)) {
      min = NEUTRAL_MIN;
      Error(ERR_INVALID_SUBRANGE);
    }
    new_subrange(type_or_dummy(found->typep), min);
    return;
  } else {
    Error(ERR_REQUIRED_TYPE);
  }
  set_subrange_type(&dummy_type);
  set_bound_state(NO_BOUND);
}

static void upper_bound_identifier(const SYM_NODE *found) {
  TYPE_NODE *t = subrange_type();
  int16_t max = NEUTRAL_MAX;
  if (found == nullptr)
    Error(ERR_UNDEFINED_IDENTIFIER);
  else if (found->use != CONST_ID)
    Error(ERR_INVALID_SUBRANGE);
  else if (found->typep != t->tag.subrange.range_typep)
    Error(ERR_TYPE_MISMATCH);
  else if (!ordinal_bound(found, bound_sign(), &max)) {
    max = NEUTRAL_MAX;
    Error(ERR_INVALID_SUBRANGE);
  }
  t->tag.subrange.max = max;
}

void action_bound_identifier() {
  const SYM_NODE *found = search_display(yylval.sval);
  switch (bound_state()) {
  case LOWER_BOUND: lower_bound_identifier(found); break;
  case UPPER_BOUND: upper_bound_identifier(found); break;
  case NO_BOUND: break;
  }
}

void action_subrange_range() {
  if (bound_state() == LOWER_BOUND)
    set_bound_state(UPPER_BOUND);
}

void action_subrange_bounds_end() {
  if (bound_state() != UPPER_BOUND)
    return;
  TYPE_NODE *t = subrange_type();
  if (t->tag.subrange.min > t->tag.subrange.max)
    Error(ERR_MIN_GREATER_THAN_MAX);
  set_subrange_size(t);
}

// A lower bound with no ".." after it is no type: error 47, and the range
// shrinks to its one value so that the type is still complete.
void action_subrange_end() {
  TYPE_NODE *t = subrange_type();
  if (bound_state() == LOWER_BOUND && t != nullptr) {
    Error(ERR_INVALID_SUBRANGE);
    t->tag.subrange.max = t->tag.subrange.min;
    set_subrange_size(t);
  }
  set_subrange_type(type_or_dummy(t));
  narrow_top_frame<SUBRANGE_FRAME, TYPE_CELL>();
}

// ---- Sets and files -------------------------------------------------------------
// <structured-type> : SET OF <type-denoter> #496 | FILE OF <type-denoter> #504 .

// The error a base type gives a set (0 when it fits in 256 elements).
static int set_base_error(const TYPE_NODE *base) {
  switch (base->form) {
  case SCALAR_FORM:
    return base == char_typep ? 0 : ERR_INVALID_SET;
  case ENUM_FORM:
    return base->tag.enumeration.max > 255 ? ERR_SET_TOO_BIG : 0;
  case SUBRANGE_FORM:
    return base->tag.subrange.min < 0 || base->tag.subrange.max > 255
               ? ERR_SET_TOO_BIG : 0;
  default:
    return ERR_INVALID_SET;
  }
}

void action_set_type() {
  TYPE_CELL denoted = top_frame<TYPE_CELL>();
  TYPE_NODE *base = denoted.type();
  if (base == nullptr)
    return;
  if (int error = set_base_error(base))
    Error(error);
  TYPE_NODE *t = new_type_node(SET_FORM, 32);
  t->tag.set.host_typep = base;
  denoted.type() = t;
}

// Bytes of a file's record besides its component buffer.
constexpr uint32_t FILE_RECORD_SIZE = 72;

void action_file_type() {
  TYPE_CELL denoted = top_frame<TYPE_CELL>();
  TYPE_NODE *component = type_or_dummy(denoted.type());
  if (component->form == FILE_FORM) {
    Error(ERR_FILE_OF_FILE);
    denoted.type() = &dummy_type;
    return;
  }
  uint32_t size = component->size + FILE_RECORD_SIZE;
  if (size > MAX_TYPE_SIZE) {
    Error(ERR_ARRAY_TOO_BIG);
    size = MAX_TYPE_SIZE;
  }
  TYPE_NODE *t = new_type_node(FILE_FORM, static_cast<uint16_t>(size));
  t->tag.file.fcom_typep = component;
  denoted.type() = t;
}

// ---- Pointers -------------------------------------------------------------------
// <type-denoter> : "^" #508 id .

// The target name of a pointer type, or null after an error. While a TYPE
// part is open an unknown name is promised for later in the part; its type
// stays dummy_type until its definition, so nothing reads an empty type.
static SYM_NODE *pointer_target(const char *name) {
  SYM_NODE *target = search_display(name);
  if (target == nullptr) {
    if (!type_def_flag) {
      Error(ERR_UNDEFINED_IDENTIFIER);
      return nullptr;
    }
    target = enter_symtab(name, &display[level].root);
    target->use = FORWARD_ID;
    target->typep = &dummy_type;
    return target;
  }
  if (target->use != TYPE_ID && target->use != FORWARD_ID && target->use != UNDEFINED) {
    Error(ERR_INVALID_TYPE);
    return nullptr;
  }
  return target;
}

void action_pointer_type() {
  TYPE_CELL denoted = push_frame<TYPE_CELL>();
  SYM_NODE *target = pointer_target(yylval.sval);
  if (target == nullptr) {
    denoted.type() = &dummy_type;
    return;
  }
  TYPE_NODE *t = new_type_node(POINTER_FORM, 2);
  t->tag.pointer.pointer_idp = target;
  denoted.type() = t;
}
