// Procedure and function declarations: routine headings, formal parameter
// lists and their frame offsets, result types, the FORWARD directive and the
// procedural and functional parameters.
#include "action1/decl_routine.h"

#include <cstring>

#include "action1/codegen.h"
#include "action1/declarations.h"
#include "error/edition.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// Parameters take their bp offsets from [bp+6] up: below them lie the static
// link, the return address and the caller's bp.
constexpr int32_t FIRST_PARM_OFFSET = 6;
// No byte of a parameter may lie beyond [bp+32767], the last offset that the
// EQU lines can write.
constexpr int32_t PARM_AREA_END = 32768;

static PARAMETER_LIST_FRAME parameter_list() { return top_frame<PARAMETER_LIST_FRAME>(); }

static ROUTINE_INFO &routine_of(SYM_NODE *p) { return p->info.tag.routine; }

// Leaves a routine's scope without giving its tables back: its parameters
// stay reachable through parm_ptr.
static void leave_scope() {
  if (level > 0)
    level--;
}

// ---- Names --------------------------------------------------------------
// <routine-heading> :
//     PROCEDURE #574 id <formal-parameter-list>
//   | FUNCTION #582 id <formal-parameter-list> <result-type> .

// A new routine (or procedural parameter) of `kind` without parameters,
// locals or result type, with a new number.
static SYM_NODE *enter_routine(const char *name, ID_KIND kind) {
  SYM_NODE *p = enter_block_name(name);
  p->use = kind;
  routine_of(p) = ROUTINE_INFO{DECLARE_ROUTINE, 0, 0, 0, nullptr, nullptr};
  p->typep = nullptr;
  p->label_index = new_label_index();
  return p;
}

static bool is_forward_of_kind(const SYM_NODE *p, ID_KIND kind) {
  return p->use == kind && p->info.tag.routine.key == FORWARD_ROUTINE;
}

// The heading of a procedure or function: the body of a routine of the same
// kind declared FORWARD in this block takes up that routine; any other name
// already in the block is a redefinition and gets a fresh routine under a
// dummy name, never the old node, whose parameter tree may lead into space
// given back at the end of its body.
static void open_routine(ID_KIND kind) {
  SYM_NODE *found = search_symtab(yylval.sval, display[level].root);
  SYM_NODE *r = found != nullptr && is_forward_of_kind(found, kind)
                    ? found
                    : enter_routine(yylval.sval, kind);
  enter_block(r, routine_of(r).parm_ptr);
}

void action_procedure_name() { open_routine(PROC_ID); }
void action_function_name() { open_routine(FUNC_ID); }

// ---- Parameter lists ----------------------------------------------------
// <formal-parameter-list> :
//     #99 "(" #602 <formal-parameter-section> <formal-parameter-section-tail> #606 ")" .
// <formal-parameter-section> :
//     #622 <parameter-group>
//   | #626 VAR <parameter-group>
//   | <routine-parameter-heading> #634 .
// <parameter-identifier-list> : #640 id <parameter-identifier-list-tail> .
// <parameter-identifier-list-tail> : "," #648 id <parameter-identifier-list-tail> | @ .
// <parameter-type> : #636 id | <conformant-array-schema> #1636 .
// <routine-parameter-heading> :
//     PROCEDURE #1574 id <formal-parameter-list>
//   | FUNCTION #1582 id <formal-parameter-list> <result-type> .

void action_parameter_list_open() {
  PARAMETER_LIST_FRAME list = push_frame<PARAMETER_LIST_FRAME>();
  list.count() = 0;
  list.group_kind() = VALPARM_ID;
  list.chain_first() = nullptr;
  list.chain_last() = nullptr;
  list.group_first() = nullptr;
  list.group_last() = nullptr;
}

void action_value_group() { parameter_list().group_kind() = VALPARM_ID; }
void action_var_group() { parameter_list().group_kind() = VARPARM_ID; }

