#pragma once
// The one saved record of the player's progress, and its JSON form.
//
// The record is plain data: rules change its fields in place and the store
// saves it. The field order below is the member order of the saved file, so
// a new field goes where the file format wants it, not where it reads best.
//
// Entries found in a list (a LevelEntry, an ItemEntry) live inside a
// std::vector: a reference to one is valid only until that list next grows,
// shrinks or is reassigned. Rules therefore hand back uids, ids or copies,
// never a pointer that outlives the call that found it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/ItemKind.h"

namespace Velmora::Ossward::Progress {

// One element of a keyed list. `level` holds whatever integer the list keys
// (a level, a star mask, a counter, a tier).
struct LevelEntry {
  std::string id;
  int level = 0;

  bool operator==(const LevelEntry&) const = default;
};

// One owned item. `id` names the staff's spell or the armour piece.
struct ItemEntry {
  int uid = 0;
  Data::ItemKind kind{};
  std::string id;
  int enhancement = 0;

  bool operator==(const ItemEntry&) const = default;
};

class PlayerProfile {
 public:
  static constexpr int CurrentVersion = 3;
  // The most items the store takes from a file: the bag holds a hundred, so
  // no play comes near, and every screen that lists the bag stays quick for
  // any file the size cap lets through.
  static constexpr std::size_t MaxItems = 10000;

  int version = CurrentVersion;
  int gold = 0;
  int gems = 0;
  int heroLevel = 1;
  int heroExp = 0;
  int highestCleared = 0;
  int bossesDefeated = 0;
  std::vector<LevelEntry> units;
  std::vector<LevelEntry> skills;
  int skillPoints = 0;
  std::vector<std::string> skillOffer;
  bool skillOfferFreeReroll = false;
  std::vector<LevelEntry> stars;
  std::vector<ItemEntry> items;
  std::vector<int> equippedStaffs;
  std::vector<int> equippedArmor;
  bool extraArmorSlot = false;
  int nextItemUid = 1;
  bool noAds = false;
  std::int64_t adGemClaimedTicks = 0;
  std::vector<LevelEntry> totals;
  std::string dailyDate;
  std::vector<LevelEntry> daily;
  int dailyClaimed = 0;
  bool dailyChestClaimed = false;
  int attendanceCount = 0;
  std::string attendanceDate;
  std::vector<LevelEntry> achievementTiers;
  std::vector<LevelEntry> achievementExtraTiers;
  std::vector<std::string> seenEnemies;
  std::vector<std::string> seenItems;
  bool starterKitGiven = false;

  bool operator==(const PlayerProfile&) const = default;

  // Keyed lists: ids compare as exact, case-sensitive strings; the first
  // entry with the id wins and an absent id reads as 0.
  static int Get(const std::vector<LevelEntry>& entries, std::string_view id);
  // Changes the first entry with the id, else appends one. Never removes or
  // reorders entries.
  static void Set(std::vector<LevelEntry>& entries, std::string_view id, int level);
  // Appends `id` unless it is empty or already present.
  static void MarkSeen(std::vector<std::string>& seen, std::string_view id);

  int StoredUnitLevel(std::string_view unitId) const { return Get(units, unitId); }
  void SetUnitLevel(std::string_view unitId, int level) { Set(units, unitId, level); }
  int SkillLevel(std::string_view skillId) const { return Get(skills, skillId); }
  void SetSkillLevel(std::string_view skillId, int level) { Set(skills, skillId, level); }
  // Keyed by the stage number in plain decimal: "7", never "07".
  int StarMask(int stageNumber) const { return Get(stars, std::to_string(stageNumber)); }
  void SetStarMask(int stageNumber, int mask) { Set(stars, std::to_string(stageNumber), mask); }
  // Goal counters keyed by the goal stat's declared name ("Victories", ...).
  int Daily(std::string_view statName) const { return Get(daily, statName); }
  void SetDaily(std::string_view statName, int value) { Set(daily, statName, value); }
  int Total(std::string_view statName) const { return Get(totals, statName); }
  void SetTotal(std::string_view statName, int value) { Set(totals, statName, value); }
  int AchievementTier(std::string_view id) const { return Get(achievementTiers, id); }
  void SetAchievementTier(std::string_view id, int tier) { Set(achievementTiers, id, tier); }
  int AchievementExtraTier(std::string_view id) const { return Get(achievementExtraTiers, id); }
  void SetAchievementExtraTier(std::string_view id, int tier) { Set(achievementExtraTiers, id, tier); }

  // The saved form: every field in declaration order, no whitespace,
  // 64-bit integers exact, item kinds as numbers.
  std::string ToJson() const;
  // Reads the saved form strictly: a wrong type or a number outside its
  // field's range fails the whole read (with `error` naming the member) and
  // leaves `into` unchanged; so does a null inside a list. Members may come
  // in any order and unknown ones are skipped; a missing or null member
  // keeps the new-profile value,
  // except `version`, which reads as 0 so that a file too old to carry it
  // is migrated.
  static bool FromJson(std::string_view text, PlayerProfile& into, std::string& error);
};

template <class V>
void VisitFields(LevelEntry& e, V& v) {
  v("id", e.id);
  v("level", e.level);
}

template <class V>
void VisitFields(ItemEntry& e, V& v) {
  v("uid", e.uid);
  v("kind", e.kind);
  v("id", e.id);
  v("enhancement", e.enhancement);
}

template <class V>
void VisitFields(PlayerProfile& p, V& v) {
  v("version", p.version);
  v("gold", p.gold);
  v("gems", p.gems);
  v("heroLevel", p.heroLevel);
  v("heroExp", p.heroExp);
  v("highestCleared", p.highestCleared);
  v("bossesDefeated", p.bossesDefeated);
  v("units", p.units);
  v("skills", p.skills);
  v("skillPoints", p.skillPoints);
  v("skillOffer", p.skillOffer);
  v("skillOfferFreeReroll", p.skillOfferFreeReroll);
  v("stars", p.stars);
  v("items", p.items);
  v("equippedStaffs", p.equippedStaffs);
  v("equippedArmor", p.equippedArmor);
  v("extraArmorSlot", p.extraArmorSlot);
  v("nextItemUid", p.nextItemUid);
  v("noAds", p.noAds);
  v("adGemClaimedTicks", p.adGemClaimedTicks);
  v("totals", p.totals);
  v("dailyDate", p.dailyDate);
  v("daily", p.daily);
  v("dailyClaimed", p.dailyClaimed);
  v("dailyChestClaimed", p.dailyChestClaimed);
  v("attendanceCount", p.attendanceCount);
  v("attendanceDate", p.attendanceDate);
  v("achievementTiers", p.achievementTiers);
  v("achievementExtraTiers", p.achievementExtraTiers);
  v("seenEnemies", p.seenEnemies);
  v("seenItems", p.seenItems);
  v("starterKitGiven", p.starterKitGiven);
}

}  // namespace Velmora::Ossward::Progress
