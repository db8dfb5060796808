// The run-time library's routine table and dispatch, _init and _exit, the
// heap of NEW and DISPOSE, RAND and SRAND, the emulated sound and delay,
// READMEM, WRITEMEM, INTR and the emulated interrupts.
#include <cstdio>
#include <cstring>
#include <string>

#include "flags.h"
#include "runtime_state.h"

// ---- start and end ----------------------------------------------------

// The heap begins at the first even address after _main_data_end.
void rt_init(CALL& c) {
  LIBRARY& lib = c.lib;
  uint32_t start = (uint32_t(c.arg(0)) + 2) & ~1u;
  if (start > 0xFFFF) run_error(RTE_HEAP_EXHAUSTED, "no room for the heap after the data");
  lib.heap_start = lib.heap_top = uint16_t(start);
  lib.used.clear();
  lib.live.reset();
  lib.free.clear();
  lib.tagged.clear();
  c.m.stack_limit = lib.heap_top;
  lib.initialised = true;
  open_standard_files(c.m, lib);
}

void rt_exit(CALL& c) {
  if (!flush_files(c.lib)) {
    close_files(c.lib);
    run_error(RTE_IO_ERROR, "cannot write the output files");
  }
  close_files(c.lib);
  throw PROGRAM_EXIT{c.sarg(0)};
}

// ---- heap -------------------------------------------------------------

namespace {

uint16_t heap_size_of(uint16_t size) {
  uint32_t s = size == 0 ? 2 : (uint32_t(size) + 1) & ~1u;
  return s > 0xFFFF ? 0xFFFF : uint16_t(s);
}

// First fit in the holes, else at the top of the heap.
uint16_t heap_take(MACHINE& m, LIBRARY& lib, uint16_t size) {
  for (auto it = lib.free.begin(); it != lib.free.end(); ++it) {
    if (it->second < size) continue;
    uint16_t at = it->first, left = uint16_t(it->second - size);
    lib.free.erase(it);
    if (left) lib.free[uint16_t(at + size)] = left;
    return at;
  }
  uint32_t end = uint32_t(lib.heap_top) + size;
  uint32_t room = m.r[SP] > STACK_RESERVE ? m.r[SP] - STACK_RESERVE : 0;
  if (m.r[SP] == 0) room = 0x10000 - STACK_RESERVE;   // nothing pushed yet
  if (end > room) run_error(RTE_HEAP_EXHAUSTED, "heap exhausted");
  uint16_t at = lib.heap_top;
  lib.heap_top = uint16_t(end);
  m.stack_limit = lib.heap_top;
  return at;
}

// Gives a block back, joins it with its neighbouring holes, and lowers the
// top of the heap when the block lay at the top.
void heap_give(MACHINE& m, LIBRARY& lib, uint16_t at, uint16_t size) {
  auto next = lib.free.find(uint16_t(at + size));
  if (next != lib.free.end() && uint32_t(at) + size < 0x10000) {
    size = uint16_t(size + next->second);
    lib.free.erase(next);
  }
  auto prev = lib.free.lower_bound(at);
  if (prev != lib.free.begin()) {
    --prev;
    if (uint32_t(prev->first) + prev->second == at) {
      at = prev->first;
      size = uint16_t(size + prev->second);
      lib.free.erase(prev);
    }
  }
  if (uint32_t(at) + size == lib.heap_top) {
    lib.heap_top = at;
    m.stack_limit = at;
  } else {
    lib.free[at] = size;
  }
}

void require_init(const LIBRARY& lib, const char* what) {
  if (!lib.initialised) run_error(RTE_INVALID_POINTER, std::string(what) + " before _init");
}

// A zeroed block of the pointed-to type's size for NEW; its address goes
// into p.
uint16_t new_block(CALL& c) {
  require_init(c.lib, "NEW");
  uint16_t size = heap_size_of(c.arg(1));
  uint16_t at = heap_take(c.m, c.lib, size);
  c.lib.used[at] = size;
  c.lib.live.set(at);
  for (uint16_t i = 0; i < size; i++) set_data8(c.m, uint16_t(at + i), 0);
  set_data16(c.m, c.arg(0), at);
  return at;
}

// The live block p points to, for DISPOSE.
std::map<uint16_t, uint16_t>::iterator live_block(CALL& c) {
  uint16_t at = data16(c.m, c.arg(0));
  if (at == 0) run_error(RTE_INVALID_POINTER, "DISPOSE of a nil pointer");
  auto it = c.lib.used.find(at);
  if (it == c.lib.used.end())
    run_error(RTE_INVALID_POINTER, "DISPOSE of a pointer that NEW did not give or that is already disposed");
  return it;
}

void free_block(CALL& c, std::map<uint16_t, uint16_t>::iterator block) {
  uint16_t at = block->first, size = block->second;
  c.lib.used.erase(block);
  c.lib.live.reset(at);
  heap_give(c.m, c.lib, at, size);
}

}  // namespace

