#pragma once
// Small hand-built battle content, a generator that replays scripted draws,
// an event recorder and direct access to single rules.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "battle/BattleSimulation.h"
#include "common/Random.h"

namespace Velmora::Ossward::Battle {

// Friend of the simulation: places bodies and calls one rule at a time so a
// test can set up exactly the situation it is about.
class BattleSimulationProbe {
 public:
  static Combatant& AddEnemy(BattleSimulation& sim, const Data::EnemyData& enemy, float x, int lane = 0) {
    return sim.Add(sim.CreateEnemy(enemy, x, lane));
  }
  static Combatant& AddUnit(BattleSimulation& sim, const Data::UnitData& unit, float x, int lane = 0, int level = 1) {
    return sim.SpawnUnit(unit, level, x, lane);
  }
  static Combatant& Mutable(const Combatant& body) { return const_cast<Combatant&>(body); }
  static void Place(BattleSimulation& sim, const Combatant& body, float x) { sim.SetX(Mutable(body), x); }
  static void SetSoul(BattleSimulation& sim, float soul) { sim.m_Soul = soul; }
  static void SetMana(BattleSimulation& sim, float mana) { sim.m_Mana = mana; }
  static const Combatant* FindTarget(BattleSimulation& sim, const Combatant& body) { return sim.FindTarget(body); }
  static void Damage(BattleSimulation& sim, const Combatant& body, float amount, HitKind kind) {
    sim.Damage(Mutable(body), amount, kind);
  }
  static void Stun(BattleSimulation& sim, const Combatant& body, float seconds, bool freeze) {
    sim.ApplyStun(Mutable(body), seconds, freeze);
  }
  static void Knockback(BattleSimulation& sim, const Combatant& body, float distance) {
    sim.Knockback(Mutable(body), distance);
  }
  static void UpdateAura(BattleSimulation& sim) { sim.UpdateAura(); }
  static float CardTimer(const BattleSimulation& sim) { return sim.m_CardTimer; }
  static float ThreatBudget(const BattleSimulation& sim) { return sim.m_ThreatBudget; }
  static long long IndexShifts(const BattleSimulation& sim) { return sim.m_IndexShifts; }
};

}  // namespace Velmora::Ossward::Battle

namespace BattleTest {

using namespace Velmora::Ossward;
using namespace Velmora::Ossward::Battle;
using Probe = BattleSimulationProbe;

// Replays queued draws; an empty queue answers 0 (integer) or 0.5 (real).
// Every call is recorded as "I<n>" or "F".
class ScriptedRandom final : public Random {
 public:
  ScriptedRandom() : Random(1) {}
  std::deque<int> ints;
  std::deque<float> floats;
  std::vector<std::string> calls;

  int Next(int n) override {
    std::string call = "I";
    call += std::to_string(n);
    calls.push_back(std::move(call));
    if (ints.empty()) return 0;
    const int v = ints.front();
    ints.pop_front();
    return v;
  }
  float NextFloat() override {
    calls.push_back("F");
    if (floats.empty()) return 0.5f;
    const float v = floats.front();
    floats.pop_front();
    return v;
  }
  double NextDouble() override {
    calls.push_back("D");
    return 0.5;
  }
};

// Content with stable addresses. The config keeps the authored defaults
// except where a test changes it; the stage starts as an empty Normal stage.
struct Content {
  Data::BattleConfig config;
  Data::StageData stage;
  std::deque<Data::UnitData> units;
  std::deque<Data::EnemyData> enemies;
  std::deque<Data::SpellData> spells;

  Data::UnitData& Unit(const std::string& id, int hp = 100, int attack = 10, float speed = 50, float range = 40) {
    auto& u = units.emplace_back();
    u.id = id;
    u.hpLv1 = hp;
    u.attackLv1 = attack;
    u.attackInterval = 1;
    u.moveSpeed = speed;
    u.range = range;
    u.soulCost = 10;
    return u;
  }
  Data::EnemyData& Enemy(const std::string& id, int hp = 100, int attack = 10, float speed = 40, float range = 40) {
    auto& e = enemies.emplace_back();
    e.id = id;
    e.hp = hp;
    e.attack = attack;
    e.attackInterval = 1;
    e.moveSpeed = speed;
    e.range = range;
    return e;
  }
  Data::SpellData& Spell(const std::string& id, Data::SpellKind kind, int damage = 100) {
    auto& s = spells.emplace_back();
    s.id = id;
    s.kind = kind;
    s.damage = damage;
    return s;
  }
  void Spawns(const Data::EnemyData& enemy, int weight = 1) { stage.spawns.push_back({&enemy, weight}); }

  std::unique_ptr<BattleSimulation> Make(std::int32_t seed = 7, const HeroBonuses& bonuses = {}) const {
    return std::make_unique<BattleSimulation>(config, stage, seed, bonuses);
  }
  // Built with a scripted generator; `random` points into the simulation.
  std::unique_ptr<BattleSimulation> Make(ScriptedRandom*& random, const HeroBonuses& bonuses = {}) const {
    auto owned = std::make_unique<ScriptedRandom>();
    random = owned.get();
    return std::make_unique<BattleSimulation>(config, stage, std::move(owned), bonuses);
  }
};

// The parts joined by single spaces; numbers in decimal. Built by appending,
// which also keeps the optimiser's string warnings quiet.
inline void AppendWord(std::string& s, std::string_view v) { s.append(v); }
template <class T>
requires std::is_integral_v<T>
void AppendWord(std::string& s, T v) { s.append(std::to_string(v)); }
template <class... P>
std::string Words(const P&... parts) {
  std::string s;
  ((s.empty() ? void() : s.push_back(' '), AppendWord(s, parts)), ...);
  return s;
}

inline std::string Bits(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(v));
  return buf;
}

// Every event as one line; floats as their bit patterns so two logs compare
// bit for bit.
struct EventLog {
  std::vector<std::string> lines;
  std::vector<ScopedConnection> connections;

  explicit EventLog(BattleSimulation& sim) {
    connections.emplace_back(sim.Spawned.Connect(
        [this](const Combatant& b) { lines.push_back(Words("spawn", b.Id, b.DefinitionId, Bits(b.X), b.Lane)); }));
    connections.emplace_back(
        sim.Died.Connect([this](const Combatant& b) { lines.push_back(Words("died", b.Id, Bits(b.X))); }));
    connections.emplace_back(sim.Damaged.Connect([this](const Combatant& b, float amount, HitKind kind) {
      lines.push_back(Words("damaged", b.Id, Bits(amount), static_cast<int>(kind), Bits(b.Hp)));
    }));
    connections.emplace_back(
        sim.Attacked.Connect([this](const Combatant& a, const Combatant& t, Data::UnitSkill skill) {
          lines.push_back(Words("attacked", a.Id, t.Id, static_cast<int>(skill)));
        }));
    connections.emplace_back(
        sim.SpellCast.Connect([this](const Data::SpellData& spell, BattleSimulation::BodyList targets) {
          std::string line = Words("cast", spell.id);
          for (const Combatant* t : targets) {
            line += ' ';
            AppendWord(line, t->Id);
          }
          lines.push_back(std::move(line));
        }));
  }
  std::size_t Count(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

}  // namespace BattleTest
