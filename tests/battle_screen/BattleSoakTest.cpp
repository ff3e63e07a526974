#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "battle_screen/BattleController.h"
#include "battle_screen/BattleScreen.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/headless/FakeAudioDevice.h"
#include "engine/headless/TestHost.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"

namespace Velmora::Ossward::Battle {
namespace {

// Whole battles on every stage of the shipped campaign, with the player
// summoning, casting, rallying and playing cards throughout: the views always
// match the bodies on the field, and none is left behind once the dead fade.
TEST(BattleSoakTest, EveryStagePlaysWithOneViewPerLiveBody) {
  // Until the catalogue runs out and the screen falls back to its first stage.
  for (int stage = 1;; ++stage) {
    Progress::ProfileStore::Unload();
    Engine::TestHost::Options options;
    options.content = OSSWARD_CONTENT_DIR;
    auto host = std::make_unique<Engine::TestHost>(options);
    auto device = std::make_unique<Engine::FakeAudioDevice>();
    RegisterBattleScreen();
    Progress::StageSelection::SetNumber(stage);
    host->Boot("Battle");
    auto* c = Engine::World::Get().FindAnyOfType<BattleController>();
    ASSERT_NE(c, nullptr);
    if (c->Stage()->number != stage) break;
    SCOPED_TRACE(stage);
    host->HoldKey(Engine::Key::D, true);
    int frames = 0;
    // Five close graveyard lanes take the longest: stage 106 is decided after about 242 seconds.
    for (; frames < 60 * 300 && c->ShownResult() == BattleResult::InProgress; ++frames) {
      if (frames % 20 == 0 && !c->Deck().empty()) c->Summon(*c->Deck()[frames / 20 % c->Deck().size()]);
      if (frames % 20 == 0 && c->Graveyard()) c->SummonInLane({960, static_cast<float>(100 + frames % 900)});
      if (frames % 45 == 0) c->CastSpell(frames / 45 % 3);
      if (frames % 90 == 0) c->Rally();
      if (frames % 70 == 0) c->PlayCard(0);
      host->Step(1);
      std::set<int> live;
      for (const Combatant* b : c->Simulation()->Combatants()) live.insert(b->Id);
      for (const auto& [id, view] : c->Views()) {
        ASSERT_TRUE(live.count(id)) << "view of a gone body " << id;
      }
      for (const Combatant* b : c->Simulation()->Combatants()) {
        const bool exempt = c->Graveyard() && (b->Kind == CombatantKind::Hero || b->Kind == CombatantKind::Base);
        if (!exempt && b->Hp > 0 && c->ShownResult() == BattleResult::InProgress) {
          ASSERT_NE(c->ViewOf(b->Id), nullptr) << "no view for " << b->DefinitionId << " " << b->Id;
        }
      }
    }
    host->Step(120);
    int bodies = 0;
    for (int i = 0; i < c->World()->ChildCount(); ++i) {
      const std::string& n = c->World()->Child(i)->Owner().Name();
      for (const char* kind : {"Hero_", "Unit_", "Enemy_", "Base_", "Cart_"}) {
        if (n.rfind(kind, 0) == 0) ++bodies;
      }
    }
    EXPECT_EQ(bodies, static_cast<int>(c->Views().size()));
    host.reset();
    device.reset();
  }
  Progress::ProfileStore::Unload();
  Progress::StageSelection::SetNumber(1);
}

}  // namespace
}  // namespace Velmora::Ossward::Battle
