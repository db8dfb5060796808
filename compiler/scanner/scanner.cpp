// The scanner: reads the source through a two-character pushback stack,
// counts lines and columns, and turns the characters into tokens. Identifiers
// and reserved words are folded to upper case; numbers are converted; lexical
// faults are reported and the token is returned all the same.
#include "scanner/scanner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "error/edition.h"
#include "error/error.h"
#include "error/messages.h"

FILE *src_file = nullptr;
const char *src_name = nullptr;
YYSTYPE yylval;

enum { END_OF_FILE = -1, TAB = '\t', LINE_END = '\n', QUOTE = '\'' };

/*
** Characters: the source read in blocks, position counting and pushback
*/

int read_text_char(FILE *f) {
  int ch = getc(f);
  if (ch == '\r') {
    int next = getc(f);
    if (next == '\n') return next;
    if (next != EOF) ungetc(next, f);
  }
  return ch;
}

// The source file is read a block at a time; source_char gives its
// characters as read_text_char would, without a call into stdio for each.
enum { SOURCE_BLOCK_SIZE = 1 << 16 };
static unsigned char source_block[SOURCE_BLOCK_SIZE];
static const unsigned char *source_next = source_block;
static const unsigned char *source_end = source_block;

// The compiler reads at most this much of a source, like run86 and asm86
// their assembly text: a source without end (a device, a pipe) or of any
// size cannot make it run, or its listing grow, without bound.
constexpr size_t SOURCE_LIMIT = size_t(64) << 20;
static size_t source_read = 0;

// False at the end of the file. A read failure (a directory, a device that
// fails) and a source past the limit end the run with their reason.
static bool refill_source() {
  size_t got = fread(source_block, 1, sizeof source_block, src_file);
  if (got == 0 && ferror(src_file)) FatalFileError(FATAL_CANNOT_READ, src_name, errno);
  source_read += got;
  if (source_read > SOURCE_LIMIT) FatalFileError(FATAL_CANNOT_READ, src_name, EFBIG);
  source_next = source_block;
  source_end = source_block + got;
  return got > 0;
}

static inline int source_char() {
  if (source_next == source_end && !refill_source()) return END_OF_FILE;
  int ch = *source_next++;
  if (ch == '\r' && (source_next != source_end || refill_source()) && *source_next == '\n') {
    source_next++;
    return '\n';
  }
  return ch;
}

static int32_t line = 1;        // line of the last character read
static int32_t column = 0;      // its column, from 1; 0 right after a line end
static int32_t keep_column = 0; // column at which the last tab or line end was read

enum { INPUT_STACK_SIZE = 2 };
static int16_t input_stack[INPUT_STACK_SIZE];
static int16_t top_input_stack = -1;

static inline int next_char() {
  int ch = top_input_stack >= 0 ? input_stack[top_input_stack--] : source_char();
  column++;
  if (ch == TAB) {
    keep_column = column;
    column = (column / 8 + 1) * 8;
  } else if (ch == LINE_END) {
    line++;
    keep_column = column;
    column = 0;
  }
  return ch;
}

int GetChar() { return next_char(); }

// A tab or a line end goes back to the column before the one it was read at,
// so the character after it is counted where it was.
void Ungetc(int ch) {
  if (top_input_stack >= INPUT_STACK_SIZE - 1) FatalError(FATAL_SCANNER_STACK_OVERFLOW);
  input_stack[++top_input_stack] = static_cast<int16_t>(ch);
  if (ch == TAB) {
    column = keep_column - 1;
  } else if (ch == LINE_END) {
    line--;
    column = keep_column - 1;
  } else {
    column--;
  }
}

/*
** Character classes (bytes; nothing from 128 up is ASCII)
*/

