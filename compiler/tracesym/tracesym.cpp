// The symbol table listing: every identifier of a tree with its use, its type
// described form by form, constant values, label numbers and routine records.
#include "tracesym/tracesym.h"

#include <cstdarg>
#include <cstdio>
#include "error/edition.h"
#include "error/error.h"
#include "symtab/symtab.h"

BOOLEAN trace_symtab = FALSE;

// ---- Texts, both editions side by side ------------------------------------

// The headings of the sections.
static const char *const msg1_trace = EDITION("\n==== ตัวระบุที่นิยามไว้แล้ว ====\n",
                                              "\n==== PREDEFINED ID ====\n");
static const char *const msg2_trace = EDITION("\n==== ชื่อบล็อก : %s ====\n",
                                              "\n==== BLOCK NAME : %s ====\n");
static const char *const msg3_trace = EDITION("  --- รายชื่อตัวระบุทั้งหมดในบล็อก : %s ---\n",
                                              "  --- LIST ALL ID IN BLOCK : %s ---\n");

static const EDITION_TEXT use_names[] = {
    {"ไม่กำหนด", "undefined"},
    {"ป้าย", "label"},
    {"ค่าคงที่", "constant"},
    {"ชนิด", "type"},
    {"forward", "forward"},
    {"เขตข้อมูล", "field"},
    {"ป้ายระบุ", "tag"},
    {"ตัวแปร", "variable"},
    {"พารามิเตอร์แบบค่า", "val parameter"},
    {"พารามิเตอร์แบบเลขที่อยู่", "var parameter"},
    {"พารามิเตอร์แบบกระบวนงาน", "procedure parameter"},
    {"พารามิเตอร์แบบฟังก์ชัน", "function parameter"},
    {"โปรแกรม", "program"},
    {"กระบวนงาน", "procedure"},
    {"ฟังก์ชัน", "function"},
    {"กระบวนงานมาตรฐาน", "stdproc"},
    {"ฟังก์ชันมาตรฐาน", "stdfunc"},
};
// Compares the number only (17 texts for values 0 to 16); two texts in the wrong order would still
// compile and label symbols wrongly.
static_assert(sizeof use_names / sizeof use_names[0] == STDFUNC_ID + 1, "one text per use");

// Indexed directly by TYPE_FORM. The Thai text comes first in these pairs, while the name pairs in
// scope.cpp put English first.
static const EDITION_TEXT form_name[] = {
    {"ไม่มีรูปแบบ", "no form"},
    {"สกาลา", "scalar"},
    {"แจกแจง", "enum"},
    {"ช่วงย่อย", "subrange"},
    {"แถวลำดับ", "array"},
    {"เขตข้อมูล", "record"},
    {"เซต", "set"},
    {"แฟ้ม", "file"},
    {"ข้อความ", "text"},
    {"ตัวชี้", "pointer"},
};
static_assert(sizeof form_name / sizeof form_name[0] == POINTER_FORM + 1, "one text per form");

// The line formats of the listing, in the order of trace_lines below.
enum TRACE_LINE {
  LINE_ID, LINE_USE, LINE_CONST_USE, LINE_INTEGER_VALUE, LINE_REAL_VALUE, LINE_CHAR_VALUE,
  LINE_STRING_VALUE, LINE_LABEL, LINE_FORM, LINE_TYPE_NAME, LINE_ANONYMOUS_TYPE,
  LINE_ENUM_BEGIN, LINE_ENUM_END, LINE_SUBRANGE_BOUNDS, LINE_SUBRANGE_HOST,
  LINE_ARRAY_COUNT, LINE_ARRAY_INDEX, LINE_ARRAY_ELEMENT, LINE_RECORD_BEGIN,
  LINE_RECORD_END, LINE_SET_BEGIN, LINE_SET_END, LINE_FILE_BEGIN, LINE_FILE_END,
  LINE_POINTER, LINE_ROUTINE_USE, LINE_ROUTINE_LABEL, LINE_ROUTINE_LEVEL,
  LINE_ROUTINE_COUNTS, LINE_ROUTINE_PARM_SIZES, LINE_ROUTINE_LOCAL_SIZES,
  LINE_PARM_LIST_BEGIN, LINE_PARM, LINE_LOCAL_LIST_BEGIN, LINE_LOCAL, LINE_OFFSET,
  LINE_ROUTINE_END, LINE_COUNT
};

