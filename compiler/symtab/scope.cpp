// Scopes, the standard identifiers and routines, and start-up of the tables.
#include "symtab/symtab.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include "error/edition.h"
#include "error/error.h"
#include "error/messages.h"

DISPLAY display[most_scope_levels];
int16_t level = 0;

// The pool tops saved for levels 1 to 19, or more (entry 0 serves level 1).
struct POOL_MARK {
  SYM_NODE *sym_tab;
  TYPE_NODE *type_tab;
  char *str_tab;
};
static POOL_MARK mark_heap[most_scope_levels - 1];

// Types are told apart by address, so code compares against these pointers. nil_typep and
// empty_set_typep are entered under no identifier.
TYPE_NODE *integer_typep, *real_typep, *char_typep, *boolean_typep, *text_typep,
    *nil_typep, *empty_set_typep;
SYM_NODE *std_input, *std_output, *Thai_std_input, *Thai_std_output;

// ---- Names of the standard identifiers, both editions side by side ---------

const char name_WRITE[] = "WRITE";      const char Thai_name_WRITE[] = "เขียน";
const char name_WRITELN[] = "WRITELN";  const char Thai_name_WRITELN[] = "เขียนบรรทัด";

static const char name_INTEGER[] = "INTEGER";  static const char Thai_name_INTEGER[] = "จำนวนเต็ม";
static const char name_MAXINT[] = "MAXINT";    static const char Thai_name_MAXINT[] = "จำนวนเต็มสูงสุด";
static const char name_REAL[] = "REAL";        static const char Thai_name_REAL[] = "จำนวนจริง";
static const char name_BOOLEAN[] = "BOOLEAN";  static const char Thai_name_BOOLEAN[] = "แบบบูล";
static const char name_FALSE[] = "FALSE";      static const char Thai_name_FALSE[] = "เท็จ";
static const char name_TRUE[] = "TRUE";        static const char Thai_name_TRUE[] = "จริง";
static const char name_CHAR[] = "CHAR";        static const char Thai_name_CHAR[] = "อักขระ";
static const char name_TEXT[] = "TEXT";        static const char Thai_name_TEXT[] = "ข้อความ";
static const char name_INPUT[] = "INPUT";      static const char Thai_name_INPUT[] = "แฟ้มข้อมูลเข้า";
static const char name_OUTPUT[] = "OUTPUT";    static const char Thai_name_OUTPUT[] = "แฟ้มข้อมูลออก";

// ---- The standard routine table ----------------------------------------------

// A standard routine's names in both editions, its code and its kind, and
// whether it is entered into the tree of level 0. PACK and UNPACK, which
// ISO 7185 has and the DOS compiler lacked, are not: they take no symbol
// node and no name byte of the pools, so that every program has the room
// it had, and the symbol table listing shows the standard identifiers it
// showed. search_display finds them when no scope holds their names.
enum STD_PLACE : bool { UNENTERED = false, IN_TREE = true };

struct STD_ROUTINE_NAMES {
  const char *english;
  const char *thai;
  STDRTN_CODE code;
  ID_KIND kind;
  STD_PLACE place = IN_TREE;
};

