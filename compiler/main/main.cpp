// The compiler's entry point: banner, switch and file names (from the command
// line or from prompts), the three files of a run, then either the whole
// compilation or a lexical trace of every token, the summary and the status.
#include "main/main.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "safe_io.h"

#include "action1/checks.h"
#include "action1/codegen.h"
#include "action3/action3.h"
#include "error/edition.h"
#include "error/error.h"
#include "error/messages.h"
#include "parser/parser.h"
#include "scanner/scanner.h"
#include "symtab/symtab.h"
#include "tracesym/tracesym.h"

BOOLEAN trace_lexical = FALSE;

const char *const logo = EDITION("คอมไพเลอร์ภาษาOmbrikปาสกาลตามมาตรฐาน ISO 7185 ระดับ 0",
                                 "Ombrik Pascal Compiler (compliance with ISO 7185 Standard level 0)");
const char *const version = EDITION("รุ่น 1.0", "Version 1.0");
const char *const copy_right = EDITION("ใช้ คัดลอก และดัดแปลงได้โดยเสรี",
                                       "Free to use, copy and modify.");

// The prompts; each also names its file in the messages about it.
const char *const src_f = EDITION("แฟ้มต้นฉบับชื่อ:", "SOURCE FILE:");
const char *const obj_f = EDITION("แฟ้มเป้าหมายชื่อ:", "TARGET FILE:");
const char *const lst_f = EDITION("แฟ้มรายงานชื่อ:", "LISTING FILE:");

// Messages with the file's label and its name.
static const char *const not_found_argument = EDITION("\nไม่พบ%s%s\n", "\n%s%s not found\n");
static const char *const not_found_answer = EDITION("ไม่พบ \n%s %s\n", "\n%s %s not found\n");
static const char *const not_created = EDITION("\nไม่สามารถสร้าง%s %s\n",
                                               "\n%s %s can not be created\n");
static const char *const is_the_source = EDITION("\n%s %s เป็นแฟ้มต้นฉบับ\n",
                                                 "\n%s %s is the source file\n");

enum { FAILURE_STATUS = 1, TRACE_STATUS = 1 };
enum { NAME_SIZE = 66, MAX_NAME_LENGTH = NAME_SIZE - 1 };
enum { SOURCE_FLAG = '1', OBJECT_FLAG = '2', LISTING_FLAG = '3' };
enum { FILE_BUFFER_SIZE = 1 << 16 };
enum { CONSOLE_FAILURE_STATUS = FATAL_CANNOT_WRITE + 1 };

// The name of the console when it is the listing, for the message about it.
static const char *const console_name = "/dev/stderr";

/*
** Files
*/

[[noreturn]] static void file_failure(const char *format, const char *label, const char *name) {
  fprintf(stderr, format, label, name);
  exit(FAILURE_STATUS);
}

static bool is_open_file(const struct stat &file, FILE *stream) {
  struct stat open;
  return stream && fstat(fileno(stream), &open) == 0 && open.st_dev == file.st_dev &&
         open.st_ino == file.st_ino;
}

// An old output file cut to nothing and written again is written to disk
// when it is closed (ext4 guards files rewritten in place that way), which
// takes longer than compiling a small program. So an old output file that is
// plainly this run's to replace (a regular file of one link, owned by the
// run's user and group, writable by it, not a file this run already has
// open) is removed and made anew with its permissions; anything else, and an
// empty file (such as the listing of a clean run), is written through as
// before, or refused as before. Returns the permissions to give the new file,
// or -1.
static int remove_old_output(const char *name) {
  struct stat old;
  if (lstat(name, &old) != 0 || !S_ISREG(old.st_mode) || old.st_size == 0 || old.st_nlink != 1 ||
      old.st_uid != geteuid() || old.st_gid != getegid() || access(name, W_OK) != 0 ||
      is_open_file(old, src_file) || is_open_file(old, obj_file) || unlink(name) != 0)
    return -1;
  return static_cast<int>(old.st_mode & 0777);
}

