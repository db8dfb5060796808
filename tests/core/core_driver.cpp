// Drives the code-generation core and the program frame without a parser:
// each scenario plays the actions that a program's parse would call, building
// the declarations the frame reads by hand, and the object file is compared
// with a golden file by the test script.
//
// The diagnostics, scanner, driver and listing modules are stood in for here
// so that each report and each listing section can be seen on its own:
// errors are written as "E<code> <line>:<column>[ <text>]" and a fatal error as
// "F<code>", to the listing file; a fatal error also goes to the standard
// error stream and ends the run with status code + 1.
//
// usage: core_driver SCENARIO OBJECT_FILE LISTING_FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "action1/action1.h"
#include "action1/codegen.h"
#include "action1/declarations.h"
#include "action1/frame.h"
#include "error/error.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"
#include "tracesym/tracesym.h"

// ---- Stand-ins for the neighbouring modules --------------------------------

int16_t no_error;
BOOLEAN no_warning;
int32_t prev_token_line;
int32_t prev_token_column;

void AccumulateError() { no_error++; }

void Error(int code) {
  if (token_line == prev_token_line && token_column == prev_token_column)
    return;
  AccumulateError();
  fprintf(lst_file, "E%d %d:%d\n", code, token_line, token_column);
  prev_token_line = token_line;
  prev_token_column = token_column;
}

void Error1(int code, const char *s) {
  AccumulateError();
  fprintf(lst_file, "E%d %d:%d %s\n", code, token_line, token_column, s);
}

void Warning(int code) {
  no_warning = TRUE;
  fprintf(lst_file, "W%d\n", code);
}

void Warning1(int code, const char *s) {
  no_warning = TRUE;
  fprintf(lst_file, "W%d %s\n", code, s);
}

void FatalError(int code) {
  fprintf(lst_file, "F%d\n", code);
  fprintf(stderr, "F%d\n", code);
  flush_object_text();
  fclose(obj_file);
  fclose(lst_file);
  exit(code + 1);
}

void FatalFileError(int code, const char *, int) { FatalError(code); }

int32_t token_line = 1;
int32_t token_column = 1;
int32_t token_serial = 1;
YYSTYPE yylval;

FILE *src_file;
FILE *lst_file;
BOOLEAN trace_symtab;

static const char *name_or_null(const SYM_NODE *p) { return p ? p->name : "(null)"; }

void trace_predefined_section() {
  if (trace_symtab)
    fprintf(lst_file, "[predefined: root %s, %d errors]\n", name_or_null(display[0].root),
            no_error);
}

void trace_block_section(SYM_NODE *block_id, SYM_NODE *root) {
  if (trace_symtab)
    fprintf(lst_file, "[block %s: root %s, %d errors]\n", block_id->name, name_or_null(root),
            no_error);
}

// ---- Building blocks of a program ------------------------------------------

static void at(int line, int column) {
  token_line = line;
  token_column = column;
}

// The actions of the program heading "program NAME;" and the start of
// the statement part. `lookahead` is the token code after PROGRAM; the
// name's action goes through the dispatcher, which runs it only when that
// token is an identifier.
static void program_heading(const char *name, int lookahead = TOKEN_IDENTIFIER) {
  at(1, 1);
  action_recovery_point();
  action_program_start();
  at(1, 9);
  static char text[256];
  snprintf(text, sizeof text, "%s", name);
  yylval.sval = text;
  llaction(110, &lookahead);
  action_mark_scope();
}

// From the source-line comment before the block's BEGIN (on `begin_line`)
// to the end of its one, empty, statement.
static void block_statements(int begin_line) {
  at(begin_line, 1);
  action_source_line();
  action_block_begin();
  action_recovery_point();
  at(begin_line, 7);
  action_source_line();
}

static SYM_NODE *block_node() { return display[level].block_id; }

// A variable of the current block, chained after its earlier variables.
static SYM_NODE *declare_variable(const char *name, TYPE_NODE *t, int offset = 0) {
  SYM_NODE *v = enter_symtab(name, &display[level].root);
  v->use = VAR_ID;
  v->typep = t;
  v->label_index = new_label_index();
  v->info.tag.data.offset = static_cast<uint16_t>(offset);
  SYM_NODE **tail = &block_node()->info.tag.routine.local_ptr;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = v;
  return v;
}

