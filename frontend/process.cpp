// Child processes with fork and execve. A signal that asks the front end to
// stop is noted and passed on to the running child, so that the front end
// ends after the child, through its own clean-up; a child dies with the
// front end all the same (PR_SET_PDEATHSIG), also when it is killed.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "safe_io.h"

extern char **environ;

namespace {

// The child being waited for, and the last signal that asked the front end
// to stop; both are written by the signal handlers.
volatile sig_atomic_t running_child = 0;
volatile sig_atomic_t caught_signal = 0;

void pass_signal_on(int signal_number) {
  caught_signal = signal_number;
  if (running_child > 0) kill(running_child, signal_number);
}

struct SIGNAL_RULE {
  int number;
  void (*handler)(int);
};

// Each is passed on to the child: a signal sent to the front end alone (by
// kill or timeout) must end the child too; the terminal's interrupt and quit
// keys reach the child twice, which ends it all the same.
const SIGNAL_RULE signal_rules[] = {
    {SIGINT, pass_signal_on},  {SIGQUIT, pass_signal_on}, {SIGPIPE, SIG_IGN},
    {SIGTERM, pass_signal_on}, {SIGHUP, pass_signal_on},
};

// The child could not become the program: errno's value goes to the front
// end through report_fd.
[[noreturn]] void report_start_failure(int report_fd) {
  int error = errno;
  ssize_t ignored = write(report_fd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// In the child, between fork and exec: it dies with the front end, takes
// fds[i] (when not -1) as its descriptor i and the default action of every
// signal the front end handles.
[[noreturn]] void become_child(char *const arguments[], const int fds[3], int report_fd, pid_t front_end) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != front_end) _exit(127);  // it ended before the line above
  for (int target = 0; target < 3; target++) {
    if (fds[target] < 0) continue;
    bool moved = fds[target] == target ? fcntl(target, F_SETFD, 0) == 0 : dup2(fds[target], target) == target;
    if (!moved) report_start_failure(report_fd);
  }
  sigset_t empty;
  sigemptyset(&empty);
  for (const SIGNAL_RULE &rule : signal_rules) signal(rule.number, SIG_DFL);
  sigprocmask(SIG_SETMASK, &empty, nullptr);
  execve(arguments[0], arguments, environ);
  report_start_failure(report_fd);
}

// Starts argv[0]; fds[i], when not -1, becomes the child's descriptor i.
// -1 with errno's value in error when it cannot start.
pid_t spawn(const std::vector<std::string> &argv, const int fds[3], int &error) {
  std::vector<char *> arguments;
  for (const std::string &argument : argv) arguments.push_back(const_cast<char *>(argument.c_str()));
  arguments.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) < 0) {
    error = errno;
    return -1;
  }
  pid_t front_end = getpid();
  pid_t pid = fork();
  if (pid == 0) become_child(arguments.data(), fds, report[1], front_end);
  error = errno;
  close(report[1]);
  int child_error = 0;
  ssize_t got = 0;
  if (pid > 0) {
    do got = read(report[0], &child_error, sizeof child_error); while (got < 0 && errno == EINTR);
  }
  close(report[0]);
  if (pid < 0) return -1;
  if (got == sizeof child_error) {  // it could not exec
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) continue;
    error = child_error;
    return -1;
  }
  running_child = pid;
  if (caught_signal) kill(pid, caught_signal);  // it came while the child was being started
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

// One stream between the front end and the child: bytes read from `from`
// pass through the filter and are written to `to`.
struct PUMP {
  int from;
  int to;
  const STREAM_FILTER *filter;
  std::string pending;  // filtered, not yet written (only toward the child)
  bool reading;
  int lost = 0;         // errno's value of a failed write to `to`, or 0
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

// Toward the front end's own output: written at once, blocking. When that
// output fails, the pipe is closed, so that the child sees a broken pipe.
void pump_out(PUMP &pump) {
  bool more = read_some(pump);
  if (!write_all(pump.to, pump.pending, pump.lost) || !more) close_fd(pump.from);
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
  CHILD_END end = wait_for(pid);
  end.lost = output.lost ? output.lost : errors.lost;
  return end;
}
