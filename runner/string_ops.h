// The handlers of the string instructions, with and without rep, repe and
// repne.
#pragma once
#include <cstdint>
#include <cstring>

#include "flags.h"
#include "operands.h"

// ---- string instructions -------------------------------------------------------------
// Sources are ds:si (or the segment given), destinations es:di.

enum STRING_KIND { S_MOVS, S_CMPS, S_STOS, S_LODS, S_SCAS };
enum REP_KIND { NO_REP, REP_E, REP_NE };

template <int K, int W>
ALWAYS_INLINE void string_step(MACHINE& m, const INSN& i) {
  const uint16_t step = uint16_t(m.df ? -W : W);
  const uint32_t src = m.sbase[i.seg], dst = m.sbase[ES];
  uint32_t a, b;
  switch (K) {
    case S_MOVS:
      if (W == 2)
        wr16(m, dst, m.r[DI], rd16(m, src, m.r[SI]));
      else
        wr8(m, dst, m.r[DI], rd8(m, src, m.r[SI]));
      m.r[SI] = uint16_t(m.r[SI] + step);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
    case S_CMPS:
      a = W == 2 ? rd16(m, src, m.r[SI]) : rd8(m, src, m.r[SI]);
      b = W == 2 ? rd16(m, dst, m.r[DI]) : rd8(m, dst, m.r[DI]);
      set_lazy(m, F_SUB, W == 2, a, b, a - b);
      m.r[SI] = uint16_t(m.r[SI] + step);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
    case S_STOS:
      if (W == 2)
        wr16(m, dst, m.r[DI], m.r[AX]);
      else
        wr8(m, dst, m.r[DI], m.rb[0]);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
    case S_LODS:
      if (W == 2)
        m.r[AX] = rd16(m, src, m.r[SI]);
      else
        m.rb[0] = rd8(m, src, m.r[SI]);
      m.r[SI] = uint16_t(m.r[SI] + step);
      break;
    case S_SCAS:
      a = W == 2 ? m.r[AX] : m.rb[0];
      b = W == 2 ? rd16(m, dst, m.r[DI]) : rd8(m, dst, m.r[DI]);
      set_lazy(m, F_SUB, W == 2, a, b, a - b);
      m.r[DI] = uint16_t(m.r[DI] + step);
      break;
  }
}

template <int K, int W>
INLINE_HANDLER uint32_t h_string(MACHINE& m, const INSN& i, uint32_t next) {
  string_step<K, W>(m, i);
  return next;
}

// rep movsb and repe cmpsb at once, where both strings lie inside their
// segments (no offset wraps), the direction is up and a copy does not run
// into its own source ahead of it (which repeats bytes); false elsewhere.
// A compare stops after the first pair of bytes that differ, whose
// difference gives the flags.
template <int K>
ALWAYS_INLINE bool bytes_at_once(MACHINE& m, const INSN& i) {
  const uint32_t n = m.r[CX];
  if (m.df || m.r[SI] + n > 0x10000 || m.r[DI] + n > 0x10000 || !m.word_end[i.seg] || !m.word_end[ES]) return false;
  const uint8_t* src = m.seg_mem[i.seg] + m.r[SI];
  uint8_t* dst = m.seg_mem[ES] + m.r[DI];
  uint32_t done = 0;
  if constexpr (K == S_MOVS) {
    if (src < dst && dst < src + n) return false;
    std::memmove(dst, src, n);
    done = n;
  } else {
    while (done < n && src[done] == dst[done]) done++;
    if (done < n) done++;
    if (done) set_lazy(m, F_SUB, false, src[done - 1], dst[done - 1], uint32_t(src[done - 1]) - dst[done - 1]);
  }
  m.r[SI] = uint16_t(m.r[SI] + done);
  m.r[DI] = uint16_t(m.r[DI] + done);
  m.r[CX] = uint16_t(n - done);
  return true;
}

// rep with movs, stos, lods repeats cx times; repe and repne with cmps and
// scas also stop when ZF no longer matches.
template <int K, int W, int R>
INLINE_HANDLER uint32_t h_rep(MACHINE& m, const INSN& i, uint32_t next) {
  if constexpr (W == 1 && R == REP_E && (K == S_MOVS || K == S_CMPS))
    if (bytes_at_once<K>(m, i)) return next;
  while (m.r[CX] != 0) {
    string_step<K, W>(m, i);
    m.r[CX]--;
    if (K == S_CMPS || K == S_SCAS) {
      bool equal = (m.fa & mask_of<W>()) == (m.fb & mask_of<W>());
      if (R == REP_E && !equal) break;
      if (R == REP_NE && equal) break;
    }
  }
  return next;
}
