// Test driver for the symbol tables and the symbol table listing, built once
// per edition. It links the table, listing and error modules and stands in
// for the scanner.
//
//   symtab_driver unit                 in-process checks; status 0 when all hold
//   symtab_driver predefined LISTING   the first section of the "-s" listing
//   symtab_driver block LISTING        the section of a hand-built procedure block
//   symtab_driver silent LISTING       the sections asked for while they must not appear
//   symtab_driver fatal-MODE LISTING   runs into one fatal error (see fatal_modes)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/resource.h>

#include "error/edition.h"
#include "error/error.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"
#include "tracesym/tracesym.h"

// What the scanner owns.
FILE *src_file;
YYSTYPE yylval;

// ---- In-process checks ---------------------------------------------------------

static int failures = 0;

// Reports a failed condition with its text and place, counts it and carries on, so one run shows
// several failures. The do/while (0) wrapper makes the macro a single statement, which unbraced
// uses such as "if (th) CHECK(...)" rely on.
#define CHECK(cond)                                                        \
  do {                                                                     \
    if (!(cond)) {                                                         \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      failures++;                                                          \
    }                                                                      \
  } while (0)

// The top pointers mark the next free entry, so the distance from the table's start is the number
// of entries in use.
static long sym_nodes_used() { return top_sym_tab - sym_tab; }
static long type_nodes_used() { return top_type_tab - type_tab; }
static long str_bytes_used() { return top_str_tab - str_tab; }

static bool same(const char *a, const char *b) { return std::strcmp(a, b) == 0; }

// Visits left subtree, node, right subtree, so the names come out in the order in which the tree
// sorts them; a null root adds nothing.
static void in_order(SYM_NODE *p, std::vector<std::string> &out) {
  if (!p) return;
  in_order(p->left, out);
  out.push_back(p->name);
  in_order(p->right, out);
}

// Holds only straight after initialize(), before a check takes nodes, string bytes or labels.
static void check_initial_state() {
  // EDITION picks its first argument in the Thai edition. The counts are 10 standard identifiers
  // plus 44 routine names, 54 in all, and twice that, 108, where each name also has a Thai
  // spelling.
  CHECK(sym_nodes_used() == EDITION(108, 54));
  CHECK(str_bytes_used() == EDITION(827, 311));
  CHECK(type_nodes_used() == 6);
  // The end pointers lie one past the last entry, so these three differences are the capacities
  // that the fatal modes run into.
  CHECK(end_sym_tab - sym_tab == 500);
  CHECK(end_type_tab - type_tab == 500);
  CHECK(end_str_tab - str_tab == 5000);
  CHECK(level == 0);
  CHECK(display[0].block_id == nullptr);
  // INPUT and OUTPUT have already taken labels 1 and 2; check_literal_types counts on from there.
  CHECK(label_index == 2);
}

static void check_predefined_types() {
  CHECK(integer_typep->form == SCALAR_FORM && integer_typep->size == 2);
  CHECK(same(integer_typep->type_idp->name, "INTEGER"));
  CHECK(real_typep->form == SCALAR_FORM && real_typep->size == 4);
  CHECK(same(real_typep->type_idp->name, "REAL"));
  CHECK(char_typep->form == SCALAR_FORM && char_typep->size == 1);
  CHECK(same(char_typep->type_idp->name, "CHAR"));
  CHECK(boolean_typep->form == ENUM_FORM && boolean_typep->size == 2);
  CHECK(boolean_typep->tag.enumeration.max == 1);
  CHECK(same(boolean_typep->type_idp->name, "BOOLEAN"));
  // The constants hang on the next chain in order of their values, FALSE (0) before TRUE (1), and
  // max is the last value rather than the count.
  SYM_NODE *first = boolean_typep->tag.enumeration.const_idp;
  CHECK(same(first->name, EDITION("เท็จ", "FALSE")));
  CHECK(same(first->next->name, EDITION("จริง", "TRUE")));
  CHECK(first->next->next == nullptr);
  CHECK(text_typep->form == TEXT_FORM && text_typep->size == 73);
  CHECK(text_typep->tag.file.fcom_typep == char_typep);
  CHECK(same(text_typep->type_idp->name, "TEXT"));
  CHECK(nil_typep->form == POINTER_FORM && nil_typep->size == 2);
  CHECK(nil_typep->type_idp == nullptr && nil_typep->tag.pointer.pointer_idp == nullptr);
  CHECK(empty_set_typep->form == SET_FORM && empty_set_typep->size == 32);
  CHECK(empty_set_typep->tag.set.host_typep == integer_typep);
  CHECK(empty_set_typep->type_idp == nullptr);
}

// One standard identifier with both spellings. typep holds the address of the global type pointer,
// so the expected type is read through it at the time of the check.
struct STD_ID {
  const char *english, *thai;
  ID_KIND use;
  TYPE_NODE **typep;
  int value;  // constants only
};

