// Tests of run86's run-time library driven without the loader: each case
// builds a machine, pushes the arguments as compiled code does, runs the
// routine through RUNTIME::call and checks the registers, memory, stack and
// output. Expected values follow Pascal (ISO 7185, Free Pascal's output
// forms) and IEEE single-precision arithmetic.
//
// Usage: library_test GROUP (formats, reals, sets, input, files, heap, misc,
// tagged_heap, arrays, contract).
#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "machine.h"
#include "runtime.h"

// What the interpreter provides to the library; the cases only ever leave
// the flags stored.
[[noreturn]] void stack_overflow() { run_error(RTE_STACK_OVERFLOW, "stack overflow"); }
uint16_t arith_flags(const MACHINE& m) { return m.kept; }

namespace {

// Counts failed checks across the whole group. A failed check does not stop its case; main turns a
// non-zero count into exit status 1.
int failures = 0;

// Reports and returns instead of throwing, so the checks after a failed one still run. One wrong
// stack pointer can therefore bring several messages from the same case.
void fail(const std::string& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  failures++;
}

// Both values must deduce to the same T, which is why callers cast registers to int or write 2L. T
// also has to be a type std::to_string takes; texts go through expect_text instead.
template <typename T>
void expect_eq(const std::string& what, const T& got, const T& want) {
  if (!(got == want)) fail(what + ": got '" + std::to_string(got) + "', want '" + std::to_string(want) + "'");
}
void expect_text(const std::string& what, const std::string& got, const std::string& want) {
  if (got != want) fail(what + ": got \"" + got + "\", want \"" + want + "\"");
}

// Loaded into the four segment registers, so an offset names the same byte whether it is used as
// data or as stack. The cases lay out this segment by hand: standard records from 0, scratch at
// 0x100, file variables from 0x200, names at 0x300, and the heap above 0x400.
constexpr uint16_t DATA_SEGMENT = 0x2000;
constexpr uint16_t DATA_END = 0x0400;    // address of _main_data_end
constexpr uint16_t FREE = 0x0100;        // scratch data for the cases

// The standard files' records as the compiler writes them.
const uint8_t standard_records[22] = {
    ' ', 0, 0, 0, 0, 2, 1, 'C', 'O', 'N', 0,
    ' ', 1, 0, 1, 0, 3, 1, 'C', 'O', 'N', 0,
};

// Gives the exact bit pattern, so a result that is off in the last place, or has the wrong sign of
// zero, fails a comparison that a printed value would pass.
uint32_t bits_of(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return b;
}
float float_of(uint32_t b) {
  float v;
  std::memcpy(&v, &b, 4);
  return v;
}

// A machine with DGROUP at DATA_SEGMENT, the standard records, sp at 0 and
// _init done; INPUT reads `input` (from a disk file, or through a stream
// that is no disk file when `pipe` is set, typed at a terminal when
// `terminal` is set as well).
struct RIG {
  std::string input_text;
  FILE* input;
  char* out_buffer = nullptr;
  size_t out_size = 0;
  FILE* output;
  MACHINE m;
  RUNTIME* rt;

  explicit RIG(const std::string& text = "", bool pipe = false, uint32_t seed = 1, bool terminal = false)
      : input_text(text) {
    if (pipe) {
      // A stream that is no disk file, as a pipe or a terminal.
      input = input_text.empty() ? std::fopen("/dev/null", "rb")
                                 : fmemopen(&input_text[0], input_text.size(), "rb");
    } else {
      input = std::tmpfile();
      std::fwrite(input_text.data(), 1, input_text.size(), input);
      std::rewind(input);
    }
    output = open_memstream(&out_buffer, &out_size);
    RUNTIME_OPTIONS options;
    options.input = this->input;
    options.output = output;
    options.seed = seed;
    options.terminal_input = terminal;
    rt = new RUNTIME(options);
    for (int s = 0; s < 4; s++) m.set_sreg(s, DATA_SEGMENT);
    std::memcpy(m.mem + m.sbase[DS], standard_records, sizeof standard_records);
    m.r[SP] = 0;
    push(DATA_END);
    call("_init");
  }
  ~RIG() {
    delete rt;
    std::fclose(output);
    std::free(out_buffer);
    std::fclose(input);
  }

  void push(uint16_t v) {
    m.r[SP] = uint16_t(m.r[SP] - 2);
    wr16(m, m.sbase[SS], m.r[SP], v);
  }
  void push_real(float v) {
    push(uint16_t(bits_of(v) >> 16));
    push(uint16_t(bits_of(v)));
  }
  uint16_t top(int k = 0) const { return rd16(m, m.sbase[SS], uint16_t(m.r[SP] + 2 * k)); }
  void call(const std::string& name) {
    int n = RUNTIME::routine_number(name);
    if (n < 0) {
      fail("no routine " + name);
      return;
    }
    rt->call(m, n);
  }
  // Calls and returns the status of the RUN_ERROR it throws, or 0; its
  // message goes to `message`.
  int status_of(const std::string& name, std::string* message = nullptr) {
    try {
      call(name);
    } catch (const RUN_ERROR& e) {
      if (message) *message = e.message;
      return e.status;
    }
    return 0;
  }
  float real_result() const { return float_of(uint32_t(m.r[DX]) << 16 | m.r[AX]); }
  std::string out() {
    rt->flush();
    return std::string(out_buffer, out_size);
  }
  void poke(uint16_t at, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); i++) set_data8(m, uint16_t(at + i), uint8_t(bytes[i]));
  }
  std::string peek(uint16_t at, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; i++) s.push_back(char(data8(m, uint16_t(at + i))));
    return s;
  }
};

// Offsets of the two standard records: the 22 bytes hold two records of 11 bytes each, so the
// second starts at 11.
constexpr uint16_t INPUT = 0, OUTPUT = 11;

// ---- WRITE formats ------------------------------------------------------

struct INT_FORMAT { const char* routine; int value; int width; const char* want; };

