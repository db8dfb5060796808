// The parser generator's entry point: banner, command line and files, then
// the phases in their fixed order, each announced by a progress line; a
// checking phase that found errors ends the run with its own status.
#include <cstdlib>
#include <new>
#include <string>

#include "safe_io.h"

#include "action/action.h"
#include "main/driver.h"
#include "main/tolvane.h"
#include "printab/printab.h"
#include "scanner/scanner.h"
#include "utility/utility.h"

struct PHASE {
  const char *progress;
  void (*run)();
  int status;  // the status when the phase found errors; 0: it checks nothing
};

static const PHASE phases[] = {
    {"process check input grammar .....\n", read_grammar, EXIT_READ_ERRORS},
    {"process completeness .....\n", complete, EXIT_INCOMPLETE},
    {"process empty nonterminal .....\n", empty, 0},
    {"process active nonterminal .....\n", activenonterm, EXIT_INACTIVE},
    {"process reachable symbol .....\n", reachable, EXIT_UNREACHABLE},
    {"process assign code .....\n", assign_code, 0},
    {"process find FIRST .....\n", find_first, 0},
    {"process find FOLLOW .....\n", find_follow, 0},
    {"process find RHS_FIRST .....\n", find_rhsfirst, 0},
};

static int generate(int argc, char **argv) {
  std::string hname;
  fputs("TOLVANE Version 3.0\n", stderr);
  fputs("LL(1) parser generator for grammars with numbered semantic actions\n", stderr);
  openfile(argc, argv, hname, max_top_syntax_stack);
  allocate_str_tab();

  for (const PHASE &phase : phases) {
    fputs(phase.progress, stderr);
    phase.run();
    if (phase.status != 0 && error != 0) return phase.status;
  }
  print_parser(hname.c_str());
  print_header(max_top_syntax_stack);
  if (no_conflict > 0) fprintf(stderr, "* %d conflict(s) * see listing file\n", no_conflict);

  closefiles();
  return EXIT_SUCCESS_STATUS;
}

int main(int argc, char **argv) {
  open_standard_streams();
  try {
    return generate(argc, argv);
  } catch (const std::bad_alloc &) {
    fatal_error(MEMORY_OVERFLOW);
  }
}