// NEW(p): pointer variable address, size.
void rt_new(CALL& c) { new_block(c); }

// NEW(p, c1, ..., cn): pointer variable address, size, the number of the
// list of tag values, which DISPOSE must give again.
void rt_new_tags(CALL& c) { c.lib.tagged[new_block(c)] = c.arg(2); }

// DISPOSE(p): p must hold the address of a live block that NEW was given
// no tag values for; p keeps its value.
void rt_dispose(CALL& c) {
  auto block = live_block(c);
  if (c.lib.tagged.count(block->first) != 0)
    run_error(RTE_INVALID_POINTER, "DISPOSE without the tag values that NEW was given");
  free_block(c, block);
}

// DISPOSE(p, c1, ..., cn): the list of tag values must be NEW's.
void rt_dispose_tags(CALL& c) {
  auto block = live_block(c);
  auto tags = c.lib.tagged.find(block->first);
  if (tags == c.lib.tagged.end())
    run_error(RTE_INVALID_POINTER, "DISPOSE with tag values of a pointer that NEW gave without them");
  if (tags->second != c.arg(2))
    run_error(RTE_INVALID_POINTER, "DISPOSE with other tag values than NEW was given");
  c.lib.tagged.erase(tags);
  free_block(c, block);
}

// ---- PACK and UNPACK ----------------------------------------------------

namespace {

// The arguments of PACK and UNPACK after the array addresses and the index.
struct ARRAY_COPY {
  int16_t index;      // i
  int16_t low, high;  // a's bounds
  uint16_t count;     // z's components
  uint16_t size;      // the size of one
};

ARRAY_COPY copy_of(const CALL& c, int index_word) {
  return ARRAY_COPY{c.sarg(index_word), c.sarg(3), c.sarg(4), c.arg(5), c.arg(6)};
}

// The address of a[i] when a from a[i] on holds z's components.
uint16_t unpacked_start(uint16_t a, const ARRAY_COPY& k, const char* routine) {
  int32_t first = int32_t(k.index) - k.low;
  if (first < 0 || first + int32_t(k.count) > int32_t(k.high) - k.low + 1)
    run_error(RTE_PACK_RANGE, std::string(routine) + " index out of range");
  return uint16_t(a + uint32_t(first) * k.size);
}

void copy_bytes(MACHINE& m, uint16_t from, uint16_t to, uint32_t n) {
  std::string bytes(n, '\0');
  for (uint32_t i = 0; i < n; i++) bytes[i] = char(data8(m, uint16_t(from + i)));
  for (uint32_t i = 0; i < n; i++) set_data8(m, uint16_t(to + i), uint8_t(bytes[i]));
}

}  // namespace

// PACK(a, i, z): a, i, z, a's low and high bound, z's number of components,
// the size of a component.
void rt_pack(CALL& c) {
  ARRAY_COPY k = copy_of(c, 1);
  uint16_t from = unpacked_start(c.arg(0), k, "PACK");
  copy_bytes(c.m, from, c.arg(2), uint32_t(k.count) * k.size);
}

