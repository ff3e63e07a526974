/*
 * Checks which clip and volume each battle event leads to, by raising the events of a real
 * simulation and reading back what a fake audio device recorded. The fixture builds the host, the
 * device, the content and the simulation, then the BattleSounds object that listens to that
 * simulation. Both tests send their events through After, which lets time pass, empties the
 * device's log, raises the event and returns what was started. One test walks a table of single
 * events, the other raises one event five times in a row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/BattleSimulation.h"
#include "battle_screen/BattleSounds.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"

namespace Velmora::Ossward::Battle {
namespace {

using Testing::Body;

// The sounds listen to a real simulation; the events are raised here by
// hand with bodies made for each case.
class BattleSoundsTest : public ::testing::Test {
 protected:
  // The host and the device must exist before the catalogue is set and the content is loaded. A
  // failed ASSERT here ends the set-up and skips the test body, so config and stages are not
  // dereferenced while null. TearDown still runs then, and resetting the empty pointers does
  // nothing.
  void SetUp() override {
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    host = std::make_unique<Engine::TestHost>(options);
    device = std::make_unique<Engine::FakeAudioDevice>();
    Audio::GameAudio::Instance()->SetCatalog(&fixture.catalog);
    Data::RegisterContentTypes();
    config = Engine::Assets::Load<Data::BattleConfig>(Data::ContentNames::BattleConfig);
    stages = Engine::Assets::Load<Data::StageCatalog>(Data::ContentNames::StageCatalog);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(stages, nullptr);
    sim = std::make_unique<BattleSimulation>(*config, *stages->Find(1), 3, HeroBonuses{});
    sounds = std::make_unique<BattleSounds>(*sim);
    archer.id = "skeleton_archer";
    soldier.id = "skeleton_soldier";
    banshee.id = "banshee";
    hunter.id = "hunter";
    militia.id = "militia";
    chief.id = "village_chief";
    chief.isBoss = true;
    bolt.id = "soul_bolt";
    mend.id = "bone_mend";
    mend.kind = Data::SpellKind::Mend;
    fire.id = "hellfire";
    fire.kind = Data::SpellKind::Fire;
    host->Step(30);
  }
  // The sounds were built on a reference to the simulation, so they go first.
  void TearDown() override {
    sounds.reset();
    sim.reset();
    host.reset();
    device.reset();
  }
  // What one event played, with gaps long past.
  std::vector<struct Engine::FakeAudioDevice::Start> After(const std::function<void()>& raise) {
    // Stepping comes before clearing, so a sound started during these frames does not count as the
    // event's own. No step follows raise, so only clips started while the event is being raised
    // are seen.
    host->Step(30);
    device->ClearLog();
    raise();
    return device->Log();
  }

  // Each clip is named after its id, so a logged clip name can be compared directly with the
  // expected sound id.
  Testing::FixtureSounds fixture{{"summon", "boss_appear", "hit_melee", "hit_blade", "hero_hurt", "base_hit",
                                  "enemy_die", "skeleton_die", "arrow_shot", "splash", "wail", "soul_bolt", "heal",
                                  "spell_big"}};
  std::unique_ptr<Engine::TestHost> host;
  std::unique_ptr<Engine::FakeAudioDevice> device;
  const Data::BattleConfig* config = nullptr;
  const Data::StageCatalog* stages = nullptr;
  std::unique_ptr<BattleSimulation> sim;
  std::unique_ptr<BattleSounds> sounds;
  // Bodies point at these definitions and do not own them; as fixture members they outlive the
  // bodies made inside a test.
  Data::UnitData archer, soldier, banshee;
  Data::EnemyData hunter, militia, chief;
  Data::SpellData bolt, mend, fire;
};

TEST_F(BattleSoundsTest, EachEventPlaysItsSoundAtItsVolume) {
  auto unit = Body(50, Team::Undead, CombatantKind::Unit, "skeleton_archer");
  unit->Unit = &archer;
  auto plainUnit = Body(51, Team::Undead, CombatantKind::Unit, "skeleton_soldier");
  plainUnit->Unit = &soldier;
  auto wailer = Body(52, Team::Undead, CombatantKind::Unit, "banshee");
  wailer->Unit = &banshee;
  auto archerFoe = Body(53, Team::Kingdom, CombatantKind::Enemy, "hunter");
  archerFoe->Enemy = &hunter;
  auto foe = Body(54, Team::Kingdom, CombatantKind::Enemy, "militia");
  foe->Enemy = &militia;
  auto boss = Body(55, Team::Kingdom, CombatantKind::Enemy, "village_chief");
  boss->Enemy = &chief;
  auto bare = Body(56, Team::Kingdom, CombatantKind::Enemy, "slinger");  // no definition at all
  const Combatant& hero = sim->Hero();
  const Combatant& base = sim->EnemyBase();
  const std::vector<const Combatant*> none;

  // The event sits in a function so that it is raised inside After, once the log is empty, and not
  // while the table is built. An empty clip means silence, and volume is then not looked at.
  struct Case {
    std::string name;
    std::function<void()> raise;
    std::optional<std::string> clip;
    float volume;
  };
  // The kind of hit matters as well as the body: the hero hurt by an Attack gives hero_hurt at 1,
  // but by Poison gives nothing. A melee attack is silent when it is made and is heard through the
  // damage, as hit_melee or hit_blade at 0.7.
  const Case cases[] = {
      {"unit spawned", [&] { sim->Spawned.Raise(*unit); }, "summon", 1},
      {"boss spawned", [&] { sim->Spawned.Raise(*boss); }, "boss_appear", 1},
      {"soldier spawned", [&] { sim->Spawned.Raise(*foe); }, std::nullopt, 0},
      {"archer attacks", [&] { sim->Attacked.Raise(*unit, *foe, Data::UnitSkill::None); }, "arrow_shot", 0.8f},
      {"hunter attacks", [&] { sim->Attacked.Raise(*archerFoe, *unit, Data::UnitSkill::None); }, "arrow_shot", 0.8f},
      {"banshee attacks", [&] { sim->Attacked.Raise(*wailer, *foe, Data::UnitSkill::Freeze); }, "wail", 0.8f},
      {"melee attacks", [&] { sim->Attacked.Raise(*plainUnit, *foe, Data::UnitSkill::None); }, std::nullopt, 0},
      {"no definition", [&] { sim->Attacked.Raise(*bare, *unit, Data::UnitSkill::None); }, std::nullopt, 0},
      {"hero hurt", [&] { sim->Damaged.Raise(hero, 5, HitKind::Attack); }, "hero_hurt", 1},
      {"base hit", [&] { sim->Damaged.Raise(base, 5, HitKind::Skill); }, "base_hit", 1},
      {"enemy hit", [&] { sim->Damaged.Raise(*foe, 5, HitKind::Attack); }, "hit_melee", 0.7f},
      {"unit hit", [&] { sim->Damaged.Raise(*unit, 5, HitKind::Attack); }, "hit_blade", 0.7f},
      {"spell hit", [&] { sim->Damaged.Raise(*foe, 5, HitKind::Spell); }, std::nullopt, 0},
      {"poison", [&] { sim->Damaged.Raise(hero, 5, HitKind::Poison); }, std::nullopt, 0},
      {"unit died", [&] { sim->Died.Raise(*unit); }, "skeleton_die", 0.8f},
      {"enemy died", [&] { sim->Died.Raise(*foe); }, "enemy_die", 0.8f},
      {"soul bolt", [&] { sim->SpellCast.Raise(bolt, none); }, "soul_bolt", 1},
      {"bone mend", [&] { sim->SpellCast.Raise(mend, none); }, "heal", 1},
      {"any other spell", [&] { sim->SpellCast.Raise(fire, none); }, "spell_big", 1},
  };
  // All cases share one simulation and one listener. The two arrow_shot rows follow each other, so
  // the second is heard only because After steps the host in between.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto log = After(c.raise);
    // A silent case has to leave the loop here, since the checks below read log[0].
    if (!c.clip) {
      EXPECT_TRUE(log.empty());
      continue;
    }
    // Fatal on purpose: with an empty log the next lines would read past its end.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].clip, *c.clip);
    EXPECT_NEAR(log[0].volume, c.volume, 1e-5);
  }
}

TEST_F(BattleSoundsTest, FiveDeathsInOneStepAreHeardOnce) {
  auto unit = Body(60, Team::Undead, CombatantKind::Unit, "skeleton_soldier");
  unit->Unit = &soldier;
  // All five deaths are raised in one call with no step between them, so no time passes and four
  // of the five requests must be dropped.
  const auto log = After([&] {
    for (int i = 0; i < 5; ++i) sim->Died.Raise(*unit);
  });
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].clip, "skeleton_die");
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
