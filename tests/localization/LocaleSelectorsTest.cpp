/*
 * Checks how the start-up language is picked: the saved choice wins if it is offered, else the
 * store country's row decides. The selectors are first asked directly with small locale lists,
 * then together through StartLocalization on the test tables. Preferences, the country override,
 * the localization settings and the log are process-wide, so the fixture clears them before a test
 * and again after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/localization/LocalizationSettings.h"
#include "localization/LanguagePreference.h"
#include "localization/LocaleSelectors.h"

namespace Velmora::Ossward::Localization {
namespace {

using Engine::Locale;

class LocaleSelectorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Preferences::Reset();
    Engine::Preferences::Load({});  // in memory only
    Engine::Log::SetEchoToStderr(false);
    // A sink that drops its lines; with the echo off as well, messages that the tests provoke do
    // not clutter the output.
    m_Sink = Engine::Log::AddSink([](Engine::Log::Level, std::string_view) {});
    StoreCountry::Override.clear();
    Engine::LocalizationSettings::Reset();
  }
  void TearDown() override {
    StoreCountry::Override.clear();
    Engine::Preferences::Reset();
    Engine::LocalizationSettings::Reset();
    Engine::Log::RemoveSink(m_Sink);
    Engine::Log::SetEchoToStderr(true);
  }
  // Turns a null answer into "none", so that the expectations can compare plain text without
  // reading through a null pointer.
  static std::string CodeOf(const Locale* l) { return l ? l->code : "none"; }

  const std::vector<Locale> both{{"ko", "한국어"}, {"en", "English"}};
  const std::vector<Locale> englishOnly{{"en", "English"}};

 private:
  int m_Sink = 0;
};

TEST_F(LocaleSelectorsTest, SavedChoice) {
  SavedLanguageLocaleSelector saved;
  EXPECT_EQ(LanguagePreference::Saved(), "");
  EXPECT_EQ(CodeOf(saved.GetStartupLocale(both)), "none");  // nothing saved
  LanguagePreference::Save("en");
  EXPECT_EQ(Engine::Preferences::GetString(LanguagePreference::Key), "en");
  EXPECT_EQ(CodeOf(saved.GetStartupLocale(both)), "en");
  LanguagePreference::Save("ko");
  // "ko" is still stored at this point; it just has no match in the list, and the selector then
  // gives no answer.
  EXPECT_EQ(CodeOf(saved.GetStartupLocale(englishOnly)), "none");  // no longer offered
  LanguagePreference::Clear();
  // Saved() gives "" for a missing key too, so HasKey is what shows that the key itself is gone.
  EXPECT_FALSE(Engine::Preferences::HasKey(LanguagePreference::Key));
}

TEST_F(LocaleSelectorsTest, StoreCountry) {
  struct Case {
    const char* override;
    std::vector<StoreCountryLocaleSelector::CountryLanguage> rows;
    const char* expected;
  } cases[] = {
      {"", {{"KR", "ko"}}, "ko"},                  // the default country and list
      {"kr", {{"KR", "ko"}}, "ko"},                // override upper-cased
      {"US", {{"KR", "ko"}}, "none"},              // no row for the country
      {"", {{"kr", "ko"}}, "ko"},                  // rows match ignoring case
      {"", {{"KR", "en"}, {"KR", "ko"}}, "en"},    // the first row wins
      {"", {{"KR", "fr"}, {"KR", "ko"}}, "none"},  // the first row's locale is not offered
      {"", {}, "none"},
  };
  for (const auto& c : cases) {
    // Assigned in every round, so the value of the previous case cannot carry over. An empty
    // override means the default country, KR.
    StoreCountry::Override = c.override;
    StoreCountryLocaleSelector selector(c.rows);
    EXPECT_EQ(CodeOf(selector.GetStartupLocale(both)), c.expected) << c.override;
  }
  StoreCountry::Override = "kr";
  EXPECT_EQ(StoreCountry::Get(), "KR");
  StoreCountry::Override.clear();
  EXPECT_EQ(StoreCountry::Get(), "KR");
  StoreCountryLocaleSelector defaults;
  // An empty code passed in directly is not replaced by the default country, unlike an empty
  // override.
  EXPECT_EQ(defaults.LocaleForCountry("").value_or("none"), "none");
  EXPECT_EQ(defaults.LocaleForCountry("Kr").value_or("none"), "ko");
  // The whole code has to match; "KR" at its start is not enough.
  EXPECT_EQ(defaults.LocaleForCountry("KRX").value_or("none"), "none");
}

TEST_F(LocaleSelectorsTest, TheGamesConfigurationStartsInTheSavedChoiceElseTheStoreCountrysLanguage) {
  const auto dir = std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "tables";
  ASSERT_TRUE(StartLocalization(dir));
  EXPECT_EQ(CodeOf(Engine::LocalizationSettings::SelectedLocale()), "ko");

  LanguagePreference::Save("en");  // as a language button does
  // Stands for a restart: the settings are dropped while the preferences keep the saved "en".
  Engine::LocalizationSettings::Reset();
  ASSERT_TRUE(StartLocalization(dir));
  EXPECT_EQ(CodeOf(Engine::LocalizationSettings::SelectedLocale()), "en");

  LanguagePreference::Save("fr");  // not offered: the store country decides
  Engine::LocalizationSettings::Reset();
  // "fr" stays saved but is not offered, so the first selector passes and KR leads to "ko".
  ASSERT_TRUE(StartLocalization(dir));
  EXPECT_EQ(CodeOf(Engine::LocalizationSettings::SelectedLocale()), "ko");
  // and "josa" is configured
  EXPECT_NE(Engine::LocalizationSettings::Formatter().Find("josa"), nullptr);
}

}  // namespace
}  // namespace Velmora::Ossward::Localization
