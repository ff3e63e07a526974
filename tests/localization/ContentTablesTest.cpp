#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/localization/LocalizationSettings.h"
#include "engine/localization/LocalizedString.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/NumberFormat.h"
#include "localization/LocaleSelectors.h"

namespace Velmora::Ossward::Localization {
namespace {

using Engine::LocalizationSettings::GetLocale;
using Engine::LocalizationSettings::GetTable;

// The keys every screen looks up in "UI".
const char* const kFixedKeys[] = {
    "ads.test_title",
    "ads.test_body",
    "army.title",
    "army.level",
    "army.locked",
    "army.max_level",
    "army.stats",
    "army.unlock",
    "army.upgrade",
    "attendance.title",
    "attendance.day",
    "battle.card_spell",
    "battle.card_unit",
    "battle.defeat",
    "battle.double",
    "battle.double_hint",
    "battle.doubled",
    "battle.exit",
    "battle.gems",
    "battle.items",
    "battle.level_up",
    "battle.next",
    "battle.paused",
    "battle.rally",
    "battle.resume",
    "battle.retry",
    "battle.rewards",
    "battle.to_stage_select",
    "battle.victory",
    "codex.title",
    "codex.units",
    "codex.enemies",
    "codex.bosses",
    "codex.items",
    "codex.pick_hint",
    "codex.stats",
    "common.ok",
    "common.claim",
    "common.claimed",
    "equipment.armor",
    "equipment.bag",
    "equipment.bag_empty",
    "equipment.buy",
    "equipment.capacity",
    "equipment.empty_slot",
    "equipment.enhance",
    "equipment.enhance_capped",
    "equipment.equip",
    "equipment.equipped",
    "equipment.open_slot",
    "equipment.select_hint",
    "equipment.sell",
    "equipment.shop",
    "equipment.staff_stats",
    "equipment.staffs",
    "equipment.unequip",
    "hero.aura",
    "hero.learn",
    "hero.level_short",
    "hero.no_points",
    "hero.personal",
    "hero.pick_hint",
    "hero.points",
    "hero.reroll_free",
    "hero.reroll_gems",
    "hero.reset",
    "hero.reset_confirm",
    "hero.skill_level",
    "hud.cart",
    "hud.enemy_base",
    "hud.hero",
    "hud.our_points",
    "hud.their_points",
    "mission.clear_within",
    "mission.staff_kills",
    "mission.max_losses",
    "mission.hero_hp",
    "mission.summon_unit",
    "mission.forbid_unit",
    "mission.cart_hp",
    "mission.cards_left",
    "missions.title",
    "missions.daily",
    "missions.achievements",
    "missions.today",
    "missions.chest_hint",
    "missions.extra",
    "mode.destiny.name",
    "mode.escort.name",
    "mode.graveyard.name",
    "mode.destiny.hint",
    "mode.escort.hint",
    "mode.graveyard.hint",
    "quit.title",
    "quit.yes",
    "quit.no",
    "revenant.skills",
    "revenant.gear",
    "reward.title",
    "settings.title",
    "settings.music",
    "settings.sound",
    "settings.language",
    "settings.restore",
    "settings.restore_none",
    "shop.gacha",
    "shop.gems",
    "shop.gold",
    "shop.items",
    "shop.bag_full",
    "shop.draw_one",
    "shop.draw_ten",
    "shop.pool_title",
    "shop.pool_summary",
    "shop.odds",
    "shop.result_title",
    "shop.no_ads",
    "shop.no_ads_desc",
    "shop.owned",
    "shop.gold_hint",
    "shop.pay_gems",
    "shop.gold_note",
    "stage_select.region",
    "stage_select.previous",
    "stage_select.next",
    "stage_select.coming_soon",
    "stage_select.boss",
    "tab.battle",
    "tab.army",
    "tab.revenant",
    "tab.shop",
};

// Variable names the screens hand to their labels.
const std::set<std::string> kVariables = {"count",  "minutes", "percent", "unit",   "gems",   "gold",  "exp",    "level",
                                          "max",    "cost",    "power",   "points", "hp",     "attack", "range", "value",
                                          "cap",    "day",     "done",    "target", "total",  "region", "name",  ""};

class ContentTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::LocalizationSettings::Reset();
    ASSERT_TRUE(StartLocalization(std::filesystem::path(OSSWARD_CONTENT_DIR) / "localization"));
  }
  void TearDown() override { Engine::LocalizationSettings::Reset(); }
};

