// The standard routines that work on files: READ, READLN, WRITE, WRITELN
// with their field widths, GET, PUT, RESET, REWRITE, CLOSE, ASSIGN, PAGE,
// EOF and EOLN.
#pragma once

#include "action1/helpers.h"
#include "action2/std_table.h"

// ---- Argument rules ----------------------------------------------------------

void read_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void write_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void buffer_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);     // GET, PUT
void open_close_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg); // RESET, REWRITE, CLOSE
void assign_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void page_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void eof_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);
void eoln_argument(const STD_ROUTINE &row, const STD_ARGUMENT &arg);

// ---- Ends of the argument list ------------------------------------------------

void drop_file_end(const STD_ROUTINE &row);   // READ, WRITE
void line_end(const STD_ROUTINE &row);        // READLN, WRITELN

// ---- Calls without arguments (as statements) ------------------------------------

void output_alone(const STD_ROUTINE &row);   // WRITELN, PAGE: the row's routine on OUTPUT
void input_alone(const STD_ROUTINE &row);    // READLN: on INPUT
void put_alone(const STD_ROUTINE &row);
void get_alone(const STD_ROUTINE &row);

// ---- Write items -------------------------------------------------------------------
//
// Each WRITE or WRITELN argument is an item: `frame` is the call frame,
// `item` the argument's operand (its type the base type), `row` the
// callee's row. A given width or precision arrives as its type, its
// operand already popped.

void write_width_given(const STD_ROUTINE &row, CALL_FRAME frame, OPERAND item, TYPE_NODE *width);
void write_width_absent(CALL_FRAME frame, OPERAND item);
void write_precision_given(const STD_ROUTINE &row, CALL_FRAME frame, OPERAND item,
                           TYPE_NODE *precision);
void write_precision_absent(CALL_FRAME frame, OPERAND item);
// The call that writes the item.
void write_item(CALL_FRAME frame, OPERAND item);