// Looks up both spellings of each identifier. The English one must be found in either edition, the
// Thai one only in the Thai edition.
static void check_standard_identifiers() {
  const STD_ID ids[] = {
      {"INTEGER", "จำนวนเต็ม", TYPE_ID, &integer_typep, 0},
      {"MAXINT", "จำนวนเต็มสูงสุด", CONST_ID, &integer_typep, 32767},
      {"REAL", "จำนวนจริง", TYPE_ID, &real_typep, 0},
      {"BOOLEAN", "แบบบูล", TYPE_ID, &boolean_typep, 0},
      {"FALSE", "เท็จ", CONST_ID, &boolean_typep, 0},
      {"TRUE", "จริง", CONST_ID, &boolean_typep, 1},
      {"CHAR", "อักขระ", TYPE_ID, &char_typep, 0},
      {"TEXT", "ข้อความ", TYPE_ID, &text_typep, 0},
      {"INPUT", "แฟ้มข้อมูลเข้า", VAR_ID, &text_typep, 0},
      {"OUTPUT", "แฟ้มข้อมูลออก", VAR_ID, &text_typep, 0},
  };
  for (const STD_ID &id : ids) {
    SYM_NODE *en = search_display(id.english);
    SYM_NODE *th = search_display(id.thai);
    CHECK(en && en->use == id.use && en->typep == *id.typep);
    CHECK(thai_edition ? th != nullptr : th == nullptr);
    if (thai_edition && th && en) {
      // The Thai spelling has a node of its own that agrees with the English node in kind, type,
      // level and label. For INPUT both nodes carry label 1, so they name the same variable.
      CHECK(th != en && th->use == id.use && th->typep == en->typep);
      CHECK(th->level == en->level && th->label_index == en->label_index);
    }
    if (en && id.use == CONST_ID) {
      CHECK(en->info.tag.constant.value.integer == id.value);
      if (th) CHECK(th->info.tag.constant.value.integer == id.value);
    }
  }
  CHECK(search_display("INPUT") == std_input && search_display("OUTPUT") == std_output);
  // The two files carry level 1 although they are found while the current level is still 0;
  // INTEGER, checked below, is a level 0 name.
  CHECK(std_input->level == 1 && std_input->label_index == 1);
  CHECK(std_output->level == 1 && std_output->label_index == 2);
  CHECK(search_display("INTEGER")->level == 0);
  if (thai_edition) {
    CHECK(search_display("แฟ้มข้อมูลเข้า") == Thai_std_input);
    CHECK(search_display("แฟ้มข้อมูลออก") == Thai_std_output);
    CHECK(Thai_std_input->label_index == 1 && Thai_std_output->label_index == 2);
  } else {
    CHECK(Thai_std_input == nullptr && Thai_std_output == nullptr);
  }
  CHECK(search_display("integer") == nullptr);  // the tables compare exactly
}

static void check_std_routines() {
  CHECK(stdtable_rows == EDITION(92, 46));
  for (int i = 0; i < stdtable_rows; i++) {
    const STDTAB &row = stdtable[i];
    CHECK(row.std_code == i / std_name_sets);
    CHECK(row.std_kind == STDPROC_ID || row.std_kind == STDFUNC_ID);
    if (thai_edition && i % 2 == 1) {
      CHECK(row.std_code == stdtable[i - 1].std_code && row.std_kind == stdtable[i - 1].std_kind);
      CHECK(static_cast<unsigned char>(row.std_name[0]) >= 0xA1);
    }
    if (!thai_edition && i > 0) CHECK(std::strcmp(stdtable[i - 1].std_name, row.std_name) < 0);
    CHECK(search_std_routine(row.std_name) == &row);
    SYM_NODE *p = search_display(row.std_name);
    CHECK(p && p->use == row.std_kind && p->level == 0 && p->typep == nullptr);
    if (p) {
      CHECK(p->info.tag.routine.key == DEFINED_ROUTINE && p->info.tag.routine.parm_counts == 0);
      CHECK(p->info.tag.routine.parm_ptr == nullptr);
    }
  }
  CHECK(same(stdtable[0].std_name, "ABS") && stdtable[0].std_kind == STDFUNC_ID);
  const STDTAB *w = search_std_routine("WRITELN");
  CHECK(w && w->std_code == STD_WRITELN && w->std_kind == STDPROC_ID && w->std_name == name_WRITELN);
  CHECK(search_std_routine("WRITEMEM")->std_code == STD_WRITEMEM);
  CHECK(search_std_routine("OUTPORTB")->std_code == STD_OUTPORTB);
  const STDTAB *inportb = search_std_routine("INPORTB");
  CHECK(inportb && inportb->std_code == STD_INPORTB && inportb->std_kind == STDFUNC_ID);
  for (const char *unknown : {"abs", "", "A", "ABSX", "AB", "ZZZ", "WRITELNX", "INTEGER"})
    CHECK(search_std_routine(unknown) == nullptr);
  const STDTAB *thai_write = search_std_routine("เขียน");
  if (thai_edition) {
    CHECK(thai_write && thai_write->std_code == STD_WRITE && thai_write->std_name == Thai_name_WRITE);
    CHECK(search_std_routine("เขียนหน่วยความจำ")->std_code == STD_WRITEMEM);
  } else {
    CHECK(thai_write == nullptr);
  }
  CHECK(same(name_WRITE, "WRITE") && same(name_WRITELN, "WRITELN"));
  CHECK(same(Thai_name_WRITE, "เขียน") && same(Thai_name_WRITELN, "เขียนบรรทัด"));
}

