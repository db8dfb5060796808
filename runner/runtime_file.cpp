// Pascal files on host files: ASSIGN, RESET, REWRITE, CLOSE, GET, PUT, EOF,
// EOLN, READ, READLN, WRITE, WRITELN and PAGE.
//
// A file variable f is its component buffer f^ (size bytes, 1 for text)
// followed by the file record: handle (word), end-of-file flag, end-of-line
// flag, open flag, terminal flag (bytes) and the name (66 bytes, NUL ended;
// 4 bytes in the standard files' records). The library keeps its own state
// of each open file by f's address and mirrors it into the record: open
// flag 0 closed, 2 open for reading (RESET), 3 open for writing (REWRITE).
// A record whose open flag reads 0 although the library holds the file open
// belongs to a new variable at the same place (a local file of a routine
// that has returned): the old host file is closed and forgotten.
//
// A file whose record holds no name (never given one by ASSIGN) is a
// temporary file: REWRITE and RESET open an anonymous host file in the
// temporary directory (in the sandbox folder under --sandbox), which no
// name ever leads to, so it is gone when it is closed or the program ends,
// however it ends. While it stays open,
// RESET reads back what was written and REWRITE empties it again; RESET of
// one never written finds it empty. CLOSE ends it.
//
// Text input follows ISO 7185: f^ is the current character, a blank at a
// line end; EOLN is true at a line end; a last line without a line end gets
// one; EOF is true after the last line end, and EOLN is then true as well.
// "\r\n" is one line end. f^ always holds the current character, read
// ahead from files and pipes alike; only on a terminal is the first
// character of a line read when a routine needs it (lazy input), so that
// READLN does not wait for the next line to be typed: the rest of a line is
// there once its first character is. The standard output is flushed before
// every read that may wait. Reading at the end of a file is an error.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime_state.h"