// Each format fixes the arguments that put must be given. The two texts of a pair need the same
// conversions in the same order, since either may receive the same argument list. Several entries
// have no newline because a later entry completes the printed line.
static const EDITION_TEXT trace_lines[] = {
    {">> ตัวระบุ = %s\n", ">> id = %s\n"},
    {">  ใช้สำหรับ = %s\n", ">  use = %s\n"},
    {">  ใช้สำหรับ = %s, ค่า = ", ">  use = %s, value = "},
    {"%d\n", "%d\n"},
    {"%g\n", "%g\n"},
    {"%c\n", "%c\n"},
    {"'%s'\n", "'%s'\n"},
    {">  ป้าย = %s,ป้ายระบุ  = %d ระดับ = %d\n", ">  label = %s, label index = %d level = %d\n"},
    {">  รูปแบบ = %s, ขนาด = %d ไบต์, ชนิดของตัวระบุ = ", ">  form = %s, size = %d bytes, type id = "},
    {"%s\n", "%s\n"},
    {"<ไม่มีชนิด>\n", "<unnamed type>\n"},
    {">    --- ค่าคงที่แจกแจง ---\n", ">    --- Enum Constants ---\n"},
    {">    ----------------------\n", ">    ----------------------\n"},
    {">  ค่าต่ำสุด = %d, ค่าสูงสุด = %d\n", ">  min value = %d, max value = %d\n"},
    {">    --- ชนิดของช่วง ---\n", ">    --- Range Type ---\n"},
    {">  จำนวนสมาชิก = %d\n", ">  element counts = %d\n"},
    {">    --- ชนิดของดรรชนี ---\n", ">    --- INDEX TYPE ---\n"},
    {">    --- ชนิดของสมาชิก ---\n", ">    --- ELEMENT TYPE ---\n"},
    {">>   --- เขตข้อมูล ---\n", ">>   --- Fields ---\n"},
    {">>   --------------\n", ">>   --------------\n"},
    {">>   --- ชนิดของเซต ---\n", ">>   --- set base type ---\n"},
    {">>   --------------\n", ">>   --------------\n"},
    {">>   --- ชนิดของแฟ้ม ---\n", ">>   --- file base type ---\n"},
    {">>   ----------------------\n", ">>   ----------------------\n"},
    {">>  ^%s\n", ">>  ^%s\n"},
    {">  ใช้สำหรับ = %s", ">  use = %s"},
    {", ป้ายระบุ = %d", ", label id = %d"},
    {", ระดับ = %d\n", ", level = %d\n"},
    {">  จำนวนพารามิเตอร์ = %d, ", ">  parameter counts = %d, "},
    {"ขนาดทั้งหมดของพารามิเตอร์ = %d, ", "total parameter sizes = %d, "},
    {"ขนาดทั้งหมดของตัวแปรท้องถิ่น = %d\n", "total local sizes = %d\n"},
    {"  ----- รายชื่อพารามิเตอร์ -----\n", "  ----- PARAMETERS  LIST -----\n"},
    {">  ชื่อ = %s,ป้ายระบุ = %d, ระดับ = %d, ", ">  name = %s, label id = %d, level = %d, "},
    {"  --- รายชื่อตัวแปรท้องถิ่น ---\n", "  --- LOCAL VARIABLES LIST ---\n"},
    {">  ชื่อ = %s, ป้ายระบุ = %d, ระดับ = %d, ", ">  name = %s, label id = %d, level = %d, "},
    {"ออฟเซต = %d\n", "offset = %d\n"},
    {"  ----------------------------\n", "  ----------------------------\n"},
};
static_assert(sizeof trace_lines / sizeof trace_lines[0] == LINE_COUNT, "one format per line");

// ---- Output ------------------------------------------------------------------

// The line number is an int: a variadic function's last named parameter must
// not be of a type that is promoted, as an enumeration is.
static void put(int line, ...) {
  va_list ap;
  va_start(ap, line);
  // The format is looked up at run time, so the compiler cannot check the arguments against it.
  // Short integers arrive as int and float as double, which is why %d and %g fit the 16-bit and
  // float fields.
  std::vfprintf(lst_file, trace_lines[line].get(), ap);
  va_end(ap);
}

static const char *use_text(ID_KIND use) { return use_names[use].get(); }

// The name of a node that may be missing (a pointer to an undefined type).
static const char *name_of(const SYM_NODE *idp) { return idp ? idp->name : ""; }

static void put_id(const SYM_NODE *idp) { put(LINE_ID, idp->name); }

// ---- Identifiers and types ---------------------------------------------------------

static void trace_type(TYPE_NODE *tp, int flag);

static void trace_const_defn(SYM_NODE *idp) {
  put_id(idp);
  // Leaves the line open for the value. MAXINT gives "use = constant, value = 32767" in the
  // English edition.
  put(LINE_CONST_USE, use_text(idp->use));
  const TYPE_NODE *tp = idp->typep;
  const CONSTANT_INFO &c = idp->info.tag.constant;
  if (!tp) return;  // the line stays open, as for any other type
  // The type decides which union member is read. Enumeration constants show their ordinal, so TRUE
  // prints as 1. A constant whose type matches none of these tests also leaves the line open.
  if (tp == integer_typep || tp->form == ENUM_FORM) put(LINE_INTEGER_VALUE, c.value.integer);
  else if (tp == real_typep) put(LINE_REAL_VALUE, static_cast<double>(c.value.real));
  else if (tp == char_typep) put(LINE_CHAR_VALUE, c.value.character);
  else if (tp->form == ARRAY_FORM) put(LINE_STRING_VALUE, c.value.stringp);
}