// Builds a private tree to check how names are ordered. Its nodes stay in the shared tables
// afterwards, which is why the later checks compare with saved tops instead of fixed counts.
static void check_tree_order() {
  SYM_NODE *root = nullptr;
  SYM_NODE *m = enter_symtab("M", &root);
  SYM_NODE *thai = enter_symtab("ก", &root);   // byte 0xA1: above every ASCII byte
  SYM_NODE *z = enter_symtab("Z", &root);
  // Bytes must compare as unsigned. M is the root, the Thai letter goes to its right, and Z, which
  // lies between them, goes left of the Thai letter. With signed bytes the Thai letter would land
  // left of M.
  CHECK(root == m && m->right == thai && thai->left == z && m->left == nullptr);
  for (const char *name : {"AB", "A", "B", "ขก", "กข", "Z9", "_X", "$1", "10"}) enter_symtab(name, &root);
  std::vector<std::string> names;
  in_order(root, names);
  // A prefix sorts before the longer name (A, AB), and the underscore (0x5F) falls between Z
  // (0x5A) and the Thai bytes.
  const std::vector<std::string> sorted = {"$1", "10", "A", "AB", "B", "M", "Z", "Z9", "_X",
                                           "ก", "กข", "ขก"};
  CHECK(names == sorted);
  for (const std::string &n : sorted) CHECK(search_symtab(n.c_str(), root) && same(search_symtab(n.c_str(), root)->name, n.c_str()));
  CHECK(search_symtab("C", root) == nullptr);
  CHECK(search_symtab("กก", root) == nullptr);

  // A second node of an equal name goes to the right; the first stays found.
  SYM_NODE *dup = enter_symtab("M", &root);
  CHECK(dup != m && search_symtab("M", root) == m);
  // The duplicate is smaller than the other names on the right side, so it ends up leftmost there:
  // right to the Thai letter, left to Z, left to the duplicate. If the walk misses it, p ends as
  // null.
  SYM_NODE *p = m->right;
  while (p && p != dup) p = p->left;
  CHECK(p == dup);
}

// Checks what a new symbol node and a new type node look like before anyone fills them in.
static void check_enter_fields() {
  char name[] = "FRESH";
  SYM_NODE *before = top_sym_tab;
  char *str_before = top_str_tab;
  SYM_NODE *root = nullptr;
  SYM_NODE *p = enter_symtab(name, &root);
  CHECK(p == before && top_sym_tab == before + 1);
  // FRESH takes 6 bytes of the string table, five letters and the terminator.
  CHECK(p->name == str_before && top_str_tab == str_before + 6 && same(p->name, "FRESH"));
  name[0] = 'X';
  CHECK(same(p->name, "FRESH"));  // the name is a copy
  CHECK(p->use == UNDEFINED && p->typep == nullptr && p->label_index == 0 && p->level == level);
  CHECK(p->left == nullptr && p->right == nullptr && p->next == nullptr);
  TYPE_NODE *t1 = get_type_node();
  TYPE_NODE *t2 = get_type_node();
  CHECK(t2 == t1 + 1 && t1->form == NO_FORM && t1->size == 0 && t1->type_idp == nullptr);
}

