// The emulated 8086: registers, 1 MB of memory, 64 K of I/O ports and the
// flags, which are kept lazily (the operands and result of the last
// flag-setting instruction) and worked out only when a jump or a flag
// instruction needs them.
#pragma once
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "status.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "run86 keeps 8086 words in host order and needs a little-endian host"
#endif

// Word registers in the 8086's own numbering; ZERO is an always-zero slot
// used for the missing base or index register of a memory operand.
enum REG16 { AX, CX, DX, BX, SP, BP, SI, DI, ZERO };
// Segment registers in the 8086's own numbering.
enum SEG_REG { ES, CS, SS, DS };
// The segment of an address with these base and index registers when the
// text names none: ss for an address with bp, ds for the others.
constexpr int default_segment(int base, int index = ZERO) { return base == BP || index == BP ? SS : DS; }

// Bits of the flags word.
enum FLAG_BIT : uint16_t {
  CF_BIT = 0x0001,
  PF_BIT = 0x0004,
  AF_BIT = 0x0010,
  ZF_BIT = 0x0040,
  SF_BIT = 0x0080,
  TF_BIT = 0x0100,
  IF_BIT = 0x0200,
  DF_BIT = 0x0400,
  OF_BIT = 0x0800
};
constexpr uint16_t ARITH_FLAGS = CF_BIT | PF_BIT | AF_BIT | ZF_BIT | SF_BIT | OF_BIT;

// What the lazy flag state describes.
enum FLAG_OP : uint8_t {
  F_ADD,    // a + b (+ carry); res unmasked, so bit 8 or 16 is the carry
  F_SUB,    // a - b; res unmasked, so bit 8 or 16 is the borrow
  F_SBB,    // a - b - carry (as F_SUB, but not a plain compare)
  F_LOGIC,  // and, or, xor, test: CF = OF = 0
  F_INC,    // a + 1, CF kept in `kept`
  F_DEC,    // a - 1, CF kept in `kept`
  F_STORED  // the flags word itself is in `kept`
};

// The memory and stack helpers below are inlined wherever they are used:
// the handlers of the interpreter are made of them.
#if defined(__GNUC__)
#define ALWAYS_INLINE __attribute__((always_inline)) inline
#define NEVER_INLINE __attribute__((noinline))
#define LIKELY(c) __builtin_expect(!!(c), 1)
#else
#define ALWAYS_INLINE inline
#define NEVER_INLINE
#define LIKELY(c) (c)
#endif

constexpr uint32_t MEMORY_SIZE = 1u << 20;
constexpr uint32_t ADDRESS_MASK = MEMORY_SIZE - 1;

