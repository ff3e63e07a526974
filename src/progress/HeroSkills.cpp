/*
 * Fills, rerolls and uses up the skill offer, and sums learned levels into battle bonuses.
 * EnsureOffer and Reroll fill the offer through Draw, which collects candidates in the static
 * s_Candidates and lets Take move random ones into profile.skillOffer; Learn and Reset empty the
 * offer and go through EnsureOffer. Draw appends, so its callers pass an empty offer, and since
 * the scratch list is shared, two draws must not run at once. Bonuses stands apart: it only reads
 * levels and has Add route each effect to its field.
 */
#include "progress/HeroSkills.h"

#include <algorithm>

#include "common/Numeric.h"
#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

namespace {

bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Null means the effect has no float field. Add handles the two enhancement effects before asking
// here, so a new effect without a case would add nothing, and do so silently.
float* RealField(Battle::HeroBonuses& b, Data::HeroSkillEffect effect) {
  using E = Data::HeroSkillEffect;
  switch (effect) {
    case E::Exp: return &b.exp;
    case E::Gold: return &b.gold;
    case E::Drop: return &b.drop;
    case E::HeroHp: return &b.heroHp;
    case E::HeroRegen: return &b.heroRegen;
    case E::HeroMoveSpeed: return &b.heroMoveSpeed;
    case E::HeroDefense: return &b.heroDamageReduction;
    case E::ManaMax: return &b.manaMax;
    case E::ManaRegen: return &b.manaRegen;
    case E::ManaCost: return &b.manaCostReduction;
    case E::SoulRegen: return &b.soulRegen;
    case E::SoulMax: return &b.soulMax;
    case E::SummonCooldown: return &b.summonCooldownReduction;
    case E::AuraAttack: return &b.auraAttack;
    case E::AuraMoveSpeed: return &b.auraMoveSpeed;
    case E::AuraDefense: return &b.auraDamageReduction;
    case E::AuraSkillChance: return &b.auraSkillChance;
    case E::AuraRegen: return &b.auraRegen;
    case E::AuraAttackSpeed: return &b.auraAttackSpeed;
    case E::AuraRadius: return &b.auraRadius;
    case E::AuraBerserk: return &b.auraBerserk;
    default: return nullptr;
  }
}

}  // namespace

bool HeroSkills::IsMaxed(const PlayerProfile& profile, const Data::HeroSkill& skill) {
  return profile.SkillLevel(skill.id) >= skill.maxLevel;
}

void HeroSkills::EnsureOffer(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random) {
  // A standing offer is kept, so repeated calls neither redraw it nor grant another free reroll.
  if (profile.skillPoints <= 0 || !profile.skillOffer.empty()) return;
  Draw(profile, catalog, random, nullptr);
  // Set even when every skill is maxed and the offer stays empty; CanReroll then still refuses,
  // because it needs an offer.
  profile.skillOfferFreeReroll = true;
}

void HeroSkills::Draw(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random,
                      const std::vector<std::string>* avoid) {
  s_Candidates.clear();
  for (const auto& skill : catalog.skills)
    if (!IsMaxed(profile, skill) && (avoid == nullptr || !Contains(*avoid, skill.id))) s_Candidates.push_back(&skill);
  Take(profile, catalog.offerCount, random);

  // Avoided skills only fill the gap. With offerCount 3 and four skills not maxed, three of them
  // avoided, the first pass offers the one other skill and this pass adds two of the old three.
  if (avoid != nullptr && static_cast<int>(profile.skillOffer.size()) < catalog.offerCount) {
    s_Candidates.clear();
    for (const auto& skill : catalog.skills)
      if (!IsMaxed(profile, skill) && Contains(*avoid, skill.id)) s_Candidates.push_back(&skill);
    Take(profile, catalog.offerCount, random);
  }
  // The entries point into the catalogue, so none are kept past the draw.
  s_Candidates.clear();
}

void HeroSkills::Take(PlayerProfile& profile, int count, Random& random) {
  while (static_cast<int>(profile.skillOffer.size()) < count && !s_Candidates.empty()) {
    const int size = static_cast<int>(s_Candidates.size());
    const int index = Wallet::DrawBelow(random, size);
    profile.skillOffer.push_back(s_Candidates[static_cast<std::size_t>(index)]->id);
    // Removing the pick keeps a skill from being offered twice. When candidates run out the loop
    // ends early, so an offer can be shorter than count.
    s_Candidates.erase(s_Candidates.begin() + index);
  }
}