// Walks through entering, marking and leaving blocks. A mark records how full the tables are, and
// exit_block() goes back to it, so what is entered before the mark outlives the block and what
// comes after it is released.
static void check_scopes() {
  SYM_NODE *prog = enter_symtab("PROG", &display[0].root);
  enter_block(prog, nullptr);
  CHECK(level == 1 && display[1].block_id == prog && display[1].root == nullptr);
  mark_scope();
  SYM_NODE *outer_x = enter_symtab("X", &display[1].root);
  CHECK(outer_x->level == 1);
  SYM_NODE *routine = enter_symtab("R", &display[1].root);

  // Heading of R: its parameter P, then the mark; then its locals.
  SYM_NODE *parm_root = nullptr;
  // The block is entered before its parameters are, so that P gets level 2; enter_symtab() stamps
  // each node with the current level.
  enter_block(routine, nullptr);
  SYM_NODE *parm = enter_symtab("P", &parm_root);
  // The parameter tree becomes the root of the block's scope, so P is found by name and the locals
  // join the same tree.
  display[2].root = parm_root;
  CHECK(parm->level == 2);
  mark_scope();
  SYM_NODE *sym_mark = top_sym_tab;
  TYPE_NODE *type_mark = top_type_tab;
  char *str_mark = top_str_tab;
  CHECK(search_display("X") == outer_x);   // enclosing scope
  SYM_NODE *inner_x = enter_symtab("X", &display[2].root);
  CHECK(search_display("X") == inner_x);   // the inner node hides the outer one
  CHECK(search_display("INTEGER") == integer_typep->type_idp);
  CHECK(search_display("P") == parm);
  // Takes a type node so that the check after exit_block() also shows the type table going back.
  get_type_node();
  enter_symtab("LOCAL_WITH_A_LONG_NAME", &display[2].root);
  exit_block();
  CHECK(level == 1);
  CHECK(top_sym_tab == sym_mark && top_type_tab == type_mark && top_str_tab == str_mark);
  CHECK(search_display("X") == outer_x);
  CHECK(search_display("P") == nullptr);
  CHECK(same(parm->name, "P"));            // the heading survives the block

  // The next routine's locals reuse the released space.
  SYM_NODE *next_routine = enter_symtab("S", &display[1].root);
  // The first node released is the first handed out again, so S now occupies the node that was the
  // inner X. Pointers to a block's locals must not be used after its exit_block().
  CHECK(next_routine == inner_x);
  exit_block();
  CHECK(level == 0);
  exit_block();                             // nothing at level 0
  CHECK(level == 0);

  mark_scope();                             // no mark at level 0
  exit_block();
  CHECK(level == 0 && search_display("INTEGER") == integer_typep->type_idp);

  // A block that ends before its mark gives back what it took, no more.
  SYM_NODE *sym_before = top_sym_tab;
  char *str_before = top_str_tab;
  enter_block(prog, nullptr);
  enter_symtab("UNMARKED", &display[1].root);
  exit_block();
  CHECK(level == 0 && top_sym_tab == sym_before && top_str_tab == str_before);
}

static void check_literal_types() {
  CHECK(label_index == 2);
  char first[] = "ab", second[] = "ab";
  LABEL_NUMBER l1 = 0, l2 = 0;
  TYPE_NODE *s1 = make_string_typep(first, &l1);
  TYPE_NODE *s2 = make_string_typep(second, &l2);
  CHECK(l1 == 3 && l2 == 4 && s1 != s2);
  CHECK(s1->form == ARRAY_FORM && s1->size == 2 && s1->type_idp == nullptr);
  CHECK(s1->tag.array.elmt_typep == char_typep && s1->tag.array.elmt_counts == 2);
  TYPE_NODE *index = s1->tag.array.index_typep;
  CHECK(index && index->form == SUBRANGE_FORM && index->size == 2 && index->type_idp == nullptr);
  CHECK(index->tag.subrange.range_typep == integer_typep);
  CHECK(index->tag.subrange.min == 1 && index->tag.subrange.max == 2);
  CHECK(string_list && string_list->label_index == 4 && string_list->stringp == second);
  CHECK(string_list->next && string_list->next->label_index == 3 && string_list->next->stringp == first);
  CHECK(string_list->next->next == nullptr);

  LABEL_NUMBER l3 = 0;
  CHECK(make_real_typep(1.5, &l3) == real_typep && l3 == 5);
  CHECK(real_list && real_list->label_index == 5 && real_list->value == 1.5f && !real_list->next);
  LABEL_NUMBER l4 = 0;
  make_real_typep(0.1, &l4);
  CHECK(l4 == 6 && real_list->value == static_cast<float>(0.1) && real_list->next->label_index == 5);

  CHECK(make_set_typep(integer_typep) == empty_set_typep);
  TYPE_NODE *char_set = make_set_typep(char_typep);
  CHECK(char_set != empty_set_typep && char_set->form == SET_FORM && char_set->size == 32);
  CHECK(char_set->tag.set.host_typep == char_typep && char_set->type_idp == nullptr);
  CHECK(make_set_typep(char_typep) == char_set);
  TYPE_NODE equal_to_integer = *integer_typep;  // an equal type, not the same node
  TYPE_NODE *other = make_set_typep(&equal_to_integer);
  CHECK(other != empty_set_typep && other != char_set);
  CHECK(set_list->set_typep == other);
  CHECK(label_index == 6);                       // sets take no number
  CHECK(new_label_index() == 7);
}

