// The table of the standard routines, one row per routine code in code
// order, and its lookup.
#include "action2/std_table.h"

#include <algorithm>

#include "action2/std_io.h"
#include "action2/std_routines.h"
#include "symtab/symtab.h"

// Shorthands for the columns that most rows leave empty.
#define NO_RESULT nullptr
// A null `end` means the close of the argument list needs nothing besides the count. READ and
// WRITE fill this column with drop_file_end, READLN and WRITELN with line_end.
#define NO_END nullptr
// A null `alone` means the row has no code for a statement without arguments. RAND also leaves it
// null although its count is 0: it is a function, with a result type in its row, while NOSOUND is
// a procedure and names routine_alone.
#define NO_ALONE nullptr

static constexpr STD_ROUTINE std_routines[] = {
  // code          use          counts     result          argument rule
  //     end          alone          routine         own error          refused files   text  formats
  //     [uses        start]
  {STD_ABS,        EXPR_USE,    1,         NO_RESULT,      abs_argument,
       NO_END,      NO_ALONE,      RTL_abs_real,   0,                 NO_STD_FILE,    false, false},
  {STD_ARCTAN,     EXPR_USE,    1,         &real_typep,    real_function_argument,
       NO_END,      NO_ALONE,      RTL_arctan,     0,                 NO_STD_FILE,    false, false},
  {STD_ASSIGN,     EXPR_USE,    2,         NO_RESULT,      assign_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     ERR_ASSIGN_STD_FILE, BOTH_STD_FILES, false, false},
  {STD_CHR,        EXPR_USE,    1,         &char_typep,    chr_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_CLOSE,      EXPR_USE,    1,         NO_RESULT,      open_close_argument,
       NO_END,      NO_ALONE,      RTL_close,      ERR_CLOSE_STD_FILE, BOTH_STD_FILES, false, false},
  {STD_COS,        EXPR_USE,    1,         &real_typep,    real_function_argument,
       NO_END,      NO_ALONE,      RTL_cos,        0,                 NO_STD_FILE,    false, false},
  {STD_DELAY,      EXPR_USE,    1,         NO_RESULT,      integer_procedure_argument,
       NO_END,      NO_ALONE,      RTL_delay,      0,                 NO_STD_FILE,    false, false},
  {STD_DISPOSE,    VARPARM_USE, ANY_COUNT, NO_RESULT,      heap_argument,
       heap_end,    NO_ALONE,      RTL_dispose,    0,                 NO_STD_FILE,    false, false,
       &heap_uses,  heap_argument_start},
  {STD_EOF,        EXPR_USE,    1,         &boolean_typep, eof_argument,
       NO_END,      NO_ALONE,      RTL_eof,        0,                 NO_STD_FILE,    false, false},
  {STD_EOLN,       EXPR_USE,    1,         &boolean_typep, eoln_argument,
       NO_END,      NO_ALONE,      RTL_eoln,       0,                 NO_STD_FILE,    false, false},
  {STD_EXP,        EXPR_USE,    1,         &real_typep,    real_function_argument,
       NO_END,      NO_ALONE,      RTL_exp,        0,                 NO_STD_FILE,    false, false},
  {STD_GET,        EXPR_USE,    1,         NO_RESULT,      buffer_argument,
       NO_END,      get_alone,     RTL_get,        ERR_GET_FROM_STD_OUTPUT, STD_OUTPUT_FILE, true, false},
  {STD_INPORT,     EXPR_USE,    1,         &integer_typep, inport_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_INPORTB,    EXPR_USE,    1,         &char_typep,    inportb_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_INTR,       EXPR_USE,    2,         NO_RESULT,      intr_argument,
       NO_END,      NO_ALONE,      RTL_intr,       0,                 NO_STD_FILE,    false, false},
  {STD_LN,         EXPR_USE,    1,         &real_typep,    real_function_argument,
       NO_END,      NO_ALONE,      RTL_ln,         0,                 NO_STD_FILE,    false, false},
  {STD_NEW,        VARPARM_USE, ANY_COUNT, NO_RESULT,      heap_argument,
       heap_end,    NO_ALONE,      RTL_new,        0,                 NO_STD_FILE,    false, false,
       &heap_uses,  heap_argument_start},
  {STD_NOSOUND,    EXPR_USE,    0,         NO_RESULT,      no_argument,
       NO_END,      routine_alone, RTL_nosound,    0,                 NO_STD_FILE,    false, false},
  {STD_ODD,        EXPR_USE,    1,         &boolean_typep, odd_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_OFS,        VARPARM_USE, 1,         &integer_typep, ofs_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_ORD,        EXPR_USE,    1,         &integer_typep, ord_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_OUTPORT,    EXPR_USE,    2,         NO_RESULT,      outport_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_OUTPORTB,   EXPR_USE,    2,         NO_RESULT,      outportb_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_PACK,       VARPARM_USE, 3,         NO_RESULT,      pack_argument,
       NO_END,      NO_ALONE,      RTL_pack,       0,                 NO_STD_FILE,    false, false,
       &pack_uses},
  {STD_PAGE,       EXPR_USE,    1,         NO_RESULT,      page_argument,
       NO_END,      output_alone,  RTL_page,       0,                 NO_STD_FILE,    false, false},
  {STD_PRED,       EXPR_USE,    1,         NO_RESULT,      pred_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_PUT,        EXPR_USE,    1,         NO_RESULT,      buffer_argument,
       NO_END,      put_alone,     RTL_put,        ERR_PUT_TO_STD_INPUT, STD_INPUT_FILE, false, false},
  {STD_RAND,       EXPR_USE,    0,         &integer_typep, no_argument,
       NO_END,      NO_ALONE,      RTL_rand,       0,                 NO_STD_FILE,    false, false},
  {STD_READ,       VARPARM_USE, ANY_COUNT, NO_RESULT,      read_argument,
       drop_file_end, NO_ALONE,    NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_READLN,     VARPARM_USE, ANY_COUNT, NO_RESULT,      read_argument,
       line_end,    input_alone,   RTL_readln,     0,                 NO_STD_FILE,    false, false},
  {STD_READMEM,    EXPR_USE,    2,         &char_typep,    readmem_argument,
       NO_END,      NO_ALONE,      RTL_readmem,    0,                 NO_STD_FILE,    false, false},
  {STD_RESET,      EXPR_USE,    1,         NO_RESULT,      open_close_argument,
       NO_END,      NO_ALONE,      RTL_reset,      ERR_RESET_STD_FILE, BOTH_STD_FILES, true, false},
  {STD_REWRITE,    EXPR_USE,    1,         NO_RESULT,      open_close_argument,
       NO_END,      NO_ALONE,      RTL_rewrite,    ERR_REWRITE_STD_FILE, BOTH_STD_FILES, false, false},
  {STD_ROUND,      EXPR_USE,    1,         &integer_typep, real_to_integer_argument,
       NO_END,      NO_ALONE,      RTL_round,      0,                 NO_STD_FILE,    false, false},
  {STD_SEG,        VARPARM_USE, 1,         &integer_typep, seg_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_SIN,        EXPR_USE,    1,         &real_typep,    real_function_argument,
       NO_END,      NO_ALONE,      RTL_sin,        0,                 NO_STD_FILE,    false, false},
  {STD_SOUND,      EXPR_USE,    1,         NO_RESULT,      integer_procedure_argument,
       NO_END,      NO_ALONE,      RTL_sound,      0,                 NO_STD_FILE,    false, false},
  {STD_SQR,        EXPR_USE,    1,         NO_RESULT,      sqr_argument,
       NO_END,      NO_ALONE,      RTL_sqr_real,   0,                 NO_STD_FILE,    false, false},
  {STD_SQRT,       EXPR_USE,    1,         &real_typep,    real_function_argument,
       NO_END,      NO_ALONE,      RTL_sqrt,       0,                 NO_STD_FILE,    false, false},
  {STD_SRAND,      EXPR_USE,    1,         NO_RESULT,      integer_procedure_argument,
       NO_END,      NO_ALONE,      RTL_srand,      0,                 NO_STD_FILE,    false, false},
  {STD_SUCC,       EXPR_USE,    1,         NO_RESULT,      succ_argument,
       NO_END,      NO_ALONE,      NO_ROUTINE,     0,                 NO_STD_FILE,    false, false},
  {STD_TRUNC,      EXPR_USE,    1,         &integer_typep, real_to_integer_argument,
       NO_END,      NO_ALONE,      RTL_trunc,      0,                 NO_STD_FILE,    false, false},
  {STD_UNPACK,     VARPARM_USE, 3,         NO_RESULT,      unpack_argument,
       NO_END,      NO_ALONE,      RTL_unpack,     0,                 NO_STD_FILE,    false, false,
       &unpack_uses},
  {STD_WRITE,      EXPR_USE,    ANY_COUNT, NO_RESULT,      write_argument,
       drop_file_end, NO_ALONE,    NO_ROUTINE,     ERR_INVALID_WRITE, NO_STD_FILE,    false, true},
  {STD_WRITELN,    EXPR_USE,    ANY_COUNT, NO_RESULT,      write_argument,
       line_end,    output_alone,  RTL_writeln,     ERR_INVALID_WRITELN, NO_STD_FILE,  false, true},
  {STD_WRITEMEM,   EXPR_USE,    3,         NO_RESULT,      writemem_argument,
       NO_END,      NO_ALONE,      RTL_writemem,   0,                 NO_STD_FILE,    false, false},
};

