// Shared code-generation state and the routines every action module uses to
// write assembly text, number generated symbols and pass values on the
// semantic stack.
#include "action1/codegen.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "error/edition.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"

constexpr int UTOA_MAX_DIGITS = 10;

// ---- Output -------------------------------------------------------------

FILE *obj_file = nullptr;
const char *obj_name = nullptr;
char asm_buff[ASM_BUFF_SIZE];

// The object text is gathered in a block of the compiler's own and written a
// block at a time: a large program writes megabytes of short lines, and a
// call of stdio for each of them costs more than the copy. The block is
// written when it is full and more text comes, as a stream writes its full
// buffer, so the object file is written in the same pieces at the same
// moments as through a stream buffer of the block's size; the object stream
// itself keeps no buffer (main opens it so).
constexpr size_t OBJECT_BLOCK_SIZE = 1 << 16;
static char object_block[OBJECT_BLOCK_SIZE];
static size_t object_used;

// False when the file took less than the whole block (errno says why).
static bool write_block() {
  bool written = fwrite(object_block, 1, object_used, obj_file) == object_used;
  object_used = 0;
  return written;
}

static void write_full_block() {
  if (!write_block()) FatalFileError(FATAL_CANNOT_WRITE, obj_name, errno);
}

bool flush_object_text() { return object_used == 0 || write_block(); }

// Appends `length` bytes to the block, writing it each time it is full and
// more text follows.
static void append_in_parts(const char *s, size_t length) {
  while (length > 0) {
    if (object_used == OBJECT_BLOCK_SIZE) write_full_block();
    size_t part = std::min(length, OBJECT_BLOCK_SIZE - object_used);
    memcpy(object_block + object_used, s, part);
    object_used += part;
    s += part;
    length -= part;
  }
}

void write_line(const char *s, size_t length) {
  if (OBJECT_BLOCK_SIZE - object_used > length) {   // the line and its end fit
    memcpy(object_block + object_used, s, length);
    object_block[object_used + length] = '\n';
    object_used += length + 1;
    return;
  }
  append_in_parts(s, length);
  append_in_parts("\n", 1);
}

char *line_start() {
  if (OBJECT_BLOCK_SIZE - object_used > ASM_BUFF_SIZE) return object_block + object_used;
  return asm_buff;
}

void line_end(char *start, char *end) {
  if (start == asm_buff) {
    write_line(asm_buff, size_t(end - start));
    return;
  }
  *end = '\n';
  object_used = size_t(end + 1 - object_block);
}

// "00" to "99", for the digits of a number two at a time.
static const char two_digits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

static int decimal_length(unsigned magnitude) {
  int length = 1;
  for (; magnitude >= 100; magnitude /= 100) length += 2;
  return magnitude >= 10 ? length + 1 : length;
}

// Writes the decimal digits of `magnitude` at p, in place from the last, two
// at a time; returns the end.
static char *put_magnitude(char *p, unsigned magnitude) {
  char *const end = p + decimal_length(magnitude);
  char *q = end;
  for (; magnitude >= 100; magnitude /= 100) {
    q -= 2;
    memcpy(q, two_digits + 2 * (magnitude % 100), 2);
  }
  if (magnitude >= 10)
    memcpy(q - 2, two_digits + 2 * magnitude, 2);
  else
    q[-1] = char('0' + magnitude);
  return end;
}

// Writes `magnitude` in decimal at p, after `sign` when it is not NUL, right
// aligned in `width` characters, cut at `last`; returns the end.
static char *put_decimal(char *p, char *last, unsigned magnitude, char sign, int width) {
  char text[INT_TEXT_MAX + 1];
  char *q = text;
  if (sign != '\0') *q++ = sign;
  q = put_magnitude(q, magnitude);
  for (int pad = width - int(q - text); pad > 0 && p < last; pad--) *p++ = ' ';
  for (const char *c = text; c < q && p < last; c++) *p++ = *c;
  return p;
}

char *put_int(char *p, int value) {
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  if (value < 0) *p++ = '-';
  return put_magnitude(p, magnitude);
}

char *put_int_aligned(char *p, int value, int width) {
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  return put_decimal(p, p + width + INT_TEXT_MAX, magnitude, value < 0 ? '-' : '\0', width);
}

char *put_name_comment(char *p, const char *name) {
  for (size_t n = 0; n < NAME_COMMENT_MAX && name[n] != '\0'; n++) *p++ = name[n];
  return p;
}

// After the first counted error nothing is written, so nothing is formatted.
// A line is cut to the buffer, as vsnprintf cuts it.
void gen_line(const char *format, ...) {
  if (no_error != 0) return;
  va_list args;
  va_start(args, format);
  char *start = line_start();
  int length = vsnprintf(start, ASM_BUFF_SIZE, format, args);
  va_end(args);
  line_end(start, start + std::min(length, ASM_BUFF_SIZE - 1));
}

// ---- Registry of run-time routines --------------------------------------

// Indexed by RTL_ROUTINE.
EXTRN_CALL extrn_call[EXTRN_CALL_COUNT] = {
#define RUNTIME_FRAME(name, words, kept)
#define RUNTIME_ROUTINE(name, words, kept) {"_" #name, FALSE},
#include "routines.def"
};

