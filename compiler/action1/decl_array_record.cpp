// Array and record types. An array has one ARRAY_FORM node per index type
// (ARRAY [T1, T2] OF E is ARRAY [T1] OF ARRAY [T2] OF E). A record lays its
// fields one after another with no gaps; all variants of a variant part start
// at the same offset, and the record's size is the largest end of any field.
// Every field is named in the object file by an EQU line with its offset.
// The word PACKED is accepted and changes nothing. A record keeps the shape
// of its variant parts (each variant's case constants and the variant part
// in its field list) for NEW and DISPOSE with tag values.
#include "action1/declarations.h"

#include <cstring>
#include <new>

#include "action1/codegen.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// ---- Arrays -------------------------------------------------------------------
// <structured-type> : #364 ARRAY #366 "[" <index-type-list> "]" OF <type-denoter> #376 .
// <index-type-list> : <type-denoter> #380 <index-type-list-tail> .
// <index-type-list-tail> : #366 "," <index-type-list> | @ .

void action_array_begin() { push_frame<TYPE_CELL>().type() = nullptr; }

void action_array_index_begin() {
  push_frame<TYPE_CELL>().type() = new_type_node(ARRAY_FORM, 0);
}

static void set_index_range(TYPE_NODE *array, int16_t min, int16_t max) {
  array->tag.array.min_index = min;
  array->tag.array.max_index = max;
  array->tag.array.elmt_counts = static_cast<uint16_t>(max - min + 1);
}

void action_array_index_type() {
  ARRAY_DIMENSION dimension = top_frame<ARRAY_DIMENSION>();
  TYPE_NODE *index = type_or_dummy(dimension.element());
  TYPE_NODE *array = dimension.array();
  array->tag.array.index_typep = index;
  if (index == integer_typep) {
    Error(ERR_SUBSCRIPT_TOO_BIG);
    set_index_range(array, 0, 1);
  } else if (index == char_typep) {
    set_index_range(array, 0, 255);
  } else if (index->form == ENUM_FORM) {
    set_index_range(array, 0, static_cast<int16_t>(index->tag.enumeration.max));
  } else if (index->form == SUBRANGE_FORM) {
    set_index_range(array, index->tag.subrange.min, index->tag.subrange.max);
  } else {
    Error(ERR_INVALID_INDEX_TYPE);
    set_index_range(array, 0, 1);
  }
  pop_frame<TYPE_CELL>();
}

// Gives `array` its component and size; false when the size would pass
// 65535 bytes (the size is then 1). A count of 0 (an index range reported as
// empty) gives size 0.
static bool set_component(TYPE_NODE *array, TYPE_NODE *component) {
  uint16_t count = array->tag.array.elmt_counts;
  array->tag.array.elmt_typep = component;
  if (count != 0 && component->size > MAX_TYPE_SIZE / count) {
    array->size = 1;
    return false;
  }
  array->size = static_cast<uint16_t>(component->size * count);
  return true;
}

// From the innermost dimension out, each array node takes the type above it
// as its component and becomes the component of the node below.
void action_array_end() {
  bool overflow = false;
  ARRAY_DIMENSION dimension = top_frame<ARRAY_DIMENSION>();
  while (dimension.array() != nullptr) {
    if (!set_component(dimension.array(), type_or_dummy(dimension.element())))
      overflow = true;
    pop_frame<TYPE_CELL>();
    dimension = top_frame<ARRAY_DIMENSION>();
  }
  if (overflow)
    Error(ERR_ARRAY_TOO_BIG);
  dimension.array() = dimension.element();
  pop_frame<TYPE_CELL>();
}

// ---- Records ------------------------------------------------------------------
// <structured-type> : #374 RECORD <field-list> #378 END .
// <record-section> :
//     #99 <field-identifier-list> ":" <type-denoter> #400 <record-section-tail>
//   | CASE <variant-selector> OF <variant> .
// <field-identifier-list> : #404 id <field-identifier-list-tail> .
// <field-identifier-list-tail> : "," #404 id <field-identifier-list-tail> | @ .

void action_record_begin() {
  RECORD_FRAME record = open_record_frame();
  record.type() = new_type_node(RECORD_FORM, 0);
  record.current_offset() = 0;
  record.chain_first() = nullptr;
  record.chain_last() = nullptr;
  record.group_first() = nullptr;
  record.group_last() = nullptr;
}

// A field or tag field entered into the record's own tree; the first one
// becomes the tree's root and the head of the field chain.
static SYM_NODE *enter_field(const char *name, ID_KIND use) {
  return as_data_name(enter_declared_name(name, &record_frame().chain_first()), use);
}

void action_field_name() {
  RECORD_FRAME record = record_frame();
  bool had_field = record.chain_first() != nullptr;
  SYM_NODE *f = enter_field(yylval.sval, FIELD_ID);
  if (!had_field || record.group_first() == nullptr)
    record.group_first() = f;
  else
    record.group_last()->next = f;
  record.group_last() = f;
  type_def_flag = FALSE;
}

