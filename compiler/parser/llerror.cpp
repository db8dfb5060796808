// Syntax error report and recovery. The parse driver calls llerror with the
// symbol on top of its stack when the lookahead does not fit; one error is
// reported, the input is skipped to the next semicolon and the syntax and
// semantic stacks are cut back, then the driver ends the parse.
#include "parser/parser.h"

#include <cstdint>
#include <cstdio>

#include "llparse.h"
#include "action1/codegen.h"
#include "error/edition.h"
#include "error/error.h"
#include "error/messages.h"
#include "scanner/scanner.h"

PARSE_STACK parse_stack = {llstack, &lltop};

struct TOKEN_NAME {
  EDITION_TEXT tk_name;
  int16_t token_code;
};

// The name of every terminal as the "expected" line shows it. The Thai
// edition names a reserved word by its Thai and its English form.
static const TOKEN_NAME tkntable[] = {
  {{"สิ้นสุดแฟ้ม", "eof"}, 0},
  {{";", ";"}, 1},
  {{".", "."}, 2},
  {{"โปรแกรม/PROGRAM", "PROGRAM"}, 3},
  {{"ตัวระบุ", "id"}, 4},
  {{"(", "("}, 5},
  {{")", ")"}, 6},
  {{",", ","}, 7},
  {{"ป้าย/LABEL", "LABEL"}, 8},
  {{"จำนวนเต็ม", "uinteger"}, 9},
  {{"ค่าคงที่/CONST", "CONST"}, 10},
  {{"=", "="}, 11},
  {{"สายอักขระ", "string"}, 12},
  {{"จำนวนจริง", "ureal"}, 13},
  {{"ชนิด/TYPE", "TYPE"}, 14},
  {{"^ หรือ @", "^ or @"}, 15},
  {{"..", ".."}, 16},
  {{"ย่อ/PACKED", "PACKED"}, 17},
  {{"แถวลำดับ/ARRAY", "ARRAY"}, 18},
  {{"[ หรือ (.", "[ or (."}, 19},
  {{"] หรือ .)", "] or .)"}, 20},
  {{"ของ/OF", "OF"}, 21},
  {{"กลุ่มข้อมูล/RECORD", "RECORD"}, 22},
  {{"สิ้นสุด/END", "END"}, 23},
  {{"เซต/SET", "SET"}, 24},
  {{"แฟ้ม/FILE", "FILE"}, 25},
  {{":", ":"}, 26},
  {{"กรณี/CASE", "CASE"}, 27},
  {{"ตัวแปร/VAR", "VAR"}, 28},
  {{"กระบวนงาน/PROCEDURE", "PROCEDURE"}, 29},
  {{"ฟังก์ชัน/FUNCTION", "FUNCTION"}, 30},
  {{"เริ่มต้น/BEGIN", "BEGIN"}, 31},
  {{"ไปที่/GOTO", "GOTO"}, 32},
  {{"ขณะที่/WHILE", "WHILE"}, 33},
  {{"ทำ/DO", "DO"}, 34},
  {{"ทำซ้ำ/REPEAT", "REPEAT"}, 35},
  {{"จนกระทั่ง/UNTIL", "UNTIL"}, 36},
  {{"สำหรับ/FOR", "FOR"}, 37},
  {{":=", ":="}, 38},
  {{"ถ้า/IF", "IF"}, 39},
  {{"แล้ว/THEN", "THEN"}, 40},
  {{"โดยใช้/WITH", "WITH"}, 41},
  {{"ขึ้นถึง/TO", "TO"}, 42},
  {{"ลดถึง/DOWNTO", "DOWNTO"}, 43},
  {{"มิฉะนั้น/ELSE", "ELSE"}, 44},
  {{">", ">"}, 45},
  {{"<", "<"}, 46},
  {{">=", ">="}, 47},
  {{"<=", "<="}, 48},
  {{"<>", "<>"}, 49},
  {{"สมาชิก/IN", "IN"}, 50},
  {{"+", "+"}, 51},
  {{"-", "-"}, 52},
  {{"หรือ/OR", "OR"}, 53},
  {{"*", "*"}, 54},
  {{"/", "/"}, 55},
  {{"หาร/DIV", "DIV"}, 56},
  {{"มอดดูโล/MOD", "MOD"}, 57},
  {{"และ/AND", "AND"}, 58},
  {{"ไม่/NOT", "NOT"}, 59},
  {{"นิล/NIL", "NIL"}, 60},
};

const char *term_name(int code) {
  for (const TOKEN_NAME &row : tkntable)
    if (row.token_code == code) return row.tk_name.get();
  FatalError(FATAL_IMPOSSIBLE);
}

// The "expected" line is written directly: it is never suppressed and does
// not move the position that Error compares.
static void report_expected(int X) {
  AccumulateError();
  fprintf(lst_file, EDITION("* ผิด * :บรรทัด %d :ข้างสดมภ์ %d ต้องการ %s\n",
                            "* error * :line %d :column %d Expected %s\n"),
          token_line, token_column, term_name(X));
}

static void report_syntax_error(int X) {
  if (*parse_stack.top == 0)
    Error(ERR_CAN_NOT_RECOVER);  // text follows the program's final "."
  else if (X > LLTERMINAL_RANGE)
    Error(ERR_SYNTAX);           // no rule of X starts with the lookahead
  else
    report_expected(X);              // terminal X is not the lookahead
}

static void skip_to_semicolon(int *lookahead) {
  while (*lookahead != TOKEN_SEMICOLON && *lookahead != TOKEN_EOF)
    *lookahead = yylex();
}

// Leaves ";" on top of the syntax stack, or the stack empty when the input
// has ended or no ";" is pending.
static void cut_syntax_stack(int lookahead) {
  int &top = *parse_stack.top;
  if (lookahead == TOKEN_EOF) top = 0;
  while (top > 0 && parse_stack.entries[top] != TOKEN_SEMICOLON) --top;
}

extern "C" int llerror(int X, int *lookahead) {
  report_syntax_error(X);
  skip_to_semicolon(lookahead);
  cut_syntax_stack(*lookahead);
  sem_top = sem_save;                // back to the last recovery point
  return 0;
}