void test_formats() {
  const INT_FORMAT scalars[] = {
      {"_write_integer", 42, 7, "     42"},
      {"_write_integer", -42, 1, "-42"},
      {"_write_integer", 42, -3, "42"},
      {"_write_integer", -32768, 7, " -32768"},
      {"_write_integer", 0, 0, "0"},
      {"_write_boolean", 1, 1, "TRUE"},
      {"_write_boolean", 1, 6, "  TRUE"},
      {"_write_boolean", 0, 2, "FALSE"},
      {"_write_char", 'x', 1, "x"},
      {"_write_char", 'x', 3, "  x"},
      {"_write_char", 0xA1, 2, " \xA1"},
  };
  for (const INT_FORMAT& k : scalars) {
    RIG r;
    r.push(OUTPUT);
    r.push(uint16_t(k.value));
    r.push(uint16_t(k.width));
    uint16_t sp = r.m.r[SP];
    r.call(k.routine);
    std::string what = std::string(k.routine) + "(" + std::to_string(k.value) + ":" + std::to_string(k.width) + ")";
    expect_text(what, r.out(), k.want);
    expect_eq(what + " keeps f", int(r.m.r[SP]), int(uint16_t(sp + 4)));
    expect_eq(what + " f on top", int(r.top()), int(OUTPUT));
  }

  struct STRING_FORMAT { const char* text; int width; const char* want; };
  const STRING_FORMAT strings[] = {
      {"abc", 3, "abc"}, {"abc", 5, "  abc"}, {"", 2, "  "},
      // A width from 1 to below the length cuts the string; below 1 it is whole.
      {"abcde", 2, "ab"}, {"abc", 1, "a"}, {"abc", 0, "abc"}, {"abc", -4, "abc"},
  };
  for (const STRING_FORMAT& k : strings) {
    RIG r;
    r.poke(FREE, k.text);
    r.push(OUTPUT);
    r.push(FREE);
    r.push(uint16_t(k.width));
    r.push(uint16_t(std::strlen(k.text)));
    uint16_t sp = r.m.r[SP];
    r.call("_write_string");
    std::string what = std::string("write_string '") + k.text + "':" + std::to_string(k.width);
    expect_text(what, r.out(), k.want);
    expect_eq(what + " keeps f", int(r.m.r[SP]), int(uint16_t(sp + 6)));
  }

  // Precision 0 is what the compiler passes when none is written. The
  // texts are those Free Pascal prints for a single-precision variable.
  struct REAL_FORMAT { float value; int width, precision; const char* want; };
  const REAL_FORMAT reals[] = {
      {3.14159265f, 13, 0, " 3.141593E+00"},
      {-3.14159265f, 13, 0, "-3.141593E+00"},
      {3.14159265f, 1, 0, " 3.1E+00"},
      {3.14159265f, 20, 0, "     3.141592741E+00"},
      {0.0f, 13, 0, " 0.000000E+00"},
      {-0.0f, 13, 0, " 0.000000E+00"},
      {1.0e10f, 13, 0, " 1.000000E+10"},
      {1.0e-3f, 13, 0, " 1.000000E-03"},
      {9.9999999f, 13, 0, " 1.000000E+01"},
      {123.456f, 10, 0, " 1.235E+02"},
      {3.14159265f, 8, 2, "    3.14"},
      {2.5f, 6, 1, "   2.5"},
      {-0.5f, 5, 2, "-0.50"},
      {2.0f / 3.0f, 1, 3, "0.667"},
      {1234.5f, 4, 1, "1234.5"},
      // Ten significant digits, then zeros; halves rounded away from zero.
      {123456.789f, 0, 5, "123456.78910"},
      {3.4e38f, 0, 1, "339999995200000000000000000000000000000.0"},
      {0.125f, 0, 2, "0.13"},
      {1.125f, 9, 0, " 1.13E+00"},
      {1.25f, 8, 0, " 1.3E+00"},
      {0.0625f, 0, 3, "0.063"},
      {-0.001f, 0, 2, "-0.00"},
      {-0.006f, 0, 2, "-0.01"},
      {9.96f, 0, 1, "10.0"},
      {1e-45f, 13, 0, " 1.401298E-45"},
  };
  for (const REAL_FORMAT& k : reals) {
    RIG r;
    r.push(OUTPUT);
    r.push_real(k.value);
    r.push(uint16_t(k.width));
    r.push(uint16_t(k.precision));
    uint16_t sp = r.m.r[SP];
    r.call("_write_real");
    std::string what = "write_real " + std::to_string(k.value) + ":" + std::to_string(k.width) + ":" +
                       std::to_string(k.precision);
    expect_text(what, r.out(), k.want);
    expect_eq(what + " keeps f", int(r.m.r[SP]), int(uint16_t(sp + 8)));
  }

  // WRITELN and PAGE remove f; a line end and a form feed.
  RIG r;
  r.push(OUTPUT);
  r.push('A');
  r.push(1);
  r.call("_write_char");
  r.call("_writeln");
  r.push(OUTPUT);
  r.call("_page");
  expect_text("writeln, page", r.out(), "A\n\f");
  expect_eq("writeln and page remove f", int(r.m.r[SP]), 0);
}

// ---- reals ----------------------------------------------------------------

using FN2 = float (*)(float, float);

void test_reals() {
  struct BINARY { const char* routine; float a, b; FN2 expect; };
  const BINARY binary[] = {
      {"_float_add", 1.5f, 2.25f, [](float a, float b) { return a + b; }},
      {"_float_add", 0.1f, 0.2f, [](float a, float b) { return a + b; }},
      {"_float_subtract", 1.0f, 3.0f, [](float a, float b) { return a - b; }},
      {"_float_multiply", 0.1f, 3.0f, [](float a, float b) { return a * b; }},
      {"_float_multiply", -1.5f, 4.0f, [](float a, float b) { return a * b; }},
      {"_float_divide", 7.0f, 2.0f, [](float a, float b) { return a / b; }},
      {"_float_divide", 1.0f, 3.0f, [](float a, float b) { return a / b; }},
  };
  for (const BINARY& k : binary) {
    RIG r;
    r.push_real(k.a);
    r.push_real(k.b);
    uint16_t sp = r.m.r[SP];
    r.call(k.routine);
    std::string what = std::string(k.routine) + "(" + std::to_string(k.a) + ", " + std::to_string(k.b) + ")";
    expect_eq(what, bits_of(r.real_result()), bits_of(k.expect(k.a, k.b)));
    expect_eq(what + " removes both", int(r.m.r[SP]), int(uint16_t(sp + 8)));
  }

  struct COMPARE { float a, b; int want; };
  for (const COMPARE& k : {COMPARE{1, 2, -1}, COMPARE{2, 2, 0}, COMPARE{3, 2, 1}, COMPARE{-1, -2, 1}}) {
    RIG r;
    r.push_real(k.a);
    r.push_real(k.b);
    r.call("_float_compare");
    expect_eq("compare " + std::to_string(k.a) + " " + std::to_string(k.b), int(int16_t(r.m.r[AX])), k.want);
  }

  struct UNARY { const char* routine; float x; float want; };
  const UNARY unary[] = {
      {"_float_negate", 2.5f, -2.5f},
      {"_abs_real", -2.5f, 2.5f},
      {"_sqr_real", 3.0f, 9.0f},
      {"_sqrt", 2.0f, float(std::sqrt(2.0))},
      {"_sqrt", 0.0f, 0.0f},
      {"_exp", 1.0f, float(std::exp(1.0))},
      {"_ln", float(std::exp(1.0)), float(std::log(double(float(std::exp(1.0)))))},
      {"_sin", 0.0f, 0.0f},
      {"_cos", 0.0f, 1.0f},
      {"_arctan", 1.0f, float(std::atan(1.0))},
  };
  for (const UNARY& k : unary) {
    RIG r;
    r.push_real(k.x);
    uint16_t sp = r.m.r[SP];
    r.call(k.routine);
    std::string what = std::string(k.routine) + "(" + std::to_string(k.x) + ")";
    expect_eq(what, bits_of(r.real_result()), bits_of(k.want));
    expect_eq(what + " removes it", int(r.m.r[SP]), int(uint16_t(sp + 4)));
  }

  struct TO_INT { const char* routine; float x; int want; };
  const TO_INT to_int[] = {
      {"_round", 2.5f, 3}, {"_round", -2.5f, -3}, {"_round", 2.4f, 2}, {"_round", -0.4f, 0},
      {"_trunc", -2.7f, -2}, {"_trunc", 2.7f, 2}, {"_round", 32767.4f, 32767}, {"_trunc", -32768.9f, -32768},
  };
  for (const TO_INT& k : to_int) {
    RIG r;
    r.push_real(k.x);
    r.call(k.routine);
    expect_eq(std::string(k.routine) + "(" + std::to_string(k.x) + ")", int(int16_t(r.m.r[AX])), k.want);
  }
  for (int v : {-32768, -1, 0, 7, 32767}) {
    RIG r;
    r.push(uint16_t(v));
    r.call("_float_convert");
    expect_eq("convert " + std::to_string(v), bits_of(r.real_result()), bits_of(float(v)));
  }

  // Errors: each with its status.
  struct BAD { const char* routine; std::vector<float> args; int status; };
  const BAD bad[] = {
      {"_float_divide", {1.0f, 0.0f}, RTE_DIVISION_BY_ZERO},
      {"_float_multiply", {3e38f, 10.0f}, RTE_REAL_OVERFLOW},
      {"_float_add", {3e38f, 3e38f}, RTE_REAL_OVERFLOW},
      {"_sqr_real", {1e20f}, RTE_REAL_OVERFLOW},
      {"_exp", {100.0f}, RTE_REAL_OVERFLOW},
      {"_sqrt", {-1.0f}, RTE_INVALID_REAL},
      {"_ln", {0.0f}, RTE_INVALID_REAL},
      {"_ln", {-2.0f}, RTE_INVALID_REAL},
      {"_round", {40000.0f}, RTE_INTEGER_RANGE},
      {"_trunc", {-32769.5f}, RTE_INTEGER_RANGE},
      {"_float_add", {float_of(0x7FC00000), 1.0f}, RTE_INVALID_REAL},
  };
  for (const BAD& k : bad) {
    RIG r;
    for (float a : k.args) r.push_real(a);
    expect_eq(std::string(k.routine) + " error", r.status_of(k.routine), k.status);
  }
}

