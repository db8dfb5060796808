// run86 in the page: OUTPUT unbuffered, so that each write of the program
// reaches the page when it is made, as on a terminal, and a program that
// writes and then never ends shows what it wrote before it is stopped.
#include <cstdio>

namespace {

struct UNBUFFERED_OUTPUT {
  UNBUFFERED_OUTPUT() { std::setvbuf(stdout, nullptr, _IONBF, 0); }
};

const UNBUFFERED_OUTPUT unbuffered_output;

}  // namespace
