// Child processes with posix_spawn. A signal that asks the front end to
// stop is noted (and SIGTERM and SIGHUP are passed on to the running child),
// so that the front end ends after the child, through its own clean-up.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char **environ;

namespace {

// The child being waited for, and the last signal that asked the front end
// to stop; both are written by the signal handlers.
volatile sig_atomic_t running_child = 0;
volatile sig_atomic_t caught_signal = 0;

void note_signal(int signal_number) { caught_signal = signal_number; }

void pass_signal_on(int signal_number) {
  caught_signal = signal_number;
  if (running_child > 0) kill(running_child, signal_number);
}

struct SIGNAL_RULE {
  int number;
  void (*handler)(int);
};

// The terminal sends its interrupt and quit keys to the child as well;
// SIGTERM and SIGHUP are passed on to it.
const SIGNAL_RULE signal_rules[] = {
    {SIGINT, note_signal},     {SIGQUIT, note_signal}, {SIGPIPE, SIG_IGN},
    {SIGTERM, pass_signal_on}, {SIGHUP, pass_signal_on},
};

// Starts argv[0]; fds[i], when not -1, becomes the child's descriptor i.
pid_t spawn(const std::vector<std::string> &argv, const int fds[3], int &error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int target = 0; target < 3; target++)
    if (fds[target] >= 0) posix_spawn_file_actions_adddup2(&actions, fds[target], target);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (const SIGNAL_RULE &rule : signal_rules) sigaddset(&defaults, rule.number);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char *> arguments;
  for (const std::string &argument : argv) arguments.push_back(const_cast<char *>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = -1;
  error = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  running_child = pid;
  if (caught_signal) kill(pid, SIGTERM);  // it came while the child was being started
  return pid;
}

CHILD_END wait_for(pid_t pid) {
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return {CHILD_NOT_STARTED, errno};
  running_child = 0;
  if (WIFSIGNALED(status)) return {CHILD_SIGNALLED, WTERMSIG(status)};
  return {CHILD_EXITED, WEXITSTATUS(status)};
}

void close_fd(int &fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Writes all of bytes to a blocking descriptor; false when it is closed.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(done);
  }
  return true;
}

// One stream between the front end and the child: bytes read from `from`
// pass through the filter and are written to `to`.
struct PUMP {
  int from;
  int to;
  const STREAM_FILTER *filter;
  std::string pending;  // filtered, not yet written (only toward the child)
  bool reading;
};

// Reads once from the pump's source; false at its end.
bool read_some(PUMP &pump) {
  char buffer[65536];
  ssize_t got;
  do got = read(pump.from, buffer, sizeof buffer); while (got < 0 && errno == EINTR);
  bool more = got > 0;
  pump.pending += (*pump.filter)(std::string_view(buffer, more ? got : 0), !more);
  return more;
}

// Toward the front end's own output: written at once, blocking.
void pump_out(PUMP &pump) {
  bool more = read_some(pump);
  if (!write_all(pump.to, pump.pending) || !more) close_fd(pump.from);  // closing makes the child see a broken pipe
  pump.pending.clear();
}

// Toward the child: written when its pipe has room.
void pump_in(PUMP &pump) {
  ssize_t done = write(pump.to, pump.pending.data(), pump.pending.size());
  if (done > 0) pump.pending.erase(0, done);
  if (done < 0 && errno != EINTR && errno != EAGAIN) {
    pump.pending.clear();
    pump.reading = false;
  }
  if (pump.pending.empty() && !pump.reading) close_fd(pump.to);
}

void relay_streams(PUMP &input, PUMP &output, PUMP &errors) {
  while (output.from >= 0 || errors.from >= 0) {
    struct pollfd watched[4];
    PUMP *owners[4];
    bool toward_child[4];
    nfds_t count = 0;
    auto watch = [&](int fd, short events, PUMP &pump, bool inward) {
      watched[count] = {fd, events, 0};
      owners[count] = &pump;
      toward_child[count++] = inward;
    };
    if (input.to >= 0 && input.reading && input.pending.empty()) watch(input.from, POLLIN, input, false);
    if (input.to >= 0 && !input.pending.empty()) watch(input.to, POLLOUT, input, true);
    if (output.from >= 0) watch(output.from, POLLIN, output, false);
    if (errors.from >= 0) watch(errors.from, POLLIN, errors, false);
    if (poll(watched, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (nfds_t i = 0; i < count; i++) {
      if (watched[i].revents == 0) continue;
      PUMP &pump = *owners[i];
      if (toward_child[i])
        pump_in(pump);
      else if (&pump == &input) {
        input.reading = read_some(input);
        pump_in(input);
      } else
        pump_out(pump);
    }
  }
}

}  // namespace

void catch_signals() {
  for (const SIGNAL_RULE &rule : signal_rules) {
    struct sigaction action = {};
    action.sa_handler = rule.handler;
    sigemptyset(&action.sa_mask);
    sigaction(rule.number, &action, nullptr);
  }
}

int caught_signal_number() { return caught_signal; }

void open_standard_streams() {
  for (int fd = 0; fd < 3; fd++)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) return;
}

CHILD_END run_captured(const std::vector<std::string> &argv, const std::string &error_path) {
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int null_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int errors = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (null_in < 0 || null_out < 0 || errors < 0) {
    int error = errno;
    close_fd(null_in), close_fd(null_out), close_fd(errors);
    return {CHILD_NOT_STARTED, error};
  }
  if (caught_signal) return {CHILD_SIGNALLED, caught_signal};
  int fds[3] = {null_in, null_out, errors};
  int error;
  pid_t pid = spawn(argv, fds, error);
  close_fd(null_in), close_fd(null_out), close_fd(errors);
  if (pid < 0) return {CHILD_NOT_STARTED, error};
  return wait_for(pid);
}

CHILD_END run_relayed(const std::vector<std::string> &argv, const RELAY &relay) {
  int pipes[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  const STREAM_FILTER *filters[3] = {&relay.input, &relay.output, &relay.errors};
  int fds[3] = {-1, -1, -1};
  for (int stream = 0; stream < 3; stream++) {
    if (!*filters[stream]) continue;
    if (pipe2(pipes[stream], O_CLOEXEC) < 0) {
      int error = errno;
      for (auto &pair : pipes) close_fd(pair[0]), close_fd(pair[1]);
      return {CHILD_NOT_STARTED, error};
    }
    fds[stream] = pipes[stream][stream == 0 ? 0 : 1];  // the child's end
  }
  int error;
  pid_t pid = caught_signal ? -1 : spawn(argv, fds, error);
  for (int stream = 0; stream < 3; stream++) close_fd(pipes[stream][stream == 0 ? 0 : 1]);
  if (pid < 0) {
    for (auto &pair : pipes) close_fd(pair[0]), close_fd(pair[1]);
    return caught_signal ? CHILD_END{CHILD_SIGNALLED, caught_signal} : CHILD_END{CHILD_NOT_STARTED, error};
  }
  if (pipes[0][1] >= 0) fcntl(pipes[0][1], F_SETFL, O_NONBLOCK);
  PUMP input{0, pipes[0][1], filters[0], "", pipes[0][1] >= 0};
  PUMP output{pipes[1][0], 1, filters[1], "", true};
  PUMP errors{pipes[2][0], 2, filters[2], "", true};
  relay_streams(input, output, errors);
  close_fd(input.to), close_fd(output.from), close_fd(errors.from);
  return wait_for(pid);
}
