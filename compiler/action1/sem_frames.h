// The frames that constructs keep on the semantic stack while they are
// compiled, one view each, with the frame's layout. A view is a struct of
// `cells`, the frame's lowest cell, and CELLS, its size; each cell is a
// field named by what it holds, from the bottom up. A frame that holds
// another (an operand, a call frame) gives it as a view of its own.
//
// Every frame is reached the same way: top_frame<VIEW>() is the frame whose
// top cell is sem[top], push_frame<VIEW>() pushes its cells and returns it,
// pop_frame<VIEW>() pops them. A frame that grows out of another on top (an
// identifier's cells that become an operand or a call frame, an operand
// that becomes a CASE frame) is widened and narrowed by the cells between
// the two views. Reaching a cell below the bottom of the stack is fatal
// error 10.
#pragma once

#include <cstdint>

#include "action1/codegen.h"
#include "symtab/symtab_types.h"

// The FRAME that lies `cells_above` cells under the top (for the frames
// that find their place through a cell of their own, as records do).
template <typename FRAME>
inline FRAME frame_under_top(int cells_above) {
  return FRAME{&sem_cell(cells_above + FRAME::CELLS - 1)};
}

template <typename FRAME>
inline FRAME top_frame() { return frame_under_top<FRAME>(0); }

// Fatal error 9 when the cells pass the top of the stack.
template <typename FRAME>
inline FRAME push_frame() {
  sem_push(FRAME::CELLS);
  return top_frame<FRAME>();
}

template <typename FRAME>
inline void pop_frame() { sem_pop(FRAME::CELLS); }

// Pushes the cells by which WIDER passes the NARROWER frame on top, which
// becomes its lower part.
template <typename WIDER, typename NARROWER>
inline WIDER widen_top_frame() {
  static_assert(WIDER::CELLS > NARROWER::CELLS, "the wider frame holds more cells");
  sem_push(WIDER::CELLS - NARROWER::CELLS);
  return top_frame<WIDER>();
}

// Pops the cells of the WIDER frame on top above its NARROWER lower part.
template <typename WIDER, typename NARROWER>
inline NARROWER narrow_top_frame() {
  static_assert(WIDER::CELLS > NARROWER::CELLS, "the wider frame holds more cells");
  sem_pop(WIDER::CELLS - NARROWER::CELLS);
  return top_frame<NARROWER>();
}

// The semantic-stack index of the frame's lowest cell.
template <typename FRAME>
inline int first_cell(FRAME frame) { return static_cast<int>(frame.cells - sem); }

// ---- Cells of one value ------------------------------------------------------

// The one cell a type denoter leaves for the action after it: the type, or
// null after some errors. The array frame's cells are such cells too.
struct TYPE_CELL {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  TYPE_NODE *&type() const { return cells[0].typeptr; }
};

// A token code kept for a later action: the sign of a simple expression
// (action 1006), a binary operator (1014), the token that begins a case
// label (976).
struct TOKEN_CELL {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  int16_t &token() const { return cells[0].ival; }
};

// ---- Constant and type definitions --------------------------------------------

// A constant definition, from action 198 to 204.
struct CONSTANT_FRAME {
  static constexpr int CELLS = 2;
  YYSTYPE *cells;

  SYM_NODE *&constant() const { return cells[0].symptr; }
  int16_t &sign() const { return cells[1].ival; }   // the token before the value (216), or 0
};

// A type definition: the name's cell, pushed by action 246, and above it the
// TYPE_CELL of the type denoter, read by action 252.
struct TYPE_NAME {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  SYM_NODE *&name() const { return cells[0].symptr; }
};

struct TYPE_DEFINITION_FRAME {
  static constexpr int CELLS = TYPE_NAME::CELLS + TYPE_CELL::CELLS;
  YYSTYPE *cells;

  SYM_NODE *&name() const { return cells[0].symptr; }
  TYPE_NODE *&type() const { return cells[1].typeptr; }
};

// An enumeration, from action 276 to 308; it leaves its type's cell.
struct ENUMERATION_FRAME {
  static constexpr int CELLS = 3;
  YYSTYPE *cells;

  TYPE_NODE *&type() const { return cells[0].typeptr; }
  int16_t &last_ordinal() const { return cells[1].ival; }   // -1 before the first constant
  SYM_NODE *&last_constant() const { return cells[2].symptr; }  // null before the first
};

