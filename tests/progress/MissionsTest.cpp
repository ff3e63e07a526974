/*
 * Checks how missions are judged against a battle, how a battle becomes a star mask, and how that
 * mask is stored and paid for. One helper supplies a battle already won, another a fresh one that
 * a test may leave running or lose. In the mask, bit 0 stands for the victory and bits 1 and 2 for
 * the first two missions, so 7 is complete. Recording merges the mask into the profile's entry for
 * the stage and pays when the entry first becomes complete.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "progress/Missions.h"

namespace Velmora::Ossward::Progress {
namespace {

using Battle::BattleResult;
using Battle::BattleSimulation;
using Data::MissionType;

// A short field where a bolt from the hero reaches the enemy base, so a
// battle can be won by one cast.
class MissionsTest : public ::testing::Test {
 protected:
  MissionsTest() {
    config.stageLength = 500;
    config.enemyBaseHpStage1 = 10;
    skeleton.id = "skeleton";
    skeleton.soulCost = 10;
    skeleton.hpLv1 = 100;
    skeleton.moveSpeed = 10;
    ghoul.id = "ghoul";
    ghoul.soulCost = 10;
    bolt.id = "soul_bolt";
    bolt.kind = Data::SpellKind::Bolt;
    bolt.damage = 1000;
    bolt.range = 400;
  }

  std::unique_ptr<BattleSimulation> Make(const Data::StageData& s) {
    return std::make_unique<BattleSimulation>(config, s, 7, Battle::HeroBonuses{});
  }

  // Won in one step of 0.1 s by a bolt, with one skeleton summoned.
  std::unique_ptr<BattleSimulation> Won() {
    auto sim = Make(stage);
    EXPECT_EQ(sim->TrySummon(skeleton, 1, 0), Battle::SummonResult::Summoned);
    EXPECT_TRUE(sim->TryCast(bolt, 0));
    sim->Step(0.1f);
    EXPECT_EQ(sim->Result(), BattleResult::Victory);
    return sim;
  }

  // Leaving the unit out gives a null pointer, which the cases about missions without a unit rely
  // on.
  static Data::StageMission M(MissionType type, float value, const Data::UnitData* unit = nullptr) {
    return Data::StageMission{type, value, unit};
  }

  Data::BattleConfig config;
  Data::StageData stage;
  Data::UnitData skeleton, ghoul;
  Data::SpellData bolt;
};

TEST_F(MissionsTest, EachMissionTypeReadsItsBattleReadOut) {
  const auto sim = Won();
  // The staff kill cases below rest on this count: one kill meets a value of 1 and fails a value
  // of 2.
  ASSERT_EQ(sim->SpellKills(), 1);
  // Limits count as met at equality, also for the types named Above: a hero at full health meets
  // 1. A missing unit fails a summon mission even at value 0, but meets a forbid mission, since
  // nothing is forbidden. A missing cart fails even at 0, and so does an unknown type.
  struct Case {
    const char* name;
    Data::StageMission mission;
    bool met;
  } cases[] = {
      {"within the time", M(MissionType::ClearWithin, 0.1f), true},
      {"too slow", M(MissionType::ClearWithin, 0.05f), false},
      {"enough staff kills", M(MissionType::StaffKills, 1), true},
      {"too few staff kills", M(MissionType::StaffKills, 2), false},
      {"no losses allowed", M(MissionType::MaxUnitLosses, 0), true},
      {"negative losses never met", M(MissionType::MaxUnitLosses, -1), false},
      {"hero at full health", M(MissionType::HeroHpAbove, 1), true},
      {"hero above full health", M(MissionType::HeroHpAbove, 1.01f), false},
      {"summoned unit", M(MissionType::SummonUnit, 1, &skeleton), true},
      {"summoned too few", M(MissionType::SummonUnit, 2, &skeleton), false},
      {"other unit not summoned", M(MissionType::SummonUnit, 1, &ghoul), false},
      {"summon mission without unit", M(MissionType::SummonUnit, 0), false},
      {"forbidden unit left out", M(MissionType::ForbidUnit, 0, &ghoul), true},
      {"forbidden unit summoned", M(MissionType::ForbidUnit, 0, &skeleton), false},
      {"forbid mission without unit", M(MissionType::ForbidUnit, 0), true},
      {"cart mission without cart", M(MissionType::CartHpAbove, 0), false},
      {"no cards needed", M(MissionType::CardsLeft, 0), true},
      {"cards needed outside destiny", M(MissionType::CardsLeft, 1), false},
      {"unknown type", M(static_cast<MissionType>(99), 0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Missions::IsMet(c.mission, *sim), c.met) << c.name;
}

TEST_F(MissionsTest, CartAndCardMissionsReadTheirModes) {
  Data::StageData escort = stage;
  escort.mode = Data::StageMode::Escort;
  const auto withCart = Make(escort);
  ASSERT_NE(withCart->Cart(), nullptr);
  // Health is compared as a fraction of the full amount, so an undamaged cart meets exactly 1 and
  // cannot meet 1.5.
  EXPECT_TRUE(Missions::IsMet(M(MissionType::CartHpAbove, 1), *withCart));
  EXPECT_FALSE(Missions::IsMet(M(MissionType::CartHpAbove, 1.5f), *withCart));

  Data::StageData destiny = stage;
  destiny.mode = Data::StageMode::Destiny;
  destiny.destinyUnits = {&skeleton};
  const auto withCards = Make(destiny);
  // One destiny unit yields two cards here, which fixes the border between the two values tried
  // below.
  ASSERT_EQ(withCards->Cards().size(), 2u);
  EXPECT_TRUE(Missions::IsMet(M(MissionType::CardsLeft, 2), *withCards));
  EXPECT_FALSE(Missions::IsMet(M(MissionType::CardsLeft, 3), *withCards));
}

TEST_F(MissionsTest, EvaluateGradesOnlyTheFirstTwoMissionsOfAWonBattle) {
  const auto met = M(MissionType::ForbidUnit, 0, &ghoul);
  // The battle from Won has a single staff kill, so five are out of reach.
  const auto unmet = M(MissionType::StaffKills, 5);
  struct Case {
    const char* name;
    std::vector<Data::StageMission> missions;
    // The sum of 1 for the victory, 2 for the first mission and 4 for the second. With only the
    // second met it is 1 + 4 = 5.
    int mask;
  } cases[] = {
      {"no missions", {}, 1},
      {"one mission met", {met}, 3},
      {"second met only", {unmet, met}, 5},
      {"both met", {met, met}, 7},
      {"third is never graded", {unmet, unmet, met}, 1},
  };
  // One battle serves every case, because the missions graded are those of the stage passed to
  // Evaluate.
  const auto sim = Won();
  for (const auto& c : cases) {
    Data::StageData s = stage;
    s.missions = c.missions;
    EXPECT_EQ(Missions::Evaluate(s, *sim), c.mask) << c.name;
  }
}

TEST_F(MissionsTest, EvaluateGivesNothingUnlessWon) {
  // A forbid mission without a unit is met in any battle, so the zeros below can only come from
  // the battle not being won.
  stage.missions = {M(MissionType::ForbidUnit, 0)};
  const auto running = Make(stage);
  EXPECT_EQ(Missions::Evaluate(stage, *running), 0);
  // A hero without health loses in the first step. The running battle has already been graded by
  // now, so this change cannot affect its result.
  config.heroHp = 0;
  const auto lost = Make(stage);
  lost->Step(0.1f);
  ASSERT_EQ(lost->Result(), BattleResult::Defeat);
  EXPECT_EQ(Missions::Evaluate(stage, *lost), 0);
}

TEST_F(MissionsTest, RecordMergesMasksAndPaysTheThirdStarOnce) {
  Data::ProgressionConfig progression;
  // The stored and the new mask are combined bit by bit: 3 with 5 gives 7 and pays 3 gems, though
  // neither is complete alone. A stored 7 pays nothing more, and a weaker result takes no bit
  // away.
  struct Case {
    const char* name;
    int stored;  // -1: no entry
    int mask;
    int paid;
    int storedAfter;  // -1: still no entry
  } cases[] = {
      {"first victory", -1, 1, 0, 1},  {"all three over a stored 3", 3, 7, 3, 7},
      {"all three again", 7, 7, 0, 7}, {"5 over a stored 3 completes", 3, 5, 3, 7},
      {"nothing new", 5, 1, 0, 5},     {"a defeat writes nothing", -1, 0, 0, -1},
      {"all at once", -1, 7, 3, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerProfile p;
    p.gems = 10;
    Data::StageData s;
    s.number = 24;
    if (c.stored >= 0) p.SetStarMask(24, c.stored);
    EXPECT_EQ(Missions::Record(p, progression, s, c.mask), c.paid);
    EXPECT_EQ(p.gems, 10 + c.paid);
    // A defeat must not even create an entry with mask 0.
    if (c.storedAfter < 0) {
      EXPECT_TRUE(p.stars.empty());
    } else {
      ASSERT_EQ(p.stars.size(), 1u);
      EXPECT_EQ(p.stars[0], (LevelEntry{"24", c.storedAfter}));
    }
  }
}

TEST(MissionsStarCount, CountsTheThreeStarBitsOnly) {
  struct Case {
    // Bits above the lowest three are ignored, so 8 counts as 0 and 15 as 3.
    int mask, count;
  } cases[] = {{0, 0}, {1, 1}, {5, 2}, {7, 3}, {8, 0}, {15, 3}};
  for (const auto& c : cases) EXPECT_EQ(Missions::StarCount(c.mask), c.count) << c.mask;
}

}  // namespace
}  // namespace Velmora::Ossward::Progress
