// The texts of the compiler's numbered messages, by number, both editions
// side by side: the compilers write them into the listing, and the front end
// knows them there.
#pragma once

#include "error/edition_text.h"

extern const EDITION_TEXT errmsg[85];
extern const EDITION_TEXT wrnmsg[6];
extern const EDITION_TEXT ftlmsg[20];
