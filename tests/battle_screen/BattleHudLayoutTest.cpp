/*
 * Checks which elements the battle display builds for a given stage, deck, staffs and art, and
 * where they land on the canvas. Each test fills in the fixture's stage, driver, config or art
 * first and then boots, because the layout is built from those inputs; changing them afterwards
 * takes another boot to show. Elements are then looked up by their path under the canvas and
 * compared by rectangle, colour, sprite, text or sibling order. Button tests click by path and
 * read back the calls the driver recorded. Expected positions are literal canvas units, so moving
 * an element in the layout means changing its numbers here too.
 */
#include <string>
#include <vector>

#include "HudTestSupport.h"
#include "battle_screen/BattlefieldTouch.h"
#include "battle_screen/HoldButton.h"
#include "battle_screen/PlaceholderLook.h"

namespace Velmora::Ossward::Battle::Testing {
namespace {

using Engine::Button;
using Engine::Selectable;

class HudLayoutTest : public HudTest {};

// No art is asked for, so this covers the flat look: coloured boxes with text labels. It pins the
// whole normal stage in one place, including the child order that decides what draws over what.
TEST_F(HudLayoutTest, FlatNormalStageBuildsTheWholeDisplayInOrder) {
  driver.deck = {&ghoul, &banshee};
  driver.staffs = {{&bolt, 0}, {&mend, 2}};
  Boot();

  // The battlefield layer is the first element, transparent but hit.
  auto& canvas = host->Require("BattleHud");
  // Asserted rather than expected, since front() on an empty child list would be undefined
  // behaviour.
  ASSERT_GE(canvas.GetTransform().ChildCount(), 1);
  EXPECT_EQ(canvas.GetTransform().Children().front()->Owner().Name(), "BattlefieldTouch");
  // The four numbers are left, right, bottom and top in canvas units, measured from the bottom
  // left corner. The touch layer therefore covers the whole 1920 x 1080 reference canvas.
  ExpectRect(CanvasRect("BattlefieldTouch"), 0, 1920, 0, 1080, "touch layer");
  EXPECT_EQ(ImageAt("BattlefieldTouch")->GetColor(), (Color{0, 0, 0, 0}));
  EXPECT_TRUE(ImageAt("BattlefieldTouch")->RaycastTarget());
  EXPECT_EQ(Hud().Battlefield(), At("BattlefieldTouch").GetComponent<UI::BattlefieldTouch>());

  ExpectRect(CanvasRect("HeroHp"), 20, 580, 1024, 1060, "hero bar");
  EXPECT_EQ(ImageAt("HeroHp")->GetColor(), BattleHud::BarBack);
  // The bars lie over the touch layer, so they must not be raycast targets, or a touch on a bar
  // would stop there instead of reaching the battlefield.
  EXPECT_FALSE(ImageAt("HeroHp")->RaycastTarget());
  ExpectRect(CanvasRect("HeroHp/Fill"), 23, 577, 1027, 1057, "hero fill inset 3");
  ExpectColor(ImageAt("HeroHp/Fill")->GetColor(), BattleHud::HeroColor);
  EXPECT_EQ(ImageAt("HeroHp/Fill")->GetFillMethod(), Engine::FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(ImageAt("HeroHp/Fill")->FillAmount(), 1);
  EXPECT_EQ(TextAt("HeroHp/Label"), "Revenant");
  // The label is inset 12 at the sides and 2 at the top and bottom: 20 + 12 = 32 and 1024 + 2 =
  // 1026.
  ExpectRect(CanvasRect("HeroHp/Label"), 32, 568, 1026, 1058, "label inset");
  EXPECT_EQ(At("HeroHp/Value").GetComponent<Engine::Text>()->Alignment(), Engine::TextAlign::Right);
  ExpectRect(CanvasRect("ObjectiveHp"), 1340, 1900, 1024, 1060, "objective bar");
  EXPECT_EQ(TextAt("ObjectiveHp/Label"), "Enemy base");

  ExpectRect(CanvasRect("StageLabel"), 810, 1110, 1016, 1066, "stage label");
  EXPECT_EQ(TextAt("StageLabel"), "1-1");
  EXPECT_FALSE(Has("TimeLeft")) << "no time limit";
  EXPECT_FALSE(Has("ModeHint")) << "a normal stage has no hint";

  ExpectRect(CanvasRect("MoveLeft"), 20, 160, 20, 180, "left arrow");
  ExpectRect(CanvasRect("MoveRight"), 170, 310, 20, 180, "right arrow");
  EXPECT_EQ(ImageAt("MoveLeft")->GetColor(), BattleHud::PanelBack);
  EXPECT_TRUE(ImageAt("MoveLeft")->RaycastTarget());
  EXPECT_EQ(TextAt("MoveLeft/Glyph"), "\u25C0");
  EXPECT_EQ(TextAt("MoveRight/Glyph"), "\u25B6");

  ExpectRect(CanvasRect("Summon_ghoul"), 330, 450, 20, 180, "first slot");
  // Summon slots are 120 wide with a gap of 8, so each starts 128 after the one before: 330 + 128
  // = 458.
  ExpectRect(CanvasRect("Summon_banshee"), 458, 578, 20, 180, "second slot");
  EXPECT_EQ(ImageAt("Summon_ghoul")->GetColor(), PlaceholderLook::ColorFor("ghoul", Team::Undead));
  EXPECT_EQ(TextAt("Summon_ghoul/Name"), "Ghoul");
  EXPECT_EQ(TextAt("Summon_banshee/Cost"), "31");
  EXPECT_EQ(At("Summon_ghoul/Cost").GetComponent<Engine::Text>()->GetColor(), BattleHud::DarkText);
  // The marker is a strip 12 high that fills the space between the slot's top at 180 and the soul
  // bar's bottom at 192.
  ExpectRect(CanvasRect("Summon_ghoul/Selected"), 330, 450, 180, 192, "flat marker on the top edge");
  EXPECT_FALSE(At("Summon_ghoul/Selected").ActiveSelf());
  EXPECT_EQ(ImageAt("Summon_ghoul/Cooldown")->GetFillMethod(), Engine::FillMethod::Vertical);
  EXPECT_EQ(ImageAt("Summon_ghoul/Cooldown")->GetSprite(), UI::UiBuilder::White()) << "a flat slot's shade is square";

  // Spell slots are 130 wide with a gap of 10 and are counted back from the right edge at 1900.
  // With two staffs the first begins at 1900 - 130 - 140 = 1630.
  ExpectRect(CanvasRect("Spell_0"), 1630, 1760, 20, 180, "first staff");
  ExpectRect(CanvasRect("Spell_1"), 1770, 1900, 20, 180, "last staff rightmost");
  // The expected cost is asked of the simulation, so a change in mana tuning does not break this
  // layout test.
  EXPECT_EQ(TextAt("Spell_0/Cost"), std::to_string(Sim().ManaCost(bolt)));
  EXPECT_EQ(TextAt("Spell_1/Name"), "Bone Mend");
  // The corner text exists only for an enhanced staff: level 0 builds no element at all, level 2
  // shows "+2".
  EXPECT_FALSE(Has("Spell_0/Enhancement"));
  EXPECT_EQ(TextAt("Spell_1/Enhancement"), "+2");
  ExpectRect(CanvasRect("Spell_1/Enhancement"), 1826, 1896, 144, 178, "enhancement corner");

  // Flat soul bar spans three slots at least (two units here), so its label
  // and value both fit; the mana bar is three spell columns wide.
  ExpectRect(CanvasRect("Soul"), 330, 706, 192, 228, "soul bar");
  // The width is 3 * 130 + 2 * 10 = 410 although only two staffs are equipped, so the bar does not
  // shrink with the spell row.
  ExpectRect(CanvasRect("Mana"), 1490, 1900, 192, 228, "mana bar");
  EXPECT_EQ(TextAt("Soul/Label"), "Soul");
  EXPECT_EQ(TextAt("Mana/Label"), "Mana");

  // The result panel is last and hidden; the pause button comes after it.
  EXPECT_FALSE(At("ResultPanel").ActiveSelf());
  const auto& children = canvas.GetTransform().Children();
  // The index below subtracts 2 from an unsigned size, which would wrap round to a huge number
  // with fewer than two children.
  ASSERT_GE(children.size(), 2u);
  EXPECT_EQ(children[children.size() - 2]->Owner().Name(), "ResultPanel");
  EXPECT_EQ(children.back()->Owner().Name(), "PauseButton");
}

// One soul bar case: deck size and art go in, the expected width comes out. The what text also
// becomes the test's name suffix, so it must be unique and hold only letters, digits and
// underscores.
struct SoulWidthCase {
  const char* what;
  int units;
  Art art;
  float width;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const SoulWidthCase& c, std::ostream* os) { *os << c.what; }

class SoulWidthTest : public HudTest, public ::testing::WithParamInterface<SoulWidthCase> {};

// The bar is as wide as the slots it spans, n * 128 - 8, where n is the deck size raised to a
// minimum. That minimum is nine slots with the sprite and three without it.
TEST_P(SoulWidthTest, SoulBarSpansTheDeckOrNineSlotsWithItsSprite) {
  const SoulWidthCase& c = GetParam();
  UseArt(c.art);
  // The vector gets its full size before any address is taken. Growing it inside the loop could
  // move the elements and leave the deck holding dangling pointers.
  std::vector<Data::UnitData> units(static_cast<std::size_t>(c.units), ghoul);
  for (int i = 0; i < c.units; ++i) {
    // Slot elements are named after the unit's id, so the copies of one unit need different ids to
    // get different paths.
    units[static_cast<std::size_t>(i)].id = "unit" + std::to_string(i);
    driver.deck.push_back(&units[static_cast<std::size_t>(i)]);
  }
  Boot();
  EXPECT_FLOAT_EQ(At("Soul").Rect()->SizeDelta().x, c.width);
  EXPECT_EQ(At("Soul").Rect()->AnchoredPosition(), (Vector2{330, 192}));
}

// Four units give 4 * 128 - 8 = 504 when flat but 9 * 128 - 8 = 1144 with the sprite. Ten units
// pass both minimums and give 1272, while an empty deck still gets the minimum width.
INSTANTIATE_TEST_SUITE_P(Decks, SoulWidthTest,
                         ::testing::Values(SoulWidthCase{"NineWithSprite", 9, Art::Full, 1144},
                                           SoulWidthCase{"FourWithSprite", 4, Art::Full, 1144},
                                           SoulWidthCase{"FourFlat", 4, Art::None, 504},
                                           SoulWidthCase{"TenWithSprite", 10, Art::Full, 1272},
                                           SoulWidthCase{"EmptyWithSprite", 0, Art::Full, 1144},
                                           SoulWidthCase{"OneFlat", 1, Art::None, 376},
                                           SoulWidthCase{"EmptyFlat", 0, Art::None, 376}),
                         [](const auto& info) { return std::string(info.param.what); });

// Positions are offsets from the right edge, so the last staff stays at -20 and earlier ones move
// left by 140 each. Three staffs stand at -300, -160 and -20.
TEST_F(HudLayoutTest, SpellSlotsFillTheRowFromTheRightEdge) {
  for (int staffs : {1, 2, 3}) {
    SCOPED_TRACE(staffs);
    // The list is emptied on each pass because the loop below appends to it; otherwise the second
    // pass would boot with three staffs instead of two.
    driver.staffs.clear();
    for (int i = 0; i < staffs; ++i) driver.staffs.emplace_back(&bolt, 0);
    Boot();
    for (int i = 0; i < staffs; ++i)
      EXPECT_FLOAT_EQ(At("Spell_" + std::to_string(i)).Rect()->AnchoredPosition().x,
                      -static_cast<float>(staffs - 1 - i) * 140 - 20);
    EXPECT_FALSE(Has("Spell_" + std::to_string(staffs)));
  }
}

TEST_F(HudLayoutTest, BarSpritesSetTheHeightAndDropTheLabel) {
  UseArt(Art::Full);
  driver.deck = {&ghoul};
  Boot();
  // The 400 x 40 bar sprite: 560 wide gives 56 high.
  ExpectRect(CanvasRect("HeroHp"), 20, 580, 1004, 1060, "hero bar at the sprite's aspect");
  // The same rule on the narrower bar: 410 wide at 10 to 1 gives 41 high, so the top is 192 + 41 =
  // 233.
  ExpectRect(CanvasRect("Mana"), 1490, 1900, 192, 233, "mana bar at the sprite's aspect");
  EXPECT_EQ(SpriteName("HeroHp"), "ui_bar_hero_hp");
  // With a sprite the track and the fill share one image. The track is tinted and the fill stays
  // white, so the colour difference alone shows how much is left.
  EXPECT_EQ(ImageAt("HeroHp")->GetColor(), BattleHud::BarTrack);
  EXPECT_EQ(ImageAt("HeroHp/Fill")->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(SpriteName("HeroHp/Fill"), "ui_bar_hero_hp");
  ExpectRect(CanvasRect("HeroHp/Fill"), 20, 580, 1004, 1060, "fill not inset");
  EXPECT_FALSE(Has("HeroHp/Label"));
  EXPECT_TRUE(At("HeroHp/Value").GetComponent<Engine::Text>()->Bold());
  EXPECT_EQ(SpriteName("ObjectiveHp"), "ui_bar_base_hp");

  // The soul fill rests at white once its sprite is in: a refresh keeps it white.
  host->Step();
  EXPECT_EQ(ImageAt("Soul/Fill")->GetColor(), (Color{1, 1, 1, 1}));
}

// One objective case: the stage mode and whether a boss is set, with the label expected in flat
// look and the sprite expected with full art. Both tests below run every case.
struct ObjectiveCase {
  const char* what;
  Data::StageMode mode;
  bool boss;
  const char* label;
  const char* sprite;
};
// How gtest lists the case, instead of its bytes.
void PrintTo(const ObjectiveCase& c, std::ostream* os) { *os << c.what; }

class ObjectiveBarTest : public HudTest, public ::testing::WithParamInterface<ObjectiveCase> {};

TEST_P(ObjectiveBarTest, FlatLabelFollowsTheObjective) {
  const ObjectiveCase& c = GetParam();
  stage.mode = c.mode;
  if (c.boss) stage.boss = &king;
  Boot();
  EXPECT_EQ(TextAt("ObjectiveHp/Label"), c.label);
}

TEST_P(ObjectiveBarTest, SpriteFollowsTheObjective) {
  const ObjectiveCase& c = GetParam();
  UseArt(Art::Full);
  stage.mode = c.mode;
  if (c.boss) stage.boss = &king;
  Boot();
  EXPECT_EQ(SpriteName("ObjectiveHp"), c.sprite);
}

// The Graveyard case sets a boss as well, which proves that the mode is looked at before the boss.
// The boss label and sprite are expected only in the Normal mode case.
INSTANTIATE_TEST_SUITE_P(
    Objectives, ObjectiveBarTest,
    ::testing::Values(ObjectiveCase{"Base", Data::StageMode::Normal, false, "Enemy base", "ui_bar_base_hp"},
                      ObjectiveCase{"Boss", Data::StageMode::Normal, true, "Blacksmith", "ui_bar_boss_hp"},
                      ObjectiveCase{"Escort", Data::StageMode::Escort, false, "Coffin cart", "ui_bar_escort"},
                      ObjectiveCase{"Graveyard", Data::StageMode::Graveyard, true, "Their points",
                                    "ui_bar_score_kingdom"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(HudLayoutTest, GraveyardHasARallyButtonAndNoArrows) {
  stage.mode = Data::StageMode::Graveyard;
  driver.deck = {&ghoul};
  // A staff is equipped on purpose, so that the missing spell slot below comes from the mode and
  // not from an empty list.
  driver.staffs = {{&bolt, 0}};
  Boot();
  EXPECT_FALSE(Has("MoveLeft"));
  EXPECT_FALSE(Has("MoveRight"));
  EXPECT_FALSE(Has("Spell_0")) << "the rally button replaces the spell slots";
  // The rally button takes the width of all three spell columns, the same 1490 to 1900 as the mana
  // bar above it.
  ExpectRect(CanvasRect("Rally"), 1490, 1900, 20, 180, "rally");
  EXPECT_EQ(TextAt("Rally/Name"), "All out!");
  EXPECT_EQ(TextAt("Rally/Cost"), std::to_string(config.graveyardRallyMana));
  EXPECT_EQ(TextAt("HeroHp/Label"), "Our points");
  EXPECT_EQ(TextAt("ModeHint"), "Hold the lanes and outscore the kingdom");
  // Without arrows there is no button to ask, so both hold queries must still answer, and answer
  // false.
  EXPECT_FALSE(Hud().LeftHeld());
  EXPECT_FALSE(Hud().RightHeld());
}

// The shade lies over the button, so it needs both the same sprite and the same aspect fitting.
// With only one of them its outline would not match the button's.
TEST_F(HudLayoutTest, SkinnedRallyShadeKeepsTheButtonsShape) {
  UseArt(Art::Full);
  stage.mode = Data::StageMode::Graveyard;
  driver.deck = {&ghoul};
  Boot();
  EXPECT_EQ(SpriteName("Rally"), "ui_button_allout");
  EXPECT_EQ(SpriteName("Rally/Shade"), "ui_button_allout");
  EXPECT_TRUE(ImageAt("Rally/Shade")->PreserveAspect()) << "the shade is fitted as the button is";
}

TEST_F(HudLayoutTest, TimedEscortStageHasATimerAndAHint) {
  stage.mode = Data::StageMode::Escort;
  stage.timeLimit = 90;
  Boot();
  ExpectRect(CanvasRect("TimeLeft"), 810, 1110, 960, 1010, "timer");
  ExpectRect(CanvasRect("ModeHint"), 260, 1660, 850, 910, "hint");
  EXPECT_EQ(TextAt("ModeHint"), "Guide the coffin cart to the goal");
  EXPECT_EQ(At("ModeHint").GetComponent<Engine::Text>()->GetColor(), BattleHud::Highlight);
  // The texts over the sky read on plates drawn under them: one for the
  // stage label and the timer, one the hint's own width.
  ExpectRect(CanvasRect("StagePlate"), 860, 1060, 958, 1068, "stage and timer plate");
  EXPECT_LT(SiblingIndex("StagePlate"), SiblingIndex("StageLabel"));
  EXPECT_LT(SiblingIndex("ModeHintPlate"), SiblingIndex("ModeHint"));
  EXPECT_EQ(ImageAt("StagePlate")->GetColor(), BattleHud::PlateColor);
  EXPECT_FALSE(ImageAt("StagePlate")->RaycastTarget());
  // The hint's plate is sized from the laid out text, so it is measured after a frame has run. It
  // is expected to be the text's width plus 64 and centred at 960, not as wide as the hint's 1400
  // unit box.
  host->Step();
  const Engine::Rect plate = CanvasRect("ModeHintPlate");
  const float textWidth = At("ModeHint").GetComponent<Engine::Text>()->Layout().width;
  EXPECT_NEAR(plate.width, textWidth + 64, 0.5f);
  EXPECT_NEAR(plate.x + plate.width / 2, 960, 0.5f);
}

// The deck and staffs are filled in although this mode shows neither, so the absences below show
// that the mode ignores them.
TEST_F(HudLayoutTest, DestinyBuildsOnlyTheCentredCards) {
  stage.mode = Data::StageMode::Destiny;
  stage.destinyUnits = {&ghoul};
  driver.deck = {&ghoul};
  driver.staffs = {{&bolt, 0}};
  Boot();
  for (const char* absent : {"MoveLeft", "Summon_ghoul", "Spell_0", "Soul", "Mana", "Rally"})
    EXPECT_FALSE(Has(absent)) << absent;
  // Five slots are built from a pool of one unit, so the count does not follow the number of
  // units. The assertion also guards the index into the cards further down.
  ASSERT_EQ(Hud().Cards().size(), 5u);
  // Cards are 220 wide with a gap of 14, so the row takes 5 * 220 + 4 * 14 = 1156 and starts at
  // (1920 - 1156) / 2 = 382.
  ExpectRect(CanvasRect("Card_0"), 382, 602, 20, 180, "first card");
  ExpectRect(CanvasRect("Card_4"), 1318, 1538, 20, 180, "last card");
  EXPECT_FALSE(Has("Card_5"));
  EXPECT_EQ(Hud().Cards()[0].portrait, nullptr) << "flat cards have no portrait";
  EXPECT_TRUE(Active("Card_0/Kind"));
  EXPECT_EQ(TextAt("ModeHint"), "Fight with the cards fate deals you");
}

TEST_F(HudLayoutTest, DestinyWithoutCardsHasNoCardSlots) {
  stage.mode = Data::StageMode::Destiny;
  // A limit of zero cards must leave the list empty and still boot.
  config.destinyMaxCards = 0;
  Boot();
  EXPECT_TRUE(Hud().Cards().empty());
  EXPECT_FALSE(Has("Card_0"));
}

TEST_F(HudLayoutTest, CardArtAddsAPortraitAndHidesTheKind) {
  UseArt(Art::Full);
  stage.mode = Data::StageMode::Destiny;
  stage.destinyUnits = {&ghoul};
  Boot();
  ASSERT_FALSE(Hud().Cards().empty());
  EXPECT_NE(Hud().Cards()[0].portrait, nullptr);
  EXPECT_TRUE(ImageAt("Card_0")->PreserveAspect());
  EXPECT_FALSE(At("Card_0/Kind").ActiveSelf());
  // The portrait is 110 square and centred on the card: (382 + 602) / 2 = 492, less 55 gives 437.
  // The name has to end below the portrait's bottom at 56.
  ExpectRect(CanvasRect("Card_0/Portrait"), 437, 547, 56, 166, "portrait");
  ExpectRect(CanvasRect("Card_0/Name"), 390, 594, 28, 53.6f, "name under the portrait");
  EXPECT_FLOAT_EQ(At("Card_0/Name").GetComponent<Engine::Text>()->FontSizeMax(), 24);
}

TEST_F(HudLayoutTest, SkinnedSlotsAndArrows) {
  UseArt(Art::Full);
  driver.deck = {&ghoul, &banshee};
  driver.staffs = {{&bolt, 0}, {&mend, 0}};
  Boot();

  auto* summon = At("Summon_ghoul").GetComponent<Button>();
  EXPECT_EQ(ImageAt("Summon_ghoul")->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(SpriteName("Summon_ghoul"), "ui_btn_summon");
  EXPECT_EQ(summon->GetTransition(), Selectable::Transition::SpriteSwap);
  // Asserted because the next line reads the sprite's name through this pointer.
  ASSERT_NE(summon->Sprites().pressed, nullptr);
  EXPECT_EQ(summon->Sprites().pressed->Name(), "ui_btn_summon_pressed");
  EXPECT_EQ(summon->Sprites().disabled, nullptr);
  EXPECT_EQ(SpriteName("Summon_ghoul/Portrait"), "portrait_unit_ghoul");
  // The portrait is 104 square, set in by 8 from the slot's sides and top.
  ExpectRect(CanvasRect("Summon_ghoul/Portrait"), 338, 442, 68, 172, "portrait");
  // Without a portrait sprite the placeholder colour stands in.
  EXPECT_EQ(ImageAt("Summon_banshee/Portrait")->GetSprite(), UI::UiBuilder::White());
  EXPECT_EQ(ImageAt("Summon_banshee/Portrait")->GetColor(), PlaceholderLook::ColorFor("banshee", Team::Undead));
  EXPECT_FALSE(Has("Summon_ghoul/Name"));
  ExpectRect(CanvasRect("Summon_ghoul/Cost"), 366, 444, 26.4f, 58.4f, "cost over the sprite's plate");
  ExpectRect(CanvasRect("Summon_ghoul/Selected"), 322, 458, 12, 188, "marker 8 beyond each edge");
  EXPECT_EQ(SpriteName("Summon_ghoul/Selected"), "ui_summon_selected");
  // The marker draws over everything else of the slot.
  EXPECT_EQ(At("Summon_ghoul").GetTransform().Children().back()->Owner().Name(), "Selected");
  // Shades take their slot's shape, so the sprite's round corners stay clear.
  EXPECT_EQ(SpriteName("Summon_ghoul/Cooldown"), "ui_btn_summon");
  EXPECT_EQ(ImageAt("Summon_ghoul/Cooldown")->GetColor(), BattleHud::CooldownShade);

  // No pressed spell sprite: the button keeps its tint transition.
  auto* spell = At("Spell_0").GetComponent<Button>();
  EXPECT_EQ(SpriteName("Spell_0"), "ui_btn_spell");
  EXPECT_EQ(SpriteName("Spell_0/Cooldown"), "ui_btn_spell");
  EXPECT_EQ(spell->GetTransition(), Selectable::Transition::ColorTint);
  // A staff with an icon shows it over its name, as the codex and the
  // equipment do; one without keeps its name over the upper 70%.
  EXPECT_EQ(SpriteName("Spell_0/Icon"), "icon_staff_black_lightning");
  EXPECT_TRUE(ImageAt("Spell_0/Icon")->PreserveAspect());
  // The icon is 56 square, centred on the slot at 1695, with its top 8 below the slot's top at
  // 180.
  ExpectRect(CanvasRect("Spell_0/Icon"), 1667, 1723, 116, 172, "icon in the slot's window");
  ExpectRect(CanvasRect("Spell_0/Name"), 1640, 1750, 63, 111.4f, "name between the icon and the cost");
  EXPECT_FALSE(Has("Spell_1/Icon"));
  // The upper 70% of the 160 high slot begins at 20 + 48 = 68, and an inset of 10 on every side
  // gives 78 to 170.
  ExpectRect(CanvasRect("Spell_1/Name"), 1780, 1890, 78, 170, "name over the upper 70%");
  // A name too long for the slot shrinks rather than split a word.
  for (const char* name : {"Spell_0/Name", "Spell_1/Name"}) {
    EXPECT_TRUE(At(name).GetComponent<Engine::Text>()->WordWrap()) << name;
    EXPECT_TRUE(At(name).GetComponent<Engine::Text>()->KeepWords()) << name;
  }

  EXPECT_EQ(SpriteName("MoveLeft"), "ui_btn_move_left");
  EXPECT_EQ(SpriteName("MoveRight"), "ui_btn_move_right");
  EXPECT_EQ(ImageAt("MoveLeft")->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(Has("MoveLeft/Glyph"));
}

TEST_F(HudLayoutTest, ButtonsCallTheDriver) {
  driver.deck = {&ghoul, &banshee};
  driver.staffs = {{&bolt, 0}, {&mend, 0}};
  Boot();
  // Clicks take the path from the canvas name down, unlike the fixture's lookups, which start
  // below it. The second spell is clicked before the first, so the recorded numbers must come from
  // the slots and not from the order of clicks.
  host->Click("BattleHud/Summon_banshee");
  host->Click("BattleHud/Spell_1");
  host->Click("BattleHud/Spell_0");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"Summon banshee", "CastSpell 1", "CastSpell 0"}));
}

TEST_F(HudLayoutTest, RallyAndCardButtonsCallTheDriver) {
  stage.mode = Data::StageMode::Graveyard;
  driver.deck = {&ghoul};
  Boot();
  host->Click("BattleHud/Rally");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"Rally"}));

  // The recorded calls carry over between boots, so they are cleared to keep the rally out of the
  // second comparison.
  driver.calls.clear();
  stage.mode = Data::StageMode::Destiny;
  stage.destinyUnits = {&ghoul};
  Boot();
  host->Click("BattleHud/Card_1");
  EXPECT_EQ(driver.calls, (std::vector<std::string>{"PlayCard 1"}));
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing

namespace Velmora::Ossward::Battle::Testing {
namespace {

TEST_F(HudLayoutTest, WithoutABattleOnlyTheWayOutIsBuilt) {
  // This test boots the host directly with the refresh switched off, and expects a warning instead
  // of a failure when there is no battle to show.
  HudScreenState::refresh = false;
  host->Boot("HudTest");
  EXPECT_GE(host->CountWarnings("no battle"), 1);
  const auto& children = host->Require("BattleHud").GetTransform().Children();
  std::vector<std::string> names;
  for (const auto* child : children) names.push_back(child->Owner().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"BattlefieldTouch", "ResultPanel", "PauseButton"}));
  host->TapKey(Engine::Key::Escape);
  EXPECT_FALSE(Menus().Paused()) << "nothing in progress to pause";
  // The result panel has to work without a battle too. With empty rewards it opens but shows no
  // mission row.
  Hud().ShowResult(BattleResult::Defeat, false, Progress::BattleRewards{}, 1);
  EXPECT_TRUE(Active("ResultPanel"));
  EXPECT_FALSE(Active("ResultPanel/Mission_0"));
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing

namespace Velmora::Ossward::Battle::Testing {
namespace {

// A 19.5:9 phone: the display stays 1920 units wide and loses height.
class WidePhoneHudTest : public HudTest {
 protected:
  // The size is set in the constructor, so it is in place before a test body boots the display.
  WidePhoneHudTest() {
    screenWidth = 2340;
    screenHeight = 1080;
  }
};

TEST_F(WidePhoneHudTest, CanvasKeepsTheReferenceHeightAndPinsTheRowsToTheEdges) {
  driver.deck = {&ghoul};
  Boot();
  // Wider than 16:9, the canvas grows in width only: the display is drawn at
  // the reference's size and never covers more of the field than there.
  const Vector2 size = Hud().Canvas()->Size();
  EXPECT_FLOAT_EQ(size.x, 2340);
  EXPECT_NEAR(size.y, 1080, 0.01f);
  const Rect hero = CanvasRect("HeroHp");
  // The bar hangs from the top edge, so it is checked against the canvas height the display
  // reports: 1080 - 20 = 1060.
  EXPECT_NEAR(hero.y + hero.height, size.y - 20, 0.01f);
  ExpectRect(CanvasRect("Summon_ghoul"), 330, 450, 20, 180, "the bottom row does not move");
}

TEST_F(WidePhoneHudTest, DestinyCardsStayCentredOnTheWiderCanvas) {
  stage.mode = Data::StageMode::Destiny;
  stage.destinyUnits = {&ghoul};
  driver.deck = {&ghoul};
  Boot();
  ASSERT_EQ(Hud().Cards().size(), 5u);
  // (2340 - 1156) / 2 = 592: the reference row moved by half the extra width.
  ExpectRect(CanvasRect("Card_0"), 592, 812, 20, 180, "first card");
  ExpectRect(CanvasRect("Card_4"), 1528, 1748, 20, 180, "last card");
}

}  // namespace
}  // namespace Velmora::Ossward::Battle::Testing