// A subrange or a type identifier, from action 280 to 284; it leaves its
// type's cell.
struct SUBRANGE_FRAME {
  static constexpr int CELLS = 3;
  YYSTYPE *cells;

  TYPE_NODE *&type() const { return cells[0].typeptr; }
  // 0 before the first bound, 1 after "..", 2 for a type identifier or
  // after an error.
  int16_t &state() const { return cells[1].ival; }
  int16_t &sign() const { return cells[2].ival; }     // the token before a bound (310)
};

// ---- Arrays and records -----------------------------------------------------------

// An array, from action 364 to 376, is a column of TYPE_CELLs: a null end
// marker, one ARRAY_FORM node for each index type, and on top the index type
// being compiled (until action 380) or the component type (at 376). Its top
// two cells are one dimension; the array leaves its type in the marker's
// cell.
struct ARRAY_DIMENSION {
  static constexpr int CELLS = 2;
  YYSTYPE *cells;

  TYPE_NODE *&array() const { return cells[0].typeptr; }    // null: the end marker
  TYPE_NODE *&element() const { return cells[1].typeptr; }  // the index or component type
};

// A record, from action 374 to 378: the record's own cells, then the cells
// of the variant parts being compiled (each nested in the one below), and on
// top a RECORD_NESTING cell. The record leaves its type in its lowest cell.
struct RECORD_FRAME {
  static constexpr int CELLS = 6;
  YYSTYPE *cells;

  TYPE_NODE *&type() const { return cells[0].typeptr; }
  uint16_t &current_offset() const { return cells[1].uval; }  // where the next field begins
  SYM_NODE *&chain_first() const { return cells[2].symptr; }  // also the root of the field tree
  SYM_NODE *&chain_last() const { return cells[3].symptr; }   // last field of the chain so far
  SYM_NODE *&group_first() const { return cells[4].symptr; }  // first field of the group before ":"
  SYM_NODE *&group_last() const { return cells[5].symptr; }
};

// A variant part, from action 434 to 469. Its lowest cell is the one that
// held the RECORD_NESTING cell below it. The part's record holds its tag
// type.
struct VARIANT_FRAME {
  static constexpr int CELLS = 3;
  YYSTYPE *cells;

  VARIANT_PART *&part() const { return cells[0].variant; }
  TYPE_NODE *&tag_type() const { return part()->tag_type; }
  uint16_t &variants_offset() const { return cells[1].uval; }  // where every variant starts
  int16_t &case_sign() const { return cells[2].ival; }  // the token before a case constant (472)
};

// The top cell of a record's frame.
struct RECORD_NESTING {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  int16_t &variant_cells() const { return cells[0].ival; }  // the cells of the open variant parts
};

// The record and the innermost variant part being compiled, found through
// the RECORD_NESTING cell on top.
inline RECORD_FRAME record_frame() {
  int variant_cells = top_frame<RECORD_NESTING>().variant_cells();
  return frame_under_top<RECORD_FRAME>(variant_cells + RECORD_NESTING::CELLS);
}

inline VARIANT_FRAME variant_frame() {
  return frame_under_top<VARIANT_FRAME>(RECORD_NESTING::CELLS);
}

// Pushes a record's cells and its nesting cell.
inline RECORD_FRAME open_record_frame() {
  push_frame<RECORD_FRAME>();
  push_frame<RECORD_NESTING>().variant_cells() = 0;
  return record_frame();
}

// Pops all but the record's lowest cell, which holds its type.
inline void close_record_frame() {
  pop_frame<RECORD_NESTING>();
  narrow_top_frame<RECORD_FRAME, TYPE_CELL>();
}

// A variant part's cells take the place of the nesting cell, which moves
// above them, and back.
inline VARIANT_FRAME open_variant_frame() {
  int16_t variant_cells = top_frame<RECORD_NESTING>().variant_cells();
  sem_push(VARIANT_FRAME::CELLS);
  top_frame<RECORD_NESTING>().variant_cells() =
      static_cast<int16_t>(variant_cells + VARIANT_FRAME::CELLS);
  return variant_frame();
}

inline void close_variant_frame() {
  int16_t variant_cells = top_frame<RECORD_NESTING>().variant_cells();
  sem_pop(VARIANT_FRAME::CELLS);
  top_frame<RECORD_NESTING>().variant_cells() =
      static_cast<int16_t>(variant_cells - VARIANT_FRAME::CELLS);
}

