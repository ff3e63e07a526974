/*
 * Defines the hero skill records, the effects they can have and the catalogue that holds them. A
 * skill names one effect and an amount per level, and EnumNames supplies the spelling of effects
 * in content files.
 */
#pragma once
// The Revenant's learnable skills: one asset, named "HeroSkills".

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Ossward::Data {

// The order must match the name list below, as a number is turned into a name by position.
enum class HeroSkillEffect {
  Exp,
  Gold,
  Drop,
  HeroHp,
  HeroRegen,
  HeroMoveSpeed,
  HeroDefense,
  ManaMax,
  ManaRegen,
  ManaCost,
  SoulRegen,
  SoulMax,
  SummonCooldown,
  StaffEnhancement,
  ArmorEnhancement,
  AuraAttack,
  AuraMoveSpeed,
  AuraDefense,
  AuraSkillChance,
  AuraRegen,
  AuraAttackSpeed,
  AuraRadius,
  AuraBerserk,
};

// The argument's value is ignored; its type picks the overload. The array is static, so the
// returned span stays valid after the call. Its 23 entries also set the range check when content
// is read: 0 to 22 pass.
inline std::span<const std::string_view> EnumNames(HeroSkillEffect) {
  static constexpr std::string_view names[] = {"Exp",
                                               "Gold",
                                               "Drop",
                                               "HeroHp",
                                               "HeroRegen",
                                               "HeroMoveSpeed",
                                               "HeroDefense",
                                               "ManaMax",
                                               "ManaRegen",
                                               "ManaCost",
                                               "SoulRegen",
                                               "SoulMax",
                                               "SummonCooldown",
                                               "StaffEnhancement",
                                               "ArmorEnhancement",
                                               "AuraAttack",
                                               "AuraMoveSpeed",
                                               "AuraDefense",
                                               "AuraSkillChance",
                                               "AuraRegen",
                                               "AuraAttackSpeed",
                                               "AuraRadius",
                                               "AuraBerserk"};
  return names;
}

struct HeroSkill {
  std::string id;
  HeroSkillEffect effect = HeroSkillEffect::Exp;
  int maxLevel = 5;
  float perLevel = 0;  // a fraction for percentages (0.05 = 5%), else a flat amount
  bool aura = false;   // shown under the aura heading; the rules treat both kinds alike

  // An id of "might" gives the text key skill.might.name, so changing an id also changes its text
  // keys.
  std::string NameKey() const { return "skill." + id + ".name"; }
  std::string DescriptionKey() const { return "skill." + id + ".desc"; }
};

struct HeroSkillCatalog {
  int offerCount = 3;       // at least 1
  int rerollGemCost = 5;    // at least 0
  int resetGemCost = 1000;  // at least 0
  std::vector<HeroSkill> skills;

  // Returns the first match in list order, so a later duplicate id is never found, and null for an
  // unknown id. The pointer refers into the skills vector and stops being valid if that vector
  // reallocates.
  const HeroSkill* Find(std::string_view id) const {
    for (const HeroSkill& s : skills)
      if (s.id == id) return &s;
    return nullptr;
  }
};

}  // namespace Velmora::Ossward::Data
