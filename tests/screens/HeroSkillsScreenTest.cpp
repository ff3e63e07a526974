/*
 * Checks the hero skills screen by booting it in a test host, tapping its buttons and comparing
 * the widgets with the profile behind them. The fixture loads the shipped skill catalogue for the
 * "Hero" screen and registers a second recipe, "HeroCustom", which takes its catalogue from a
 * static pointer. Tests hand a profile to the boot, act through clicks or by calling the screen
 * directly, then read text keys, positions, sound plays and the save count. Costs and skill ids
 * mostly come from the loaded catalogue, so a change of balance rarely touches the expectations.
 */
#include <string>
#include <vector>

#include "ShopScreenTestSupport.h"
#include "data/HeroSkillCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "progress/HeroSkills.h"
#include "screens/HeroSkillsScreen.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using H = HeroScreen;

// The catalogue the "HeroCustom" screen is built with (recipes are process-wide).
struct CustomSkills {
  // Not owned. The recipe reads it when it runs, not when it is registered, so it has to be set
  // before the boot and the catalogue has to outlive the screen built from it.
  static inline const Data::HeroSkillCatalog* catalog = nullptr;
};

class HeroSkillsScreenTest : public ShopScreensTest {
 protected:
  // The base set-up runs first. The offer count is pinned to 3 because the tests name the cards
  // Offer_0 to Offer_2 outright; with another count, the fatal assertion here stops the test
  // before its body runs.
  void SetUp() override {
    ShopScreensTest::SetUp();
    skills = Engine::Assets::Load<Data::HeroSkillCatalog>(Data::ContentNames::HeroSkills);
    ASSERT_NE(skills, nullptr);
    ASSERT_EQ(skills->offerCount, 3);
    Engine::Screens::Register("HeroCustom", [] {
      Engine::GameObject::Create("HeroScreen")->AddComponent<H>([](H& s) {
        s.skills = CustomSkills::catalog;
        s.progression = Engine::Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
        s.font = Engine::FontAsset::Load("Main");
      });
    });
  }
  // One test stops the game clock. Setting the scale back here rather than in that test also
  // covers the case where an assertion ends it early.
  void TearDown() override {
    Engine::Time::SetTimeScale(1);
    ShopScreensTest::TearDown();
  }

  // Looked up on each call instead of being kept, since a test may boot more than once and a
  // stored reference could point to the earlier screen.
  H& Screen() const { return *host->Require("HeroScreen").GetComponent<H>(); }
  // Pass a catalogue held in a local variable: only its address is kept, so a temporary would be
  // gone once the call's statement ends.
  void BootCustom(const Data::HeroSkillCatalog& catalog, Progress::PlayerProfile p = {}) {
    CustomSkills::catalog = &catalog;
    BootOn("HeroCustom", std::move(p));
  }
  static Data::HeroSkill Skill(std::string id, bool aura, int maxLevel = 5) {
    Data::HeroSkill s;
    s.id = std::move(id);
    s.aura = aura;
    s.maxLevel = maxLevel;
    return s;
  }
  // Leaves the offer empty, so booting with points above zero makes the screen draw one; tests
  // that need known cards fill skillOffer themselves.
  static Progress::PlayerProfile WithPoints(int points, int gems = 0) {
    Progress::PlayerProfile p;
    p.skillPoints = points;
    p.gems = gems;
    return p;
  }

  const Data::HeroSkillCatalog* skills = nullptr;
};

