// Numbered errors, warnings and fatal errors. Every report is one line in the
// listing file at the position of the current token; errors are counted and
// limited, a fatal error ends the run at once.
#include "error/error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "error/edition.h"

FILE *lst_file = nullptr;
const char *lst_name = nullptr;
int32_t token_line = 0;
int32_t token_column = 0;
int16_t no_error = 0;
BOOLEAN no_warning = FALSE;
int32_t prev_token_line = 0;
int32_t prev_token_column = 0;

enum { ERROR_LIMIT = 100, ERROR_LIMIT_STATUS = 2 };

// The message texts, by number: Thai edition first, English edition second.
static const EDITION_TEXT errmsg[85] = {
    /*  0 */ {"ค่าจำนวนเต็มล้น", "integer overflow"},
    /*  1 */ {"โทเค็น ยาวเกินไป", "token too long"},
    /*  2 */ {"ค่าจำนวนจริงผิด", "invalid real number"},
    /*  3 */ {"ค่าจำนวนจริงอยู่นอกช่วง", "real out of range"},
    /*  4 */ {"หมายเหตุผิด", "invalid  comment"},
    /*  5 */ {"โทเค็นผิด", "invalid token"},
    /*  6 */ {"สายอักขระผิด", "invalid string"},
    /*  7 */ {"ต้องการคำหลัก โปรแกรม หรือ program", "require keyword program"},
    /*  8 */ {"ตอนต้นของโปรแกรมผิด", "invalid program header"},
    /*  9 */ {"รายชื่อตัวระบุผิด", "invalid identifier list"},
    /* 10 */ {"ส่วนประกาศหรือข้อความสั่งผิด", "invalid declaration or compound statement"},
    /* 11 */ {"ประกาศชนิดผิด", "invalid type declaration"},
    /* 12 */ {"ต้องการ , หรือ ] หรือ .)", "require , or ] or .)"},
    /* 13 */ {"ต้องการ , หรือ )", "require , or )"},
    /* 14 */ {"ส่วนประกาศตัวแปรผิด", "invalid var declaration"},
    /* 15 */ {"ต้องการ ; หรือ (", "require ; or ("},
    /* 16 */ {"รายชื่อของพารามิเตอร์จริงผิด", "invalid actual parameter list"},
    /* 17 */ {"ส่วนประกาศของพารามิเตอร์ผิด", "invalid parameter declaration"},
    /* 18 */ {"ข้อความสั่งผิด", "invalid statement"},
    /* 19 */ {"ข้อความสั่งเขียนผิด", "invalid write statement"},
    /* 20 */ {"ข้อความสั่งเขียนบรรทัดผิด", "invalid writeln statement"},
    /* 21 */ {"ต้องการนิพจน์หรือสายอักขระ", "require expression or string"},
    /* 22 */ {"ต้องการ ; หรือ )", "require ; or )"},
    /* 23 */ {"ผิดดรรชนี", "invalid index"},
    /* 24 */ {"ผิดวากยสัมพันธ์", "syntax error"},
    /* 25 */ {"ผิดชนิด", "invalid type"},
    /* 26 */ {"ชนิดของดรรชนีผิด", "invalid index type"},
    /* 27 */ {"เขียนนิพจน์ผิด", "invalid expression"},
    /* 28 */ {"ไม่ได้ประกาศตัวระบุ", "undefined identifier"},
    /* 29 */ {"ไม่ใช่ตัวระบุชนิด", "not a type identifier"},
    /* 30 */ {"ค่าต่ำสุดมากกว่าค่าสูงสุด", "min greater than max"},
    /* 31 */ {"ประกาศตัวระบุซ้ำ", "redefined identifier"},
    /* 32 */ {"ขนาดแถวลำดับโตเกินไป", "array size too big"},
    /* 33 */ {"ช่วงของดรรชนีโตเกินไป", "index range too big"},
    /* 34 */ {"มีดรรชนีมากเกินไป", "too many subscript"},
    /* 35 */ {"ผิดดรรชนี", "invalid subscript"},
    /* 36 */ {"ชนิดไม่สัมพันธ์กัน", "type mismatch or not allow"},
    /* 37 */ {"กำหนดค่าผิดชนิดหรือไม่อนุญาต", "assign type mismatch or not allow"},
    /* 38 */ {"ชนิดของพารามิเตอร์ไม่สัมพันธ์กัน", "parameter type mismatch"},
    /* 39 */ {"ไม่อนุญาติให้มีพารามิเตอร์จริง", "actual parameter not allow"},
    /* 40 */ {"ไม่อนุญาติให้รูทีนมาตรฐานเป็นพารามิเตอร์จริง", "actual standard routine paramter not allow"},
    /* 41 */ {"ต้องการนิพจน์ชนิดแบบบูล", "require boolean expression"},
    /* 42 */ {"จำนวนพารามิเตอร์ผิด", "wrong number of parameters"},
    /* 43 */ {"เรียกใช้โดยตำแหน่งผิด", "invalid call by reference"},
    /* 44 */ {"ทำต่อไปไม่ได้ หยุดแปล", "can not recovery, compiler terminate"},
    /* 45 */ {"ผิดค่าคงที่", "invalid constant"},
    /* 46 */ {"ต้องการตัวระบุค่าคงที่", "require constant id"},
    /* 47 */ {"ผิดพิสัยย่อย", "invalid subrange"},
    /* 48 */ {"ต้องการชนิด", "required type"},
    /* 49 */ {"เคยมี forward แล้ว", "already forwarded"},
    /* 50 */ {"เซตใหญ่เกินไป", "set too big"},
    /* 51 */ {"เขียนเซตผิด", "invalid set"},
    /* 52 */ {"ความสัมพันธ์ของเซตผิด", "invalid set relation"},
    /* 53 */ {"แฟ้มไม่สามารถเป็นเขตข้อมูลของแฟ้ม", "file component can not be file"},
    /* 54 */ {"ผิดพารามิเตอร์", "invalid parameter"},
    /* 55 */ {"ใช้ตัวระบุผิด", "invalid identifier usage"},
    /* 56 */ {"ผิดเขตข้อมูล", "invalid field"},
    /* 57 */ {"ไม่ได้นิยามป้าย", "undefined label"},
    /* 58 */ {"ประกาศแต่ไม่ได้นิยามป้าย", "declare but never define label"},
    /* 59 */ {"นิยามป้ายซ้ำ", "redefined label"},
    /* 60 */ {"ไม่ได้ประกาศป้าย", "undeclared label"},
    /* 61 */ {"ประกาศป้ายซ้ำ", "duplicate label"},
    /* 62 */ {"กระโดดจากนอกโครงสร้างเข้าไปในโครงสร้าง", "jump from outer structure"},
    /* 63 */ {"กระโดดเขัาไปในโครงสร้าง", "jump into structure"},
    /* 64 */ {"ไม่ได้นิยามกระบวนงานหรือฟังก์ชัน", "undefined routine"},
    /* 65 */ {"ผิดป้ายระบุ", "invalid tag constant"},
    /* 66 */ {"ผิดระเบียน", "invalid record"},
    /* 67 */ {"ข้อความสั่งโดยใช้ลึกเกินไป", "with too depth"},
    /* 68 */ {"ต้องการชนิดแฟ้ม", "need file type"},
    /* 69 */ {"ต้องการตัวแปร", "require variable"},
    /* 70 */ {"ไม่ใช่แฟ้มข้อความ", "not text file"},
    /* 71 */ {"ความสัมพันธ์ผิด", "invalid relation"},
    /* 72 */ {"ดรรชนีใหญ่เกินไป", "subscript too big"},
    /* 73 */ {"ชื่อแฟ้มยาวเกินไป", "file name too long"},
    /* 74 */ {"กำหนดชื่อแฟ้มข้อมูลเข้า/ออกมาตรฐาน", "assign name to std input/output"},
    /* 75 */ {"เปิดอ่านแฟ้มข้อมูลเข้า/ออกมาตรฐาน", "reset std input/output"},
    /* 76 */ {"เปิดเขียนแฟ้มข้อมูลเข้ามาตรฐาน", "rewrite std input/output"},
    /* 77 */ {"ปิดแฟ้มข้อมูลเข้า/ออกมาตรฐาน", "close std input/output"},
    /* 78 */ {"นำข้อมูลเข้าจากแฟ้มข้อมูลออกมาตรฐาน", "get from std output"},
    /* 79 */ {"ใส่ข้อมูลในแฟ้มข้อมูลเข้ามาตรฐาน", "put to std input"},
    /* 80 */ {"ผิดตัวแปรควบคุม", "invalid control variable"},
    /* 81 */ {"เปลี่ยนค่าตัวแปรควบคุม", "control variable may not be changed"},
    /* 82 */ {"ใช้ป้ายระบุเป็นพารามิเตอร์แบบตำแหน่ง", "use tag field at call by reference"},
    /* 83 */ {"ใช้พารามิเตอร์แบบแถวลำดับไม่คงที่ไม่ได้", "conformant array not allowed"},
    /* 84 */ {"ข้อมูลมากเกินไป", "data segment too big"},
};

