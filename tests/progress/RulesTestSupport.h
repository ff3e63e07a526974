#pragma once
// Shared pieces of the progress rule tests: a generator that replays given
// draws and records every call, dates to inject, and content built in
// memory with stable addresses.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/Random.h"
#include "data/ItemCatalog.h"
#include "data/SpellData.h"
#include "progress/LocalDate.h"

namespace Velmora::Ossward::Progress::Testing {

// Replays scripted answers in order. An integer draw takes the next scripted
// integer, a real draw the next scripted real; running out is a test
// failure, so a rule that draws more than the script expects is caught.
class ScriptedRandom : public Random {
 public:
  struct Call {
    char kind;  // 'i' integer, 'f' float, 'd' double
    int bound;  // integer draws only

    bool operator==(const Call&) const = default;
    friend void PrintTo(const Call& c, std::ostream* os) { *os << c.kind << c.bound; }
  };

  ScriptedRandom() : Random(0) {}
  ScriptedRandom(std::vector<int> ints, std::vector<float> reals = {})
      : Random(0), m_Ints(ints.begin(), ints.end()), m_Reals(reals.begin(), reals.end()) {}

  void PushInt(int v) { m_Ints.push_back(v); }
  void PushReal(float v) { m_Reals.push_back(v); }

  int Next(int n) override {
    m_Calls.push_back({'i', n});
    if (m_Ints.empty()) {
      ADD_FAILURE() << "unscripted integer draw below " << n;
      return 0;
    }
    const int v = m_Ints.front();
    m_Ints.pop_front();
    return v;
  }
  float NextFloat() override {
    m_Calls.push_back({'f', 0});
    return TakeReal();
  }
  double NextDouble() override {
    m_Calls.push_back({'d', 0});
    return TakeReal();
  }

  const std::vector<Call>& Calls() const { return m_Calls; }
  std::vector<int> IntBounds() const {
    std::vector<int> bounds;
    for (const auto& c : m_Calls)
      if (c.kind == 'i') bounds.push_back(c.bound);
    return bounds;
  }
  bool Exhausted() const { return m_Ints.empty() && m_Reals.empty(); }

 private:
  float TakeReal() {
    if (m_Reals.empty()) {
      ADD_FAILURE() << "unscripted real draw";
      return 0;
    }
    const float v = m_Reals.front();
    m_Reals.pop_front();
    return v;
  }

  std::deque<int> m_Ints;
  std::deque<float> m_Reals;
  std::vector<Call> m_Calls;
};

inline LocalDateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
  return LocalDateTime{year, month, day, hour, minute, 0};
}

// Spells live in a deque so that catalogue pointers to them stay valid.
class SpellPool {
 public:
  const Data::SpellData* Make(std::string id) {
    m_Spells.emplace_back();
    m_Spells.back().id = std::move(id);
    return &m_Spells.back();
  }

 private:
  std::deque<Data::SpellData> m_Spells;
};

inline Data::StaffItem Staff(const Data::SpellData* spell, int shopPrice = 100) {
  Data::StaffItem staff;
  staff.spell = spell;
  staff.shopPrice = shopPrice;
  return staff;
}

inline Data::ArmorItem Armor(std::string id, Data::ArmorEffect effect = Data::ArmorEffect::Exp, float baseValue = 0,
                             float perEnhancement = 0, int shopPrice = 100) {
  Data::ArmorItem armor;
  armor.id = std::move(id);
  armor.effect = effect;
  armor.baseValue = baseValue;
  armor.perEnhancement = perEnhancement;
  armor.shopPrice = shopPrice;
  return armor;
}

}  // namespace Velmora::Ossward::Progress::Testing
