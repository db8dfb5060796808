// The standard routines that do not work on files: the checks and code of
// each argument. A value argument is in ax (dx:ax for a real) when its rule
// runs; an argument taken by address (NEW, DISPOSE, OFS, SEG, and the
// register record of INTR) is on the machine stack.
//
// A function's call starts with its nominal result type (start_std_result);
// the rules of the functions whose result follows their argument set it
// here, dummy_type staying after an error.
#include "action2/std_routines.h"

#include "action1/checks.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "symtab/symtab.h"

constexpr unsigned INTR_RECORD_SIZE = 20;   // ten register words

static bool is_integer(const STD_ARGUMENT &arg) { return arg.type == integer_typep; }

static bool is_integer_or_char(const STD_ARGUMENT &arg) {
  return arg.type == integer_typep || arg.type == char_typep;
}

static bool is_ordinal(const STD_ARGUMENT &arg) {
  return is_integer_or_char(arg) || arg.type->form == ENUM_FORM;
}

static void mismatch() { Error(ERR_PARAMETER_TYPE_MISMATCH); }

static void push_ax() { assembler("\tpush\tax"); }

// A real argument of a run-time routine, high word first.
static void push_real() {
  assembler("\tpush\tdx");
  assembler("\tpush\tax");
}

// ---- ABS and SQR -------------------------------------------------------------

static void abs_integer() {
  LABEL_NUMBER positive = new_label_index();
  assembler("\tcmp\tax,0");
  gen_number_line("\tjge\t$L_", positive);
  assembler("\tneg\tax");
  gen_overflow_check();   // ABS(-32768)
  gen_number_line("$L_", positive, ":");
}

static void sqr_integer() {
  assembler("\tmov\tdx,ax");
  assembler("\timul\tdx");
  gen_overflow_check();
}

// An integer is worked on inline, a real by the row's routine; the result
// has the argument's type.
static void integer_or_real(const STD_ROUTINE &row, const STD_ARGUMENT &arg,
                            void (*integer_code)()) {
  if (arg.position != 1)
    return;
  if (arg.type == integer_typep) {
    integer_code();
  } else if (arg.type == real_typep) {
    push_real();
    gen_call(row.routine);
  } else {
    return mismatch();
  }
  arg.routine->typep = arg.type;
}

void abs_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  integer_or_real(row, arg, abs_integer);
}

void sqr_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  integer_or_real(row, arg, sqr_integer);
}

// ---- Real functions -------------------------------------------------------------

// SIN, COS, ARCTAN, EXP, LN, SQRT: an integer is converted first.
void real_function_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (arg.type == integer_typep) {
    push_ax();
    gen_call(RTL_float_convert);
  } else if (arg.type != real_typep) {
    mismatch();
  }
  push_real();
  gen_call(row.routine);
}

void real_to_integer_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (arg.type != real_typep)
    return mismatch();
  push_real();
  gen_call(row.routine);
}

// ---- Ordinal functions -----------------------------------------------------------

// CHR and ORD change the type only (with checks, CHR of a number outside
// 0..255 is an error).
void chr_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (!is_integer(arg))
    return mismatch();
  gen_chr_check(arg.declared);
}

void ord_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position == 1 && !is_ordinal(arg))
    mismatch();
}

void odd_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (!is_integer(arg))
    return mismatch();
  assembler("\tand\tax,1");
}

// PRED and SUCC keep the argument's type (integer after an error) and do
// not test the range, unless checks are asked for.
static void ordinal_step(const STD_ARGUMENT &arg, const char *step, void (*check)(const TYPE_NODE *)) {
  if (arg.position != 1)
    return;
  if (is_ordinal(arg)) {
    arg.routine->typep = arg.type;
  } else {
    mismatch();
    arg.routine->typep = integer_typep;
  }
  assembler(step);
  check(arg.routine->typep);
}

void pred_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  ordinal_step(arg, "\tdec\tax", gen_pred_check);
}

void succ_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  ordinal_step(arg, "\tinc\tax", gen_succ_check);
}

// ---- Ports -----------------------------------------------------------------------

static void port_input(const STD_ARGUMENT &arg, const char *const *lines, TYPE_NODE *result) {
  if (arg.position != 1)
    return;
  if (!is_integer(arg)) {
    mismatch();
    arg.routine->typep = &dummy_type;
    return;
  }
  for (; *lines != nullptr; lines++)
    assembler(*lines);
  arg.routine->typep = result;
}

void inport_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  static const char *const lines[] = {"\tmov\tdx,ax", "\tin\tax,dx", nullptr};
  port_input(arg, lines, integer_typep);
}

void inportb_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  static const char *const lines[] = {"\tmov\tdx,ax", "\tsub\tax,ax", "\tin\tal,dx", nullptr};
  port_input(arg, lines, char_typep);
}

// The port number waits on the stack while the value is evaluated (which
// may use dx), and is taken into dx for the "out".
static void port_output(const STD_ARGUMENT &arg, bool value_fits, const char *out) {
  if (arg.position == 1) {
    if (!is_integer(arg))
      return mismatch();
    push_ax();
  } else if (arg.position == 2) {
    if (!value_fits)
      return mismatch();
    assembler("\tpop\tdx");
    assembler(out);
  }
}

void outport_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  port_output(arg, is_integer(arg), "\tout\tdx,ax");
}

void outportb_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  port_output(arg, is_integer_or_char(arg), "\tout\tdx,al");
}

// ---- Memory and interrupts -------------------------------------------------------

void readmem_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position > 2)
    return;
  if (!is_integer(arg))
    return mismatch();
  push_ax();
  if (arg.position == 2)
    gen_call(RTL_readmem);
}

void writemem_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position > 3)
    return;
  bool fits = arg.position == 3 ? arg.type == char_typep : is_integer(arg);
  if (!fits)
    return mismatch();
  push_ax();
  if (arg.position == 3)
    gen_call(RTL_writemem);
}

void intr_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position == 1) {
    if (!is_integer_or_char(arg))
      return mismatch();
    push_ax();
  } else if (arg.position == 2) {
    if (arg.type->form != RECORD_FORM || arg.type->size != INTR_RECORD_SIZE)
      return mismatch();
    gen_call(RTL_intr);
  }
}

// ---- OFS, SEG ------------------------------------------------------------------------

// The variable's address is on the stack: OFS makes its offset the value,
// SEG the data group's segment, in which every variable lies.
static void address_part(const STD_ARGUMENT &arg, const char *segment_line) {
  if (arg.position != 1)
    return;
  if (arg.kind != VARIABLE)
    return mismatch();
  assembler("\tpop\tax");
  if (segment_line != nullptr)
    assembler(segment_line);
}

void ofs_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) { address_part(arg, nullptr); }

void seg_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  address_part(arg, "\tmov\tax,ds");
}

// ---- SRAND, SOUND, DELAY, NOSOUND, RAND ----------------------------------------------

void integer_procedure_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (!is_integer(arg))
    return mismatch();
  push_ax();
  gen_call(row.routine);
}

// NOSOUND and RAND take no argument: the first one given is the error.
void no_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position == 1)
    Error(ERR_WRONG_PARAMETER_COUNT);
}

void routine_alone(const STD_ROUTINE &row) { gen_call(row.routine); }