// The numbers hang together: cards are 168 high with a gap of 20, so they step by 188 (-350, -538,
// -726). The second column starts 30 after the first ends (1010 + 420 + 30 = 1460), and the first
// row lies one heading height below the heading (-230 - 42 = -272).
TEST_F(HeroSkillsScreenTest, FixedWidgetsOfferCardsAndColumnsSitWhereTheLayoutPutsThem) {
  BootOn("Hero", WithPoints(2));
  struct Case {
    const char* path;
    Vector2 anchor, position, size;
  } cases[] = {
      {"Hero/Points", UiBuilder::TopLeft, {60, -222}, {580, 60}},
      {"Hero/Hint", UiBuilder::TopLeft, {60, -280}, {580, 46}},
      {"Hero/RerollButton", UiBuilder::TopLeft, {660, -222}, {300, 96}},
      {"Hero/ResetButton", UiBuilder::TopRight, {-40, -142}, {430, 76}},
      {"Hero/Offer_0", UiBuilder::TopLeft, {60, -350}, {900, 168}},
      {"Hero/Offer_1", UiBuilder::TopLeft, {60, -538}, {900, 168}},
      {"Hero/Offer_2", UiBuilder::TopLeft, {60, -726}, {900, 168}},
      {"Hero/Heading_0", UiBuilder::TopLeft, {1010, -230}, {420, 42}},
      {"Hero/Heading_1", UiBuilder::TopLeft, {1460, -230}, {420, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(host->Require(c.path).Rect()->AnchorMin(), c.anchor);
    EXPECT_EQ(Anchored(c.path), c.position);
    EXPECT_EQ(host->Require(c.path).Rect()->SizeDelta(), c.size);
  }
  EXPECT_FALSE(host->Find("Hero/Offer_3"));
  EXPECT_EQ(Key("Hero/Heading_0"), "hero.personal");
  EXPECT_EQ(Key("Hero/Heading_1"), "hero.aura");
  EXPECT_EQ(Get<Engine::Text>("Hero/Heading_0")->GetColor(), H::Dim);
  // The first skill is the first row of the first column; the first aura skill opens the second.
  const Data::HeroSkill& first = skills->skills.front();
  EXPECT_EQ(Anchored("Hero/Skill_" + first.id), (Vector2{1010, -272}));
  const Data::HeroSkill* aura = nullptr;
  for (const auto& s : skills->skills)
    if (s.aura && !aura) aura = &s;
  ASSERT_NE(aura, nullptr);
  EXPECT_EQ(Anchored("Hero/Skill_" + aura->id), (Vector2{1460, -272}));
  EXPECT_EQ(IntVar("Hero/Skill_" + first.id + "/Level", "max"), first.maxLevel);
  // The frame sits on the Revenant tab, skills page selected.
  EXPECT_TRUE(host->Find("Hero/SkillsPage"));
  EXPECT_TRUE(host->Find("Hero/GearPage"));
}

TEST_F(HeroSkillsScreenTest, ColumnsFollowTheFirstAuraSkill) {
  // Rows step down by 42 and the count starts again in the second column: p4, the fourth row, sits
  // at -272 - 3 * 42 = -398, while a1 is back at -272.
  Data::HeroSkillCatalog mixed;
  for (const char* id : {"p1", "p2", "p3", "p4"}) mixed.skills.push_back(Skill(id, false));
  for (const char* id : {"a1", "a2", "a3"}) mixed.skills.push_back(Skill(id, true));
  BootCustom(mixed);
  EXPECT_EQ(Anchored("Hero/Heading_0"), (Vector2{1010, -230}));
  EXPECT_EQ(Anchored("Hero/Heading_1"), (Vector2{1460, -230}));
  const std::vector<std::pair<std::string, Vector2>> rows = {
      {"p1", {1010, -272}}, {"p2", {1010, -314}}, {"p3", {1010, -356}}, {"p4", {1010, -398}},
      {"a1", {1460, -272}}, {"a2", {1460, -314}}, {"a3", {1460, -356}}};
  for (const auto& [id, at] : rows) EXPECT_EQ(Anchored("Hero/Skill_" + id), at) << id;

  // The column switches once and never goes back: p1 is no aura skill but follows one, so it stays
  // in the second column between a1 and a2. With nothing in the first column, its heading is not
  // created at all.
  Data::HeroSkillCatalog auraFirst;
  auraFirst.skills = {Skill("a1", true), Skill("p1", false), Skill("a2", true)};
  BootCustom(auraFirst);
  EXPECT_FALSE(host->Find("Hero/Heading_0"));
  EXPECT_EQ(Key("Hero/Heading_1"), "hero.aura");
  EXPECT_EQ(Anchored("Hero/Skill_a1"), (Vector2{1460, -272}));
  EXPECT_EQ(Anchored("Hero/Skill_p1"), (Vector2{1460, -314}));
  EXPECT_EQ(Anchored("Hero/Skill_a2"), (Vector2{1460, -356}));
}

TEST_F(HeroSkillsScreenTest, ArrivingWithPointsAndNoOfferDrawsOneAndSavesAtOnce) {
  // The profile is set and the counter cleared before a plain boot, so that the save made by the
  // boot itself is counted.
  SetProfile(WithPoints(2));
  saveCount = 0;
  host->Boot("Hero");
  EXPECT_EQ(saveCount, 1);
  ASSERT_EQ(Profile().skillOffer.size(), 3u);
  EXPECT_EQ(host->Text("Hero/Points"), "Skill points: 2");
  EXPECT_EQ(Key("Hero/Hint"), "hero.pick_hint");
  EXPECT_TRUE(Active("Hero/RerollButton"));
  EXPECT_EQ(Key("Hero/RerollButton/Label"), "hero.reroll_free");
  EXPECT_EQ(IntVar("Hero/RerollButton/Label", "gems"), 0);
  EXPECT_TRUE(Interactable("Hero/RerollButton"));
  for (int i = 0; i < 3; ++i) {
    const std::string card = "Hero/Offer_" + std::to_string(i);
    const std::string& id = Profile().skillOffer[static_cast<std::size_t>(i)];
    SCOPED_TRACE(id);
    EXPECT_TRUE(Active(card));
    EXPECT_EQ(Key(card + "/Name"), "skill." + id + ".name");
    EXPECT_EQ(Key(card + "/Description"), "skill." + id + ".desc");
    EXPECT_EQ(IntVar(card + "/Level", "max"), skills->Find(id)->maxLevel);
    EXPECT_TRUE(Interactable(card + "/LearnButton"));
  }

  // An offer already there is kept and not saved again.
  const auto offer = Profile().skillOffer;
  saveCount = 0;
  host->Boot("Hero");
  EXPECT_EQ(Profile().skillOffer, offer);
  EXPECT_EQ(saveCount, 0);
}

TEST_F(HeroSkillsScreenTest, WithoutPointsTheHintChangesAndRerollAndCardsHide) {
  BootOn("Hero", WithPoints(0));
  EXPECT_TRUE(Profile().skillOffer.empty());
  EXPECT_EQ(Key("Hero/Hint"), "hero.no_points");
  EXPECT_FALSE(Active("Hero/RerollButton"));
  for (const char* card : {"Hero/Offer_0", "Hero/Offer_1", "Hero/Offer_2"}) EXPECT_FALSE(Active(card)) << card;
}

TEST_F(HeroSkillsScreenTest, LearningPlaysUnlockSavesAndRepaintsTheRow) {
  BootOn("Hero", WithPoints(1));
  // A copy, not a reference: learning with the last point empties the offer, and the id is still
  // needed afterwards.
  const std::string id = Profile().skillOffer.at(1);
  EXPECT_EQ(Get<Engine::Text>("Hero/Skill_" + id + "/Level")->GetColor(), H::Dim);
  ASSERT_TRUE(host->Click("Hero/Offer_1/LearnButton"));
  EXPECT_EQ(Profile().SkillLevel(id), 1);
  EXPECT_EQ(Profile().skillPoints, 0);
  EXPECT_EQ(Plays("unlock"), 1);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(IntVar("Hero/Skill_" + id + "/Level", "level"), 1);
  EXPECT_EQ(Get<Engine::Text>("Hero/Skill_" + id + "/Level")->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(Key("Hero/Hint"), "hero.no_points");
  // The learn buttons stay enabled; without points a tap is refused silently.
  EXPECT_EQ(Profile().skillOffer.size(), 0u);
  // The offer is empty by now, so position 0 is refused just like -1 and 7, with no save and no
  // sound.
  Screen().Learn(0);
  Screen().Learn(-1);
  Screen().Learn(7);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Plays("unlock"), 1);
}

TEST_F(HeroSkillsScreenTest, EveryActionRedrawsFromMemoryWhenItsSaveFails) {
  // The gems cover exactly one paid reroll and one reset: the first reroll below is free, the
  // second leaves just resetGemCost. Of the three points one is spent on learning, so an offer
  // remains to be rerolled.
  BootOn("Hero", WithPoints(3, skills->rerollGemCost + skills->resetGemCost));
  FailingSaves failing(host->DataPath());
  // The cards must show the offer the profile holds, or the next tap learns
  // a skill the player never saw.
  const auto cardsShowTheOffer = [this] {
    const auto& offer = Profile().skillOffer;
    for (std::size_t i = 0; i < offer.size(); ++i)
      EXPECT_EQ(Key("Hero/Offer_" + std::to_string(i) + "/Name"), "skill." + offer[i] + ".name") << i;
    EXPECT_EQ(IntVar("Hero/Points", "points"), Profile().skillPoints);
    EXPECT_EQ(host->Text("Hero/MenuFrame/GemsPill/Gems"), N0(Profile().gems));
  };

  const std::string learned = Profile().skillOffer.at(0);
  ASSERT_TRUE(host->Click("Hero/Offer_0/LearnButton"));
  ASSERT_EQ(Profile().SkillLevel(learned), 1);
  EXPECT_EQ(IntVar("Hero/Skill_" + learned + "/Level", "level"), 1);
  cardsShowTheOffer();

  for (int i = 0; i < 2; ++i) {
    const auto before = Profile().skillOffer;
    ASSERT_TRUE(host->Click("Hero/RerollButton"));
    ASSERT_NE(Profile().skillOffer, before);
    cardsShowTheOffer();
  }
  // Whether the remaining gems would pay for another reroll depends on the catalogue's costs, so
  // the rule itself is asked instead of a fixed answer.
  EXPECT_EQ(Interactable("Hero/RerollButton"), Progress::HeroSkills::CanReroll(Profile(), *skills));

  // The first tap only arms the reset, the second carries it out.
  ASSERT_TRUE(host->Click("Hero/ResetButton"));
  ASSERT_TRUE(host->Click("Hero/ResetButton"));
  ASSERT_EQ(Profile().SkillLevel(learned), 0);
  EXPECT_EQ(IntVar("Hero/Skill_" + learned + "/Level", "level"), 0);
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset");
  EXPECT_FALSE(Interactable("Hero/ResetButton"));
  cardsShowTheOffer();
  EXPECT_EQ(saveCount, 0) << "no save may have gone through";
}

TEST_F(HeroSkillsScreenTest, TheFreeRerollComesOnceThenCostsGemsWithoutASound) {
  // Gems for exactly one paid reroll: the free one must leave them untouched, and the paid one
  // takes them to 0, which disables the button.
  BootOn("Hero", WithPoints(3, skills->rerollGemCost));
  const auto first = Profile().skillOffer;
  ASSERT_TRUE(host->Click("Hero/RerollButton"));
  EXPECT_NE(Profile().skillOffer, first);
  EXPECT_EQ(Profile().gems, skills->rerollGemCost);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Key("Hero/RerollButton/Label"), "hero.reroll_gems");
  EXPECT_EQ(IntVar("Hero/RerollButton/Label", "gems"), skills->rerollGemCost);
  EXPECT_TRUE(Interactable("Hero/RerollButton"));

  ASSERT_TRUE(host->Click("Hero/RerollButton"));
  EXPECT_EQ(Profile().gems, 0);
  EXPECT_EQ(saveCount, 2);
  EXPECT_FALSE(Interactable("Hero/RerollButton"));
  // Play counts cannot be negative, so a sum of 0 means none of the three sounds was played.
  EXPECT_EQ(Plays("unlock") + Plays("ui_buy") + Plays("gem"), 0);
}

// Every skill of the catalogue, offered on a card, shows its description at
// the card's full text size, taking a second line where it needs one.
TEST_F(HeroSkillsScreenTest, EveryDescriptionShowsAtFullSizeOnItsCard) {
  auto p = WithPoints(1);
  p.skillOffer = {skills->skills.front().id};
  BootOn("Hero", p);
  bool wrapped = false;
  for (const Data::HeroSkill& skill : skills->skills) {
    SCOPED_TRACE(skill.id);
    // The offer is swapped in the profile directly, so the screen has to be told to repaint before
    // the card shows the new skill.
    Profile().skillOffer = {skill.id};
    Screen().Refresh();
    host->Step();
    ASSERT_EQ(Key("Hero/Offer_0/Description"), skill.DescriptionKey());
    auto* text = host->Require("Hero/Offer_0/Description").GetComponent<Engine::Text>();
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 28);
    EXPECT_TRUE(text->Layout().fits);
    // Collected over the whole loop, as a single description may well fit on one line. The check
    // after the loop fails if none wrapped, since the two-line case would then have gone untested.
    wrapped = wrapped || text->Layout().lines.size() > 1;
  }
  // The catalogue has descriptions longer than one line of a card.
  EXPECT_TRUE(wrapped);
}

