// Reads the command line into OPTIONS. Long options take their values as
// "--name=value"; "-o" takes the next argument or the rest of its own.
#include "options.h"

#include <cstring>

namespace {

// Walks the arguments once from left to right and fills OPTIONS. Words that begin with a dash go
// to read_option, which looks up a row of option_rows and calls its apply function; other words
// become the run command or, through take_source, the source. Faults are gathered in STATE by
// note_fault and do not stop the walk, so an edition option after the fault still takes effect.
// Checks that need the whole command line follow the loop in parse_options.
struct STATE {
  OPTIONS &options;
  USAGE_FAULT &fault;
  bool faulty = false;
  // Kept apart from OPTIONS, whose single listing field could not show that both -l and -s were
  // given.
  bool tokens = false, symbols = false;
};

void note_fault(STATE &state, TEXT_ID text, const std::string &a = "", const std::string &b = "",
                const std::string &c = "") {
  // Later faults are dropped, so the order of the calls decides which one the user sees.
  if (state.faulty) return;
  state.faulty = true;
  state.fault = {text, {a, b, c}};
}

// One word that an option accepts as its value, and the value it stands for.
struct CHOICE {
  const char *word;
  int value;
};

// The accepted words are collected during the search, ready for the fault. "--color=blue" reports
// '--color', 'blue' and "auto, always, never", then returns the fallback so that the option still
// holds a valid value.
template <size_t N>
int pick(STATE &state, const char *name, const char *value, const CHOICE (&choices)[N],
         int fallback) {
  std::string words;
  for (const CHOICE &choice : choices) {
    if (strcmp(choice.word, value) == 0) return choice.value;
    words += (words.empty() ? "" : ", ") + std::string(choice.word);
  }
  note_fault(state, TEXT_BAD_VALUE, name, value, words);
  return fallback;
}

const CHOICE edition_choices[] = {{"english", 0}, {"en", 0}, {"thai", 1}, {"th", 1}};
const CHOICE when_choices[] = {{"auto", WHEN_AUTO}, {"always", WHEN_ALWAYS}, {"never", WHEN_NEVER}};
const CHOICE terminal_choices[] = {{"auto", TERMINAL_AUTO}, {"utf-8", TERMINAL_UTF8},
                                   {"utf8", TERMINAL_UTF8}, {"raw", TERMINAL_RAW}};
const CHOICE source_choices[] = {{"auto", SOURCE_AUTO},     {"utf-8", SOURCE_UTF8},
                                 {"utf8", SOURCE_UTF8},     {"tis-620", SOURCE_TIS620},
                                 {"tis620", SOURCE_TIS620}};

// An option: its name, whether it takes a value, what it does, and
// whether its value may also come as the next argument ("--steps N").
struct OPTION_ROW {
  const char *name;
  bool takes_value;
  void (*apply)(STATE &state, const char *name, const char *value);
  bool value_may_follow = false;
};

const OPTION_ROW option_rows[] = {
    {"--english", false, [](STATE &s, const char *, const char *) { s.options.thai = false; }},
    {"--thai", false, [](STATE &s, const char *, const char *) { s.options.thai = true; }},
    {"--edition", true,
     [](STATE &s, const char *n, const char *v) {
       s.options.thai = pick(s, n, v, edition_choices, 0) != 0;
     }},
    {"-o", true, [](STATE &s, const char *, const char *v) { s.options.output = v; }},
    {"-k", false, [](STATE &s, const char *, const char *) { s.options.keep = true; }},
    {"--keep", false, [](STATE &s, const char *, const char *) { s.options.keep = true; }},
    {"-l", false, [](STATE &s, const char *, const char *) { s.tokens = true; }},
    {"-s", false, [](STATE &s, const char *, const char *) { s.symbols = true; }},
    {"--no-check", false, [](STATE &s, const char *, const char *) { s.options.checks = false; }},
    {"--color", false, [](STATE &s, const char *, const char *) { s.options.color = WHEN_ALWAYS; }},
    {"--color", true,
     [](STATE &s, const char *n, const char *v) {
       s.options.color = static_cast<WHEN_CHOICE>(pick(s, n, v, when_choices, WHEN_AUTO));
     }},
    {"--charset", true,
     [](STATE &s, const char *n, const char *v) {
       s.options.charset =
           static_cast<TERMINAL_CHARSET>(pick(s, n, v, terminal_choices, TERMINAL_AUTO));
     }},
    {"--raw", false, [](STATE &s, const char *, const char *) { s.options.charset = TERMINAL_RAW; }},
    {"--source-charset", true,
     [](STATE &s, const char *n, const char *v) {
       s.options.source_charset = static_cast<SOURCE_CHARSET>(pick(s, n, v, source_choices, SOURCE_AUTO));
     }},
    {"--tool-dir", true, [](STATE &s, const char *, const char *v) { s.options.tool_dir = v; }},
    {"--compiler", true, [](STATE &s, const char *, const char *v) { s.options.compiler = v; }},
    {"--run86", true, [](STATE &s, const char *, const char *v) { s.options.run86 = v; }},
    {"--native", false, [](STATE &s, const char *, const char *) { s.options.native = true; }},
    {"--asm86", true, [](STATE &s, const char *, const char *v) { s.options.asm86 = v; }},
    {"--dosbox", true, [](STATE &s, const char *, const char *v) { s.options.dosbox = v; }},
    {"--dos-temp", true, [](STATE &s, const char *, const char *v) { s.options.dos_temp = v; }},
    {"--exe", false, [](STATE &s, const char *, const char *) { s.options.built_exe = true; }},
    {"-x", true, [](STATE &s, const char *, const char *v) { s.options.command_file = v; }},
    {"-v", false, [](STATE &s, const char *, const char *) { s.options.verbose = true; }},
    {"--verbose", false, [](STATE &s, const char *, const char *) { s.options.verbose = true; }},
    {"--steps", true, [](STATE &s, const char *, const char *v) { s.options.steps = v; }, true},
    {"-h", false, [](STATE &s, const char *, const char *) { s.options.help = true; }},
    {"--help", false, [](STATE &s, const char *, const char *) { s.options.help = true; }},
    {"--version", false, [](STATE &s, const char *, const char *) { s.options.version = true; }},
};

const OPTION_ROW *find_option(const std::string &name, bool with_value) {
  for (const OPTION_ROW &row : option_rows)
    if (name == row.name && row.takes_value == with_value) return &row;
  return nullptr;
}

// Reads the option at argv[at]; returns the index of the next argument.
int read_option(STATE &state, int argc, char *argv[], int at) {
  std::string argument = argv[at], name = argument, value;
  bool long_form = argument.compare(0, 2, "--") == 0;
  bool attached = false;  // "--name=value" or "-oFILE"
  size_t equals = argument.find('=');
  if (long_form && equals != std::string::npos) {
    name = argument.substr(0, equals), value = argument.substr(equals + 1), attached = true;
  } else if (!long_form && argument.size() > 2) {
    name = argument.substr(0, 2), value = argument.substr(2), attached = true;
  }
  const OPTION_ROW *row = find_option(name, attached);
  if (!row && !attached && find_option(name, true)) {
    if ((long_form && !find_option(name, true)->value_may_follow) || at + 1 >= argc) {
      note_fault(state, TEXT_NEEDS_VALUE, name);
      return at + 1;
    }
    row = find_option(name, true);
    value = argv[++at];
  }
  if (row)
    row->apply(state, row->name, value.c_str());
  else
    note_fault(state, TEXT_UNKNOWN_OPTION, argument);
  return at + 1;
}

// The word before the source that names a command.
struct COMMAND_WORD {
  const char *word;
  bool run, build;
  DOS_COMMAND dos;
  DEBUG_COMMAND debug;
};

const COMMAND_WORD command_words[] = {{"run", true, false, DOS_NONE, DEBUG_NONE},
                                      {"build", false, true, DOS_NONE, DEBUG_NONE},
                                      {"exe", false, false, DOS_EXE, DEBUG_NONE},
                                      {"dos", false, false, DOS_RUN, DEBUG_NONE},
                                      {"debug", false, false, DOS_NONE, DEBUG_TERMINAL},
                                      {"dap", false, false, DOS_NONE, DEBUG_ADAPTER}};

bool take_command(OPTIONS &options, const char *argument) {
  if (options.run || options.build || options.dos != DOS_NONE || options.debug != DEBUG_NONE ||
      !options.source.empty())
    return false;
  for (const COMMAND_WORD &command : command_words)
    if (strcmp(argument, command.word) == 0) {
      options.run = command.run, options.build = command.build;
      options.dos = command.dos, options.debug = command.debug;
      return true;
    }
  return false;
}

void take_source(STATE &state, const char *argument) {
  // An empty argument leaves source empty and so counts as no source.
  if (state.options.source.empty())
    state.options.source = argument;
  else
    note_fault(state, TEXT_EXTRA_SOURCE, argument);
}

}  // namespace

