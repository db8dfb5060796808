// The statement and expression actions are kept as tables of (action
// number, handler), one table per area, and dispatched by looking the
// number up in them: each action is one small named function.
#pragma once

#include <cstdint>

struct ACTION_ENTRY {
  int16_t action_no;
  void (*handler)(const int *lookahead);   // the lookahead token's code
};

// A table of actions: its rows and their count.
struct ACTION_TABLE {
  const ACTION_ENTRY *rows;
  int count;
};

template <int N>
constexpr ACTION_TABLE action_table(const ACTION_ENTRY (&rows)[N]) {
  return ACTION_TABLE{rows, N};
}

// Runs the handler of `action_no` if `table` has one; returns whether it did.
inline bool dispatch_action(ACTION_TABLE table, int action_no, const int *lookahead) {
  for (int i = 0; i < table.count; i++) {
    if (table.rows[i].action_no == action_no) {
      table.rows[i].handler(lookahead);
      return true;
    }
  }
  return false;
}
