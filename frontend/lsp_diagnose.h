// The language server's diagnostics: the compiler of the document's
// edition run on its TIS-620 text, and the messages of its listing.
#pragma once

#include <string>
#include <vector>

#include "lsp_text.h"
#include "messages.h"

struct DIAGNOSTIC {
  MESSAGE_KIND kind;
  size_t begin, end;  // byte offsets into the document's UTF-8 text
  std::string text;   // UTF-8, in the edition's language
};

// Compiles the document with compiler (a path), its source and listing in
// memory (else in a private temporary directory that goes at once), the
// assembly to /dev/null: the listing's errors, warnings and fatal errors,
// and a character TIS-620 has no code for, each with the extent of the
// token it names.
std::vector<DIAGNOSTIC> diagnose(const DOCUMENT_TEXT &document, bool thai, const std::string &compiler);