// UNPACK(z, a, i): z, a, i, then as PACK.
void rt_unpack(CALL& c) {
  ARRAY_COPY k = copy_of(c, 2);
  uint16_t to = unpacked_start(c.arg(1), k, "UNPACK");
  copy_bytes(c.m, c.arg(0), to, uint32_t(k.count) * k.size);
}

// ---- RAND, SRAND, sound, delay ----------------------------------------

// RAND: the linear congruential generator of the C standard's example,
// state = state * 1103515245 + 12345 (mod 2^32), result bits 16..30 of the
// new state: 0 to 32767. SRAND(n) makes n (as an unsigned word) the state.
void rt_rand(CALL& c) {
  c.lib.rand_state = c.lib.rand_state * 1103515245u + 12345u;
  c.ret(uint16_t((c.lib.rand_state >> 16) & 0x7FFF));
}
void rt_srand(CALL& c) { c.lib.rand_state = c.arg(0); }

// No sound is made: SOUND records the frequency, NOSOUND clears it. DELAY
// adds its milliseconds to a count and returns at once.
void rt_sound(CALL& c) { c.lib.sound_frequency = c.arg(0); }
void rt_nosound(CALL& c) { c.lib.sound_frequency = 0; }
void rt_delay(CALL& c) { c.lib.delayed_ms += c.arg(0); }

// ---- memory and interrupts --------------------------------------------

namespace {

uint32_t linear(uint16_t segment, uint16_t offset) {
  return ((uint32_t(segment) << 4) + offset) & ADDRESS_MASK;
}

}  // namespace

void rt_writemem(CALL& c) { c.m.mem[linear(c.arg(0), c.arg(1))] = uint8_t(c.arg(2)); }
void rt_readmem(CALL& c) { c.ret(c.m.mem[linear(c.arg(0), c.arg(1))]); }

namespace {

// The register record of INTR: ten words in the order
// ax, bx, cx, dx, bp, si, di, ds, es, flags (offsets 0, 2, ..., 18).
const int record_registers[] = {AX, BX, CX, DX, BP, SI, DI};
constexpr int RECORD_DS = 14, RECORD_ES = 16, RECORD_FLAGS = 18;

}  // namespace

void rt_intr(CALL& c) {
  MACHINE& m = c.m;
  uint8_t number = uint8_t(c.arg(0));
  uint16_t record = c.arg(1);
  uint16_t saved[9];
  std::memcpy(saved, m.r, sizeof saved);
  uint16_t saved_ds = m.sreg[DS], saved_es = m.sreg[ES];
  for (int i = 0; i < 7; i++) m.r[record_registers[i]] = data16(m, uint16_t(record + 2 * i));
  uint16_t ds = data16(m, uint16_t(record + RECORD_DS));
  m.set_sreg(ES, data16(m, uint16_t(record + RECORD_ES)));
  store_flags(m, data16(m, uint16_t(record + RECORD_FLAGS)));
  uint32_t record_base = m.sbase[DS];
  m.set_sreg(DS, ds);
  run_interrupt(m, c.lib, number);
  // The routines of run_interrupt leave the flags stored.
  uint16_t flags = m.kept;
  for (int i = 0; i < 7; i++) wr16(m, record_base, uint16_t(record + 2 * i), m.r[record_registers[i]]);
  wr16(m, record_base, uint16_t(record + RECORD_DS), m.sreg[DS]);
  wr16(m, record_base, uint16_t(record + RECORD_ES), m.sreg[ES]);
  wr16(m, record_base, uint16_t(record + RECORD_FLAGS), flags);
  std::memcpy(m.r, saved, sizeof saved);
  m.set_sreg(DS, saved_ds);
  m.set_sreg(ES, saved_es);
}

// ---- the emulated interrupts -------------------------------------------
//
// int 21h with ah = 02h (write the character dl), 09h (write the string at
// ds:dx up to '$'), 30h (DOS version: al = 5, ah = 0), 4Ch (end the program
// with status al); int 20h (end with status 0); int 10h with ah = 0Eh
// (teletype: write the character al). Output goes to the standard output
// in order with OUTPUT. Everything else is RTE_UNSUPPORTED_INTERRUPT. Each
// clears the carry flag (success) and keeps the other flags.

