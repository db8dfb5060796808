// Real arithmetic in IEEE single precision. A real argument is two words,
// the high word pushed first; a real result is in dx:ax. Each operation is
// done in single precision (the library functions in double precision and
// rounded once); a result too large for single precision is a run-time
// error, as are an infinite or not-a-number operand and the invalid
// operations (division by zero, SQRT of a negative number, LN of a number
// that is not positive). Results too small for single precision become
// denormals or zero, as IEEE rounding gives them.
#include <cmath>
#include <string>

#include "runtime_state.h"

namespace {

float operand(const CALL& c, int k) {
  float v = c.real_arg(k);
  if (!std::isfinite(v)) run_error(RTE_INVALID_REAL, "invalid real operand (infinite or not a number)");
  return v;
}

void result(CALL& c, double v, const char* what) {
  float f = float(v);
  if (std::isnan(f)) run_error(RTE_INVALID_REAL, std::string("invalid real operation in ") + what);
  if (std::isinf(f)) run_error(RTE_REAL_OVERFLOW, std::string("real overflow in ") + what);
  c.ret_real(f);
}

// Binary operations: the left real in words 0 and 1, the right in 2 and 3.
void binary(CALL& c, float (*op)(float, float), const char* what) {
  float left = operand(c, 0), right = operand(c, 2);
  result(c, op(left, right), what);
}

// One-argument functions, the real in words 0 and 1.
void unary(CALL& c, double (*fn)(double), const char* what) { result(c, fn(operand(c, 0)), what); }

// ROUND and TRUNC: the integer must fit a 16-bit word.
void to_integer(CALL& c, double v, const char* what) {
  if (!(v >= -32768.0 && v <= 32767.0))
    run_error(RTE_INTEGER_RANGE, std::string(what) + ": value outside the integer range");
  c.ret(uint16_t(int16_t(v)));
}

}  // namespace

void rt_float_add(CALL& c) {
  binary(c, [](float a, float b) { return a + b; }, "addition");
}
void rt_float_subtract(CALL& c) {
  binary(c, [](float a, float b) { return a - b; }, "subtraction");
}
void rt_float_multiply(CALL& c) {
  binary(c, [](float a, float b) { return a * b; }, "multiplication");
}
void rt_float_divide(CALL& c) {
  if (operand(c, 2) == 0.0f) run_error(RTE_DIVISION_BY_ZERO, "real division by zero");
  binary(c, [](float a, float b) { return a / b; }, "division");
}

// ax = -1, 0 or 1 as left is below, equal to or above right.
void rt_float_compare(CALL& c) {
  float left = operand(c, 0), right = operand(c, 2);
  c.ret(uint16_t(left < right ? -1 : left > right ? 1 : 0));
}

void rt_float_negate(CALL& c) { c.ret_real(-operand(c, 0)); }
void rt_abs_real(CALL& c) { c.ret_real(std::fabs(operand(c, 0))); }
void rt_float_convert(CALL& c) { c.ret_real(float(c.sarg(0))); }

void rt_sqr_real(CALL& c) {
  float v = operand(c, 0);
  result(c, v * v, "SQR");
}

void rt_sqrt(CALL& c) {
  if (operand(c, 0) < 0) run_error(RTE_INVALID_REAL, "SQRT of a negative number");
  unary(c, std::sqrt, "SQRT");
}
void rt_ln(CALL& c) {
  if (operand(c, 0) <= 0) run_error(RTE_INVALID_REAL, "LN of a number that is not positive");
  unary(c, std::log, "LN");
}
void rt_exp(CALL& c) { unary(c, std::exp, "EXP"); }
void rt_sin(CALL& c) { unary(c, std::sin, "SIN"); }
void rt_cos(CALL& c) { unary(c, std::cos, "COS"); }
void rt_arctan(CALL& c) { unary(c, std::atan, "ARCTAN"); }

// ROUND rounds halves away from zero; TRUNC cuts toward zero.
void rt_round(CALL& c) { to_integer(c, std::round(double(operand(c, 0))), "ROUND"); }
void rt_trunc(CALL& c) { to_integer(c, std::trunc(double(operand(c, 0))), "TRUNC"); }
