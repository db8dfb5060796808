// Keeps an action from reading a token value that is not there. An action
// that stands right before an identifier, a number or a string in the grammar
// reads that token's value from yylval. When the lookahead is some other token
// the program is wrong at this point and the driver reports the syntax error
// right after the action, but yylval then holds a value of another kind (a
// number where text is wanted, or nothing at the end of the file), so the
// action must not run.
#include "action1/action_guard.h"

#include <cstdint>

struct VALUE_ACTION {
  int16_t action_no;
  int16_t token;      // the token whose value the action reads
};

// Made from the grammar at build time.
static constexpr VALUE_ACTION value_actions[] = {
#include "value_actions.inc"
};

// Action numbers of the grammar lie below this; the value tokens' codes
// below 16.
constexpr int ACTION_NUMBERS = 2048;
constexpr int VALUE_TOKEN_LIMIT = 16;

// For each action number, the set of tokens whose value it reads (one bit a
// token code); empty for an action that reads no value.
struct VALUE_TOKENS {
  uint16_t tokens[ACTION_NUMBERS];
};

static constexpr VALUE_TOKENS make_value_tokens() {
  VALUE_TOKENS index{};
  for (const VALUE_ACTION &entry : value_actions) {
    if (entry.token >= VALUE_TOKEN_LIMIT)
      throw "a value token's code must lie below 16";
    index.tokens[entry.action_no] |= static_cast<uint16_t>(1u << entry.token);
  }
  return index;
}

static constexpr VALUE_TOKENS value_tokens = make_value_tokens();

bool action_fits_lookahead(int action_no, int lookahead) {
  if (action_no < 0 || action_no >= ACTION_NUMBERS)
    return true;
  uint16_t wanted = value_tokens.tokens[action_no];
  if (wanted == 0)
    return true;
  return lookahead >= 0 && lookahead < VALUE_TOKEN_LIMIT && (wanted >> lookahead & 1u) != 0;
}