// In ascending order of the English names.
static constexpr STD_ROUTINE_NAMES std_routines[] = {
    {"ABS", "ค่าสัมบูรณ์", STD_ABS, STDFUNC_ID},
    {"ARCTAN", "อาคแทน", STD_ARCTAN, STDFUNC_ID},
    {"ASSIGN", "กำหนดชื่อแฟ้ม", STD_ASSIGN, STDPROC_ID},
    {"CHR", "ขระ", STD_CHR, STDFUNC_ID},
    {"CLOSE", "ปิดแฟ้ม", STD_CLOSE, STDPROC_ID},
    {"COS", "โคไซน์", STD_COS, STDFUNC_ID},
    {"DELAY", "รอ", STD_DELAY, STDPROC_ID},
    {"DISPOSE", "ทิ้ง", STD_DISPOSE, STDPROC_ID},
    {"EOF", "สิ้นสุดแฟ้ม", STD_EOF, STDFUNC_ID},
    {"EOLN", "สิ้นสุดบรรทัด", STD_EOLN, STDFUNC_ID},
    {"EXP", "เลขชี้กำลัง", STD_EXP, STDFUNC_ID},
    {"GET", "อ่านแฟ้ม", STD_GET, STDPROC_ID},
    {"INPORT", "ช่องทางเข้า", STD_INPORT, STDFUNC_ID},
    {"INPORTB", "ช่องทางเข้าไบต์", STD_INPORTB, STDFUNC_ID},
    {"INTR", "ขัดจังหวะ", STD_INTR, STDPROC_ID},
    {"LN", "ลอน", STD_LN, STDFUNC_ID},
    {"NEW", "ใหม่", STD_NEW, STDPROC_ID},
    {"NOSOUND", "ปิดเสียง", STD_NOSOUND, STDPROC_ID},
    {"ODD", "เลขคี่", STD_ODD, STDFUNC_ID},
    {"OFS", "ออฟเซต", STD_OFS, STDFUNC_ID},
    {"ORD", "ลำดับที่", STD_ORD, STDFUNC_ID},
    {"OUTPORT", "ช่องทางออก", STD_OUTPORT, STDPROC_ID},
    {"OUTPORTB", "ช่องทางออกไบต์", STD_OUTPORTB, STDPROC_ID},
    {"PACK", "อัดแถวลำดับ", STD_PACK, STDPROC_ID, UNENTERED},
    {"PAGE", "หน้าใหม่", STD_PAGE, STDPROC_ID},
    {"PRED", "ค่าก่อน", STD_PRED, STDFUNC_ID},
    {"PUT", "เขียนแฟ้ม", STD_PUT, STDPROC_ID},
    {"RAND", "เลขเชิงสุ่ม", STD_RAND, STDFUNC_ID},
    {"READ", "อ่าน", STD_READ, STDPROC_ID},
    {"READLN", "อ่านบรรทัด", STD_READLN, STDPROC_ID},
    {"READMEM", "อ่านหน่วยความจำ", STD_READMEM, STDFUNC_ID},
    {"RESET", "เปิดอ่าน", STD_RESET, STDPROC_ID},
    {"REWRITE", "เปิดเขียน", STD_REWRITE, STDPROC_ID},
    {"ROUND", "ปัดเศษ", STD_ROUND, STDFUNC_ID},
    {"SEG", "เซกเมนต์", STD_SEG, STDFUNC_ID},
    {"SIN", "ไซน์", STD_SIN, STDFUNC_ID},
    {"SOUND", "เปิดเสียง", STD_SOUND, STDPROC_ID},
    {"SQR", "กำลังสอง", STD_SQR, STDFUNC_ID},
    {"SQRT", "รากที่สอง", STD_SQRT, STDFUNC_ID},
    {"SRAND", "เริ่มเลขเชิงสุ่ม", STD_SRAND, STDPROC_ID},
    {"SUCC", "ค่าหลัง", STD_SUCC, STDFUNC_ID},
    {"TRUNC", "ตัดเศษ", STD_TRUNC, STDFUNC_ID},
    {"UNPACK", "คลายแถวลำดับ", STD_UNPACK, STDPROC_ID, UNENTERED},
    {name_WRITE, Thai_name_WRITE, STD_WRITE, STDPROC_ID},
    {name_WRITELN, Thai_name_WRITELN, STD_WRITELN, STDPROC_ID},
    {"WRITEMEM", "เขียนหน่วยความจำ", STD_WRITEMEM, STDPROC_ID},
};

constexpr int std_routine_count = sizeof std_routines / sizeof std_routines[0];
// The row count 44 is written by hand in symtab.h; a routine added above needs that number raised
// too, or the build stops here.
static_assert(std_routine_count * std_name_sets == stdtable_rows, "one row per routine name");

static constexpr int count_unentered() {
  int n = 0;
  for (const STD_ROUTINE_NAMES &r : std_routines)
    if (r.place == UNENTERED) n++;
  return n;
}

// The nodes of the standard routines that are not in the tree, one a name.
static SYM_NODE unentered_routines[count_unentered() * std_name_sets];

// The English edition's rows, or each English row followed by its Thai twin.
static constexpr std::array<STDTAB, stdtable_rows> make_stdtable() {
  std::array<STDTAB, stdtable_rows> rows{};
  for (int i = 0; i < std_routine_count; i++)
    for (int set = 0; set < std_name_sets; set++) {
      const STD_ROUTINE_NAMES &r = std_routines[i];
      rows[i * std_name_sets + set] = STDTAB{set == 0 ? r.english : r.thai, r.code, r.kind};
    }
  return rows;
}

// The initializer is a constant expression, so the table is ready before any start-up code runs.
const std::array<STDTAB, stdtable_rows> stdtable = make_stdtable();

// Exact byte comparison; the English rows are sorted and searched by
// bisection, the Thai edition's rows (English and Thai interleaved) in order.
const STDTAB *search_std_routine(const char *name) {
  if (thai_edition) {
    for (const STDTAB &row : stdtable)
      if (std::strcmp(row.std_name, name) == 0) return &row;
    return nullptr;
  }
  // Both bounds are inclusive. Looking for ABS among 44 rows probes rows 21, 10, 4, 1 and 0. This
  // works only while the rows stay in strcmp order, a prefix before its extension (INPORT before
  // INPORTB).
  int low = 0, high = stdtable_rows - 1;
  while (low <= high) {
    int middle = low + (high - low) / 2;
    int c = std::strcmp(stdtable[middle].std_name, name);
    if (c == 0) return &stdtable[middle];
    // The row is the first operand of strcmp, so a negative result means that the row sorts before
    // the name and the search goes on above it.
    if (c < 0) low = middle + 1;
    else high = middle - 1;
  }
  return nullptr;
}