// ---- sets -------------------------------------------------------------------

// Builds a set in the accumulator from single elements and ranges (a
// range is a pair with low <= high).
struct ELEMENTS { std::vector<std::pair<int, int>> parts; };

void build(RIG& r, const ELEMENTS& e) {
  r.call("_clear_sx");
  for (auto& p : e.parts) {
    if (p.first == p.second) {
      r.push(uint16_t(p.first));
      r.call("_add_element");
    } else {
      r.push(uint16_t(p.first));
      r.push(uint16_t(p.second));
      r.call("_add_range_element");
    }
  }
}

// The accumulator's bytes, stored with _copy_sx.
std::string stored(RIG& r) {
  r.push(FREE);
  r.call("_copy_sx");
  return r.peek(FREE, 32);
}

// Element e is bit e mod 8 of byte e div 8. Element 9 is bit 1 of byte 1, value 0x02, and 0, 1, 3,
// 4 and 5 together make byte 0 equal to 0x3B.
std::string set_bytes(std::initializer_list<int> elements) {
  std::string s(32, '\0');
  for (int e : elements) s[e >> 3] = char(s[e >> 3] | 1 << (e & 7));
  return s;
}

// Builds `left`, pushes it with _push_sx (which must leave its 32 bytes),
// builds `right` in the accumulator and runs `routine`, which must remove
// the left set.
void set_operation(RIG& r, const char* routine, const ELEMENTS& left, const ELEMENTS& right) {
  build(r, left);
  r.m.r[SP] = uint16_t(r.m.r[SP] - 32);
  uint16_t sp = r.m.r[SP];
  r.call("_push_sx");
  expect_eq(std::string(routine) + ": push_sx leaves the 32 bytes", int(r.m.r[SP]), int(sp));
  build(r, right);
  r.call(routine);
  expect_eq(std::string(routine) + " removes the left set", int(r.m.r[SP]), int(uint16_t(sp + 32)));
}

void test_sets() {
  {
    RIG r;
    build(r, {{{1, 1}, {3, 5}, {0, 0}, {255, 255}, {9, 9}}});
    expect_text("layout of [0, 1, 3..5, 9, 255]", stored(r), set_bytes({0, 1, 3, 4, 5, 9, 255}));
    expect_text("byte 0 of the layout", stored(r).substr(0, 2), std::string("\x3B\x02", 2));
    build(r, {{{5, 3}}});
    expect_text("empty range 5..3", stored(r), std::string(32, '\0'));
    r.call("_clear_sx");
    r.push(uint16_t(300));
    r.push(uint16_t(2));
    r.call("_add_range_element");
    expect_text("empty range 300..2", stored(r), std::string(32, '\0'));
  }

  // left op right: left pushed with _push_sx, right in the accumulator.
  struct BINARY { const char* routine; ELEMENTS left, right; std::initializer_list<int> want; };
  const BINARY binary[] = {
      {"_set_union", {{{1, 3}}}, {{{3, 5}}}, {1, 2, 3, 4, 5}},
      {"_set_difference", {{{1, 5}}}, {{{2, 3}}}, {1, 4, 5}},
      {"_set_intersection", {{{1, 5}}}, {{{4, 9}}}, {4, 5}},
      {"_set_union", {{}}, {{{200, 202}}}, {200, 201, 202}},
  };
  for (const BINARY& k : binary) {
    RIG r;
    set_operation(r, k.routine, k.left, k.right);
    expect_text(k.routine, stored(r), set_bytes(k.want));
  }

  struct RELATION { const char* routine; ELEMENTS left, right; int want; };
  const RELATION relations[] = {
      {"_set_le", {{{2, 3}}}, {{{1, 5}}}, 1}, {"_set_le", {{{0, 6}}}, {{{1, 5}}}, 0},
      {"_set_le", {{}}, {{}}, 1},             {"_set_ge", {{{1, 5}}}, {{{2, 3}}}, 1},
      {"_set_ge", {{{2, 3}}}, {{{1, 5}}}, 0}, {"_set_eq", {{{1, 3}}}, {{{1, 1}, {2, 3}}}, 1},
      {"_set_eq", {{{1, 3}}}, {{{1, 4}}}, 0}, {"_set_ne", {{{1, 3}}}, {{{1, 4}}}, 1},
      {"_set_ne", {{{7, 7}}}, {{{7, 7}}}, 0},
  };
  for (const RELATION& k : relations) {
    RIG r;
    set_operation(r, k.routine, k.left, k.right);
    expect_eq(std::string(k.routine) + " result", int(r.m.r[AX]), k.want);
  }

  struct IN { int element; int want; };
  for (const IN& k : {IN{4, 1}, IN{6, 0}, IN{255, 1}, IN{0, 0}, IN{300, 0}, IN{-1, 0}}) {
    RIG r;
    build(r, {{{2, 4}, {255, 255}}});
    r.push(uint16_t(k.element));
    r.call("_set_in");
    expect_eq("IN " + std::to_string(k.element), int(r.m.r[AX]), k.want);
  }

  // _load_sx reads a set from memory.
  {
    RIG r;
    r.poke(FREE + 64, set_bytes({17, 100}));
    r.push(FREE + 64);
    r.call("_load_sx");
    r.push(100);
    r.call("_set_in");
    expect_eq("load_sx then IN", int(r.m.r[AX]), 1);
    expect_text("load_sx then copy", stored(r), set_bytes({17, 100}));
  }

  for (int bad : {256, -1, 1000}) {
    RIG r;
    r.push(uint16_t(bad));
    expect_eq("element " + std::to_string(bad), r.status_of("_add_element"), int(RTE_SET_ELEMENT));
    r.push(1);
    r.push(uint16_t(bad));
    if (bad > 1) expect_eq("range 1.." + std::to_string(bad), r.status_of("_add_range_element"), int(RTE_SET_ELEMENT));
  }
}

