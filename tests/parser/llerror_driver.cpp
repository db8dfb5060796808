// Drives the syntax error report alone, with the error module, a token
// stream given as codes and a syntax stack set from the command line.
//   names                          every token code with its name, one a line
//   report X s1 s2 ... -- t1 t2 ...
//       syntax stack s1 (bottom) to sn (top), lookahead t1, then t2 ... for
//       yylex; calls llerror(X) and prints the listing lines, then the state
//       left: lookahead, syntax stack, the tokens read, the semantic stack top
//       and the error count.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "action1/codegen.h"
#include "error/error.h"
#include "parser/parser.h"
#include "scanner/scanner.h"

int32_t sem_top, sem_save;
extern "C" {
int llstack[151];
int lltop;
}

static char **tokens;
static int token_count, next_token;

// Each token read stands one column further on, so the report's position
// shows which token it was given at.
extern "C" int yylex(void) {
  token_column++;
  if (next_token >= token_count) return 0;
  return atoi(tokens[next_token++]);
}

static int print_names() {
  for (int code = 0; code <= 60; code++) printf("%d %s\n", code, term_name(code));
  return 0;
}

static int report(int argc, char **argv) {
  int X = atoi(argv[2]);
  int i = 3;
  for (; i < argc && strcmp(argv[i], "--") != 0; i++) llstack[++lltop] = atoi(argv[i]);
  tokens = argv + i + 1;
  token_count = i < argc ? argc - i - 1 : 0;
  token_line = 1;   // every token stands on line 1
  int lookahead = yylex();
  sem_save = 3;
  sem_top = 7;
  lst_file = stdout;
  llerror(X, &lookahead);
  printf("lookahead %d, stack", lookahead);
  for (int k = 1; k <= lltop; k++) printf(" %d", llstack[k]);
  printf(", %d tokens read, sem_top %d, %d errors\n", next_token, sem_top, no_error);
  return 0;
}

int main(int argc, char **argv) {
  if (argc >= 2 && strcmp(argv[1], "names") == 0) return print_names();
  if (argc >= 3 && strcmp(argv[1], "report") == 0) return report(argc, argv);
  fprintf(stderr, "usage: llerror_driver names | report X stack... -- tokens...\n");
  return 2;
}
