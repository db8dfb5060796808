// A DOS program under DOSBox with no window. DOSBox mounts the current
// directory as C:, where the program runs (so that the files it names are
// the user's), and a private folder as D:, which holds the DOS helper as
// DOSRUN.EXE, the program as P.EXE and its standard input as IN.TXT. The
// helper runs the program with its standard output in OUT.TXT and its
// standard error in ERR.TXT, and writes its exit status into STATUS.TXT;
// the [autoexec] of the configuration ends with "exit", so DOSBox ends with
// the program. Without a window DOSBox has no keyboard: the input is read
// to its end before DOSBox starts, and the output is shown when the
// program has ended.
#include "dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "encoding.h"
#include "files.h"

namespace {

// The helper beside the programs (the build tree), or where it is installed.
const char *const HELPER = "dosrun.exe";
const char *const INSTALLED_HELPER = "../share/ombrik-pascal/dosrun.exe";

// DOS keeps 126 bytes of a command tail before its CR; the helper's tail is
// the program's name and then the program's own tail.
const char *const PROGRAM_ON_D = "D:\\P.EXE";
const std::string DEFAULT_TEMP = "D:\\";
const size_t TAIL_ROOM = 126;
// What the shell of DOSBox would take as a redirection, a pipe or a batch
// variable.
const char *const SHELL_CHARACTERS = "<>|%";

// The routines through which a program can read; INTR can call DOS's read.
const char *const reading_routines[] = {"_read_integer", "_read_char", "_read_real", "_readln",
                                        "_eof",          "_eoln",      "_get",       "_intr"};

// A PC without sound, serial ports or extended memory, at full speed.
const char *const dosbox_settings =
    "[sdl]\nfullscreen=false\noutput=surface\n"
    "[dosbox]\nmemsize=16\n"
    "[cpu]\ncore=normal\ncycles=max\n"
    "[mixer]\nnosound=true\n"
    "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
    "[sblaster]\nsbtype=none\n"
    "[gus]\ngus=false\n"
    "[midi]\nmpu401=none\nmididevice=none\n"
    "[joystick]\njoysticktype=none\n"
    "[serial]\nserial1=disabled\nserial2=disabled\n"
    "[dos]\nxms=false\nems=false\numb=false\n";

bool is_program_file(const std::string &path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

// dosbox on PATH, as a shell would find it.
std::string find_dosbox(const SESSION &session) {
  if (!session.options.dosbox.empty()) return session.options.dosbox;
  const char *path = getenv("PATH");
  std::string directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= directories.size();) {
    size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string directory = directories.substr(start, end - start);
    std::string candidate = (directory.empty() ? "." : directory) + "/dosbox";
    if (is_program_file(candidate)) return candidate;
    start = end + 1;
  }
  fail_with(session, STATUS_TOOL, text_of(session, TEXT_NO_DOSBOX));
}

std::string find_helper(const SESSION &session) {
  std::string beside = tool_path(session, "", HELPER);
  if (file_exists(beside)) return beside;
  std::string installed = directory_part(beside) + "/" + INSTALLED_HELPER;
  if (file_exists(installed)) return installed;
  fail_with(session, STATUS_TOOL,
            format_text(text_of(session, TEXT_NO_DOS_HELPER).c_str(), beside.c_str(), installed.c_str()));
}

// The arguments after "--" as a DOS command tail, in TIS-620 under a UTF-8
// terminal.
std::string command_tail(const SESSION &session) {
  std::string tail;
  for (const std::string &argument : session.options.program_arguments) {
    std::string bytes = session.terminal.utf8 ? utf8_to_tis620(argument) : argument;
    for (unsigned char c : bytes)
      if (c < ' ' || c == 127 || strchr(SHELL_CHARACTERS, c))
        fail_with(session, STATUS_USAGE,
                  format_text(text_of(session, TEXT_BAD_DOS_ARGUMENT).c_str(), argument.c_str()));
    tail += " " + bytes;
  }
  size_t room = TAIL_ROOM - 1 - strlen(PROGRAM_ON_D);
  if (tail.size() > room)
    fail_with(session, STATUS_USAGE,
              format_text(text_of(session, TEXT_DOS_LINE_TOO_LONG).c_str(), static_cast<int>(tail.size()),
                          static_cast<int>(room)));
  return tail;
}

std::string read_file(const SESSION &session, const std::string &path) {
  std::string bytes;
  int error;
  if (!read_whole_file(path, bytes, error))
    fail_with(session, STATUS_UNREADABLE,
              format_text(text_of(session, TEXT_CANNOT_READ).c_str(), path.c_str(), strerror(error)));
  return bytes;
}

// An .EXE begins with "MZ"; DOS would run anything else as a .COM program.
std::string read_exe(const SESSION &session, const std::string &path) {
  std::string bytes = read_file(session, path);
  if (bytes.compare(0, 2, "MZ") != 0)
    fail_with(session, STATUS_UNREADABLE, format_text(text_of(session, TEXT_NOT_DOS_PROGRAM).c_str(), path.c_str()));
  return bytes;
}

void write_file(const SESSION &session, const std::string &path, const std::string &bytes) {
  int error;
  if (!write_whole_file(path, bytes, error))
    fail_with(session, STATUS_WRITE,
              format_text(text_of(session, TEXT_CANNOT_WRITE).c_str(), path.c_str(), strerror(error)));
}

enum PASSING { PASSED, READ_FAILED, WRITE_FAILED };

// Bytes from a descriptor to a stream a piece at a time, converted between
// TIS-620 and UTF-8 under a UTF-8 terminal. With `interruptible`, a caught
// signal ends the command (a read of the terminal may wait for ever).
PASSING pass_on(const SESSION &session, int from, FILE *to, CONVERSION direction, bool interruptible) {
  std::unique_ptr<TEXT_CONVERTER> converter;
  if (session.terminal.utf8) converter = std::make_unique<TEXT_CONVERTER>(direction);
  char buffer[65536];
  for (bool more = true; more;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    int signal_number = caught_signal_number();
    if (interruptible && signal_number) throw FAILURE{STATUS_SIGNAL + signal_number};
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return READ_FAILED;
    more = got > 0;
    std::string_view piece(buffer, more ? got : 0);
    std::string bytes = converter ? converter->convert(piece, !more) : std::string(piece);
    if (fwrite(bytes.data(), 1, bytes.size(), to) != bytes.size()) return WRITE_FAILED;
  }
  return fflush(to) == 0 ? PASSED : WRITE_FAILED;
}

// IN.TXT: the front end's standard input to its end, or nothing for a
// program that reads nothing.
void write_input(const SESSION &session, const std::string &path, bool reads_input) {
  FILE *file = fopen(path.c_str(), "wb");
  PASSING passing = file ? PASSED : WRITE_FAILED;
  if (file && reads_input) {
    if (isatty(STDIN_FILENO))
      write_err(own_message(session.terminal, MESSAGE_NOTE, text_of(session, TEXT_INPUT_TO_END)));
    passing = pass_on(session, STDIN_FILENO, file, UTF8_TO_TIS620, true);
  }
  int error = errno;
  if (file && fclose(file) != 0 && passing == PASSED) passing = WRITE_FAILED, error = errno;
  if (passing == READ_FAILED)
    fail_with(session, STATUS_UNREADABLE,
              format_text(text_of(session, TEXT_CANNOT_READ).c_str(), "/dev/stdin", strerror(error)));
  if (passing == WRITE_FAILED)
    fail_with(session, STATUS_WRITE,
              format_text(text_of(session, TEXT_CANNOT_WRITE).c_str(), path.c_str(), strerror(error)));
}

// DOSBox reads a folder's name between double quotes, on a line of its own.
std::string mountable(const SESSION &session, const std::string &folder) {
  if (folder.find_first_of("\"\r\n") != std::string::npos)
    fail_with(session, STATUS_TOOL, format_text(text_of(session, TEXT_DOS_FOLDER).c_str(), folder.c_str()));
  return "\"" + folder + "\"";
}

std::string current_directory(const SESSION &session) {
  std::vector<char> name(4096);
  while (!getcwd(name.data(), name.size())) {
    if (errno != ERANGE)
      fail_with(session, STATUS_TOOL, format_text(text_of(session, TEXT_NO_CURRENT_DIRECTORY).c_str(),
                                                  strerror(errno)));
    name.resize(name.size() * 2);
  }
  return name.data();
}

// The TEMP of the program, where the library makes the temporary files of
// files without a name: the private folder, which goes when DOSBox ends,
// however the program ends, unless --dos-temp names another (a folder that
// is not there sends them to the current folder).
std::string temp_folder(const SESSION &session) {
  const std::string &temp = session.options.dos_temp.empty() ? DEFAULT_TEMP : session.options.dos_temp;
  for (unsigned char c : temp)
    if (c <= ' ' || c >= 127 || strchr(SHELL_CHARACTERS, c))
      fail_with(session, STATUS_USAGE, format_text(text_of(session, TEXT_BAD_DOS_ARGUMENT).c_str(), temp.c_str()));
  return temp;
}

std::string configuration(const SESSION &session, const TEMP_DIR &folder, const DOS_TOOLS &tools) {
  return std::string(dosbox_settings) + "[autoexec]\n" + "mount c " +
         mountable(session, current_directory(session)) + "\n" + "mount d " + mountable(session, folder.path()) +
         "\nc:\nset TEMP=" + tools.temp + "\nD:\\DOSRUN.EXE " + PROGRAM_ON_D + tools.tail +
         " < D:\\IN.TXT > D:\\OUT.TXT\nexit\n";
}

// A file that the program left, onto the front end's stream `to`, in the
// terminal's encoding, also after a signal ended DOSBox. A stream that
// takes no more (a closed pipe) loses the rest, as it would from the
// program itself.
void show(const SESSION &session, const std::string &path, FILE *to) {
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  fflush(stdout);
  pass_on(session, file, to, TIS620_TO_UTF8, false);
  close(file);
}

// The last lines DOSBox wrote, to go with the message that it failed.
std::string log_tail(const std::string &path) {
  const size_t lines_shown = 5;
  std::string bytes, tail;
  int error;
  read_whole_file(path, bytes, error);
  std::vector<std::string> lines = split_lines(bytes);
  for (size_t k = lines.size() > lines_shown ? lines.size() - lines_shown : 0; k < lines.size(); k++)
    tail += lines[k] + "\n";
  return tail;
}

}  // namespace