static FILE *open_output(const char *name) {
  int mode = remove_old_output(name);
  FILE *f = fopen(name, "w");
  if (f && mode >= 0) fchmod(fileno(f), static_cast<mode_t>(mode));
  return f;
}

// The listing stream's buffer: a large listing would be written a page at a
// time through stdio's own buffer. The object text has a block of its own in
// the code generator, so its stream keeps no buffer; the scanner reads the
// source in blocks of its own.
static char listing_buffer[FILE_BUFFER_SIZE];

// An output named as the source (by any of its names) would destroy it:
// the run ends before that output is opened.
static void refuse_source_name(const char *name, const char *label) {
  if (src_file && names_open_file(name, fileno(src_file))) file_failure(is_the_source, label, name);
}

static FILE *open_file(const char *name, char flag, const char *label, const char *not_found) {
  bool source = flag == SOURCE_FLAG;
  if (!source) refuse_source_name(name, label);
  FILE *f = source ? fopen(name, "r") : open_output(name);
  if (!f) file_failure(source ? not_found : not_created, label, name);
  if (flag == OBJECT_FLAG) setvbuf(f, nullptr, _IONBF, 0);
  if (flag == LISTING_FLAG) setvbuf(f, listing_buffer, _IOFBF, sizeof listing_buffer);
  return f;
}

// Reads one answer: leading spaces are skipped; at most 65 characters are
// kept, the 66th is dropped and the rest of the line is left for the next
// prompt. The end of the input ends the answer.
static void read_answer(char name[NAME_SIZE]) {
  int ch;
  do ch = read_text_char(stdin); while (ch == ' ');
  int length = 0;
  while (ch != '\n' && ch != EOF) {
    name[length++] = static_cast<char>(ch);
    ch = read_text_char(stdin);
    if (length == MAX_NAME_LENGTH) break;
  }
  name[length] = '\0';
}

// The answers to the prompts, by flag: the names the files were opened by.
static char answers[3][NAME_SIZE];

FILE *FileManage(const char *msg, char flag) {
  char *name = answers[flag - SOURCE_FLAG];
  fputs(msg, stderr);
  read_answer(name);
  if (name[0] == '\0') {
    if (flag == LISTING_FLAG) return stderr;
    file_failure(not_found_answer, msg, name);
  }
  return open_file(name, flag, msg, not_found_answer);
}

struct FILE_SLOT {
  FILE **stream;
  const char **name;
  const char *prompt;
  char flag;
};

// In the order of opening; names[0 .. count-1] are the file arguments. The
// outputs named there are checked against the source before either is
// opened.
static void open_files(char **names, int count) {
  const FILE_SLOT slots[] = {
      {&src_file, &src_name, src_f, SOURCE_FLAG},
      {&obj_file, &obj_name, obj_f, OBJECT_FLAG},
      {&lst_file, &lst_name, lst_f, LISTING_FLAG},
  };
  for (int i = 0; i < 3; i++) {
    const FILE_SLOT &slot = slots[i];
    if (i < count) {
      *slot.name = names[i];
      *slot.stream = open_file(names[i], slot.flag, slot.prompt, not_found_argument);
    } else {
      *slot.name = answers[i];
      *slot.stream = FileManage(slot.prompt, slot.flag);
    }
    for (int k = 1; i == 0 && k < count && k < 3; k++) refuse_source_name(names[k], slots[k].prompt);
  }
  if (lst_file == stderr) lst_name = console_name;
}

// errno's value for what a stream lost since it was opened (the pending
// text, flushed now, included), or 0.
static int stream_error(FILE *f) {
  errno = 0;
  if (fflush(f) != 0) return errno ? errno : EIO;
  return ferror(f) ? EIO : 0;
}

