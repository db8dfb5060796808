// The grammar file's scanner. Names are stored in the name text table
// str_tab without terminator and addressed by index and length; each distinct
// name gets one terminal or nonterminal record, in order of first appearance.
#include "scanner/scanner.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <new>

int line = 1, column = 0;
int token_line = 0, token_column = 0;
int value = 0, value2 = 0;
tln *term_ptr = nullptr;
nln *nonterm_ptr = nullptr;
bool alias = false;

unsigned char *str_tab = nullptr;
int str_ptr = -1;

tln *term_list = nullptr;
nln *nonterm_list = nullptr;

static std::deque<tln> terminals;
static std::deque<nln> nonterminals;

void allocate_str_tab() {
  str_tab = new (std::nothrow) unsigned char[max_str];
  if (!str_tab) fatal_error(MEMORY_OVERFLOW);
}

/*
** Characters
*/

// The grammar file is read in text mode: a carriage return and line feed pair
// is one line end, a lone carriage return stays itself. Looking past a
// carriage return and Ungetc each hold back one byte here, so the stream
// itself never takes a byte back.
static int held[2];
static int held_count = 0;

// At most this much of a grammar is read, like the other programs' inputs:
// a file without end (a device, a pipe) cannot make the run go on forever.
constexpr long GRAMMAR_LIMIT = 64L << 20;
static long grammar_bytes = 0;

// A read failure (a directory, a failing device) and a grammar past the
// limit end the run with their reason.
static int read_byte() {
  if (held_count > 0) return held[--held_count];
  int c = getc(f1);
  if (c == EOF && ferror(f1)) grammar_read_failure(errno);
  if (c != EOF && ++grammar_bytes > GRAMMAR_LIMIT) grammar_read_failure(EFBIG);
  return c;
}

static void hold_byte(int c) { held[held_count++] = c; }

static int read_text_char() {
  int c = read_byte();
  if (c == '\r') {
    int next = read_byte();
    if (next == '\n') return next;
    hold_byte(next);
  }
  return c;
}

int Getc() {
  int c = read_text_char();
  ++column;
  if (c == '\n') {
    ++line;
    column = 0;
  }
  return c;
}

void Ungetc(int c) {
  hold_byte(c);
  --column;
  if (c == '\n') --line;
}

static bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n'; }

static bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The characters that end a plain terminal.
static bool is_stop(int c) {
  static const char stops[] = "|.:\"@</#$";
  return c == EOF || is_blank(c) || memchr(stops, c, sizeof stops - 1) != nullptr;
}

static const char *const lexical_message[] = {
    "(03) Invalid nonterminal name",
    "(04) Action value overflow",
    "(05) Invalid action value",
    "(06) Invalid terminal name",
    "(07) Invalid comment",
};

enum LEXICAL_ERROR {
  BAD_NONTERMINAL = 0,
  ACTION_OVERFLOW = 1,
  BAD_ACTION = 2,
  BAD_TERMINAL = 3,
  BAD_COMMENT = 4
};

void lexical_error(int number) {
  accumulate_error();
  fprintf(stderr, "* error * :line %d :column %d %s\n", token_line, token_column,
          lexical_message[number]);
}

/*
** Names
*/

bool searchfound(int ptr1, int len1, int ptr2, int len2) {
  return len1 == len2 && memcmp(str_tab + ptr1, str_tab + ptr2, size_t(len1)) == 0;
}

// Stores the k-th character of the name being scanned.
static void store(int k, int c) {
  int index = str_ptr + 1 + k;
  if (index >= max_str) fatal_error(NAME_TABLE_OVERFLOW);
  str_tab[index] = (unsigned char)c;
}

// The text just stored stays in the table: the new name owns it.
static void keep_text(int first, int last) {
  str_ptr = last;
  value = first;
  value2 = last - first + 1;
}

// The place in a name list that holds the record with the text first..last:
// the found record, or the empty link at the list's end.
template <class RECORD>
static RECORD **search_list(RECORD **list, int first, int last) {
  RECORD **place = list;
  for (; *place; place = &(*place)->next)
    if (searchfound((*place)->nameptr, (*place)->length, first, last - first + 1)) break;
  return place;
}

// Appends a new record that owns the text just stored.
template <class RECORD>
static RECORD *append_record(std::deque<RECORD> &records, RECORD **place, int first, int last) {
  records.emplace_back();
  RECORD *record = &records.back();
  record->nameptr = first;
  record->length = last - first + 1;
  *place = record;
  return record;
}

void nonterminal_list(int first, int last) {
  nln **place = search_list(&nonterm_list, first, last);
  nonterm_ptr = *place;
  value = first;
  value2 = last - first + 1;
  if (alias) return;  // the scanned text is only looked at
  if (nonterm_ptr) {
    value = nonterm_ptr->nameptr;
    return;
  }
  nonterm_ptr = append_record(nonterminals, place, first, last);
  keep_text(first, last);
}