static const EDITION_TEXT wrnmsg[6] = {
    /*  0 */ {"ไม่รู้จักอักขระกำหนดให้เป็นว่าง", "unknown character assume blank"},
    /*  1 */ {"ไม่อนุญาติให้มี ; สองตัวติดกัน", "(ISO) consecutive ; not permitted"},
    /*  2 */ {"ป้ายมีค่ามากกว่า 9999", "(ISO) label > 9999"},
    /*  3 */ {"ไม่ได้ตรวจสอบป้ายระบุ", "(ISO) no check tag constant"},
    /*  4 */ {"ป้ายระบุยังไม่ครบ", "(ISO) no tag constant"},
    /*  5 */ {"ประกาศป้ายระบุซ้ำ", "(ISO) duplicate tag constant"},
};

static const EDITION_TEXT ftlmsg[20] = {
    /*  0 */ {"กองซ้อนของ scanner ล้น", "input stack of scanner overflow"},
    /*  1 */ {"กองซ้อนของ scanner ขาด", "input stack of scanner underflow"},
    /*  2 */ {"ไม่สามารถสร้างตารางสัญลักษณ์", "can not allocate symbol table"},
    /*  3 */ {"ไม่สามารถสร้างตารางชนิด", "can not allocate type table"},
    /*  4 */ {"ไม่สามารถสร้างตารางสายอักขระ", "can not allocate string table"},
    /*  5 */ {"ตารางสัญลักษณ์ล้น", "symbol table overflow"},
    /*  6 */ {"ตารางชนิดล้น", "type table overflow"},
    /*  7 */ {"ตารางกลุ่มอักขระล้น", "string table overflow"},
    /*  8 */ {"ซ้อนกันมากเกินไป", "nesting too deep"},
    /*  9 */ {"กองซ้อนของ semantics ล้น", "semantics stack overflow"},
    /* 10 */ {"กองซ้อนของ semantics ขาด", "semantics stack underflow"},
    /* 11 */ {"ดรรชนีป้ายล้น", "label index overflow"},
    /* 12 */ {"คอมไพเลอร์มีปัญหาติดต่อผู้เขียน", "BUG:impossible"},
    /* 13 */ {"สายอักขระที่เปลี่ยนมาจากค่าจำนวนเต็มล้น", "utoa overflow"},
    /* 14 */ {"หน่วยความจำล้น", "memory overflow"},
    /* 15 */ {"กองซ้อนของป้ายล้น", "label stack too depth"},
    /* 16 */ {"กองซ้อนของป้ายขาด", "label stack underflow"},
    /* 17 */ {"ข้อความสั่งสำหรับซ้อนกันมากเกินไป", "for too depth"},
    /* 18 */ {"ไม่สามารถอ่านแฟ้ม", "can not read file"},
    /* 19 */ {"ไม่สามารถเขียนแฟ้ม", "can not write file"},
};