// Places a field of type `t` at the current offset and names it. A record
// that would pass 65535 bytes gets error 32 and stops growing there.
static void place_field(SYM_NODE *f, TYPE_NODE *t) {
  RECORD_FRAME record = record_frame();
  uint16_t offset = record.current_offset();
  uint32_t end = static_cast<uint32_t>(offset) + t->size;
  if (end > MAX_TYPE_SIZE) {
    if (offset < MAX_TYPE_SIZE)
      Error(ERR_ARRAY_TOO_BIG);
    end = MAX_TYPE_SIZE;
  }
  f->typep = t;
  f->info.tag.data.offset = offset;
  gen_line("$N_%d\tEQU\t%u\t;%.50s", f->label_index, offset, f->name);
  record.current_offset() = static_cast<uint16_t>(end);
  if (record.type()->size < end)
    record.type()->size = static_cast<uint16_t>(end);
}

// Links a group of fields (or one tag field) after the chain's last field.
static void append_to_chain(SYM_NODE *first, SYM_NODE *last) {
  RECORD_FRAME record = record_frame();
  SYM_NODE *chain_last = record.chain_last();
  if (chain_last != nullptr && chain_last != first)
    chain_last->next = first;
  record.chain_last() = last;
}

void action_field_group_type() {
  TYPE_NODE *t = take_denoted_type();
  RECORD_FRAME record = record_frame();
  SYM_NODE *first = record.group_first();
  SYM_NODE *last = record.group_last();
  for (SYM_NODE *f = first; f != nullptr; f = f == last ? nullptr : f->next)
    place_field(f, t);
  if (first != nullptr)
    append_to_chain(first, last);
  record.group_first() = nullptr;
  record.group_last() = nullptr;
}

void action_record_end() {
  RECORD_FRAME record = record_frame();
  record.type()->tag.record.field_symtab = record.chain_first();
  close_record_frame();
}

// ---- Variant parts ---------------------------------------------------------------
// <variant-selector> : #434 id <variant-selector-tail> .
// <variant-selector-tail> : ":" #442 id | #446 .
// <variant> : #99 <variant-label-list> ":" "(" <field-list> #457 ")" <variant-tail> .
// <variant-tail> : ";" <variant-option> | #469 .
// <variant-option> : <variant> | #469 .

// The variant of `part` whose case constants are being read: a new one at
// its first constant.
static VARIANT &labelled_variant(VARIANT_PART *part) {
  if (!part->labels_open || part->variants.empty()) {
    part->variants.push_back(VARIANT{{}, nullptr});
    part->labels_open = true;
  }
  return part->variants.back();
}

// A new variant part, which belongs to the record being declared, or to
// the variant of the enclosing variant part in whose field list it stands.
// It lasts to the end of the run, as the types of literals do.
static VARIANT_PART *new_variant_part() {
  VARIANT_PART *part = new (std::nothrow) VARIANT_PART{&dummy_type, {}, false};
  if (part == nullptr)
    FatalError(FATAL_MEMORY_OVERFLOW);
  if (top_frame<RECORD_NESTING>().variant_cells() == 0)
    record_frame().type()->tag.record.variant_part = part;
  else
    labelled_variant(variant_frame().part()).nested = part;
  return part;
}

void action_variant_part_begin() {
  VARIANT_PART *part = new_variant_part();
  VARIANT_FRAME variant = open_variant_frame();
  variant.part() = part;
  variant.variants_offset() = record_frame().current_offset();
  variant.case_sign() = 0;
  strncpy(tag_name, yylval.sval, TAG_NAME_SIZE - 1);
  tag_name[TAG_NAME_SIZE - 1] = '\0';
  tag_line = token_line;
  tag_column = token_column;
}

static TYPE_NODE *tag_type() { return variant_frame().tag_type(); }

// The type a tag type name denotes; warning 3 for a tag whose constants are
// not checked, and the constants of an enumeration marked as not yet seen.
static TYPE_NODE *check_tag_type(const char *name) {
  const SYM_NODE *found = search_display(name);
  TYPE_NODE *t = found != nullptr && found->use == TYPE_ID ? found->typep : nullptr;
  if (t == nullptr) {
    Error(ERR_INVALID_TYPE);
    return &dummy_type;
  }
  if (t == integer_typep || t == char_typep || t->form == SUBRANGE_FORM) {
    Warning(WARN_NO_CHECK_TAG);
  } else if (t->form == ENUM_FORM) {
    for (SYM_NODE *c = t->tag.enumeration.const_idp; c != nullptr; c = c->next)
      c->info.tag.constant.flag = 0;
  } else {
    Error(ERR_INVALID_TYPE);
    return &dummy_type;
  }
  return t;
}

void action_tag_field() {
  // Messages about the tag field itself point at its name.
  int32_t line = token_line, column = token_column;
  token_line = tag_line;
  token_column = tag_column;
  SYM_NODE *tag = enter_field(tag_name, TAG_ID);
  token_line = line;
  token_column = column;
  append_to_chain(tag, tag);
  type_def_flag = FALSE;
  TYPE_NODE *t = check_tag_type(yylval.sval);
  variant_frame().tag_type() = t;
  place_field(tag, t);
  variant_frame().variants_offset() = record_frame().current_offset();
}

