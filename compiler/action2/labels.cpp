// Labels, goto and label levels.
//
// A label is the symbol named by its number in decimal (so 007 and 7 are one
// label); its `next` designating itself marks it defined. Every nested
// statement of a structured statement runs one label level deeper; a level's
// `def` list holds the labels defined in it while it is open, its `ref` list
// the gotos made in it or deeper whose label was not yet defined. When a
// level closes, its definitions can no longer be reached from outside and
// its pending gotos pass to the enclosing level, which resolves them when
// the label is defined there, or reports a jump into a structure when the
// label is defined deeper.
#include "action2/statement_actions.h"

#include <cstdio>

#include "action1/codegen.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

constexpr int LABEL_NAME_SIZE = 11;

// The decimal name of the label number that is the lookahead.
static void label_name(char name[LABEL_NAME_SIZE]) {
  utoa(static_cast<uint16_t>(yylval.ival), name);
}

static bool is_defined(const SYM_NODE *label) { return label->next == label; }

static LABEL_LEVEL &current_label_level() { return LABEL_STACK[TOP_LABEL_STACK]; }

// A node for `label` at the position of the current token, put at the head
// of `list`.
static void add_label_node(LABEL_NODE *&list, SYM_NODE *label) {
  LABEL_NODE *node = new_label_node(label, token_line, token_column);
  node->rlink = list;
  if (list != nullptr)
    list->llink = node;
  list = node;
}

static bool holds_label(const LABEL_NODE *list, const SYM_NODE *label) {
  for (const LABEL_NODE *p = list; p != nullptr; p = p->rlink)
    if (p->labelp == label)
      return true;
  return false;
}

// A goto recorded at an outer level whose label is now defined in a deeper
// structure: error 62 with the position of the goto's label number.
static void report_jump_from_outer(const LABEL_NODE *ref) {
  char text[128];
  snprintf(text, sizeof text, msg2_tail, ref->line, ref->column);
  Error1(ERR_JUMP_FROM_OUTER_STRUCTURE, text);
}

// Removes from `list` every node of `label`, reporting each first when
// `report` is set.
static void remove_references(LABEL_NODE *&list, const SYM_NODE *label, bool report) {
  for (LABEL_NODE *p = list; p != nullptr;) {
    if (p->labelp != label) {
      p = p->rlink;
      continue;
    }
    if (report)
      report_jump_from_outer(p);
    p = delete_ref_label(list, p);
  }
}

// ---- Label definition -------------------------------------------------------
// <label-prefix> : #684 uinteger ":" | @ .

// The label named `name` in the block being compiled; one not declared there
// gets error 60 and is made, so that it can be defined all the same.
static SYM_NODE *block_label(const char *name) {
  SYM_NODE *&root = display[level].root;
  SYM_NODE *label = search_symtab(name, root);
  if (label == nullptr) {
    Error(ERR_UNDECLARED_LABEL);
    label = enter_symtab(name, &root);
    label->label_index = new_label_index();
  }
  return label;
}

void action_label_definition() {
  char name[LABEL_NAME_SIZE];
  label_name(name);
  SYM_NODE *label = block_label(name);
  if (is_defined(label)) {
    Error(ERR_DUPLICATE_LABEL);
  } else {
    label->next = label;
    gen_label_line(label->label_index);
  }
  add_label_node(current_label_level().def, label);
  remove_references(current_label_level().ref, label, false);
  for (int i = 0; i < TOP_LABEL_STACK; i++)
    remove_references(LABEL_STACK[i].ref, label, true);
}

// ---- Goto ---------------------------------------------------------------------
// <unlabelled-statement> : GOTO #899 uinteger .

// A backward jump reaches a label whose definition is still open.
static void gen_backward_jump(const SYM_NODE *label) {
  for (int i = 0; i <= TOP_LABEL_STACK; i++) {
    if (holds_label(LABEL_STACK[i].def, label)) {
      gen_jump_line(label->label_index);
      return;
    }
  }
  Error(ERR_JUMP_INTO_STRUCTURE);
}

// A jump out of the routine being compiled into the enclosing block of
// `target_level`: bp becomes that block's frame base, and the stack pointer
// is set as that block's prologue left it. The main program's frame holds
// only its WITH slots (its variables are in the data segment); a routine's
// also holds a function's result and its locals.
static void gen_enter_outer_block(int target_level) {
  for (int i = target_level; i < level; i++)
    assembler("\tmov\tbp,WORD PTR [bp+4]\t;static link");
  assembler("\tmov\tsp,bp");
  const SYM_NODE *block = display[target_level].block_id;
  if (is_routine(block)) {
    if (block->use == FUNC_ID)
      gen_number_line("\tsub\tsp,", FUNCTION_RESULT_SIZE);
    uint16_t local_size = block->info.tag.routine.total_local_sizes;
    if (local_size > 0)
      gen_line("\tsub\tsp,%u", local_size);
  }
  gen_number_line("\tsub\tsp,$W_", block->label_index);
}

void action_goto() {
  char name[LABEL_NAME_SIZE];
  label_name(name);
  SYM_NODE *label = search_display(name);
  if (label == nullptr) {
    Error(ERR_UNDECLARED_LABEL);
    return;
  }
  if (label->level == level && is_defined(label)) {
    gen_backward_jump(label);
    return;
  }
  if (label->level < level)
    gen_enter_outer_block(label->level);
  add_label_node(current_label_level().ref, label);
  gen_jump_line(label->label_index);
}

// ---- Label levels -----------------------------------------------------------------
// <unlabelled-statement> :
//     #448 #704 WHILE <expression> #452 DO #66 <statement> #77 #456
//   | #450 REPEAT #66 <statement-sequence> #77 #704 UNTIL <expression> #459
//   | FOR #460 id #704 ":=" <expression> #462 #704 <for-direction> <expression> #464
//       DO #66 <statement> #77 #466
//   | #467 #704 IF <expression> #452 THEN #66 <statement> #77 <else-part> #468
//   | WITH #700 #1242 id <selector-option> #926 <with-variable-list-tail> #928
//       DO #66 <statement> #77 #932 .
// <else-part> : #478 ELSE #66 <statement> #77 | @ .
// <case-list-element> : #99 #952 <case-label-list> ":" #66 <statement> #77 #958 | @ .

void action_open_label_level() { open_label_level(); }

// Puts the list `refs` in front of `list`.
static void prepend_references(LABEL_NODE *&list, LABEL_NODE *refs) {
  LABEL_NODE *last = refs;
  while (last->rlink != nullptr)
    last = last->rlink;
  last->rlink = list;
  if (list != nullptr)
    list->llink = last;
  list = refs;
}

void action_close_label_level() {
  if (TOP_LABEL_STACK < 0)
    FatalError(FATAL_LABEL_STACK_UNDERFLOW);
  LABEL_LEVEL &closed = current_label_level();
  free_label_list(closed.def);
  LABEL_NODE *refs = closed.ref;
  closed.ref = nullptr;
  TOP_LABEL_STACK--;
  if (refs == nullptr)
    return;
  if (TOP_LABEL_STACK >= 0)
    prepend_references(current_label_level().ref, refs);
  else
    free_label_list(refs);
}
