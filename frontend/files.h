// Files of a run: the source as read, a private temporary directory that
// goes away with its owner, and moving results to where the user wants them.
#pragma once

#include <string>

#include "safe_io.h"

// What the front end reads of a file at most, like asm86 and run86.
constexpr size_t INPUT_LIMIT = size_t(64) << 20;

// Reads all of path, at most INPUT_LIMIT bytes; false with errno's value in
// error (EFBIG for a longer file). An interrupted read is tried again
// unless stop says otherwise.
bool read_whole_file(const std::string &path, std::string &bytes, int &error, INTERRUPTED stop = nullptr);
bool write_whole_file(const std::string &path, const std::string &bytes, int &error);

// A directory made with mkdtemp in $TMPDIR (or /tmp), removed with all its
// files when the object goes, also when a failure unwinds.
class TEMP_DIR {
 public:
  TEMP_DIR() = default;
  ~TEMP_DIR();
  TEMP_DIR(const TEMP_DIR &) = delete;
  TEMP_DIR &operator=(const TEMP_DIR &) = delete;
  bool make(int &error);
  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Moves from to to, renaming it onto a regular file or a link there. Across
// file systems the bytes go into a new file of to's folder renamed onto it,
// and a device at to is written as it is: nothing is written through a
// link. false with errno's value.
bool move_file(const std::string &from, const std::string &to, int &error);

// The last part of a path, and the path up to its last "/" ("" if none).
bool file_exists(const std::string &path);
std::string base_name(const std::string &path);
std::string directory_part(const std::string &path);

// The directory of the running program: from /proc/self/exe, else the
// directory part of argv[0]; "" when neither tells.
std::string program_directory(const char *argv0);
