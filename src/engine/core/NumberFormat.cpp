/*
 * Formats numbers from a short pattern without consulting the locale. ParsePattern reads the
 * pattern, FromInteger or FromReal turns the value into decimal digits, and Render rounds, pads
 * and groups those digits as text. Working on digits rather than on the float keeps rounding in
 * line with the printed value. TryFormat returns nothing when pattern and value do not fit, while
 * Format falls back to Plain.
 */
#include "engine/core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Velmora::Ossward::Engine::NumberFormat {
namespace {

// A finite value as decimal digits: value = 0.d1d2d3... x 10^pointPos, with
// no leading zeros in `digits` (zero is the single digit "0").
struct Decimal {
  bool negative = false;
  std::string digits = "0";
  int pointPos = 1;
};

// The digits are kept whole, trailing zeros included, so pointPos equals their count: 1500 gives
// "1500" and 4.
Decimal FromInteger(std::int64_t value) {
  Decimal d;
  d.negative = value < 0;
  // Through the unsigned magnitude so that the minimum value has one too.
  std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  d.digits.assign(buf, r.ptr);
  d.pointPos = static_cast<int>(d.digits.size());
  return d;
}

// Shortest round-trip digits, so that the value rounds as it reads.
template <class Real>
Decimal FromReal(Real value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buf[64];
  // Scientific form puts one digit before the point, so 1234.5 prints as 1.2345e+03 and becomes
  // digits "12345" with pointPos 4.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits.push_back(c);
  int exponent = 0;
  // from_chars accepts a minus but no plus, so a plus sign is stepped over first.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  d.digits = digits;
  d.pointPos = exponent + 1;
  if (d.digits == "0") d.pointPos = 1;
  return d;
}

bool IsZero(const Decimal& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

// Half away from zero at `decimals` places after the point.
void RoundTo(Decimal& d, int decimals) {
  // Number of leading digits that survive. It is negative when the first digit lies more than one
  // place beyond the last one kept.
  const long keep = static_cast<long>(d.pointPos) + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  // The value rounds to zero here. With keep at 0 and a first digit of 5 or more it rounds up
  // instead: 0.007 at two places drops all its digits, and the carry below leaves 0.01.
  if (keep < 0 || (keep == 0 && d.digits[0] < '5')) {
    d.digits = "0";
    d.pointPos = 1;
    return;
  }
  // The first dropped digit alone decides. 2.675 at two places gives 2.68, even though the nearest
  // double is slightly below 2.675.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (!up) return;
  std::size_t i = d.digits.size();
  while (i > 0) {
    --i;
    if (d.digits[i] == '9') {
      d.digits[i] = '0';
    } else {
      ++d.digits[i];
      return;
    }
  }
  // Reached when the carry runs past the front: 9.996 at two places goes from "999" to "000" and
  // then "1000", and moving the point makes it 10.00.
  d.digits.insert(d.digits.begin(), '1');
  ++d.pointPos;
}

// The integer digits, without leading zeros ("" for zero).
std::string IntegerDigits(const Decimal& d) {
  std::string out;
  // Places beyond the stored digits are zeros: "15" with pointPos 4 reads 1500. A pointPos of 0 or
  // less gives no integer digits.
  for (int i = 0; i < d.pointPos; ++i)
    out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
  const auto first = out.find_first_not_of('0');
  return first == std::string::npos ? std::string() : out.substr(first);
}

std::string FractionDigits(const Decimal& d, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    // A negative index is a zero between the point and the first digit: 0.05 has digits "5" and
    // pointPos -1, so two places read "05".
    const long index = static_cast<long>(d.pointPos) + i;
    out.push_back(index >= 0 && index < static_cast<long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)]
                                                                           : '0');
  }
  return out;
}

std::string Grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in wherever a multiple of three digits remains, so 1234567 becomes 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Number, Fixed and Decimal use precision; Custom uses the grouping flag and the digit counts
// instead.
struct Pattern {
  enum class Kind { Plain, Number, Fixed, Decimal, Custom } kind = Kind::Plain;
  int precision = 0;  // standard formats: decimals, or minimum digits for D
  bool grouping = false;
  int minInteger = 0;
  int minFraction = 0;
  int maxFraction = 0;
};

// Bounds the zero padding a pattern can ask for through its precision or fraction part.
constexpr int MaxPrecision = 30;

// An empty format is valid and means Plain; nullopt means the pattern is not understood.
std::optional<Pattern> ParsePattern(std::string_view format) {
  Pattern p;
  if (format.empty()) return p;
  const char head = format[0];
  if (head == 'N' || head == 'n' || head == 'F' || head == 'f' || head == 'D' || head == 'd') {
    const auto rest = format.substr(1);
    int precision = (head == 'D' || head == 'd') ? 0 : 2;
    if (!rest.empty()) {
      auto r = std::from_chars(rest.data(), rest.data() + rest.size(), precision);
      // Digits only: a sign ("N-1", "F+2") is no precision, and the
      // placeholder stays as written.
      if (rest.front() < '0' || rest.front() > '9') return std::nullopt;
      // Overflowing digits, trailing characters as in "N2x" and a precision above 30 are all
      // refused.
      if (r.ec != std::errc() || r.ptr != rest.data() + rest.size() || precision > MaxPrecision) return std::nullopt;
    }
    p.precision = precision;
    p.kind = (head == 'N' || head == 'n')   ? Pattern::Kind::Number
             : (head == 'F' || head == 'f') ? Pattern::Kind::Fixed
                                            : Pattern::Kind::Decimal;
    return p;
  }
  p.kind = Pattern::Kind::Custom;
  std::size_t i = 0;
  bool anyDigit = false;
  for (; i < format.size() && format[i] != '.'; ++i) {
    const char c = format[i];
    if (c == '0') {
      ++p.minInteger;
      anyDigit = true;
    } else if (c == '#') {
      anyDigit = true;
    } else if (c == ',') {
      // A comma anywhere before the point turns on grouping by threes; its position does not
      // matter.
      p.grouping = true;
    } else {
      return std::nullopt;
    }
  }
  if (i < format.size()) {
    ++i;  // the point
    bool hashes = false;
    for (; i < format.size(); ++i) {
      const char c = format[i];
      // Required places must come before optional ones, so "0.0#" is accepted and "0.#0" is
      // refused.
      if (c == '0' && !hashes) {
        ++p.minFraction;
      } else if (c == '#') {
        hashes = true;
      } else {
        return std::nullopt;
      }
      ++p.maxFraction;
      anyDigit = true;
    }
  }
  if (!anyDigit || p.maxFraction > MaxPrecision) return std::nullopt;
  return p;
}

