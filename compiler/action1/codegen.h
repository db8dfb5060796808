// Shared code-generation state: the output routine, the numbering of
// generated symbols, the registry of run-time routines, the semantic stack,
// the label, WITH and FOR stacks, the constant pools, the placeholders used
// after errors, and the flags and texts that several action modules share.
//
// Generated symbols ($N_n objects, $L_n code labels, $S_n strings, $F_n reals,
// $W_n WITH-slot area sizes) all draw their numbers from `label_index`, so one
// number is never defined twice in an output file. INPUT and OUTPUT are $N_1
// and $N_2; `initialize` sets `label_index` to 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "action1/action1.h"
#include "error/error.h"
#include "error/messages.h"
#include "symtab/symtab.h"
#include "symtab/symtab_types.h"

// ---- Output -------------------------------------------------------------

extern FILE *obj_file;                 // the generated assembly text
extern const char *obj_name;           // the name it was opened by, for the message about it

constexpr int ASM_BUFF_SIZE = 255;
extern char asm_buff[ASM_BUFF_SIZE];   // one formatted line, reused for every line

// Appends `length` bytes of `s` and a line end to the object text.
void write_line(const char *s, size_t length);

// Writes the object text not yet written to obj_file. Called before the object
// file is closed, and for a run that ends through exit() (a fatal error, the
// error limit, a syntax stack overflow, a failed open) by the handler that
// main registers with atexit. False when the file refused the text (errno
// says why); a block that fills up while compiling and cannot be written
// ends the run with a fatal error instead.
bool flush_object_text();

// Writes `s` and a line end to the object file while no error has been
// counted; after the first counted error it writes nothing. Inline, so that
// the length of a constant line is known where it is written.
inline void assembler(const char *s) {
  if (no_error == 0) write_line(s, strlen(s));
}

// Formats one line (printf conventions) and writes it as `assembler` does.
// Names in comments are written with "%.50s".
void gen_line(const char *format, ...) __attribute__((format(printf, 1, 2)));

// A line is built where it will stay: in the object text's block when that
// has room for the longest line and its end, in `asm_buff` otherwise.
// `line_start` gives the place, `line_end` writes the line that ends at `end`.
char *line_start();
void line_end(char *start, char *end);

constexpr size_t INT_TEXT_MAX = 11;    // "-2147483648"
constexpr size_t NAME_COMMENT_MAX = 50;

// Writes `value` in decimal at p as "%d" does; returns the end.
char *put_int(char *p, int value);
// Writes `value` as "%<width>d" does: right aligned, spaces before it.
char *put_int_aligned(char *p, int value, int width);
// Writes at most NAME_COMMENT_MAX bytes of `name` at p, as "%.50s" does.
char *put_name_comment(char *p, const char *name);
// Writes a constant text at p; returns the end.
template <size_t LENGTH>
inline char *put_text(char *p, const char (&text)[LENGTH]) {
  memcpy(p, text, LENGTH - 1);
  return p + LENGTH - 1;
}

// The most frequent lines, written without reading a format:
// gen_number_line(head, n, tail) writes what gen_line("<head>%d<tail>", n)
// writes, gen_named_line(head, n, name) what gen_line("<head>%d\t;%.50s", n,
// name) writes.
template <size_t HEAD, size_t TAIL>
inline void gen_number_line(const char (&head)[HEAD], int value, const char (&tail)[TAIL]) {
  static_assert(HEAD + INT_TEXT_MAX + TAIL < ASM_BUFF_SIZE, "the line fits the buffer");
  if (no_error != 0) return;
  char *start = line_start();
  line_end(start, put_text(put_int(put_text(start, head), value), tail));
}

template <size_t HEAD>
inline void gen_number_line(const char (&head)[HEAD], int value) {
  gen_number_line(head, value, "");
}

