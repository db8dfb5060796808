// Symbol, type and string tables: the three pools, the name trees and the
// anonymous types of literals.
#include "symtab/symtab.h"

#include <cstdlib>
#include <cstring>
#include "error/error.h"
#include "error/messages.h"

SYM_NODE *sym_tab, *top_sym_tab, *end_sym_tab;
TYPE_NODE *type_tab, *top_type_tab, *end_type_tab;
char *str_tab, *top_str_tab, *end_str_tab;

// ---- Name order -------------------------------------------------------------

// The bytes compare as unsigned char, as strcmp compares them, so Thai
// letters (0xA1 and up) sort after every ASCII character, and a prefix sorts
// before its extensions. Names are short: a loop here costs less than a call.
static int compare_names(const char *a, const char *b) {
  while (*a != '\0' && *a == *b) {
    a++;
    b++;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// ---- Pools --------------------------------------------------------------------

static SYM_NODE *get_symtab_node() {
  if (top_sym_tab >= end_sym_tab) FatalError(FATAL_SYMBOL_TABLE_OVERFLOW);
  return top_sym_tab++;
}

TYPE_NODE *get_type_node() {
  if (top_type_tab >= end_type_tab) FatalError(FATAL_TYPE_TABLE_OVERFLOW);
  return top_type_tab++;
}

// Reserves room for `name` and its terminator; the caller copies it there.
static char *get_str(const char *name) {
  std::size_t need = std::strlen(name) + 1;
  if (need > static_cast<std::size_t>(end_str_tab - top_str_tab)) FatalError(FATAL_STRING_TABLE_OVERFLOW);
  char *s = top_str_tab;
  top_str_tab += need;
  return s;
}

// ---- Trees ----------------------------------------------------------------------

SYM_NODE *search_symtab(const char *name, SYM_NODE *root) {
  SYM_NODE *p = root;
  while (p) {
    int c = compare_names(name, p->name);
    if (c == 0) return p;
    p = c < 0 ? p->left : p->right;
  }
  return nullptr;
}

SYM_NODE *search_display(const char *name) {
  for (int i = level; i >= 0; i--) {
    SYM_NODE *p = search_symtab(name, display[i].root);
    if (p) return p;
  }
  return search_unentered_std_routine(name);
}

SYM_NODE *enter_symtab(const char *name, SYM_NODE **rootp) {
  SYM_NODE *p = get_symtab_node();
  p->name = std::strcpy(get_str(name), name);
  p->left = p->right = p->next = nullptr;
  p->use = UNDEFINED;
  p->typep = nullptr;
  p->level = level;
  p->label_index = 0;
  // info is left as it is: every caller sets the fields its kind uses.
  SYM_NODE **place = rootp;
  while (*place)
    place = compare_names(name, (*place)->name) < 0 ? &(*place)->left : &(*place)->right;
  *place = p;
  return p;
}

// ---- Anonymous types of literals (heap) -------------------------------------------

// One zero-filled heap record; fatal error 14 when there is no room.
template <typename T>
static T *heap_record() {
  T *p = static_cast<T *>(std::calloc(1, sizeof(T)));
  if (!p) FatalError(FATAL_MEMORY_OVERFLOW);
  return p;
}

// A string literal's record on string_list holds its type and index type
// too, so that they last as long as the list does (to the end of the run).
struct STRING_LITERAL {
  STRING_NODE node;   // first: string_list points at the record itself
  TYPE_NODE type;
  TYPE_NODE index;
};

TYPE_NODE *make_string_typep(const char *s, LABEL_NUMBER *label) {
  uint16_t length = static_cast<uint16_t>(std::strlen(s));
  STRING_LITERAL *literal = heap_record<STRING_LITERAL>();
  TYPE_NODE *tp = &literal->type;
  tp->form = ARRAY_FORM;
  tp->size = length;
  tp->type_idp = nullptr;
  tp->tag.array.elmt_typep = char_typep;
  tp->tag.array.elmt_counts = length;
  tp->tag.array.min_index = 1;
  tp->tag.array.max_index = static_cast<int16_t>(length);

  TYPE_NODE *index = &literal->index;
  index->form = SUBRANGE_FORM;
  index->size = 2;
  index->type_idp = nullptr;
  index->tag.subrange.range_typep = integer_typep;
  index->tag.subrange.min = 1;
  index->tag.subrange.max = static_cast<int16_t>(length);
  tp->tag.array.index_typep = index;

  *label = new_label_index();
  STRING_NODE *node = &literal->node;
  node->label_index = *label;
  node->stringp = s;
  node->next = string_list;
  string_list = node;
  return tp;
}

TYPE_NODE *make_real_typep(double val, LABEL_NUMBER *label) {
  *label = new_label_index();
  REAL_NODE *node = heap_record<REAL_NODE>();
  node->label_index = *label;
  node->value = static_cast<float>(val);
  node->next = real_list;
  real_list = node;
  return real_typep;
}

TYPE_NODE *make_set_typep(TYPE_NODE *base_typep) {
  for (SET_NODE *p = set_list; p; p = p->next)
    if (p->set_typep->tag.set.host_typep == base_typep) return p->set_typep;
  TYPE_NODE *tp = heap_record<TYPE_NODE>();
  tp->form = SET_FORM;
  tp->size = 32;
  tp->type_idp = nullptr;
  tp->tag.set.host_typep = base_typep;
  SET_NODE *node = heap_record<SET_NODE>();
  node->set_typep = tp;
  node->next = set_list;
  set_list = node;
  return tp;
}