void action_tag_type_only() {
  VARIANT_FRAME variant = variant_frame();
  variant.tag_type() = check_tag_type(tag_name);
  variant.variants_offset() = record_frame().current_offset();
}

void action_variant_end() {
  record_frame().current_offset() = variant_frame().variants_offset();
  variant_frame().part()->labels_open = false;
}

void action_variant_part_end() {
  const TYPE_NODE *t = tag_type();
  if (t->form == ENUM_FORM && no_error == 0)
    for (const SYM_NODE *c = t->tag.enumeration.const_idp; c != nullptr; c = c->next)
      if (c->info.tag.constant.flag == 0)
        Warning1(WARN_NO_TAG_CONSTANT, c->name);
  close_variant_frame();
}

// ---- Case constants of variants ----------------------------------------------------
// <variant-label> : #472 <sign> <variant-label-value> | #475 string .
// <variant-label-value> : #481 uinteger | #484 ureal | #491 id .

// The base type of a tag type: a subrange's host type, else the type itself.
static const TYPE_NODE *tag_base_type() { return base_type(tag_type()); }

// A case constant of the variant whose constants are being read.
static void add_label(int16_t value) {
  labelled_variant(variant_frame().part()).labels.push_back(value);
}

void action_case_constant_sign(const int *lookahead) {
  variant_frame().case_sign() = static_cast<int16_t>(*lookahead);
  labelled_variant(variant_frame().part());
}

void action_case_constant_string() {
  labelled_variant(variant_frame().part());
  if (tag_base_type() != char_typep || strlen(yylval.sval) != 1)
    Error(ERR_INVALID_TAG_CONSTANT);
  else
    add_label(static_cast<unsigned char>(yylval.sval[0]));
}

void action_case_constant_integer() {
  if (tag_base_type() != integer_typep)
    Error(ERR_INVALID_TAG_CONSTANT);
  else
    add_label(apply_sign(yylval.ival, variant_frame().case_sign()));
}

void action_case_constant_real() { Error(ERR_INVALID_TAG_CONSTANT); }

// The constant of the tag's enumeration that `c` stands for, found by name;
// null when there is none. A standard constant may stand under its other
// edition's name (the chain of BOOLEAN holds one set of names): it is then
// found by its ordinal.
static SYM_NODE *tag_constant_of(const SYM_NODE *c) {
  const TYPE_NODE *t = tag_type();
  for (SYM_NODE *e = t->tag.enumeration.const_idp; e != nullptr; e = e->next)
    if (strcmp(e->name, c->name) == 0)
      return e;
  if (c->level != 0 || c->typep != t)
    return nullptr;
  for (SYM_NODE *e = t->tag.enumeration.const_idp; e != nullptr; e = e->next)
    if (e->info.tag.constant.value.integer == c->info.tag.constant.value.integer)
      return e;
  return nullptr;
}

// Marks an enumeration constant as having a variant; warning 5 the second time.
static void mark_tag_constant(const SYM_NODE *c) {
  SYM_NODE *e = tag_constant_of(c);
  if (e == nullptr)
    Error(ERR_INVALID_TAG_CONSTANT);
  else if (e->info.tag.constant.flag != 0)
    Warning(WARN_DUPLICATE_TAG_CONSTANT);
  else
    e->info.tag.constant.flag = 1;
}

// Whether a constant of this kind may label a variant of the tag's base type.
static bool fits_tag(CONSTANT_KIND kind, const TYPE_NODE *base, bool signed_constant) {
  switch (kind) {
  case INTEGER_CONSTANT: return base == integer_typep;
  case CHAR_CONSTANT: return base == char_typep && !signed_constant;
  case ENUM_CONSTANT: return base->form == ENUM_FORM && !signed_constant;
  default: return false;
  }
}

void action_case_constant_identifier() {
  const SYM_NODE *c = search_display(yylval.sval);
  if (c == nullptr) {
    Error(ERR_UNDEFINED_IDENTIFIER);
    return;
  }
  if (c->use != CONST_ID) {
    Error(ERR_REQUIRE_CONSTANT_ID);
    return;
  }
  CONSTANT_KIND kind = constant_kind(c);
  int16_t sign = variant_frame().case_sign();
  if (!fits_tag(kind, tag_base_type(), sign_given(sign))) {
    Error(ERR_INVALID_TAG_CONSTANT);
    return;
  }
  const CONSTANT_INFO &k = c->info.tag.constant;
  add_label(kind == CHAR_CONSTANT ? k.value.character : apply_sign(k.value.integer, sign));
  // After an error the tag type may be a substitute: its constants are
  // then not checked.
  if (kind == ENUM_CONSTANT && tag_type()->form == ENUM_FORM && no_error == 0)
    mark_tag_constant(c);
}
