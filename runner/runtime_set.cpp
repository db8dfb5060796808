// The set accumulator and the set operations. A set is 32 bytes, element e
// (0 to 255) being bit e % 8 (1 << (e % 8)) of byte e / 8; the empty set is
// all zero. The left operand of a binary operation is the 32 bytes that the
// program pushed (at ss:sp), the right one the accumulator.
#include <cstring>
#include <string>

#include "runtime_state.h"

namespace {

// The 32 bytes of a set at `at` in segment seg: at once where they lie
// inside the segment below 1 MB, else byte by byte (offsets wrap in the
// segment, addresses at 1 MB).
bool set_inside(const MACHINE& m, int seg, uint16_t at) { return m.word_end[seg] && uint32_t(at) + 32 <= 0x10000; }

SET_BITS read_set(const MACHINE& m, int seg, uint16_t at) {
  SET_BITS s;
  if (set_inside(m, seg, at)) {
    std::memcpy(s.byte, m.seg_mem[seg] + at, 32);
    return s;
  }
  for (int i = 0; i < 32; i++) s.byte[i] = rd8(m, m.sbase[seg], uint16_t(at + i));
  return s;
}

void write_set(MACHINE& m, int seg, uint16_t at, const SET_BITS& s) {
  if (set_inside(m, seg, at)) {
    std::memcpy(m.seg_mem[seg] + at, s.byte, 32);
    return;
  }
  for (int i = 0; i < 32; i++) wr8(m, m.sbase[seg], uint16_t(at + i), s.byte[i]);
}

SET_BITS left_set(const CALL& c) { return read_set(c.m, SS, c.base); }

uint8_t element(int16_t e) {
  if (e < 0 || e > 255)
    run_error(RTE_SET_ELEMENT, "set element " + std::to_string(e) + " outside 0..255");
  return uint8_t(e);
}

void add(SET_BITS& s, uint8_t e) { s.byte[e >> 3] |= uint8_t(1 << (e & 7)); }

// The accumulator becomes left op accumulator, byte by byte.
template <typename OP>
void combine(CALL& c, OP op) {
  SET_BITS left = left_set(c);
  for (int i = 0; i < 32; i++) c.lib.sx.byte[i] = op(left.byte[i], c.lib.sx.byte[i]);
}

bool subset(const SET_BITS& a, const SET_BITS& b) {
  for (int i = 0; i < 32; i++)
    if (a.byte[i] & ~b.byte[i]) return false;
  return true;
}

}  // namespace

void rt_clear_sx(CALL& c) { c.lib.sx = SET_BITS(); }
void rt_add_element(CALL& c) { add(c.lib.sx, element(c.sarg(0))); }

// [low..high]: empty when low > high, whatever the bounds.
void rt_add_range_element(CALL& c) {
  int16_t low = c.sarg(0), high = c.sarg(1);
  if (low > high) return;
  for (int e = element(low), last = element(high); e <= last; e++) add(c.lib.sx, uint8_t(e));
}

void rt_load_sx(CALL& c) { c.lib.sx = read_set(c.m, DS, c.arg(0)); }
void rt_copy_sx(CALL& c) { write_set(c.m, DS, c.arg(0), c.lib.sx); }
void rt_push_sx(CALL& c) { write_set(c.m, SS, c.base, c.lib.sx); }

void rt_set_union(CALL& c) {
  combine(c, [](uint8_t l, uint8_t r) { return uint8_t(l | r); });
}
void rt_set_difference(CALL& c) {
  combine(c, [](uint8_t l, uint8_t r) { return uint8_t(l & ~r); });
}
void rt_set_intersection(CALL& c) {
  combine(c, [](uint8_t l, uint8_t r) { return uint8_t(l & r); });
}

void rt_set_le(CALL& c) { c.ret(subset(left_set(c), c.lib.sx)); }
void rt_set_ge(CALL& c) { c.ret(subset(c.lib.sx, left_set(c))); }
void rt_set_eq(CALL& c) {
  SET_BITS l = left_set(c);
  c.ret(subset(l, c.lib.sx) && subset(c.lib.sx, l));
}
void rt_set_ne(CALL& c) {
  SET_BITS l = left_set(c);
  c.ret(!(subset(l, c.lib.sx) && subset(c.lib.sx, l)));
}

// e IN s: a value outside 0..255 is in no set.
void rt_set_in(CALL& c) {
  int16_t e = c.sarg(0);
  c.ret(e >= 0 && e <= 255 && (c.lib.sx.byte[e >> 3] >> (e & 7) & 1));
}