// The order matters: the initial state is checked before any symbol is entered, and the literal
// checks need the label counter untouched. Returns 1 for failed checks, apart from the 100 that
// the driver uses for its own troubles.
static int run_unit() {
  initialize();
  check_initial_state();
  SYM_NODE *first = enter_symtab("FIRST", &display[0].root);
  CHECK(first == sym_tab + EDITION(108, 54));  // the 109th / 55th node
  check_predefined_types();
  check_standard_identifiers();
  check_std_routines();
  check_tree_order();
  check_enter_fields();
  check_scopes();
  check_literal_types();
  // Checked last, so that it also shows that the checks above left the shared dummy type alone.
  CHECK(dummy_type.form == NO_FORM && dummy_type.size == 0 && dummy_type.type_idp == nullptr);
  if (failures == 0) std::puts("all checks hold");
  return failures == 0 ? 0 : 1;
}

// ---- Listings --------------------------------------------------------------------

static void open_listing(const char *path) {
  // Binary mode keeps the listing's bytes as they are written, with no line-end translation.
  lst_file = std::fopen(path, "wb");
  if (!lst_file) {
    std::perror(path);
    std::exit(100);
  }
}

static int run_predefined(const char *path) {
  initialize();
  open_listing(path);
  // The listing routines write nothing while this switch is off, as run_silent() relies on.
  trace_symtab = TRUE;
  trace_predefined_section();
  std::fclose(lst_file);
  return 0;
}

// Nothing may be written without the switch or once an error was counted.
static int run_silent(const char *path) {
  initialize();
  open_listing(path);
  trace_symtab = FALSE;
  trace_predefined_section();
  trace_block_section(std_input, display[0].root);
  trace_symtab = TRUE;
  // Despite its name this is the number of errors counted so far, so any value but 0 must silence
  // the listing even with the switch on.
  no_error = 1;
  trace_predefined_section();
  trace_block_section(std_input, display[0].root);
  std::fclose(lst_file);
  return 0;
}

// Enters a symbol and fills in its common fields. The level is not passed in: it is the current
// one, so calls must come between the right enter_block() and exit_block().
static SYM_NODE *declare(const char *name, SYM_NODE **rootp, ID_KIND use, TYPE_NODE *tp,
                         int16_t label) {
  SYM_NODE *p = enter_symtab(name, rootp);
  p->use = use;
  p->typep = tp;
  p->label_index = label;
  return p;
}

// Takes the node from the type table, so a type made inside a block after its mark is released
// with that block.
static TYPE_NODE *new_type(TYPE_FORM form, uint16_t size, SYM_NODE *type_idp) {
  TYPE_NODE *tp = get_type_node();
  tp->form = form;
  tp->size = size;
  tp->type_idp = type_idp;
  return tp;
}

// Sizes are in bytes. parms and locals are the heads of next chains in declaration order, not the
// roots of name trees.
static void set_routine(SYM_NODE *p, uint16_t counts, uint16_t parm_sizes, uint16_t local_sizes,
                        SYM_NODE *parms, SYM_NODE *locals) {
  ROUTINE_INFO &r = p->info.tag.routine;
  r.key = DEFINED_ROUTINE;
  r.parm_counts = counts;
  r.total_parm_sizes = parm_sizes;
  r.total_local_sizes = local_sizes;
  r.parm_ptr = parms;
  r.local_ptr = locals;
}

// Offsets are stored in 16 unsigned bits, so a local's negative offset wraps: -20 becomes 65516.
static void set_offset(SYM_NODE *p, int offset) { p->info.tag.data.offset = static_cast<uint16_t>(offset); }