// Takes the digits by value because rounding changes them. The sign is decided after rounding, so
// -0.004 with F2 gives 0.00 and not -0.00.
std::string Render(Decimal d, const Pattern& p, bool integral) {
  switch (p.kind) {
    case Pattern::Kind::Plain: return {};  // callers handle plain text themselves
    case Pattern::Kind::Decimal: {
      std::string digits = IntegerDigits(d);
      if (digits.empty()) digits = "0";
      // The minimum counts digits only, without the sign: -7 with D3 gives -007.
      if (static_cast<int>(digits.size()) < p.precision)
        digits.insert(0, static_cast<std::size_t>(p.precision) - digits.size(), '0');
      return (d.negative && !IsZero(d) ? "-" : "") + digits;
    }
    case Pattern::Kind::Number:
    case Pattern::Kind::Fixed: {
      if (!integral) RoundTo(d, p.precision);
      std::string digits = IntegerDigits(d);
      if (digits.empty()) digits = "0";
      std::string out = p.kind == Pattern::Kind::Number ? Grouped(digits) : digits;
      if (p.precision > 0) out += "." + FractionDigits(d, p.precision);
      return (d.negative && !IsZero(d) ? "-" : "") + out;
    }
    case Pattern::Kind::Custom: {
      if (!integral) RoundTo(d, p.maxFraction);
      std::string digits = IntegerDigits(d);
      // Without a 0 before the point the integer part may stay empty: 0.5 with "#.##" gives ".5",
      // and 0 with "#" gives an empty string.
      if (static_cast<int>(digits.size()) < p.minInteger)
        digits.insert(0, static_cast<std::size_t>(p.minInteger) - digits.size(), '0');
      std::string out = p.grouping ? Grouped(digits) : digits;
      std::string fraction = FractionDigits(d, p.maxFraction);
      while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0') fraction.pop_back();
      if (!fraction.empty()) out += "." + fraction;
      return (d.negative && !IsZero(d) ? "-" : "") + out;
    }
  }
  return {};
}

template <class Real>
std::optional<std::string> FormatReal(Real value, std::string_view format) {
  const auto pattern = ParsePattern(format);
  // The pattern is checked before the special values, so a bad format fails even for NaN.
  if (!pattern) return std::nullopt;
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
  if (pattern->kind == Pattern::Kind::Plain) return Plain(value);
  if (pattern->kind == Pattern::Kind::Decimal) {
    // Only whole values have a decimal form.
    if (std::trunc(value) != value || std::fabs(static_cast<double>(value)) >= 9.2e18) return std::nullopt;
    // The bound above stays below the largest 64-bit integer, which keeps this cast in range.
    return Render(FromInteger(static_cast<std::int64_t>(value)), *pattern, true);
  }
  return Render(FromReal(value), *pattern, false);
}

template <class Real>
std::string PlainReal(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";  // never "-0"
  char buf[64];
  // Gives the shortest text that reads back to the same value, which may use an exponent: 1e20
  // prints as 1e+20.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

}  // namespace

std::optional<std::string> TryFormat(std::int64_t value, std::string_view format) {
  const auto pattern = ParsePattern(format);
  if (!pattern) return std::nullopt;
  if (pattern->kind == Pattern::Kind::Plain) return Plain(value);
  return Render(FromInteger(value), *pattern, true);
}

std::optional<std::string> TryFormat(double value, std::string_view format) { return FormatReal(value, format); }
// Floats keep their own type so that their digits are the shortest for a float; widened to double,
// 0.1f would show its extra digits.
std::optional<std::string> TryFormat(float value, std::string_view format) { return FormatReal(value, format); }

std::string Format(int value, std::string_view format) { return Format(static_cast<std::int64_t>(value), format); }
std::string Format(std::int64_t value, std::string_view format) {
  auto r = TryFormat(value, format);
  return r ? *r : Plain(value);
}
std::string Format(float value, std::string_view format) {
  auto r = TryFormat(value, format);
  return r ? *r : Plain(value);
}
// Unusable combinations still give text: 2.5 with "D" comes out as 2.5.
std::string Format(double value, std::string_view format) {
  auto r = TryFormat(value, format);
  return r ? *r : Plain(value);
}

std::string Plain(std::int64_t value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}
std::string Plain(float value) { return PlainReal(value); }
std::string Plain(double value) { return PlainReal(value); }

// Judges the pattern alone. "D" is valid here, yet TryFormat still returns nothing for 2.5 with
// it.
bool IsValidFormat(std::string_view format) { return ParsePattern(format).has_value(); }

}  // namespace Velmora::Ossward::Engine::NumberFormat
