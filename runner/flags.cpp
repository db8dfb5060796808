// The flags word of the lazy flags.
#include "flags.h"

uint16_t arith_flags(const MACHINE& m) {
  if (m.fop == F_STORED) return m.kept;
  const uint32_t mask = m.fwide ? 0xFFFF : 0xFF, sign = m.fwide ? 0x8000 : 0x80;
  const int width = m.fwide ? 16 : 8;
  const uint32_t res = m.fres & mask;
  uint16_t f = 0;
  if (res == 0) f |= ZF_BIT;
  if (res & sign) f |= SF_BIT;
  if (parity.even[res & 0xFF]) f |= PF_BIT;
  switch (m.fop) {
    case F_ADD:
      if ((m.fres >> width) & 1) f |= CF_BIT;
      if ((m.fa ^ m.fres) & (m.fb ^ m.fres) & sign) f |= OF_BIT;
      break;
    case F_SUB:
    case F_SBB:
      if ((m.fres >> width) & 1) f |= CF_BIT;
      if ((m.fa ^ m.fb) & (m.fa ^ m.fres) & sign) f |= OF_BIT;
      break;
    case F_INC:
      f |= m.kept & CF_BIT;
      if ((m.fa ^ m.fres) & (m.fb ^ m.fres) & sign) f |= OF_BIT;
      break;
    case F_DEC:
      f |= m.kept & CF_BIT;
      if ((m.fa ^ m.fb) & (m.fa ^ m.fres) & sign) f |= OF_BIT;
      break;
    default:  // F_LOGIC: CF = OF = 0
      return f;
  }
  if ((m.fa ^ m.fb ^ m.fres) & 0x10) f |= AF_BIT;
  return f;
}