// ---- Scopes ---------------------------------------------------------------------

static POOL_MARK pool_tops() { return POOL_MARK{top_sym_tab, top_type_tab, top_str_tab}; }

void enter_block(SYM_NODE *block_id, SYM_NODE *r) {
  level++;
  if (level >= capacity->scope_levels) FatalError(FATAL_NESTING_TOO_DEEP);
  display[level] = DISPLAY{block_id, r};
  // Provisional mark, replaced by mark_scope after the heading: a block that
  // ends without one gives back no more than it took.
  mark_heap[level - 1] = pool_tops();
}

// Level 0 has no mark: its standard identifiers are never released.
void mark_scope() {
  if (level > 0) mark_heap[level - 1] = pool_tops();
}

// Moves the tops back without clearing anything. enter_symtab resets the links and common fields
// of a reused symbol node, but get_type_node hands out a reused type node with its old contents,
// so its caller must set every field it relies on. Needs level 1 or more.
static void release_scope() {
  const POOL_MARK &m = mark_heap[level - 1];
  top_sym_tab = m.sym_tab;
  top_type_tab = m.type_tab;
  top_str_tab = m.str_tab;
}

// If the symbol top is 200 on entry and the heading enters 3 nodes, mark_scope saves 203; a body
// that adds 10 more reaches 213, and this call returns to 203, so the heading's nodes survive.
void exit_block() {
  if (level <= 0) return;
  // Must come before the decrement, because release_scope picks the mark by the current level. The
  // old display row stays behind, but search_display starts at the new level and the next
  // enter_block overwrites it.
  release_scope();
  level--;
}

// ---- Start-up ------------------------------------------------------------------

// A zero-filled block of `count` records; fatal error `code` if there is none.
template <typename T>
static T *new_pool(std::size_t count, FATAL_NO code) {
  T *p = static_cast<T *>(std::calloc(count, sizeof(T)));
  if (!p) FatalError(code);
  return p;
}

static void create_pools() {
  sym_tab = top_sym_tab = new_pool<SYM_NODE>(capacity->symbol_nodes, FATAL_ALLOCATE_SYMBOL_TABLE);
  end_sym_tab = sym_tab + capacity->symbol_nodes;
  type_tab = top_type_tab = new_pool<TYPE_NODE>(capacity->type_nodes, FATAL_ALLOCATE_TYPE_TABLE);
  end_type_tab = type_tab + capacity->type_nodes;
  str_tab = top_str_tab = new_pool<char>(capacity->name_bytes, FATAL_ALLOCATE_STRING_TABLE);
  end_str_tab = str_tab + capacity->name_bytes;
}

// One standard identifier's names: [0] English, [1] Thai.
struct STD_NAMES {
  const char *name[2];
};

// enter_symtab copies the global level into the node, so level must be 0 here. It leaves info
// alone; callers fill in the part their kind uses.
static SYM_NODE *enter_std(const char *name, ID_KIND use, TYPE_NODE *tp) {
  SYM_NODE *p = enter_symtab(name, &display[0].root);
  p->use = use;
  p->typep = tp;
  return p;
}

// A predefined type named by its English identifier (and its Thai one).
static TYPE_NODE *enter_std_type(const STD_NAMES &n, TYPE_FORM form, uint16_t size) {
  TYPE_NODE *tp = get_type_node();
  tp->form = form;
  tp->size = size;
  for (int set = 0; set < std_name_sets; set++) {
    SYM_NODE *idp = enter_std(n.name[set], TYPE_ID, tp);
    // Both names share one type node, so they denote the same type, but the node points back at
    // the English name only.
    if (set == 0) tp->type_idp = idp;
  }
  return tp;
}

static SYM_NODE *enter_std_const(const char *name, int16_t value, TYPE_NODE *tp) {
  SYM_NODE *p = enter_std(name, CONST_ID, tp);
  // Fills the integer member of the union, which suits the two types passed here, INTEGER and
  // BOOLEAN.
  p->info.tag.constant.value.integer = value;
  p->info.tag.constant.flag = 0;
  return p;
}

static void enter_std_const_names(const STD_NAMES &n, int16_t value, TYPE_NODE *tp) {
  for (int set = 0; set < std_name_sets; set++) enter_std_const(n.name[set], value, tp);
}