template <size_t HEAD>
inline void gen_named_line(const char (&head)[HEAD], int value, const char *name) {
  static_assert(HEAD + INT_TEXT_MAX + 2 + NAME_COMMENT_MAX < ASM_BUFF_SIZE, "the line fits the buffer");
  if (no_error != 0) return;
  char *start = line_start();
  line_end(start, put_name_comment(put_text(put_int(put_text(start, head), value), "\t;"), name));
}

// ---- Registry of run-time routines --------------------------------------

// The run-time routines of runtime/routines.def that a program calls as it
// needs them, in the table's order, which is also the order of the extrn
// lines: RTL_<name> is a routine's row number and "_<name>" its name in the
// generated text. (_init and _exit, which every program calls, are in the
// fixed head and foot of the program.)
enum RTL_ROUTINE : int16_t {
#define RUNTIME_FRAME(name, words, kept)
#define RUNTIME_ROUTINE(name, words, kept) RTL_##name,
#include "routines.def"
  RTL_ROUTINE_COUNT
};

struct EXTRN_CALL {
  const char *name;
  BOOLEAN flag;                        // TRUE once the code calls the routine
};

constexpr int EXTRN_CALL_COUNT = RTL_ROUTINE_COUNT;
extern EXTRN_CALL extrn_call[EXTRN_CALL_COUNT];

// Records a call of the run-time routine `name` (spelled with its leading
// underscore, exactly as in the registry); fatal error 12 for an unknown name.
void mark_call(const char *name);
// The same for a routine named by its registry row.
void mark_routine(RTL_ROUTINE routine);

// Writes "\textrn\t%s:near" for every recorded routine, in registry order.
void gen_extrn_call();

// ---- Numbers as text -----------------------------------------------------

// Decimal digits of `u` without leading zeros, NUL-terminated, into `a`
// (at least 11 bytes).
void utoa(uint16_t u, char *a);

// ---- Semantic stack -------------------------------------------------------

// Cells 0 to 1024 (capacity->sem_cells - 1); the first push fills cell 1.
extern YYSTYPE *sem;
extern int32_t sem_top;                // index of the top cell
extern int32_t sem_save;               // recovery point recorded by action 99

void sem_push(int n);                  // fatal error 9 past cell 1024
void sem_pop(int n);                   // fatal error 10 below cell 0

// A statement part leaves the semantic stack as it found it: the height is
// recorded when a block's statement part begins, and a block that ends at
// another height is an internal error (fatal error 12). Blocks do not nest
// their statement parts (a routine's body is compiled before its parent's
// statement part begins), so one record serves.
void sem_mark_statement_part();
void sem_check_statement_part();

// The cell `depth` below the top: sem_cell(0) is sem[top], sem_cell(1) is
// sem[top-1]. A cell below the bottom of the stack is fatal error 10.
inline YYSTYPE &sem_cell(int depth) {
  if (sem_top - depth < 0)
    FatalError(FATAL_SEM_UNDERFLOW);
  return sem[sem_top - depth];
}

// ---- Label levels -------------------------------------------------------

struct LABEL_NODE {
  LABEL_NODE *llink;                   // toward the list head
  int32_t line;
  int32_t column;
  SYM_NODE *labelp;
  LABEL_NODE *rlink;                   // toward the list tail
};

struct LABEL_LEVEL {
  LABEL_NODE *ref;                     // gotos whose label is not yet defined
  LABEL_NODE *def;                     // labels defined at this level
};

// 49 levels (capacity->label_levels).
extern LABEL_LEVEL *LABEL_STACK;
extern int32_t TOP_LABEL_STACK;        // innermost level; -1 when none

// Opens one label level with empty lists; fatal error 15 when all 49 are used.
void open_label_level();

// A heap node for `labelp` at a source position, unlinked; fatal error 14
// when the heap is exhausted. Free it with free_label_list.
LABEL_NODE *new_label_node(SYM_NODE *labelp, int32_t line, int32_t column);

// Frees every node of `list` (following rlink) and leaves it empty.
void free_label_list(LABEL_NODE *&list);

// ---- WITH stack ---------------------------------------------------------