// Counts `p` and makes it the list's first parameter when it has none.
static void count_parameter(SYM_NODE *p) {
  PARAMETER_LIST_FRAME list = parameter_list();
  list.count()++;
  if (list.chain_first() == nullptr)
    list.chain_first() = p;
}

// Appends `first` to `last` (the group or chain ending in `last`) to the
// chain of the list.
static void link_to_chain(SYM_NODE *first, SYM_NODE *last) {
  if (first == nullptr)
    return;
  PARAMETER_LIST_FRAME list = parameter_list();
  if (list.chain_last() != nullptr)
    list.chain_last()->next = first;
  list.chain_last() = last;
}

// A parameter name of the current group, entered with the group's kind.
static SYM_NODE *enter_parameter(const char *name) {
  SYM_NODE *p = enter_block_name(name);
  p->use = static_cast<ID_KIND>(parameter_list().group_kind());
  p->label_index = new_label_index();
  count_parameter(p);
  return p;
}

void action_group_first_name() {
  SYM_NODE *p = enter_parameter(yylval.sval);
  PARAMETER_LIST_FRAME list = parameter_list();
  list.group_first() = p;
  list.group_last() = p;
}

void action_group_next_name() {
  SYM_NODE *p = enter_parameter(yylval.sval);
  PARAMETER_LIST_FRAME list = parameter_list();
  if (list.group_last() != nullptr)
    list.group_last()->next = p;
  else
    list.group_first() = p;
  list.group_last() = p;
}

// Gives every parameter of the current group the type `t` and links the
// group after the chain.
static void close_group(TYPE_NODE *t) {
  PARAMETER_LIST_FRAME list = parameter_list();
  for (SYM_NODE *p = list.group_first(); p != nullptr; p = p->next)
    p->typep = t;
  link_to_chain(list.group_first(), list.group_last());
  list.group_first() = nullptr;
  list.group_last() = nullptr;
}

// The node that `name` denotes in the open scopes. An unknown name is
// reported and entered in the current tree as undefined, of the dummy type,
// and that node is returned.
static SYM_NODE *find_type_name(const char *name) {
  SYM_NODE *s = search_display(name);
  if (s == nullptr) {
    Error(ERR_UNDEFINED_IDENTIFIER);
    s = enter_symtab(name, &display[level].root);
    s->use = UNDEFINED;
    s->typep = &dummy_type;
  }
  return s;
}

static bool is_type_id(const SYM_NODE *s) {
  return s->use == TYPE_ID && s->typep != nullptr;
}

void action_group_type() {
  SYM_NODE *s = find_type_name(yylval.sval);
  TYPE_NODE *t = &dummy_type;
  if (is_type_id(s))
    t = s->typep;
  else
    Error(ERR_INVALID_TYPE);
  close_group(t);
}

// A conformant array schema is refused; its group still joins the list, of
// the dummy type.
void action_conformant_array() {
  Error(ERR_CONFORMANT_ARRAY);
  close_group(&dummy_type);
}

// A procedural or functional parameter: a group of its own, whose own
// parameter list and result type are recorded in its routine information.
static void open_routine_parameter(ID_KIND kind) {
  SYM_NODE *p = enter_routine(yylval.sval, kind);
  count_parameter(p);
  link_to_chain(p, p);
  enter_block(p, routine_of(p).parm_ptr);
}

void action_procedure_parameter_name() {
  open_routine_parameter(PROCPARM_ID);
}

void action_function_parameter_name() {
  open_routine_parameter(FUNCPARM_ID);
}

void action_routine_parameter_end() { leave_scope(); }

void reverse_list(SYM_NODE **head) {
  SYM_NODE *reversed = nullptr;
  SYM_NODE *p = *head;
  while (p != nullptr) {
    SYM_NODE *next = p->next;
    p->next = reversed;
    reversed = p;
    p = next;
  }
  *head = reversed;
}

// Bytes that a parameter takes on the stack, made even.
static int32_t parameter_space(const SYM_NODE *p) {
  int32_t space = 0;
  switch (p->use) {
  case VARPARM_ID: space = 2; break;                 // the variable's address
  case PROCPARM_ID: case FUNCPARM_ID: space = 4; break;  // address, static link
  default: space = p->typep != nullptr ? p->typep->size : 0; break;
  }
  return space + (space & 1);
}

