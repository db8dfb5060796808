// The edition being built: the Thai edition (THAI_EDITION=1) or the English
// edition (THAI_EDITION=0). Every text table holds both editions' texts side by
// side and picks one through this switch; no logic is written per edition.
#pragma once

#include "error/edition_text.h"

#ifndef THAI_EDITION
#error "THAI_EDITION must be defined to 0 or 1 by the build"
#endif

constexpr bool thai_edition = THAI_EDITION != 0;

constexpr const char *EDITION_TEXT::get() const { return thai_edition ? thai : english; }

// Picks the built edition's member of a pair written side by side.
#define EDITION(thai_text, english_text) (thai_edition ? (thai_text) : (english_text))