// ---- reading INPUT ----------------------------------------------------------

// One step on INPUT: what it reads and what it should give.
enum STEP { INT, REAL, CHAR, LN, EOF_, EOLN };
struct ACTION { STEP step; double want; int status; };

void run_steps(const std::string& input, bool pipe, const std::vector<ACTION>& steps) {
  RIG r(input, pipe);
  std::string where = std::string(pipe ? "pipe" : "file") + " input \"" + input + "\" step ";
  for (size_t i = 0; i < steps.size(); i++) {
    const ACTION& a = steps[i];
    std::string what = where + std::to_string(i + 1);
    int status = 0;
    double got = 0;
    r.push(INPUT);
    switch (a.step) {
      case INT:
      case REAL:
      case CHAR:
        r.poke(FREE, std::string(4, '\0'));
        r.push(FREE);
        status = r.status_of(a.step == INT ? "_read_integer" : a.step == REAL ? "_read_real" : "_read_char");
        if (status == 0) {
          uint32_t w = uint32_t(data16(r.m, FREE)) | uint32_t(data16(r.m, FREE + 2)) << 16;
          got = a.step == INT ? int16_t(w) : a.step == REAL ? float_of(w) : double(w & 0xFF);
          expect_eq(what + " keeps f", int(r.top()), int(INPUT));
        }
        r.m.r[SP] = 0;
        break;
      case LN:
        status = r.status_of("_readln");
        break;
      case EOF_:
        r.push(1);
        status = r.status_of("_eof");
        got = r.m.r[AX];
        break;
      case EOLN:
        status = r.status_of("_eoln");
        got = r.m.r[AX];
        break;
    }
    r.m.r[SP] = 0;
    expect_eq(what + " status", status, a.status);
    if (a.status == 0 && status == 0) expect_eq(what + " value", got, a.want);
    if (status) return;
  }
}

void test_input() {
  for (bool pipe : {false, true}) {
    run_steps("  42 -7\n+13x\n", pipe,
              {{INT, 42, 0}, {INT, -7, 0}, {EOLN, 1, 0}, {INT, 13, 0}, {CHAR, 'x', 0}, {EOLN, 1, 0},
               {CHAR, ' ', 0}, {EOF_, 1, 0}, {EOLN, 1, 0}, {CHAR, 0, RTE_READ_PAST_EOF}});
    run_steps("ab", pipe,
              {{EOF_, 0, 0}, {EOLN, 0, 0}, {CHAR, 'a', 0}, {CHAR, 'b', 0}, {EOLN, 1, 0}, {EOF_, 0, 0},
               {LN, 0, 0}, {EOF_, 1, 0}, {LN, 0, RTE_READ_PAST_EOF}});
    run_steps("", pipe, {{EOF_, 1, 0}, {EOLN, 1, 0}, {INT, 0, RTE_READ_PAST_EOF}});
    run_steps("a\r\nb\n", pipe, {{CHAR, 'a', 0}, {EOLN, 1, 0}, {LN, 0, 0}, {CHAR, 'b', 0}, {LN, 0, 0}, {EOF_, 1, 0}});
    run_steps("first line\nsecond\n", pipe, {{LN, 0, 0}, {CHAR, 's', 0}, {LN, 0, 0}, {EOF_, 1, 0}});
    run_steps("-32768 32767\n", pipe, {{INT, -32768, 0}, {INT, 32767, 0}});
    run_steps("3.25 -1e2 7 2.5E-1 +0.5e+1\n", pipe,
              {{REAL, 3.25, 0}, {REAL, -100, 0}, {REAL, 7, 0}, {REAL, 0.25, 0}, {REAL, 5, 0}});
    run_steps("\n\n  5", pipe, {{INT, 5, 0}, {EOLN, 1, 0}, {LN, 0, 0}, {EOF_, 1, 0}});
    run_steps("abc", pipe, {{INT, 0, RTE_BAD_NUMBER}});
    run_steps("32768", pipe, {{INT, 0, RTE_BAD_NUMBER}});
    run_steps("-99999", pipe, {{INT, 0, RTE_BAD_NUMBER}});
    run_steps("-", pipe, {{INT, 0, RTE_BAD_NUMBER}});
    run_steps("- 5", pipe, {{INT, 0, RTE_BAD_NUMBER}});
    run_steps("3.", pipe, {{REAL, 0, RTE_BAD_NUMBER}});
    run_steps(".5", pipe, {{REAL, 0, RTE_BAD_NUMBER}});
    run_steps("1e", pipe, {{REAL, 0, RTE_BAD_NUMBER}});
    run_steps("1e99", pipe, {{REAL, 0, RTE_BAD_NUMBER}});
    run_steps("   \n  ", pipe, {{REAL, 0, RTE_READ_PAST_EOF}});
  }

  // Read ahead: after READLN f^ holds the next line's first character,
  // from a pipe as from a disk file; from a terminal the next line is not
  // read until a routine needs it, but within a line f^ is the next
  // character as soon as the last one is taken.
  for (bool terminal : {false, true}) {
    std::string what = terminal ? "terminal: " : "pipe: ";
    RIG r("1x\n2\n", true, 1, terminal);
    r.push(INPUT);
    r.push(FREE);
    r.call("_read_integer");
    expect_text(what + "INPUT^ after read", r.peek(INPUT, 1), "x");
    r.call("_readln");
    expect_eq(what + "bytes taken after readln", long(std::ftell(r.input)), terminal ? 3L : 4L);
    if (!terminal) expect_text(what + "INPUT^ after readln", r.peek(INPUT, 1), "2");
  }
  {
    RIG r("xy\n", false);
    expect_text("file: INPUT^ after _init", r.peek(INPUT, 1), "x");
    r.push(INPUT);
    r.push(1);
    r.push(1);
    r.call("_get");
    expect_text("file: INPUT^ after get", r.peek(INPUT, 1), "y");
    expect_eq("get keeps f", int(r.top()), int(INPUT));
    r.call("_get");
    expect_text("file: INPUT^ at the line end", r.peek(INPUT, 1), " ");
  }
}

// ---- files on host files ------------------------------------------------------

constexpr uint16_t TEXT_F = 0x0200;   // a text variable: 73 bytes
// The buffer takes the component's size and the rest has the same length for both: 73 - 1 = 74 - 2
// = 72 bytes. Fields therefore shift with the component size, and the open flag is at 1 + 4 in the
// text variable but at 2 + 4 here.
constexpr uint16_t INT_F = 0x0280;    // a file of integer: 74 bytes
constexpr uint16_t NAME_AT = 0x0300;

// The process number keeps runs that go on at the same time from using each other's files; the tag
// separates the files of one run.
std::string temp_name(const char* tag) { return "/tmp/run86lib_" + std::to_string(getpid()) + "_" + tag; }

void assign(RIG& r, uint16_t f, uint16_t size, const std::string& name) {
  r.poke(NAME_AT, name);
  r.push(f);
  r.push(size);
  r.push(NAME_AT);
  r.push(uint16_t(name.size()));
  r.call("_assign_string_name");
}

void file_op(RIG& r, const char* routine, uint16_t f, std::initializer_list<uint16_t> more) {
  r.push(f);
  for (uint16_t w : more) r.push(w);
  r.call(routine);
}

