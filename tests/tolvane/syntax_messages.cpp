// The grammar reader's syntax error report for every symbol that can stand on
// top of its syntax stack, including those that the reader's own tables never
// leave there with a wrong lookahead (<aliases>, <alternatives>, <rule>,
// <symbol>, an action, and the empty stack). Each report counts one error,
// prints one line and skips to the end of the statement.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "main/tolvane.h"
#include "parser/llparse.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

struct CASE {
  int x;          // symbol on top of the stack
  int depth;      // entries on the stack
  int lookahead;  // token code
  const char *line;
};

static const CASE cases[] = {
    {2, 1, 3, "* error * :line 3 :column 4 (08) Expected : But found .\n"},
    {5, 1, 0, "* error * :line 3 :column 4 (08) Expected terminal or alias name But found eof\n"},
    {1, 1, 8, "* error * :line 3 :column 4 (08) Expected nonterminal But found $\n"},
    {9, 1, 3, "* error * :line: 3 :column 4 (09) Expected nonterminal $ or eof\n"},
    {10, 1, 3, "* error * :line: 3 :column 4 (09) Expected nonterminal $ or eof\n"},
    {11, 1, 3, "* error * :line: 3 :column 4 (10) Expected $ or eof\n"},
    {12, 1, 3, "* error * :line: 3 :column 4 (15) Syntax error\n"},
    {13, 1, 3, "* error * :line: 3 :column 4 (11) Expected nonterminal terminal action or @\n"},
    {14, 1, 3, "* error * :line: 3 :column 4 (11) Expected nonterminal terminal action or @\n"},
    {15, 1, 3, "* error * :line: 3 :column 4 (12) Expected | or .\n"},
    {16, 1, 3, "* error * :line: 3 :column 4 (11) Expected nonterminal terminal action or @\n"},
    {17, 1, 3, "* error * :line: 3 :column 4 (13) Expected nonterminal terminal action @ | or .\n"},
    {18, 1, 3, "* error * :line: 3 :column 4 (14) Expected nonterminal terminal or eof\n"},
    {19, 1, 3, "* error * :line: 3 :column 4 (15) Syntax error\n"},
    {13, 0, 3, "* error * :line: 3 :column 4 (16) Syntax error can not continue\n"},
    {2, 0, 3, "* error * :line: 3 :column 4 (16) Syntax error can not continue\n"},
};

// The report's console line, read back from a temporary standard error.
static std::string report(const CASE &c, FILE *console) {
  rewind(console);
  if (ftruncate(fileno(console), 0) != 0) return "";
  token_line = 3;
  token_column = 4;
  lltop = c.depth;
  llstack[1] = c.x;
  int lookahead = c.lookahead;
  llerror(c.x, &lookahead);
  fflush(stderr);
  char text[200] = "";
  rewind(console);
  size_t n = fread(text, 1, sizeof text - 1, console);
  text[n] = '\0';
  return text;
}

int main() {
  FILE *console = tmpfile();
  FILE *saved = fdopen(dup(fileno(stderr)), "w");
  f1 = tmpfile();  // the grammar file: empty, so skipping ends at once
  dup2(fileno(console), fileno(stderr));
  int failed = 0, k = 0;
  for (const CASE &c : cases) {
    ++k;
    std::string line = report(c, console);
    if (line != c.line) {
      fprintf(saved, "FAIL: case %d: got \"%s\", expected \"%s\"\n", k, line.c_str(), c.line);
      failed = 1;
    }
    if (lltop != 0) {
      fprintf(saved, "FAIL: case %d: stack not emptied\n", k);
      failed = 1;
    }
  }
  if (error != int(sizeof cases / sizeof cases[0])) {
    fprintf(saved, "FAIL: %d errors counted\n", error);
    failed = 1;
  }
  if (!failed) fprintf(saved, "passed: %d syntax error reports\n", k);
  return failed;
}