struct WITH_ENTRY {
  int16_t with_mark;                   // the saved with_mark_ptr
  SYM_NODE *with_stack;                // root of the record type's field tree
};

constexpr int WITH_STACK_SIZE = 15;
extern WITH_ENTRY ws[WITH_STACK_SIZE];
extern int16_t with_stack_top;         // innermost entry; -1 when none
extern int16_t with_mark_ptr;          // last entry of the innermost WITH being compiled
extern int16_t max_with_stack_top;     // highest with_stack_top of the current block

// ---- FOR control variables ----------------------------------------------

// 30 entries (capacity->for_levels).
extern SYM_NODE **for_id_stack;
extern int32_t for_id_stack_top;       // innermost; -1 when none

// Gives the semantic, label and FOR stacks the sizes of the capacities in
// use; called once, after the capacities are chosen.
void size_code_generation_stacks();

// Sets the three WITH counters and for_id_stack_top back to -1.
void reset_statement_stacks();

// ---- Placeholders after errors ------------------------------------------

constexpr int DUMMY_NAME_SIZE = 12;
extern uint16_t dummy_no;              // dummy names given so far
extern char dummy_name[DUMMY_NAME_SIZE];  // "$" and the digits of dummy_no

// Advances dummy_no and returns the next dummy name ($1, $2, ...) in dummy_name.
const char *new_dummy_name();

// ---- Flags and shared positions ------------------------------------------

extern BOOLEAN type_def_flag;          // a pointer type may name an undeclared type

constexpr int TAG_NAME_SIZE = 256;
extern char tag_name[TAG_NAME_SIZE];   // the identifier after CASE in a record
extern int32_t tag_line;
extern int32_t tag_column;

extern TYPE_NODE *current_file_tp;     // file type of the read or write statement

enum VARIABLE_USE : int16_t { EXPR_USE, TARGET_USE, VARPARM_USE, ROUTINE_USE };
extern VARIABLE_USE variable_use;

// ---- Texts (the built edition's) ----------------------------------------

extern const char *const msg1_tail;    // "jump from line %d, column %d"
extern const char *const msg2_tail;    // " at line %d, column %d"
extern const char *const name_FORWARD;
extern const char *const Thai_name_FORWARD;  // the Thai directive; used by the Thai edition only

// ---- Source lines -----------------------------------------------------------

// Writes "; source line LINE", the line that run86 and the DOS library tell
// for a run-time error in the code after it.
void gen_source_line_comment(int32_t line);
// The line of the last such comment (0 before the first).
int32_t last_commented_line();

// ---- Actions of this module ---------------------------------------------

// <block> : <declaration-part> #88 #154 <compound-statement> #156 .
// <statement-sequence> : #99 #88 <statement> <statement-sequence-tail> .
ACTION void action_source_line();      // 88: "; source line %d"
// <program> : #99 #100 <program-heading> #102 ";" <block> "." .
// <constant-definition> : #99 #198 id "=" <constant> #204 ";" <constant-definition-tail> .
// <type-definition> : #99 #246 id "=" <type-denoter> #252 ";" <type-definition-tail> .
// <record-section> : #99 <field-identifier-list> ":" <type-denoter> #400 <record-section-tail> .
// <variant> : #99 <variant-label-list> ":" "(" <field-list> #457 ")" <variant-tail> .
// <variable-declaration> :
//     #99 <variable-identifier-list> ":" <type-denoter> #526 ";" <variable-declaration-tail> .
// <formal-parameter-list> :
//     #99 "(" #602 <formal-parameter-section> <formal-parameter-section-tail> #606 ")" .
// <formal-parameter-section-tail> :
//     #99 ";" <formal-parameter-section> <formal-parameter-section-tail> .
// <statement-sequence> : #99 #88 <statement> <statement-sequence-tail> .
// <case-list-element> : #99 #952 <case-label-list> ":" #66 <statement> #77 #958 | @ .
ACTION void action_recovery_point();   // 99: sem_save = sem_top