std::string slurp(const std::string& name) {
  std::string s;
  FILE* h = std::fopen(name.c_str(), "rb");
  if (!h) return "<none>";
  for (int ch; (ch = std::getc(h)) != EOF;) s.push_back(char(ch));
  std::fclose(h);
  return s;
}

// The names in a folder.
std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

// Files without a name: temporary files in $TMPDIR (a fresh folder here),
// where no name is ever seen.
void test_temporary_files() {
  char folder[] = "/tmp/run86lib_tmpdir_XXXXXX";
  if (!mkdtemp(folder)) return fail("mkdtemp");
  setenv("TMPDIR", folder, 1);
  {
    RIG r;
    // Written and read back; a second unnamed file beside it.
    file_op(r, "_rewrite", TEXT_F, {1});
    file_op(r, "_write_integer", TEXT_F, {12, 3});
    r.m.r[SP] = 0;
    file_op(r, "_rewrite", INT_F, {2});
    set_data16(r.m, INT_F, 300);
    file_op(r, "_put", INT_F, {2});
    r.m.r[SP] = 0;
    expect_eq("no names in TMPDIR while open", folder_names(folder).size(), size_t(0));
    file_op(r, "_reset", TEXT_F, {1, 1});
    expect_eq("open flag after reset of an unnamed file", int(data8(r.m, TEXT_F + 5)), 2);
    expect_text("unnamed text read back", r.peek(TEXT_F, 1), " ");
    file_op(r, "_reset", INT_F, {2, 0});
    expect_eq("unnamed binary read back", int(data16(r.m, INT_F)), 300);
    r.push(TEXT_F);
    r.push(FREE);
    r.call("_read_integer");
    expect_eq("integer read back", int(data16(r.m, FREE)), 12);
    r.m.r[SP] = 0;
    // REWRITE empties it again; CLOSE ends it.
    file_op(r, "_rewrite", INT_F, {2});
    file_op(r, "_reset", INT_F, {2, 0});
    file_op(r, "_eof", INT_F, {2});
    expect_eq("eof after rewrite and reset", int(r.m.r[AX]), 1);
    file_op(r, "_close", TEXT_F, {1});
    file_op(r, "_reset", TEXT_F, {1, 1});
    file_op(r, "_eof", TEXT_F, {1});
    expect_eq("eof after close and reset", int(r.m.r[AX]), 1);
    // A new variable at the place of an open one starts empty.
    file_op(r, "_rewrite", INT_F, {2});
    file_op(r, "_put", INT_F, {2});
    r.poke(INT_F, std::string(74, '\0'));
    r.m.r[SP] = 0;
    file_op(r, "_reset", INT_F, {2, 0});
    file_op(r, "_eof", INT_F, {2});
    expect_eq("eof of a new variable", int(r.m.r[AX]), 1);
  }
  {
    RIG r;
    file_op(r, "_reset", TEXT_F, {1, 1});
    file_op(r, "_eof", TEXT_F, {1});
    expect_eq("reset of a never written unnamed file: eof", int(r.m.r[AX]), 1);
    file_op(r, "_eoln", TEXT_F, {});
    expect_eq("and eoln", int(r.m.r[AX]), 1);
  }
  expect_eq("TMPDIR empty at the end", folder_names(folder).size(), size_t(0));
  setenv("TMPDIR", "/nonexistent/run86lib", 1);
  {
    RIG r;
    r.push(TEXT_F);
    r.push(1);
    expect_eq("no temporary folder", r.status_of("_rewrite"), int(RTE_CANNOT_OPEN));
  }
  unsetenv("TMPDIR");
  rmdir(folder);
}

void test_files() {
  test_temporary_files();
  std::string text_name = temp_name("text"), int_name = temp_name("ints");
  {
    // A text file written and read back; the name has trailing blanks, as
    // a padded string constant does.
    RIG r;
    assign(r, TEXT_F, 1, text_name + "   ");
    expect_text("name in the record", r.peek(TEXT_F + 7, text_name.size() + 1), text_name + std::string(1, '\0'));
    file_op(r, "_rewrite", TEXT_F, {1});
    expect_eq("open flag after rewrite", int(data8(r.m, TEXT_F + 5)), 3);
    file_op(r, "_write_integer", TEXT_F, {12, 4});
    r.m.r[SP] = 0;
    file_op(r, "_writeln", TEXT_F, {});
    r.poke(TEXT_F, "Z");
    file_op(r, "_put", TEXT_F, {1});
    r.m.r[SP] = 0;
    file_op(r, "_eof", TEXT_F, {1});
    expect_eq("eof while writing", int(r.m.r[AX]), 1);
    file_op(r, "_close", TEXT_F, {1});
    expect_eq("open flag after close", int(data8(r.m, TEXT_F + 5)), 0);
    expect_text("text file contents", slurp(text_name), "  12\nZ");
    file_op(r, "_reset", TEXT_F, {1, 1});
    expect_eq("open flag after reset", int(data8(r.m, TEXT_F + 5)), 2);
    expect_text("f^ after reset", r.peek(TEXT_F, 1), " ");
    r.push(TEXT_F);
    r.push(FREE);
    r.call("_read_integer");
    expect_eq("read back", int(data16(r.m, FREE)), 12);
    r.m.r[SP] = 0;
    file_op(r, "_readln", TEXT_F, {});
    expect_text("f^ on the second line", r.peek(TEXT_F, 1), "Z");
    file_op(r, "_get", TEXT_F, {1, 1});
    r.m.r[SP] = 0;
    file_op(r, "_eoln", TEXT_F, {});
    expect_eq("eoln on the unended last line", int(r.m.r[AX]), 1);
    r.push(TEXT_F);
    expect_eq("write on a file open for reading", r.status_of("_writeln"), int(RTE_NOT_OPEN_OUTPUT));
  }
  {
    // A file of integer: PUT writes the buffer's two bytes, GET reads the
    // next component into it; EOF after the last.
    RIG r;
    assign(r, INT_F, 2, int_name);
    file_op(r, "_rewrite", INT_F, {2});
    for (int v : {7, -2, 300}) {
      set_data16(r.m, INT_F, uint16_t(v));
      file_op(r, "_put", INT_F, {2});
      r.m.r[SP] = 0;
    }
    file_op(r, "_close", INT_F, {2});
    expect_text("binary contents", slurp(int_name), std::string("\x07\x00\xFE\xFF\x2C\x01", 6));
    file_op(r, "_reset", INT_F, {2, 0});
    std::vector<int> got;
    for (int i = 0; i < 5; i++) {
      file_op(r, "_eof", INT_F, {2});
      if (r.m.r[AX]) break;
      got.push_back(int16_t(data16(r.m, INT_F)));
      file_op(r, "_get", INT_F, {2, 0});
      r.m.r[SP] = 0;
    }
    std::string values;
    for (int v : got) values += std::to_string(v) + ",";
    expect_text("binary read back", values, "7,-2,300,");
    // The record after the buffer: handle, eof flag, eoln flag, open flag.
    expect_eq("eof flag in the record", int(data8(r.m, INT_F + 2 + 2)), 1);
    expect_eq("open flag in the record", int(data8(r.m, INT_F + 2 + 4)), 2);
    expect_eq("a handle of its own", data16(r.m, INT_F + 2) > 1, true);
    r.push(INT_F);
    r.push(2);
    r.push(0);
    expect_eq("get at the end", r.status_of("_get"), int(RTE_READ_PAST_EOF));
  }
  {
    // ASSIGN with one character; the record's name field.
    RIG r;
    file_op(r, "_assign_char_name", TEXT_F, {1, 'Q'});
    expect_text("char name", r.peek(TEXT_F + 7, 2), std::string("Q\0", 2));
  }

  // Errors, each from a fresh machine.
  struct BAD { const char* what; std::function<int(RIG&)> run; int status; };
  auto missing = temp_name("missing");
  const BAD bad[] = {
      {"assign of a blank name", [](RIG& r) { r.push(TEXT_F); r.push(1); r.push(' '); return r.status_of("_assign_char_name"); },
       RTE_EMPTY_NAME},
      {"assign of a NUL", [](RIG& r) { r.push(TEXT_F); r.push(1); r.push(0); return r.status_of("_assign_char_name"); },
       RTE_EMPTY_NAME},
      {"reset of a missing file",
       [&](RIG& r) { assign(r, TEXT_F, 1, missing); r.push(TEXT_F); r.push(1); r.push(1); return r.status_of("_reset"); },
       RTE_CANNOT_OPEN},
      {"get on a closed file", [](RIG& r) { r.push(TEXT_F); r.push(1); r.push(1); return r.status_of("_get"); },
       RTE_NOT_OPEN},
      {"eof on a closed file", [](RIG& r) { r.push(INT_F); r.push(2); return r.status_of("_eof"); }, RTE_NOT_OPEN},
      {"close of a closed file", [](RIG& r) { r.push(TEXT_F); r.push(1); return r.status_of("_close"); },
       RTE_NOT_OPEN},
      {"write on a closed file",
       [](RIG& r) { r.push(TEXT_F); r.push(1); r.push(1); return r.status_of("_write_integer"); }, RTE_NOT_OPEN},
      {"read from OUTPUT", [](RIG& r) { r.push(OUTPUT); r.push(FREE); return r.status_of("_read_char"); },
       RTE_NOT_OPEN_INPUT},
      {"put to INPUT", [](RIG& r) { r.push(INPUT); r.push(1); return r.status_of("_put"); }, RTE_NOT_OPEN_OUTPUT},
      {"eoln on OUTPUT", [](RIG& r) { r.push(OUTPUT); return r.status_of("_eoln"); }, RTE_NOT_OPEN_INPUT},
      {"reset of INPUT", [](RIG& r) { r.push(INPUT); r.push(1); r.push(1); return r.status_of("_reset"); },
       RTE_STANDARD_FILE},
      {"rewrite of OUTPUT", [](RIG& r) { r.push(OUTPUT); r.push(1); return r.status_of("_rewrite"); },
       RTE_STANDARD_FILE},
      {"close of OUTPUT", [](RIG& r) { r.push(OUTPUT); r.push(1); return r.status_of("_close"); }, RTE_STANDARD_FILE},
      {"assign to INPUT", [](RIG& r) { r.push(INPUT); r.push(1); r.push('x'); return r.status_of("_assign_char_name"); },
       RTE_STANDARD_FILE},
      {"a new variable where an open file was",
       [&](RIG& r) {
         assign(r, TEXT_F, 1, temp_name("stale"));
         r.push(TEXT_F); r.push(1); r.call("_rewrite");
         r.poke(TEXT_F, std::string(73, '\0'));
         r.push(TEXT_F); r.push(1); r.push(1);
         return r.status_of("_write_char");
       },
       RTE_NOT_OPEN},
  };
  for (const BAD& k : bad) {
    RIG r;
    expect_eq(k.what, k.run(r), k.status);
  }
  std::remove(text_name.c_str());
  std::remove(int_name.c_str());
  std::remove(temp_name("stale").c_str());
}