int HeroSkills::RerollCost(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog) {
  return profile.skillOfferFreeReroll ? 0 : catalog.rerollGemCost;
}

bool HeroSkills::CanReroll(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog) {
  return profile.skillPoints > 0 && !profile.skillOffer.empty() && profile.gems >= RerollCost(profile, catalog);
}

bool HeroSkills::Reroll(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random) {
  if (!CanReroll(profile, catalog)) return false;
  // Must come before the free flag is dropped below, because RerollCost reads it.
  Wallet::Spend(profile.gems, RerollCost(profile, catalog));
  const std::vector<std::string> avoid = std::move(profile.skillOffer);
  // A moved-from vector has no guaranteed content, and Draw would append to whatever was left.
  profile.skillOffer.clear();
  Draw(profile, catalog, random, &avoid);
  profile.skillOfferFreeReroll = false;
  return true;
}

bool HeroSkills::CanLearn(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog,
                          std::string_view skillId) {
  if (profile.skillPoints <= 0) return false;
  const Data::HeroSkill* skill = catalog.Find(skillId);
  if (skill == nullptr || !Contains(profile.skillOffer, skillId)) return false;
  // The offer is a stored list of ids, so the level is checked again here rather than relying on
  // the check made at the draw.
  return !IsMaxed(profile, *skill);
}

bool HeroSkills::Learn(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, std::string_view skillId,
                       Random& random) {
  if (!CanLearn(profile, catalog, skillId)) return false;
  profile.SetSkillLevel(skillId, SaturatingAdd(profile.SkillLevel(skillId), 1));
  profile.skillPoints -= 1;
  // Learning one skill discards the whole offer. EnsureOffer needs it empty and the point already
  // deducted, so spending the last point brings no new offer. skillId may view a string inside the
  // offer and must not be used after this.
  profile.skillOffer.clear();
  EnsureOffer(profile, catalog, random);
  return true;
}

int HeroSkills::LearnedLevels(const PlayerProfile& profile) {
  int sum = 0;
  for (const auto& entry : profile.skills) sum = SaturatingAdd(sum, entry.level);
  return sum;
}

bool HeroSkills::CanReset(const PlayerProfile& profile, const Data::HeroSkillCatalog& catalog) {
  return LearnedLevels(profile) > 0 && profile.gems >= catalog.resetGemCost;
}

bool HeroSkills::Reset(PlayerProfile& profile, const Data::HeroSkillCatalog& catalog, Random& random) {
  if (!CanReset(profile, catalog)) return false;
  Wallet::Spend(profile.gems, catalog.resetGemCost);
  // Each level cost one point in Learn, so the sum is the refund: levels 3 and 2 give back 5. It
  // must be read before the skills are cleared.
  Wallet::Earn(profile.skillPoints, LearnedLevels(profile));
  profile.skills.clear();
  profile.skillOffer.clear();
  EnsureOffer(profile, catalog, random);
  return true;
}

Battle::HeroBonuses HeroSkills::Bonuses(const PlayerProfile& profile, const Data::HeroSkillCatalog* catalog) {
  Battle::HeroBonuses bonuses;
  if (catalog == nullptr) return bonuses;
  for (const auto& skill : catalog->skills) {
    // A stored level above the maximum earns nothing extra: level 7 with maxLevel 5 counts as 5.
    const int level = std::min(profile.SkillLevel(skill.id), skill.maxLevel);
    if (level > 0) Add(bonuses, skill.effect, skill.perLevel * static_cast<float>(level));
  }
  return bonuses;
}

void HeroSkills::Add(Battle::HeroBonuses& bonuses, Data::HeroSkillEffect effect, float value) {
  switch (effect) {
    case Data::HeroSkillEffect::StaffEnhancement:
      // Converted to a whole number per skill, so fractions do not add up across skills: two
      // skills worth 1.5 each add 1 and 1, not 3.
      bonuses.staffEnhancement = SaturatingAdd(bonuses.staffEnhancement, TruncToInt(value));
      return;
    case Data::HeroSkillEffect::ArmorEnhancement:
      bonuses.armorEnhancement = SaturatingAdd(bonuses.armorEnhancement, TruncToInt(value));
      return;
    default:
      if (float* field = RealField(bonuses, effect)) *field += value;
  }
}

}  // namespace Velmora::Ossward::Progress
