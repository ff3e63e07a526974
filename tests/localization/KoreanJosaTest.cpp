/*
 * Checks that a Korean particle follows the last sound of the word before it. The rule is tested
 * first through the static functions, then through the formatter with hand-built format info, and
 * last through a subscribed string, where a change of the nested name or of the language has to
 * rewrite the particle. That last part uses the process-wide localization settings, which its
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "localization/JosaFormatter.h"
#include "localization/KoreanJosa.h"

namespace Velmora::Ossward::Localization {
namespace {

// A final ㄹ is the special case: 칼 takes 로 as a vowel would, but 을 as a consonant does. Digits
// count by their Korean reading, so "10" goes by its 0 (영) and takes 을. Closing punctuation is
// skipped when choosing but kept in the result, and a word without a known sound gets both forms,
// as in "을(를)".
TEST(KoreanJosaTest, AttachChoosesTheFormByTheWordsFinalSound) {
  struct Case {
    const char* word;
    const char* pair;
    const char* expected;
  } cases[] = {
      {"사과", "을/를", "사과를"},
      {"검", "을/를", "검을"},
      {"칼", "으로/로", "칼로"},
      {"칼", "을/를", "칼을"},
      {"검", "으로/로", "검으로"},
      {"7", "이/가", "7이"},
      {"2", "을/를", "2를"},
      {"10", "을/를", "10을"},
      {"HP", "이/가", "HP가"},
      {"Item", "을/를", "Item을"},
      {"Mail", "으로/로", "Mail로"},
      {"검!", "을/를", "검!을"},
      {"사과", "를/을", "사과를"},
      {"검", "를/을", "검을"},
      {"검", "이/가/의", "검이/가/의"},
      {"검", "을 / 를", "검을"},
      {"", "을/를", "을(를)"},
      {"★", "으로/로", "★(으)로"},
      {"Å", "은/는", "Å은(는)"},
      {"검", "", "검"},
      {"검", "을", "검을"},     // one piece: unchanged
      {"1", "으로/로", "1로"},  // 일: a final ㄹ
      {"8", "이/가", "8이"},
      {"사과 (3)", "와/과", "사과 (3)과"},      // pair swapped back, the digit decides
      {"ㄱ", "이/가", "ㄱ이(가)"},              // a jamo is a letter but not Latin
      {"Ｍ", "을/를", "Ｍ을(를)"},              // neither is a full-width letter
      {"\u212A", "을/를", "\u212A를"},          // the Kelvin sign lower-cases to k
      {"İ", "이/가", "İ가"},                    // and the dotted capital I to i
      {"\xff\xfe", "을/를", "\xff\xfe을(를)"},  // malformed text is read as a symbol
  };
  for (const auto& c : cases) EXPECT_EQ(KoreanJosa::Attach(c.word, c.pair), c.expected) << c.word << " " << c.pair;
}

TEST(KoreanJosaTest, FinalSoundsAndFallbacks) {
  using FS = KoreanJosa::FinalSound;
  EXPECT_EQ(KoreanJosa::GetFinalSound("가"), FS::Vowel);
  EXPECT_EQ(KoreanJosa::GetFinalSound("각"), FS::Consonant);
  EXPECT_EQ(KoreanJosa::GetFinalSound("갈"), FS::Rieul);
  // 힣 is the last precomposed Hangul syllable in Unicode and 가 the first, so these cases cover
  // both ends of the range.
  EXPECT_EQ(KoreanJosa::GetFinalSound("힣"), FS::Consonant);
  EXPECT_EQ(KoreanJosa::GetFinalSound("...  "), FS::Unknown);
  EXPECT_EQ(KoreanJosa::GetFinalSound("abcL"), FS::Rieul);
  // When the longer form ends in the shorter one, the extra part goes in brackets in front: 이나 and
  // 나 give "(이)나". Otherwise the second form follows in brackets.
  EXPECT_EQ(KoreanJosa::Fallback("이나", "나"), "(이)나");
  EXPECT_EQ(KoreanJosa::Fallback("과", "와"), "과(와)");
  // The expected sounds follow the readings 영, 일, 이, 삼, 사, 오, 육, 칠, 팔, 구.
  const char* digits = "0123456789";
  const FS expected[] = {FS::Consonant, FS::Rieul,     FS::Vowel, FS::Consonant, FS::Vowel,
                         FS::Vowel,     FS::Consonant, FS::Rieul, FS::Rieul,     FS::Vowel};
  // The function takes the character '0' to '9', not the number 0 to 9.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(KoreanJosa::DigitFinalSound(static_cast<char32_t>(digits[i])), expected[i]);
}

TEST(JosaFormatterTest, WritesWordAndParticleAndDeclinesWithoutAPair) {
  JosaFormatter josa;
  std::string out;
  Engine::FormatValue three = 3;
  Engine::FormattingInfo info{three, std::string_view("을/를"), out, nullptr, {}};
  EXPECT_TRUE(josa.TryEvaluateFormat(info));
  EXPECT_EQ(out, "3을");

  std::string none;
  Engine::FormattingInfo bare{three, std::nullopt, none, nullptr, {}};
  // Declining means returning false and writing nothing; absent options and empty ones are treated
  // alike.
  EXPECT_FALSE(josa.TryEvaluateFormat(bare));
  EXPECT_EQ(none, "");
  Engine::FormattingInfo empty{three, std::string_view(""), none, nullptr, {}};
  EXPECT_FALSE(josa.TryEvaluateFormat(empty));
}

class JosaServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::LocalizationSettings::Reset();
    Engine::LocalizationSettings::AddFormatter(std::make_unique<JosaFormatter>());
    Engine::LocalizationSettings::Initialize(std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "tables");
    // No startup selector is added here, so the language is set by hand.
    Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("ko"));
  }
  void TearDown() override { Engine::LocalizationSettings::Reset(); }
};

TEST_F(JosaServiceTest, ThroughTheServiceTheParticleFollowsTheNestedName) {
  Engine::LocalizedString s("UI", "summon");  // "{unit:josa:을/를} 소환하세요"
  s.SetVariable("unit", std::make_unique<Engine::LocalizedString>("Game", "unit.apple.name"));
  std::string shown;
  auto c = s.SubscribeChanged([&](const std::string& t) { shown = t; });
  EXPECT_EQ(shown, "사과를 소환하세요");
  // Only the nested string changes, yet the outer one is delivered again, with 를 after the vowel
  // of 사과 turned into 을 after 검.
  s.FindNested("unit")->SetReference("Game", "unit.sword.name");
  EXPECT_EQ(shown, "검을 소환하세요");
  s.SetVariable("unit", Engine::IntVariable(10));
  EXPECT_EQ(shown, "10을 소환하세요");
  Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("en"));
  EXPECT_EQ(shown, "Summon 10");
}

}  // namespace
}  // namespace Velmora::Ossward::Localization