namespace {

[[noreturn]] void unsupported(uint8_t n, uint8_t ah) {
  char text[80];
  std::snprintf(text, sizeof text, "unsupported interrupt %02Xh, function ah = %02Xh", n, ah);
  run_error(RTE_UNSUPPORTED_INTERRUPT, text);
}

void put_byte(MACHINE& m, LIBRARY& lib, uint8_t b) {
  char ch = char(b);
  write_output(m, lib, &ch, 1);
}

void dos_string(MACHINE& m, LIBRARY& lib) {
  std::string text;
  for (uint32_t i = 0; i < 0x10000; i++) {
    uint8_t b = rd8(m, m.sbase[DS], uint16_t(m.r[DX] + i));
    if (b == '$') {
      write_output(m, lib, text.data(), text.size());
      return;
    }
    text.push_back(char(b));
  }
  run_error(RTE_UNSUPPORTED_INTERRUPT, "int 21h function 09h: no '$' in the 64 KB after ds:dx");
}

void dos_function(MACHINE& m, LIBRARY& lib) {
  uint8_t ah = m.rb[1];
  switch (ah) {
    case 0x02: put_byte(m, lib, m.rb[2 * DX]); m.rb[0] = m.rb[2 * DX]; break;
    case 0x09: dos_string(m, lib); m.rb[0] = '$'; break;
    case 0x30: m.r[AX] = 5; break;
    case 0x4C: close_files(lib); throw PROGRAM_EXIT{m.rb[0]};
    default: unsupported(0x21, ah);
  }
}

}  // namespace

void run_interrupt(MACHINE& m, LIBRARY& lib, uint8_t n) {
  uint8_t ah = m.rb[1];
  if (n == 0x21) {
    dos_function(m, lib);
  } else if (n == 0x20) {
    close_files(lib);
    throw PROGRAM_EXIT{0};
  } else if (n == 0x10 && ah == 0x0E) {
    put_byte(m, lib, m.rb[0]);
  } else {
    unsupported(n, ah);
  }
  store_flags(m, uint16_t((m.fop == F_STORED ? m.kept : arith_flags(m)) & ~CF_BIT));
}

void CALL::ret_real(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  m.r[AX] = uint16_t(bits);
  m.r[DX] = uint16_t(bits >> 16);
}

// ---- the interface ------------------------------------------------------

namespace {

// name, argument words, words left on the stack ("keeps f"), routine
struct ROUTINE_INFO {
  const char* name;
  int words;
  int kept;
  ROUTINE run;
};

const ROUTINE_INFO routines[] = {
#define ROUTINE_ROW(name, words, kept) {"_" #name, words, kept, rt_##name},
#define RUNTIME_FRAME ROUTINE_ROW
#define RUNTIME_ROUTINE ROUTINE_ROW
#include "routines.def"
#undef ROUTINE_ROW
};
constexpr int ROUTINE_COUNT = int(sizeof routines / sizeof routines[0]);

}  // namespace

RUNTIME::RUNTIME(const RUNTIME_OPTIONS& options) : state_(new STATE(options)) {}

RUNTIME::~RUNTIME() { close_files(*state_); }

int RUNTIME::routine_number(const std::string& name) {
  for (int i = 0; i < ROUTINE_COUNT; i++)
    if (name == routines[i].name) return i;
  return -1;
}

const char* RUNTIME::routine_name(int number) {
  return number >= 0 && number < ROUTINE_COUNT ? routines[number].name : "?";
}

void RUNTIME::call(MACHINE& m, int number) {
  if (number < 0 || number >= ROUTINE_COUNT) run_error(STATUS_MACHINE_FAULT, "no such library routine");
  const ROUTINE_INFO& info = routines[number];
  CALL c{m, *state_, m.r[SP], info.words};
  info.run(c);
  m.r[SP] = uint16_t(c.base + 2 * (info.words - info.kept));
}

void RUNTIME::interrupt(MACHINE& m, uint8_t n) { run_interrupt(m, *state_, n); }

void RUNTIME::flush() { flush_files(*state_); }