// PROCEDURE CALC(N: INTEGER; VAR S: COLORS; PROCEDURE FP(K: CHAR)); with
// declarations of every kind, as the declaration actions record them.
static int run_block(const char *path) {
  initialize();
  SYM_NODE *prog = declare("DEMO", &display[0].root, PROG_ID, &dummy_type, 3);
  set_routine(prog, 0, 0, 0, nullptr, nullptr);
  enter_block(prog, nullptr);
  mark_scope();
  SYM_NODE **outer = &display[1].root;

  // TYPE COLOR = (RED, GREEN, BLUE); COLORS = SET OF COLOR;
  SYM_NODE *color = declare("COLOR", outer, TYPE_ID, nullptr, 0);
  TYPE_NODE *color_t = new_type(ENUM_FORM, 2, color);
  color->typep = color_t;
  SYM_NODE *red = declare("RED", outer, CONST_ID, color_t, 0);
  SYM_NODE *green = declare("GREEN", outer, CONST_ID, color_t, 0);
  SYM_NODE *blue = declare("BLUE", outer, CONST_ID, color_t, 0);
  red->info.tag.constant.value.integer = 0;
  green->info.tag.constant.value.integer = 1;
  blue->info.tag.constant.value.integer = 2;
  // The next chain keeps declaration order, which the tree links cannot, as they sort by name.
  red->next = green;
  green->next = blue;
  color_t->tag.enumeration.const_idp = red;
  color_t->tag.enumeration.max = 2;
  SYM_NODE *colors = declare("COLORS", outer, TYPE_ID, nullptr, 0);
  TYPE_NODE *colors_t = new_type(SET_FORM, 32, colors);
  colors_t->tag.set.host_typep = color_t;
  colors->typep = colors_t;

  // PROCEDURE CALC(...)
  SYM_NODE *calc = declare("CALC", outer, PROC_ID, nullptr, 5);
  enter_block(calc, nullptr);
  SYM_NODE *parms = nullptr;
  SYM_NODE *n = declare("N", &parms, VALPARM_ID, integer_typep, 6);
  SYM_NODE *s = declare("S", &parms, VARPARM_ID, colors_t, 7);
  SYM_NODE *fp = declare("FP", &parms, PROCPARM_ID, nullptr, 8);
  n->next = s;
  s->next = fp;
  // Offsets fall in declaration order and the last parameter sits at 6. N takes 2 bytes (12 to
  // 13), S 2 (10 to 11) and FP 4 (6 to 9), which makes the total of 8 given to CALC below.
  set_offset(n, 12);
  set_offset(s, 10);
  set_offset(fp, 6);  // overlays the routine key, as in the parameter list
  // Only the level recorded in K is wanted, so it is raised by hand; enter_block() would open a
  // scope and take over a display entry.
  level++;            // FP's own parameter list, one level deeper
  SYM_NODE *fp_parms = nullptr;
  SYM_NODE *k = declare("K", &fp_parms, VALPARM_ID, char_typep, 9);
  set_offset(k, 6);
  level--;
  // Filled in field by field, because set_routine() would also store the routine key and so
  // overwrite the offset just set.
  ROUTINE_INFO &fr = fp->info.tag.routine;
  fr.parm_counts = 1;
  // K is a one-byte CHAR but takes two bytes as a parameter.
  fr.total_parm_sizes = 2;
  fr.total_local_sizes = 0;
  fr.parm_ptr = k;
  fr.local_ptr = nullptr;
  // Done before the declarations below, so that parameters and locals share one tree and are
  // listed as one scope.
  display[2].root = parms;
  mark_scope();
  SYM_NODE **inner = &display[2].root;

  // LABEL 99;
  declare("99", inner, LABEL_ID, nullptr, 10);
  // CONST LIMIT = -5; RATE = 2.5; STAR = '*'; GREETING = 'hello';
  SYM_NODE *limit = declare("LIMIT", inner, CONST_ID, integer_typep, 0);
  limit->info.tag.constant.value.integer = -5;
  SYM_NODE *rate = declare("RATE", inner, CONST_ID, nullptr, 0);
  // Takes its label from the shared counter, which the hand-written labels do not move: it is
  // still 2 after initialize(), so RATE gets 3 and GREETING 4.
  rate->typep = make_real_typep(2.5, &rate->label_index);
  rate->info.tag.constant.value.real = 2.5f;
  SYM_NODE *star = declare("STAR", inner, CONST_ID, char_typep, 0);
  star->info.tag.constant.value.character = '*';
  // Static, so that the text lasts as long as the string list and the constant that keep pointers
  // to it.
  static char hello[] = "hello";
  SYM_NODE *greeting = declare("GREETING", inner, CONST_ID, nullptr, 0);
  greeting->typep = make_string_typep(hello, &greeting->label_index);
  greeting->info.tag.constant.value.stringp = hello;
  // TYPE SMALL = 1..10; LINK = ^COLOR;
  SYM_NODE *small = declare("SMALL", inner, TYPE_ID, nullptr, 0);
  TYPE_NODE *small_t = new_type(SUBRANGE_FORM, 2, small);
  small_t->tag.subrange.range_typep = integer_typep;
  small_t->tag.subrange.min = 1;
  small_t->tag.subrange.max = 10;
  small->typep = small_t;
  SYM_NODE *link = declare("LINK", inner, TYPE_ID, nullptr, 0);
  link->typep = new_type(POINTER_FORM, 2, link);
  // A pointer type refers to the identifier of its target, not to the target's type node.
  link->typep->tag.pointer.pointer_idp = color;
  // VAR V: ARRAY [SMALL] OF COLOR; W: ARRAY [0..3] OF SMALL;
  //     R: RECORD A: INTEGER; B: CHAR END; F: FILE OF COLOR; T: TEXT;
  //     CS: SET OF CHAR; L: LINK; X: SMALL;
  TYPE_NODE *v_t = new_type(ARRAY_FORM, 20, nullptr);
  v_t->tag.array.index_typep = small_t;
  v_t->tag.array.elmt_typep = color_t;
  v_t->tag.array.min_index = 1;
  v_t->tag.array.max_index = 10;
  v_t->tag.array.elmt_counts = 10;
  // The index type of W is written in place, so it has no identifier, unlike SMALL, which indexes
  // V.
  TYPE_NODE *w_index = new_type(SUBRANGE_FORM, 2, nullptr);
  w_index->tag.subrange.range_typep = integer_typep;
  w_index->tag.subrange.min = 0;
  w_index->tag.subrange.max = 3;
  TYPE_NODE *w_t = new_type(ARRAY_FORM, 8, nullptr);
  w_t->tag.array.index_typep = w_index;
  w_t->tag.array.elmt_typep = small_t;
  w_t->tag.array.elmt_counts = 4;
  // Three bytes: A takes 0 and 1, B the byte at offset 2. The fields live in a tree of the
  // record's own, so their names cannot clash with those of the block.
  TYPE_NODE *r_t = new_type(RECORD_FORM, 3, nullptr);
  SYM_NODE *fa = declare("A", &r_t->tag.record.field_symtab, FIELD_ID, integer_typep, 11);
  SYM_NODE *fb = declare("B", &r_t->tag.record.field_symtab, FIELD_ID, char_typep, 12);
  fa->next = fb;
  set_offset(fb, 2);
  // One byte more than TEXT, as a COLOR element takes two bytes and a CHAR one.
  TYPE_NODE *f_t = new_type(FILE_FORM, 74, nullptr);
  f_t->tag.file.fcom_typep = color_t;
  TYPE_NODE *cs_t = make_set_typep(char_typep);
  const struct {
    const char *name;
    TYPE_NODE *tp;
  } vars[] = {{"V", v_t}, {"W", w_t}, {"R", r_t}, {"F", f_t}, {"T", text_typep},
              {"CS", cs_t}, {"L", link->typep}, {"X", small_t}};
  SYM_NODE *locals = nullptr, *last = nullptr;
  int offset = 0, label = 13;
  for (const auto &v : vars) {
    SYM_NODE *p = declare(v.name, inner, VAR_ID, v.tp, static_cast<int16_t>(label++));
    // Locals lie below zero and each size is rounded up to even, so the 3-byte record takes 4. V
    // lands at -20, W at -28, R at -32, F at -106, T at -180, CS at -212, L at -214 and X at -216.
    offset -= v.tp->size + (v.tp->size & 1);
    set_offset(p, offset);
    // Links the variables in declaration order; the first becomes the head of the chain handed to
    // CALC.
    if (last) last->next = p;
    else locals = p;
    last = p;
  }
  // Waits for the loop, since only then are the head of the locals and their total size, 216
  // bytes, known.
  set_routine(calc, 3, 8, static_cast<uint16_t>(-offset), parms, locals);
  // PROCEDURE INNER; FUNCTION TWICE(...): INTEGER; and a name used undeclared.
  declare("INNER", inner, PROC_ID, nullptr, 30);
  declare("TWICE", inner, FUNC_ID, integer_typep, 31);
  declare("UNKNOWN", inner, UNDEFINED, &dummy_type, 0);

  open_listing(path);
  trace_symtab = TRUE;
  no_warning = TRUE;  // a warning does not stop the listing
  // CALC's section must be written before exit_block(), which releases its locals. After it, level
  // is 1 and the same expression gives the scope of DEMO.
  trace_block_section(calc, display[level].root);
  exit_block();
  trace_block_section(prog, display[level].root);
  std::fclose(lst_file);
  return 0;
}

