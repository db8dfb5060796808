// Runs the generated parse driver on a token stream given as terminal names
// (as the grammar writes them) on the command line. Prints the semantic
// actions in the order the driver calls them, the syntax error call if any,
// and the result of llparse.
#include <cstdio>
#include <cstring>

extern "C" {
int llparse(void);
extern int llstack[];
extern int lltop;
}

static const char *const terminal_names[] = {
  "eof", ";", ".", "PROGRAM", "id", "(", ")", ",", "LABEL", "uinteger",
  "CONST", "=", "string", "ureal", "TYPE", "^", "..", "PACKED", "ARRAY", "[",
  "]", "OF", "RECORD", "END", "SET", "FILE", ":", "CASE", "VAR", "PROCEDURE",
  "FUNCTION", "BEGIN", "GOTO", "WHILE", "DO", "REPEAT", "UNTIL", "FOR", ":=", "IF",
  "THEN", "WITH", "TO", "DOWNTO", "ELSE", ">", "<", ">=", "<=", "<>",
  "IN", "+", "-", "OR", "*", "/", "DIV", "MOD", "AND", "NOT",
  "NIL",
};
enum { TERMINAL_COUNT = sizeof terminal_names / sizeof terminal_names[0] };

static char **tokens;
static int token_count;
static int next_token;

static int token_code(const char *name) {
  for (int code = 0; code < TERMINAL_COUNT; code++)
    if (strcmp(terminal_names[code], name) == 0) return code;
  fprintf(stderr, "unknown terminal %s\n", name);
  return -1;
}

extern "C" int yylex(void) {
  if (next_token >= token_count) return 0;
  return token_code(tokens[next_token++]);
}

extern "C" void llaction(int action_no, int *lookahead) {
  (void)lookahead;
  printf(" %d", action_no);
}

extern "C" int llerror(int X, int *lookahead) {
  printf("\nllerror X=%d lookahead=%d lltop=%d", X, *lookahead, lltop);
  return 0;
}

int main(int argc, char **argv) {
  tokens = argv + 1;
  token_count = argc - 1;
  printf("actions:");
  int result = llparse();
  printf("\nllparse %d\n", result);
  return 0;
}
