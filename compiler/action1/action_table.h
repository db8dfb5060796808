// The statement and expression actions are kept as tables of (action
// number, handler), one table per area, and dispatched by looking the
// number up in them: each action is one small named function. Each table
// has an index by action number made at compile time, so a dispatch is one
// look-up however many rows the tables have.
#pragma once

#include <cstdint>

struct ACTION_ENTRY {
  int16_t action_no;
  void (*handler)(const int *lookahead);   // the lookahead token's code
};

// Action numbers of the grammar lie below this.
constexpr int ACTION_NO_LIMIT = 2048;

// For each action number, its row in one table plus one; 0 when the table
// has no row for it.
struct ACTION_INDEX {
  uint8_t row_plus_one[ACTION_NO_LIMIT];
};

// The index of `rows`; a number outside 0 .. ACTION_NO_LIMIT - 1 does not
// compile.
template <int N>
constexpr ACTION_INDEX make_action_index(const ACTION_ENTRY (&rows)[N]) {
  static_assert(N < 256, "an action table holds at most 255 rows");
  ACTION_INDEX index{};
  for (int i = 0; i < N; i++)
    index.row_plus_one[rows[i].action_no] = static_cast<uint8_t>(i + 1);
  return index;
}

// A table of actions: its rows and their index.
struct ACTION_TABLE {
  const ACTION_ENTRY *rows;
  const ACTION_INDEX *index;
};

// Runs the handler of `action_no` if `table` has one; returns whether it did.
inline bool dispatch_action(ACTION_TABLE table, int action_no, const int *lookahead) {
  if (action_no < 0 || action_no >= ACTION_NO_LIMIT)
    return false;
  int slot = table.index->row_plus_one[action_no];
  if (slot == 0)
    return false;
  table.rows[slot - 1].handler(lookahead);
  return true;
}
