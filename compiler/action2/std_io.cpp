// The standard routines that work on files: the checks and code of each
// argument, the ends of the argument lists, the calls without arguments,
// and the field widths and precisions of WRITE and WRITELN.
//
// A file value is its address on the machine stack. A READ or WRITE
// statement keeps the address of its file there from the first argument to
// the end of the list: the item routines of the run-time library leave it,
// and the end of the list removes it.
#include "action2/std_io.h"

#include "action1/checks.h"
#include "error/error.h"
#include "symtab/symtab.h"

constexpr unsigned MAX_FILE_NAME = 65;   // characters of a name given to ASSIGN

// ---- Files -------------------------------------------------------------------

static bool is_file_type(const TYPE_NODE *tp) {
  return tp->form == FILE_FORM || tp->form == TEXT_FORM;
}

static bool is_file_variable(const STD_ARGUMENT &arg) {
  return arg.kind == VARIABLE && is_file_type(arg.type);
}

static bool is_array_or_record(const TYPE_NODE *tp) {
  return tp->form == ARRAY_FORM || tp->form == RECORD_FORM;
}

// The component type of a file type (char for a text).
static TYPE_NODE *component_type(const TYPE_NODE *file_tp) {
  return file_tp->tag.file.fcom_typep;
}

static unsigned component_size(const TYPE_NODE *file_tp) {
  return base_type(component_type(file_tp))->size;
}

// Whether the file the READ or WRITE statement works on is a text file.
static bool on_text_file() {
  return current_file_tp == nullptr || current_file_tp->form == TEXT_FORM;
}

static bool is_std_input(const SYM_NODE *idp) {
  return idp != nullptr && (idp == std_input || idp == Thai_std_input);
}

static bool is_std_output(const SYM_NODE *idp) {
  return idp != nullptr && (idp == std_output || idp == Thai_std_output);
}

static bool refuses_std_file(const STD_ROUTINE &row, const SYM_NODE *file) {
  return ((row.refused_files & STD_INPUT_FILE) && is_std_input(file)) ||
         ((row.refused_files & STD_OUTPUT_FILE) && is_std_output(file));
}

// The standard files are always named by their English nodes, so that
// both editions write the same text.
static void gen_std_file_address(const char *reg, const SYM_NODE *file) {
  gen_line("\tlea\t%s,$N_%d\t;%.50s", reg, file->label_index, file->name);
}

static void push_std_file(const SYM_NODE *file) {
  gen_std_file_address("ax", file);
  assembler("\tpush\tax");
}

// With an argument's address on top of the stack: puts the standard
// file's address under it.
static void slip_std_file_under(const SYM_NODE *file) {
  assembler("\tpop\tbx");
  push_std_file(file);
  assembler("\tpush\tbx");
}

static void push_text_flag(bool text) {
  assembler(text ? "\tmov\tax,1\t; text file" : "\tmov\tax,0\t; binary file");
  assembler("\tpush\tax");
}

// An argument refused by EOF or EOLN: an address it pushed is dropped.
static void drop_argument(const STD_ARGUMENT &arg) {
  if (is_held_by_address(arg.type))
    assembler("\tpop\tax");
}

// ---- READ and READLN -----------------------------------------------------------

// The variable's address is on top of the file's.
static void read_from_text(const STD_ARGUMENT &arg) {
  if (arg.type == real_typep)
    return gen_call(RTL_read_real);
  if (arg.type != integer_typep && arg.type != char_typep)
    return Error(ERR_PARAMETER_TYPE_MISMATCH);
  if (arg.symbol != nullptr && arg.symbol->use == TAG_ID)
    return Error(ERR_TAG_FIELD_BY_REFERENCE);
  check_for_id(arg.symbol);
  gen_read_check_begin(arg.declared);
  gen_call(arg.type == integer_typep ? RTL_read_integer : RTL_read_char);
  gen_read_check_end(arg.declared, arg.type);
}

// The buffer is stored into the variable, then the file moves on.
static void read_from_binary(const STD_ARGUMENT &arg) {
  static const char *const file_variable_file[] = {
    "\tpop\tax", "\tpop\tbx", "\tpush\tbx", "\tpush\tax", "\tpush\tbx",
  };
  for (const char *line : file_variable_file)
    assembler(line);
  TYPE_NODE *component = component_type(current_file_tp);
  if (!is_array_or_record(base_type(component))) {
    assembler("\tpop\tbx");
    gen_load_value(base_type(component));
    gen_store_check(arg.declared, component);
  }
  assignment(arg.type, component);
  push_constant(component_size(current_file_tp));
  push_text_flag(false);
  gen_call(RTL_get);
}

// A refused first argument leaves the statement on a text file, so that the
// later arguments are checked against a known file.
void read_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  bool first = arg.position == 1;
  if (arg.kind != VARIABLE) {
    if (first)
      current_file_tp = text_typep;
    return Error(ERR_PARAMETER_TYPE_MISMATCH);
  }
  if (!first)
    return on_text_file() ? read_from_text(arg) : read_from_binary(arg);
  if (is_file_type(arg.type)) {
    current_file_tp = arg.type;
    return;
  }
  current_file_tp = text_typep;
  if (arg.type->form != SCALAR_FORM)
    return Error(ERR_PARAMETER_TYPE_MISMATCH);
  slip_std_file_under(std_input);
  read_from_text(arg);
}