// ---- heap ---------------------------------------------------------------------

constexpr uint16_t P = FREE, Q = FREE + 2;

void new_block(RIG& r, uint16_t var, uint16_t size) {
  r.push(var);
  r.push(size);
  r.call("_new");
}

int dispose_status(RIG& r, uint16_t var) {
  r.push(var);
  r.push(6);
  return r.status_of("_dispose");
}

void test_heap() {
  RIG r;
  // _main_data_end at 0x400: the heap starts at the next even address.
  expect_eq("stack limit after init", int(r.m.stack_limit), 0x402);
  set_data16(r.m, 0x402, 0xFFFF);
  new_block(r, P, 6);
  expect_eq("first block", int(data16(r.m, P)), 0x402);
  expect_eq("new block is zeroed", int(data16(r.m, 0x402)), 0);
  expect_eq("stack limit follows the heap", int(r.m.stack_limit), 0x408);
  new_block(r, Q, 3);
  expect_eq("second block after the first", int(data16(r.m, Q)), 0x408);
  expect_eq("odd size made even", int(r.m.stack_limit), 0x40C);
  expect_eq("dispose", dispose_status(r, P), 0);
  new_block(r, P, 4);
  expect_eq("hole reused", int(data16(r.m, P)), 0x402);
  expect_eq("dispose again", dispose_status(r, Q), 0);
  expect_eq("top block given back", int(r.m.stack_limit), 0x406);
  expect_eq("double dispose", dispose_status(r, Q), int(RTE_INVALID_POINTER));
  set_data16(r.m, Q, 0);
  expect_eq("dispose of nil", dispose_status(r, Q), int(RTE_INVALID_POINTER));
  set_data16(r.m, Q, 0x403);
  expect_eq("dispose of a wild pointer", dispose_status(r, Q), int(RTE_INVALID_POINTER));

  // Exhaustion: the heap may not reach the stack.
  r.m.r[SP] = 0xF000;
  r.push(P);
  r.push(0xF000);
  expect_eq("heap exhausted", r.status_of("_new"), int(RTE_HEAP_EXHAUSTED));
  r.m.r[SP] = 0xF000;
  int count = 0;
  for (; count < 100000; count++) {
    r.push(P);
    r.push(1000);
    if (r.status_of("_new")) break;
  }
  // sp is 0xEFFC during the call, 512 bytes stay for the stack.
  expect_eq("blocks of 1000 bytes between 0x406 and the stack", count, (0xEFFC - 512 - 0x406) / 1000);
}

