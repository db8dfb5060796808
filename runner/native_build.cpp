// run86 --native: the executable of a program, translated into C and built
// with the system's C compiler and run86's library (librun86native.a, which
// holds run86 itself: the executable is run86 with the program and its
// translation built in), kept in the user's cache and run in place of
// run86.
//
// The cache ($XDG_CACHE_HOME/run86, else ~/.cache/run86) holds KEY, the
// executable, and KEY.asm, the text it was made from; KEY is a hash of the
// text and of everything else the executable depends on (the translator,
// run86 itself, the library, its headers, the C compiler and its flags; for
// -o the file name its messages give). An executable is used only when
// KEY.asm is the program's text. The folder must be the user's own (not a
// link) and is kept closed to others; each build happens in a folder of its
// own (mkdtemp) inside it and is renamed into place, so that runs at the
// same time never see half an executable; no name in it comes from the
// program's file name.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "native.h"
#include "safe_io.h"
#include "status.h"

extern char** environ;

namespace {

// Where the library lies from run86's own folder: where `cmake --install`
// puts it, and in the build tree.
#ifndef RUN86_NATIVE_INSTALLED
#define RUN86_NATIVE_INSTALLED "../lib/run86"
#endif
const char* const LIBRARY_PLACES[] = {RUN86_NATIVE_INSTALLED, "run86-native"};
const char* const LIBRARY_FILE = "librun86native.a";
const char* const HEADER_FILES[] = {"run86_native.h", "native_abi.h"};
// The compiler's flags, then those of the link, one line each.
const char* const FLAGS_FILE = "run86-native.flags";

struct TOOLS {
  std::vector<std::string> cc;  // the C compiler's command: program, then its own arguments
  std::string cc_path;          // the program found on PATH
  std::string library_dir;
  std::vector<std::string> compile_flags, link_flags;
};

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool is_file(const std::string& path, bool executable = false) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (!executable || access(path.c_str(), X_OK) == 0);
}

std::string own_folder() {
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, size_t(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The program a command names: itself when it holds a slash, else the first
// executable of that name on PATH; empty when there is none.
std::string find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return is_file(name, true) ? name : "";
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (is_file(candidate, true)) return candidate;
  }
  return "";
}

// The C compilers looked for on PATH where $CC names none.
const char* const DEFAULT_COMPILERS[] = {"cc", "gcc", "clang"};

// The C compiler: $CC (a command, perhaps with arguments of its own), else
// the first of DEFAULT_COMPILERS on PATH.
bool find_compiler(TOOLS& tools, std::string& problem) {
  const char* cc = std::getenv("CC");
  std::vector<std::string> chosen = words_of(cc ? cc : "");
  if (!chosen.empty()) {
    tools.cc = chosen;
    tools.cc_path = find_program(chosen[0]);
    if (tools.cc_path.empty()) problem = "no C compiler found ($CC: " + std::string(cc) + ")";
    return !tools.cc_path.empty();
  }
  for (const char* name : DEFAULT_COMPILERS) {
    tools.cc = {name};
    tools.cc_path = find_program(name);
    if (!tools.cc_path.empty()) return true;
  }
  problem = "no C compiler found (none of cc, gcc, clang on PATH, and no $CC)";
  return false;
}

bool find_tools(TOOLS& tools, std::string& problem) {
  if (!find_compiler(tools, problem)) return false;
  std::string here = own_folder();
  for (const char* place : LIBRARY_PLACES) {
    std::string dir = here + "/" + place;
    if (is_file(dir + "/" + LIBRARY_FILE)) {
      tools.library_dir = dir;
      std::ifstream flags(dir + "/" + FLAGS_FILE);
      std::string compile_line, link_line;
      std::getline(flags, compile_line);
      std::getline(flags, link_line);
      tools.compile_flags = words_of(compile_line);
      tools.link_flags = words_of(link_line);
      return true;
    }
  }
  problem = std::string("run86's library for native programs (") + LIBRARY_FILE + ") is not installed beside it";
  return false;
}

