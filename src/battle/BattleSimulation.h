#pragma once
// The complete rules of one battle in one plain object: no drawing, no
// platform services. The battle screen steps it once per frame, passes the
// player's commands between steps and listens to its five events; the
// rest (resources, cooldowns, cards, score, result) is state read each frame.
//
// Commands act at once: a summoned unit is on the field, and a spell's hits
// and Damaged events have happened, when the command returns. Died is raised
// and Result changes only at the end of a Step.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Combatant.h"
#include "common/Event.h"
#include "common/Random.h"
#include "data/BattleConfig.h"
#include "data/BattleEnums.h"
#include "data/StageData.h"

namespace Velmora::Ossward::Battle {

class BattleSimulation {
 public:
  static constexpr float UnitSpawnX = 60;
  static constexpr float HeroStartX = 200;
  static constexpr std::string_view HeroId = "hero";
  static constexpr std::string_view EnemyBaseId = "enemy_base";
  static constexpr std::string_view CartId = "coffin_cart";
  static constexpr float CartStartX = 150;
  static constexpr float BaseInset = 100;
  static constexpr float BaseBodyRadius = 75;
  static constexpr float BossStartOffset = 150;
  static constexpr float HeroMinX = 40;
  static constexpr float HeroClosestToBase = 300;
  static constexpr float HeroArriveDistance = 2;
  static constexpr float SpawnWindup = 0.3f;
  static constexpr float SpecialWaveSpacing = 0.25f;
  static constexpr float SummonSpread = 30;
  static constexpr float BehindTolerance = 10;
  static constexpr float BerserkHpRatio = 0.3f;
  // Outside graveyard lanes a kingdom body never walks below this X: a fresh
  // unit still counts it as ahead (it stands no more than the tolerance
  // behind the spawn point), so nothing can slip to where no unit, spell or
  // hero reaches it and leave a battle without a time limit undecided.
  static constexpr float KingdomLowestX = UnitSpawnX - BehindTolerance;

  using LevelLookup = std::function<int(const Data::UnitData&)>;
  using BodyList = std::span<const Combatant* const>;

  // Content must outlive the simulation; it is only read.
  BattleSimulation(const Data::BattleConfig& config, const Data::StageData& stage, std::int32_t seed,
                   const HeroBonuses& bonuses);
  // Same, drawing from the given generator (tests script the draws).
  BattleSimulation(const Data::BattleConfig& config, const Data::StageData& stage, std::unique_ptr<Random> random,
                   const HeroBonuses& bonuses);
  ~BattleSimulation();
  BattleSimulation(const BattleSimulation&) = delete;
  BattleSimulation& operator=(const BattleSimulation&) = delete;

  // Advances by deltaTime seconds; a time that is not above 0 (NaN too) and
  // a decided battle change nothing.
  void Step(float deltaTime);

  SummonResult TrySummon(const Data::UnitData& unit, int level, int lane);
  bool TryRally(const Data::UnitData& unit, int level);
  // An empty lookup counts every unit as level 1.
  bool PlayCard(int index, const LevelLookup& levelOf);
  bool TryCast(const Data::SpellData& spell, int enhancement);

  Event<const Combatant&> Spawned;
  Event<const Combatant&> Died;
  Event<const Combatant&, float, HitKind> Damaged;
  Event<const Combatant&, const Combatant&, Data::UnitSkill> Attacked;
  // The list is the simulation's reused target list: valid only during the call.
  Event<const Data::SpellData&, BodyList> SpellCast;

  // Written by the driver: -1..1 (beyond counts as the bound; NaN as 0), and
  // a walk target in pixels that held input or arrival clears.
  float HeroInput = 0;
  std::optional<float> HeroTargetX;

  const Data::BattleConfig& Config() const { return *m_Config; }
  const Data::StageData& Stage() const { return *m_Stage; }
  HeroBonuses Bonuses() const { return m_Bonuses; }
  Data::StageMode Mode() const;

  BodyList Combatants() const { return m_Combatants; }
  const Combatant& Hero() const { return *m_Hero; }
  const Combatant& EnemyBase() const { return *m_EnemyBase; }
  // The boss on a boss stage, else the enemy base.
  const Combatant& Objective() const { return *m_Objective; }
  // Null outside Escort mode.
  const Combatant* Cart() const { return m_Cart; }

  float Soul() const { return m_Soul; }
  float Mana() const { return m_Mana; }
  float SoulMax() const;
  float ManaMax() const;
  float SpellCooldown() const { return m_SpellCooldown; }
  int ManaCost(const Data::SpellData& spell) const;
  float SummonCooldown(const Data::UnitData& unit) const;
  float SummonCooldownLength(const Data::UnitData& unit) const;
  int SummonCount(const Data::UnitData& unit) const;
  std::span<const DestinyCard> Cards() const { return m_Cards; }

  float Elapsed() const { return m_Elapsed; }
  // -1 without a time limit.
  float TimeLeft() const;
  float FieldLength() const { return m_FieldLength; }
  int Lanes() const;
  float AuraRadius() const;
  float CartGoalX() const;
  float CartProgress() const;
  int UndeadPoints() const { return m_UndeadPoints; }
  int KingdomPoints() const { return m_KingdomPoints; }
  int PointsToWin() const;
  BattleResult Result() const { return m_Result; }
  float DefeatedEnemyHp() const { return m_DefeatedEnemyHp; }
  BodyList Defeated() const { return m_Defeated; }
  int SpellKills() const { return m_SpellKills; }
  int UnitLosses() const { return m_UnitLosses; }
  bool SpecialWaveTriggered() const { return m_SpecialWaveTriggered; }

