// run86 for AFL++'s persistent mode (fuzz/run run86): the text of each test
// case goes through the loader and, when it loads, through the run, as
// run86's main does with the text of the file named on its command line, but
// many cases in one process. Loading and running keep no state between runs:
// each builds its own PROGRAM, machine and library. The step limit is lower
// than that of the triage's replay, which sees all the fuzzing saw.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "loader.h"
#include "run.h"

__AFL_FUZZ_INIT();

int main() {
  // Programs that read INPUT find it empty; what they write is dropped.
  if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout)) return 1;
  __AFL_INIT();
  const unsigned char* buffer = __AFL_FUZZ_TESTCASE_BUF;
  while (__AFL_LOOP(100000)) {
    std::string text(reinterpret_cast<const char*>(buffer), size_t(__AFL_FUZZ_TESTCASE_LEN));
    std::clearerr(stdin);
    try {
      PROGRAM program = load_program(text);
      RUN_OPTIONS options;
      options.step_limit = 10000;
      run_program(program, "fuzz.asm", options);
    } catch (const LOAD_ERROR&) {
      // refused, as run86 refuses it with status 3
    }
  }
  return 0;
}