// ---- the cache key ------------------------------------------------------------------

// Two 64-bit FNV-1a hashes with different starts, as 32 hex digits.
struct HASH {
  uint64_t a = 14695981039346656037ull, b = 0x9E3779B97F4A7C15ull;
  void add(const std::string& s) {
    for (unsigned char c : s) {
      a = (a ^ c) * 1099511628211ull;
      b = (b ^ c) * 0x100000001B3ull + 0x2545F4914F6CDD1Dull;
    }
    a = (a ^ 0xFF) * 1099511628211ull;  // ends the piece
  }
  std::string hex() const {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx", (unsigned long long)a, (unsigned long long)b);
    return text;
  }
};

// A file's identity for the key: its size and time of change.
std::string file_stamp(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return path + ":missing";
  return path + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// `name`: the file name that an executable run by itself gives in its
// messages, where it matters (-o).
std::string cache_key(const TOOLS& tools, const std::string& text, const std::string& name) {
  HASH h;
  h.add(name);
  h.add(TRANSLATOR_VERSION);
  h.add(file_stamp("/proc/self/exe"));
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  h.add(file_stamp(n > 0 ? std::string(self, size_t(n)) : "run86"));
  h.add(file_stamp(tools.library_dir + "/" + LIBRARY_FILE));
  for (const char* header : HEADER_FILES) h.add(file_stamp(tools.library_dir + "/" + header));
  h.add(file_stamp(tools.cc_path));
  for (const auto* list : {&tools.cc, &tools.compile_flags, &tools.link_flags})
    for (const std::string& w : *list) h.add(w);
  h.add(text);
  return h.hex();
}

// A folder that only this user can write into, or none (with a message):
// what the cache holds is run.
bool private_folder(const std::string& dir) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
    std::fprintf(stderr, "run86: the cache folder %s is not a folder of yours: not used\n", dir.c_str());
    return false;
  }
  if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) {
    std::fprintf(stderr, "run86: the cache folder %s is open to others: not used\n", dir.c_str());
    return false;
  }
  return access(dir.c_str(), W_OK | X_OK) == 0;
}

std::string cache_folder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && xdg[0] == '/')
    base = xdg;
  else if (home && home[0] == '/')
    base = std::string(home) + "/.cache";
  else
    return "";
  std::string dir = base + "/run86";
  for (size_t slash = 1; (slash = dir.find('/', slash)) != std::string::npos; slash++)
    mkdir(dir.substr(0, slash).c_str(), 0700);  // the folders on the way, as mkdir -p makes them
  mkdir(dir.c_str(), 0700);
  return private_folder(dir) ? dir : "";
}

bool read_whole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

bool write_whole(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  return bool(out);
}

// ---- building ---------------------------------------------------------------------

// Runs argv, its standard output and error into `log`; the exit status, or
// -1 when it could not be started.
int run_logged(const std::vector<std::string>& argv, const std::string& log) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  int error = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return -1;
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The files a build makes in its folder.
const char* const BUILD_FILES[] = {"/prog.c", "/prog", "/prog.asm", "/cc.log"};

void remove_build_folder(const std::string& path) {
  for (const char* f : BUILD_FILES) unlink((path + f).c_str());
  rmdir(path.c_str());
}

// The folders of builds in the cache that ended without cleaning up (run86
// killed while the C compiler ran), an hour or more old.
void remove_stale_builds(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return;
  time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir.get())) {
    std::string path = folder + "/" + entry->d_name;
    struct stat st;
    if (std::strstr(entry->d_name, ".tmp") && lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
        now - st.st_mtime >= 3600)
      remove_build_folder(path);
  }
}

// A folder of its own beside `near` (a path prefix), removed with what it
// holds when it goes.
struct TEMP_FOLDER {
  std::string path;
  explicit TEMP_FOLDER(const std::string& near) {
    std::string pattern = near + ".tmpXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path = buffer.data();
  }
  ~TEMP_FOLDER() {
    if (path.empty()) return;
    remove_build_folder(path);
  }
};