// NEW and DISPOSE with tag values: the block keeps the number of its list
// of tag values, and DISPOSE must give it: with tag values for such a block
// only, and with the same number.
void test_tagged_heap() {
  RIG r;
  r.m.r[SP] = 0xFFFE;
  auto new_tags = [&](uint16_t var, uint16_t size, uint16_t list) {
    r.push(var);
    r.push(size);
    r.push(list);
    r.call("_new_tags");
  };
  auto dispose_tags = [&](uint16_t var, uint16_t list, std::string* message) {
    r.push(var);
    r.push(6);
    r.push(list);
    return r.status_of("_dispose_tags", message);
  };
  new_tags(P, 6, 3);
  expect_eq("tagged block where a plain one would be", int(data16(r.m, P)), 0x402);
  expect_eq("new_tags removes its three words", int(r.m.r[SP]), 0xFFFE);
  new_block(r, Q, 6);
  std::string message;
  expect_eq("other tag values", dispose_tags(P, 4, &message), int(RTE_INVALID_POINTER));
  expect_text("other tag values: message", message, "DISPOSE with other tag values than NEW was given");
  r.m.r[SP] = 0xFFFE;
  r.push(P);
  r.push(6);
  expect_eq("no tag values", r.status_of("_dispose", &message), int(RTE_INVALID_POINTER));
  expect_text("no tag values: message", message, "DISPOSE without the tag values that NEW was given");
  r.m.r[SP] = 0xFFFE;
  expect_eq("tag values for a plain block", dispose_tags(Q, 3, &message), int(RTE_INVALID_POINTER));
  expect_text("tag values for a plain block: message", message,
              "DISPOSE with tag values of a pointer that NEW gave without them");
  r.m.r[SP] = 0xFFFE;
  expect_eq("the same tag values", dispose_tags(P, 3, nullptr), 0);
  expect_eq("dispose_tags removes its three words", int(r.m.r[SP]), 0xFFFE);
  expect_eq("tagged block given back twice", dispose_tags(P, 3, &message), int(RTE_INVALID_POINTER));
  expect_text("given back twice: message", message,
              "DISPOSE of a pointer that NEW did not give or that is already disposed");
  r.m.r[SP] = 0xFFFE;
  new_tags(P, 6, 3);
  expect_eq("the hole is reused by a tagged block", int(data16(r.m, P)), 0x402);
  expect_eq("the plain block too is given back", dispose_status(r, Q), 0);
  expect_eq("and the tagged one", dispose_tags(P, 3, nullptr), 0);
  expect_eq("an empty heap again", int(r.m.stack_limit), 0x402);
  set_data16(r.m, P, 0);
  expect_eq("tag values for nil", dispose_tags(P, 3, &message), int(RTE_INVALID_POINTER));
  expect_text("tag values for nil: message", message, "DISPOSE of a nil pointer");
}

// ---- PACK and UNPACK --------------------------------------------------------------

// pack(a, i, z) or unpack(z, a, i) of a: array [low..high] of words at A, z:
// array of `count` words at Z.
constexpr uint16_t A = FREE + 0x100, Z = FREE + 0x200;

int copy_status(RIG& r, const char* routine, int16_t i, int16_t low, int16_t high, uint16_t count,
                std::string* message = nullptr) {
  bool pack = std::string(routine) == "_pack";
  r.m.r[SP] = 0xFFFE;
  r.push(pack ? A : Z);
  r.push(pack ? uint16_t(i) : A);
  r.push(pack ? Z : uint16_t(i));
  for (uint16_t word : {uint16_t(low), uint16_t(high), count, uint16_t(2)}) r.push(word);
  int status = r.status_of(routine, message);
  if (status == 0) expect_eq(std::string(routine) + " removes its seven words", int(r.m.r[SP]), 0xFFFE);
  return status;
}

std::string words(std::initializer_list<uint16_t> values) {
  std::string s;
  for (uint16_t v : values) s += std::string{char(v & 0xFF), char(v >> 8)};
  return s;
}

void test_arrays() {
  RIG r;
  // a: array [-2..3] holding 10, 11, ..., 15
  r.poke(A, words({10, 11, 12, 13, 14, 15}));
  expect_eq("pack a[1..3]", copy_status(r, "_pack", 1, -2, 3, 3), 0);
  expect_text("pack a[1..3]: z", r.peek(Z, 6), words({13, 14, 15}));
  expect_eq("pack from the low bound", copy_status(r, "_pack", -2, -2, 3, 3), 0);
  expect_text("pack from the low bound: z", r.peek(Z, 6), words({10, 11, 12}));
  r.poke(Z, words({7, 8}));
  expect_eq("unpack into a[2..3]", copy_status(r, "_unpack", 2, -2, 3, 2), 0);
  expect_text("unpack into a[2..3]: a", r.peek(A, 12), words({10, 11, 12, 13, 7, 8}));
  std::string message;
  expect_eq("pack from a[2], 3 words", copy_status(r, "_pack", 2, -2, 3, 3, &message), int(RTE_PACK_RANGE));
  expect_text("pack out of range: message", message, "PACK index out of range");
  expect_eq("unpack from a[-3]", copy_status(r, "_unpack", -3, -2, 3, 1, &message), int(RTE_PACK_RANGE));
  expect_text("unpack out of range: message", message, "UNPACK index out of range");
  expect_eq("pack of more words than a has", copy_status(r, "_pack", -2, -2, 3, 7), int(RTE_PACK_RANGE));
  expect_eq("pack at the top of the integers", copy_status(r, "_pack", 32767, -2, 3, 1), int(RTE_PACK_RANGE));
  // The same array as a and z, a[-1..1] into a[-2..0]: copied as it was.
  r.poke(A, words({10, 11, 12, 13, 14, 15}));
  r.m.r[SP] = 0xFFFE;
  r.push(uint16_t(A + 2));
  r.push(uint16_t(-2));
  r.push(A);
  for (uint16_t word : {uint16_t(-2), uint16_t(3), uint16_t(3), uint16_t(2)}) r.push(word);
  r.call("_pack");
  expect_text("pack within one array", r.peek(A, 12), words({11, 12, 13, 13, 14, 15}));
}

// ---- The calling contract -----------------------------------------------------------

// Every routine keeps every register but ax and dx. The compiled code
// relies on it for bp, ds and ss, and for si across the set routines: to
// load a set of an enclosing routine's frame it keeps its own bp in si,
// walks bp up the static links and calls _load_sx (or _push_sx, _copy_sx,
// ...) before it takes bp back from si.
void test_contract() {
  struct CALL_CASE {
    const char* routine;
    std::vector<uint16_t> args;
  };
  const uint16_t set_at = FREE + 0x80;
  const CALL_CASE cases[] = {
      {"_clear_sx", {}},
      {"_add_element", {5}},
      {"_add_range_element", {1, 9}},
      {"_load_sx", {set_at}},
      {"_copy_sx", {set_at}},
      {"_set_in", {5}},
      {"_new", {P, 6}},
      {"_new_tags", {Q, 6, 1}},
      {"_dispose_tags", {Q, 6, 1}},
      {"_dispose", {P, 6}},
      {"_pack", {A, 1, Z, 1, 4, 2, 2}},
      {"_unpack", {Z, A, 3, 1, 4, 2, 2}},
  };
  RIG r;
  const int kept[] = {BX, CX, SI, DI, BP};
  for (const CALL_CASE& k : cases) {
    r.m.r[SP] = 0xFF00;
    for (uint16_t word : k.args) r.push(word);
    for (int reg : kept) r.m.r[reg] = uint16_t(0x1111 * (reg + 1));
    r.call(k.routine);
    for (int reg : kept)
      expect_eq(std::string(k.routine) + " keeps register " + std::to_string(reg), int(r.m.r[reg]),
                0x1111 * (reg + 1));
    for (int sreg : {DS, ES, SS})
      expect_eq(std::string(k.routine) + " keeps its segment registers", int(r.m.sreg[sreg]),
                int(DATA_SEGMENT));
    expect_eq(std::string(k.routine) + " removes its arguments", int(r.m.r[SP]), 0xFF00);
  }
  // _push_sx and the set operations: the 32 bytes reserved before the call.
  for (const char* routine : {"_push_sx", "_set_union", "_set_difference", "_set_intersection",
                              "_set_le", "_set_eq", "_set_ne", "_set_ge"}) {
    r.m.r[SP] = uint16_t(0xFF00 - 32);
    for (int reg : kept) r.m.r[reg] = uint16_t(0x1111 * (reg + 1));
    r.call(routine);
    for (int reg : kept)
      expect_eq(std::string(routine) + " keeps register " + std::to_string(reg), int(r.m.r[reg]),
                0x1111 * (reg + 1));
  }
  // The checks of -r that pass keep every register, ax and dx too: the
  // stack of a routine (bp above sp, far above the heap), a pointer of NEW
  // in ax, a set within its subrange.
  const int every[] = {AX, BX, CX, DX, SI, DI};
  r.m.r[SP] = 0xFF00;
  r.push(P);
  r.push(6);
  r.call("_new");
  const uint16_t block = data16(r.m, P);
  r.call("_clear_sx");
  r.push(5);
  r.call("_add_element");
  const CALL_CASE checks[] = {{"_check_stack", {}}, {"_check_pointer", {}}, {"_check_set", {1, 9}}};
  for (const CALL_CASE& k : checks) {
    r.m.r[SP] = 0xFF00;
    for (uint16_t word : k.args) r.push(word);
    for (int reg : every) r.m.r[reg] = uint16_t(0x1111 * (reg + 1));
    r.m.r[AX] = block;
    r.m.r[BP] = 0xFF10;
    r.call(k.routine);
    for (int reg : every)
      expect_eq(std::string(k.routine) + " keeps register " + std::to_string(reg), int(r.m.r[reg]),
                reg == AX ? block : 0x1111 * (reg + 1));
    expect_eq(std::string(k.routine) + " keeps bp", int(r.m.r[BP]), 0xFF10);
    expect_eq(std::string(k.routine) + " removes its arguments", int(r.m.r[SP]), 0xFF00);
  }
}