// ---- WRITE and WRITELN -----------------------------------------------------------

// Integers, reals, chars and booleans; strings are written by address.
static bool is_written_by_value(const TYPE_NODE *tp) {
  return tp->form == SCALAR_FORM || tp == boolean_typep;
}

// The value is stored into the buffer, then the buffer is written.
static void write_to_binary(const STD_ARGUMENT &arg) {
  static const char *const file_file_value[] = {
    "\tpop\tax", "\tpop\tbx", "\tpush\tbx", "\tpush\tbx", "\tpush\tax",
  };
  static const char *const file_file[] = {"\tpop\tbx", "\tpush\tbx", "\tpush\tbx"};
  if (is_array_or_record(arg.type)) {
    for (const char *line : file_file_value)
      assembler(line);
  } else {
    for (const char *line : file_file)
      assembler(line);
  }
  assignment(component_type(current_file_tp), arg.type);
  push_constant(component_size(current_file_tp));
  gen_call(RTL_put);
}

static void write_to_text(const STD_ARGUMENT &arg) {
  if (is_string_type(arg.type))
    return;
  if (is_written_by_value(arg.type))
    return gen_push_value(arg.type);
  Error(ERR_INVALID_EXPRESSION);
}

// A first argument that is no file variable is written to OUTPUT.
void write_argument(const STD_ROUTINE &, const STD_ARGUMENT &arg) {
  if (arg.position > 1)
    return on_text_file() ? write_to_text(arg) : write_to_binary(arg);
  if (is_file_variable(arg)) {
    current_file_tp = arg.type;
    return;
  }
  current_file_tp = text_typep;
  if (is_string_type(arg.type)) {
    slip_std_file_under(std_output);
  } else if (is_written_by_value(arg.type)) {
    gen_std_file_address("bx", std_output);
    assembler("\tpush\tbx");
    gen_push_value(arg.type);
  } else {
    Error(ERR_INVALID_EXPRESSION);
  }
}

// ---- Ends of the lists -------------------------------------------------------------

// READ and WRITE: the file's address is dropped.
void drop_file_end(const STD_ROUTINE &) { assembler("\tpop\tax"); }

// READLN and WRITELN: the row's routine ends the line, on a text file only.
void line_end(const STD_ROUTINE &row) {
  if (on_text_file())
    gen_call(row.routine);
  else
    Error(ERR_NOT_TEXT_FILE);
}

// ---- Write items ---------------------------------------------------------------------

enum ITEM_PLACE { FILE_ARGUMENT, ON_BINARY_FILE, ON_TEXT_FILE };

static ITEM_PLACE item_place(CALL_FRAME frame, OPERAND item) {
  if (frame.count() == 1 && is_file_type(item.type()) && item.kind() == VARIABLE)
    return FILE_ARGUMENT;
  return on_text_file() ? ON_TEXT_FILE : ON_BINARY_FILE;
}

// How an item of a text file is written: its default width (a string's is
// its length) and the routine that writes it.
struct TEXT_ITEM {
  TYPE_NODE *const *type;      // null for a string
  int16_t default_width;
  RTL_ROUTINE routine;
};

static const TEXT_ITEM text_items[] = {
  {&integer_typep, 7, RTL_write_integer},
  {&real_typep, 13, RTL_write_real},
  {&boolean_typep, 1, RTL_write_boolean},
  {&char_typep, 1, RTL_write_char},
};
static const TEXT_ITEM string_item = {nullptr, 0, RTL_write_string};

// The way of writing an item on a text file; null for a file argument, an
// item on a binary file, and a type that cannot be written.
static const TEXT_ITEM *text_item(CALL_FRAME frame, OPERAND item) {
  if (item_place(frame, item) != ON_TEXT_FILE)
    return nullptr;
  if (is_string_type(item.type()))
    return &string_item;
  for (const TEXT_ITEM &form : text_items) {
    if (*form.type == item.type())
      return &form;
  }
  return nullptr;
}

static bool is_real_item(const TEXT_ITEM *form) {
  return form != nullptr && form->type == &real_typep;
}

// The common checks of a given width or precision: only an integer on a
// text file other than the file argument itself.
static bool format_allowed(const STD_ROUTINE &row, CALL_FRAME frame, OPERAND item,
                           TYPE_NODE *format) {
  switch (item_place(frame, item)) {
  case FILE_ARGUMENT:
    Error(row.own_error);
    return false;
  case ON_BINARY_FILE:
    Error(ERR_NOT_TEXT_FILE);
    return false;
  case ON_TEXT_FILE:
    break;
  }
  if (base_type(format) != integer_typep)
    Error(ERR_TYPE_MISMATCH);
  return true;
}