// ---- Fatal errors --------------------------------------------------------------------

static void report(const char *what, long count) {
  std::printf("%s %ld\n", what, count);
  std::fflush(stdout);
}

// Distinct names of `length` letters: A..., B..., counting in base 26.
static std::string nth_name(int i, int length) {
  // Starts from all A and writes the digits of i from the right. For i = 28 and length 3, 28 % 26
  // gives C and the remaining 1 gives B, so the name is ABC.
  std::string s(static_cast<std::size_t>(length), 'A');
  for (int pos = length - 1; pos >= 0 && i > 0; pos--, i /= 26) s[static_cast<std::size_t>(pos)] = static_cast<char>('A' + i % 26);
  return s;
}

// Three-letter names take 4 bytes each, so even with the 446 nodes free in the English edition the
// string table stays about half empty and the symbol table runs out first.
static void fill_symbols() {
  SYM_NODE *root = nullptr;
  for (int i = 0; top_sym_tab < end_sym_tab; i++) enter_symtab(nth_name(i, 3).c_str(), &root);
  // Reported when the table is exactly full; the next entry is the one that must fail.
  report("symbol nodes", sym_nodes_used());
  enter_symtab("LAST", &root);
}

static void fill_types() {
  while (top_type_tab < end_type_tab) get_type_node();
  report("type nodes", type_nodes_used());
  get_type_node();
}

// Fills the string table so that `spare` bytes stay free, with few nodes.
static void fill_strings_to(long spare, SYM_NODE **root) {
  // A 40-letter name takes 41 bytes. The English edition has 4682 bytes to fill: 114 such names
  // leave 8, which a name of seven Q uses up. That costs 115 nodes, well within the symbol table.
  for (int i = 0; end_str_tab - top_str_tab - spare > 41; i++) enter_symtab(nth_name(i, 40).c_str(), root);
  long rest = end_str_tab - top_str_tab - spare;  // 1 to 41 bytes
  // The terminator takes one of the remaining bytes; when just one is left, the name is empty.
  if (rest > 0) enter_symtab(std::string(static_cast<std::size_t>(rest - 1), 'Q').c_str(), root);
}

