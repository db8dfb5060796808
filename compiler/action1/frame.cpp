// The frame of the generated program: the fixed head, the program heading,
// every block's EQU lines, prologue and epilogue, and at the end of the main
// program the extrn lines, the data segment and the stack segment.
#include "action1/frame.h"

#include <cstdio>

#include "action1/block_checks.h"
#include "action1/checks.h"
#include "action1/codegen.h"
#include "action1/declarations.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"
#include "tracesym/tracesym.h"

const char *const head[HEAD_LINES] = {
  "\t.8087",
  "_TEXT\tsegment\tword public 'CODE'",
  "_TEXT\tends",
  "_DATA\tsegment\tword public 'DATA'",
  "_DATA\tends",
  "STACK\tsegment\tpara stack 'STACK'",
  "STACK\tends",
  "DGROUP\tgroup\t_DATA,STACK",
  "\tassume\tcs:_TEXT,ds:DGROUP,ss:DGROUP,es:DGROUP",
  "\textrn\t_init:near",
  "\textrn\t_exit:near",
  "_TEXT\tsegment",
  "_vedevorov:",
  "\tmov\tax,DGROUP",
  "\tmov\tds,ax",
  "\tmov\tes,ax",
  "\tmov\tss,ax",
  "\tmov\tsp,0",
  "\tcall\t_main",
  "\tmov\tax,0",
  "\tpush\tax",
  "\tcall\t_exit",
};

uint16_t global_data_size;

// ---- Program heading -----------------------------------------------------
// <program> : #99 #100 <program-heading> #102 ";" <block> "." .
// <program-heading> : PROGRAM #110 id <program-parameters> .
// <routine-declaration> : <routine-heading> #102 ";" <routine-body> .

void action_program_start() {
  for (const char *line : head)
    assembler(line);
  open_label_level();
  trace_predefined_section();
}

void action_program_name() {
  SYM_NODE *prog = enter_symtab(yylval.sval, &display[level].root);
  ROUTINE_INFO &r = prog->info.tag.routine;
  prog->use = PROG_ID;
  r.parm_counts = 0;
  r.total_parm_sizes = 0;
  r.total_local_sizes = 0;
  r.parm_ptr = nullptr;
  r.local_ptr = nullptr;
  prog->typep = &dummy_type;
  prog->label_index = new_label_index();
  enter_block(prog, nullptr);
}

void action_mark_scope() {
  // Without a recognised heading no block was opened; the parse is ending.
  if (level >= 1)
    mark_scope();
}

// ---- Names of parameters and locals --------------------------------------
// <declaration-part> :
//     <label-declaration-part> <constant-definition-part> <type-definition-part>
//       <variable-declaration-part> #162 <routine-declaration-part> .

// "$N_n\tEQU\t[bp+d]\t;NAME", or "[bp-d]": one line for each name of a
// routine's frame, so they are written without reading a format.
static void gen_equ_line(const SYM_NODE *name) {
  if (no_error != 0) return;
  int offset = static_cast<int16_t>(name->info.tag.data.offset);
  char *start = line_start();
  char *p = put_text(put_int(put_text(start, "$N_"), name->label_index), "\tEQU\t[bp");
  if (offset >= 0) *p++ = '+';
  p = put_text(put_int(p, offset), "]\t;");
  line_end(start, put_name_comment(p, name->name));
}

static void gen_equ_lines(const SYM_NODE *list) {
  for (const SYM_NODE *p = list; p != nullptr; p = p->next) gen_equ_line(p);
}

void action_block_names() {
  SYM_NODE *block = current_block();
  if (block == nullptr || !is_routine(block))
    return;
  gen_equ_lines(block->info.tag.routine.parm_ptr);
  gen_equ_lines(block->info.tag.routine.local_ptr);
}

// ---- Prologues ------------------------------------------------------------
// <block> : <declaration-part> #88 #154 <compound-statement> #156 .

// A routine whose locals hold a file at any depth (a file variable, or an
// array or record with a file inside) clears its local area, so that every
// file record starts as zero bytes.
static bool locals_hold_file(const SYM_NODE *locals) {
  for (const SYM_NODE *p = locals; p != nullptr; p = p->next)
    if (type_holds_file(p->typep))
      return true;
  return false;
}

static void gen_main_prologue(const SYM_NODE *prog) {
  assembler("_main\tproc\tnear");
  assembler("\tpush\tbp");
  assembler("\tmov\tbp,sp");
  gen_number_line("\tsub\tsp,$W_", prog->label_index);
  assembler("\tlea\tax,_main_data_end");
  assembler("\tpush\tax");
  assembler("\tcall\t_init");
}