bool parse_options(int argc, char *argv[], OPTIONS &options, USAGE_FAULT &fault) {
  STATE state{options, fault};
  int at = 1;
  bool only_files = false;
  while (at < argc) {
    const char *argument = argv[at];
    if (!only_files && strcmp(argument, "--") == 0) {
      if (options.run || options.build) {
        options.run86_arguments.assign(argv + at + 1, argv + argc);
        break;
      }
      if (options.dos == DOS_RUN) {
        options.program_arguments.assign(argv + at + 1, argv + argc);
        break;
      }
      if (options.debug == DEBUG_TERMINAL) {
        options.debug_arguments.assign(argv + at + 1, argv + argc);
        break;
      }
      only_files = true;
      at++;
    } else if (!only_files && argument[0] == '-' && argument[1] != '\0') {
      at = read_option(state, argc, argv, at);
    } else if (!only_files && take_command(options, argument)) {
      at++;  // the command comes before the source (a file "run" is ./run)
    } else {
      take_source(state, argument);
      at++;
    }
  }
  options.listing = state.tokens ? LISTING_TOKENS : state.symbols ? LISTING_SYMBOLS : LISTING_NONE;
  if (options.help || options.version) return true;
  if (state.tokens && state.symbols) note_fault(state, TEXT_TWO_LISTINGS);
  if (state.tokens && (options.run || options.build || options.dos != DOS_NONE)) note_fault(state, TEXT_RUN_TRACE);
  if (options.built_exe && options.dos != DOS_RUN) note_fault(state, TEXT_EXE_WITHOUT_DOS);
  if (state.tokens && options.debug != DEBUG_NONE) note_fault(state, TEXT_RUN_TRACE);
  if (!options.command_file.empty() && options.debug != DEBUG_TERMINAL) note_fault(state, TEXT_X_WITHOUT_DEBUG);
  if (options.debug == DEBUG_ADAPTER && !options.source.empty()) note_fault(state, TEXT_DAP_SOURCE, options.source);
  if (options.source.empty() && options.debug != DEBUG_ADAPTER) note_fault(state, TEXT_NO_SOURCE);
  return !state.faulty;
}