namespace {

enum OPEN_MODE : uint8_t { CLOSED = 0, OPEN_READ = 2, OPEN_WRITE = 3 };
enum RECORD_FIELD { HANDLE = 0, EOF_FLAG = 2, EOLN_FLAG = 3, OPEN_FLAG = 4, TERMINAL_FLAG = 5, NAME = 6 };
constexpr int NAME_BYTES = 66;
constexpr size_t MAX_OPEN_FILES = 32;   // besides INPUT and OUTPUT

uint16_t field(uint16_t f, uint16_t size, int which) { return uint16_t(f + size + which); }

bool is_standard(uint16_t f) { return f == STD_INPUT || f == STD_OUTPUT; }

// Writes the library's view of the file into its record.
void sync_record(MACHINE& m, uint16_t f, const PASCAL_FILE& pf) {
  set_data16(m, field(f, pf.size, HANDLE), pf.handle);
  set_data8(m, field(f, pf.size, EOF_FLAG), pf.reading ? pf.eof : 1);
  set_data8(m, field(f, pf.size, EOLN_FLAG), pf.eoln);
  set_data8(m, field(f, pf.size, OPEN_FLAG), pf.reading ? OPEN_READ : OPEN_WRITE);
  set_data8(m, field(f, pf.size, TERMINAL_FLAG), pf.terminal);
}

bool write_failed(PASCAL_FILE& pf) { return !pf.reading && (std::fflush(pf.host) != 0 || std::ferror(pf.host)); }

void close_host(PASCAL_FILE& pf) {
  if (!pf.reading) std::fflush(pf.host);
  if (pf.owned) std::fclose(pf.host);
  pf.host = nullptr;
}

// The open file at f, or null; forgets a stale entry (see the head).
PASCAL_FILE* find_file(MACHINE& m, LIBRARY& lib, uint16_t f) {
  auto it = lib.files.find(f);
  if (it == lib.files.end()) return nullptr;
  if (data8(m, field(f, it->second.size, OPEN_FLAG)) == CLOSED) {
    close_host(it->second);
    lib.files.erase(it);
    return nullptr;
  }
  return &it->second;
}

PASCAL_FILE& open_file(CALL& c, uint16_t f) {
  PASCAL_FILE* pf = find_file(c.m, c.lib, f);
  if (!pf) run_error(RTE_NOT_OPEN, "file not open");
  return *pf;
}

PASCAL_FILE& for_reading(CALL& c, uint16_t f) {
  PASCAL_FILE& pf = open_file(c, f);
  if (!pf.reading) run_error(RTE_NOT_OPEN_INPUT, "file not open for reading");
  return pf;
}

PASCAL_FILE& for_writing(CALL& c, uint16_t f) {
  PASCAL_FILE& pf = open_file(c, f);
  if (pf.reading) run_error(RTE_NOT_OPEN_OUTPUT, "file not open for writing");
  return pf;
}

// ---- reading ------------------------------------------------------------

int next_byte(CALL& c, PASCAL_FILE& pf) {
  if (pf.host_eof) return EOF;
  if (!pf.regular) std::fflush(c.lib.options.output);
  int ch = std::getc(pf.host);
  if (ch == EOF) {
    if (std::ferror(pf.host)) run_error(RTE_IO_ERROR, std::string("cannot read the file: ") + std::strerror(errno));
    pf.host_eof = true;
  } else {
    spend_steps(c.m, 1);
  }
  return ch;
}

// Reads the current character of a text file into f^, if not yet there.
void text_fill(CALL& c, uint16_t f, PASCAL_FILE& pf) {
  if (pf.loaded) return;
  int ch = next_byte(c, pf);
  if (ch == '\r') {
    int after = next_byte(c, pf);
    if (after == '\n') ch = '\n';
    else if (after != EOF) std::ungetc(after, pf.host);
  }
  pf.loaded = true;
  pf.eof = ch == EOF && !pf.line_open;
  pf.eoln = ch == EOF || ch == '\n';
  pf.line_open = !pf.eoln;
  set_data8(c.m, f, pf.eoln ? ' ' : uint8_t(ch));
  sync_record(c.m, f, pf);
}

// Reads the next component of a binary file into f^; a missing or
// incomplete component is the end of the file.
void binary_fill(CALL& c, uint16_t f, PASCAL_FILE& pf) {
  std::string bytes(pf.size, '\0');
  size_t got = pf.host_eof ? 0 : std::fread(&bytes[0], 1, pf.size, pf.host);
  spend_steps(c.m, got);
  if (got < pf.size) {
    if (std::ferror(pf.host)) run_error(RTE_IO_ERROR, std::string("cannot read the file: ") + std::strerror(errno));
    pf.host_eof = true;
  }
  pf.loaded = true;
  pf.eof = got < pf.size;
  if (!pf.eof)
    for (uint16_t i = 0; i < pf.size; i++) set_data8(c.m, uint16_t(f + i), uint8_t(bytes[i]));
  sync_record(c.m, f, pf);
}

void fill(CALL& c, uint16_t f, PASCAL_FILE& pf) {
  if (pf.text) text_fill(c, f, pf);
  else if (!pf.loaded) binary_fill(c, f, pf);
}

// GET: moves past the current component and reads the next one, except
// after a line end of a terminal (see the head).
void advance(CALL& c, uint16_t f, PASCAL_FILE& pf) {
  fill(c, f, pf);
  if (pf.eof) run_error(RTE_READ_PAST_EOF, "read past end of file");
  bool line_end = pf.eoln;
  pf.loaded = false;
  if (!(pf.lazy && line_end)) fill(c, f, pf);
}

// The current character of a text file, -1 at a line end or the file end.
int peek(CALL& c, uint16_t f, PASCAL_FILE& pf) {
  text_fill(c, f, pf);
  return pf.eoln ? -1 : data8(c.m, f);
}

bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

// Skips blanks, tabs and line ends before a number.
void skip_blanks(CALL& c, uint16_t f, PASCAL_FILE& pf) {
  for (;;) {
    text_fill(c, f, pf);
    if (pf.eof) run_error(RTE_READ_PAST_EOF, "read past end of file (looking for a number)");
    int ch = peek(c, f, pf);
    if (ch != -1 && ch != ' ' && ch != '\t' && ch != '\f' && ch != '\v') return;
    advance(c, f, pf);
  }
}

// Moves the character ch into `text` and returns the next one.
int take(CALL& c, uint16_t f, PASCAL_FILE& pf, std::string& text, int ch) {
  text.push_back(char(ch));
  advance(c, f, pf);
  return peek(c, f, pf);
}

[[noreturn]] void bad_number(const char* what, const std::string& text, int ch) {
  std::string found = ch == -1 ? "a line end" : "'" + std::string(1, char(ch)) + "'";
  run_error(RTE_BAD_NUMBER, std::string("bad ") + what + " on input: '" + text + "' followed by " + found);
}

// Digits into `text`; at least one is needed.
int take_digits(CALL& c, uint16_t f, PASCAL_FILE& pf, std::string& text, int ch, const char* what) {
  if (!is_digit(ch)) bad_number(what, text, ch);
  while (is_digit(ch)) ch = take(c, f, pf, text, ch);
  return ch;
}

int take_sign(CALL& c, uint16_t f, PASCAL_FILE& pf, std::string& text, int ch) {
  return ch == '+' || ch == '-' ? take(c, f, pf, text, ch) : ch;
}

// The start of a number: blanks skipped, the sign taken; returns the
// character after the sign.
int number_start(CALL& c, uint16_t f, PASCAL_FILE& pf, std::string& text) {
  skip_blanks(c, f, pf);
  return take_sign(c, f, pf, text, peek(c, f, pf));
}

// ---- writing ------------------------------------------------------------

void put_text(CALL& c, PASCAL_FILE& pf, const std::string& s) { write_bytes(c.m, c.lib, pf.host, s.data(), s.size()); }

// `text` right-aligned in `width` columns on the file f (argument 0); a
// width below 1 adds nothing.
void write_padded(CALL& c, const std::string& text, int width) {
  PASCAL_FILE& pf = for_writing(c, c.arg(0));
  if (width > int(text.size())) put_text(c, pf, std::string(width - text.size(), ' '));
  put_text(c, pf, text);
}

}  // namespace

