#pragma once
// The scripted player of the battle tools: it owns every unit of the menu
// catalogue at one level and the starter staffs, and plays each frame as a
// busy player would (see battle_sim's usage for the strategies). battle_sim
// and the offline mix renderer share it, so a stage and seed are the same
// battle in both.

#include <cstddef>
#include <string_view>
#include <vector>

#include "battle/BattleSimulation.h"
#include "data/ContentLoader.h"

namespace Velmora::Ossward::Tools {

enum class Strategy { Cheapest, Dearest, Idle };

// "cheapest", "dearest" or "idle"; false for anything else.
bool ParseStrategy(std::string_view name, Strategy& out);
const char* StrategyName(Strategy strategy);

class ScriptedPlayer {
 public:
  // units: the first N of the army (0: all of it); enhance: the staffs'
  // enhancement, so a spell's enhancement rule shows in the tools' tables.
  ScriptedPlayer(const Data::GameContent& content, Strategy strategy, int level, int units, int enhance = 0);

  // The player's moves before the simulation's next step.
  void Command(Battle::BattleSimulation& sim);

 private:
  Strategy m_Strategy;
  int m_Level;
  int m_Enhance;
  std::vector<const Data::UnitData*> m_Units;
  std::vector<const Data::SpellData*> m_Staffs;
  std::size_t m_NextStaff = 0;
  int m_Lane = 0;
};

}  // namespace Velmora::Ossward::Tools
