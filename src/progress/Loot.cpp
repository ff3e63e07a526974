/*
 * Rolls once for each defeated body and appends a random item for each success. Roll takes the
 * base chance from DropChance, works out the item level and leaves the choice of item to Pick.
 * Draws come from the caller's Random in a fixed order, so adding or moving one changes the
 * results that follow.
 */
#include "progress/Loot.h"

#include <algorithm>

#include "progress/ItemPool.h"
#include "progress/Wallet.h"

namespace Velmora::Ossward::Progress {

// Subtracting one keeps a region's last stage inside it: 24 gives 23 / 12 = 1, while 25 gives 2.
int Loot::RegionLevel(int stageNumber) { return stageNumber > 1 ? (stageNumber - 1) / StagesPerRegion : 0; }

void Loot::Roll(const Data::ItemCatalog& catalog, Battle::BattleSimulation::BodyList defeated, int stageNumber,
                const Battle::HeroBonuses& bonuses, Random& random, std::vector<Drop>& into) {
  // The bonuses multiply: drop 0.5 and luck 0.2 give 1.5 * 1.2 = 1.8.
  const float factor = (bonuses.drop + 1.0f) * (bonuses.luck + 1.0f);
  for (const Battle::Combatant* body : defeated) {
    if (body == nullptr) continue;
    const float a = factor * DropChance(catalog, *body);
    const bool soldier = body->Kind == Battle::CombatantKind::Enemy && !body->IsBoss();
    // The cap applies after the bonuses, so they cannot lift a soldier past it.
    const float chance = std::min(a, soldier ? catalog.soldierDropCap : 1.0f);
    // Written as a negated less-than, so a NaN chance drops nothing.
    if (!(random.NextFloat() < chance)) continue;

    // The added one makes the spread inclusive: a spread of 2 draws 0, 1 or 2.
    long long level = body->IsBoss() ? catalog.bossDropEnhancementBonus
                                     : Wallet::DrawBelow(random, SaturatingAdd(catalog.dropEnhancementSpread, 1));
    level += RegionLevel(stageNumber);
    level = std::min<long long>(level, catalog.maxEnhancement);
    if (auto drop = Pick(catalog, random, Wallet::Saturate(level))) into.push_back(std::move(*drop));
  }
}

float Loot::DropChance(const Data::ItemCatalog& catalog, const Battle::Combatant& body) {
  if (body.Kind == Battle::CombatantKind::Base) return catalog.baseDropChance;
  // Tested before stealth, so a stealthy boss keeps the boss chance.
  if (body.IsBoss()) return catalog.bossDropChance;
  if (body.Enemy != nullptr && body.Enemy->stealth) return catalog.specialDropChance;
  return catalog.normalDropChance;
}

std::optional<Drop> Loot::Pick(const Data::ItemCatalog& catalog, Random& random, int enhancement) {
  const auto staffs = StaffsWithSpell(catalog);
  const int armorCount = static_cast<int>(catalog.armor.size());
  const int staffCount = static_cast<int>(staffs.size());
  if (armorCount == 0 && staffCount == 0) return std::nullopt;

  // The share is drawn only when both kinds exist; otherwise the one available is used.
  if (armorCount > 0 && (staffCount == 0 || random.NextFloat() < catalog.armorShare)) {
    const int index = Wallet::DrawBelow(random, armorCount);
    return Drop{Data::ItemKind::Armor, catalog.armor[static_cast<std::size_t>(index)].id, enhancement};
  }
  const int index = Wallet::DrawBelow(random, staffCount);
  return Drop{Data::ItemKind::Staff, staffs[static_cast<std::size_t>(index)]->spell->id, enhancement};
}

}  // namespace Velmora::Ossward::Progress