TEST_F(HeroSkillsScreenTest, ResetNeedsASecondTapWithinThreeUnscaledSeconds) {
  // One gem more than the price, so the 1 left at the end shows that exactly the cost was taken.
  // Levels 2 and 1 come back as 3 points; this needs the first and last skill to be different
  // ones.
  auto p = WithPoints(0, skills->resetGemCost + 1);
  p.SetSkillLevel(skills->skills.front().id, 2);
  p.SetSkillLevel(skills->skills.back().id, 1);
  BootOn("Hero", p);
  EXPECT_TRUE(Interactable("Hero/ResetButton"));
  EXPECT_EQ(IntVar("Hero/ResetButton/Label", "gems"), skills->resetGemCost);
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset");

  // One tap arms it; the game clock standing still does not keep it armed.
  Engine::Time::SetTimeScale(0);
  ASSERT_TRUE(host->Click("Hero/ResetButton"));
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset_confirm");
  EXPECT_EQ(host->Text("Hero/ResetButton/Label"), "Tap again to reset");
  // 2.5 seconds is inside the limit of three; another 0.6 makes 3.1 and lets the confirmation
  // lapse. The label has to return to its first text without a further tap.
  host->StepSeconds(2.5f);
  EXPECT_TRUE(Screen().ResetArmed());
  host->StepSeconds(0.6f);
  EXPECT_FALSE(Screen().ResetArmed());
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset");
  EXPECT_EQ(Profile().SkillLevel(skills->skills.front().id), 2);
  EXPECT_EQ(saveCount, 0);

  // Two taps within the time reset: the levels come back as points, which draw a new offer.
  ASSERT_TRUE(host->Click("Hero/ResetButton"));
  ASSERT_TRUE(host->Click("Hero/ResetButton"));
  EXPECT_EQ(Profile().skillPoints, 3);
  EXPECT_EQ(Profile().gems, 1);
  EXPECT_EQ(Profile().SkillLevel(skills->skills.front().id), 0);
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset");
  EXPECT_FALSE(Interactable("Hero/ResetButton"));
  EXPECT_EQ(Profile().skillOffer.size(), 3u);
  EXPECT_TRUE(Active("Hero/Offer_0"));
  EXPECT_EQ(Plays("unlock"), 0);
}

