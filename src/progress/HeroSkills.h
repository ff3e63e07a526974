#pragma once
// Hero skills: points become learned levels through offers of a few random
// skills that are not maxed yet. Every new offer comes with one free
// reroll; later rerolls and a full reset cost gems. At battle start the
// learned levels are summed into the hero's bonuses.
//
// A refused rule changes nothing, and each Can... refuses exactly what its
// rule refuses.

#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "common/Random.h"
#include "data/HeroSkillCatalog.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Progress {

class HeroSkills {
 public:
  static bool IsMaxed(const PlayerProfile& profile, const Data::HeroSkill& skill);
  static void EnsureOffer(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random);
  // Appends up to offerCount ids; skills in `avoid` come only when the
  // others run out. Does not empty the offer.
  static void Draw(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random,
                   const std::vector<std::string>* avoid);
  static void Take(PlayerProfile& profile, int count, Random& random);

  static int RerollCost(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog);
  static bool CanReroll(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog);
  static bool Reroll(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random);
  static bool CanLearn(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, std::string_view skillId);
  static bool Learn(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, std::string_view skillId,
                    Random& random);
  static int LearnedLevels(const PlayerProfile& profile);
  static bool CanReset(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog);
  static bool Reset(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random);

  // All zeros without a catalogue.
  static Battle::HeroBonuses Bonuses(const PlayerProfile& profile, const Data::HeroSkillCatalog* catalog);
  static void Add(Battle::HeroBonuses& bonuses, Data::HeroSkillEffect effect, float value);

 private:
  // Scratch list reused by every draw; emptied at the start of each pass.
  static inline std::vector<const Data::HeroSkill*> s_Candidates;
};

}  // namespace Velmora::Ossward::Progress