// Taken from the array itself, so it follows the rows when one is added or removed.
constexpr int STD_ROUTINE_COUNT = int(sizeof std_routines / sizeof std_routines[0]);
// Codes start at 0 and STD_WRITEMEM is taken as the last, so a forgotten or surplus row stops the
// build. A code added after STD_WRITEMEM needs this line changed as well.
static_assert(STD_ROUTINE_COUNT == STD_WRITEMEM + 1, "one row per standard routine code");

// Evaluated by the compiler for the assertion below, which is why both it and the table are
// constexpr. The count alone would not notice two rows that had changed places.
static constexpr bool rows_in_code_order() {
  for (int i = 0; i < STD_ROUTINE_COUNT; i++) {
    // With the rows of CHR (code 3) and CLOSE (code 4) exchanged, i = 3 would meet code 4 and the
    // result would be false. Without this test, a call of CHR would silently get the rule of
    // CLOSE.
    if (std_routines[i].code != i)
      return false;
  }
  return true;
}
static_assert(rows_in_code_order(), "the rows stand in the order of their codes");

// There is no range test: `code` must be one of the table's codes, 0 to STD_WRITEMEM. The
// reference is to static storage and stays valid for the whole run.
const STD_ROUTINE &std_routine(STDRTN_CODE code) { return std_routines[code]; }