static void trace_type_defn(SYM_NODE *idp) {
  put_id(idp);
  put(LINE_USE, use_text(idp->use));
  // Flag 1 asks for the parts even though the type has a name: its own definition is where they
  // are listed.
  trace_type(idp->typep, 1);
}

static void trace_var_decl(SYM_NODE *idp) {
  put_id(idp);
  put(LINE_USE, use_text(idp->use));
  // Flag 0 keeps a named type down to its name; an unnamed one is still described in full by
  // trace_type.
  trace_type(idp->typep, 0);
}

static void trace_enum_type(TYPE_NODE *tp, int flag) {
  if (!flag) return;
  put(LINE_ENUM_BEGIN);
  // The constants are printed without a call to trace_type, so their pointers back to this same
  // type cause no endless recursion.
  for (SYM_NODE *c = tp->tag.enumeration.const_idp; c; c = c->next) trace_const_defn(c);
  put(LINE_ENUM_END);
}

static void trace_subrange_type(TYPE_NODE *tp, int flag) {
  if (!flag) return;
  put(LINE_SUBRANGE_BOUNDS, tp->tag.subrange.min, tp->tag.subrange.max);
  put(LINE_SUBRANGE_HOST);
  // A named host such as INTEGER takes its form line and name only.
  trace_type(tp->tag.subrange.range_typep, 0);
}

static void trace_array_type(TYPE_NODE *tp, int flag) {
  if (!flag) return;
  put(LINE_ARRAY_COUNT, tp->tag.array.elmt_counts);
  put(LINE_ARRAY_INDEX);
  // An unnamed index type is described despite the 0: for the type of a 3-character string literal
  // this prints the bounds 1 and 3.
  trace_type(tp->tag.array.index_typep, 0);
  put(LINE_ARRAY_ELEMENT);
  trace_type(tp->tag.array.elmt_typep, 0);
}

static void trace_record_type(TYPE_NODE *tp, int flag) {
  if (!flag) return;
  put(LINE_RECORD_BEGIN);
  // Follows next from the first field, not the left and right links, and prints each field as a
  // variable whatever its use. trace_one_id skips fields, so this is where they appear.
  for (SYM_NODE *f = tp->tag.record.field_symtab; f; f = f->next) trace_var_decl(f);
  put(LINE_RECORD_END);
}

// The element type is described in full: the flag (1) is passed on.
static void trace_set_type(TYPE_NODE *tp, int flag) {
  if (!flag) return;
  put(LINE_SET_BEGIN);
  // A set of BOOLEAN therefore lists the constants of BOOLEAN as well.
  trace_type(tp->tag.set.host_typep, flag);
  put(LINE_SET_END);
}

// `component` is the file's component type; a text file's component (CHAR)
// is not described, so nothing stands between its begin and end lines.
static void trace_file_type(TYPE_NODE *component, int flag) {
  if (!flag) return;
  put(LINE_FILE_BEGIN);
  trace_type(component, flag);
  put(LINE_FILE_END);
}

// Prints the name of the target and does not follow it. That is what ends the recursion for a
// record holding a pointer to its own type.
static void trace_pointer_type(TYPE_NODE *tp) { put(LINE_POINTER, name_of(tp->tag.pointer.pointer_idp)); }

// One type: its form line, then (for `flag` 1, always for an anonymous type)
// the description of its parts.
static void trace_type(TYPE_NODE *tp, int flag) {
  // Symbols without a type, and the missing component of a text file, end here with no output.
  if (!tp) return;
  // Leaves the line open for the type's name or the unnamed text. An INTEGER variable gives form
  // scalar, size 2, then INTEGER.
  put(LINE_FORM, form_name[tp->form].get(), tp->size);
  if (tp->type_idp) {
    put(LINE_TYPE_NAME, tp->type_idp->name);
  } else {
    put(LINE_ANONYMOUS_TYPE);
    // With no name there is no definition elsewhere in the listing to look up, so the parts are
    // shown on the spot.
    flag = 1;
  }
  switch (tp->form) {
  case ENUM_FORM: trace_enum_type(tp, flag); break;
  case SUBRANGE_FORM: trace_subrange_type(tp, flag); break;
  case ARRAY_FORM: trace_array_type(tp, flag); break;
  case RECORD_FORM: trace_record_type(tp, flag); break;
  case SET_FORM: trace_set_type(tp, flag); break;
  case FILE_FORM: trace_file_type(tp->tag.file.fcom_typep, flag); break;
  case TEXT_FORM: trace_file_type(nullptr, flag); break;
  case POINTER_FORM: trace_pointer_type(tp); break;
  // These two have no parts. Every form is listed and there is no default, so a compiler that
  // warns about unhandled enumerators will point out a new one.
  case NO_FORM:
  case SCALAR_FORM: break;
  }
}

