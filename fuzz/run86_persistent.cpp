// run86 for AFL++'s persistent mode (fuzz/run run86): the text of each test
// case goes through the loader and, when it loads, through the run, as
// run86's main does with the text of the file named on its command line, but
// many cases in one process. Loading and running keep no state between runs:
// each builds its own PROGRAM, machine and library. The step limit is lower
// than that of the triage's replay, which sees all the fuzzing saw.
//
// A mutated program may name any file with ASSIGN: every run is sandboxed
// in the folder "sandbox" of the working directory, as the replay's
// --sandbox is, with its output bounded, and the folder is emptied after
// each run, so that nothing is made outside it and nothing piles up in it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "loader.h"
#include "run.h"

__AFL_FUZZ_INIT();

namespace {

constexpr const char* SANDBOX = "sandbox";
constexpr uint64_t MAX_OUTPUT = 1 << 20;

bool is_dot_entry(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// Removes every file the last run left in the folder `fd`.
void empty_folder(int fd) {
  int copy = dup(fd);
  DIR* d = copy < 0 ? nullptr : fdopendir(copy);
  if (!d) {
    if (copy >= 0) close(copy);
    return;
  }
  rewinddir(d);  // the copy shares the position the last walk left at the end
  while (dirent* e = readdir(d))
    if (!is_dot_entry(e->d_name)) unlinkat(fd, e->d_name, 0);
  closedir(d);
}

}  // namespace

int main() {
  // Programs that read INPUT find it empty; what they write is dropped.
  if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout)) return 1;
  mkdir(SANDBOX, 0700);
  int sandbox = open(SANDBOX, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (sandbox < 0) {
    std::perror(SANDBOX);
    return 1;
  }
  __AFL_INIT();
  const unsigned char* buffer = __AFL_FUZZ_TESTCASE_BUF;
  while (__AFL_LOOP(100000)) {
    std::string text(reinterpret_cast<const char*>(buffer), size_t(__AFL_FUZZ_TESTCASE_LEN));
    std::clearerr(stdin);
    try {
      PROGRAM program = load_program(text);
      RUN_OPTIONS options;
      options.step_limit = 10000;
      options.sandbox = sandbox;
      options.max_output = MAX_OUTPUT;
      run_program(program, "fuzz.asm", options);
    } catch (const LOAD_ERROR&) {
      // refused, as run86 refuses it with status 3
    }
    empty_folder(sandbox);
  }
  return 0;
}
