// Native runs: the translation of a loaded program into C, the build of an
// executable from it with the system's C compiler and run86's own library,
// the cache of those executables, and the engine that runs the translated
// code inside run86's machine.
#pragma once
#include <cstdint>
#include <string>

#include "loader.h"
#include "run.h"

// The C text of `program` (loaded from `text`; `name` is the file name its
// messages give). Every program the loader accepts is translated: what the
// translation does not render itself it leaves to the instruction's handler
// or to the interpreter.
std::string translate_to_c(const PROGRAM& program, const std::string& text, const std::string& name);
// The version of the translation; a change of the C it writes changes it.
extern const char* const TRANSLATOR_VERSION;

// What the command line asked of a native run.
struct NATIVE_REQUEST {
  bool native = false;    // --native
  bool cache = true;      // not --no-cache
  std::string output;     // -o PROG: build PROG and do not run it
  std::string c_output;   // --emit-c=FILE: write the C translation into FILE, no more
};

// Takes option argv[i] (and its value) when it is one of the native run's
// options; false when it is not. `error` is set for a bad one.
bool take_native_option(int argc, char** argv, int& i, NATIVE_REQUEST& request, std::string& error);

// Runs `program` natively as `request` asks: builds or finds the executable
// and runs it in place of run86 (it does not return then), or writes it to
// request.output. Returns the exit status, or -1 when the run is to go on
// interpreted (no C compiler: said on standard error).
int run_native(const NATIVE_REQUEST& request, const PROGRAM& program, const std::string& text,
               const std::string& file, const RUN_OPTIONS& options);

// In an executable that run86 built: the assembly text it was made from and
// its file name; false in run86 itself.
bool embedded_program(std::string& text, std::string& name);
// The engine of the embedded program, for RUN_OPTIONS::native.
NATIVE_ENGINE embedded_engine();