// ---- Routine records -------------------------------------------------------------

// Parameters and locals with their frame offsets, which are signed.
static void trace_frame_list(TRACE_LINE begin, TRACE_LINE item, SYM_NODE *first) {
  // An empty list prints nothing, not even its heading.
  if (!first) return;
  put(begin);
  for (SYM_NODE *p = first; p; p = p->next) {
    put(item, p->name, p->label_index, p->level);
    // Without the cast a stored 65534 would be promoted to int and print as 65534 instead of -2.
    put(LINE_OFFSET, static_cast<int16_t>(p->info.tag.data.offset));
  }
}

// Reads the routine member of the union, so `idp` must be a routine or a procedural parameter. It
// serves both the heading of a block's section and the parameters met in trace_one_id.
void trace_routine_decl(SYM_NODE *idp) {
  const ROUTINE_INFO &r = idp->info.tag.routine;
  put_id(idp);
  // This call and the next two build one printed line; the three after them build the second.
  put(LINE_ROUTINE_USE, use_text(idp->use));
  put(LINE_ROUTINE_LABEL, idp->label_index);
  put(LINE_ROUTINE_LEVEL, idp->level);
  put(LINE_ROUTINE_COUNTS, r.parm_counts);
  put(LINE_ROUTINE_PARM_SIZES, r.total_parm_sizes);
  put(LINE_ROUTINE_LOCAL_SIZES, r.total_local_sizes);
  trace_frame_list(LINE_PARM_LIST_BEGIN, LINE_PARM, r.parm_ptr);
  trace_frame_list(LINE_LOCAL_LIST_BEGIN, LINE_LOCAL, r.local_ptr);
  put(LINE_ROUTINE_END);
}

// ---- Trees -------------------------------------------------------------------------

static void trace_one_id(SYM_NODE *idp) {
  switch (idp->use) {
  case LABEL_ID: put(LINE_LABEL, idp->name, idp->label_index, idp->level); break;
  case CONST_ID: trace_const_defn(idp); break;
  case TYPE_ID: trace_type_defn(idp); break;
  case VAR_ID:
  case VALPARM_ID:
  case VARPARM_ID: trace_var_decl(idp); break;
  case PROCPARM_ID:
  // A procedural parameter carries a routine record in place of a data offset, hence the full
  // routine listing.
  case FUNCPARM_ID: trace_routine_decl(idp); break;
  case PROG_ID:
  case PROC_ID:
  case FUNC_ID:
  case STDPROC_ID:
  case STDFUNC_ID:
    // Name and use are enough here: trace_block_section prints the full record when the routine's
    // own block is listed.
    put_id(idp);
    put(LINE_USE, use_text(idp->use));
    break;
  // Nothing is printed for these; record fields have already been shown under their record type.
  case UNDEFINED:
  case FORWARD_ID:
  case FIELD_ID:
  case TAG_ID: break;
  }
}

// Visits left, node, right, so names come out in ascending byte order, Thai after ASCII. The tree
// is not balanced: the recursion can go as deep as its longest branch, at most the 500 nodes of
// the pool.
void trace_id(SYM_NODE *idp) {
  if (!idp) return;
  trace_id(idp->left);
  trace_one_id(idp);
  trace_id(idp->right);
}

// ---- Sections ----------------------------------------------------------------------

static bool listing_wanted() { return trace_symtab && no_error == 0; }

// Needs the level 0 tree that initialize builds.
void trace_predefined_section() {
  if (!listing_wanted()) return;
  // This text takes no arguments and is written as it stands, while the two messages of a block
  // section are formats that receive the block's name.
  std::fputs(msg1_trace, lst_file);
  trace_id(display[0].root);
}

// Call it while the block's scope is still open: exit_block gives the nodes of `root` back for
// reuse. `block_id` must not be null once a listing is wanted.
void trace_block_section(SYM_NODE *block_id, SYM_NODE *root) {
  if (!listing_wanted()) return;
  std::fprintf(lst_file, msg2_trace, block_id->name);
  trace_routine_decl(block_id);
  std::fprintf(lst_file, msg3_trace, block_id->name);
  // The routine record above gave the parameters and locals with their offsets; the tree adds
  // their types and the block's other identifiers.
  trace_id(root);
}
