/*
 * Sets numbers in a running simulation and checks what the HUD shows for them in texts, fills,
 * colours and active flags. A test first shapes the shared stage, config and driver and then calls
 * Boot, which builds the display from them. After that, Probe writes soul, mana, points or
 * cooldown straight into the simulation, and a host step carries the new value to the widgets; an
 * expectation placed before that step reads the old picture. The card tests also fix the random
 * draws, so that the opening hand is known.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "battle_screen/PlaceholderLook.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

class HudRefreshTest : public HudTest {
 protected:
  // Moves a colour 55% of the way to opaque black: a channel of 0.8 becomes 0.8 - 0.8 * 0.55 =
  // 0.36, while alpha moves towards 1, so an opaque colour stays opaque.
  Color Dimmed(Color c) {
    return {c.r + (0 - c.r) * 0.55f, c.g + (0 - c.g) * 0.55f, c.b + (0 - c.b) * 0.55f, c.a + (1 - c.a) * 0.55f};
  }
  float Fill(std::string_view path) { return ImageAt(path)->FillAmount(); }
};

// A maximum of zero or less gives an empty bar, 9 of 4 stops at 1 and -1 of 4 stops at 0. NaN
// needs its own row because a comparison such as max <= 0 is false for it, so a check written that
// way would let it through to the fill.
TEST(HudRatio, ClampsAndRefusesEmptyMaxima) {
  struct Case {
    float value, max, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c :
       {Case{5, 0, 0}, Case{5, -3, 0}, Case{3, 4, 0.75f}, Case{9, 4, 1}, Case{-1, 4, 0}, Case{1, nan, 0}}) {
    EXPECT_FLOAT_EQ(BattleHud::Ratio(c.value, c.max), c.expected) << c.value << " of " << c.max;
  }
}

TEST_F(HudRefreshTest, SoulTextFloorsAndSlotsDimWhenUnaffordable) {
  config.soulMax = 100;
  driver.deck = {&ghoul, &banshee};
  Boot();
  // The text drops the fraction, 49.9 to 49, while the fill keeps it, 49.9 / 100 = 0.499. Rounding
  // the text would show 50 too early.
  Probe::SetSoul(Sim(), 49.9f);
  host->Step();
  EXPECT_EQ(TextAt("Soul/Value"), "49/100");
  EXPECT_NEAR(Fill("Soul/Fill"), 0.499f, 1e-5f);

  Probe::SetSoul(Sim(), 30);
  host->Step();
  const auto& slots = Hud().Slots();
  ASSERT_EQ(slots.size(), 2u);
  ExpectColor(ImageAt("Summon_ghoul")->GetColor(), slots[0].color, "30 soul buys a 30-cost unit");
  ExpectColor(ImageAt("Summon_banshee")->GetColor(), Dimmed(slots[1].color), "but not a 31-cost one");
  // Dark texts on a dimmed flat slot turn light, so they still read.
  auto textColor = [this](const char* path) { return At(path).GetComponent<Engine::Text>()->GetColor(); };
  EXPECT_EQ(textColor("Summon_ghoul/Cost"), BattleHud::DarkText);
  EXPECT_EQ(textColor("Summon_banshee/Cost"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(textColor("Summon_banshee/Name"), (Color{1, 1, 1, 1}));

  Probe::SetSoul(Sim(), 31);
  host->Step();
  // Reaching the exact cost is enough, and the slot must return to its full colour. Dimming
  // therefore has to start from the slot's base colour, not from the colour the image has at the
  // moment.
  ExpectColor(ImageAt("Summon_banshee")->GetColor(), slots[1].color, "bright again");
  EXPECT_EQ(textColor("Summon_banshee/Name"), BattleHud::DarkText);
}

TEST_F(HudRefreshTest, SummonCooldownCoversTheSlotFromTheTop) {
  driver.deck = {&ghoul, &banshee};
  Boot();
  EXPECT_FLOAT_EQ(Fill("Summon_ghoul/Cooldown"), 0);
  Probe::SetSoul(Sim(), 100);
  ASSERT_EQ(Sim().TrySummon(ghoul, 1, 0), SummonResult::Summoned);
  // The summon happened after the last drawn frame, so the shade needs a step to show it. Its fill
  // is time left over full length and starts near 1; the banshee stays at 0 because cooldowns are
  // kept per unit.
  host->Step();
  EXPECT_FLOAT_EQ(Fill("Summon_ghoul/Cooldown"),
                  BattleHud::Ratio(Sim().SummonCooldown(ghoul), Sim().SummonCooldownLength(ghoul)));
  EXPECT_GT(Fill("Summon_ghoul/Cooldown"), 0.9f);
  EXPECT_FLOAT_EQ(Fill("Summon_banshee/Cooldown"), 0);
}

TEST_F(HudRefreshTest, TimerRoundsUpToWholeSeconds) {
  struct Case {
    float limit, elapsed;
    const char* shown;
  };
  // Time left is rounded up: 100 - 40.8 = 59.2 counts as 60 and reads 1:00, and 125.5 becomes 126
  // and reads 2:06. In the last row 2e9 seconds are 33333333 minutes and 20 seconds; that odd
  // count lies between 2^24 and 2^25, where floats stand two apart, so a float cannot hold it.
  for (const Case& c : {Case{100, 40.8f, "1:00"}, Case{100, 91, "0:09"}, Case{100, 100, "0:00"},
                        Case{200, 74.5f, "2:06"}, Case{1000, 0, "16:40"},
                        // Minutes beyond 2^24, which a float would round.
                        Case{2e9f, 0, "33333333:20"}}) {
    stage.timeLimit = c.limit;
    Boot();
    Probe::SetElapsed(Sim(), c.elapsed);
    host->Step();
    EXPECT_EQ(TextAt("TimeLeft"), c.shown) << c.limit - c.elapsed << " seconds left";
  }
}

TEST_F(HudRefreshTest, TimerBeyondTheIntRangeNeverReadsNegative) {
  // 3e9 is above 2147483647, the largest 32-bit int, and converting such a float to int is
  // undefined in C++. The exact text is left open here.
  stage.timeLimit = 3e9f;  // extreme content
  Boot();
  host->Step();
  const std::string shown = TextAt("TimeLeft");
  EXPECT_FALSE(shown.empty());
  EXPECT_EQ(shown.find('-'), std::string::npos) << shown;
}

TEST_F(HudRefreshTest, HintCountsRealTimeWhilePausedAndNeverReturns) {
  stage.mode = Data::StageMode::Escort;
  Boot();
  EXPECT_TRUE(Active("ModeHint"));
  // Scaled frame time is zero from here on, so a hint counted on it would stay for ever. It is
  // still up after 4.8 s of real time and gone after 5.2 s, which leaves room for rounding in the
  // sum of 0.1 s frames.
  Engine::Time::SetTimeScale(0);
  host->StepSeconds(4.8f, 0.1f);
  EXPECT_TRUE(Active("ModeHint"));
  EXPECT_TRUE(Active("ModeHintPlate"));
  host->StepSeconds(0.4f, 0.1f);
  EXPECT_FALSE(Active("ModeHint"));
  EXPECT_FALSE(Active("ModeHintPlate")) << "the plate goes with its hint";
  Engine::Time::SetTimeScale(1);
  host->StepSeconds(1, 0.1f);
  EXPECT_FALSE(Active("ModeHint"));
}

TEST_F(HudRefreshTest, RefusalShakesAndFlashesTheBarThenSettles) {
  driver.deck = {&ghoul};
  driver.staffs = {{&bolt, 0}};
  Boot();
  const Vector2 home = At("Soul").Rect()->AnchoredPosition();
  Hud().Deny(BattleHud::Meter::Soul);
  EXPECT_EQ(Plays("ui_error"), 1);
  EXPECT_EQ(Plays("mana_deny"), 0);
  EXPECT_FLOAT_EQ(Hud().DeniedSeconds(BattleHud::Meter::Soul), BattleHud::DenySeconds);

  // One frame of 0.05 s: a = 0.3 / 0.35.
  Engine::Time::SetTimeScale(0);  // the feedback runs on unscaled time
  host->Step(1, 0.05f);
  // The share of the feedback still to run, 0.3 / 0.35 = 0.857, scales both the swing and the
  // colour. The offset is 14 * 0.857 * sin(34.29), about 3.2 to the right of home, and the fill
  // stands 86% of the way from the soul colour to the refusal colour.
  const float a = (0.35f - 0.05f) / 0.35f;
  EXPECT_NEAR(At("Soul").Rect()->AnchoredPosition().x, home.x + a * std::sin(40 * a) * 14, 1e-3f);
  EXPECT_FLOAT_EQ(At("Soul").Rect()->AnchoredPosition().y, home.y);
  const Color tint = BattleHud::SoulColor, deny = BattleHud::DenyColor;
  ExpectColor(ImageAt("Soul/Fill")->GetColor(),
              {tint.r + (deny.r - tint.r) * a, tint.g + (deny.g - tint.g) * a, tint.b + (deny.b - tint.b) * a, 1},
              "part way back from the flash");
  EXPECT_EQ(At("Mana").Rect()->AnchoredPosition(), (Vector2{-20, 192})) << "the other bar stays";

  // A second refusal restarts the feedback at full strength.
  host->Step(3, 0.05f);
  // Four frames of 0.05 s have used 0.2 s and left 0.15 s; the new refusal sets the clock back to
  // the full length instead of adding to it.
  Hud().Deny(BattleHud::Meter::Soul);
  EXPECT_FLOAT_EQ(Hud().DeniedSeconds(BattleHud::Meter::Soul), BattleHud::DenySeconds);

  host->StepSeconds(0.4f, 0.05f);
  EXPECT_EQ(At("Soul").Rect()->AnchoredPosition(), home);
  ExpectColor(ImageAt("Soul/Fill")->GetColor(), BattleHud::SoulColor, "back at rest");
  EXPECT_FLOAT_EQ(Hud().DeniedSeconds(BattleHud::Meter::Soul), 0);

  Hud().Deny(BattleHud::Meter::Mana);
  EXPECT_EQ(Plays("mana_deny"), 1);
  // After 0.01 s the weight is still 0.34 / 0.35, about 0.97, so the bar is well off its resting x
  // of -20 and the fill is almost wholly in the refusal colour.
  host->Step(1, 0.01f);
  EXPECT_NE(At("Mana").Rect()->AnchoredPosition().x, -20.f);
  EXPECT_GT(ImageAt("Mana/Fill")->GetColor().r, 0.9f);
}

TEST_F(HudRefreshTest, GraveyardShowsPointsAndTheSelectedUnit) {
  stage.mode = Data::StageMode::Graveyard;
  stage.graveyardPoints = 20;
  driver.deck = {&ghoul, &banshee};
  driver.selected = &banshee;
  Boot();
  Probe::SetPoints(Sim(), 7, 3);
  host->Step();
  EXPECT_FLOAT_EQ(Fill("HeroHp/Fill"), 0.35f);
  EXPECT_FLOAT_EQ(Fill("ObjectiveHp/Fill"), 0.15f);
  EXPECT_EQ(TextAt("HeroHp/Value"), "7/20");
  EXPECT_EQ(TextAt("ObjectiveHp/Value"), "3/20");
  EXPECT_TRUE(Active("Summon_banshee/Selected"));
  EXPECT_FALSE(Active("Summon_ghoul/Selected"));

  driver.selected = &ghoul;
  host->Step();
  EXPECT_TRUE(Active("Summon_ghoul/Selected"));
  EXPECT_FALSE(Active("Summon_banshee/Selected"));

  Probe::SetMana(Sim(), static_cast<float>(config.graveyardRallyMana) - 1);
  host->Step();
  EXPECT_FLOAT_EQ(Fill("Rally/Shade"), 1);
  Probe::SetMana(Sim(), static_cast<float>(config.graveyardRallyMana));
  host->Step();
  EXPECT_FLOAT_EQ(Fill("Rally/Shade"), 0);
}

TEST_F(HudRefreshTest, GraveyardWithoutAGoalShowsEmptyPointBars) {
  stage.mode = Data::StageMode::Graveyard;
  // With a goal of zero there is nothing to divide by, so the bars must stay empty although 4 and
  // 2 points were scored.
  stage.graveyardPoints = 0;
  Boot();
  Probe::SetPoints(Sim(), 4, 2);
  host->Step();
  EXPECT_FLOAT_EQ(Fill("HeroHp/Fill"), 0);
  EXPECT_FLOAT_EQ(Fill("ObjectiveHp/Fill"), 0);
}

TEST_F(HudRefreshTest, NormalStageFillsHealthBarsAndWritesNoPoints) {
  driver.deck = {&ghoul};
  driver.selected = &ghoul;
  Boot();
  Probe::SetObjectiveHp(Sim(), Sim().Objective().MaxHp / 4);
  host->Step();
  EXPECT_FLOAT_EQ(Fill("ObjectiveHp/Fill"), 0.25f);
  EXPECT_FLOAT_EQ(Fill("HeroHp/Fill"), 1);
  EXPECT_EQ(TextAt("HeroHp/Value"), "");
  EXPECT_EQ(TextAt("ObjectiveHp/Value"), "");
  EXPECT_FALSE(Active("Summon_ghoul/Selected")) << "the marker is a graveyard thing";
}

TEST_F(HudRefreshTest, EscortFillsTheObjectiveWithTheCartsProgress) {
  stage.mode = Data::StageMode::Escort;
  Boot();
  host->Step();
  ASSERT_NE(Sim().Cart(), nullptr);
  EXPECT_FLOAT_EQ(Fill("ObjectiveHp/Fill"), Sim().CartProgress());
}

TEST_F(HudRefreshTest, SpellShadesShowShortManaOrTheSharedCooldown) {
  config.spellCooldown = 0.5f;
  driver.staffs = {{&bolt, 0}, {&mend, 0}};
  Boot();
  const float boltCost = static_cast<float>(Sim().ManaCost(bolt));
  const float mendCost = static_cast<float>(Sim().ManaCost(mend));
  ASSERT_LT(boltCost, mendCost);
  Probe::SetMana(Sim(), boltCost);
  Probe::SetSpellCooldown(Sim(), 0.25f);
  host->Step();
  // The affordable spell shows the shared cooldown, 0.25 / 0.5 = 0.5. The dearer one is under the
  // same cooldown but shows 1, so a lack of mana outranks it.
  EXPECT_FLOAT_EQ(Fill("Spell_0/Cooldown"), 0.5f);
  EXPECT_FLOAT_EQ(Fill("Spell_1/Cooldown"), 1) << "too little mana covers the slot";
  Probe::SetMana(Sim(), mendCost);
  Probe::SetSpellCooldown(Sim(), 0);
  host->Step();
  EXPECT_FLOAT_EQ(Fill("Spell_0/Cooldown"), 0);
  EXPECT_FLOAT_EQ(Fill("Spell_1/Cooldown"), 0);
}

class CardRefreshTest : public HudRefreshTest {
 protected:
  // The hand starts with a ghoul card and a bolt card.
  void BootHand() {
    stage.mode = Data::StageMode::Destiny;
    stage.destinyUnits = {&ghoul};
    stage.destinySpells = {&bolt};
    config.destinyStartCards = 2;
    config.destinySpellShare = 0.3f;
    // Measured against the spell share of 0.3, the draw 0.9 gives a unit and 0.1 gives a spell.
    // The stage lists hold one of each, so the hand is fully known. A failed assertion below ends
    // this helper alone; the calling test carries on.
    Boot(std::make_unique<ScriptedRandom>(std::deque<float>{0.9f, 0.1f}));
    ASSERT_EQ(Sim().Cards().size(), 2u);
    ASSERT_NE(Sim().Cards()[0].unit, nullptr);
    ASSERT_NE(Sim().Cards()[1].spell, nullptr);
    host->Step();
  }
  Color TextColor(std::string_view path) { return At(path).GetComponent<Engine::Text>()->GetColor(); }
};

TEST_F(CardRefreshTest, FlatCardsShowTheHandAndFollowItsChanges) {
  BootHand();
  EXPECT_TRUE(Active("Card_0"));
  EXPECT_TRUE(Active("Card_1"));
  for (const char* hidden : {"Card_2", "Card_3", "Card_4"}) EXPECT_FALSE(Active(hidden)) << hidden;
  EXPECT_EQ(TextAt("Card_0/Name"), "Ghoul");
  EXPECT_EQ(TextAt("Card_0/Kind"), "Unit");
  EXPECT_EQ(ImageAt("Card_0")->GetColor(), PlaceholderLook::ColorFor("ghoul", Team::Undead));
  EXPECT_EQ(TextColor("Card_0/Name"), BattleHud::DarkText);
  EXPECT_EQ(TextColor("Card_0/Kind"), BattleHud::DarkText);
  EXPECT_EQ(TextAt("Card_1/Name"), "Black Lightning");
  EXPECT_EQ(TextAt("Card_1/Kind"), "Spell");
  EXPECT_EQ(ImageAt("Card_1")->GetColor(), BattleHud::SpellColor);
  EXPECT_EQ(TextColor("Card_1/Name"), (Color{1, 1, 1, 1}));

  // Playing the unit card moves the spell into the first slot in one frame.
  ASSERT_TRUE(Sim().PlayCard(0, {}));
  host->Step();
  EXPECT_EQ(TextAt("Card_0/Name"), "Black Lightning");
  EXPECT_EQ(TextAt("Card_0/Kind"), "Spell");
  EXPECT_EQ(ImageAt("Card_0")->GetColor(), BattleHud::SpellColor);
  EXPECT_EQ(TextColor("Card_0/Kind"), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(Active("Card_1"));
}

TEST_F(CardRefreshTest, CardArtSwapsBackgroundsAndPortraits) {
  UseArt(Art::Full);
  BootHand();
  EXPECT_EQ(SpriteName("Card_0"), "ui_card_unit");
  EXPECT_TRUE(Active("Card_0/Portrait"));
  EXPECT_EQ(SpriteName("Card_0/Portrait"), "portrait_unit_ghoul");
  EXPECT_EQ(TextColor("Card_0/Name"), (Color{1, 1, 1, 1}));
  // No "ui_card_staff": a spell card is a plain white rectangle, showing
  // its staff's icon where a unit card shows the unit.
  EXPECT_EQ(ImageAt("Card_1")->GetSprite(), nullptr);
  EXPECT_EQ(ImageAt("Card_1")->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(Active("Card_1/Portrait"));
  EXPECT_EQ(SpriteName("Card_1/Portrait"), "icon_staff_black_lightning");

  // The first slot held a sprite for the unit. The spell moving in has to clear it, or it would
  // keep the unit card's background.
  ASSERT_TRUE(Sim().PlayCard(0, {}));
  host->Step();
  EXPECT_EQ(ImageAt("Card_0")->GetSprite(), nullptr);
  EXPECT_EQ(SpriteName("Card_0/Portrait"), "icon_staff_black_lightning");
}

// A display shows the mode it was built for; handed a battle of another
// mode, it has none of that mode's bars and leaves everything as it was.
TEST_F(HudRefreshTest, ABattleOfAnotherModeChangesNothing) {
  using Data::StageMode;
  const StageMode modes[] = {StageMode::Normal, StageMode::Destiny, StageMode::Escort, StageMode::Graveyard};
  for (const StageMode built : modes) {
    stage.mode = built;
    Boot();
    for (const StageMode handed : modes) {
      if (handed == built) continue;
      // Works on a copy, because the fixture's stage has to keep the mode the display was built
      // for. Each built mode meets the three others, twelve pairs in all.
      Data::StageData other = stage;
      other.mode = handed;
      BattleSimulation elsewhere(config, other, 3, HeroBonuses{});
      Hud().Refresh(elsewhere);
    }
    host->Step();
    EXPECT_EQ(host->CurrentScreen(), "HudTest");
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
