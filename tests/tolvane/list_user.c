/* What the generated parse driver needs from its user, for the grammar of
   list.grm: a scanner over the text of the first argument, the actions and
   the syntax error routine, each printing what it is given. With a second
   argument "underflow", action 2 empties the syntax stack. */
#include <stdio.h>
#include <string.h>

#include "llparse.h"

extern int llparse(void);
extern int llstack[];
extern int lltop;

static const char *text = "";
static int underflow = 0;

int yylex(void) {
  while (*text == ' ') ++text;
  switch (*text ? *text++ : 0) {
    case 0: --text; return LL_EOF;
    case ',': return COMMA;
    case '(': return LP;
    case ')': return RP;
    case 'x': return 99; /* a code the grammar does not know */
    default: return NUM;
  }
}

void llaction(int action_no, int *lookahead) {
  printf("action %d %d\n", action_no, *lookahead);
  if (action_no == 2 && underflow) lltop = 0;
}

int llerror(int X, int *lookahead) {
  printf("error %d %d\n", X, *lookahead);
#ifdef LLRECOVER
  /* go on without the symbol that did not match */
  if (lltop > 0) --lltop;
#endif
  return 0;
}

int main(int argc, char **argv) {
  int result;
  setvbuf(stdout, NULL, _IONBF, 0); /* keep the order with standard error */
  if (argc > 1) text = argv[1];
  underflow = argc > 2 && strcmp(argv[2], "underflow") == 0;
  result = llparse();
  printf("result %d\n", result);
  return 0;
}
