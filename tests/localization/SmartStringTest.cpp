/*
 * Checks how placeholders in braces are filled from named values, and when text is left as it
 * stands. The fixture gives SmartFormatter a lookup over its map, and a name the map lacks leaves
 * its placeholder as written. What follows the first colon is either a number format or the name
 * of a formatter such as plural, whose options are texts with placeholders of their own. Parse is
 * also tested directly, because Format hands unparsable text back without saying why.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/localization/SmartString.h"

namespace Velmora::Ossward::Engine {
namespace {

const Locale kEnglish{"en", "English"};
const Locale kKorean{"ko", "한국어"};

// GoogleTest builds a new fixture for each test, so formatters added or values changed in one do
// not reach the next.
class SmartStringTest : public ::testing::Test {
 protected:
  std::string Format(std::string_view text, const Locale* locale = &kEnglish) {
    return formatter.Format(
        text,
        [this](std::string_view name) -> std::optional<FormatValue> {
          // The map compares std::string keys only, so the view has to be copied into a string for
          // the search.
          auto it = values.find(std::string(name));
          if (it == values.end()) return std::nullopt;
          return it->second;
        },
        locale);
  }

  SmartFormatter formatter;
  std::map<std::string, FormatValue> values{
      {"count", 3}, {"one", 1}, {"value", 2.5f}, {"gold", 12345}, {"name", std::string("Bone")}, {"pct", 3.125f}};
};

TEST_F(SmartStringTest, PlaceholdersAndFormats) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"plain text", "plain text"},
      {"{count}", "3"},
      {"{value}", "2.5"},
      {"{name} x{count}", "Bone x3"},
      {"{gold:N0} gold", "12,345 gold"},
      {"{pct:0.##}%", "3.13%"},
      {"{count:D2}", "03"},
      {"{name:N0}", "Bone"},  // text takes no number format
      {"{missing} and {count}", "{missing} and 3"},
      {"{gold:nonsense}", "{gold:nonsense}"},  // a format that does not apply stays as written
      {"{gold:N-1}", "{gold:N-1}"},            // so does a negative precision
      {"{pct:F-1}", "{pct:F-1}"},
      {"{count:D-3}", "{count:D-3}"},
      {"{gold:N+1}", "{gold:N+1}"},
      {"{{count}} {count}", "{count} 3"},
      {"a }} b {{", "a } b {"},
      {"\\{count\\}", "{count}"},
      {"{}", "{}"},  // no current value outside a nested format
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.text), c.expected) << c.text;
}

TEST_F(SmartStringTest, TextThatDoesNotParseComesBackUnchanged) {
  for (const char* text : {"open {count", "close } here", "{bad name}", "{a{b}"}) {
    EXPECT_FALSE(SmartString::Parse(text).ok) << text;
    // One fault spoils the whole text: "open {count" stays as it is even though count has a value.
    EXPECT_EQ(Format(text), text);
  }
}

TEST_F(SmartStringTest, ParseExposesPlaceholdersForChecking) {
  // The inner {} pairs belong to the plural format, which runs to the matching outer brace, so
  // this text has three placeholders and not five.
  auto parsed = SmartString::Parse("{unit:josa:을/를} x{count:N0} {count:plural:{} one|{} many}");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  std::vector<SmartString::Placeholder> ps;
  for (auto& s : parsed.segments)
    if (s.placeholder) ps.push_back(*s.placeholder);
  ASSERT_EQ(ps.size(), 3u);
  EXPECT_EQ(ps[0].name, "unit");
  EXPECT_EQ(ps[0].Head(), "josa");
  // value_or turns a missing tail into an ordinary mismatch instead of reading an empty optional.
  EXPECT_EQ(ps[0].AfterHead().value_or("?"), "을/를");
  EXPECT_EQ(ps[1].Head(), "N0");
  EXPECT_FALSE(ps[1].AfterHead().has_value());
  EXPECT_EQ(ps[2].Head(), "plural");
  EXPECT_EQ(ps[2].AfterHead().value_or("?"), "{} one|{} many");
}

TEST_F(SmartStringTest, PluralByLocale) {
  // The empty braces stand for the number that chose the option: 1 takes the first in English, 3
  // the second.
  EXPECT_EQ(Format("{one:plural:{} item|{} items}"), "1 item");
  EXPECT_EQ(Format("{count:plural:{} item|{} items}"), "3 items");
  // An option can still look up outer names, not just the current number.
  EXPECT_EQ(Format("{count:plural:{} item|{} items of {name}}"), "3 items of Bone");
  EXPECT_EQ(Format("{count:plural:{:D2} left|{:D2} left}"), "03 left");
  // Korean does not single out one, so even 1 takes the second option.
  EXPECT_EQ(Format("{one:plural:{}개|{}개들}", &kKorean), "1개들");
  EXPECT_EQ(Format("{one:plural:only}"), "only");
  // Declines text and an empty option list: the plain value stands.
  EXPECT_EQ(Format("{name:plural:a|b}"), "Bone");
  EXPECT_EQ(Format("{count:plural}"), "3");
}

class Shouting final : public ISmartFormatter {
 public:
  std::vector<std::string> Names() const override { return {"shout"}; }
  bool TryEvaluateFormat(FormattingInfo& info) override {
    // Declining comes before anything is appended, so the formatter that takes over finds the
    // output untouched.
    if (!info.nestedFormat) return false;
    info.output += ToPlainText(info.current) + std::string(*info.nestedFormat);
    return true;
  }
};

TEST_F(SmartStringTest, RegisteredFormattersAndFallThrough) {
  EXPECT_EQ(Format("{count:shout:!}"), "{count:shout:!}");  // not registered: a bad number format
  formatter.Add(std::make_unique<Shouting>());
  EXPECT_EQ(Format("{count:shout:!}"), "3!");
  EXPECT_EQ(Format("{name:shout:!}"), "Bone!");
  EXPECT_EQ(Format("{name:shout}"), "Bone");  // declined: the default formatter
  formatter.Reset();
  EXPECT_EQ(Format("{count:shout:!}"), "{count:shout:!}");
  // Reset drops what was added but keeps the built-in plural.
  EXPECT_EQ(Format("{one:plural:a|b}"), "a");
}

}  // namespace
}  // namespace Velmora::Ossward::Engine