static void gen_clear_local_area(uint16_t local_size) {
  assembler("; clear local area for file");
  gen_line("\tadd\tsp,%u", local_size);
  gen_line("\tmov\tcx,%u", local_size);
  assembler("\tsar\tcx,1");
  assembler("\tmov\tax,0");
  LABEL_NUMBER loop_label = new_label_index();
  gen_number_line("$L_", loop_label, ":");
  assembler("\tpush\tax");
  gen_number_line("\tloop\t$L_", loop_label);
}

static void gen_routine_prologue(const SYM_NODE *routine) {
  const ROUTINE_INFO &r = routine->info.tag.routine;
  gen_line("$N_%d\tproc\tnear\t;%.50s", routine->label_index, routine->name);
  assembler("\tpush\tbp");
  assembler("\tmov\tbp,sp");
  if (routine->use == FUNC_ID)
    assembler("\tsub\tsp,4");
  if (r.total_local_sizes > 0)
    gen_line("\tsub\tsp,%u", r.total_local_sizes);
  if (locals_hold_file(r.local_ptr))
    gen_clear_local_area(r.total_local_sizes);
  gen_number_line("\tsub\tsp,$W_", routine->label_index);
  gen_stack_check();
}

void action_block_begin() {
  SYM_NODE *block = current_block();
  if (block == nullptr)
    return;
  check_forward_routine(display[level].root);
  if (block->use == PROG_ID)
    gen_main_prologue(block);
  else
    gen_routine_prologue(block);
  reset_statement_stacks();
  sem_mark_statement_part();
  trace_block_section(block, display[level].root);
}

// ---- Data segment ---------------------------------------------------------

// Counts `bytes` more of data, unless the count would pass the limit: then
// error 84 is reported and the count stays.
static void count_data(uint16_t bytes) {
  if (static_cast<uint32_t>(global_data_size) + bytes > DATA_SIZE_LIMIT)
    Error(ERR_DATA_TOO_BIG);
  else
    global_data_size = static_cast<uint16_t>(global_data_size + bytes);
}

// One line of the records of INPUT and OUTPUT, in record order.
struct STD_FILE_LINE {
  const char *input;
  const char *output;
};

static const STD_FILE_LINE std_file_lines[] = {
  {"\tdw\t0\t; file handle", "\tdw\t1\t; file handle"},
  {"\tdb\t0\t; eof flag", "\tdb\t1\t; eof flag"},
  {"\tdb\t0\t; eoln flag", "\tdb\t0\t; eoln flag"},
  {"\tdb\t2\t; open_flag", "\tdb\t3\t; open_flag"},
  {"\tdb\t1\t; terminal flag", "\tdb\t1\t; terminal flag"},
  {"\tdb\t'CON'\t; file name", "\tdb\t'CON'\t; file name"},
  {"\tdb\t0", "\tdb\t0"},
};

static void gen_std_file(const SYM_NODE *file, const char *STD_FILE_LINE::*column) {
  gen_line("$N_%d\tdb\t' '\t; %.50s file buffer", file->label_index, file->name);
  for (const STD_FILE_LINE &line : std_file_lines)
    assembler(line.*column);
}

static bool is_structured_type(const TYPE_NODE *t) {
  switch (t->form) {
  case ARRAY_FORM: case RECORD_FORM: case SET_FORM: case FILE_FORM: case TEXT_FORM:
    return true;
  default:
    return false;
  }
}

void give_control_variable_word(SYM_NODE *var) { var->info.tag.data.record_idp = var; }

static bool holds_control_variable_word(const SYM_NODE *var) {
  return var->info.tag.data.record_idp == var;
}

// A global variable's data line. A subrange of char takes a word here, and
// so does a char that a FOR statement controls.
static void gen_global_variable(const SYM_NODE *var) {
  const TYPE_NODE *t = var->typep != nullptr ? var->typep : &dummy_type;
  if (t == char_typep && !holds_control_variable_word(var)) {
    count_data(1);
    gen_line("$N_%d\tdb\t0\t;%.50s", var->label_index, var->name);
  } else if (t == real_typep) {
    count_data(4);
    gen_line("$N_%d\tdd\t0.0\t;%.50s", var->label_index, var->name);
  } else if (is_structured_type(t)) {
    count_data(t->size);
    gen_line("$N_%d\tdb\t%u dup(0)\t;%.50s", var->label_index, t->size, var->name);
  } else {
    count_data(2);
    gen_line("$N_%d\tdw\t0\t;%.50s", var->label_index, var->name);
  }
}

static void gen_real_constants() {
  for (const REAL_NODE *r = real_list; r != nullptr; r = r->next) {
    count_data(4);
    gen_line("$F_%d\tdd\t%e", r->label_index, static_cast<double>(r->value));
  }
}