// ---- the standard files and the end ---------------------------------------

// What kind of stream the host file is: a disk file or a terminal.
void classify(PASCAL_FILE& pf) {
  struct stat st;
  int fd = fileno(pf.host);
  pf.regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  pf.terminal = fd >= 0 && isatty(fd);
}

void open_standard_files(MACHINE& m, LIBRARY& lib) {
  close_files(lib);
  PASCAL_FILE in;
  in.host = lib.options.input;
  classify(in);
  in.lazy = in.terminal || lib.options.terminal_input || !lib.options.names_input;
  in.handle = 0;
  PASCAL_FILE out;
  out.host = lib.options.output;
  out.reading = false;
  out.handle = 1;
  classify(out);
  lib.files[STD_INPUT] = in;
  lib.files[STD_OUTPUT] = out;
  sync_record(m, STD_OUTPUT, out);
  sync_record(m, STD_INPUT, in);
  if (!in.lazy) {
    CALL c{m, lib, m.r[SP], 0};
    text_fill(c, STD_INPUT, lib.files[STD_INPUT]);
  }
}

bool flush_files(LIBRARY& lib) {
  bool ok = std::fflush(lib.options.output) == 0;
  for (auto& entry : lib.files)
    if (entry.second.host && write_failed(entry.second)) ok = false;
  return ok;
}

void close_files(LIBRARY& lib) {
  for (auto& entry : lib.files)
    if (entry.second.host) close_host(entry.second);
  lib.files.clear();
  std::fflush(lib.options.output);
}

// Every byte a program writes, to a file or OUTPUT, is a step of the run
// and counts toward the output limit (--max-output): of a write that would
// pass it, only the bytes up to the limit are written.
void write_bytes(MACHINE& m, LIBRARY& lib, FILE* host, const char* bytes, size_t n) {
  spend_steps(m, n);
  uint64_t room = lib.options.max_output - lib.written;
  size_t fits = n < room ? n : size_t(room);
  std::fwrite(bytes, 1, fits, host);
  lib.written += fits;
  if (fits < n)
    run_error(RTE_OUTPUT_LIMIT, "output limit of " + std::to_string(lib.options.max_output) + " bytes reached");
}

void write_output(MACHINE& m, LIBRARY& lib, const char* bytes, size_t n) {
  write_bytes(m, lib, lib.options.output, bytes, n);
}

// ---- naming and opening -----------------------------------------------------