  // Targeting by the plain scan over the whole field instead of the
  // position index. Both choose the same bodies; the scan is kept as the
  // reference the index is checked against.
  void UseReferenceScans(bool on) { m_ReferenceScans = on; }

 private:
  class BodyArena;
  // Lets the rule tests place bodies and call single rules directly.
  friend class BattleSimulationProbe;

  // State and step.
  Combatant& Add(Combatant& body);
  Combatant& CreateEnemy(const Data::EnemyData& enemy, float x, int lane);
  // Builds a body with the next id in the arena; it is not on the field yet.
  Combatant& MakeBody(Battle::Team team, CombatantKind kind, std::string definitionId, float x, float maxHp,
                      float attack, float attackInterval, float attackIntervalJitter, float moveSpeed, float range,
                      float areaRadius, float bodyRadius);
  void MoveHero(float deltaTime);
  void MoveCart(float deltaTime);
  void UpdateAura();
  void Regenerate(float deltaTime);
  void TickStatus(Combatant& body, float deltaTime);
  void RemoveDead();
  void DecideResult();
  bool HeroRuleDefeat() const;

  // Position index: per team and lane, the bodies on the field sorted by X.
  int IndexBucket(Battle::Team team, int lane) const;
  void IndexInsert(Combatant& body);
  void IndexRemove(Combatant& body);
  void SetX(Combatant& body, float x);

  // Waves and bosses.
  void SpawnEnemies(float deltaTime);
  const Data::EnemyData* PickEnemy();
  int NextEnemyLane();
  void CallReinforcements(Combatant& body, float deltaTime);
  void UsePattern(Combatant& boss, float deltaTime);
  bool StrikeWithPattern(Combatant& boss, Combatant& target, float damage);

  // Combat.
  void Act(Combatant& body, float deltaTime);
  Combatant* FindTarget(const Combatant& body);
  Combatant* FindTargetByScan(const Combatant& body);
  Combatant* FindTargetIndexed(const Combatant& body);
  void Strike(Combatant& attacker, Combatant& target);
  float AuraAttackMultiplier(const Combatant& attacker) const;
  bool RollSkill(Combatant& attacker);
  void UseSkill(Combatant& attacker, Combatant& target, float damage);
  float Jitter(float range);
  void CollectAround(float x, float radius, bool includeHidden, Battle::Team attackerTeam, int lane);
  void CollectInFront(const Combatant& attacker, float reach);
  void SortByDistance(std::vector<Combatant*>& list, float x);
  static void Truncate(std::vector<Combatant*>& list, int count);
  void Damage(Combatant& target, float amount, HitKind kind);
  void ApplyStun(Combatant& target, float seconds, bool freeze);
  void Knockback(Combatant& target, float distance);
  void ScoreAtTheEnd(Combatant& body);

  // Summons and cards.
  Combatant& SpawnUnit(const Data::UnitData& unit, int level, float x, int lane);
  void TickSummonCooldowns(float deltaTime);
  void TickCards(float deltaTime);
  void DrawCard();

  // Spells.
  void Cast(const Data::SpellData& spell, int enhancement);
  void CollectAhead(float reach, bool includeHidden);
  Combatant* CollectNearestAhead(float reach);
  void SortByDistanceFromHero(std::vector<Combatant*>& list) { SortByDistance(list, m_Hero->X); }
  void Heal(Combatant& body, float amount);

  const Data::BattleConfig* m_Config;
  HeroBonuses m_Bonuses;
  const Data::StageData* m_Stage;
  std::unique_ptr<Random> m_Random;
  std::unique_ptr<BodyArena> m_Arena;
  std::vector<Combatant*> m_Combatants;
  std::map<std::string, float, std::less<>> m_SummonCooldowns;
  std::vector<Combatant*> m_Targets;
  std::vector<Combatant*> m_Pending;
  std::vector<Combatant*> m_Defeated;
  std::map<std::string, int, std::less<>> m_SummonCounts;
  std::vector<DestinyCard> m_Cards;
  float m_CardTimer = 0;
  float m_CartPause = 0;
  float m_FieldLength = 0;
  int m_NextId = 0;
  float m_ThreatBudget = 0;
  const Data::EnemyData* m_NextEnemy = nullptr;
  float m_SpellCooldown = 0;
  float m_WaveThreat = 0;
  float m_WaveTimer = 0;

  Combatant* m_Hero = nullptr;
  Combatant* m_EnemyBase = nullptr;
  Combatant* m_Objective = nullptr;
  Combatant* m_Cart = nullptr;
  float m_Soul = 0;
  float m_Mana = 0;
  float m_Elapsed = 0;
  bool m_SpecialWaveTriggered = false;
  BattleResult m_Result = BattleResult::InProgress;
  float m_DefeatedEnemyHp = 0;
  int m_SpellKills = 0;
  int m_UnitLosses = 0;
  int m_UndeadPoints = 0;
  int m_KingdomPoints = 0;

  // X and the tie key are copied beside the body so searches stay inside
  // the bucket's own memory. Entries run by X, then by the tie key (below).
  struct IndexEntry {
    float x;
    long long tie;
    Combatant* body;
  };
  static long long TieKey(const Combatant& body);
  // Whether a bucket of this team holds bodies at one X in joining order
  // (else in reverse joining order).
  static bool TiesInJoiningOrder(Battle::Team team) { return team == Battle::Team::Kingdom; }
  long long m_NextJoinOrder = 0;
  int m_IndexLanes = 1;
  std::vector<std::vector<IndexEntry>> m_Index;
  std::vector<Combatant*> m_WideBodies;  // bodies with a body radius, scanned in full
  long long m_IndexShifts = 0;           // entries a move passed, so tests can see the cost of piles
  bool m_ReferenceScans = false;
};

}  // namespace Velmora::Ossward::Battle
