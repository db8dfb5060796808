// The text of a real in WRITE, in the forms Free Pascal prints for a
// single-precision value.
//
// The value is first taken to 10 significant decimal digits; the digits
// printed are these, rounded half away from zero to what the form shows,
// and zeros after them.
//
// With a precision p > 0: fixed point, "-" for a value below zero, the
// integer part, "." and p decimals ("-0.00" for -0.001:0:2).
//
// Without (the compiler passes precision 0 when none is written, so 0
// means none): the floating-point form with two exponent digits in
// max(width, 8) columns: a blank or "-", one digit, ".", width - 7
// decimals, at most 9 (more width is left to the blanks before it), "E",
// the exponent's sign and two digits. Width 13, the default, prints pi as
// " 3.141593E+00".
//
// A negative zero prints as zero; infinities and not-a-number (which only
// bytes that the program made itself can hold) as "+Inf", "-Inf", "NaN".
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime_state.h"

namespace {

constexpr int SIGNIFICANT = 10;

// digits[0].digits[1..] times 10 to the power exp; digits empty for zero.
struct DECIMAL {
  std::string digits;
  int exp = 0;
};

DECIMAL decimal_of(float x) {
  DECIMAL d;
  if (x == 0) return d;
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", SIGNIFICANT - 1, std::fabs(double(x)));
  std::string s = text;
  d.digits = s.substr(0, 1) + s.substr(2, SIGNIFICANT - 1);
  d.exp = std::stoi(s.substr(s.find('e') + 1));
  return d;
}

// Keeps n significant digits (n <= 0: the value rounds to zero or to one
// unit of the last place kept), rounding half away from zero.
DECIMAL rounded(DECIMAL d, int n) {
  if (d.digits.empty() || n >= int(d.digits.size())) return d;
  bool up = n >= 0 && d.digits[size_t(n)] >= '5';
  if (n < 0) up = false;
  d.digits.resize(size_t(n < 0 ? 0 : n));
  if (!up) {
    if (d.digits.find_first_not_of('0') == std::string::npos) d.digits.clear();
    return d;
  }
  int i = int(d.digits.size()) - 1;
  while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
  if (i >= 0) {
    d.digits[size_t(i)]++;
  } else {
    d.digits.insert(0, "1");
    d.exp++;
  }
  return d;
}

// Digit k of d counted from its first (k may pass its end: zeros).
char digit(const DECIMAL& d, int k) { return k >= 0 && k < int(d.digits.size()) ? d.digits[size_t(k)] : '0'; }

std::string floating(float x, int width) {
  int decimals = (width > 8 ? width : 8) - 7;
  if (decimals > 9) decimals = 9;
  DECIMAL d = rounded(decimal_of(x), decimals + 1);
  std::string s(1, x < 0 ? '-' : ' ');
  s += digit(d, 0);
  s += '.';
  for (int k = 1; k <= decimals; k++) s += digit(d, k);
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", d.exp < 0 ? '-' : '+', std::abs(d.exp));
  return s + exp;
}

std::string fixed(float x, int precision) {
  DECIMAL d = decimal_of(x);
  d = rounded(d, d.exp + 1 + precision);
  std::string s = x < 0 ? "-" : "";
  if (d.digits.empty() || d.exp < 0) s += '0';
  else
    for (int k = 0; k <= d.exp; k++) s += digit(d, k);
  s += '.';
  for (int k = 1; k <= precision; k++) s += d.digits.empty() ? '0' : digit(d, d.exp + k);
  return s;
}

}  // namespace

std::string format_real(float x, int width, int precision) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "+Inf" : "-Inf";
  if (x == 0) x = 0;
  return precision > 0 ? fixed(x, precision) : floating(x, width);
}
