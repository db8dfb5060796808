// The front end's own texts in both languages, side by side. They are UTF-8
// here and are turned into TIS-620 for a terminal that takes raw bytes.
#pragma once

enum TEXT_ID {
  TEXT_ERROR_LABEL,          // the word before a message; tools look for it
  TEXT_WARNING_LABEL,
  TEXT_FATAL_LABEL,
  TEXT_NOTE_LABEL,
  TEXT_TRY_HELP,
  TEXT_NO_SOURCE,
  TEXT_EXTRA_SOURCE,
  TEXT_UNKNOWN_OPTION,
  TEXT_NEEDS_VALUE,
  TEXT_BAD_VALUE,
  TEXT_TWO_LISTINGS,
  TEXT_RUN_TRACE,
  TEXT_CANNOT_READ,
  TEXT_NOT_TEXT,
  TEXT_NO_TIS620_CODE,
  TEXT_READ_AS_UTF8,
  TEXT_NO_TEMPORARY,
  TEXT_CANNOT_WRITE,
  TEXT_CANNOT_WRITE_OUTPUT,
  TEXT_OVERWRITES_SOURCE,
  TEXT_NO_TOOL_DIRECTORY,
  TEXT_CANNOT_START,
  TEXT_ENDED_BY_SIGNAL,
  TEXT_NO_LISTING,
  TEXT_NO_ASSEMBLY,
  TEXT_EXE_WITHOUT_DOS,      // "pascal exe" and "pascal dos"
  TEXT_TOOL_FAILED,
  TEXT_NO_DOSBOX,
  TEXT_NO_DOS_HELPER,
  TEXT_BAD_DOS_ARGUMENT,
  TEXT_DOS_LINE_TOO_LONG,
  TEXT_DOS_FOLDER,
  TEXT_NO_CURRENT_DIRECTORY,
  TEXT_INPUT_TO_END,
  TEXT_DOSBOX_UNFINISHED,
  TEXT_DOS_NOT_STARTED,
  TEXT_NOT_DOS_PROGRAM,
  TEXT_X_WITHOUT_DEBUG,      // "pascal debug" and "pascal dap"
  TEXT_DAP_SOURCE,
  TEXT_NO_SYMBOLS,
  TEXT_BAD_DEBUG_ARGUMENT,
  TEXT_LOADER_REFUSED,
  TEXT_NO_DAP,
  TEXT_COMPILE_TIME,         // -v
  TEXT_RUN_STATS,
  TEXT_VERSION,
  TEXT_HELP,
  TEXT_COUNT
};

// The text of id in Thai or in English; a format for printf where the
// message takes values.
const char *own_text(TEXT_ID id, bool thai);