class RUNTIME;
// Bytes that start as zero. They come from calloc, which takes a block this
// large straight from the system as pages it fills with zeros when first
// touched, so that a run pays only for the memory it uses.
class ZEROED_BYTES {
 public:
  explicit ZEROED_BYTES(size_t size) : bytes_(static_cast<uint8_t*>(std::calloc(size, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }
  ~ZEROED_BYTES() { std::free(bytes_); }
  ZEROED_BYTES(const ZEROED_BYTES&) = delete;
  ZEROED_BYTES& operator=(const ZEROED_BYTES&) = delete;
  uint8_t* data() const { return bytes_; }
  uint8_t& operator[](size_t i) const { return bytes_[i]; }

 private:
  uint8_t* bytes_;
};

// An allocator for blocks the size of the 65536 code slots (2 MB): each is
// aligned to 2 MB and the system is asked to back it with one huge page, so
// that filling it at the start of a run takes one page fault, not 512 (more
// than the rest of the start of a small program's run). Where the system
// has no huge pages the block is an ordinary one.
template <typename T>
struct HUGE_PAGE_ALLOCATOR {
  using value_type = T;
  static constexpr size_t HUGE_PAGE = size_t(1) << 21;

  HUGE_PAGE_ALLOCATOR() = default;
  template <typename U>
  HUGE_PAGE_ALLOCATOR(const HUGE_PAGE_ALLOCATOR<U>&) {}

  T* allocate(size_t count) {
    size_t bytes = (count * sizeof(T) + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* block = std::aligned_alloc(HUGE_PAGE, bytes);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, bytes, MADV_HUGEPAGE);  // a hint: refused, the block stays as it is
#endif
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { std::free(block); }
  template <typename U>
  bool operator==(const HUGE_PAGE_ALLOCATOR<U>&) const { return true; }
  template <typename U>
  bool operator!=(const HUGE_PAGE_ALLOCATOR<U>&) const { return false; }
};

struct INSN;
struct MACHINE;
// A handler runs one instruction and returns the number of the instruction
// to run next (`next` unless it jumps).
using HANDLER = uint32_t (*)(MACHINE&, const INSN&, uint32_t next);

// One decoded instruction. Register operands hold a word register number
// or, for byte registers, the byte's offset in the register file; a memory
// operand is (m1 + m2 + disp) in segment `seg`.
struct INSN {
  HANDLER fn;
  HANDLER single = nullptr;      // the handler of this instruction alone
  uint8_t a = 0, b = 0;          // destination and source registers
  uint8_t m1 = ZERO, m2 = ZERO;  // base and index registers of a memory operand
  uint8_t seg = DS;              // its segment register
  uint8_t steps = 1;             // instructions the slot runs: more for a fused run
  uint16_t disp = 0;             // its displacement
  uint16_t imm = 0;              // immediate value or ret count
  uint32_t target = 0;           // jump target, or library routine number
};

struct MACHINE {
  uint16_t r[9] = {};                           // ax cx dx bx sp bp si di, and the zero slot
  uint8_t* rb = reinterpret_cast<uint8_t*>(r);  // the same registers as bytes
  uint16_t sreg[4] = {};
  uint32_t sbase[4] = {};  // segment bases (sreg * 16)
  // The fast path of word access: a word at an offset below word_end[s]
  // lies wholly inside segment s and below 1 MB, at seg_mem[s] + offset.
  // word_end is 0xFFFF, or 0 for a segment that reaches past 1 MB, where
  // addresses wrap.
  uint8_t* seg_mem[4] = {};
  uint32_t word_end[4] = {};
  uint16_t ip = 0;         // number of the instruction to run (kept by the run loop)
  bool df = false;         // direction flag, kept apart from the lazy flags

  uint8_t fop = F_LOGIC;  // lazy flags: kind, width and values
  bool fwide = true;
  uint32_t fa = 0, fb = 0, fres = 0;
  uint16_t kept = 0;

  uint16_t stack_limit = 0;  // lowest allowed sp (top of the data and heap)
  ZEROED_BYTES memory = ZEROED_BYTES(MEMORY_SIZE);
  uint8_t* mem = memory.data();
  ZEROED_BYTES ports = ZEROED_BYTES(0x10000);
  const INSN* code = nullptr;  // 65536 decoded slots; unused ones fault
  RUNTIME* runtime = nullptr;
  uint8_t fused_done = 0;  // instructions of the fused run that are done
  // The steps the run may still take, as the run loop leaves them before
  // each slot; the library takes its own work from them (spend_steps).
  uint64_t steps_left = UINT64_MAX;
  uint64_t library_steps = 0;  // the steps the library has taken

  MACHINE() {
    for (int s = 0; s < 4; s++) set_sreg(s, 0);
  }
  MACHINE(const MACHINE&) = delete;
  MACHINE& operator=(const MACHINE&) = delete;

  void set_sreg(int s, uint16_t v) {
    sreg[s] = v;
    sbase[s] = uint32_t(v) << 4;
    bool inside = sbase[s] + 0x10000 <= MEMORY_SIZE;
    seg_mem[s] = mem + (inside ? sbase[s] : 0);
    word_end[s] = inside ? 0xFFFF : 0;
  }
};

// Memory access through segment base and 16-bit offset; offsets wrap inside
// their segment and linear addresses wrap at 1 MB, as on the 8086.
ALWAYS_INLINE uint8_t rd8(const MACHINE& m, uint32_t base, uint16_t off) { return m.mem[(base + off) & ADDRESS_MASK]; }
ALWAYS_INLINE void wr8(MACHINE& m, uint32_t base, uint16_t off, uint8_t v) { m.mem[(base + off) & ADDRESS_MASK] = v; }
ALWAYS_INLINE uint16_t rd16(const MACHINE& m, uint32_t base, uint16_t off) {
  uint32_t a = base + off;
  if (off != 0xFFFF && a < ADDRESS_MASK) {
    uint16_t v;
    std::memcpy(&v, m.mem + a, 2);
    return v;
  }
  return uint16_t(rd8(m, base, off) | rd8(m, base, uint16_t(off + 1)) << 8);
}
ALWAYS_INLINE void wr16(MACHINE& m, uint32_t base, uint16_t off, uint16_t v) {
  uint32_t a = base + off;
  if (off != 0xFFFF && a < ADDRESS_MASK) {
    std::memcpy(m.mem + a, &v, 2);
    return;
  }
  wr8(m, base, off, uint8_t(v));
  wr8(m, base, uint16_t(off + 1), uint8_t(v >> 8));
}

// Word access in segment s, through the fast path where it applies.
ALWAYS_INLINE uint16_t seg_rd16(const MACHINE& m, int s, uint16_t off) {
  if (LIKELY(off < m.word_end[s])) {
    uint16_t v;
    std::memcpy(&v, m.seg_mem[s] + off, 2);
    return v;
  }
  return rd16(m, m.sbase[s], off);
}
ALWAYS_INLINE void seg_wr16(MACHINE& m, int s, uint16_t off, uint16_t v) {
  if (LIKELY(off < m.word_end[s]))
    std::memcpy(m.seg_mem[s] + off, &v, 2);
  else
    wr16(m, m.sbase[s], off, v);
}

// Data-segment shorthands for the library, which works on DS-relative addresses.
inline uint8_t data8(const MACHINE& m, uint16_t off) { return rd8(m, m.sbase[DS], off); }
inline uint16_t data16(const MACHINE& m, uint16_t off) { return rd16(m, m.sbase[DS], off); }
inline void set_data8(MACHINE& m, uint16_t off, uint8_t v) { wr8(m, m.sbase[DS], off, v); }
inline void set_data16(MACHINE& m, uint16_t off, uint16_t v) { wr16(m, m.sbase[DS], off, v); }

[[noreturn]] void stack_overflow();

ALWAYS_INLINE void push16(MACHINE& m, uint16_t v) {
  uint16_t sp = uint16_t(m.r[SP] - 2);
  if (sp < m.stack_limit) stack_overflow();
  m.r[SP] = sp;
  seg_wr16(m, SS, sp, v);
}
ALWAYS_INLINE uint16_t pop16(MACHINE& m) {
  uint16_t v = seg_rd16(m, SS, m.r[SP]);
  m.r[SP] = uint16_t(m.r[SP] + 2);
  return v;
}