// Gives the parameters of the list `first` their offsets, the last one at
// [bp+6]; returns the bytes of the whole list. A parameter that would reach
// beyond the frame's addressable offsets is reported and takes no room.
static uint16_t assign_offsets(SYM_NODE *&first) {
  int32_t offset = FIRST_PARM_OFFSET;
  reverse_list(&first);
  for (SYM_NODE *p = first; p != nullptr; p = p->next) {
    p->info.tag.data.offset = static_cast<uint16_t>(offset);
    int32_t space = parameter_space(p);
    if (offset + space > PARM_AREA_END)
      Error(ERR_DATA_TOO_BIG);
    else
      offset += space;
  }
  reverse_list(&first);
  return static_cast<uint16_t>(offset - FIRST_PARM_OFFSET);
}

void action_parameter_list_close() {
  SYM_NODE *block = current_block();
  if (block != nullptr) {
    ROUTINE_INFO &r = routine_of(block);
    if (r.key == FORWARD_ROUTINE) {
      Error(ERR_ALREADY_FORWARDED);   // the forward heading's list stays
    } else {
      PARAMETER_LIST_FRAME list = parameter_list();
      SYM_NODE *first = list.chain_first();
      r.total_parm_sizes = assign_offsets(first);
      r.parm_counts = list.count();
      r.parm_ptr = first;
    }
  }
  pop_frame<PARAMETER_LIST_FRAME>();
}

// ---- Result types ---------------------------------------------------------
// <result-type> : ":" #588 id | #590 .

static bool is_result_form(TYPE_FORM form) {
  return form == SCALAR_FORM || form == ENUM_FORM || form == SUBRANGE_FORM ||
         form == POINTER_FORM;
}

void action_result_type() {
  SYM_NODE *s = find_type_name(yylval.sval);
  SYM_NODE *block = current_block();
  if (block == nullptr) {
    if (!is_type_id(s))
      Error(ERR_INVALID_TYPE);
    return;
  }
  if (routine_of(block).key == FORWARD_ROUTINE) {
    Error(ERR_ALREADY_FORWARDED);     // the body does not repeat it
    return;
  }
  if (!is_type_id(s)) {
    Error(ERR_INVALID_TYPE);
    block->typep = &dummy_type;
    return;
  }
  if (!is_result_form(s->typep->form))
    Error(ERR_INVALID_TYPE);          // still recorded
  block->typep = s->typep;
}

// A function heading without a result type; the body of a forward function
// leaves it out, as it keeps the one of its forward heading.
void action_no_result_type() {
  SYM_NODE *block = current_block();
  if (block != nullptr && routine_of(block).key == FORWARD_ROUTINE)
    return;
  Error(ERR_REQUIRED_TYPE);
  if (block != nullptr)
    block->typep = &dummy_type;
}

// ---- Block or directive -------------------------------------------------------
// <routine-body> : #592 <block> | #596 id .

void action_routine_block() {
  SYM_NODE *block = current_block();
  if (block != nullptr)
    routine_of(block).key = DEFINED_ROUTINE;
}

static bool is_directive(const char *word) {
  return strcmp(word, name_FORWARD) == 0 ||
         (thai_edition && strcmp(word, Thai_name_FORWARD) == 0);
}

// The directive in place of a block: the routine is declared FORWARD and its
// scope is left; the body follows later in the same block under the bare name.
void action_routine_directive() {
  SYM_NODE *block = current_block();
  if (!is_directive(yylval.sval)) {
    Error(ERR_SYNTAX);
  } else if (block != nullptr) {
    ROUTINE_INFO &r = routine_of(block);
    if (r.key == FORWARD_ROUTINE)
      Error(ERR_ALREADY_FORWARDED);
    else
      r.key = FORWARD_ROUTINE;
  }
  leave_scope();
}
