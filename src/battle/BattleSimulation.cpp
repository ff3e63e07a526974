// State, set-up and the order of one step.

#include "battle/BattleSimulation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "common/Numeric.h"

namespace Velmora::Ossward::Battle {

using Data::StageMode;

// Bodies never move once made, so every pointer handed out (events, views,
// Defeated) stays valid until the simulation is destroyed. Blocks keep
// spawning from allocating once per body.
class BattleSimulation::BodyArena {
 public:
  BodyArena() = default;
  BodyArena(const BodyArena&) = delete;
  BodyArena& operator=(const BodyArena&) = delete;
  // The blocks are raw bytes, so each body has to be destroyed by hand. Only the last block can be
  // partly filled: 70 bodies are 64 in the first and 6 in the second.
  ~BodyArena() {
    for (std::size_t b = 0; b < m_Blocks.size(); ++b) {
      const int count = b + 1 == m_Blocks.size() ? m_Used : BlockSize;
      for (int i = 0; i < count; ++i) At(b, i)->~Combatant();
    }
  }

  template <class... Args>
  Combatant& Make(Args&&... args) {
    if (m_Blocks.empty() || m_Used == BlockSize) {
      m_Blocks.push_back(std::make_unique<Block>());
      m_Used = 0;
    }
    // m_Used grows only after the constructor succeeds, so a body that failed to build is never
    // destroyed.
    Combatant* body = new (m_Blocks.back()->bytes + sizeof(Combatant) * static_cast<std::size_t>(m_Used))
        Combatant(std::forward<Args>(args)...);
    ++m_Used;
    return *body;
  }