TEST_F(ContentTablesTest, BothLanguagesHaveTheSameKeysAndEveryFixedKey) {
  for (const char* table : {"UI", "Game"}) {
    const auto* ko = GetTable(table, GetLocale("ko"));
    const auto* en = GetTable(table, GetLocale("en"));
    if (std::string(table) == "Game" && (!ko || !en)) continue;  // authored with the content
    ASSERT_NE(ko, nullptr) << table;
    ASSERT_NE(en, nullptr) << table;
    for (const auto& [key, text] : ko->Entries()) EXPECT_NE(en->Find(key), nullptr) << table << " en lacks " << key;
    for (const auto& [key, text] : en->Entries()) EXPECT_NE(ko->Find(key), nullptr) << table << " ko lacks " << key;
  }
  const auto* ui = GetTable("UI", GetLocale("ko"));
  ASSERT_NE(ui, nullptr);
  for (const char* key : kFixedKeys) EXPECT_NE(ui->Find(key), nullptr) << key;
}

TEST_F(ContentTablesTest, TheAuthoredGoalsAndEveryChapterHaveTexts) {
  auto text = Engine::Files::ReadAllText((std::filesystem::path(OSSWARD_CONTENT_DIR) / "config" / "Goals.json").string());
  ASSERT_TRUE(text) << text.message;
  Engine::Json::Value goals;
  ASSERT_TRUE(Engine::Json::Parse(*text.value, goals));
  std::vector<std::string> keys;
  for (const auto& d : goals["daily"]) keys.push_back("mission.daily." + d["id"].get<std::string>());
  for (const auto& a : goals["achievements"]) {
    keys.push_back("achievement." + a["id"].get<std::string>() + ".name");
    keys.push_back("achievement." + a["id"].get<std::string>() + ".desc");
  }
  EXPECT_FALSE(keys.empty());
  // 120 stages, 24 to a chapter.
  for (int chapter = 1; chapter <= 5; ++chapter) keys.push_back("chapter." + std::to_string(chapter) + ".name");
  for (const char* code : {"ko", "en"}) {
    const auto* ui = GetTable("UI", GetLocale(code));
    ASSERT_NE(ui, nullptr);
    for (const auto& key : keys) EXPECT_NE(ui->Find(key), nullptr) << code << " lacks " << key;
  }
}

TEST_F(ContentTablesTest, EveryEntryParsesAndUsesKnownVariablesAndJosaOnlyInKorean) {
  for (const char* code : {"ko", "en"}) {
    for (const char* table : {"UI", "Game"}) {
      const auto* t = GetTable(table, GetLocale(code));
      if (!t) continue;
      for (const auto& [key, text] : t->Entries()) {
        const auto parsed = Engine::SmartString::Parse(text);
        ASSERT_TRUE(parsed.ok) << code << " " << key << ": " << parsed.error;
        for (const auto& segment : parsed.segments) {
          if (!segment.placeholder) continue;
          const auto& p = *segment.placeholder;
          EXPECT_TRUE(kVariables.count(p.name)) << code << " " << key << " uses " << p.source;
          if (p.Head() == "josa") {
            EXPECT_EQ(std::string(code), "ko") << key;
          }
          if (p.tail && !Engine::LocalizationSettings::Formatter().Find(p.Head())) {
            EXPECT_TRUE(Engine::NumberFormat::IsValidFormat(*p.tail)) << code << " " << key << " " << p.source;
          }
        }
      }
    }
  }
}