void terminal_list(int first, int last) {
  tln **place = search_list(&term_list, first, last);
  term_ptr = *place;
  value = first;
  value2 = last - first + 1;
  if (term_ptr) {
    value = term_ptr->nameptr;
    return;
  }
  if (!alias) term_ptr = append_record(terminals, place, first, last);
  keep_text(first, last);  // a new terminal's name, or an alias name
}

nln *placeholder_nonterminal() {
  static nln placeholder;
  return &placeholder;
}

tln *placeholder_terminal() {
  static tln placeholder;
  return &placeholder;
}

void write_text(FILE *f, int ptr, int len, bool quoted) {
  for (int k = 0; k < len; ++k) {
    int c = str_tab[ptr + k];
    if (quoted && c == '"') putc(c, f);
    putc(c, f);
  }
}

/*
** Tokens
*/

// A faulty name: the token still counts, standing for the placeholder record
// outside the alias section and for no record inside it.
static int bad_name(int number, int len, int token) {
  lexical_error(number);
  value = str_ptr + 1;
  value2 = len;
  if (token == NONTERMINAL_TOKEN)
    nonterm_ptr = alias ? nullptr : placeholder_nonterminal();
  else
    term_ptr = alias ? nullptr : placeholder_terminal();
  return token;
}

static int scan_nonterminal() {
  int len = 0;
  int c;
  while ((c = Getc()) != '>' && c != '\n' && c != EOF) store(len++, c);
  if (c != '>') {
    Ungetc(c);
    return bad_name(BAD_NONTERMINAL, len, NONTERMINAL_TOKEN);
  }
  if (len == 0) return bad_name(BAD_NONTERMINAL, len, NONTERMINAL_TOKEN);
  nonterminal_list(str_ptr + 1, str_ptr + len);
  return NONTERMINAL_TOKEN;
}

// Inside quotes two double quotes stand for one; a line end ends the name
// with an error.
static int scan_quoted_terminal() {
  int len = 0;
  for (;;) {
    int c = Getc();
    if (c == '\n' || c == EOF) {
      Ungetc(c);
      return bad_name(BAD_TERMINAL, len, TERMINAL_TOKEN);
    }
    if (c == '"') {
      int next = Getc();
      if (next != '"') {
        Ungetc(next);
        break;
      }
    }
    store(len++, c);
  }
  if (len == 0) return bad_name(BAD_TERMINAL, len, TERMINAL_TOKEN);
  terminal_list(str_ptr + 1, str_ptr + len);
  return TERMINAL_TOKEN;
}

static int scan_plain_terminal(int c) {
  int len = 0;
  do {
    store(len++, c);
    c = Getc();
  } while (!is_stop(c));
  Ungetc(c);
  terminal_list(str_ptr + 1, str_ptr + len);
  return TERMINAL_TOKEN;
}

// An action number runs from 0 to 32767; the digits past that are skipped.
static int scan_action() {
  int c = Getc();
  value = 0;
  if (!is_digit(c)) {
    lexical_error(BAD_ACTION);
    Ungetc(c);
    return ACTION_TOKEN;
  }
  bool overflow = false;
  for (; is_digit(c); c = Getc()) {
    int digit = c - '0';
    if (overflow) continue;
    if (value < 3276 || (value == 3276 && digit <= 7)) {
      value = value * 10 + digit;
    } else {
      lexical_error(ACTION_OVERFLOW);
      overflow = true;
    }
  }
  Ungetc(c);
  return ACTION_TOKEN;
}

// Skips a comment; the end of the file inside one is an error.
static void skip_comment() {
  int c;
  do c = Getc();
  while (c != '/' && c != EOF);
  if (c == EOF) {
    lexical_error(BAD_COMMENT);
    Ungetc(c);
  }
}

static const struct {
  char c;
  TOKEN token;
} punctuation[] = {
    {':', COLON_TOKEN}, {'.', PERIOD_TOKEN}, {'|', BAR_TOKEN},
    {'@', EMPTY_TOKEN}, {'$', ALIAS_TOKEN},
};

extern "C" int yylex(void) {
  for (;;) {
    int c;
    do c = Getc();
    while (is_blank(c));
    token_line = line;
    token_column = column;
    term_ptr = nullptr;
    nonterm_ptr = nullptr;

    if (c == EOF) {
      Ungetc(c);
      return EOF_TOKEN;
    }
    for (const auto &p : punctuation)
      if (c == p.c) return p.token;
    switch (c) {
      case '/': skip_comment(); continue;
      case '<': return scan_nonterminal();
      case '#': return scan_action();
      case '"': return scan_quoted_terminal();
      default: return scan_plain_terminal(c);
    }
  }
}
