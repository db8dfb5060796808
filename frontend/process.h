// Running the compiler and run86: argument vectors only, never a shell, and
// no PATH search (the program is named by its path). A child is killed when
// the front end ends, however it ends (PR_SET_PDEATHSIG).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Notes SIGINT, SIGQUIT, SIGTERM and SIGHUP instead of ending at once,
// passing each on to a running child, and ignores SIGPIPE. A child starts
// with the default action of each.
void catch_signals();
// The last of those signals that came, or 0.
int caught_signal_number();

enum CHILD_OUTCOME { CHILD_NOT_STARTED, CHILD_EXITED, CHILD_SIGNALLED };

struct CHILD_END {
  CHILD_OUTCOME outcome;
  int value;          // errno's value, the exit status or the signal
  int lost = 0;       // errno's value when the relay could not write to the
                      // front end's own output or error stream, or 0
};

// Runs argv[0] with standard input from /dev/null, standard output thrown
// away and standard error written into error_path. After a caught signal no
// child starts (either runner): the end is then CHILD_SIGNALLED with it.
CHILD_END run_captured(const std::vector<std::string> &argv, const std::string &error_path);

// A filter turns a piece of a stream into what is written on; at the end
// of the stream it is called once more with at_end set.
using STREAM_FILTER = std::function<std::string(std::string_view piece, bool at_end)>;

// For each standard stream of the child: a filter through which it passes
// to or from the front end's own stream, or none, so that the child uses
// the front end's stream itself.
struct RELAY {
  STREAM_FILTER input;
  STREAM_FILTER output;
  STREAM_FILTER errors;
};

CHILD_END run_relayed(const std::vector<std::string> &argv, const RELAY &relay);