// The variables each screen hands to a key; keys not listed get none.
std::set<std::string> VariablesOf(const std::string& key) {
  static const std::map<std::string, std::set<std::string>> byKey = {
      {"army.level", {"level"}},
      {"army.locked", {"level"}},
      {"army.stats", {"hp", "attack"}},
      {"army.upgrade", {"cost"}},
      {"army.unlock", {"cost"}},
      {"army.max_level", {"cost"}},
      {"attendance.day", {"day"}},
      {"battle.gems", {"gems"}},
      {"battle.items", {"count"}},
      {"battle.level_up", {"level"}},
      {"battle.rewards", {"gold", "exp"}},
      {"codex.stats", {"hp", "attack", "range"}},
      {"equipment.buy", {"gold"}},
      {"equipment.equip", {"gold"}},
      {"equipment.unequip", {"gold"}},
      {"equipment.sell", {"gold"}},
      {"equipment.capacity", {"count", "max"}},
      {"equipment.empty_slot", {"gems"}},
      {"equipment.open_slot", {"gems"}},
      {"equipment.enhance", {"gems", "cap"}},
      {"equipment.enhance_capped", {"gems", "cap"}},
      {"equipment.staff_stats", {"cost", "power"}},
      {"hero.level_short", {"level"}},
      {"hero.points", {"points"}},
      {"hero.reroll_free", {"gems"}},
      {"hero.reroll_gems", {"gems"}},
      {"hero.reset", {"gems"}},
      {"hero.reset_confirm", {"gems"}},
      {"hero.skill_level", {"level", "max"}},
      {"missions.today", {"done", "total"}},
      {"shop.draw_one", {"gems"}},
      {"shop.draw_ten", {"gems"}},
      {"shop.pay_gems", {"gems"}},
      {"shop.pool_summary", {"count", "percent"}},
      {"stage_select.region", {"region", "name"}},
  };
  if (auto it = byKey.find(key); it != byKey.end()) return it->second;
  if (key.rfind("mission.daily.", 0) == 0) return {"target"};
  if (key.rfind("mission.", 0) == 0) return {"count", "minutes", "percent", "unit"};
  if (key.rfind("achievement.", 0) == 0 && key.ends_with(".desc")) return {"target"};
  return {};
}

TEST_F(ContentTablesTest, EveryUiPlaceholderNamesAVariableItsKeyReceives) {
  for (const char* code : {"ko", "en"}) {
    const auto* ui = GetTable("UI", GetLocale(code));
    ASSERT_NE(ui, nullptr);
    for (const auto& [key, text] : ui->Entries()) {
      const auto allowed = VariablesOf(key);
      for (const auto& segment : Engine::SmartString::Parse(text).segments) {
        if (!segment.placeholder || segment.placeholder->name.empty()) continue;
        EXPECT_TRUE(allowed.count(segment.placeholder->name))
            << code << " " << key << " uses " << segment.placeholder->source << ", which it is not given";
      }
    }
  }
}

TEST_F(ContentTablesTest, ARegionTitleFormatsInBothLanguages) {
  Engine::LocalizedString region("UI", "stage_select.region");
  region.SetVariable("region", Engine::IntVariable(1));
  region.SetVariable("name", std::make_unique<Engine::LocalizedString>("UI", "chapter.1.name"));
  Engine::LocalizationSettings::SetSelectedLocale(GetLocale("en"));
  const std::string en = region.GetLocalizedString();
  Engine::LocalizationSettings::SetSelectedLocale(GetLocale("ko"));
  const std::string ko = region.GetLocalizedString();
  EXPECT_NE(en, ko);
  for (const std::string& s : {en, ko}) {
    EXPECT_EQ(s.find('{'), std::string::npos) << s;
    EXPECT_NE(s.find('1'), std::string::npos) << s;
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Localization