namespace {

void refuse_standard(uint16_t f, const char* routine) {
  if (is_standard(f))
    run_error(RTE_STANDARD_FILE, std::string(routine) + " of the standard file " +
                                     (f == STD_INPUT ? "INPUT" : "OUTPUT"));
}

void close_if_open(CALL& c, uint16_t f) {
  if (PASCAL_FILE* pf = find_file(c.m, c.lib, f)) {
    bool failed = write_failed(*pf);
    close_host(*pf);
    c.lib.files.erase(f);
    if (failed) run_error(RTE_IO_ERROR, "cannot write the file");
  }
}

// ASSIGN: the name, without trailing blanks and cut at a NUL, into the
// record; an open file is closed first. A name that leaves nothing is
// refused, since an empty name is the mark of a temporary file.
void assign_name(CALL& c, const std::string& given) {
  uint16_t f = c.arg(0), size = c.arg(1);
  refuse_standard(f, "ASSIGN");
  std::string name = given.substr(0, given.find('\0'));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) run_error(RTE_EMPTY_NAME, "empty file name in ASSIGN");
  close_if_open(c, f);
  if (name.size() > NAME_BYTES - 1) name.resize(NAME_BYTES - 1);
  for (int i = 0; i < NAME_BYTES; i++)
    set_data8(c.m, uint16_t(field(f, size, NAME) + i), i < int(name.size()) ? uint8_t(name[i]) : 0);
}

// The name in the record of f, empty when ASSIGN never gave one.
std::string record_name(CALL& c, uint16_t f, uint16_t size) {
  std::string name;
  for (int i = 0; i < NAME_BYTES - 1; i++) {
    uint8_t b = data8(c.m, uint16_t(field(f, size, NAME) + i));
    if (b == 0) break;
    name.push_back(char(b));
  }
  return name;
}

// The state of a file just opened on `host`, at its first component.
void start_file(PASCAL_FILE& pf, FILE* host, uint16_t size, bool reading) {
  pf.host = host;
  pf.owned = true;
  pf.reading = reading;
  pf.size = size == 0 ? 1 : size;
  classify(pf);
}

// RESET or REWRITE of a temporary file that is open: back to its start,
// emptied for writing.
PASCAL_FILE& restart_temporary(PASCAL_FILE& pf, uint16_t size, bool reading) {
  bool failed = write_failed(pf);
  if (failed || (!reading && ftruncate(fileno(pf.host), 0) != 0) || std::fseek(pf.host, 0, SEEK_SET) != 0)
    run_error(RTE_IO_ERROR, std::string("cannot write the temporary file: ") + std::strerror(errno));
  PASCAL_FILE again;
  again.temporary = true;
  again.handle = pf.handle;
  start_file(again, pf.host, size, reading);
  pf = again;
  return pf;
}

// RESET and REWRITE: (re)opens the assigned host file, or the file's
// temporary file when it has no name.
PASCAL_FILE& open_host(CALL& c, uint16_t f, uint16_t size, bool reading, const char* routine) {
  refuse_standard(f, routine);
  std::string name = record_name(c, f, size);
  PASCAL_FILE* open_now = name.empty() ? find_file(c.m, c.lib, f) : nullptr;
  if (open_now && open_now->temporary) return restart_temporary(*open_now, size, reading);
  close_if_open(c, f);
  if (c.lib.files.size() >= MAX_OPEN_FILES + 2) run_error(RTE_TOO_MANY_FILES, "too many open files");
  FILE* host = name.empty() ? open_temporary_file(c.lib) : open_named_file(c.lib, name, reading);
  PASCAL_FILE& pf = c.lib.files[f];
  pf = PASCAL_FILE();
  pf.temporary = name.empty();
  start_file(pf, host, size, reading);
  pf.handle = c.lib.next_handle++;
  if (c.lib.next_handle == 0) c.lib.next_handle = 5;
  return pf;
}

}  // namespace

void rt_assign_string_name(CALL& c) {
  std::string name;
  for (uint16_t i = 0; i < c.arg(3) && i < NAME_BYTES; i++) name.push_back(char(data8(c.m, uint16_t(c.arg(2) + i))));
  assign_name(c, name);
}

void rt_assign_char_name(CALL& c) { assign_name(c, std::string(1, char(c.arg(2)))); }

void rt_reset(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = open_host(c, f, c.arg(1), true, "RESET");
  pf.text = c.arg(2) != 0;
  pf.lazy = pf.text && pf.terminal;
  sync_record(c.m, f, pf);
  if (!pf.lazy) fill(c, f, pf);
}

// A file open for writing has no current component: EOF is true.
void rt_rewrite(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = open_host(c, f, c.arg(1), false, "REWRITE");
  pf.text = false;
  pf.eof = true;
  sync_record(c.m, f, pf);
}

void rt_close(CALL& c) {
  uint16_t f = c.arg(0);
  refuse_standard(f, "CLOSE");
  PASCAL_FILE& pf = open_file(c, f);
  uint16_t size = pf.size;
  close_if_open(c, f);
  for (int which : {EOF_FLAG, EOLN_FLAG, OPEN_FLAG}) set_data8(c.m, field(f, size, which), 0);
}