// ---- Variables and parameters ---------------------------------------------------------

// A VAR part, from action 514 to 516; each group's TYPE_CELL lies above it
// until action 526.
struct VAR_FRAME {
  static constexpr int CELLS = 6;
  YYSTYPE *cells;

  uint16_t &total_size() const { return cells[0].uval; }   // bytes of the variables placed
  int16_t &offset() const { return cells[1].ival; }        // of the last variable placed
  SYM_NODE *&chain_first() const { return cells[2].symptr; }   // first variable of the part
  SYM_NODE *&chain_last() const { return cells[3].symptr; }
  SYM_NODE *&group_first() const { return cells[4].symptr; }   // first of the group before ":"
  SYM_NODE *&group_last() const { return cells[5].symptr; }
};

// A formal parameter list, from action 602 to 606.
struct PARAMETER_LIST_FRAME {
  static constexpr int CELLS = 6;
  YYSTYPE *cells;

  uint16_t &count() const { return cells[0].uval; }        // parameters so far
  int16_t &group_kind() const { return cells[1].ival; }    // VALPARM_ID or VARPARM_ID
  SYM_NODE *&chain_first() const { return cells[2].symptr; }   // first parameter of the list
  SYM_NODE *&chain_last() const { return cells[3].symptr; }
  SYM_NODE *&group_first() const { return cells[4].symptr; }   // first of the current group
  SYM_NODE *&group_last() const { return cells[5].symptr; }
};

// ---- Identifiers, operands and calls ----------------------------------------------------

// What the identifier action (1242) pushes: the with index, -1 for a name
// not found in a WITH record, and the symbol. An operand or a call frame
// grows out of it.
struct IDENTIFIER {
  static constexpr int CELLS = 2;
  YYSTYPE *cells;

  int16_t &with_index() const { return cells[0].ival; }
  SYM_NODE *&symbol() const { return cells[1].symptr; }
};

// Every operand of an expression is four cells: with index, symbol, kind,
// type. The symbol is the variable at the head of an access, or a routine
// passed to a routine parameter; the with index is -1 or whatever the cell
// held for an operand that is no identifier.
enum OPERAND_KIND : int16_t { VALUE = 0, VARIABLE = 1 };

struct OPERAND {
  static constexpr int CELLS = 4;
  YYSTYPE *cells;

  int16_t &with_index() const { return cells[0].ival; }
  SYM_NODE *&symbol() const { return cells[1].symptr; }
  // VALUE or VARIABLE; while a selector chain is compiled, the saved
  // variable_use.
  int16_t &kind() const { return cells[2].ival; }
  TYPE_NODE *&type() const { return cells[3].typeptr; }
};

// Pushes four cells and fills them as one operand.
inline OPERAND push_operand(int16_t with_index, SYM_NODE *symbol, int16_t kind,
                            TYPE_NODE *type) {
  OPERAND op = push_frame<OPERAND>();
  op.with_index() = with_index;
  op.symbol() = symbol;
  op.kind() = kind;
  op.type() = type;
  return op;
}

// A call being compiled, from the opening of its list (488, 1250) to its
// end (494), which leaves the callee's IDENTIFIER: the callee's with index
// and symbol, the formal parameter that the next actual meets (null when
// used up, and for a standard routine) and the count of actuals so far.
//
// A call of a function inside an expression keeps, in the callee's with
// index cell (which a routine never needs), the variable_use that held when
// the call began, so that the operands after the call are compiled for the
// use of the enclosing expression, not that of the last actual.
struct CALL_FRAME {
  static constexpr int CELLS = 4;
  YYSTYPE *cells;

  int16_t &saved_use() const { return cells[0].ival; }
  SYM_NODE *&callee() const { return cells[1].symptr; }
  SYM_NODE *&next_formal() const { return cells[2].symptr; }
  int16_t &count() const { return cells[3].ival; }
};

// An actual parameter from its expression to its end (492 to 562): the call
// frame and the actual's operand above it.
struct ACTUAL_FRAME {
  static constexpr int CELLS = CALL_FRAME::CELLS + OPERAND::CELLS;
  YYSTYPE *cells;

  CALL_FRAME call() const { return CALL_FRAME{cells}; }
  OPERAND actual() const { return OPERAND{cells + CALL_FRAME::CELLS}; }
};