// Counts one error; the error past the limit ends the run instead.
void AccumulateError() {
  if (no_error < ERROR_LIMIT) {
    no_error++;
    return;
  }
  fprintf(lst_file, EDITION("ผิดมากกว่า  %d ที่ หยุดแปล",
                            "Number of error greater than %d compiler terminate"),
          ERROR_LIMIT);
  exit(ERROR_LIMIT_STATUS);
}

// A second error at the same token position is dropped: one fault, one line.
void Error(int code) {
  if (token_line == prev_token_line && token_column == prev_token_column) return;
  AccumulateError();
  fprintf(lst_file, EDITION("* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s\n",
                            "* error * :line %d :column %d %s\n"),
          token_line, token_column, errmsg[code].get());
  prev_token_line = token_line;
  prev_token_column = token_column;
}

void Error1(int code, const char *s) {
  AccumulateError();
  fprintf(lst_file, EDITION("* ผิด * :บรรทัด %d :ข้างสดมภ์ %d %s, %s\n",
                            "* error * :line %d :column %d %s, %s\n"),
          token_line, token_column, errmsg[code].get(), s);
}

void Warning(int code) {
  no_warning = TRUE;
  fprintf(lst_file, EDITION("* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s\n",
                            "* warning * :line %d :column %d %s\n"),
          token_line, token_column, wrnmsg[code].get());
}

void Warning1(int code, const char *s) {
  no_warning = TRUE;
  fprintf(lst_file, EDITION("* คำเตือน * :บรรทัด %d :ข้างสดมภ์ %d %s, %s\n",
                            "* Warning * :line %d :column %d %s, %s\n"),
          token_line, token_column, wrnmsg[code].get(), s);
}

// The fatal line goes to the listing and to the console; exit() flushes and
// closes every open stream, so the listing keeps all that was reported.
static void write_fatal_line(FILE *f, const char *text) {
  fprintf(f, EDITION("* ผิดร้ายแรง * : %s\n", "* fatal error * : %s\n"), text);
}

static void report_fatal(const char *text) {
  if (lst_file) write_fatal_line(lst_file, text);
  write_fatal_line(stderr, text);
}

void FatalError(int code) {
  report_fatal(ftlmsg[code].get());
  exit(code + 1);
}

// The message, the file's name and the system's reason:
// "can not write file, h.asm: No space left on device".
void report_file_failure(int code, const char *name, int error_number) {
  std::string text = std::string(ftlmsg[code].get()) + ", " + name + ": " + strerror(error_number);
  report_fatal(text.c_str());
}

void FatalFileError(int code, const char *name, int error_number) {
  report_file_failure(code, name, error_number);
  exit(code + 1);
}
