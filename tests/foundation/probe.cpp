// A probe into the scanner and the diagnostics, built without the driver so
// that the tests can see token codes and call the reports directly.
//   probe scan SOURCE LISTING       prints "code line column" for every token,
//                                   and for three more calls after the end
//   probe diag LISTING COMMAND...   runs the commands in order:
//                                   @L:C   sets the token position
//                                   E:n  E1:n:text  W:n  W1:n:text  F:n
//                                   and prints "errors N warning W" at the end
//   probe push LISTING              pushes three characters back
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "error/error.h"
#include "scanner/scanner.h"

static FILE *open_or_die(const char *name, const char *mode) {
  FILE *f = fopen(name, mode);
  if (!f) {
    perror(name);
    exit(100);
  }
  return f;
}

static int scan(const char *source) {
  src_file = open_or_die(source, "r");
  int code;
  do {
    code = yylex();
    printf("%d %d %d\n", code, token_line, token_column);
  } while (code != 0);
  for (int i = 0; i < 3; i++) printf("%d %d %d\n", yylex(), token_line, token_column);
  return 0;
}

// "E1:28:FOO" gives the number 28 and the text "FOO".
static int number_of(const char *command, const char **text) {
  const char *colon = strchr(command, ':');
  char *end = nullptr;
  int n = static_cast<int>(strtol(colon + 1, &end, 10));
  *text = *end == ':' ? end + 1 : "";
  return n;
}

static void run_command(const char *command) {
  const char *text;
  int n = number_of(command, &text);
  if (command[0] == '@') {
    token_line = static_cast<int16_t>(atoi(command + 1));
    token_column = static_cast<int16_t>(n);
  } else if (strncmp(command, "E1:", 3) == 0) {
    Error1(n, text);
  } else if (strncmp(command, "E:", 2) == 0) {
    Error(n);
  } else if (strncmp(command, "W1:", 3) == 0) {
    Warning1(n, text);
  } else if (strncmp(command, "W:", 2) == 0) {
    Warning(n);
  } else if (strncmp(command, "F:", 2) == 0) {
    FatalError(n);
  }
}

int main(int argc, char *argv[]) {
  if (argc < 3) return 100;
  bool scanning = strcmp(argv[1], "scan") == 0;
  lst_file = open_or_die(argv[scanning ? 3 : 2], "w");
  if (scanning) return scan(argv[2]);
  if (strcmp(argv[1], "push") == 0) {
    for (int i = 0; i < 3; i++) Ungetc('x');
    return 0;
  }
  for (int i = 3; i < argc; i++) run_command(argv[i]);
  printf("errors %d warning %d\n", no_error, no_warning);
  return 0;
}
