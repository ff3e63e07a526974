/*
 * Checks the hero skill rules on a player profile: drawing an offer, rerolling it, learning from
 * it, resetting for gems and summing the battle bonuses. The tests fill a PlayerProfile and a
 * small catalogue by hand, call the rule, then compare the profile fields or the returned bonuses.
 * Random picks come from a ScriptedRandom, whose scripted indexes decide the outcome and whose
 * recorded bounds show how many candidates were left at each draw. Refusal tests copy the profile
 * first and expect it to be equal afterwards, so a refused action may not leave a partial change.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RulesTestSupport.h"
#include "progress/HeroSkills.h"

namespace Velmora::Ossward::Progress {
namespace {

using Data::HeroSkillEffect;
using Testing::ScriptedRandom;
using Ids = std::vector<std::string>;

// The defaults give an Exp skill worth 0.05 per level with a maximum of 5, so tests about offers
// only need to name ids.
Data::HeroSkill Skill(std::string id, HeroSkillEffect effect = HeroSkillEffect::Exp, float perLevel = 0.05f,
                      int maxLevel = 5) {
  Data::HeroSkill s;
  s.id = std::move(id);
  s.effect = effect;
  s.perLevel = perLevel;
  s.maxLevel = maxLevel;
  return s;
}

// Keeps the order of the ids, which matters because the scripted draws are indexes into the
// candidates in catalogue order.
Data::HeroSkillCatalog Catalog(std::initializer_list<const char*> ids) {
  Data::HeroSkillCatalog c;
  for (const char* id : ids) c.skills.push_back(Skill(id));
  return c;
}

// A drawn skill leaves the candidates and the rest keep their order. In the first case index 4 of
// a to e takes e, index 0 of a to d takes a, and index 1 of b, c, d takes c. The bounds 5, 4, 3
// shrink with each draw, so no skill comes up twice.
TEST(HeroSkillsOffer, DrawsDistinctSkillsUpToTheOfferCount) {
  struct Case {
    const char* name;
    Data::HeroSkillCatalog catalog;
    std::vector<int> script;
    Ids offer;
    std::vector<int> bounds;
  } cases[] = {
      {"three of five", Catalog({"a", "b", "c", "d", "e"}), {4, 0, 1}, {"e", "a", "c"}, {5, 4, 3}},
      {"two skills for three places", Catalog({"a", "b"}), {1, 0}, {"b", "a"}, {2, 1}},
      {"no skills", Catalog({}), {}, {}, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    p.skillPoints = 1;
    ScriptedRandom random(c.script);
    HeroSkills::EnsureOffer(p, c.catalog, random);
    EXPECT_EQ(p.skillOffer, c.offer);
    EXPECT_TRUE(p.skillOfferFreeReroll);
    EXPECT_EQ(random.IntBounds(), c.bounds);
  }
}

TEST(HeroSkillsOffer, NothingIsDrawnWithoutPointsOrWithAnOpenOffer) {
  const auto catalog = Catalog({"a", "b"});
  ScriptedRandom random;
  PlayerProfile none;
  HeroSkills::EnsureOffer(none, catalog, random);
  EXPECT_TRUE(none.skillOffer.empty());
  EXPECT_FALSE(none.skillOfferFreeReroll);
  PlayerProfile open;
  open.skillPoints = 2;
  // One skill is fewer than the catalogue could fill, yet an open offer stays as it is and is not
  // topped up.
  open.skillOffer = {"b"};
  HeroSkills::EnsureOffer(open, catalog, random);
  EXPECT_EQ(open.skillOffer, Ids{"b"});
  EXPECT_TRUE(random.Calls().empty());
}

// A level at or above the maximum takes a skill out of the draw: 5 is exactly the maximum and 7 is
// past it. The free reroll is still granted, but it cannot be used because there is no offer to
// replace.
TEST(HeroSkillsOffer, EverySkillMaxedLeavesAnEmptyOfferWithAFreeReroll) {
  const auto catalog = Catalog({"a", "b"});
  PlayerProfile p;
  p.skillPoints = 3;
  p.SetSkillLevel("a", 5);
  p.SetSkillLevel("b", 7);
  ScriptedRandom random;
  HeroSkills::EnsureOffer(p, catalog, random);
  EXPECT_TRUE(p.skillOffer.empty());
  EXPECT_TRUE(p.skillOfferFreeReroll);
  EXPECT_FALSE(HeroSkills::CanLearn(p, catalog, "a"));
  EXPECT_FALSE(HeroSkills::Learn(p, catalog, "a", random));
  EXPECT_FALSE(HeroSkills::CanReroll(p, catalog));
}

TEST(HeroSkillsReroll, ShowsOtherSkillsFirstAndTopsUpFromThePreviousOffer) {
  const auto catalog = Catalog({"a", "b", "c", "d", "e"});
  PlayerProfile p;
  p.skillPoints = 1;
  p.gems = 5;
  p.skillOffer = {"a", "b", "c"};
  p.skillOfferFreeReroll = true;
  EXPECT_EQ(HeroSkills::RerollCost(p, catalog), 0);
  // The skills not on show, d and e, are drawn first: index 1 takes e, then index 0 takes d. The
  // third place comes from the previous offer a, b, c, where index 2 takes c, hence the bounds 2,
  // 1, 3.
  ScriptedRandom random({1, 0, 2});
  ASSERT_TRUE(HeroSkills::Reroll(p, catalog, random));
  EXPECT_EQ(p.skillOffer, (Ids{"e", "d", "c"}));
  EXPECT_EQ(random.IntBounds(), (std::vector<int>{2, 1, 3}));
  // The free reroll is used up before any gems are, so the next one has a price.
  EXPECT_FALSE(p.skillOfferFreeReroll);
  EXPECT_EQ(p.gems, 5);

  EXPECT_EQ(HeroSkills::RerollCost(p, catalog), 5);
  // The previous offer reads e, d, c, but the top-up pool is in catalogue order, so index 2 means
  // e and not c.
  ScriptedRandom second({0, 0, 2});
  ASSERT_TRUE(HeroSkills::Reroll(p, catalog, second));
  EXPECT_EQ(p.skillOffer, (Ids{"a", "b", "e"}));  // a, b from [a, b]; then one of [c, d, e]
  EXPECT_EQ(p.gems, 0);
  const PlayerProfile before = p;
  EXPECT_FALSE(HeroSkills::CanReroll(p, catalog));
  EXPECT_FALSE(HeroSkills::Reroll(p, catalog, second));
  EXPECT_EQ(p, before);
}

TEST(HeroSkillsReroll, RefusedWithoutPointsOrOffer) {
  const auto catalog = Catalog({"a", "b", "c", "d"});
  // Each case lacks just one condition, so each refusal has a single cause. The last one is a gem
  // short of the price of 5.
  struct Case {
    const char* name;
    int points;
    Ids offer;
    bool free;
    int gems;
  } cases[] = {
      {"no points even with gems", 0, {"a"}, true, 100},
      {"empty offer", 2, {}, true, 100},
      {"short of gems", 2, {"a"}, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    p.skillPoints = c.points;
    p.skillOffer = c.offer;
    p.skillOfferFreeReroll = c.free;
    p.gems = c.gems;
    const PlayerProfile before = p;
    ScriptedRandom random;
    EXPECT_FALSE(HeroSkills::CanReroll(p, catalog));
    EXPECT_FALSE(HeroSkills::Reroll(p, catalog, random));
    EXPECT_EQ(p, before);
  }
}

TEST(HeroSkillsLearn, RefusalsChangeNothingAndCanAgrees) {
  auto catalog = Catalog({"a", "b", "c"});
  // With a maximum of 2, level 2 in the profile makes b maxed while a and c can still be learned.
  catalog.skills[1].maxLevel = 2;
  struct Case {
    const char* name;
    int points;
    const char* id;
  } cases[] = {
      {"no points", 0, "a"},
      {"not in the offer", 2, "c"},
      {"maxed", 2, "b"},
      {"unknown to the catalogue", 2, "ghost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    p.skillPoints = c.points;
    // ghost is on offer so that only the catalogue lookup can refuse it; c is the reverse, known
    // to the catalogue but not on offer.
    p.skillOffer = {"a", "b", "ghost"};
    p.SetSkillLevel("b", 2);
    const PlayerProfile before = p;
    ScriptedRandom random;
    EXPECT_FALSE(HeroSkills::CanLearn(p, catalog, c.id));
    EXPECT_FALSE(HeroSkills::Learn(p, catalog, c.id, random));
    EXPECT_EQ(p, before);
  }
}

TEST(HeroSkillsLearn, SpendsAPointAndDrawsAFreshOfferWhilePointsRemain) {
  const auto catalog = Catalog({"a", "b", "c"});
  PlayerProfile p;
  p.skillPoints = 2;
  p.skillOffer = {"b", "c"};
  // Learning c replaces the offer with a draw from all three skills, c included, since level 1 is
  // below its maximum of 5. Index 0 each time takes the first one left: a, b, c.
  ScriptedRandom random({0, 0, 0});
  ASSERT_TRUE(HeroSkills::CanLearn(p, catalog, "c"));
  ASSERT_TRUE(HeroSkills::Learn(p, catalog, "c", random));
  EXPECT_EQ(p.SkillLevel("c"), 1);
  EXPECT_EQ(p.skillPoints, 1);
  EXPECT_EQ(p.skillOffer, (Ids{"a", "b", "c"}));
  EXPECT_TRUE(p.skillOfferFreeReroll);

  // Cleared by hand so that the check below would notice a free reroll granted along with the last
  // point.
  p.skillOfferFreeReroll = false;
  ScriptedRandom none;
  ASSERT_TRUE(HeroSkills::Learn(p, catalog, "a", none));
  EXPECT_EQ(p.skillPoints, 0);
  EXPECT_TRUE(p.skillOffer.empty());
  EXPECT_FALSE(p.skillOfferFreeReroll);
  EXPECT_TRUE(none.Calls().empty());
}

TEST(HeroSkillsReset, GivesBackEveryLearnedLevelForGems) {
  const auto catalog = Catalog({"a", "b", "c"});
  PlayerProfile p;
  p.gems = 1000;
  p.SetSkillLevel("a", 4);
  p.SetSkillLevel("b", 2);
  p.SetSkillLevel("retired", 1);  // no longer in the catalogue, still given back
  p.skillOffer = {"c"};
  EXPECT_EQ(HeroSkills::LearnedLevels(p), 7);
  // The open offer is replaced, not kept: index 2 of a, b, c takes c, index 1 of a, b takes b, and
  // a is left.
  ScriptedRandom random({2, 1, 0});
  ASSERT_TRUE(HeroSkills::CanReset(p, catalog));
  ASSERT_TRUE(HeroSkills::Reset(p, catalog, random));
  EXPECT_EQ(p.gems, 0);
  EXPECT_EQ(p.skillPoints, 7);
  EXPECT_TRUE(p.skills.empty());
  EXPECT_EQ(p.skillOffer, (Ids{"c", "b", "a"}));
  EXPECT_TRUE(p.skillOfferFreeReroll);
}

TEST(HeroSkillsReset, RefusedWithoutLevelsOrGems) {
  const auto catalog = Catalog({"a"});
  PlayerProfile poor;
  // One gem short of the 1000 that a reset costs.
  poor.gems = 999;
  poor.SetSkillLevel("a", 1);
  PlayerProfile unlearned;
  unlearned.gems = 5000;
  // An entry at level 0 holds nothing to give back, so gems alone do not allow a reset.
  unlearned.SetSkillLevel("a", 0);
  for (PlayerProfile* p : {&poor, &unlearned}) {
    const PlayerProfile before = *p;
    ScriptedRandom random;
    EXPECT_FALSE(HeroSkills::CanReset(*p, catalog));
    EXPECT_FALSE(HeroSkills::Reset(*p, catalog, random));
    EXPECT_EQ(*p, before);
  }
}

// Levels past maxLevel add nothing: level 9 with a maximum of 5 gives 0.25, not 0.45. Staff and
// armour enhancements are whole numbers, so 0.5 * 3 = 1.5 becomes 1.
TEST(HeroSkillsBonuses, SumPerLevelTimesLevelCappedAtTheMaximum) {
  struct Case {
    const char* name;
    HeroSkillEffect effect;
    float perLevel;
    int maxLevel;
    int learned;
    int staff, armor;
    float exp;
  } cases[] = {
      {"whole staff levels", HeroSkillEffect::StaffEnhancement, 1, 5, 3, 3, 0, 0},
      {"half staff levels truncate", HeroSkillEffect::StaffEnhancement, 0.5f, 5, 3, 1, 0, 0},
      {"armour levels", HeroSkillEffect::ArmorEnhancement, 1, 5, 2, 0, 2, 0},
      {"a level above the maximum counts as the maximum", HeroSkillEffect::Exp, 0.05f, 5, 9, 0, 0, 0.05f * 5},
      {"not learned", HeroSkillEffect::Exp, 0.05f, 5, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Data::HeroSkillCatalog catalog;
    catalog.skills = {Skill("s", c.effect, c.perLevel, c.maxLevel)};
    PlayerProfile p;
    p.SetSkillLevel("s", c.learned);
    // A learned skill that the catalogue lacks must add nothing to any bonus.
    p.SetSkillLevel("retired", 4);
    const auto b = HeroSkills::Bonuses(p, &catalog);
    EXPECT_EQ(b.staffEnhancement, c.staff);
    EXPECT_EQ(b.armorEnhancement, c.armor);
    EXPECT_FLOAT_EQ(b.exp, c.exp);
  }
}

TEST(HeroSkillsBonuses, WithoutACatalogueEverythingIsZero) {
  PlayerProfile p;
  p.SetSkillLevel("s", 3);
  const auto b = HeroSkills::Bonuses(p, nullptr);
  const Battle::HeroBonuses zero;
  EXPECT_EQ(0, std::memcmp(&b, &zero, sizeof b));
}

// Add must accumulate in one field: 0.25 and then 0.5 give 0.75, where overwriting would leave
// 0.5. These values are exact in binary, so the byte comparison can match, and it also fails when
// another field is touched.
TEST(HeroSkillsBonuses, EveryRealEffectFeedsItsOwnField) {
  using B = Battle::HeroBonuses;
  struct Case {
    HeroSkillEffect effect;
    float B::*field;
  } cases[] = {
      {HeroSkillEffect::Exp, &B::exp},
      {HeroSkillEffect::Gold, &B::gold},
      {HeroSkillEffect::Drop, &B::drop},
      {HeroSkillEffect::HeroHp, &B::heroHp},
      {HeroSkillEffect::HeroRegen, &B::heroRegen},
      {HeroSkillEffect::HeroMoveSpeed, &B::heroMoveSpeed},
      {HeroSkillEffect::HeroDefense, &B::heroDamageReduction},
      {HeroSkillEffect::ManaMax, &B::manaMax},
      {HeroSkillEffect::ManaRegen, &B::manaRegen},
      {HeroSkillEffect::ManaCost, &B::manaCostReduction},
      {HeroSkillEffect::SoulRegen, &B::soulRegen},
      {HeroSkillEffect::SoulMax, &B::soulMax},
      {HeroSkillEffect::SummonCooldown, &B::summonCooldownReduction},
      {HeroSkillEffect::AuraAttack, &B::auraAttack},
      {HeroSkillEffect::AuraMoveSpeed, &B::auraMoveSpeed},
      {HeroSkillEffect::AuraDefense, &B::auraDamageReduction},
      {HeroSkillEffect::AuraSkillChance, &B::auraSkillChance},
      {HeroSkillEffect::AuraRegen, &B::auraRegen},
      {HeroSkillEffect::AuraAttackSpeed, &B::auraAttackSpeed},
      {HeroSkillEffect::AuraRadius, &B::auraRadius},
      {HeroSkillEffect::AuraBerserk, &B::auraBerserk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.effect));
    B bonuses;
    HeroSkills::Add(bonuses, c.effect, 0.25f);
    HeroSkills::Add(bonuses, c.effect, 0.5f);
    B expected;
    expected.*c.field = 0.75f;
    EXPECT_EQ(0, std::memcmp(&bonuses, &expected, sizeof bonuses));
  }
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
