/*
 * Checks how a mission's type, value and unit become a localized line, and how a star mask becomes
 * three characters. The label tests make a label that already carries the number variables, let
 * Apply set the value, the key and where needed a nested unit name, and then compare both the
 * stored variables and the finished text. English wording is compared first, and a last test
 * switches to Korean.
 */
#include <string>

#include "UiTestSupport.h"
#include "data/StageData.h"
#include "data/UnitData.h"
#include "ui/MissionText.h"

namespace Velmora::Ossward::UI::Testing {
namespace {

using Data::MissionType;

// Mask 5 is binary 101, so two stars are filled. Mask 8 sets just the fourth bit and fills none, 9
// fills one, and -1 has every bit set and fills three.
TEST(MissionStars, OneStarPerSetBitAmongTheFirstThree) {
  const std::string filled = "\u2605", hollow = "\u2606";
  struct Case {
    int mask;
    int filled;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {5, 2}, {7, 3}, {8, 0}, {9, 1}, {-1, 3}};
  for (const auto& c : cases) {
    std::string expected;
    // Filled stars come first, whichever bits are set: 5 gives two filled and one hollow, with no
    // gap in the middle.
    for (int i = 0; i < 3; ++i) expected += i < c.filled ? filled : hollow;
    EXPECT_EQ(MissionText::Stars(c.mask), expected) << c.mask;
  }
}

class MissionTextTest : public UiTest {
 protected:
  // Each call builds a new label, starting on the staff kills key with the mission variables
  // attached.
  LocalizedLabel* Label() {
    return ui->LocalizedText(Canvas(), "Mission", "UI", "mission.staff_kills", 30, Engine::TextAlign::Left,
                             MissionText::Variables);
  }
};

TEST_F(MissionTextTest, ALabelMadeWithTheVariablesFormatsAnyMissionKey) {
  LocalizedLabel* label = Label();
  EXPECT_EQ(label->Label()->GetText(), "Defeat 0 enemies with staff spells");
  // The variables exist from the start, including the two that the current key does not use, so a
  // later change of key finds its number.
  for (const char* name : {"count", "minutes", "percent"}) {
    ASSERT_NE(label->text.FindInt(name), nullptr) << name;
    EXPECT_EQ(label->text.FindInt(name)->Value(), 0);
  }
}

TEST_F(MissionTextTest, EachTypeSetsItsValueThenItsKey) {
  // The id is enough, as the name's key is built from it: "banshee" gives "unit.banshee.name".
  Data::UnitData banshee;
  banshee.id = "banshee";
  struct Case {
    MissionType type;
    float value;
    const Data::UnitData* unit;
    const char* key;
    const char* variable;
    // The number after rounding, where an exact half goes to the even neighbour: 90 s is 1.5 min
    // and shows 2, 150 s is 2.5 and also shows 2, 30 s is 0.5 and shows 0. Likewise 0.125 is 12.5%
    // and shows 12, while 0.375 is 37.5% and shows 38.
    int shown;
    const char* text;
  } cases[] = {
      {MissionType::ClearWithin, 90, nullptr, "mission.clear_within", "minutes", 2, "Clear within 2 min"},
      {MissionType::ClearWithin, 150, nullptr, "mission.clear_within", "minutes", 2, "Clear within 2 min"},
      {MissionType::ClearWithin, 100, nullptr, "mission.clear_within", "minutes", 2, "Clear within 2 min"},
      {MissionType::ClearWithin, 30, nullptr, "mission.clear_within", "minutes", 0, "Clear within 0 min"},
      {MissionType::ClearWithin, 210, nullptr, "mission.clear_within", "minutes", 4, "Clear within 4 min"},
      {MissionType::StaffKills, 12, nullptr, "mission.staff_kills", "count", 12, "Defeat 12 enemies with staff spells"},
      {MissionType::MaxUnitLosses, 3, nullptr, "mission.max_losses", "count", 3, "Lose at most 3 units"},
      {MissionType::HeroHpAbove, 0.5f, nullptr, "mission.hero_hp", "percent", 50,
       "Win with the Revenant at or above 50% HP"},
      {MissionType::HeroHpAbove, 0.125f, nullptr, "mission.hero_hp", "percent", 12,
       "Win with the Revenant at or above 12% HP"},
      {MissionType::CartHpAbove, 0.375f, nullptr, "mission.cart_hp", "percent", 38,
       "Win with the coffin cart at or above 38% HP"},
      {MissionType::CartHpAbove, 0.7f, nullptr, "mission.cart_hp", "percent", 70,
       "Win with the coffin cart at or above 70% HP"},
      {MissionType::SummonUnit, 3, &banshee, "mission.summon_unit", "count", 3, "Summon the Banshee 3 times"},
      {MissionType::ForbidUnit, 0, &banshee, "mission.forbid_unit", "count", 0, "Win without summoning the Banshee"},
      {MissionType::CardsLeft, 2, nullptr, "mission.cards_left", "count", 2, "Win with at least 2 cards left"},
      {static_cast<MissionType>(42), 5, &banshee, "mission.forbid_unit", "count", 5,
       "Win without summoning the Banshee"},
  };
  for (const auto& c : cases) {
    // A fresh label for each row, so a nested unit left by an earlier row cannot upset the check
    // that there is none. The row with type 42 matches no named mission and takes the wording for
    // a forbidden unit.
    LocalizedLabel* label = Label();
    MissionText::Apply(*label, {c.type, c.value, c.unit});
    EXPECT_EQ(label->text.Table(), "UI");
    EXPECT_EQ(label->text.Entry(), c.key) << c.key;
    ASSERT_NE(label->text.FindInt(c.variable), nullptr);
    EXPECT_EQ(label->text.FindInt(c.variable)->Value(), c.shown) << c.key << " " << c.value;
    EXPECT_EQ(label->Label()->GetText(), c.text);
    Engine::LocalizedString* unit = label->text.FindNested("unit");
    if (c.unit) {
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->Table(), "Game");
      EXPECT_EQ(unit->Entry(), "unit.banshee.name");
    } else {
      EXPECT_EQ(unit, nullptr);
    }
  }
}

TEST_F(MissionTextTest, TheOtherVariablesAreLeftAsTheyAre) {
  LocalizedLabel* label = Label();
  // Values that the minutes text does not use, set to show that Apply writes just the variable its
  // type needs. 180 s gives 3 minutes.
  label->SetInt("count", 7);
  label->SetInt("percent", 9);
  MissionText::Apply(*label, {MissionType::ClearWithin, 180, nullptr});
  EXPECT_EQ(label->text.FindInt("minutes")->Value(), 3);
  EXPECT_EQ(label->text.FindInt("count")->Value(), 7);
  EXPECT_EQ(label->text.FindInt("percent")->Value(), 9);
}

TEST_F(MissionTextTest, AppliedAgainTheNestedUnitIsRepointed) {
  Data::UnitData banshee, dragon;
  banshee.id = "banshee";
  dragon.id = "bone_dragon";
  LocalizedLabel* label = Label();
  MissionText::Apply(*label, {MissionType::SummonUnit, 1, &banshee});
  // The same label is used on purpose: the nested unit exists by now and must point to the new
  // name instead of keeping the old one.
  MissionText::Apply(*label, {MissionType::ForbidUnit, 0, &dragon});
  EXPECT_EQ(label->text.FindNested("unit")->Entry(), "unit.bone_dragon.name");
  EXPECT_EQ(label->Label()->GetText().find("Banshee"), std::string::npos);
  // rfind from 0 tests the beginning of the text, leaving the dragon's displayed name open.
  EXPECT_EQ(label->Label()->GetText().rfind("Win without summoning ", 0), 0u);
}

// The particle after a unit's name follows its last sound, as the game
// starts localization with its Korean formatter.
TEST_F(MissionTextTest, KoreanMissionTextsTakeTheParticleTheNameNeeds) {
  // Set before the labels are made, so they are formatted in Korean from the start.
  Engine::LocalizationSettings::SetSelectedLocale(Engine::LocalizationSettings::GetLocale("ko"));
  Data::UnitData banshee, ghoul;
  banshee.id = "banshee";
  ghoul.id = "ghoul";
  const struct {
    MissionType type;
    const Data::UnitData* unit;
    const char* text;
  } cases[] = {
      {MissionType::SummonUnit, &banshee, "\uBC34\uC2DC\uB97C 3\uBC88 \uC18C\uD658"},
      {MissionType::SummonUnit, &ghoul, "\uAD6C\uC6B8\uC744 3\uBC88 \uC18C\uD658"},
      {MissionType::ForbidUnit, &ghoul, "\uAD6C\uC6B8\uC744 \uC18C\uD658\uD558\uC9C0 \uC54A\uACE0 \uC2B9\uB9AC"}};
  for (const auto& c : cases) {
    LocalizedLabel* label = Label();
    // The value 3 goes to the forbidden unit as well, whose text shows no number.
    MissionText::Apply(*label, {c.type, 3, c.unit});
    EXPECT_EQ(label->Label()->GetText(), c.text) << c.unit->id;
  }
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