VARIABLE_USE std_argument_use(const STD_ROUTINE &row, int position) {
  if (row.uses == nullptr)
    return row.use;
  return row.uses->use[std::min(position, row.uses->count) - 1];
}

// Works in two steps: the symbol's use tells whether it is a standard routine, then its name tells
// which one. The result points into the static table, so callers keep no copy and free nothing.
const STD_ROUTINE *std_routine_of(const SYM_NODE *idp) {
  // The use is tested before the name because a program may declare its own routine called, say,
  // ABS; a search by name alone would give it the standard row. The null test comes first, so a
  // missing symbol is accepted.
  if (idp == nullptr || (idp->use != STDPROC_ID && idp->use != STDFUNC_ID))
    return nullptr;
  const STDTAB *entry = search_std_routine(idp->name);
  // A name the search does not find gives null as well, so callers must test the result before
  // they use the row.
  return entry != nullptr ? &std_routine(entry->std_code) : nullptr;
}

// Has to run before the argument rules. For ABS it sets dummy_type, and abs_argument then replaces
// that with integer or real; run afterwards, it would wipe out the decided type. Setting it at
// each call also clears the type left by an earlier call, such as real after SQR of a real.
void start_std_result(const STD_ROUTINE &row, SYM_NODE *routine) {
  // A procedure's symbol is left untouched, since it has no result to type.
  if (routine->use == STDFUNC_ID)
    routine->typep = row.result != nullptr ? *row.result : &dummy_type;
}

// Overwrites ax, so a value still needed there must be pushed or stored first. heap_argument uses
// it for the size of the type pointed to: for a size of 20 the lines are "mov ax,20" and "push
// ax", placed on top of the pointer variable's address already on the stack.
void push_constant(unsigned value) {
  // The unsigned format keeps values above 32767 positive in the assembly text: 40000 is written
  // as 40000, not as -25536.
  gen_line("\tmov\tax,%u", value);
  // The constant goes through ax because the 8086 has no push of an immediate value.
  assembler("\tpush\tax");
}