// The first lines of the compiler's messages, for ours.
std::string head_of(const std::string& log_path) {
  std::string log, head;
  read_whole(log_path, log);
  std::istringstream lines(log);
  int n = 0;
  for (std::string line; n < 5 && std::getline(lines, line); n++) head += "\n  " + line;
  return head;
}

// Translates and builds into folder/prog; false with a message.
bool build(const TOOLS& tools, const PROGRAM& program, const std::string& text, const std::string& file,
           const std::string& folder, std::string& problem) {
  std::string c = translate_to_c(program, text, file);
  std::string source = folder + "/prog.c", exe = folder + "/prog", log = folder + "/cc.log";
  if (!write_whole(source, c)) {
    problem = "cannot write " + source + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> argv = tools.cc;
  argv[0] = tools.cc_path;
  argv.insert(argv.end(), tools.compile_flags.begin(), tools.compile_flags.end());
  for (const char* a : {"-fexceptions", "-w", "-I"}) argv.push_back(a);
  argv.push_back(tools.library_dir);
  for (const std::string& a : {std::string("-o"), exe, source, tools.library_dir + "/" + LIBRARY_FILE})
    argv.push_back(a);
  argv.insert(argv.end(), tools.link_flags.begin(), tools.link_flags.end());
  int status = run_logged(argv, log);
  if (status != 0 || !is_file(exe, true)) {
    problem = "the C compiler " + tools.cc_path + " failed on the translation (status " + std::to_string(status) +
              "):" + head_of(log);
    return false;
  }
  return true;
}

// ---- running ----------------------------------------------------------------------

// run86's options for the executable, which is run86 with the program in it.
std::vector<std::string> child_arguments(const std::string& exe, const RUN_OPTIONS& options,
                                         const std::string& file) {
  std::vector<std::string> argv{exe};
  if (options.step_limit != NO_STEP_LIMIT) argv.push_back("--steps=" + std::to_string(options.step_limit));
  if (options.seed != 1) argv.push_back("--seed=" + std::to_string(options.seed));
  if (options.stats) argv.push_back("--stats");
  if (options.trace) argv.push_back("--trace");
  if (options.terminal_input) argv.push_back("--terminal-input");
  if (options.machine_messages) argv.push_back("--machine-messages");
  if (options.max_output != UINT64_MAX) argv.push_back("--max-output=" + std::to_string(options.max_output));
  // the folder run86 opened, handed down open: the child resolves no name again
  if (options.sandbox >= 0 && fcntl(options.sandbox, F_SETFD, 0) == 0)
    argv.push_back("--sandbox=/proc/self/fd/" + std::to_string(options.sandbox));
  argv.push_back("--");
  argv.push_back(file);
  return argv;
}

std::vector<char*> c_arguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// Runs the executable as a child and ends as it ends (its status, or its
// signal raised again).
int run_and_wait(const std::vector<std::string>& argv, std::string& problem) {
  std::vector<char*> args = c_arguments(argv);
  pid_t pid;
  std::fflush(nullptr);
  int error = posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    problem = "cannot run " + argv[0] + ": " + std::strerror(error);
    return -1;
  }
  // The terminal's interrupt and quit keys reach the child too; run86 waits
  // for it to end and then ends the same way.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGQUIT, SIG_IGN);
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return STATUS_MACHINE_FAULT;
  if (WIFSIGNALED(status)) {
    std::signal(WTERMSIG(status), SIG_DFL);
    std::raise(WTERMSIG(status));
  }
  return WEXITSTATUS(status);
}

// The executable copied to `to`, replacing what is there (a link at `to`
// is replaced, not written through), executable as the umask allows.
bool copy_executable(const std::string& from, const std::string& to, std::string& problem) {
  std::string bytes;
  int error = 0;
  mode_t mask = umask(0);
  umask(mask);
  if (!read_whole(from, bytes)) {
    problem = "cannot read " + from + ": " + std::strerror(errno);
    return false;
  }
  if (!write_file_replacing(to, bytes, error) ||
      (!is_special_file(to) && chmod(to.c_str(), 0777 & ~mask) != 0 && (error = errno))) {
    problem = "cannot write " + to + ": " + std::strerror(error);
    return false;
  }
  return true;
}

