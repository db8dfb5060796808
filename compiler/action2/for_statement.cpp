// The FOR statement. The initial value is stored once; the limit is
// evaluated again before every pass, after the loop label; the body runs
// while the control variable is at most (TO) or at least (DOWNTO) the limit,
// compared as signed words; after the loop the variable holds the two
// characters "??". The control variable belongs to the block being compiled,
// so it is reached directly by its $N name, always as a word. The statement
// keeps a FOR_FRAME while it is open.
//
// After a pass with the last value of the variable's type (32767 for TO on
// an integer, the last constant of an enumeration, the bound of a subrange)
// the loop ends without the step, which would leave the type's range (and
// for an integer wrap around to pass the signed test again).
#include "action2/statement_actions.h"

#include "action1/checks.h"
#include "action1/codegen.h"
#include "action1/frame.h"
#include "action1/helpers.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"

// <unlabelled-statement> :
//     FOR #460 id #704 ":=" <expression> #462 #704 <for-direction> <expression> #464
//       DO #66 <statement> #77 #466 .

static FOR_FRAME for_frame() { return top_frame<FOR_FRAME>(); }

static SYM_NODE *control_variable() { return for_frame().control_variable(); }

// The type of a control variable; a refused one without a type (a routine
// or a label) is taken as dummy_type.
static TYPE_NODE *control_type(const SYM_NODE *var) {
  return var->typep != nullptr ? var->typep : &dummy_type;
}

static bool is_ordinal(const TYPE_NODE *tp) {
  return tp == integer_typep || tp == char_typep || tp->form == ENUM_FORM;
}

// The symbol of the control variable named by the lookahead. Inside a WITH
// statement a field hides the variables of the same name, as everywhere
// else in the statement, so that the name is refused as a field rather
// than taken for the variable it hides. An undefined name gets error 28 and
// is entered in the block being compiled, as the identifier lookup does.
static SYM_NODE *find_control_variable() {
  int16_t with_index = -1;
  if (SYM_NODE *field = search_with_records(yylval.sval, &with_index))
    return field;
  SYM_NODE *var = search_display(yylval.sval);
  return var != nullptr ? var : enter_undefined(yylval.sval);
}

static void push_for_id(SYM_NODE *var) {
  if (for_id_stack_top + 1 >= capacity->for_levels)
    FatalError(FATAL_FOR_TOO_DEEP);
  for_id_stack[++for_id_stack_top] = var;
}

void action_for_variable() {
  SYM_NODE *var = find_control_variable();
  bool accepted = var->use == VAR_ID && var->level == level;
  if (!accepted)
    Error(ERR_INVALID_CONTROL_VARIABLE);
  check_for_id(var);
  push_for_id(var);
  push_frame<FOR_FRAME>().control_variable() = var;
  if (!is_ordinal(base_type(control_type(var))))
    Error(ERR_TYPE_MISMATCH);
  if (accepted && var->level == 1 && var->typep == char_typep)
    give_control_variable_word(var);
}

// Pops the operand cells of a bound and returns its type; error 36 unless
// its base type is that of the control variable.
static TYPE_NODE *take_bound() {
  TYPE_NODE *bound = top_frame<OPERAND>().type();
  pop_frame<OPERAND>();
  if (base_type(bound) != base_type(control_type(control_variable())))
    Error(ERR_TYPE_MISMATCH);
  return bound;
}

// A line "\t<op>\tWORD PTR $N_n<operand>\t;NAME" on the control variable,
// written without reading a format (a FOR statement writes five of them):
// control_line_start writes its head up to the number, control_line_end
// its comment after the operand.
template <size_t OP>
static char *control_line_start(char *start, const char (&op)[OP], const SYM_NODE *var) {
  char *p = put_text(put_text(put_text(start, "\t"), op), "\tWORD PTR $N_");
  return put_int(p, var->label_index);
}

static void control_line_end(char *start, char *p, const SYM_NODE *var) {
  line_end(start, put_name_comment(put_text(p, "\t;"), var->name));
}

template <size_t OP, size_t OPERAND>
static void gen_on_control_variable(const char (&op)[OP], const char (&operand)[OPERAND]) {
  const SYM_NODE *var = control_variable();
  if (no_error != 0) return;
  char *start = line_start();
  control_line_end(start, put_text(control_line_start(start, op, var), operand), var);
}

void action_for_initial(const int *lookahead) {
  take_bound();
  gen_on_control_variable("mov", ",ax");
  FOR_FRAME frame = for_frame();
  frame.direction() = static_cast<int16_t>(*lookahead);
  LABEL_NUMBER loop_label = new_label_index();
  gen_label_line(loop_label);
  frame.loop_label() = loop_label;
}

static bool counts_up() { return for_frame().direction() == TOKEN_TO; }

// The limit is still in ax where the body begins.
void action_for_limit() {
  TYPE_NODE *limit = take_bound();
  gen_on_control_variable("cmp", ",ax");
  LABEL_NUMBER body_label = new_label_index();
  gen_number_line(counts_up() ? "\tjle\t$L_" : "\tjge\t$L_", body_label);
  LABEL_NUMBER exit_label = new_label_index();
  gen_jump_line(exit_label);
  gen_label_line(body_label);
  gen_for_checks(control_variable(), counts_up(), limit);
  for_frame().exit_label() = exit_label;
}

// The value a TO loop (or a DOWNTO loop) on a variable of type `tp` ends
// at, whatever its limit.
static int last_value(const TYPE_NODE *tp, bool up) {
  if (tp->form == SUBRANGE_FORM)
    return up ? tp->tag.subrange.max : tp->tag.subrange.min;
  if (tp->form == ENUM_FORM)
    return up ? tp->tag.enumeration.max : 0;
  if (tp == char_typep)
    return up ? UINT8_MAX : 0;
  return up ? INT16_MAX : INT16_MIN;
}

// "\tcmp\tWORD PTR $N_n,LAST\t;NAME" and "\tje\t$L_x": the pass with the
// type's last value was the last one.
static void gen_last_value_test(FOR_FRAME frame) {
  const SYM_NODE *var = frame.control_variable();
  if (no_error != 0) return;
  char *start = line_start();
  char *p = put_text(control_line_start(start, "cmp", var), ",");
  control_line_end(start, put_int(p, last_value(control_type(var), counts_up())), var);
  gen_number_line("\tje\t$L_", frame.exit_label());
}

void action_for_end() {
  if (for_id_stack_top >= 0)
    for_id_stack_top--;
  gen_last_value_test(for_frame());
  gen_on_control_variable(counts_up() ? "inc" : "dec", "");
  FOR_FRAME frame = for_frame();
  gen_jump_line(frame.loop_label());
  gen_label_line(frame.exit_label());
  gen_on_control_variable("mov", ",'\?\?'");
  pop_frame<FOR_FRAME>();
}