void write_width_given(const STD_ROUTINE &row, CALL_FRAME frame, OPERAND item, TYPE_NODE *width) {
  if (!format_allowed(row, frame, item, width))
    return;
  gen_width_check(width);
  assembler("\tpush\tax");
}

void write_width_absent(CALL_FRAME frame, OPERAND item) {
  const TEXT_ITEM *form = text_item(frame, item);
  if (form == &string_item)
    push_constant(item.type()->tag.array.elmt_counts);
  else if (form != nullptr)
    push_constant(form->default_width);
  if (is_real_item(form))
    push_constant(0);
}

// A precision counts for a real item only; for the others it is evaluated
// and dropped.
void write_precision_given(const STD_ROUTINE &row, CALL_FRAME frame, OPERAND item,
                           TYPE_NODE *precision) {
  if (!format_allowed(row, frame, item, precision) || !is_real_item(text_item(frame, item)))
    return;
  gen_precision_check(precision);
  assembler("\tpush\tax");
}

void write_precision_absent(CALL_FRAME frame, OPERAND item) {
  if (is_real_item(text_item(frame, item)))
    push_constant(0);
}

void write_item(CALL_FRAME frame, OPERAND item) {
  const TEXT_ITEM *form = text_item(frame, item);
  if (form == nullptr)
    return;
  if (form == &string_item)
    push_constant(item.type()->tag.array.elmt_counts);
  gen_call(form->routine);
}

// ---- GET, PUT, RESET, REWRITE, CLOSE --------------------------------------------------

// The row's routine called with the file, its component size and, where
// the routine takes it, the text flag. False when the file is a standard
// file that the routine refuses.
static bool call_on_file(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (refuses_std_file(row, arg.symbol)) {
    Error(row.own_error);
    return false;
  }
  push_constant(component_size(arg.type));
  if (row.text_flag)
    push_text_flag(arg.type->form == TEXT_FORM);
  gen_call(row.routine);
  return true;
}

// GET and PUT work on a file variable and keep its address, which is
// dropped here.
void buffer_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (!is_file_variable(arg))
    return Error(ERR_NEED_FILE_TYPE);
  if (call_on_file(row, arg))
    assembler("\tpop\tax");
}

// RESET, REWRITE and CLOSE take any file value.
void open_close_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (!is_file_type(arg.type))
    return Error(ERR_PARAMETER_TYPE_MISMATCH);
  call_on_file(row, arg);
}

// ---- ASSIGN, PAGE, EOF, EOLN ------------------------------------------------------------

static void assign_name(const STD_ARGUMENT &arg) {
  if (is_string_type(arg.type)) {
    if (arg.type->tag.array.elmt_counts > MAX_FILE_NAME)
      return Error(ERR_FILE_NAME_TOO_LONG);
    push_constant(arg.type->size);
    gen_call(RTL_assign_string_name);
  } else if (arg.type == char_typep) {
    assembler("\tpush\tax");
    gen_call(RTL_assign_char_name);
  } else {
    Error(ERR_PARAMETER_TYPE_MISMATCH);
  }
}

void assign_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position == 2)
    return assign_name(arg);
  if (arg.position != 1)
    return;
  if (!is_file_variable(arg))
    return Error(ERR_NEED_FILE_TYPE);
  if (refuses_std_file(row, arg.symbol))
    return Error(row.own_error);
  push_constant(component_size(arg.type));
}

void page_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  if (arg.position != 1)
    return;
  if (arg.kind != VARIABLE || arg.type->form != TEXT_FORM)
    return Error(ERR_PARAMETER_TYPE_MISMATCH);
  gen_call(row.routine);
}

void eof_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  arg.routine->typep = boolean_typep;
  if (arg.position != 1)
    return;
  if (!is_file_variable(arg)) {
    Error(ERR_NEED_FILE_TYPE);
    return drop_argument(arg);
  }
  push_constant(component_size(arg.type));
  gen_call(row.routine);
}

void eoln_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg) {
  arg.routine->typep = boolean_typep;
  if (arg.position != 1)
    return;
  if (!is_file_variable(arg) || arg.type->form != TEXT_FORM) {
    Error(is_file_variable(arg) ? ERR_NOT_TEXT_FILE : ERR_NEED_FILE_TYPE);
    return drop_argument(arg);
  }
  gen_call(row.routine);
}

// ---- Calls without arguments ----------------------------------------------------------

// WRITELN and PAGE on OUTPUT, READLN on INPUT.
void output_alone(const STD_ROUTINE &row) {
  push_std_file(std_output);
  gen_call(row.routine);
}

void input_alone(const STD_ROUTINE &row) {
  push_std_file(std_input);
  gen_call(row.routine);
}

void put_alone(const STD_ROUTINE &) {
  push_std_file(std_output);
  push_text_flag(true);
  gen_call(RTL_put);
  assembler("\tpop\tax");
}

void get_alone(const STD_ROUTINE &) {
  push_std_file(std_input);
  assembler("\tmov\tax,1");
  assembler("\tpush\tax\t;size = 1");
  assembler("\tpush\tax\t; text file = 1");
  gen_call(RTL_get);
  assembler("\tpop\tax");
}