struct PARAM {
  const char *name;
  ID_KIND use;
  TYPE_NODE *type;
  int offset;
};

// A procedure (result == nullptr) or function heading with its parameters,
// entered in the current block; opens the routine's scope and marks it.
static SYM_NODE *routine_heading(const char *name, TYPE_NODE *result,
                                 std::initializer_list<PARAM> params, uint16_t parm_size) {
  SYM_NODE *r = enter_symtab(name, &display[level].root);
  r->use = result ? FUNC_ID : PROC_ID;
  r->typep = result;
  r->label_index = new_label_index();
  ROUTINE_INFO &info = r->info.tag.routine;
  info = ROUTINE_INFO{DECLARE_ROUTINE, 0, parm_size, 0, nullptr, nullptr};
  SYM_NODE *last = nullptr;
  for (const PARAM &p : params) {
    SYM_NODE *node = enter_symtab(p.name, &info.parm_ptr);
    node->use = p.use;
    node->typep = p.type;
    node->label_index = new_label_index();
    node->info.tag.data.offset = static_cast<uint16_t>(p.offset);
    if (last != nullptr)
      last->next = node;
    last = node;
    info.parm_counts++;
  }
  enter_block(r, info.parm_ptr);
  action_mark_scope();
  return r;
}

static void set_local_size(uint16_t size) {
  block_node()->info.tag.routine.total_local_sizes = size;
}

// ---- Scenarios ---------------------------------------------------------------

// program p; begin end.
static void scenario_empty() {
  program_heading("P");
  action_block_names();
  block_statements(1);
  action_block_end();
}

// program p; var i: integer; begin i := 2; writeln(i) end.
static void scenario_road() {
  program_heading("P");
  declare_variable("I", integer_typep, -2);
  set_local_size(2);
  action_block_names();
  block_statements(3);
  mark_call("_write_integer");
  mark_call("_writeln");
  action_block_end();
}

// A statement part calling writeln three times.
static void scenario_writeln3() {
  program_heading("P");
  action_block_names();
  block_statements(2);
  for (int i = 0; i < 3; i++)
    mark_call("_writeln");
  action_block_end();
}

// Global variables of every kind, then real and string constants.
static void scenario_globals() {
  program_heading("P");
  TYPE_NODE *sub_char = new_type_node(SUBRANGE_FORM, 1);
  sub_char->tag.subrange = {char_typep, 65, 90};
  declare_variable("C", char_typep);
  declare_variable("R", real_typep);
  declare_variable("A", new_type_node(ARRAY_FORM, 10));
  declare_variable("S", new_type_node(SET_FORM, 32));
  declare_variable("T", text_typep);
  declare_variable("B", boolean_typep);
  declare_variable("SC", sub_char);
  declare_variable("PTR", new_type_node(POINTER_FORM, 2));
  declare_variable("F", new_type_node(FILE_FORM, 74));
  declare_variable("REC", new_type_node(RECORD_FORM, 6));
  declare_variable("I", integer_typep);
  declare_variable("ERR", nullptr);
  LABEL_NUMBER label;
  make_real_typep(1.5, &label);
  make_real_typep(100000.0, &label);
  static char ab[] = "AB";
  static char thai[] = "กZ";
  make_string_typep(ab, &label);
  make_string_typep(thai, &label);
  action_block_names();
  block_statements(5);
  action_block_end();
}

// Two arrays of 40000 bytes cannot both be in the data segment.
static void scenario_data_too_big() {
  program_heading("P");
  declare_variable("A", new_type_node(ARRAY_FORM, 40000));
  declare_variable("B", new_type_node(ARRAY_FORM, 40000));
  declare_variable("I", integer_typep);
  block_statements(2);
  action_block_end();
}

// Data that fills the count up to its limit exactly (argument 0), or by one
// byte more (argument 1).
static void data_full(uint16_t extra) {
  program_heading("P");
  uint16_t size = static_cast<uint16_t>(DATA_SIZE_LIMIT - DATA_ALLOWANCE - STD_FILES_SIZE - 1);
  declare_variable("A", new_type_node(ARRAY_FORM, static_cast<uint16_t>(size + extra)));
  block_statements(2);
  action_block_end();
}