DOS_TOOLS find_dos_tools(const SESSION &session) {
  return {find_dosbox(session), find_helper(session), command_tail(session), temp_folder(session)};
}

bool assembly_reads_input(const std::string &assembly) {
  for (const std::string &line : split_lines(assembly)) {
    if (line.compare(0, 7, "\textrn\t") != 0) continue;
    std::string routine = line.substr(7, line.find(':') - 7);
    for (const char *reading : reading_routines)
      if (routine == reading) return true;
  }
  return false;
}

int run_under_dosbox(const SESSION &session, const DOS_TOOLS &tools, const DOS_PROGRAM &program) {
  TEMP_DIR folder;
  int error;
  if (!folder.make(error))
    fail_with(session, STATUS_WRITE,
              format_text(text_of(session, TEXT_NO_TEMPORARY).c_str(), strerror(error)));
  write_file(session, folder.file("P.EXE"), read_exe(session, program.exe));
  write_file(session, folder.file("DOSRUN.EXE"), read_exe(session, tools.helper));
  std::string settings = folder.file("dosbox.conf"), log = folder.file("dosbox.log");
  write_file(session, settings, configuration(session, folder, tools));
  write_input(session, folder.file("IN.TXT"), program.reads_input);
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // no window, no sound
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  CHILD_END end = run_captured({tools.dosbox, "-conf", settings}, log);
  show(session, folder.file("OUT.TXT"), stdout);  // what the program wrote before any end
  show(session, folder.file("ERR.TXT"), stderr);
  check_child(session, tools.dosbox, end);
  std::string status;
  if (!read_whole_file(folder.file("STATUS.TXT"), status, error)) {
    write_err(log_tail(log));
    fail_with(session, STATUS_TOOL,
              format_text(text_of(session, TEXT_DOSBOX_UNFINISHED).c_str(), end.value));
  }
  int value = atoi(status.c_str());
  if (value > 255)
    fail_with(session, STATUS_TOOL,
              format_text(text_of(session, TEXT_DOS_NOT_STARTED).c_str(), program.exe.c_str()));
  return value;
}
