#include "platform/core/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr int kMaxFastDecimals = 17;
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
constexpr double kExactFloatIntegerLimit = 16777216.0;     // 2^24

// A number as decimal digits: value = digits × 10^exponent, digits without trailing zeros.
struct Decimal {
  uint64_t digits = 0;
  int exponent = 0;
};

double PowerOfTen(int n) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  return kPowers[n];
}

// The fast path for positive values with few decimals (shares, times, scene values): the
// fewest decimals d for which an integer n gives back the value as n / 10^d. Both operands are
// exact, so the division rounds like a correct decimal parse. False when out of its range.
bool FewDecimals(double value, Decimal& out) {
  if (!(value < kExactIntegerLimit)) return false;
  for (int d = 0; d <= kMaxFastDecimals; ++d) {
    const double scale = PowerOfTen(d);
    const double scaled = value * scale;
    if (scaled >= kExactIntegerLimit) return false;
    const double nearest = std::nearbyint(scaled);
    // The rounded product may be one off the best integer; try its neighbours, closest first.
    const double candidates[] = {nearest, nearest - 1.0, nearest + 1.0};
    for (const double n : candidates) {
      if (n <= 0.0 || n / scale != value) continue;
      out.digits = static_cast<uint64_t>(n);
      out.exponent = -d;
      while (out.digits % 10 == 0) {
        out.digits /= 10;
        ++out.exponent;
      }
      return true;
    }
  }
  return false;
}

// The general path: the fewest significant digits that printf's correctly rounded %e gives
// back exactly through the parser of the same type.
template <typename T>
Decimal FewestDigits(T value, int maxPrecision) {
  char text[48];
  for (int precision = 0;; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    const bool back = sizeof(T) == sizeof(float) ? std::strtof(text, nullptr) == static_cast<float>(value)
                                                 : std::strtod(text, nullptr) == static_cast<double>(value);
    if (back || precision == maxPrecision) break;
  }
  Decimal decimal;
  int fractionDigits = 0;
  bool inFraction = false;
  const char* at = text;
  for (; *at != 'e'; ++at) {
    if (*at == '.') {
      inFraction = true;
      continue;
    }
    decimal.digits = decimal.digits * 10 + static_cast<uint64_t>(*at - '0');
    if (inFraction) ++fractionDigits;
  }
  decimal.exponent = std::atoi(at + 1) - fractionDigits;
  while (decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    ++decimal.exponent;
  }
  return decimal;
}

int DigitCount(uint64_t digits) {
  int count = 1;
  while (digits >= 10) {
    digits /= 10;
    ++count;
  }
  return count;
}

size_t WriteDigits(uint64_t digits, int count, char* out) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  return static_cast<size_t>(count);
}

// `wholeLimit` is where the type stops holding every whole number (2^53, or 2^24 for floats).
size_t WriteFixed(const Decimal& decimal, int count, double magnitude, double wholeLimit, char* out) {
  size_t length = 0;
  if (decimal.exponent >= 0) {
    // A whole number in fixed notation shows its exact value (the standard library does too),
    // which differs from the shortest digits padded with zeros only beyond `wholeLimit`.
    if (magnitude >= wholeLimit) {
      char text[NumberText::kMaxLength * 12];
      const int written = std::snprintf(text, sizeof text, "%.0f", magnitude);
      std::memcpy(out, text, static_cast<size_t>(written));
      return static_cast<size_t>(written);
    }
    length = WriteDigits(decimal.digits, count, out);
    for (int i = 0; i < decimal.exponent; ++i) out[length++] = '0';
    return length;
  }
  const int integerDigits = count + decimal.exponent;
  if (integerDigits > 0) {
    WriteDigits(decimal.digits, count, out + 1);
    std::memmove(out, out + 1, static_cast<size_t>(integerDigits));
    out[integerDigits] = '.';
    return static_cast<size_t>(count) + 1;
  }
  out[length++] = '0';
  out[length++] = '.';
  for (int i = 0; i < -integerDigits; ++i) out[length++] = '0';
  return length + WriteDigits(decimal.digits, count, out + length);
}

size_t WriteScientific(const Decimal& decimal, int count, char* out) {
  size_t length = 0;
  WriteDigits(decimal.digits, count, out + 1);
  out[0] = out[1];
  length = 1;
  if (count > 1) {
    out[1] = '.';
    length = static_cast<size_t>(count) + 1;
  }
  int exponent = decimal.exponent + count - 1;
  out[length++] = 'e';
  out[length++] = exponent < 0 ? '-' : '+';
  if (exponent < 0) exponent = -exponent;
  const int exponentDigits = exponent < 10 ? 2 : DigitCount(static_cast<uint64_t>(exponent));
  return length + WriteDigits(static_cast<uint64_t>(exponent), exponentDigits, out + length);
}

// Fixed or scientific, whichever is shorter; fixed on a tie.
size_t WriteDecimal(const Decimal& decimal, double magnitude, double wholeLimit, char* out) {
  const int count = DigitCount(decimal.digits);
  const int exponent = decimal.exponent;
  const int fixedLength = exponent >= 0 ? count + exponent : (count + exponent > 0 ? count + 1 : 2 - exponent);
  const int scientificExponent = exponent + count - 1;
  const int exponentSize = scientificExponent > -100 && scientificExponent < 100 ? 2 : 3;
  const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentSize;
  return fixedLength <= scientificLength ? WriteFixed(decimal, count, magnitude, wholeLimit, out)
                                         : WriteScientific(decimal, count, out);
}

// Sign, the special values and zero; returns true when nothing is left to write.
template <typename T>
bool WriteSpecial(T value, char* out, size_t& length) {
  length = 0;
  if (std::signbit(value)) out[length++] = '-';
  const char* word = std::isnan(value) ? "nan" : std::isinf(value) ? "inf" : value == 0 ? "0" : nullptr;
  if (!word) return false;
  const size_t size = std::strlen(word);
  std::memcpy(out + length, word, size);
  length += size;
  return true;
}

}  // namespace

size_t NumberText::Shortest(double value, char* out) {
  size_t length = 0;
  if (WriteSpecial(value, out, length)) return length;
  const double magnitude = std::fabs(value);
  Decimal decimal;
  if (!FewDecimals(magnitude, decimal)) decimal = FewestDigits(magnitude, 16);
  return length + WriteDecimal(decimal, magnitude, kExactIntegerLimit, out + length);
}

size_t NumberText::Shortest(float value, char* out) {
  size_t length = 0;
  if (WriteSpecial(value, out, length)) return length;
  const float magnitude = std::fabs(value);
  return length + WriteDecimal(FewestDigits(magnitude, 8), magnitude, kExactFloatIntegerLimit, out + length);
}

}  // namespace platform
