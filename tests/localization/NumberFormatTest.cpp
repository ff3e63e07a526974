/*
 * Pins the text NumberFormat gives for integers, floats and doubles. Two tables of value, format
 * and expected text go through TryFormat, whose optional result keeps a refused format apart from
 * wrong text. The later tests use Format, which turns to the plain form where TryFormat refuses,
 * and check that IsValidFormat agrees with those refusals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/NumberFormat.h"

namespace Velmora::Ossward::Engine {
namespace {

// The value is 64 bits wide so that the last row can hold the int64 minimum. Its magnitude has no
// positive int64, so negating it before writing the digits would overflow.
struct IntCase {
  std::int64_t value;
  const char* format;
  const char* expected;
};

TEST(NumberFormatTest, Integers) {
  const IntCase cases[] = {
      {0, "N0", "0"},
      {999, "N0", "999"},
      {1000, "N0", "1,000"},
      {1234567, "N0", "1,234,567"},
      {-1234567, "N0", "-1,234,567"},
      {1234, "N2", "1,234.00"},
      {5, "N1", "5.0"},
      {7, "D2", "07"},
      {123, "D2", "123"},
      {-7, "D2", "-07"},
      {7, "00", "07"},
      {7, "0", "7"},
      {7, "0.0", "7.0"},
      {7, "0.##", "7"},
      {1234, "#,0", "1,234"},
      {42, "", "42"},
      {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) {
    auto got = NumberFormat::TryFormat(c.value, c.format);
    // Fatal, because the next line dereferences the optional; a wrong text only marks its row and
    // lets the rest run.
    ASSERT_TRUE(got.has_value()) << c.value << " " << c.format;
    EXPECT_EQ(*got, c.expected) << c.value << " with " << c.format;
  }
}

// The value stays a float up to the call. Widened to double, 2.675f would read 2.674999952316284
// and round to 2.67, not 2.68.
struct RealCase {
  float value;
  const char* format;
  const char* expected;
};

TEST(NumberFormatTest, RealsRoundHalfAwayFromZeroAsTheyRead) {
  // One case a line, so that each can carry its reason.
  // clang-format off
  const RealCase cases[] = {
      {3.125f, "0.##", "3.13"},
      {3.125f, "0.00", "3.13"},
      {2.675f, "0.00", "2.68"},  // 2.67499995... in binary; it reads 2.675
      {0.5f, "0", "1"},
      {1.5f, "0", "2"},
      {2.5f, "0", "3"},  // not ties to even
      {-2.5f, "0", "-3"},
      {0.25f, "0.#", "0.3"},
      {0.04f, "0.#", "0"},
      {-0.04f, "0.#", "0"},  // no "-0"
      {12.0f, "0.##", "12"},
      {12.5f, "0.##", "12.5"},
      {9.999f, "0.00", "10.00"},
      {99.95f, "0.0", "100.0"},
      {0.999f, "0.##", "1"},
      {1234.5f, "N0", "1,235"},
      {1234.5f, "N1", "1,234.5"},
      {999999.5f, "N0", "1,000,000"},
      {4.99f, "0.00", "4.99"},
      {0.1f, "", "0.1"},
      {2.5f, "", "2.5"},
      {7.0f, "00", "07"},
      {3.0f, "D2", "03"},
      {12.3456f, "0.#", "12.3"},
      {0.001f, "0.##", "0"},
      {0.005f, "0.##", "0.01"},
      {0.5f, "#.#", ".5"},
  };
  // clang-format on
  for (const auto& c : cases) {
    auto got = NumberFormat::TryFormat(c.value, c.format);
    ASSERT_TRUE(got.has_value()) << c.value << " " << c.format;
    EXPECT_EQ(*got, c.expected) << c.value << " with " << c.format;
  }
}

TEST(NumberFormatTest, DoublesUseTheirOwnDigits) {
  // The double nearest 1.005 lies just below it, yet its shortest digits read 1.005, and the half
  // then rounds away from zero to 1.01.
  EXPECT_EQ(NumberFormat::Format(1.005, "0.00"), "1.01");
  EXPECT_EQ(NumberFormat::Format(0.1 + 0.2, "0.##"), "0.3");
  // Beyond the int64 limit of about 9.2e18, so these digits cannot come from a cast to an integer.
  EXPECT_EQ(NumberFormat::Format(1e21, "N0"), "1,000,000,000,000,000,000,000");
}

TEST(NumberFormatTest, UnknownFormatsAreRefusedAndFormatFallsBackToPlain) {
  for (const char* bad : {"X", "0.#0", "abc", "N99", "0.0.0", "D2x", ",", "N-1", "F-1", "D-3", "F+2", "N-0"}) {
    EXPECT_FALSE(NumberFormat::IsValidFormat(bad)) << bad;
    EXPECT_FALSE(NumberFormat::TryFormat(std::int64_t{5}, bad).has_value()) << bad;
  }
  EXPECT_EQ(NumberFormat::Format(5, "X"), "5");
  EXPECT_EQ(NumberFormat::Format(2.5f, "X"), "2.5");
  // N without a precision means two decimals.
  EXPECT_EQ(NumberFormat::Format(12, "N"), "12.00");
  // A fractional value has no decimal-digits form.
  EXPECT_FALSE(NumberFormat::TryFormat(2.5f, "D2").has_value());
}

TEST(NumberFormatTest, NonFiniteValuesReadAsWords) {
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<float>::quiet_NaN(), "0.##"), "NaN");
  EXPECT_EQ(NumberFormat::Format(std::numeric_limits<float>::infinity(), "N0"), "Infinity");
  EXPECT_EQ(NumberFormat::Format(-std::numeric_limits<float>::infinity(), ""), "-Infinity");
  // Negative zero compares equal to zero but carries a sign bit, so a test for less than zero
  // would not explain a "-0".
  EXPECT_EQ(NumberFormat::Plain(-0.0f), "0");
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
