// The end of a decided battle: pay, roll and keep the drops, record the
// stars and goals, play the jingle, save once, finish the fallen body and
// show the result. The result panel, the double offer and the saved file
// rely on this order.

#include <memory>

#include "audio/GameAudio.h"
#include "battle_screen/BattleController.h"
#include "battle_screen/BattleHud.h"
#include "battle_screen/BattleMenus.h"
#include "common/Random.h"
#include "engine/core/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "progress/Goals.h"
#include "progress/Inventory.h"
#include "progress/LocalDate.h"
#include "progress/Loot.h"
#include "progress/Missions.h"
#include "progress/ProfileStore.h"
#include "progress/Progression.h"

namespace Velmora::Ossward::Battle {

namespace {

Progress::LocalDateTime Today() {
  const Engine::LocalDateTime now = Engine::Clock::LocalNow();
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

}  // namespace

void BattleController::EndBattle() {
  BattleSimulation& sim = *m_Simulation;
  Progress::PlayerProfile& profile = *m_Profile;
  m_ShownResult = sim.Result();
  const bool victory = m_ShownResult == BattleResult::Victory;

  Progress::BattleRewards grant;
  if (progression)
    grant =
        Progress::Progression::Grant(profile, *progression, *m_Stage, victory, sim.DefeatedEnemyHp(), sim.Bonuses());

  m_Drops.clear();
  int added = 0;
  if (items) {
    // Its own generator: the battle's seeded one belongs to the rules.
    Random random(Engine::Clock::TickCountMs());
    Progress::Loot::Roll(*items, sim.Defeated(), m_Stage->number, sim.Bonuses(), random, m_Drops);
    for (const Progress::Drop& drop : m_Drops)
      if (Progress::Inventory::Add(profile, *items, drop.kind, drop.id, drop.enhancement)) ++added;
  }

  const int mask = Progress::Missions::Evaluate(*m_Stage, sim);
  const int starGems = progression ? Progress::Missions::Record(profile, *progression, *m_Stage, mask) : 0;

  const Progress::LocalDateTime today = Today();
  if (victory) Progress::Goals::Record(profile, Data::GoalStat::Victories, 1, today);
  int enemies = 0;
  for (const Combatant* body : sim.Defeated())
    if (body && body->Enemy) {
      ++enemies;
      Progress::PlayerProfile::MarkSeen(profile.seenEnemies, body->Enemy->id);
    }
  Progress::Goals::Record(profile, Data::GoalStat::EnemiesDefeated, enemies, today);

  Audio::GameAudio::Jingle(victory ? "jingle_victory" : "jingle_defeat");

  m_Rewards = {};
  m_Rewards.gold = grant.gold;
  m_Rewards.exp = grant.exp;
  m_Rewards.levelsGained = grant.levelsGained;
  m_Rewards.firstClear = grant.firstClear;
  m_Rewards.gems = grant.gems + starGems;
  m_Rewards.items = added;
  m_Rewards.stars = mask;
  m_Rewards.starGems = starGems;

  // The only save of the sequence: everything above reaches the file here.
  // The store logs a failed save itself; the battle screen stays usable.
  (void)Progress::ProfileStore::Save();

  const Combatant& fallen = victory ? sim.Objective() : sim.Hero();
  if (auto it = m_Views.find(fallen.Id); it != m_Views.end()) {
    CombatantView& view = *it->second;
    m_Views.erase(it);
    Finish(view);
  }

  const bool hasNext = catalog && catalog->Find(m_Stage->number + 1) != nullptr;
  if (m_Hud) m_Hud->ShowResult(m_ShownResult, hasNext, m_Rewards, profile.heroLevel);
  if (m_Menus) m_Menus->OfferDouble(m_Rewards, [this](const Progress::BattleRewards& doubled) { OnDoubled(doubled); });
}

void BattleController::OnDoubled(const Progress::BattleRewards& doubled) {
  m_Rewards = doubled;
  if (m_Hud) m_Hud->ShowRewards(doubled, m_Profile ? m_Profile->heroLevel : 1);
}

}  // namespace Velmora::Ossward::Battle