 private:
  static constexpr int BlockSize = 64;
  struct Block {
    alignas(Combatant) unsigned char bytes[sizeof(Combatant) * BlockSize];
  };
  Combatant* At(std::size_t block, int i) {
    // The storage was declared as bytes, so std::launder is needed to get a valid pointer to the
    // body built in it.
    return std::launder(
        reinterpret_cast<Combatant*>(m_Blocks[block]->bytes + sizeof(Combatant) * static_cast<std::size_t>(i)));
  }
  // Growing the vector moves the owning pointers, not the blocks, which keeps body addresses
  // fixed.
  std::vector<std::unique_ptr<Block>> m_Blocks;
  // Bodies in the last block only; the earlier ones are full.
  int m_Used = 0;
};

// A body starts at full Hp. What is not passed here, such as lane and enemy data, is filled in by
// the caller before Add.
Combatant::Combatant(int id, Battle::Team team, CombatantKind kind, std::string definitionId, float x, float maxHp,
                     float attack, float attackInterval, float attackIntervalJitter, float moveSpeed, float range,
                     float areaRadius, float bodyRadius)
    : Id(id),
      Team(team),
      Kind(kind),
      DefinitionId(std::move(definitionId)),
      MaxHp(maxHp),
      Attack(attack),
      AttackInterval(attackInterval),
      AttackIntervalJitter(attackIntervalJitter),
      MoveSpeed(moveSpeed),
      Range(range),
      AreaRadius(areaRadius),
      BodyRadius(bodyRadius),
      X(x),
      Hp(maxHp) {}

BattleSimulation::BattleSimulation(const Data::BattleConfig& config, const Data::StageData& stage, std::int32_t seed,
                                   const HeroBonuses& bonuses)
    : BattleSimulation(config, stage, std::make_unique<Random>(seed), bonuses) {}

// Sets up the field for the stage's mode. Config and stage are kept by pointer and must outlive
// the simulation; a null random source is replaced by one with seed 0.
BattleSimulation::BattleSimulation(const Data::BattleConfig& config, const Data::StageData& stage,
                                   std::unique_ptr<Random> random, const HeroBonuses& bonuses)
    : m_Config(&config),
      m_Bonuses(bonuses),
      m_Stage(&stage),
      m_Random(random ? std::move(random) : std::make_unique<Random>(0)),
      m_Arena(std::make_unique<BodyArena>()) {
  m_Combatants.reserve(256);
  m_Targets.reserve(256);
  m_Pending.reserve(64);
  m_Defeated.reserve(256);
  // Lanes past the cap share the last bucket (every search tests the lane),
  // so a wildly authored lane count cannot claim memory without end.
  constexpr int MaxIndexedLanes = 16;
  // Must be known before the first Add, which files the body into a bucket.
  m_IndexLanes = std::min(Lanes(), MaxIndexedLanes);
  // One bucket per side and lane: 3 lanes make 6 buckets, Undead first.
  m_Index.resize(2 * static_cast<std::size_t>(m_IndexLanes));
  for (auto& bucket : m_Index) bucket.reserve(128);

  m_FieldLength = Mode() == StageMode::Graveyard ? stage.graveyardLaneLength : config.stageLength;
  m_Soul = static_cast<float>(config.soulStart);
  m_Mana = static_cast<float>(config.manaStart);

  // The hero has zero attack and range.
  Combatant& hero = MakeBody(Team::Undead, CombatantKind::Hero, std::string(HeroId), HeroStartX,
                             static_cast<float>(config.heroHp) + m_Bonuses.heroHp, 0.0f, 0.0f, 0.0f,
                             config.heroMoveSpeed * (1 + m_Bonuses.heroMoveSpeed), 0.0f, 0.0f, 0.0f);
  m_Hero = &Add(hero);

  const float baseX = Mode() == StageMode::Graveyard ? m_FieldLength : m_FieldLength - BaseInset;
  Combatant& base = MakeBody(Team::Kingdom, CombatantKind::Base, std::string(EnemyBaseId), baseX,
                             static_cast<float>(config.EnemyBaseHp(stage.number)), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             BaseBodyRadius);
  m_EnemyBase = &Add(base);

  // With a boss on the stage, the boss is the one to kill and the base cannot be hit.
  if (stage.HasBoss()) {
    m_EnemyBase->Targetable = false;
    m_Objective = &Add(CreateEnemy(*stage.boss, baseX - BossStartOffset, 0));
  } else {
    m_Objective = m_EnemyBase;
  }

  // Once a cart exists, DecideResult judges the battle by it and no longer looks at the objective.
  if (Mode() == StageMode::Escort) {
    m_EnemyBase->Targetable = false;
    Combatant& cart = MakeBody(Team::Undead, CombatantKind::Cart, std::string(CartId), CartStartX,
                               static_cast<float>(stage.cartHp), 0.0f, 0.0f, 0.0f, stage.cartSpeed, 0.0f, 0.0f, 0.0f);
    m_Cart = &Add(cart);
  }

  if (Mode() == StageMode::Destiny) {
    for (int i = 0; i < config.destinyStartCards; ++i) DrawCard();
  }

  // Graveyard is decided by points and time, so neither the hero nor the base can be hit.
  if (Mode() == StageMode::Graveyard) {
    m_EnemyBase->Targetable = false;
    m_Hero->Targetable = false;
  }
}

BattleSimulation::~BattleSimulation() = default;

Data::StageMode BattleSimulation::Mode() const { return m_Stage->mode; }

float BattleSimulation::SoulMax() const { return static_cast<float>(m_Config->soulMax) + m_Bonuses.soulMax; }

float BattleSimulation::ManaMax() const { return static_cast<float>(m_Config->manaMax) + m_Bonuses.manaMax; }

// Returns -1 when the stage has no time limit, which callers must tell apart from 0, time used up.
float BattleSimulation::TimeLeft() const {
  if (!(m_Stage->timeLimit > 0)) return -1;
  return std::max(0.0f, m_Stage->timeLimit - m_Elapsed);
}

int BattleSimulation::Lanes() const {
  return Mode() == StageMode::Graveyard ? std::max(1, m_Stage->graveyardLanes) : 1;
}

float BattleSimulation::AuraRadius() const { return m_Config->auraRadius * (1 + m_Bonuses.auraRadius); }

float BattleSimulation::CartGoalX() const { return m_EnemyBase->X - m_Config->cartGoalDistance; }

float BattleSimulation::CartProgress() const {
  if (m_Cart == nullptr) return 0;
  const float goal = CartGoalX();
  // Guards the division below when start and goal coincide.
  if (goal == CartStartX) return 0;
  return Clamp01((m_Cart->X - CartStartX) / (goal - CartStartX));
}

int BattleSimulation::PointsToWin() const { return m_Stage->graveyardPoints; }

// Puts a body on the field. The joining order has to be set before IndexInsert, which sorts by it,
// and Spawned comes last so listeners find the body already listed and indexed.
Combatant& BattleSimulation::Add(Combatant& body) {
  body.AttackCooldown = SpawnWindup;
  body.m_JoinOrder = m_NextJoinOrder++;
  m_Combatants.push_back(&body);
  IndexInsert(body);
  Spawned.Raise(body);
  return body;
}

// Only creates the body; it is not on the field until Add. Ids follow creation, while the joining
// order follows Add.
Combatant& BattleSimulation::MakeBody(Battle::Team team, CombatantKind kind, std::string definitionId, float x,
                                      float maxHp, float attack, float attackInterval, float attackIntervalJitter,
                                      float moveSpeed, float range, float areaRadius, float bodyRadius) {
  return m_Arena->Make(m_NextId++, team, kind, std::move(definitionId), x, maxHp, attack, attackInterval,
                       attackIntervalJitter, moveSpeed, range, areaRadius, bodyRadius);
}

Combatant& BattleSimulation::CreateEnemy(const Data::EnemyData& enemy, float x, int lane) {
  // Strike treats a radius above 0 as an area attack, so enemies of other target styles get 0
  // whatever their data says.
  const float area = enemy.targetStyle == Data::TargetStyle::Area ? enemy.areaRadius : 0.0f;
  Combatant& body = MakeBody(Team::Kingdom, CombatantKind::Enemy, enemy.id, x, static_cast<float>(enemy.hp),
                             static_cast<float>(enemy.attack), enemy.attackInterval, enemy.attackIntervalJitter,
                             enemy.moveSpeed, enemy.range, area, 0.0f);
  // Points into the stage or enemy data, which therefore has to outlive the body.
  body.Enemy = &enemy;
  body.SummonTimer = enemy.summonInterval;
  body.PatternTimer = enemy.patternInterval;
  body.RevealTimer = enemy.stealth ? enemy.stealthDelay : 0.0f;
  // Has to be set before Add, because the lane picks the index bucket.
  body.Lane = lane;
  return body;
}

// Advances the battle by one step: resources and timers, hero and cart, aura, spawns, then each
// body's turn, and last the clean-up and the result.
void BattleSimulation::Step(float deltaTime) {
  // Also turns away a NaN time, and leaves a finished battle as it is.
  if (!(deltaTime > 0) || m_Result != BattleResult::InProgress) return;
  m_Elapsed += deltaTime;
  m_Soul = std::min(SoulMax(), m_Soul + m_Config->soulPerSecond * (1 + m_Bonuses.soulRegen) * deltaTime);
  m_Mana = std::min(ManaMax(), m_Mana + m_Config->manaPerSecond * (1 + m_Bonuses.manaRegen) * deltaTime);
  m_SpellCooldown = std::max(0.0f, m_SpellCooldown - deltaTime);
  TickSummonCooldowns(deltaTime);
  TickCards(deltaTime);
  MoveHero(deltaTime);
  MoveCart(deltaTime);
  // Comes after the hero has moved and before regeneration and the bodies' turns, which both read
  // InAura.
  UpdateAura();
  Regenerate(deltaTime);
  SpawnEnemies(deltaTime);

  // Walks by index, so the list may grow meanwhile without breaking the loop. Bodies killed
  // earlier in the step are skipped and get no turn.
  for (std::size_t i = 0; i < m_Combatants.size(); ++i) {
    Combatant& body = *m_Combatants[i];
    if (!body.IsAlive()) continue;
    TickStatus(body, deltaTime);
    // Alive is tested again because poison in TickStatus may just have killed the body.
    if (body.ActsOnItsOwn() && body.IsAlive()) Act(body, deltaTime);
  }

  // Bodies waiting in m_Pending join after the loop, so they take no turn in this step.
  for (std::size_t i = 0; i < m_Pending.size(); ++i) Add(*m_Pending[i]);
  m_Pending.clear();
  // The result may still be read from a removed objective, because the arena keeps dead bodies in
  // memory.
  RemoveDead();
  DecideResult();
}

// Direct input wins over a target point and cancels it; without input the hero walks toward the
// target. In Destiny the hero stands still.
void BattleSimulation::MoveHero(float deltaTime) {
  Combatant& hero = *m_Hero;
  if (Mode() == StageMode::Destiny) {
    HeroTargetX.reset();
    hero.IsMoving = false;
    return;
  }
  // Input comes from the platform; a NaN must not poison the hero's X.
  const float input = std::isnan(HeroInput) ? 0.0f : Clamp(HeroInput, -1.0f, 1.0f);
  const float farthest = m_EnemyBase->X - HeroClosestToBase;
  float move = hero.MoveSpeed * input * deltaTime;
  if (input != 0) {
    HeroTargetX.reset();
  } else if (HeroTargetX.has_value()) {
    if (std::isnan(*HeroTargetX)) {
      HeroTargetX.reset();
    } else {
      const float goal = Clamp(*HeroTargetX, HeroMinX, farthest);
      const float d = goal - hero.X;
      // Close enough counts as arrived. The target is cleared and the hero stays where it is,
      // without a last snap onto the point.
      if (std::fabs(d) <= HeroArriveDistance) {
        HeroTargetX.reset();
        move = 0;
      } else {
        // Never steps past the goal: 0.3 away with 0.5 possible moves just 0.3.
        const float step = std::min(std::fabs(d), hero.MoveSpeed * deltaTime);
        move = d > 0 ? step : -step;
      }
    }
  }
  if (move != 0) {
    hero.IsMoving = hero.IsAlive();
    if (!hero.IsAlive()) return;
    SetX(hero, Clamp(hero.X + move, HeroMinX, farthest));
  } else {
    hero.IsMoving = false;
  }
}

void BattleSimulation::MoveCart(float deltaTime) {
  if (m_Cart == nullptr || !m_Cart->IsAlive()) return;
  // Damage sets this pause on each hit. The step in which it runs out is still spent standing.
  if (m_CartPause > 0) {
    m_Cart->IsMoving = false;
    m_CartPause -= deltaTime;
    return;
  }
  m_Cart->IsMoving = true;
  // Stops exactly at the goal, which DecideResult counts as reached.
  SetX(*m_Cart, std::min(CartGoalX(), m_Cart->X + m_Cart->MoveSpeed * deltaTime));
}

// Marks the units within the hero's aura for this step, the edge included. Lanes need no test,
// since the one mode with several lanes has no aura.
void BattleSimulation::UpdateAura() {
  const bool auraExists = Mode() != StageMode::Graveyard;
  const float radius = AuraRadius();
  const float heroX = m_Hero->X;
  for (Combatant* body : m_Combatants) {
    body->InAura = auraExists && body->Kind == CombatantKind::Unit && std::fabs(body->X - heroX) <= radius;
  }
}

void BattleSimulation::Regenerate(float deltaTime) {
  Combatant& hero = *m_Hero;
  if (m_Bonuses.heroRegen > 0 && hero.IsAlive()) {
    // Regeneration is a share of full Hp per second: 0.02 of 200 Hp over 0.5 s heals 2.
    hero.Hp = std::min(hero.MaxHp, hero.Hp + m_Bonuses.heroRegen * hero.MaxHp * deltaTime);
  }
  if (m_Bonuses.auraRegen > 0) {
    for (Combatant* body : m_Combatants) {
      // Healing a dead body would bring it back before RemoveDead could take it away.
      if (body->IsAlive() && body->InAura) {
        body->Hp = std::min(body->MaxHp, body->Hp + body->MaxHp * m_Bonuses.auraRegen * deltaTime);
      }
    }
  }
}

void BattleSimulation::TickStatus(Combatant& body, float deltaTime) {
  if (body.RevealTimer > 0) body.RevealTimer = std::max(0.0f, body.RevealTimer - deltaTime);
  if (body.PoisonTimer > 0) {
    // Poison hurts only for the time it has left: 0.04 s in a 0.1 s step at 50 per second deals 2.
    // It goes through Damage, so reductions apply.
    const float t = std::min(deltaTime, body.PoisonTimer);
    body.PoisonTimer -= t;
    Damage(body, t * body.PoisonDamagePerSecond, HitKind::Poison);
  }
}

void BattleSimulation::RemoveDead() {
  // Runs from the back so that erasing does not shift entries still to be visited. Bodies that do
  // not act on their own stay listed even when dead.
  for (std::size_t i = m_Combatants.size(); i-- > 0;) {
    Combatant& body = *m_Combatants[i];
    if (!body.ActsOnItsOwn() || body.IsAlive()) continue;
    m_Combatants.erase(m_Combatants.begin() + static_cast<std::ptrdiff_t>(i));
    IndexRemove(body);
    if (body.Kind == CombatantKind::Unit && !body.Scored) ++m_UnitLosses;
    // Raised once the body is off the list and the index; the reference stays valid because the
    // arena still holds it.
    Died.Raise(body);
  }
}

// The defeat shared by the modes that are not decided by points: the hero is dead or the time is
// up.
bool BattleSimulation::HeroRuleDefeat() const {
  if (!m_Hero->IsAlive()) return true;
  return m_Stage->timeLimit > 0 && m_Elapsed >= m_Stage->timeLimit;
}

void BattleSimulation::DecideResult() {
  if (Mode() == StageMode::Graveyard) {
    // Undead points are checked first, so both sides reaching the goal in one step is a victory.
    // When time runs out, a tie is a defeat.
    if (m_UndeadPoints >= PointsToWin()) {
      m_Result = BattleResult::Victory;
    } else if (m_KingdomPoints >= PointsToWin()) {
      m_Result = BattleResult::Defeat;
    } else if (m_Stage->timeLimit > 0 && m_Elapsed >= m_Stage->timeLimit) {
      m_Result = m_UndeadPoints > m_KingdomPoints ? BattleResult::Victory : BattleResult::Defeat;
    }
    return;
  }
  if (m_Cart != nullptr) {
    // Arrival is checked before any defeat, so a cart that reaches the goal wins even if the hero
    // falls in the same step.
    if (m_Cart->X >= CartGoalX()) {
      m_Result = BattleResult::Victory;
    } else if (!m_Cart->IsAlive() || HeroRuleDefeat()) {
      m_Result = BattleResult::Defeat;
    }
    return;
  }
  // Likewise, killing the objective in the very step the time runs out is a victory.
  if (!m_Objective->IsAlive()) {
    m_Result = BattleResult::Victory;
  } else if (HeroRuleDefeat()) {
    m_Result = BattleResult::Defeat;
  }
}

// The index mirrors the field list: every body on the field is in the
// bucket of its team and lane, sorted by X. Moves are small, so a moved body
// is walked to its new place.
//
// Bodies at one X are kept in the order that makes a pile walking together
// cheap: the field list moves a pile's bodies in joining order, so in the
// bucket of a side walking toward larger X the earliest joined must stand
// last among equals (it then passes nobody, and each later one settles just
// before it), and in the bucket of a side walking toward smaller X first.
// Walking the other way round would pass the whole pile one body at a time.

long long BattleSimulation::TieKey(const Combatant& body) {
  // Buckets sort by rising key, so negating it turns the order round: joining orders 3 and 7 give
  // -3 and -7, which puts 7 first.
  return TiesInJoiningOrder(body.Team) ? body.m_JoinOrder : -body.m_JoinOrder;
}

namespace {
template <class Entry>
bool EntryBefore(const Entry& a, float x, long long tie) {
  return a.x < x || (a.x == x && a.tie < tie);
}
}  // namespace

int BattleSimulation::IndexBucket(Battle::Team team, int lane) const {
  // With 3 lanes, Undead use buckets 0 to 2 and Kingdom 3 to 5, so Kingdom lane 1 is bucket 4.
  // Lanes beyond the cap are clamped into the side's last bucket.
  return (team == Team::Undead ? 0 : m_IndexLanes) + Clamp(lane, 0, m_IndexLanes - 1);
}

// Files a body by X and tie key. Wide bodies go to their own list and never get a slot.
void BattleSimulation::IndexInsert(Combatant& body) {
  if (body.BodyRadius > 0) {
    m_WideBodies.push_back(&body);
    return;
  }
  auto& bucket = m_Index[static_cast<std::size_t>(IndexBucket(body.Team, body.Lane))];
  const IndexEntry entry{body.X, TieKey(body), &body};
  const auto at = std::partition_point(bucket.begin(), bucket.end(),
                                       [&entry](const IndexEntry& e) { return EntryBefore(e, entry.x, entry.tie); });
  const auto slot = static_cast<std::size_t>(at - bucket.begin());
  bucket.insert(at, entry);
  // Everything from the new entry on has moved up by one, so the slots stored in those bodies must
  // be renumbered.
  for (auto i = slot; i < bucket.size(); ++i) bucket[i].body->m_IndexSlot = static_cast<int>(i);
}

// Team and lane must still be those the body was inserted with, as they pick the bucket its slot
// belongs to.
void BattleSimulation::IndexRemove(Combatant& body) {
  if (body.BodyRadius > 0) {
    std::erase(m_WideBodies, &body);
    return;
  }
  auto& bucket = m_Index[static_cast<std::size_t>(IndexBucket(body.Team, body.Lane))];
  const auto slot = static_cast<std::size_t>(body.m_IndexSlot);
  bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(slot));
  for (std::size_t i = slot; i < bucket.size(); ++i) bucket[i].body->m_IndexSlot = static_cast<int>(i);
  // Tells SetX that the body is no longer in the index.
  body.m_IndexSlot = -1;
}

