// Keeps an action from reading a token value that is not there. An action
// that stands right before an identifier, a number or a string in the grammar
// reads that token's value from yylval. When the lookahead is some other token
// the program is wrong at this point and the driver reports the syntax error
// right after the action, but yylval then holds a value of another kind (a
// number where text is wanted, or nothing at the end of the file), so the
// action must not run.
#include "parser/parser.h"

#include <cstdint>

struct VALUE_ACTION {
  int16_t action_no;
  int16_t token;      // the token whose value the action reads
};

// Made from the grammar at build time.
static const VALUE_ACTION value_actions[] = {
#include "value_actions.inc"
};

bool action_fits_lookahead(int action_no, int lookahead) {
  bool reads_value = false;
  for (const VALUE_ACTION &entry : value_actions) {
    if (entry.action_no != action_no) continue;
    if (entry.token == lookahead) return true;
    reads_value = true;
  }
  return !reads_value;
}