// ---- components ---------------------------------------------------------------

void rt_get(CALL& c) {
  uint16_t f = c.arg(0);
  advance(c, f, for_reading(c, f));
}

void rt_put(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = for_writing(c, f);
  std::string bytes;
  for (uint16_t i = 0; i < pf.size; i++) bytes.push_back(char(data8(c.m, uint16_t(f + i))));
  put_text(c, pf, bytes);
}

void rt_eof(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = open_file(c, f);
  if (pf.reading) fill(c, f, pf);
  c.ret(!pf.reading || pf.eof);
}

void rt_eoln(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = for_reading(c, f);
  text_fill(c, f, pf);
  c.ret(pf.eoln);
}

// ---- READ and READLN ----------------------------------------------------------

void rt_read_char(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = for_reading(c, f);
  text_fill(c, f, pf);
  if (pf.eof) run_error(RTE_READ_PAST_EOF, "read past end of file");
  set_data8(c.m, c.arg(1), data8(c.m, f));
  advance(c, f, pf);
}

// An optional sign and digits, in -32768..32767.
void rt_read_integer(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = for_reading(c, f);
  std::string text;
  int ch = number_start(c, f, pf, text);
  if (!is_digit(ch)) bad_number("integer", text, ch);
  long value = 0;
  while (is_digit(ch)) {
    if (value <= 32768) value = value * 10 + (ch - '0');
    ch = take(c, f, pf, text, ch);
  }
  if (text[0] == '-') value = -value;
  if (value < -32768 || value > 32767) run_error(RTE_BAD_NUMBER, "integer on input out of range: " + text);
  set_data16(c.m, c.arg(1), uint16_t(int16_t(value)));
}

// An optional sign, digits, optionally "." and digits, optionally "E" or
// "e", a sign and digits.
void rt_read_real(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = for_reading(c, f);
  std::string text;
  int ch = take_digits(c, f, pf, text, number_start(c, f, pf, text), "real");
  if (ch == '.') ch = take_digits(c, f, pf, text, take(c, f, pf, text, ch), "real");
  if (ch == 'e' || ch == 'E') ch = take_digits(c, f, pf, text, take_sign(c, f, pf, text, take(c, f, pf, text, ch)), "real");
  float value = std::strtof(text.c_str(), nullptr);
  if (std::isinf(value)) run_error(RTE_BAD_NUMBER, "real on input out of range: " + text);
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  set_data16(c.m, c.arg(1), uint16_t(bits));
  set_data16(c.m, uint16_t(c.arg(1) + 2), uint16_t(bits >> 16));
}

// Skips to just after the next line end.
void rt_readln(CALL& c) {
  uint16_t f = c.arg(0);
  PASCAL_FILE& pf = for_reading(c, f);
  while (peek(c, f, pf) != -1) advance(c, f, pf);
  advance(c, f, pf);
}

// ---- WRITE, WRITELN and PAGE --------------------------------------------------

// f, value, width.
void rt_write_integer(CALL& c) { write_padded(c, std::to_string(c.sarg(1)), c.sarg(2)); }
void rt_write_boolean(CALL& c) { write_padded(c, c.arg(1) ? "TRUE" : "FALSE", c.sarg(2)); }
void rt_write_char(CALL& c) { write_padded(c, std::string(1, char(c.arg(1))), c.sarg(2)); }

// f, string address, width, length: a width from 1 to below the length
// cuts the string to its first `width` characters (ISO 7185).
void rt_write_string(CALL& c) {
  int width = c.sarg(2);
  uint16_t length = width >= 1 && width < c.arg(3) ? uint16_t(width) : c.arg(3);
  std::string text;
  for (uint16_t i = 0; i < length; i++) text.push_back(char(data8(c.m, uint16_t(c.arg(1) + i))));
  write_padded(c, text, width);
}

// f, real (words 1 and 2), width, precision (0: the floating-point form).
void rt_write_real(CALL& c) {
  write_padded(c, format_real(c.real_arg(1), c.sarg(3), c.sarg(4)), c.sarg(3));
}

void rt_writeln(CALL& c) { put_text(c, for_writing(c, c.arg(0)), "\n"); }
void rt_page(CALL& c) { put_text(c, for_writing(c, c.arg(0)), "\f"); }