void mark_call(const char *name) {
  for (EXTRN_CALL &row : extrn_call) {
    if (strcmp(row.name, name) == 0) {
      row.flag = TRUE;
      return;
    }
  }
  FatalError(FATAL_IMPOSSIBLE);
}

void mark_routine(RTL_ROUTINE routine) {
  extrn_call[routine].flag = TRUE;
}

void gen_extrn_call() {
  for (const EXTRN_CALL &row : extrn_call)
    if (row.flag)
      gen_line("\textrn\t%s:near", row.name);
}

// ---- Numbers as text -----------------------------------------------------

void utoa(uint16_t u, char *a) {
  char digits[UTOA_MAX_DIGITS + 1];
  int n = 0;
  do {
    if (n == UTOA_MAX_DIGITS)
      FatalError(FATAL_UTOA_OVERFLOW);
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0)
    *a++ = digits[--n];
  *a = '\0';
}

// ---- Semantic stack -------------------------------------------------------

static YYSTYPE dos_sem[dos_capacities.sem_cells];
YYSTYPE *sem = dos_sem;
int32_t sem_top;
int32_t sem_save;

void sem_push(int n) {
  if (sem_top + n > capacity->sem_cells - 1)
    FatalError(FATAL_SEM_OVERFLOW);
  sem_top += n;
}

void sem_pop(int n) {
  if (sem_top - n < 0)
    FatalError(FATAL_SEM_UNDERFLOW);
  sem_top -= n;
}

static int32_t statement_part_sem_top;

void sem_mark_statement_part() { statement_part_sem_top = sem_top; }

void sem_check_statement_part() {
  if (sem_top != statement_part_sem_top)
    FatalError(FATAL_IMPOSSIBLE);
}

// ---- Label levels -------------------------------------------------------

static LABEL_LEVEL dos_label_levels[dos_capacities.label_levels];
LABEL_LEVEL *LABEL_STACK = dos_label_levels;
int32_t TOP_LABEL_STACK = -1;

void open_label_level() {
  if (TOP_LABEL_STACK + 1 >= capacity->label_levels)
    FatalError(FATAL_LABEL_STACK_OVERFLOW);
  TOP_LABEL_STACK++;
  LABEL_STACK[TOP_LABEL_STACK].ref = nullptr;
  LABEL_STACK[TOP_LABEL_STACK].def = nullptr;
}

LABEL_NODE *new_label_node(SYM_NODE *labelp, int32_t line, int32_t column) {
  auto *node = static_cast<LABEL_NODE *>(malloc(sizeof(LABEL_NODE)));
  if (node == nullptr)
    FatalError(FATAL_MEMORY_OVERFLOW);
  *node = LABEL_NODE{nullptr, line, column, labelp, nullptr};
  return node;
}

void free_label_list(LABEL_NODE *&list) {
  while (list != nullptr) {
    LABEL_NODE *next = list->rlink;
    free(list);
    list = next;
  }
}

// ---- WITH and FOR stacks --------------------------------------------------

WITH_ENTRY ws[WITH_STACK_SIZE];
int16_t with_stack_top = -1;
int16_t with_mark_ptr = -1;
int16_t max_with_stack_top = -1;

static SYM_NODE *dos_for_ids[dos_capacities.for_levels];
SYM_NODE **for_id_stack = dos_for_ids;
int32_t for_id_stack_top = -1;

void size_code_generation_stacks() {
  sem = stack_cells(dos_sem, capacity->sem_cells);
  LABEL_STACK = stack_cells(dos_label_levels, capacity->label_levels);
  for_id_stack = stack_cells(dos_for_ids, capacity->for_levels);
}

void reset_statement_stacks() {
  for_id_stack_top = -1;
  with_stack_top = -1;
  with_mark_ptr = -1;
  max_with_stack_top = -1;
}

// ---- Placeholders after errors ------------------------------------------

uint16_t dummy_no;
char dummy_name[DUMMY_NAME_SIZE] = "$";

const char *new_dummy_name() {
  dummy_no++;
  utoa(dummy_no, dummy_name + 1);
  return dummy_name;
}

// ---- Flags and shared positions ------------------------------------------

BOOLEAN type_def_flag = FALSE;
char tag_name[TAG_NAME_SIZE];
int32_t tag_line;
int32_t tag_column;
TYPE_NODE *current_file_tp;
VARIABLE_USE variable_use = EXPR_USE;

// ---- Texts ----------------------------------------------------------------

const char *const msg1_tail = EDITION("กระโดดมาจากบรรทัด %d, ข้างสดมภ์ %d",
                                      "jump from line %d, column %d");
const char *const msg2_tail = EDITION(" ที่บรรทัด %d, ข้างสดมภ์ %d",
                                      " at line %d, column %d");
const char *const name_FORWARD = "FORWARD";
const char *const Thai_name_FORWARD = "อยู่ข้างหน้า";

// ---- Actions ----------------------------------------------------------------

static int32_t commented_line;

void gen_source_line_comment(int32_t line) {
  commented_line = line;
  gen_number_line("; source line ", line);
}

int32_t last_commented_line() { return commented_line; }

void action_source_line() { gen_source_line_comment(token_line); }

void action_recovery_point() {
  sem_save = sem_top;
}