static constexpr bool is_blank(int ch) { return (ch >= 9 && ch <= 13) || ch == ' '; }
static constexpr bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }
static constexpr bool is_ascii_letter(int ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
static constexpr int to_upper(int ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

struct BYTE_RANGE {
  int low, high;
};

template <size_t COUNT>
static constexpr bool in_ranges(int ch, const BYTE_RANGE (&ranges)[COUNT]) {
  for (const BYTE_RANGE &range : ranges)
    if (ch >= range.low && ch <= range.high) return true;
  return false;
}

// Thai consonants and the leading vowels.
static constexpr BYTE_RANGE thai_letters[] = {{0xA1, 0xCE}, {0xE0, 0xE4}};
// Thai letters, the following vowels and signs, the tone marks, Thai digits.
static constexpr BYTE_RANGE thai_continuers[] = {{0xA1, 0xD9}, {0xE0, 0xED}, {0xF0, 0xF9}};

static constexpr bool is_thai_alpha(int ch) { return is_ascii_letter(ch) || in_ranges(ch, thai_letters); }
static constexpr bool is_thai_alnum(int ch) {
  return is_ascii_letter(ch) || is_digit(ch) || in_ranges(ch, thai_continuers);
}

BOOLEAN Thai_isalpha(int ch) { return is_thai_alpha(ch) ? TRUE : FALSE; }
BOOLEAN Thai_isalnum(int ch) { return is_thai_alnum(ch) ? TRUE : FALSE; }

// The identifier classes of the edition by byte, looked up once per character.
enum : uint8_t { STARTS_IDENTIFIER = 1, CONTINUES_IDENTIFIER = 2 };

struct IDENTIFIER_CLASSES {
  uint8_t of[256];
};

static constexpr IDENTIFIER_CLASSES make_identifier_classes() {
  IDENTIFIER_CLASSES classes{};
  for (int ch = 0; ch < 256; ch++) {
    bool starts = EDITION(is_thai_alpha(ch), is_ascii_letter(ch));
    bool continues = EDITION(is_thai_alnum(ch), is_ascii_letter(ch) || is_digit(ch)) || ch == '_';
    classes.of[ch] = uint8_t((starts ? STARTS_IDENTIFIER : 0) | (continues ? CONTINUES_IDENTIFIER : 0));
  }
  return classes;
}

static constexpr IDENTIFIER_CLASSES identifier_classes = make_identifier_classes();

static bool has_identifier_class(int ch, uint8_t wanted) {
  return ch >= 0 && ch < 256 && (identifier_classes.of[ch] & wanted) != 0;
}

static bool starts_identifier(int ch) { return has_identifier_class(ch, STARTS_IDENTIFIER); }
static bool continues_identifier(int ch) { return has_identifier_class(ch, CONTINUES_IDENTIFIER); }

/*
** Token text: at most 255 characters in buff; the rest are counted as dropped
*/

enum { BUFF_SIZE = 256, MAX_TOKEN_LENGTH = BUFF_SIZE - 1 };
static char buff[BUFF_SIZE];

struct TOKEN_TEXT {
  int length = 0;
  bool dropped = false;
};

static void store(TOKEN_TEXT &text, int ch) {
  if (text.length < MAX_TOKEN_LENGTH)
    buff[text.length++] = static_cast<char>(ch);
  else
    text.dropped = true;
}

// Terminates buff; reports an overlong token and tells whether it was one.
static bool finish_text(const TOKEN_TEXT &text) {
  buff[text.length] = '\0';
  if (text.dropped) Error(ERR_TOKEN_TOO_LONG);
  return text.dropped;
}

// Stores ch, a digit, and the digits after it; returns the first non-digit.
static int store_digits(TOKEN_TEXT &text, int ch) {
  do {
    store(text, ch);
    ch = next_char();
  } while (is_digit(ch));
  return ch;
}

/*
** Reserved words
*/

struct RESERVED_WORD {
  const char *rw_name;       // English word
  const char *thai_rw_name;  // its Thai word (Thai edition only)
  int16_t token_code;
};

// In ascending byte order of the English words.
static constexpr RESERVED_WORD rwtable[] = {
    {"AND", "และ", 58},          {"ARRAY", "แถวลำดับ", 18},
    {"BEGIN", "เริ่ม", 31},       {"CASE", "กรณี", 27},
    {"CONST", "ค่าคงที่", 10},     {"DIV", "หาร", 56},
    {"DO", "ทำ", 34},            {"DOWNTO", "ลดถึง", 43},
    {"ELSE", "มิฉะนั้น", 44},      {"END", "จบ", 23},
    {"FILE", "แฟ้ม", 25},         {"FOR", "สำหรับ", 37},
    {"FUNCTION", "ฟังก์ชัน", 30},  {"GOTO", "ไปที่", 32},
    {"IF", "ถ้า", 39},            {"IN", "สมาชิก", 50},
    {"LABEL", "ป้าย", 8},         {"MOD", "มอดุโล", 57},
    {"NIL", "นิล", 60},           {"NOT", "ไม่", 59},
    {"OF", "ของ", 21},            {"OR", "หรือ", 53},
    {"PACKED", "ย่อ", 17},        {"PROCEDURE", "กระบวนงาน", 29},
    {"PROGRAM", "โปรแกรม", 3},    {"RECORD", "ระเบียน", 22},
    {"REPEAT", "ทำซ้ำ", 35},      {"SET", "เซต", 24},
    {"THEN", "แล้ว", 40},         {"TO", "ถึง", 42},
    {"TYPE", "ชนิด", 14},         {"UNTIL", "จนกระทั่ง", 36},
    {"VAR", "ตัวแปร", 28},        {"WHILE", "ขณะที่", 33},
    {"WITH", "ใช้", 41},
};
enum { RESERVED_WORD_COUNT = sizeof rwtable / sizeof rwtable[0] };

// The rows whose English word starts with each letter: from
// letter_rows.first[c - 'A'] to letter_rows.first[c - 'A' + 1] - 1.
struct LETTER_ROWS {
  int8_t first['Z' - 'A' + 2];
};

static constexpr LETTER_ROWS make_letter_rows() {
  LETTER_ROWS rows{};
  int row = 0;
  for (int letter = 'A'; letter <= 'Z' + 1; letter++) {
    while (row < RESERVED_WORD_COUNT && rwtable[row].rw_name[0] < letter) row++;
    rows.first[letter - 'A'] = static_cast<int8_t>(row);
  }
  return rows;
}

static constexpr LETTER_ROWS letter_rows = make_letter_rows();

// English words: only the few rows of the token's first letter are compared.
static int16_t search_english() {
  int letter = static_cast<unsigned char>(buff[0]);
  if (letter < 'A' || letter > 'Z') return TOKEN_IDENTIFIER;
  for (int row = letter_rows.first[letter - 'A']; row < letter_rows.first[letter - 'A' + 1]; row++)
    if (buff[1] == rwtable[row].rw_name[1] && strcmp(buff, rwtable[row].rw_name) == 0)
      return rwtable[row].token_code;
  return TOKEN_IDENTIFIER;
}

// Thai edition: a word is English or Thai by its first byte (every Thai word
// starts with a Thai letter), and the words are all different, so this finds
// the row that a search of every row, English word and then Thai word, finds.
static int16_t search_thai() {
  if (static_cast<unsigned char>(buff[0]) < 0x80) return search_english();
  for (const RESERVED_WORD &row : rwtable)
    if (strcmp(buff, row.thai_rw_name) == 0) return row.token_code;
  return TOKEN_IDENTIFIER;
}

int16_t search_keyword() { return EDITION(search_thai(), search_english()); }

/*
** Tokens
*/

// The next character of the source block when reading it needs no pushback
// and no line end handling: -1 when the pushback stack holds characters,
// when the block is used up, or at a carriage return.
static int peek_plain_char() {
  if (top_input_stack >= 0 || source_next == source_end || *source_next == '\r') return -1;
  return *source_next;
}

// Takes the character peek_plain_char gave, which is neither a tab nor a line
// end, as next_char would.
static void take_plain_char() {
  source_next++;
  column++;
}

// The characters after the first are taken straight from the source block
// while they continue the word; the character that ends it is left unread,
// which counts the same as reading it and pushing it back.
static int scan_word(int ch) {
  TOKEN_TEXT text;
  store(text, to_upper(ch));
  for (;;) {
    int next = peek_plain_char();
    if (next >= 0) {
      if (!continues_identifier(next)) break;
      take_plain_char();
      store(text, to_upper(next));
      continue;
    }
    ch = next_char();
    if (!continues_identifier(ch)) {
      Ungetc(ch);
      break;
    }
    store(text, to_upper(ch));
  }
  finish_text(text);
  yylval.sval = buff;
  return search_keyword();
}

int16_t patoi(const char *s) {
  int16_t value = 0;
  for (; *s; s++) {
    int digit = *s - '0';
    if (value > 3276 || (value == 3276 && digit > 7)) {
      Error(ERR_INTEGER_OVERFLOW);
      return 32767;
    }
    value = static_cast<int16_t>(value * 10 + digit);
  }
  return value;
}

static int finish_integer(const TOKEN_TEXT &text) {
  if (!finish_text(text)) yylval.ival = patoi(buff);
  return TOKEN_UNSIGNED_INTEGER;
}

// A literal that converts to zero although a digit of its mantissa is not
// zero lies below the range as much as one that converts to a tiny value.
static bool real_out_of_range(double value, bool underflow) {
  return value > 3.4e38 || (value > 0 && value < 1.18e-38) || (value == 0 && underflow);
}

// ch is the character that ended the number; it is pushed back.
static int finish_real(const TOKEN_TEXT &text, int ch) {
  if (!finish_text(text)) {
    errno = 0;
    double value = strtod(buff, nullptr);
    if (real_out_of_range(value, errno == ERANGE)) {
      Error(ERR_REAL_OUT_OF_RANGE);
      value = 1.0;
    }
    yylval.rval = static_cast<float>(value);
  }
  Ungetc(ch);
  return TOKEN_UNSIGNED_REAL;
}

// After the "E": an optional sign, then digits.
static int scan_exponent(TOKEN_TEXT &text) {
  int ch = next_char();
  if (ch == '+' || ch == '-') {
    store(text, ch);
    ch = next_char();
  }
  if (!is_digit(ch)) {
    buff[text.length] = '\0';
    Error(ERR_INVALID_REAL);
    Ungetc(ch);
    return TOKEN_UNSIGNED_REAL;
  }
  return finish_real(text, store_digits(text, ch));
}

static bool is_exponent_mark(int ch) { return ch == 'e' || ch == 'E'; }

static int scan_number(int ch) {
  TOKEN_TEXT text;
  memset(&yylval, 0, sizeof yylval);
  ch = store_digits(text, ch);
  if (ch == '.') {
    int after_point = next_char();
    if (!is_digit(after_point)) {
      // 1..5 and 1.) : the "." begins the next token.
      Ungetc(after_point);
      Ungetc('.');
      return finish_integer(text);
    }
    store(text, '.');
    ch = store_digits(text, after_point);
    if (!is_exponent_mark(ch)) return finish_real(text, ch);
  } else if (!is_exponent_mark(ch)) {
    Ungetc(ch);
    return finish_integer(text);
  }
  store(text, 'E');
  return scan_exponent(text);
}

// After the opening quote. A doubled quote stands for one quote.
static int scan_string() {
  TOKEN_TEXT text;
  for (;;) {
    int ch = next_char();
    if (ch == QUOTE) {
      ch = next_char();
      if (ch != QUOTE) {
        Ungetc(ch);
        break;
      }
    } else if (ch == LINE_END || ch == END_OF_FILE) {
      Error(ERR_INVALID_STRING);
      Ungetc(ch);
      break;
    }
    store(text, ch);
  }
  if (!finish_text(text) && text.length == 0) Error(ERR_INVALID_STRING);
  yylval.sval = buff;
  return TOKEN_STRING;
}

// After "{" or "(*"; either closer ends either opener, and comments do not
// nest. After a "*" the next character is looked at afresh, so "**)" closes.
static void skip_comment() {
  int ch = next_char();
  for (;;) {
    if (ch == '}') return;
    if (ch == END_OF_FILE) {
      Error(ERR_INVALID_COMMENT);
      Ungetc(ch);
      return;
    }
    bool star = ch == '*';
    ch = next_char();
    if (star && ch == ')') return;
  }
}

/*
** Special symbols: the first character, its code, and the characters that
** may follow it to make a two-character symbol.
*/

enum { NO_TOKEN = -1, COMMENT = -2, SECOND_SEMICOLON = -3 };

struct FOLLOWER {
  char ch;
  int16_t code;
};

struct SPECIAL_SYMBOL {
  char ch;
  int16_t code;
  FOLLOWER followers[2];
};

static constexpr SPECIAL_SYMBOL special_symbols[] = {
    {'(', TOKEN_LPAREN, {{'*', COMMENT}, {'.', TOKEN_LBRACKET}}},
    {')', TOKEN_RPAREN, {}},
    {'*', TOKEN_TIMES, {}},
    {'+', TOKEN_PLUS, {}},
    {',', TOKEN_COMMA, {}},
    {'-', TOKEN_MINUS, {}},
    {'.', TOKEN_PERIOD, {{'.', TOKEN_RANGE}, {')', TOKEN_RBRACKET}}},
    {'/', TOKEN_SLASH, {}},
    {':', TOKEN_COLON, {{'=', TOKEN_BECOMES}}},
    {';', TOKEN_SEMICOLON, {{';', SECOND_SEMICOLON}}},
    {'<', TOKEN_LESS, {{'=', TOKEN_LESS_EQUAL}, {'>', TOKEN_NOT_EQUAL}}},
    {'=', TOKEN_EQUAL, {}},
    {'>', TOKEN_GREATER, {{'=', TOKEN_GREATER_EQUAL}}},
    {'@', TOKEN_POINTER, {}},
    {'^', TOKEN_POINTER, {}},
    {'[', TOKEN_LBRACKET, {}},
    {']', TOKEN_RBRACKET, {}},
    {'{', COMMENT, {}},
};

enum { SPECIAL_SYMBOL_COUNT = sizeof special_symbols / sizeof special_symbols[0] };

// For each byte, its row of special_symbols plus one; 0 for none.
struct SYMBOL_INDEX {
  uint8_t row_plus_one[256];
};

static constexpr SYMBOL_INDEX make_symbol_index() {
  SYMBOL_INDEX index{};
  for (int row = 0; row < SPECIAL_SYMBOL_COUNT; row++)
    index.row_plus_one[static_cast<unsigned char>(special_symbols[row].ch)] = static_cast<uint8_t>(row + 1);
  return index;
}

static constexpr SYMBOL_INDEX symbol_index = make_symbol_index();

static const SPECIAL_SYMBOL *find_special_symbol(int ch) {
  if (ch < 0 || ch > 255 || symbol_index.row_plus_one[ch] == 0) return nullptr;
  return &special_symbols[symbol_index.row_plus_one[ch] - 1];
}

// The code of the symbol that starts with symbol->ch, reading its second
// character when it may have one.
static int16_t match_symbol(const SPECIAL_SYMBOL *symbol) {
  if (symbol->followers[0].ch == '\0') return symbol->code;
  int ch = next_char();
  for (const FOLLOWER &follower : symbol->followers)
    if (follower.ch != '\0' && follower.ch == ch) return follower.code;
  Ungetc(ch);
  return symbol->code;
}

// Any token that is not a word or a number; NO_TOKEN when the characters
// read make no token and scanning goes on.
static int scan_symbol(int ch) {
  if (ch == QUOTE) return scan_string();
  if (ch == END_OF_FILE) {
    Ungetc(ch);  // every later call finds the end of file again
    return TOKEN_EOF;
  }
  if (ch == '_' || ch == '}') {
    Error(ERR_INVALID_TOKEN);
    return NO_TOKEN;
  }
  const SPECIAL_SYMBOL *symbol = find_special_symbol(ch);
  if (!symbol) {
    Warning(WARN_UNKNOWN_CHARACTER);
    return NO_TOKEN;
  }
  int16_t code = match_symbol(symbol);
  if (code == COMMENT) {
    skip_comment();
    return NO_TOKEN;
  }
  if (code == SECOND_SEMICOLON) {
    Warning(WARN_CONSECUTIVE_SEMICOLON);
    return TOKEN_SEMICOLON;
  }
  return code;
}

int32_t token_serial = 0;

extern "C" int yylex(void) {
  token_serial++;
  for (;;) {
    int ch;
    do {
      while (peek_plain_char() == ' ') take_plain_char();
      ch = next_char();
    } while (is_blank(ch));
    token_line = line;
    token_column = column;
    if (starts_identifier(ch)) return scan_word(ch);
    if (is_digit(ch)) return scan_number(ch);
    int code = scan_symbol(ch);
    if (code != NO_TOKEN) return code;
  }
}