// "$S_n\tdb\t%3d\t;%c" for a string's first byte, "\tdb\t%3d\t;%c" for the
// others: the byte as a signed value right-aligned in three columns, the
// character itself as the comment.
constexpr int NO_STRING_LABEL = -1;
constexpr int BYTE_COLUMNS = 3;

static void gen_string_byte_line(int label, char c) {
  if (no_error != 0) return;
  char *start = line_start();
  char *p = label == NO_STRING_LABEL ? start : put_int(put_text(start, "$S_"), label);
  p = put_text(put_int_aligned(put_text(p, "\tdb\t"), static_cast<signed char>(c), BYTE_COLUMNS), "\t;");
  *p++ = c;
  line_end(start, p);
}

// One byte a line, as a signed value with the character as its comment.
static void gen_string_constants() {
  for (const STRING_NODE *s = string_list; s != nullptr; s = s->next) {
    for (const char *c = s->stringp; *c != '\0'; c++) {
      count_data(1);
      if (c == s->stringp)
        gen_string_byte_line(s->label_index, *c);
      else
        gen_string_byte_line(NO_STRING_LABEL, *c);
    }
  }
}

static void gen_data_segment(const SYM_NODE *prog) {
  assembler("_DATA\tsegment");
  global_data_size = DATA_ALLOWANCE + STD_FILES_SIZE;
  gen_std_file(std_input, &STD_FILE_LINE::input);
  gen_std_file(std_output, &STD_FILE_LINE::output);
  for (const SYM_NODE *v = prog->info.tag.routine.local_ptr; v != nullptr; v = v->next)
    gen_global_variable(v);
  gen_real_constants();
  gen_string_constants();
  count_data(1);
  assembler("_main_data_end\tdb\t0");
  assembler("_DATA\tends");
}

static void gen_stack_segment() {
  assembler("STACK\tsegment\tpara stack 'STACK'");
  gen_line("\tdb\t%u dup(?)", static_cast<unsigned>(GROUP_SIZE - global_data_size));
  assembler("STACK\tends");
  assembler("\tend\t_vedevorov");
}

// ---- Epilogues ------------------------------------------------------------
// <block> : <declaration-part> #88 #154 <compound-statement> #156 .

static void gen_with_area(const SYM_NODE *block) {
  gen_line("$W_%d\tEQU\t%d", block->label_index, (max_with_stack_top + 1) * 2);
}

// Gotos of the whole program whose label was never defined.
static void report_undefined_labels() {
  LABEL_NODE *&refs = LABEL_STACK[0].ref;
  for (LABEL_NODE *p = refs; p != nullptr; p = p->rlink) {
    char text[128];
    snprintf(text, sizeof text, msg1_tail, p->line, p->column);
    Error1(ERR_UNDEFINED_LABEL, text);
  }
  free_label_list(refs);
}

static void gen_main_epilogue(const SYM_NODE *prog) {
  if (TOP_LABEL_STACK >= 0)
    report_undefined_labels();
  assembler("\tmov\tsp,bp");
  assembler("\tpop\tbp");
  assembler("\tret");
  gen_failure_stubs();
  assembler("_main\tendp");
  gen_with_area(prog);
  assembler("_TEXT\tends");
  gen_extrn_call();
  gen_data_segment(prog);
  gen_stack_segment();
}

// Loads a function's result: a real into dx:ax, every other result into ax.
// A char result is stored as one byte, the high byte of its word never
// written, so it is loaded as that byte with ah cleared.
static void gen_return_value(const TYPE_NODE *result) {
  if (base_type(result) == char_typep) {
    assembler("\tsub\tax,ax");
    assembler("\tmov\tal,BYTE PTR [bp-4]");
    return;
  }
  assembler("\tmov\tax,WORD PTR [bp-4]  ; RETURN VALUE");
  if (result == real_typep)
    assembler("\tmov\tdx,WORD PTR [bp-2]  ; HIGH RETURN VALUE");
}

static void gen_routine_epilogue(const SYM_NODE *routine) {
  if (routine->use == FUNC_ID)
    gen_return_value(routine->typep);
  assembler("\tmov\tsp,bp");
  assembler("\tpop\tbp");
  gen_line("\tret\t%u", routine->info.tag.routine.total_parm_sizes + 2u);
  gen_failure_stubs();
  gen_line("$N_%d\tendp\t;%.50s", routine->label_index, routine->name);
  gen_with_area(routine);
}

void action_block_end() {
  SYM_NODE *block = current_block();
  if (block == nullptr)
    return;
  sem_check_statement_part();
  check_definition_label(display[level].root);
  if (TOP_LABEL_STACK >= 0)
    free_label_list(LABEL_STACK[TOP_LABEL_STACK].def);
  if (block->use == PROG_ID)
    gen_main_epilogue(block);
  else
    gen_routine_epilogue(block);
  exit_block();
}
