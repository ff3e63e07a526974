#pragma once
// Invariant number formatting, shared by the string tables and by game code
// that writes numbers directly (amounts, percentages, prices).
//
// Formats:
// - standard: "N<k>" (grouped with ",", k decimals, default 2), "F<k>"
//   (k decimals, default 2), "D<k>" (integers only, at least k digits);
// - custom: an integer part of '0' (required digit), '#' (optional digit) and
//   ',' (grouping), then optionally '.' with '0's followed by '#'s, e.g. "0",
//   "00", "#,0", "0.0", "0.00", "0.#", "0.##".
// Decimal point '.', group separator ','. Every format rounds half away from
// zero on the decimal digits of the value as it reads: a float is taken by its
// shortest round-trip digits, so 2.675f with "0.00" shows "2.68" and 3.125
// with "0.##" shows "3.13". A value that rounds to zero never shows a sign.
//
// An empty format gives the plain text: decimal integers, shortest round-trip
// reals ("0.1", "2.5", "1e+20" for huge ones). NaN and infinities always read
// "NaN", "Infinity" and "-Infinity".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Ossward::Engine::NumberFormat {

// Nothing when the format is not one of the above (or "D" for a non-integral
// real).
std::optional<std::string> TryFormat(std::int64_t value, std::string_view format);
std::optional<std::string> TryFormat(double value, std::string_view format);
std::optional<std::string> TryFormat(float value, std::string_view format);

// As TryFormat, but an unknown format gives the plain text.
std::string Format(int value, std::string_view format);
std::string Format(std::int64_t value, std::string_view format);
std::string Format(float value, std::string_view format);
std::string Format(double value, std::string_view format);

std::string Plain(std::int64_t value);
std::string Plain(float value);
std::string Plain(double value);

bool IsValidFormat(std::string_view format);

}  // namespace Velmora::Ossward::Engine::NumberFormat
