// The parser generator's run state, its command line and prompts, the four
// files, and the two ways a run ends on a fault: too many errors and a fatal
// error.
#include "main/driver.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "safe_io.h"

#include "main/tolvane.h"
#include "scanner/scanner.h"

// Turns the command line and prompt answers into four open streams and two sizes, which the later
// phases read through globals. openfile has to come first, because main calls allocate_str_tab
// right after it and max_str may change there. Bad input ends the process at once through bad_use,
// whereas accumulate_error lets a phase carry on and leaves its count in error for main to test.
FILE *f1 = nullptr;
FILE *f2 = nullptr;
FILE *f3 = nullptr;
FILE *f4 = nullptr;

int error = 0;
int no_conflict = 0;
int max_str = 2048;
int max_top_syntax_stack = 150;

enum { ERROR_LIMIT = 100, MAX_PROMPTED_NAME = 62, MAX_SIZE_ANSWER = 32767 };

static const char *const usage_text[] = {
    "use tolvane [-s] [-t] [grammar file] [header file] [parser file] [listing file]\n",
    "EBNF FOR INPUT GRAMMAR:\n\n",
    "    <grammar> ::= { <nonterminal> ':' <rhs> '.' } { <alias> }\n",
    "    <rhs> ::= <symbol> { <symbol> } | '@'\n",
    "              | <rhs> '|' <rhs>\n",
    "    <alias> ::= '$' { <terminal> <alias name> | <nonterminal> <alias name> }\n",
    "    <alias name> ::= <term1 char> { <term1 char> } \n",
    "                     | '\"' <term2 char> { <term2 char> } '\"'\n",
    "    <symbol> ::= <nonterminal> | <terminal> | <action>\n",
    "    <nonterminal> ::= '<' <non char> { <non char> } '>'\n",
    "    <terminal> ::= <term1 char> { <term1 char> } \n",
    "                   | '\"' <term2 char> { <term2 char> } '\"'\n",
    "    <action>   ::= '#' <digit> { <digit> }\n",
    "    <non char> ::= any character except '>' or newline\n",
    "    <term1 char> ::= any character except '<' '>' ':' '|' '.' '\"' '@' '/' '#'\n",
    "                     '$' or white space\n",
    "    <term2 char> ::= any character or '\"\"' except '\"' or white space\n",
    "    <digit> ::= 0 | 1 | ... | 9\n",
    "Remark: white space is blank, tab or newline\n",
    "        <comment> ::= '/' any character '/'\n",
};

void help() {
  for (const char *line : usage_text) fputs(line, stderr);
}

// Sets one flag and leaves the other alone; for other text it returns 0 and changes nothing, so
// openfile can try it on a file name.
int options(const char *arg, int *s, int *t) {
  if (strcmp(arg, "-s") == 0) {
    *s = 1;
    return 1;
  }
  if (strcmp(arg, "-t") == 0) {
    *t = 1;
    return 1;
  }
  return 0;
}

/*
** Errors
*/

void accumulate_error() {
  // Tested before counting, so error stops at 100 and the 101st call ends the run.
  if (error < ERROR_LIMIT) {
    ++error;
    return;
  }
  fprintf(stderr, "Number of error greater than %d tolvane terminate", ERROR_LIMIT);
  exit(EXIT_TOO_MANY_ERRORS);
}

// Indexed by FATAL_CODE, so the order must match that enum: MEMORY_OVERFLOW, 4, picks message
// (28).
static const char *const fatal_message[] = {
    "(24) Name table overflow (see -t option)",
    "(25) Stack underflow",
    "(26) Stack overflow",
    "(27) Integer overflow",
    "(28) Memory overflow",
};

void fatal_error(int code) {
  fprintf(stderr, "* fatal error * :line %d :column %d %s\n", token_line, token_column,
          fatal_message[code]);
  exit(EXIT_FATAL);
}

[[noreturn]] static void bad_use(const char *format, const char *text) {
  // format must take exactly one string; callers with a fixed message pass "%s" and give the
  // message as text.
  fprintf(stderr, format, text);
  exit(EXIT_BAD_USE);
}

/*
** Prompts
*/

// One whitespace-delimited word of standard input; false at end of input.
static bool read_word(std::string &word) {
  int c;
  word.clear();
  do c = getchar();
  while (c != EOF && isspace(c));
  // The white space ending a word is consumed too, so "200 4096" on one line answers two prompts
  // in turn.
  for (; c != EOF && !isspace(c); c = getchar()) word += char(c);
  return !word.empty();
}

