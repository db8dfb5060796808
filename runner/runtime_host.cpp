// The host files behind Pascal files: a named file opened as given or inside
// the sandbox folder (--sandbox), and the anonymous files of files without
// a name.
//
// Inside the sandbox a name is walked one part at a time from the sandbox
// folder, each folder opened from the one before with O_NOFOLLOW, so that
// the kernel, not a test of the text, decides where a part leads: an
// absolute name, ".." past the sandbox folder and a symbolic link anywhere
// in the name are refused, and so is a last part that is not a regular file
// (a device, a FIFO, a folder) or, for writing, a file of several links.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime_state.h"

namespace {

[[noreturn]] void cannot_open(const std::string& name, bool reading, const std::string& reason) {
  run_error(RTE_CANNOT_OPEN,
            "cannot open '" + name + "' for " + (reading ? "reading: " : "writing: ") + reason);
}

[[noreturn]] void refused(const std::string& name, bool reading, const char* why) {
  cannot_open(name, reading, std::string("refused by the sandbox: ") + why);
}

std::vector<std::string> parts_of(const std::string& name) {
  std::vector<std::string> parts(1);
  for (char ch : name) {
    if (ch == '/') parts.emplace_back();
    else parts.back().push_back(ch);
  }
  return parts;
}

// The folders of a walk, each opened from the one before; the first is the
// sandbox folder itself, which the walk does not close.
struct WALK {
  std::vector<int> folders;
  explicit WALK(int root) : folders{root} {}
  ~WALK() {
    for (size_t i = 1; i < folders.size(); i++) close(folders[i]);
  }
  int here() const { return folders.back(); }
};

// Why part `part` of the folder `at` could not be opened: a link or a file
// of the wrong kind, else the system's reason `error`.
std::string reason_for(int at, const std::string& part, int error, const char* other_kind) {
  struct stat st;
  if (fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) return "refused by the sandbox: a symbolic link";
    if (other_kind) return std::string("refused by the sandbox: ") + other_kind;
  }
  return std::strerror(error);
}

// Opens the folder part of the name; false at ".." past the sandbox.
bool enter(WALK& walk, const std::string& name, bool reading, const std::string& part) {
  if (part.empty() || part == ".") return true;
  if (part == "..") {
    if (walk.folders.size() == 1) return false;
    close(walk.here());
    walk.folders.pop_back();
    return true;
  }
  int fd = openat(walk.here(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) cannot_open(name, reading, reason_for(walk.here(), part, errno, nullptr));
  walk.folders.push_back(fd);
  return true;
}

// The last part, a regular file: opened without waiting (a FIFO would) and
// emptied for writing only once it is known to be one.
int open_last(WALK& walk, const std::string& name, bool reading, const std::string& part) {
  int flags = (reading ? O_RDONLY : O_WRONLY | O_CREAT) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = openat(walk.here(), part.c_str(), flags, 0666);
  if (fd < 0) cannot_open(name, reading, reason_for(walk.here(), part, errno, "not a regular file"));
  struct stat st;
  const char* wrong = nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) wrong = "not a regular file";
  else if (!reading && st.st_nlink > 1) wrong = "a file of several links";
  if (wrong) {
    close(fd);
    refused(name, reading, wrong);
  }
  if (!reading && ftruncate(fd, 0) != 0) {
    int error = errno;
    close(fd);
    cannot_open(name, reading, std::strerror(error));
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int open_in_sandbox(int root, const std::string& name, bool reading) {
  if (name[0] == '/') refused(name, reading, "an absolute name");
  std::vector<std::string> parts = parts_of(name);
  std::string last = parts.back();
  parts.pop_back();
  WALK walk(root);
  for (const std::string& part : parts)
    if (!enter(walk, name, reading, part)) refused(name, reading, "a name that leads out of its folder");
  if (last == ".." && walk.folders.size() == 1) refused(name, reading, "a name that leads out of its folder");
  if (last.empty() || last == "." || last == "..") refused(name, reading, "not a regular file");
  return open_last(walk, name, reading, last);
}

}  // namespace

FILE* open_named_file(const LIBRARY& lib, const std::string& name, bool reading) {
  FILE* host;
  if (lib.options.sandbox >= 0) {
    int fd = open_in_sandbox(lib.options.sandbox, name, reading);
    host = fdopen(fd, reading ? "rb" : "wb");
    if (!host) close(fd);
  } else {
    host = std::fopen(name.c_str(), reading ? "rb" : "wb");
  }
  if (!host) cannot_open(name, reading, std::strerror(errno));
  return host;
}

// An anonymous file in the folder `at`: made without a name where the file
// system can (O_TMPFILE), else under a fresh name removed at once.
int anonymous_file(int at) {
  int fd = openat(at, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  for (unsigned k = 0; fd < 0 && k < 100; k++) {
    std::string name = "run86-" + std::to_string(getpid()) + "-" + std::to_string(k);
    fd = openat(at, name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) unlinkat(at, name.c_str(), 0);
    else if (errno != EEXIST) break;
  }
  return fd;
}

// The temporary file of a file without a name: in the sandbox folder, else
// in $TMPDIR (else /tmp).
FILE* open_temporary_file(const LIBRARY& lib) {
  int folder = lib.options.sandbox, fd = -1;
  if (folder >= 0) {
    fd = anonymous_file(folder);
  } else {
    const char* tmpdir = std::getenv("TMPDIR");
    folder = open(tmpdir && *tmpdir ? tmpdir : "/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fd = anonymous_file(folder);
      int error = errno;
      close(folder);
      errno = error;
    }
  }
  FILE* host = fd < 0 ? nullptr : fdopen(fd, "w+b");
  if (!host && fd >= 0) close(fd);
  if (!host) run_error(RTE_CANNOT_OPEN, std::string("cannot make a temporary file: ") + std::strerror(errno));
  return host;
}