bool cached(const std::string& exe, const std::string& text) {
  std::string kept;
  return is_file(exe, true) && read_whole(exe + ".asm", kept) && kept == text;
}

// A native executable that cannot be made: its message, status 6.
int refuse(const std::string& problem) {
  std::fprintf(stderr, "run86: %s\n", problem.c_str());
  return STATUS_NATIVE_FAILED;
}

int write_translation(const PROGRAM& program, const std::string& text, const std::string& file,
                      const std::string& c_file) {
  int error = 0;
  if (!write_file_replacing(c_file, translate_to_c(program, text, file), error))
    return refuse("cannot write " + c_file + ": " + std::strerror(error));
  return STATUS_OK;
}

}  // namespace

bool take_native_option(int argc, char** argv, int& i, NATIVE_REQUEST& request, std::string& error) {
  std::string a = argv[i];
  if (a == "--native") {
    request.native = true;
  } else if (a == "--no-cache") {
    request.cache = false;
  } else if (a == "-o" || a.compare(0, 9, "--output=") == 0) {
    if (a == "-o" && i + 1 >= argc) {
      error = "option -o needs a file name";
      return true;
    }
    request.output = a == "-o" ? argv[++i] : a.substr(9);
    if (request.output.empty()) error = "option -o needs a file name";
    request.native = true;
  } else if (a.compare(0, 9, "--emit-c=") == 0) {
    request.c_output = a.substr(9);
    if (request.c_output.empty()) error = "option --emit-c needs a file name";
    request.native = true;
  } else {
    return false;
  }
  return true;
}

int run_native(const NATIVE_REQUEST& request, const PROGRAM& program, const std::string& text,
               const std::string& file, const RUN_OPTIONS& options) {
  TOOLS tools;
  std::string problem;
  if (!request.c_output.empty()) return write_translation(program, text, file, request.c_output);
  bool keep = !request.output.empty();
  if (!find_tools(tools, problem)) {
    if (keep) return refuse(problem);
    std::fprintf(stderr, "run86: %s: running interpreted\n", problem.c_str());
    return -1;
  }
  std::string folder = request.cache ? cache_folder() : "";
  std::string exe;
  std::unique_ptr<TEMP_FOLDER> temp;
  if (!folder.empty()) {
    exe = folder + "/" + cache_key(tools, text, keep ? file : "");
    if (!cached(exe, text)) {
      remove_stale_builds(folder);
      TEMP_FOLDER work(exe);
      if (work.path.empty() || !build(tools, program, text, file, work.path, problem)) return refuse(problem);
      if (!write_whole(work.path + "/prog.asm", text) || rename((work.path + "/prog").c_str(), exe.c_str()) != 0 ||
          rename((work.path + "/prog.asm").c_str(), (exe + ".asm").c_str()) != 0)
        return refuse("cannot write into the cache " + folder + ": " + std::strerror(errno));
    }
  } else {
    const char* tmpdir = std::getenv("TMPDIR");
    temp.reset(new TEMP_FOLDER(std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/run86-native"));
    if (temp->path.empty()) return refuse(std::string("cannot make a temporary folder: ") + std::strerror(errno));
    if (!build(tools, program, text, file, temp->path, problem)) return refuse(problem);
    exe = temp->path + "/prog";
  }
  if (keep) return copy_executable(exe, request.output, problem) ? STATUS_OK : refuse(problem);
  std::vector<std::string> argv = child_arguments(exe, options, file);
  if (!temp) {
    std::fflush(nullptr);
    std::vector<char*> args = c_arguments(argv);
    execv(exe.c_str(), args.data());
    problem = "cannot run " + exe + ": " + std::strerror(errno);
  } else {
    int status = run_and_wait(argv, problem);
    if (status >= 0) return status;
  }
  std::fprintf(stderr, "run86: %s: running interpreted\n", problem.c_str());
  return -1;
}
