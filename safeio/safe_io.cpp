// Standard streams, file identity, limited reading and replacing writes.
#include "safe_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

void open_standard_streams() {
  for (int fd = 0; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor is this one, the lower ones being open.
    if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd) return;
  }
}

static bool same_regular(const struct stat &a, const struct stat &b) {
  return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool names_open_file(const char *name, int fd) {
  struct stat named, open;
  return stat(name, &named) == 0 && fstat(fd, &open) == 0 && same_regular(named, open);
}

bool same_regular_file(const char *a, const char *b) {
  struct stat first, second;
  return stat(a, &first) == 0 && stat(b, &second) == 0 && same_regular(first, second);
}

// An interrupted call is tried again unless stop says to end.
static bool try_again(INTERRUPTED stop) { return errno == EINTR && !(stop && stop()); }

bool read_limited_file(const std::string &path, size_t limit, std::string &bytes, int &error,
                       INTERRUPTED stop) {
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && try_again(stop));
  if (fd < 0) {
    error = errno;
    return false;
  }
  char buffer[1 << 16];
  ssize_t got;
  error = 0;
  bytes.clear();
  for (;;) {
    if (stop && stop()) {  // a signal that came before the read blocks
      got = -1;
      errno = EINTR;
      break;
    }
    got = read(fd, buffer, sizeof buffer);
    if (got < 0 && try_again(stop)) continue;
    if (got <= 0) break;
    if (bytes.size() + size_t(got) > limit) {
      error = EFBIG;
      break;
    }
    bytes.append(buffer, size_t(got));
  }
  if (got < 0) error = errno;
  close(fd);
  return error == 0;
}

bool write_all(int fd, std::string_view bytes, int &error) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      error = done < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(size_t(done));
  }
  return true;
}

// The folders of device names: /dev/stdout and /proc/self/fd/1 lead to
// whatever the standard output is, a regular file too, and a new file must
// never be renamed over them.
static const char *const device_folders[] = {"/dev/", "/proc/"};

bool is_special_file(const std::string &name) {
  for (const char *folder : device_folders)
    if (name.compare(0, strlen(folder), folder) == 0) return true;
  struct stat status;
  return stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

static bool write_and_close(int fd, std::string_view bytes, int &error) {
  bool written = write_all(fd, bytes, error);
  if (close(fd) != 0 && written) {
    error = errno;
    written = false;
  }
  return written;
}

static bool write_special_file(const std::string &name, std::string_view bytes, int &error) {
  int fd = open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  return write_and_close(fd, bytes, error);
}

// The permissions open() gives a new file: 0666 less the umask.
static mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

static std::string folder_of(const std::string &name) {
  size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool write_file_replacing(const std::string &name, std::string_view bytes, int &error) {
  if (is_special_file(name)) return write_special_file(name, bytes, error);
  std::string temporary = folder_of(name) + "/.new-XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool done = fchmod(fd, new_file_mode()) == 0;
  if (!done) {
    error = errno;
    close(fd);
  } else {
    done = write_and_close(fd, bytes, error);
  }
  if (done && rename(temporary.c_str(), name.c_str()) != 0) {
    error = errno;
    done = false;
  }
  if (!done) unlink(temporary.c_str());
  return done;
}

bool close_standard_output(int &error) {
  bool lost = ferror(stdout) != 0;
  errno = 0;
  if (fclose(stdout) != 0) return error = errno, false;
  if (lost) error = EIO;
  return !lost;
}
