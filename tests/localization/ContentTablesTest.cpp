#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "localization/LocaleSelectors.h"
#include "localization/StringTableCheck.h"

namespace Velmora::Ossward::Localization {
namespace {

namespace fs = std::filesystem;
const fs::path kContent = OSSWARD_CONTENT_DIR;

// Puts one problem on a line, so that a failed expectation prints the full list; an empty list
// gives an empty string.
std::string Describe(const std::vector<TableProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.file + " " + p.key + ": " + p.message + "\n";
  return out;
}

// The keys built from the authored goals, and one chapter name per 24 of
// the 120 stages.
std::vector<std::string> ContentKeys() {
  std::vector<std::string> keys;
  // A failed read is reported but does not end the function: the goal keys are then left out and
  // the chapter keys still follow.
  auto text = Engine::Files::ReadAllText((kContent / "config" / "Goals.json").string());
  EXPECT_TRUE(text) << text.message;
  Engine::Json::Value goals;
  if (text && Engine::Json::Parse(*text.value, goals)) {
    // An id "x" gives "mission.daily.x" here, while an achievement gives two keys, its ".name" and
    // its ".desc".
    for (const auto& d : goals["daily"]) keys.push_back("mission.daily." + d["id"].get<std::string>());
    for (const auto& a : goals["achievements"]) {
      keys.push_back("achievement." + a["id"].get<std::string>() + ".name");
      keys.push_back("achievement." + a["id"].get<std::string>() + ".desc");
    }
  }
  // Must stand before the chapter loop: the five chapter keys would make the list non-empty even
  // if no goal had been read.
  EXPECT_FALSE(keys.empty());
  // 120 stages / 24 per chapter = 5 chapters, numbered from 1.
  for (int chapter = 1; chapter <= 5; ++chapter) keys.push_back("chapter." + std::to_string(chapter) + ".name");
  return keys;
}

TEST(ContentTablesTest, TheAuthoredTablesPassTheCheck) {
  const auto problems = CheckStringTables(kContent / "localization", ContentKeys());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

// One name per thing: a retired spelling or term is refused in its own
// language only, in any case when written in lower case, and a capitalised
// one ("BOSS") only as written.
TEST(ContentTablesTest, TheCheckRefusesRetiredTerms) {
  const auto problems = CheckStringTables(fs::path(OSSWARD_TEST_DATA_DIR) / "badtables", {});
  std::set<std::string> refused;
  for (const auto& p : problems)
    if (p.message.rfind("says \"", 0) == 0) refused.insert(p.file + " " + p.key + ": " + p.message);
  // "Bosses", "enemies" and the Korean "보스" pass; "Armor" is found though
  // written with a capital.
  const std::set<std::string> expected = {
      "UI.en.json equipment.armor: says \"armor\"; the texts say \"armour\"",
      "UI.en.json hero.aura: says \"defense\"; the texts say \"defence\"",
      "UI.en.json stage_select.boss: says \"BOSS\"; the texts say \"Boss\"",
      "UI.ko.json common.claimed: says \"수령\"; the texts say \"받기\"",
  };
  EXPECT_EQ(refused, expected) << Describe(problems);
}

TEST(ContentTablesTest, TheCheckFindsEachKindOfFault) {
  // The second argument stands in for the keys built from content; the "chapter.1.name" row below
  // relies on it.
  const auto problems = CheckStringTables(fs::path(OSSWARD_TEST_DATA_DIR) / "badtables", {"chapter.1.name"});
  struct Expected {
    const char* file;
    const char* key;
    const char* says;
  } expected[] = {
      {"UI.ko.json", "army.level", "\"lvl\""},             // a variable the key is not given
      {"UI.ko.json", "shop.draw_one", "unknown format"},   // not a number format
      {"UI.ko.json", "battle.rewards", "does not parse"},  // unclosed brace
      {"UI.en.json", "mission.summon_unit", "outside Korean"},
      {"UI.en.json", "shop.draw_one", "\"gold\""},     // inside a plural choice
      {"UI.en.json", "only.ko", "\"ko\" has it"},      // keys differ between languages
      {"UI.ko.json", "tab.army", "is missing"},        // a key a screen looks up
      {"UI.en.json", "chapter.1.name", "is missing"},  // a key built from content
      {"Game.ko.json", "", "is missing"},              // a whole table
      {"Game.en.json", "unit.a.desc", "\"amount\""},
      {"Game.en.json", "unit.a.desc", "\"value\""},             // no screen gives a unit's text a figure
      {"Game.en.json", "armor.b.desc", "never shows {value}"},  // the armour's figure goes unread
      {"Game.en.json", "armor.c.desc", "whole numbers only"},   // "D" on a real
      {"Game.en.json", "armor.d.desc", "unknown format"},       // a negative precision
      {"UI.en.json", "mission.hero_hp", "\"unit\""},            // this mission names no unit
      {"UI.en.json", "stage_select.region", "number format"},   // a text takes none
      {"UI.en.json", "attendance.day", "unknown format"},
      {"Game.ko.json", "unit.a.name", "\"en\" has it"},
  };
  // A row is met when one problem has its file, its key and its message fragment together.
  // Problems that no row names do not fail this loop.
  for (const auto& e : expected) {
    bool found = false;
    for (const auto& p : problems)
      found = found || (p.file == e.file && p.key == e.key && p.message.find(e.says) != std::string::npos);
    EXPECT_TRUE(found) << e.file << " " << e.key << " " << e.says << "\nfound:\n" << Describe(problems);
  }
  // The other direction: correct entries must stay unreported. "mission.summon_unit" may use the
  // particle format in Korean, though the same key in English is a fault above.
  for (const auto& p : problems) {
    EXPECT_FALSE(p.key == "army.upgrade") << Describe(problems);
    EXPECT_FALSE(p.file == "UI.ko.json" && p.key == "mission.summon_unit") << Describe(problems);
    if (p.file != "Game.ko.json") {  // the missing table lacks every key
      EXPECT_FALSE(p.key == "armor.e.desc" || p.key == "spell.f.desc" || p.key == "mission.forbid_unit")
          << Describe(problems);
    }
  }
  // A folder that does not exist has to yield problems, not pass because there was nothing to
  // read.
  EXPECT_FALSE(CheckStringTables(fs::path(OSSWARD_TEST_DATA_DIR) / "nowhere").empty());
}

TEST(ContentTablesTest, ARegionTitleFormatsInBothLanguages) {
  Engine::LocalizationSettings::Reset();
  ASSERT_TRUE(StartLocalization(kContent / "localization"));
  Engine::LocalizedString region("UI", "stage_select.region");
  region.SetVariable("region", Engine::IntVariable(1));
  // The chapter name is itself a localized string, so it has to follow the selected language along
  // with the text around it.
  region.SetVariable("name", std::make_unique<Engine::LocalizedString>("UI", "chapter.1.name"));
  Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("en"));
  const std::string en = region.GetLocalizedString();
  Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("ko"));
  const std::string ko = region.GetLocalizedString();
  // en and ko are copies, so the settings can be reset before the expectations run, and a failing
  // one leaves nothing behind.
  Engine::LocalizationSettings::Reset();
  EXPECT_NE(en, ko);
  for (const std::string& s : {en, ko}) {
    // A remaining brace would mean that a variable was not filled in; the digit below shows that
    // the region number was.
    EXPECT_EQ(s.find('{'), std::string::npos) << s;
    EXPECT_NE(s.find('1'), std::string::npos) << s;
  }
}

// The shriek's seconds agree with their number in English; Korean reads
// the same either way.
TEST(ContentTablesTest, TheShriekSaysSecondOrSeconds) {
  Engine::LocalizationSettings::Reset();
  ASSERT_TRUE(StartLocalization(kContent / "localization"));
  struct Case {
    const char* locale;
    float value;
    const char* ends;
  } cases[] = {{"en", 1, "stuns them for 1 second."},
               {"en", 1.5f, "stuns them for 1.5 seconds."},
               {"ko", 1.5f, "1.5\uCD08 \uB3D9\uC548 \uAE30\uC808\uC2DC\uD0B5\uB2C8\uB2E4."}};
  for (const auto& c : cases) {
    Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale(c.locale));
    Engine::LocalizedString text("Game", "spell.dread_shriek.desc");
    text.SetVariable("value", Engine::FloatVariable(c.value));
    const std::string shown = text.GetLocalizedString();
    EXPECT_TRUE(shown.ends_with(c.ends)) << shown;
  }
  Engine::LocalizationSettings::Reset();
}

}  // namespace
}  // namespace Velmora::Ossward::Localization
