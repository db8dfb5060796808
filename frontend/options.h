// The front end's command line.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "texts.h"

enum LISTING_CHOICE { LISTING_NONE, LISTING_TOKENS, LISTING_SYMBOLS };
enum WHEN_CHOICE { WHEN_AUTO, WHEN_ALWAYS, WHEN_NEVER };
enum TERMINAL_CHARSET { TERMINAL_AUTO, TERMINAL_UTF8, TERMINAL_RAW };
// "pascal exe" makes a DOS .EXE, "pascal dos" runs one under DOSBox.
enum DOS_COMMAND { DOS_NONE, DOS_EXE, DOS_RUN };
// "pascal debug" debugs in the terminal, "pascal dap" for an editor.
enum DEBUG_COMMAND { DEBUG_NONE, DEBUG_TERMINAL, DEBUG_ADAPTER };

struct OPTIONS {
  bool run = false;          // "pascal run": compile, then run with run86
  bool build = false;        // "pascal build": compile, then make an executable with run86 -o
  bool native = false;       // --native: run86 runs the program translated into C
  DOS_COMMAND dos = DOS_NONE;
  DEBUG_COMMAND debug = DEBUG_NONE;
  std::string command_file;  // -x: the debugger's commands
  bool built_exe = false;    // --exe: the file given is a DOS program already made
  bool thai = false;         // the Thai edition
  std::string source;
  std::string output;        // -o: the assembly file; with "build" the executable
  bool keep = false;
  bool checks = true;        // compile with the run-time checks (-r); --no-check: without
  LISTING_CHOICE listing = LISTING_NONE;
  WHEN_CHOICE color = WHEN_AUTO;
  TERMINAL_CHARSET charset = TERMINAL_AUTO;
  SOURCE_CHARSET source_charset = SOURCE_AUTO;
  std::string tool_dir;
  std::string compiler;
  std::string run86;
  std::string asm86;
  std::string dosbox;
  std::string dos_temp;  // TEMP of a program under DOS (default: the private folder D:)
  std::vector<std::string> run86_arguments;    // after "--" of "pascal run"
  std::vector<std::string> program_arguments;  // after "--" of "pascal dos"
  std::vector<std::string> debug_arguments;    // after "--" of "pascal debug": run86's options
  bool verbose = false;      // -v: banner, summary, times and instruction count
  std::string steps;         // --steps: run86's step limit (none by default)
  bool help = false;
  bool version = false;
};

// The first fault of a command line: its message and the values it names.
struct USAGE_FAULT {
  TEXT_ID text;
  std::string values[3];
};

// Reads the command line; false with the first fault. The edition is
// known even then, so that the fault can be told in its language.
bool parse_options(int argc, char *argv[], OPTIONS &options, USAGE_FAULT &fault);