// ---- RAND, memory, INTR, interrupts, exit ----------------------------------------

void test_misc() {
  {
    RIG r;
    r.call("_rand");
    expect_eq("first RAND with seed 1", int(r.m.r[AX]), 16838);
    r.call("_rand");
    int second = r.m.r[AX];
    r.push(1);
    r.call("_srand");
    r.call("_rand");
    expect_eq("SRAND(1) restarts", int(r.m.r[AX]), 16838);
    r.call("_rand");
    expect_eq("and repeats", int(r.m.r[AX]), second);
    expect_eq("stack after rand/srand", int(r.m.r[SP]), 0);
  }
  {
    RIG r;
    r.push(0xB800);
    r.push(0x0010);
    r.push(65);
    r.call("_writemem");
    expect_eq("writemem", int(r.m.mem[0xB8010]), 65);
    r.m.mem[0x0000F] = 0x9C;
    r.push(0xFFFF);
    r.push(0x001F);
    r.call("_readmem");
    expect_eq("readmem wraps at 1 MB", int(r.m.r[AX]), 0x9C);
    r.push(1000);
    r.call("_sound");
    r.push(50);
    r.call("_delay");
    r.call("_nosound");
    expect_eq("sound, delay, nosound leave the stack", int(r.m.r[SP]), 0);
  }
  {
    // INTR with the record ax bx cx dx bp si di ds es flags.
    RIG r;
    const uint16_t rec = 0x0300;
    auto set_reg = [&](int index, uint16_t v) { set_data16(r.m, uint16_t(rec + 2 * index), v); };
    set_reg(0, 0x0200);
    set_reg(3, 'A');
    set_reg(7, DATA_SEGMENT);
    r.m.r[BX] = 1234;
    r.m.r[SI] = 77;
    r.push(0x21);
    r.push(rec);
    r.call("_intr");
    r.poke(0x320, "Hi$");
    set_reg(0, 0x0900);
    set_reg(3, 0x320);
    r.push(0x21);
    r.push(rec);
    r.call("_intr");
    set_reg(0, 0x0E00 | 'c');
    r.push(0x10);
    r.push(rec);
    r.call("_intr");
    set_reg(0, 0x3000);
    set_reg(9, CF_BIT | ZF_BIT);
    r.push(0x21);
    r.push(rec);
    r.call("_intr");
    expect_eq("DOS version in the record's al", int(data16(r.m, rec)), 5);
    expect_eq("carry cleared, zero flag kept", int(data16(r.m, rec + 18)), int(ZF_BIT));
    expect_text("int 21h 02h, 09h, int 10h 0Eh", r.out(), "AHic");
    expect_eq("bx kept", int(r.m.r[BX]), 1234);
    expect_eq("si kept", int(r.m.r[SI]), 77);
    expect_eq("ds kept", int(r.m.sreg[DS]), int(DATA_SEGMENT));
    expect_eq("intr removes its arguments", int(r.m.r[SP]), 0);
    set_reg(0, 0x0200);
    r.push(0x13);
    r.push(rec);
    expect_eq("int 13h", r.status_of("_intr"), int(RTE_UNSUPPORTED_INTERRUPT));
    r.m.r[AX] = 0x4C03;
    int status = -1;
    try {
      r.rt->interrupt(r.m, 0x21);
    } catch (const PROGRAM_EXIT& e) {
      status = e.status;
    }
    expect_eq("int 21h 4Ch", status, 3);
  }
  {
    RIG r;
    r.push(OUTPUT);
    r.push('!');
    r.push(1);
    r.call("_write_char");
    r.m.r[SP] = 0;
    r.push(0);
    int status = -1;
    try {
      r.call("_exit");
    } catch (const PROGRAM_EXIT& e) {
      status = e.status;
    }
    expect_eq("exit status", status, 0);
    expect_text("output flushed by exit", std::string(r.out_buffer, r.out_size), "!");
  }
  // The table: every routine of runtime/routines.def, each under its own
  // number, and no other.
  const char* names[] = {
#define ROUTINE_NAME(name, words, kept) "_" #name,
#define RUNTIME_FRAME ROUTINE_NAME
#define RUNTIME_ROUTINE ROUTINE_NAME
#include "routines.def"
#undef ROUTINE_NAME
  };
  std::map<int, std::string> seen;
  for (const char* name : names) {
    int n = RUNTIME::routine_number(name);
    if (n < 0) fail(std::string("missing routine ") + name);
    else if (seen.count(n)) fail(std::string("two names for one number: ") + name);
    else if (std::string(RUNTIME::routine_name(n)) != name) fail(std::string("routine_name of ") + name);
    seen[n] = name;
  }
  const int count = int(sizeof names / sizeof names[0]);
  expect_eq("routines", count, 82);
  expect_text("no routine after the table", RUNTIME::routine_name(count), "?");
  expect_eq("unknown name", RUNTIME::routine_number("_write_integers"), -1);
  expect_eq("case matters", RUNTIME::routine_number("_WRITELN"), -1);
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, void (*)()> groups = {
      {"formats", test_formats}, {"reals", test_reals}, {"sets", test_sets}, {"input", test_input},
      {"files", test_files},     {"heap", test_heap},   {"misc", test_misc},
      {"tagged_heap", test_tagged_heap}, {"arrays", test_arrays}, {"contract", test_contract},
  };
  if (argc != 2 || !groups.count(argv[1])) {
    std::fprintf(stderr, "usage: library_test formats|reals|sets|input|files|heap|misc|"
                         "tagged_heap|arrays|contract\n");
    return 2;
  }
  try {
    groups.at(argv[1])();
  } catch (const RUN_ERROR& e) {
    fail("unexpected run-time error " + std::to_string(e.status) + ": " + e.message);
  } catch (const PROGRAM_EXIT& e) {
    fail("unexpected exit " + std::to_string(e.status));
  }
  if (failures) std::fprintf(stderr, "%d failure(s)\n", failures);
  return failures ? 1 : 0;
}