// ---- Statements ---------------------------------------------------------------------------

// An assignment at its end (706): the target's operand, whose address is on
// the machine stack, and the operand of the assigned expression.
struct ASSIGNMENT_FRAME {
  static constexpr int CELLS = 2 * OPERAND::CELLS;
  YYSTYPE *cells;

  OPERAND target() const { return OPERAND{cells}; }
  OPERAND value() const { return OPERAND{cells + OPERAND::CELLS}; }
};

// The cell that the condition of a WHILE or IF (action 452) fills with the
// label a false condition jumps to: the top cell of the WHILE and of the IF
// frame.
struct CONDITION_EXIT {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  LABEL_NUMBER &false_label() const { return cells[0].label; }
};

// WHILE, from action 448 to 456.
struct WHILE_FRAME {
  static constexpr int CELLS = 1 + CONDITION_EXIT::CELLS;
  YYSTYPE *cells;

  LABEL_NUMBER &loop_label() const { return cells[0].label; }
  LABEL_NUMBER &exit_label() const { return cells[1].label; }   // the condition's false label
};

// IF, from action 467 to 468: the label still to be written, the
// condition's false label, after ELSE (478) the end label.
struct IF_FRAME {
  static constexpr int CELLS = CONDITION_EXIT::CELLS;
  YYSTYPE *cells;

  LABEL_NUMBER &pending_label() const { return cells[0].label; }
};

// REPEAT, from action 450 to 459.
struct REPEAT_FRAME {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  LABEL_NUMBER &loop_label() const { return cells[0].label; }
};

// FOR, from action 460 to 466; the operand of a bound lies above it while
// the bound is compiled.
struct FOR_FRAME {
  static constexpr int CELLS = 4;
  YYSTYPE *cells;

  SYM_NODE *&control_variable() const { return cells[0].symptr; }
  int16_t &direction() const { return cells[1].ival; }   // TO or DOWNTO (462)
  LABEL_NUMBER &loop_label() const { return cells[2].label; }  // (462)
  LABEL_NUMBER &exit_label() const { return cells[3].label; }  // (464)
};

// CASE, from action 910 to 916: the selector's operand, its type replaced
// by its base type, and three labels. A case label's TOKEN_CELL lies above
// it from action 976 to 986 or 990. The selector's with index, which
// nothing reads after action 910, then keeps the statement's source line
// for the check of a selector that matches no label.
struct CASE_FRAME {
  static constexpr int CELLS = OPERAND::CELLS + 3;
  YYSTYPE *cells;

  OPERAND selector() const { return OPERAND{cells}; }
  int32_t &line() const { return cells[0].label; }
  LABEL_NUMBER &end_label() const { return cells[OPERAND::CELLS].label; }
  LABEL_NUMBER &element_label() const { return cells[OPERAND::CELLS + 1].label; }  // its statement's
  LABEL_NUMBER &next_test() const { return cells[OPERAND::CELLS + 2].label; }  // its next label test
};

// WITH, from DO (928) to its end (932).
struct WITH_FRAME {
  static constexpr int CELLS = 1;
  YYSTYPE *cells;

  int16_t &entered() const { return cells[0].ival; }   // 1 when a record was entered
};

// ---- Expressions -----------------------------------------------------------------------------

// A simple expression's first term at action 1010: the sign's TOKEN_CELL
// (1006) and the term's operand. The result takes the sign's cell and the
// three above it.
struct SIGNED_TERM {
  static constexpr int CELLS = TOKEN_CELL::CELLS + OPERAND::CELLS;
  YYSTYPE *cells;

  int16_t &sign() const { return cells[0].ival; }
  OPERAND term() const { return OPERAND{cells + TOKEN_CELL::CELLS}; }
  OPERAND result() const { return OPERAND{cells}; }
};

// A binary operator at its action (1018, 1066, 1124): the left operand, the
// operator's TOKEN_CELL (1014) and the right operand. The result takes the
// left operand's cells.
struct BINARY_FRAME {
  static constexpr int CELLS = OPERAND::CELLS + TOKEN_CELL::CELLS + OPERAND::CELLS;
  YYSTYPE *cells;

  OPERAND left() const { return OPERAND{cells}; }
  int16_t &op() const { return cells[OPERAND::CELLS].ival; }
  OPERAND right() const { return OPERAND{cells + OPERAND::CELLS + TOKEN_CELL::CELLS}; }
};
