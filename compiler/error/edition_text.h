// One text in both editions, side by side. The build turns the Thai literal
// into TIS-620 in the compilers; the front end, which serves both editions,
// reads the two members and never asks for the built one.
#pragma once

struct EDITION_TEXT {
  const char *thai;
  const char *english;
  constexpr const char *get() const;  // the built edition's (edition.h)
};