// Flushes and closes an output (the console is only flushed): errno's
// value when anything written to it was lost, or 0.
static int close_output(FILE *f) {
  int error = stream_error(f);
  if (f != stderr && fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
  return error;
}

// An output that lost any of its text ends the run with fatal error 19; the
// listing may be the console, which stays open for the summary.
static void close_files() {
  fclose(src_file);
  src_file = nullptr;
  int error = flush_object_text() ? 0 : errno;
  int closing = close_output(obj_file);
  obj_file = nullptr;
  if (error != 0 || closing != 0) FatalFileError(FATAL_CANNOT_WRITE, obj_name, error ? error : closing);
  write_held_warnings();
  error = close_output(lst_file);
  lst_file = nullptr;
  if (error != 0) FatalFileError(FATAL_CANNOT_WRITE, lst_name, error);
}

// A run that ends through exit() (a fatal error, the error limit, a syntax
// stack overflow in the generated driver, a failed open) leaves its files as
// the C library leaves the streams still open, the newest first: the
// listing, with the count lines of the warnings still held, then the rest
// of the object text. Its status is already its own; an output that lost
// text is reported besides.
static void flush_files_at_exit() {
  if (lst_file) write_held_warnings();
  int error = lst_file ? stream_error(lst_file) : 0;
  if (error != 0) {
    lst_file = nullptr;
    report_file_failure(FATAL_CANNOT_WRITE, lst_name, error);
  }
  if (!flush_object_text()) report_file_failure(FATAL_CANNOT_WRITE, obj_name, errno);
}

/*
** Command line
*/

static void take_lexical_trace() { trace_lexical = TRUE; }
static void take_symbol_listing() { trace_symtab = TRUE; }
static void take_run_time_checks() { run_time_checks = true; }

// The switches, each of a group of which one may be given: -l or -s, -b,
// and -r.
enum SWITCH_GROUP { LISTING_SWITCH, CAPACITY_SWITCH, CHECK_SWITCH, SWITCH_GROUPS };

struct SWITCH {
  const char *text;
  SWITCH_GROUP group;
  void (*take)();
};

static const SWITCH switches[] = {
    {"-l", LISTING_SWITCH, take_lexical_trace},
    {"-s", LISTING_SWITCH, take_symbol_listing},
    {"-b", CAPACITY_SWITCH, choose_large_capacities},
    {"-r", CHECK_SWITCH, take_run_time_checks},
};

static const SWITCH *switch_named(const char *text, const bool taken[SWITCH_GROUPS]) {
  for (const SWITCH &s : switches)
    if (!taken[s.group] && strcmp(s.text, text) == 0) return &s;
  return nullptr;
}

// The switches come first, one of each group in any order; the first
// argument that is none of them (or one of a group already given) is the
// first file name. Returns its index.
static int take_switches(int argc, char *argv[]) {
  bool taken[SWITCH_GROUPS] = {};
  int first = 1;
  for (; first < argc; first++) {
    const SWITCH *s = switch_named(argv[first], taken);
    if (s == nullptr) break;
    s->take();
    taken[s->group] = true;
  }
  return first;
}

/*
** Lexical trace
*/

struct SYMBOL_TEXT {
  int16_t code;
  const char *text;
};

// Special symbols by their main form: "@" is listed as "^", "(." as "[", ".)" as "]".
static const SYMBOL_TEXT symbol_texts[] = {
    {TOKEN_SEMICOLON, ";"},  {TOKEN_PERIOD, "."},         {TOKEN_LPAREN, "("},
    {TOKEN_RPAREN, ")"},     {TOKEN_COMMA, ","},          {TOKEN_EQUAL, "="},
    {TOKEN_POINTER, "^"},    {TOKEN_RANGE, ".."},         {TOKEN_LBRACKET, "["},
    {TOKEN_RBRACKET, "]"},   {TOKEN_COLON, ":"},          {TOKEN_BECOMES, ":="},
    {TOKEN_GREATER, ">"},    {TOKEN_LESS, "<"},           {TOKEN_GREATER_EQUAL, ">="},
    {TOKEN_LESS_EQUAL, "<="}, {TOKEN_NOT_EQUAL, "<>"},    {TOKEN_PLUS, "+"},
    {TOKEN_MINUS, "-"},      {TOKEN_TIMES, "*"},          {TOKEN_SLASH, "/"},
};

static const char *symbol_text(int code) {
  for (const SYMBOL_TEXT &symbol : symbol_texts)
    if (symbol.code == code) return symbol.text;
  return nullptr;
}

static void trace_token(int code) {
  leave_warning_line(token_line);
  fprintf(lst_file, EDITION(" บรรทัด : %d สดมภ์ : %d : ", "line : %d column : %d : "),
          token_line, token_column);
  switch (code) {
    case TOKEN_IDENTIFIER:
      fprintf(lst_file, EDITION("ตัวระบุ : %s\n", "identifier : %s\n"), yylval.sval);
      return;
    case TOKEN_UNSIGNED_INTEGER:
      fprintf(lst_file, EDITION("เลขจำนวนเต็มไม่มีเครื่องหมาย : %d\n", "unsigned integer : %d\n"),
              yylval.ival);
      return;
    case TOKEN_UNSIGNED_REAL:
      fprintf(lst_file, EDITION("เลขจำนวนจริงไม่มีเครื่องหมาย : %f\n", "unsigned real : %f\n"),
              static_cast<double>(yylval.rval));
      return;
    case TOKEN_STRING:
      fprintf(lst_file, EDITION("สายอักขระ : %s\n", "string : %s\n"), yylval.sval);
      return;
  }
  if (const char *text = symbol_text(code))
    fprintf(lst_file, "%s\n", text);
  else
    fprintf(lst_file, EDITION("คำหลัก : %s\n", "keyword : %s\n"), yylval.sval);
}

static void trace_tokens() {
  for (int code = yylex(); code != TOKEN_EOF; code = yylex()) trace_token(code);
}

/*
** Run
*/

// The parse with the driver of the capacities chosen.
static void parse() {
  if (!large_capacities_chosen()) {
    llparse();
    return;
  }
  parse_stack = PARSE_STACK{llstack_large, &lltop_large};
  llparse_large();
}

static void print_summary(bool lexical_only) {
  fprintf(stderr,
          lexical_only
              ? EDITION("แปลทั้งหมด %8d บรรทัด (ทำเฉพาะขั้นตอนตัววิเคราะห์ศัพท์)\n",
                        "%8d Source lines compiled (lexical analyzer phase only).\n")
              : EDITION("แปลทั้งหมด %8d บรรทัด\n", "%8d Source lines compiled.\n"),
          token_line);
  if (no_warning) fputs(EDITION("* มีข้อความเตือน\n", "* There are some warnings.\n"), stderr);
  if (no_error > 0) fprintf(stderr, EDITION("ผิด %8d ที่\n", "%8d Errors.\n"), no_error);
}

// A console that lost any text (the summary, or the listing shown there)
// turns the run's status into that of fatal error 19; no message can say so.
static int with_console_checked(int status) {
  return stream_error(stderr) == 0 ? status : CONSOLE_FAILURE_STATUS;
}

int main(int argc, char *argv[]) {
  open_standard_streams();
  atexit(flush_files_at_exit);
  const char *const banner[] = {logo, version, copy_right};
  for (const char *text : banner) fprintf(stderr, "%s\n", text);
  int first = take_switches(argc, argv);
  open_files(argv + first, argc - first);
  initialize();
  size_code_generation_stacks();
  size_accumulator_holders();
  fputs(EDITION("กำลังแปล ...\n", "Compiling ...\n"), stderr);

  if (trace_lexical) {
    trace_tokens();
    close_files();
    print_summary(true);
    return with_console_checked(TRACE_STATUS);
  }

  parse();

  close_files();
  print_summary(false);
  return with_console_checked(no_error);
}
