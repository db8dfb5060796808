// Reading, writing and moving files; the temporary directory.
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "safe_io.h"

bool read_whole_file(const std::string &path, std::string &bytes, int &error, INTERRUPTED stop) {
  return read_limited_file(path, INPUT_LIMIT, bytes, error, stop);
}

bool write_whole_file(const std::string &path, const std::string &bytes, int &error) {
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) {
    error = errno;
    return false;
  }
  bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  error = written ? 0 : errno;
  // Buffered bytes may reach the disk only here, so a full disk can first show in fclose; an
  // earlier write error keeps its own errno.
  if (fclose(f) != 0 && written) error = errno, written = false;
  return written;
}

TEMP_DIR::~TEMP_DIR() {
  if (path_.empty()) return;
  // With an error code, remove_all reports file errors without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

bool TEMP_DIR::make(int &error) {
  const char *base = getenv("TMPDIR");
  std::string name = std::string(base && *base ? base : "/tmp") + "/pascal-XXXXXX";
  if (!mkdtemp(name.data())) {
    error = errno;
    return false;
  }
  // Set only on success, so the destructor never removes a directory that was not made here.
  path_ = name;
  return true;
}

bool move_file(const std::string &from, const std::string &to, int &error) {
  bool special = is_special_file(to);
  if (!special && rename(from.c_str(), to.c_str()) == 0) return true;
  if (!special && errno != EXDEV) {
    error = errno;
    return false;
  }
  std::string bytes;
  if (!read_whole_file(from, bytes, error) || !write_file_replacing(to, bytes, error)) return false;
  unlink(from.c_str());
  return true;
}

bool file_exists(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

std::string base_name(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directory_part(const std::string &path) {
  size_t slash = path.rfind('/');
  // The root keeps its slash: "/a" gives "/", while "d/a" gives "d".
  return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

std::string program_directory(const char *argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path().string();
  return argv0 ? directory_part(argv0) : "";
}