// A size answer: a decimal number from 1 to 32767, nothing else.
static int read_size(const char *prompt, const char *what) {
  std::string word;
  fputs(prompt, stderr);
  // The result can be ignored: at end of input the word is empty and fails the *text test below.
  read_word(word);
  const char *text = word.c_str();
  char *end = nullptr;
  errno = 0;
  long size = strtol(text, &end, 10);
  // *end refuses trailing characters as in "12x", and errno refuses a value too big for long.
  bool number = *text != '\0' && *end == '\0' && errno == 0;
  if (!number || size < 1 || size > MAX_SIZE_ANSWER) {
    fprintf(stderr, "%s must be a number from 1 to %d : ", what, MAX_SIZE_ANSWER);
    bad_use("%s\n", text);
  }
  return int(size);
}

static std::string read_grammar_name() {
  std::string name;
  help();
  fputs("GRAMMAR FILE:", stderr);
  if (!read_word(name)) bad_use("%s", "no grammar file name given\n");
  if (name.size() > MAX_PROMPTED_NAME)
    bad_use("grammar file name longer than 62 characters : %s\n", name.c_str());
  return name;
}

/*
** Command line and files
*/

enum FILE_ROLE { GRAMMAR_FILE, HEADER_FILE, PARSER_FILE, LISTING_FILE, FILE_ROLES };

// The names the four files were opened by, for the messages about them.
static std::string file_name[FILE_ROLES] = {"", "llparse.h", "llparse.c", "tolvane.lst"};

// Never returns null; message needs one %s for the file name.
static FILE *open_or_stop(const std::string &name, const char *mode, const char *message) {
  FILE *f = fopen(name.c_str(), mode);
  if (!f) bad_use(message, name.c_str());
  return f;
}

void openfile(int argc, char **argv, std::string &hname, int &max_top_syntax_stack) {
  int s = 0, t = 0;
  int first = 1;  // the first file name's position
  if (argc > 1 && options(argv[1], &s, &t)) {
    first = 2;
    if (argc > 2 && options(argv[2], &s, &t)) first = 3;
  }
  int names = argc - first;
  if (names > FILE_ROLES) bad_use("%s", usage_text[0]);

  std::string *name = file_name;
  for (int k = 0; k < names; ++k) name[k] = argv[first + k];

  if (s) max_top_syntax_stack = read_size("STACK SIZE:", "stack size");
  if (t) max_str = read_size("TABLE SIZE:", "table size");
  if (names == 0) name[GRAMMAR_FILE] = read_grammar_name();

  f1 = open_or_stop(name[GRAMMAR_FILE], "r", "can not open grammar file : %s\n");
  f2 = open_or_stop(name[PARSER_FILE], "w", "can not open parser file : %s\n");
  f3 = open_or_stop(name[LISTING_FILE], "w", "can not open listing file : %s\n");
  f4 = open_or_stop(name[HEADER_FILE], "w", "can not open header file : %s\n");

  fprintf(stderr, "HEADER FILE: %s\n", name[HEADER_FILE].c_str());
  fprintf(stderr, "PARSER FILE: %s\n", name[PARSER_FILE].c_str());
  fprintf(stderr, "LISTING FILE: %s\n", name[LISTING_FILE].c_str());
  hname = name[HEADER_FILE];
}

void grammar_read_failure(int error_number) {
  fprintf(stderr, "can not read grammar file : %s: %s\n", file_name[GRAMMAR_FILE].c_str(),
          strerror(error_number));
  exit(EXIT_BAD_USE);
}

struct OUTPUT_FILE {
  FILE **stream;
  FILE_ROLE role;
  const char *what;
};

// errno's value for what the stream lost (its close included), or 0.
static int close_lost(FILE *f) {
  bool lost = ferror(f) != 0;
  errno = 0;
  if (fclose(f) != 0) return errno ? errno : EIO;
  return lost ? EIO : 0;
}

void closefiles() {
  static const OUTPUT_FILE outputs[] = {
      {&f2, PARSER_FILE, "parser"}, {&f3, LISTING_FILE, "listing"}, {&f4, HEADER_FILE, "header"}};
  fclose(f1);
  for (const OUTPUT_FILE &output : outputs) {
    int lost = close_lost(*output.stream);
    *output.stream = nullptr;
    if (lost != 0) {
      fprintf(stderr, "can not write %s file : %s: %s\n", output.what, file_name[output.role].c_str(),
              strerror(lost));
      exit(EXIT_BAD_USE);
    }
  }
  int lost;
  if (!close_standard_output(lost)) {
    fprintf(stderr, "can not write standard output : %s\n", strerror(lost));
    exit(EXIT_BAD_USE);
  }
}