// A name whose terminator takes the last byte fits; then "A" does not.
static void fill_strings() {
  SYM_NODE *root = nullptr;
  // Leaves 7 bytes, which ZZZZZZ fills exactly with its terminator, so the report shows the full
  // 5000.
  fill_strings_to(7, &root);
  enter_symtab("ZZZZZZ", &root);
  report("string bytes", str_bytes_used());
  enter_symtab("A", &root);
}

// A name that needs one byte more than is left.
static void overfill_strings() {
  SYM_NODE *root = nullptr;
  fill_strings_to(7, &root);
  // Shows 4993 bytes in use. The seven letters and terminator that follow need 8 where 7 are left.
  report("string bytes", str_bytes_used());
  enter_symtab("ZZZZZZZ", &root);
}

static void nest_too_deep() {
  while (level < capacity->scope_levels - 1) enter_block(std_input, nullptr);
  report("level", level);
  enter_block(std_input, nullptr);
}

static void label_numbers() {
  // The next number is 32767, the largest an int16_t can hold, and is still handed out; the call
  // after it must fail.
  label_index = 32766;
  report("label", new_label_index());
  new_label_index();
}

// Head of the chain of blocks taken from the heap; each block's first bytes hold the pointer to
// the one before.
static void *taken_blocks;

// Leaves the heap with no room at all: the address space is capped a little
// above what the process uses, and small blocks are taken until none is left.
static void exhaust_heap() {
  long pages = 0;
  FILE *statm = std::fopen("/proc/self/statm", "r");
  // The first number in statm is the size of the process's address space in pages. Without it no
  // cap can be worked out, so the driver gives up with its own status.
  if (!statm || std::fscanf(statm, "%ld", &pages) != 1) std::exit(100);
  std::fclose(statm);
  rlimit cap{};
  // Current size, at 4096 bytes a page, plus 16 MiB of headroom, which keeps the amount that must
  // then be used up small.
  cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(pages) * 4096 + (16L << 20);
  if (setrlimit(RLIMIT_AS, &cap) != 0) std::exit(100);
  // Large blocks use up the space quickly and smaller ones then fill the gaps that are left, so
  // that even a small request fails.
  for (std::size_t size : {4096, 256, 16})
    while (void *block = std::malloc(size)) {
      *static_cast<void **>(block) = taken_blocks;  // kept, so that no call is left out
      taken_blocks = block;
    }
}

static void string_on_full_heap() {
  static char text[] = "ab";
  LABEL_NUMBER label;
  exhaust_heap();
  make_string_typep(text, &label);
}

static void real_on_full_heap() {
  LABEL_NUMBER label;
  exhaust_heap();
  make_real_typep(1.0, &label);
}

static void set_on_full_heap() {
  exhaust_heap();
  // CHAR, not INTEGER: a set of INTEGER already exists and would be returned without needing
  // memory.
  make_set_typep(char_typep);
}

// Maps each fatal mode to the function that provokes its error. main() has already run
// initialize() and opened the listing when it calls one.
static const struct {
  const char *mode;
  void (*run)();
} fatal_modes[] = {
    {"fatal-symbols", fill_symbols},     {"fatal-types", fill_types},
    {"fatal-strings", fill_strings},     {"fatal-strings-over", overfill_strings},
    {"fatal-nesting", nest_too_deep},    {"fatal-labels", label_numbers},     {"fatal-heap-string", string_on_full_heap},
    {"fatal-heap-real", real_on_full_heap}, {"fatal-heap-set", set_on_full_heap},
};

// Picks the mode. Only "unit" goes without a listing path, and 100 is the status for a wrong call,
// an unknown mode or a fatal mode that comes back.
int main(int argc, char **argv) {
  if (argc == 2 && same(argv[1], "unit")) return run_unit();
  if (argc != 3) {
    std::fprintf(stderr, "usage: symtab_driver unit | MODE LISTING\n");
    return 100;
  }
  if (same(argv[1], "predefined")) return run_predefined(argv[2]);
  if (same(argv[1], "silent")) return run_silent(argv[2]);
  if (same(argv[1], "block")) return run_block(argv[2]);
  for (const auto &f : fatal_modes) {
    if (!same(argv[1], f.mode)) continue;
    initialize();
    open_listing(argv[2]);
    f.run();
    // Reached only when the function returned, which means that the expected fatal error did not
    // end the process.
    std::puts("no fatal error");
    return 100;
  }
  std::fprintf(stderr, "unknown mode %s\n", argv[1]);
  return 100;
}
