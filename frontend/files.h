// Files of a run: the source as read, a private temporary directory that
// goes away with its owner, and moving results to where the user wants them.
#pragma once

#include <string>

// Reads all of path; false with errno's value in error.
bool read_whole_file(const std::string &path, std::string &bytes, int &error);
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

// Moves from to to (copying across file systems); false with errno's value.
bool move_file(const std::string &from, const std::string &to, int &error);
bool file_exists(const std::string &path);
bool same_file(const std::string &a, const std::string &b);

// The last part of a path, and the path up to its last "/" ("" if none).
std::string base_name(const std::string &path);
std::string directory_part(const std::string &path);

// The directory of the running program: from /proc/self/exe, else the
// directory part of argv[0]; "" when neither tells.
std::string program_directory(const char *argv0);