TEST_F(HeroSkillsScreenTest, ARefusedResetEndsTheConfirmationWithoutASave) {
  auto p = WithPoints(0, 0);
  p.SetSkillLevel(skills->skills.front().id, 1);
  BootOn("Hero", p);
  EXPECT_FALSE(Interactable("Hero/ResetButton"));
  // The button is disabled without gems, so the method is called directly. The first call arms
  // without looking at the price; the second is refused but still disarms, and the learned level
  // stays.
  Screen().ResetSkills();
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset_confirm");
  Screen().ResetSkills();
  EXPECT_FALSE(Screen().ResetArmed());
  EXPECT_EQ(Key("Hero/ResetButton/Label"), "hero.reset");
  EXPECT_EQ(Profile().SkillLevel(skills->skills.front().id), 1);
  EXPECT_EQ(saveCount, 0);
}

TEST_F(HeroSkillsScreenTest, AnOfferedIdMissingFromTheCatalogueHidesItsCard) {
  auto p = WithPoints(1);
  // Two ids for three cards cover both reasons to hide: the second card has an id the catalogue
  // lacks, the third has no id at all.
  p.skillOffer = {skills->skills.front().id, "no_such_skill"};
  p.skillOfferFreeReroll = true;
  BootOn("Hero", p);
  EXPECT_TRUE(Active("Hero/Offer_0"));
  EXPECT_FALSE(Active("Hero/Offer_1"));
  EXPECT_FALSE(Active("Hero/Offer_2"));
  // Its learn button would have nothing to learn; a tap on the hidden position is refused.
  Screen().Learn(1);
  EXPECT_EQ(saveCount, 0);
}

