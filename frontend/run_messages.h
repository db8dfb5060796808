// The end of a program's run as run86 tells it with --machine-messages
// (one line of tab-separated fields), told again as a message in the form
// of the compiler's: "prog.pas:7: error: division by zero (run-time error
// 200)", in the edition's language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"

// The kinds of run86's field lines, by their word in the second field.
enum RUN_END_KIND { RUN_END_ERROR, RUN_END_FAULT, RUN_END_STEPS, RUN_END_SIGNAL, RUN_END_STATS, RUN_END_COUNT };

struct RUN_END {
  RUN_END_KIND kind = RUN_END_ERROR;
  uint64_t number = 0;  // the run-time error's, the step limit, the signal's; instructions for stats
  int line = 0;         // the Pascal source line, 0 when unknown
  std::string text;     // run86's own words; the seconds for stats
};

// Reads one line of run86's --machine-messages (without its line end);
// false for any other line.
bool parse_run_end(std::string_view line, RUN_END &end);

// The messages that tell the end (not stats): an error naming the source
// line and, where run86's words say more than the edition's text (the
// English edition only, since they are English), a note with them.
std::vector<LISTING_MESSAGE> run_end_messages(const RUN_END &end, bool thai);

// Those messages as the terminal shows them: the error, the source line it
// names (without a caret: run86 knows no column), then the note.
std::string render_run_end(const TERMINAL &terminal, const SOURCE_LINES &source, const RUN_END &end);