// Sets X and carries the index entry along. Writing X directly on an indexed body would leave its
// bucket out of order, and the searches depend on that order.
void BattleSimulation::SetX(Combatant& body, float x) {
  body.X = x;
  // Wide bodies and bodies not in the index have no entry to move.
  if (body.BodyRadius > 0 || body.m_IndexSlot < 0) return;
  const IndexEntry moved{x, TieKey(body), &body};
  const auto before = [&moved](const IndexEntry& e) { return EntryBefore(e, moved.x, moved.tie); };
  auto& bucket = m_Index[static_cast<std::size_t>(IndexBucket(body.Team, body.Lane))];
  auto i = static_cast<std::size_t>(body.m_IndexSlot);
  const auto from = i;
  // Neighbours shift over by one until the entry fits; it is written only at the end. With X
  // values 1, 3, 5, moving 5 to 2 shifts 3 up to slot 2 and leaves slot 1 free. At most one of the
  // two loops does any work.
  while (i > 0 && !before(bucket[i - 1])) {
    bucket[i] = bucket[i - 1];
    bucket[i].body->m_IndexSlot = static_cast<int>(i);
    --i;
  }
  while (i + 1 < bucket.size() && before(bucket[i + 1])) {
    bucket[i] = bucket[i + 1];
    bucket[i].body->m_IndexSlot = static_cast<int>(i);
    ++i;
  }
  // Adds up how many places entries have moved, a measure of what keeping the order costs.
  m_IndexShifts += static_cast<long long>(i > from ? i - from : from - i);
  bucket[i] = moved;
  body.m_IndexSlot = static_cast<int>(i);
}

}  // namespace Velmora::Ossward::Battle
