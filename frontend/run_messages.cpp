// run86's field lines to messages. The texts of the run-time errors and of
// the other ends of a run, in both languages side by side, keyed by kind
// and number; run86's own words stand for a number the table lacks.
#include "run_messages.h"

#include <cinttypes>
#include <cstdlib>

namespace {

const char *const kind_words[RUN_END_COUNT] = {"error", "fault", "steps", "signal", "stats"};

// One text: for RUN_END_ERROR the error `number`'s, for the other kinds
// (number 0) a format taking run86's value. The row {RUN_END_ERROR, 0} is
// the form that puts the number after an error's text.
struct RUN_TEXT {
  RUN_END_KIND kind;
  uint64_t number;
  const char *thai;
  const char *english;
};

const RUN_TEXT run_texts[] = {
    {RUN_END_ERROR, 0, "%s (ที่ผิดขณะทำงาน %" PRIu64 ")", "%s (run-time error %" PRIu64 ")"},
    {RUN_END_ERROR, 100, "อ่านเลยจุดจบแฟ้ม", "read past end of file"},
    {RUN_END_ERROR, 101, "เปิดแฟ้มไม่ได้", "cannot open the file"},
    {RUN_END_ERROR, 102, "ชื่อแฟ้มใน ASSIGN ว่าง", "empty file name in ASSIGN"},
    {RUN_END_ERROR, 103, "แฟ้มยังไม่ได้เปิด", "file not open"},
    {RUN_END_ERROR, 104, "แฟ้มไม่ได้เปิดไว้สำหรับอ่าน", "file not open for reading"},
    {RUN_END_ERROR, 105, "แฟ้มไม่ได้เปิดไว้สำหรับเขียน", "file not open for writing"},
    {RUN_END_ERROR, 106, "ข้อมูลที่อ่านไม่ใช่ตัวเลขที่ถูกต้อง", "bad number on input"},
    {RUN_END_ERROR, 107, "ใช้ ASSIGN, RESET, REWRITE หรือ CLOSE กับแฟ้มมาตรฐานไม่ได้",
     "ASSIGN, RESET, REWRITE or CLOSE of a standard file"},
    {RUN_END_ERROR, 108, "เปิดแฟ้มพร้อมกันมากเกินไป", "too many open files"},
    {RUN_END_ERROR, 109, "อ่านหรือเขียนแฟ้มไม่สำเร็จ", "input or output error"},
    {RUN_END_ERROR, 110, "ข้อมูลออกเกินขีดจำกัด", "output limit reached"},
    {RUN_END_ERROR, 200, "หารด้วยศูนย์", "division by zero"},
    {RUN_END_ERROR, 201, "สมาชิกของเซตอยู่นอกช่วง 0..255", "set element outside 0..255"},
    {RUN_END_ERROR, 202, "กองซ้อนล้นเข้าไปในข้อมูล", "stack overflow into the data"},
    {RUN_END_ERROR, 203, "หน่วยความจำฮีปหมด", "heap exhausted"},
    {RUN_END_ERROR, 204, "ตัวชี้ไม่ถูกต้อง", "invalid pointer"},
    {RUN_END_ERROR, 205, "ค่าจำนวนจริงล้น", "real overflow"},
    {RUN_END_ERROR, 206, "ค่าอยู่นอกช่วงของจำนวนเต็ม", "value outside the integer range"},
    {RUN_END_ERROR, 207, "คำนวณจำนวนจริงผิด", "invalid real operation"},
    {RUN_END_ERROR, 208, "ดรรชนีของ PACK หรือ UNPACK อยู่นอกช่วง", "PACK or UNPACK index out of range"},
    {RUN_END_ERROR, 210, "ไม่รองรับอินเทอร์รัปต์นี้", "unsupported interrupt"},
    // the checks of a program compiled with -r; run86's own words, which
    // name the value and the bounds, follow as a note
    {RUN_END_ERROR, 211, "ดรรชนีของแถวลำดับอยู่นอกช่วง", "array index out of range"},
    {RUN_END_ERROR, 212, "ค่าอยู่นอกช่วงย่อยของแบบข้อมูล", "value outside its subrange"},
    {RUN_END_ERROR, 213, "ค่าของ FOR อยู่นอกช่วงย่อยของตัวแปร", "FOR value outside its subrange"},
    {RUN_END_ERROR, 214, "สมาชิกของเซตอยู่นอกช่วงย่อย", "set element outside its subrange"},
    {RUN_END_ERROR, 215, "จำนวนเต็มล้น", "integer overflow"},
    {RUN_END_ERROR, 216, "ไม่มีป้าย CASE ของค่านี้", "no CASE label for the value"},
    {RUN_END_ERROR, 217, "อ้างถึงข้อมูลผ่านตัวชี้ NIL", "dereference of a nil pointer"},
    {RUN_END_ERROR, 218, "อ้างถึงข้อมูลผ่านตัวชี้ที่ไม่ถูกต้อง", "dereference of an invalid pointer"},
    {RUN_END_ERROR, 219, "ค่าของ SUCC, PRED หรือ CHR อยู่นอกช่วง", "SUCC, PRED or CHR out of range"},
    {RUN_END_ERROR, 220, "MOD ด้วยจำนวนลบ", "MOD by a negative number"},
    {RUN_END_ERROR, 221, "ความกว้างหรือความละเอียดในการเขียนน้อยกว่า 1", "write width or precision below 1"},
    {RUN_END_FAULT, 0, "เครื่องจำลองทำงานต่อไม่ได้: %s", "machine fault: %s"},
    {RUN_END_STEPS, 0, "ทำงานครบ %" PRIu64 " ขั้นตามที่จำกัดไว้แล้ว", "step limit of %" PRIu64 " instructions reached"},
    {RUN_END_SIGNAL, 0, "ถูกหยุดด้วยสัญญาณ %s", "stopped by %s"},
};

const RUN_TEXT *find_text(RUN_END_KIND kind, uint64_t number) {
  for (const RUN_TEXT &row : run_texts)
    if (row.kind == kind && row.number == number) return &row;
  return nullptr;
}

const char *in_language(const RUN_TEXT &row, bool thai) { return thai && *row.thai ? row.thai : row.english; }

// The next tab-separated field of rest.
std::string_view take_field(std::string_view &rest) {
  size_t tab = rest.find('\t');
  std::string_view field = rest.substr(0, tab);
  rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
  return field;
}

bool read_number(std::string_view field, uint64_t &number) {
  if (field.empty() || field.size() > 19) return false;
  number = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + uint64_t(c - '0');
  }
  return true;
}

