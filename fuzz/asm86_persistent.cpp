// asm86 for AFL++'s persistent mode (fuzz/run asm86): the text of each test
// case is linked with the run-time library's texts and assembled, as asm86's
// main does with the text of the file named on its command line, but many
// cases in one process; the .EXE bytes are dropped. Linking and assembling
// keep no state between cases: each builds its own PROGRAM and bytes.
#include <unistd.h>  // read(), which AFL's test case macros call

#include <string>
#include <vector>

#include "assemble.h"
#include "library.h"
#include "loader.h"

__AFL_FUZZ_INIT();

int main() {
  std::vector<std::string> texts(1);
  for (const LIBRARY_TEXT& t : library_texts()) texts.push_back(t.text);
  __AFL_INIT();
  const unsigned char* buffer = __AFL_FUZZ_TESTCASE_BUF;
  while (__AFL_LOOP(100000)) {
    texts[0].assign(reinterpret_cast<const char*>(buffer), size_t(__AFL_FUZZ_TESTCASE_LEN));
    try {
      assemble(link_program(texts));
    } catch (const LOAD_ERROR&) {
      // refused by the reader, as asm86 refuses it with status 3
    } catch (const ASSEMBLE_ERROR&) {
      // refused by the encoder, status 3 too
    }
  }
  return 0;
}