TEST_F(HeroSkillsScreenTest, WithThePanelSpriteOfferCardsGetAnIconAndTheirTextsMoveRight) {
  BootOn("Hero", WithPoints(1));
  EXPECT_FALSE(host->Find("Hero/Offer_0/Icon"));
  EXPECT_FLOAT_EQ(host->Require("Hero/Offer_0/Name").Rect()->AnchorMin().x, 0.03f);

  // The art has to be in place before the second boot, which builds the cards anew with their
  // icons. Anchors are fractions of the parent, so on a card 900 wide the texts move from 27
  // (0.03) to 162 (0.18).
  UseArt("shop_screens_art");
  auto p = WithPoints(1);
  // A fixed offer instead of a drawn one: the first skill has its own icon in this art set, and
  // the last of the catalogue must be one that has none.
  p.skillOffer = {"grave_wisdom", skills->skills.back().id};
  p.skillOfferFreeReroll = true;
  BootOn("Hero", p);
  ASSERT_TRUE(host->Find("Hero/Offer_0/Icon"));
  EXPECT_FLOAT_EQ(host->Require("Hero/Offer_0/Name").Rect()->AnchorMin().x, 0.18f);
  EXPECT_FLOAT_EQ(host->Require("Hero/Offer_0/Description").Rect()->AnchorMin().x, 0.18f);
  // A skill with its own icon shows it; one without keeps the slot picture.
  EXPECT_EQ(ImageAt("Hero/Offer_0/Icon")->GetSprite(), Art("icon_skill_grave_wisdom"));
  EXPECT_EQ(ImageAt("Hero/Offer_1/Icon")->GetSprite(), Art("ui_slot"));
  EXPECT_EQ(host->Require("Hero/Skill_grave_wisdom/Name").Rect()->OffsetMin(), (Vector2{46, 2}));
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