const char *signal_name(uint64_t number) { return number == 2 ? "SIGINT" : "SIGTERM"; }

// The edition's text of the end, without the number of a run-time error.
std::string end_text(const RUN_END &end, bool thai) {
  const RUN_TEXT *row = find_text(end.kind, end.kind == RUN_END_ERROR ? end.number : 0);
  if (!row) return end.text;
  const char *text = in_language(*row, thai);
  switch (end.kind) {
    case RUN_END_FAULT: return format_text(text, end.text.c_str());
    case RUN_END_STEPS: return format_text(text, end.number);
    case RUN_END_SIGNAL: return format_text(text, signal_name(end.number));
    default: return text;
  }
}

}  // namespace

bool parse_run_end(std::string_view line, RUN_END &end) {
  std::string_view rest = line;
  if (take_field(rest) != "run86") return false;
  std::string_view word = take_field(rest);
  int kind = 0;
  while (kind < RUN_END_COUNT && word != kind_words[kind]) kind++;
  if (kind == RUN_END_COUNT || !read_number(take_field(rest), end.number)) return false;
  end.kind = RUN_END_KIND(kind);
  if (end.kind == RUN_END_STATS) {
    end.line = 0, end.text = rest;
    return true;
  }
  uint64_t source_line;
  if (!read_number(take_field(rest), source_line) || source_line > 65535) return false;
  end.line = int(source_line), end.text = rest;
  return true;
}

std::vector<LISTING_MESSAGE> run_end_messages(const RUN_END &end, bool thai) {
  std::string text = end_text(end, thai);
  std::vector<LISTING_MESSAGE> messages;
  if (end.kind == RUN_END_ERROR) {
    const RUN_TEXT *with_number = find_text(RUN_END_ERROR, 0);
    messages.push_back({MESSAGE_ERROR, end.line, 0, format_text(in_language(*with_number, thai), text.c_str(), end.number)});
    if (!thai && text != end.text) messages.push_back({MESSAGE_NOTE, end.line, 0, end.text});
  } else {
    messages.push_back({MESSAGE_ERROR, end.line, 0, text});
  }
  return messages;
}

std::string render_run_end(const TERMINAL &terminal, const SOURCE_LINES &source, const RUN_END &end) {
  std::vector<LISTING_MESSAGE> messages = run_end_messages(end, terminal.thai);
  std::string text = render_message_head(terminal, source, messages[0]);
  text += render_source_line(terminal, source, end.line, CARET_COLUMNS());
  for (size_t i = 1; i < messages.size(); i++) text += render_message_head(terminal, source, messages[i]);
  return text;
}