// BOOLEAN, FALSE and TRUE under each edition's names; the constant list of
// the type is that of the last names entered.
static TYPE_NODE *enter_std_boolean(const STD_NAMES &boolean, const STD_NAMES &false_name,
                                    const STD_NAMES &true_name) {
  TYPE_NODE *tp = get_type_node();
  tp->form = ENUM_FORM;
  tp->size = 2;
  tp->tag.enumeration.max = 1;
  for (int set = 0; set < std_name_sets; set++) {
    SYM_NODE *idp = enter_std(boolean.name[set], TYPE_ID, tp);
    SYM_NODE *f = enter_std_const(false_name.name[set], 0, tp);
    // FALSE leads to TRUE, in order of value; the null next of TRUE ends the list. In the Thai
    // edition the type ends up with the English BOOLEAN as its name and the Thai pair as its
    // constants.
    f->next = enter_std_const(true_name.name[set], 1, tp);
    if (set == 0) tp->type_idp = idp;
    tp->tag.enumeration.const_idp = f;
  }
  return tp;
}

// A standard file: a global text variable with a fixed $N_ number.
static SYM_NODE *enter_std_file(const char *name, LABEL_NUMBER label) {
  SYM_NODE *p = enter_std(name, VAR_ID, text_typep);
  p->level = 1;
  p->label_index = label;
  return p;
}

// A standard routine's node: defined, without parameters or type.
static void set_std_routine(SYM_NODE *p) {
  ROUTINE_INFO &r = p->info.tag.routine;
  r.key = DEFINED_ROUTINE;
  r.parm_counts = 0;
  r.total_parm_sizes = 0;
  r.total_local_sizes = 0;
  r.parm_ptr = nullptr;
  r.local_ptr = nullptr;
}

// The names' place is in the routines' table, the rows' order in stdtable.
static STD_PLACE place_of(const STDTAB &row) {
  for (const STD_ROUTINE_NAMES &r : std_routines)
    if (r.code == row.std_code) return r.place;
  return IN_TREE;
}

static void enter_std_routines() {
  SYM_NODE *unentered = unentered_routines;
  for (const STDTAB &row : stdtable) {
    if (place_of(row) == IN_TREE) {
      set_std_routine(enter_std(row.std_name, row.std_kind, nullptr));
      continue;
    }
    SYM_NODE *p = unentered++;
    *p = SYM_NODE{};
    p->name = const_cast<char *>(row.std_name);
    p->use = row.std_kind;
    set_std_routine(p);
  }
}

SYM_NODE *search_unentered_std_routine(const char *name) {
  for (SYM_NODE &p : unentered_routines)
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

void initialize() {
  create_pools();
  // level and display[0] must be set before the first enter_std, which reads both.
  level = 0;
  display[0] = DISPLAY{nullptr, nullptr};

  integer_typep = enter_std_type({{name_INTEGER, Thai_name_INTEGER}}, SCALAR_FORM, 2);
  enter_std_const_names({{name_MAXINT, Thai_name_MAXINT}}, 32767, integer_typep);
  real_typep = enter_std_type({{name_REAL, Thai_name_REAL}}, SCALAR_FORM, 4);
  boolean_typep = enter_std_boolean({{name_BOOLEAN, Thai_name_BOOLEAN}},
                                    {{name_FALSE, Thai_name_FALSE}}, {{name_TRUE, Thai_name_TRUE}});
  char_typep = enter_std_type({{name_CHAR, Thai_name_CHAR}}, SCALAR_FORM, 1);
  text_typep = enter_std_type({{name_TEXT, Thai_name_TEXT}}, TEXT_FORM, 73);
  // Needs char_typep from the step before the last; a text type keeps its component in the same
  // union member as a file type.
  text_typep->tag.file.fcom_typep = char_typep;

  // type_idp and the pointer target are not set: the node is fresh from the zero-filled pool, as
  // no scope has been released yet.
  nil_typep = get_type_node();
  nil_typep->form = POINTER_FORM;
  nil_typep->size = 2;
  // make_set_typep keeps one type per element type, so a later request for a set of INTEGER
  // returns this same node, and comparing addresses cannot tell the two apart.
  empty_set_typep = make_set_typep(integer_typep);

  std_input = enter_std_file(name_INPUT, 1);
  if (thai_edition) Thai_std_input = enter_std_file(Thai_name_INPUT, 1);
  std_output = enter_std_file(name_OUTPUT, 2);
  if (thai_edition) Thai_std_output = enter_std_file(Thai_name_OUTPUT, 2);

  // new_label_index increments first, so the next number handed out is 3. No step above draws a
  // number.
  label_index = 2;  // INPUT and OUTPUT are $N_1 and $N_2
  enter_std_routines();
}
