// "pascal dos": a DOS program run under DOSBox with no window, its input
// from the front end's standard input and its output, errors and exit
// status handed back.
#pragma once

#include <string>

#include "session.h"

// What a run under DOSBox needs before the program is made: DOSBox, the
// DOS helper DOSRUN and the program's command tail. Looking for them first
// spares compiling a program that cannot be run.
struct DOS_TOOLS {
  std::string dosbox;
  std::string helper;
  std::string tail;  // " ARGUMENTS" (the arguments after "--"), as DOS takes it
  std::string temp;  // the program's TEMP
};

DOS_TOOLS find_dos_tools(const SESSION &session);

struct DOS_PROGRAM {
  std::string exe;
  bool reads_input = true;  // false: no routine that reads is linked in
};

// Whether an assembly text declares a library routine through which the
// program can read (its extrn lines): a program that cannot is given an
// empty input, and the front end's own standard input is left unread.
bool assembly_reads_input(const std::string &assembly);

// Runs the program under DOSBox; writes what it wrote to its standard
// output and standard error and returns its exit status.
int run_under_dosbox(const SESSION &session, const DOS_TOOLS &tools, const DOS_PROGRAM &program);