// Routines: parameters and locals, the clearing loop, functions of real and
// integer results, WITH slots, a name longer than 50 bytes.
static void scenario_routines() {
  program_heading("P");
  action_block_names();
  // A record of 80 bytes whose fields are not built: no file inside it.
  TYPE_NODE *record80 = new_type_node(RECORD_FORM, 80);

  // procedure Q(A: integer; R: real); var F: text; X: integer;
  at(2, 1);
  routine_heading("Q", nullptr,
                  {{"A", VALPARM_ID, integer_typep, 10}, {"R", VALPARM_ID, real_typep, 6}}, 6);
  declare_variable("F", text_typep, -74);
  declare_variable("X", integer_typep, -76);
  set_local_size(76);
  action_block_names();
  block_statements(5);
  action_block_end();

  // function G: real; var REC: a record without files;  (two WITH slots)
  routine_heading("G", real_typep, {}, 0);
  declare_variable("REC", record80, -84);
  set_local_size(80);
  action_block_names();
  block_statements(8);
  max_with_stack_top = 1;
  action_block_end();

  // function H...: integer; with a name of 62 bytes and no locals
  routine_heading("HABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                  integer_typep, {{"V", VARPARM_ID, integer_typep, 6}}, 2);
  action_block_names();
  block_statements(11);
  action_block_end();

  // procedure E; begin end;
  routine_heading("E", nullptr, {}, 0);
  action_block_names();
  block_statements(13);
  action_block_end();

  block_statements(15);
  action_block_end();
}

// The checks of a block: a forward routine without body, a declared label
// never defined, a goto to a label never defined; the output stops at the
// first error.
static void scenario_block_checks() {
  program_heading("P");
  SYM_NODE *label = enter_symtab("10", &display[level].root);
  label->use = LABEL_ID;
  label->label_index = new_label_index();
  SYM_NODE *defined = enter_symtab("20", &display[level].root);
  defined->use = LABEL_ID;
  defined->label_index = new_label_index();
  defined->next = defined;
  for (const char *name : {"ZF", "AF"}) {
    SYM_NODE *forward = enter_symtab(name, &display[level].root);
    forward->use = PROC_ID;
    forward->label_index = new_label_index();
    forward->info.tag.routine = ROUTINE_INFO{FORWARD_ROUTINE, 0, 0, 0, nullptr, nullptr};
  }
  SYM_NODE *done = enter_symtab("DONE", &display[level].root);
  done->use = FUNC_ID;
  done->info.tag.routine = ROUTINE_INFO{DEFINED_ROUTINE, 0, 0, 0, nullptr, nullptr};
  action_block_names();
  at(9, 1);
  action_source_line();
  at(9, 2);
  action_block_begin();
  // goto 30 at line 10 column 8 and goto 40 at line 11 column 12
  SYM_NODE *l30 = enter_symtab("30", &display[level].root);
  SYM_NODE *l40 = enter_symtab("40", &display[level].root);
  for (auto [p, line, column] : {std::tuple{l30, 10, 8}, std::tuple{l40, 11, 12}}) {
    LABEL_NODE *node = new_label_node(p, static_cast<int16_t>(line), static_cast<int16_t>(column));
    node->rlink = LABEL_STACK[0].ref;
    if (node->rlink != nullptr)
      node->rlink->llink = node;
    LABEL_STACK[0].ref = node;
  }
  LABEL_STACK[0].def = new_label_node(defined, 9, 1);
  at(12, 4);
  action_block_end();
  fprintf(lst_file, "ref %s def %s level %d\n", LABEL_STACK[0].ref ? "kept" : "empty",
          LABEL_STACK[0].def ? "kept" : "empty", level);
}

// An error counted in the middle of the main prologue's statement part stops
// the output; checking and the actions go on.
static void scenario_silence() {
  program_heading("P");
  block_statements(2);
  gen_line("\tmov\tax,%d", 1);
  at(3, 5);
  Error(31);
  gen_line("\tmov\tax,%d", 2);
  mark_call("_writeln");
  action_block_end();
  fprintf(lst_file, "level %d\n", level);
}

// A number after PROGRAM: the heading's actions enter nothing, and the
// block actions find no block.
static void scenario_not_identifier() {
  program_heading("1", TOKEN_UNSIGNED_INTEGER);
  action_block_names();
  block_statements(1);
  action_block_end();
  fprintf(lst_file, "level %d, program name %s\n", level,
          search_symtab("1", display[0].root) ? "entered" : "not entered");
}

// With the symbol listing switched on: the predefined section at the start,
// a block section for every block while no error is counted.
static void scenario_trace() {
  trace_symtab = TRUE;
  program_heading("P");
  declare_variable("I", integer_typep);
  action_block_names();
  routine_heading("Q", nullptr, {}, 0);
  block_statements(3);
  action_block_end();
  at(4, 1);
  Error(25);
  block_statements(5);
  action_block_end();
}

// Every routine of the registry, recorded in reverse order.
static void scenario_registry() {
  for (int i = EXTRN_CALL_COUNT - 1; i >= 0; i--)
    mark_call(extrn_call[i].name);
  gen_extrn_call();
}

// Small results written one per line to the object file.
static void scenario_values() {
  char buf[16];
  for (unsigned u : {0u, 7u, 10u, 32767u, 65535u}) {
    utoa(static_cast<uint16_t>(u), buf);
    assembler(buf);
  }
  for (int i = 0; i < 2; i++)
    assembler(new_dummy_name());
  gen_line("label %d", new_label_index());
  sem_push(1);
  sem_cell(0).ival = 11;
  sem_push(2);
  sem_cell(1).ival = 22;
  sem_cell(0).ival = 33;
  gen_line("sem %d: %d %d %d", sem_top, sem[1].ival, sem[2].ival, sem[3].ival);
  action_recovery_point();
  sem_pop(3);
  gen_line("sem %d saved %d", sem_top, sem_save);
}

// ---- Limits: each ends the run with a fatal error -----------------------------

static void limit_sem_overflow() {
  sem_push(1000);
  sem_push(24);
  assembler("1024 cells");
  sem_push(1);
  assembler("not reached");
}

static void limit_sem_underflow() {
  sem_push(2);
  sem_pop(2);
  assembler("empty");
  sem_pop(1);
  assembler("not reached");
}

static void limit_sem_cell() {
  sem_push(1);
  sem_cell(1).ival = 5;
  gen_line("cell 0: %d", sem[0].ival);
  sem_cell(2);
  assembler("not reached");
}

static void limit_label_index() {
  label_index = 32765;
  gen_line("%d", new_label_index());
  gen_line("%d", new_label_index());
  new_label_index();
  assembler("not reached");
}

static void limit_unknown_routine() {
  mark_call("_intr");
  mark_call("writeln");
  assembler("not reached");
}

static void limit_label_stack() {
  for (int i = 0; i < capacity->label_levels; i++)
    open_label_level();
  gen_line("top %d", TOP_LABEL_STACK);
  open_label_level();
  assembler("not reached");
}

// ---- Main -------------------------------------------------------------------

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: core_driver SCENARIO OBJECT_FILE LISTING_FILE\n");
    return 100;
  }
  const std::map<std::string, std::function<void()>> scenarios = {
    {"empty", scenario_empty},
    {"road", scenario_road},
    {"writeln3", scenario_writeln3},
    {"globals", scenario_globals},
    {"data_too_big", scenario_data_too_big},
    {"data_full", [] { data_full(0); }},
    {"data_over", [] { data_full(1); }},
    {"routines", scenario_routines},
    {"block_checks", scenario_block_checks},
    {"silence", scenario_silence},
    {"not_identifier", scenario_not_identifier},
    {"trace", scenario_trace},
    {"registry", scenario_registry},
    {"values", scenario_values},
    {"sem_overflow", limit_sem_overflow},
    {"sem_underflow", limit_sem_underflow},
    {"sem_cell", limit_sem_cell},
    {"label_index", limit_label_index},
    {"unknown_routine", limit_unknown_routine},
    {"label_stack", limit_label_stack},
  };
  auto scenario = scenarios.find(argv[1]);
  if (scenario == scenarios.end()) {
    fprintf(stderr, "unknown scenario %s\n", argv[1]);
    return 100;
  }
  obj_file = fopen(argv[2], "w");
  lst_file = fopen(argv[3], "w");
  if (obj_file == nullptr || lst_file == nullptr) {
    perror("core_driver");
    return 100;
  }
  initialize();
  scenario->second();
  flush_object_text();
  fclose(obj_file);
  fclose(lst_file);
  return no_error;
}
