/*
 * Describes each content record once, as a VisitFields overload that hands a visitor every listed
 * JSON key together with a reference to the matching field. ReadContent fills a record through
 * Json::FromValue, then walks it again with EnumRangeVisitor to refuse enumeration numbers that
 * have no name. UnknownMembers walks the same lists beside a raw document and returns the keys
 * that no field claimed. Pointers to shared assets go through their own JsonEncode and JsonDecode
 * overloads, so a walk stops at a reference instead of entering the asset behind it.
 */
#pragma once
// How content records are written in JSON: every field under its own name,
// enumerations by name, and references to other assets by asset name,
// resolved through the asset database to the one shared instance of that
// asset. The type headers stay free of this so that the battle rules never
// see the runtime.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/ArtCatalog.h"
#include "data/BattleConfig.h"
#include "data/EnemyData.h"
#include "data/GoalsConfig.h"
#include "data/HeroSkillCatalog.h"
#include "data/ItemCatalog.h"
#include "data/MenuCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/ShopConfig.h"
#include "data/SpellData.h"
#include "data/StageCatalog.h"
#include "data/StageData.h"
#include "data/UnitData.h"
#include "engine/core/Json.h"

namespace Velmora::Ossward::Data {

namespace Json = Engine::Json;

// Content is always read and written with enumerations by name.
inline constexpr Json::Options ContentJsonOptions{Json::EnumStyle::Name};

// ---- references -------------------------------------------------------------

// The asset name under which a referenced instance is written. Units, enemies
// and spells are stored under their id, stages under StageAssetName(number).
std::string StageAssetName(int number);

// Writing the name instead of the contents also keeps encoding finite: an enemy's summons may
// point at that very enemy.
void JsonEncode(Json::Value& out, const UnitData* const& ref, const Json::Writer&);
void JsonEncode(Json::Value& out, const EnemyData* const& ref, const Json::Writer&);
void JsonEncode(Json::Value& out, const SpellData* const& ref, const Json::Writer&);
void JsonEncode(Json::Value& out, const StageData* const& ref, const Json::Writer&);
void JsonEncode(Json::Value& out, const GoalsConfig* const& ref, const Json::Writer&);
void JsonEncode(Json::Value& out, const ItemCatalog* const& ref, const Json::Writer&);
// The pointer is taken by reference so that decoding can set the field in place. The path says
// where in the document the reference stands, for use in messages.
bool JsonDecode(const Json::Value& in, const UnitData*& ref, Json::Reader& r, const std::string& path);
bool JsonDecode(const Json::Value& in, const EnemyData*& ref, Json::Reader& r, const std::string& path);
bool JsonDecode(const Json::Value& in, const SpellData*& ref, Json::Reader& r, const std::string& path);
bool JsonDecode(const Json::Value& in, const StageData*& ref, Json::Reader& r, const std::string& path);
bool JsonDecode(const Json::Value& in, const GoalsConfig*& ref, Json::Reader& r, const std::string& path);
bool JsonDecode(const Json::Value& in, const ItemCatalog*& ref, Json::Reader& r, const std::string& path);

// ---- records ---------------------------------------------------------------

template <class V>
void VisitFields(BattleConfig& c, V& v) {
  // The key strings are the file format: after a rename here, files with the old key leave the
  // field at its default, and UnknownMembers lists that key. A field added to the struct needs a
  // line here too, or neither reading nor the two visitors below will know of it.
  v("stageLength", c.stageLength);
  v("heroHp", c.heroHp);
  v("heroMoveSpeed", c.heroMoveSpeed);
  v("auraRadius", c.auraRadius);
  v("spellCooldown", c.spellCooldown);
  v("soulStart", c.soulStart);
  v("soulMax", c.soulMax);
  v("soulPerSecond", c.soulPerSecond);
  v("manaStart", c.manaStart);
  v("manaMax", c.manaMax);
  v("manaPerSecond", c.manaPerSecond);
  v("enemyBaseHpStage1", c.enemyBaseHpStage1);
  v("enemyBaseHpGrowth", c.enemyBaseHpGrowth);
  v("threatPerSecondFirst", c.threatPerSecondFirst);
  v("threatPerSecondLast", c.threatPerSecondLast);
  v("specialWaveBaseHpRatio", c.specialWaveBaseHpRatio);
  v("specialWaveSeconds", c.specialWaveSeconds);
  v("hellWaveInterval", c.hellWaveInterval);
  v("hellWaveSize", c.hellWaveSize);
  v("auraAttackBonus", c.auraAttackBonus);
  v("auraMoveSpeedBonus", c.auraMoveSpeedBonus);
  v("auraSkillChanceBonus", c.auraSkillChanceBonus);
  v("auraDamageReduction", c.auraDamageReduction);
  v("staffPowerPerEnhancement", c.staffPowerPerEnhancement);
  v("cartStopSeconds", c.cartStopSeconds);
  v("cartGoalDistance", c.cartGoalDistance);
  v("destinyCardInterval", c.destinyCardInterval);
  v("destinyMaxCards", c.destinyMaxCards);
  v("destinyStartCards", c.destinyStartCards);
  v("destinySpellShare", c.destinySpellShare);
  v("graveyardRallyMana", c.graveyardRallyMana);
  v("stunSeconds", c.stunSeconds);
  v("knockbackDistance", c.knockbackDistance);
  v("bossCrowdControlScale", c.bossCrowdControlScale);
}

template <class V>
void VisitFields(UnitData& u, V& v) {
  // The id is also the asset name under which other records refer to this unit, so changing it
  // breaks those references.
  v("id", u.id);
  v("unlockGold", u.unlockGold);
  v("soulCost", u.soulCost);
  v("summonCooldown", u.summonCooldown);
  v("upgradeMultiplier", u.upgradeMultiplier);
  v("hpLv1", u.hpLv1);
  v("attackLv1", u.attackLv1);
  v("attackInterval", u.attackInterval);
  v("attackIntervalJitter", u.attackIntervalJitter);
  v("moveSpeed", u.moveSpeed);
  v("range", u.range);
  // Enumerations are stored by name, but the reader lets a number through as well;
  // EnumRangeVisitor checks that number after the read.
  v("attackStyle", u.attackStyle);
  v("targetStyle", u.targetStyle);
  v("areaRadius", u.areaRadius);
  v("skill", u.skill);
  v("skillChance", u.skillChance);
  v("skillDamageMultiplier", u.skillDamageMultiplier);
  v("skillStunSeconds", u.skillStunSeconds);
  v("skillKnockback", u.skillKnockback);
  v("skillRadius", u.skillRadius);
  v("skillCount", u.skillCount);
  v("skillNeedsAura", u.skillNeedsAura);
}

template <class V>
void VisitFields(EnemyData& e, V& v) {
  v("id", e.id);
  v("hp", e.hp);
  v("attack", e.attack);
  v("attackInterval", e.attackInterval);
  v("attackIntervalJitter", e.attackIntervalJitter);
  v("moveSpeed", e.moveSpeed);
  v("range", e.range);
  v("attackStyle", e.attackStyle);
  v("targetStyle", e.targetStyle);
  v("areaRadius", e.areaRadius);
  v("threat", e.threat);
  v("stealth", e.stealth);
  v("stealthDelay", e.stealthDelay);
  v("isBoss", e.isBoss);
  // A reference to another enemy, held as an asset name in the file and as a shared instance in
  // memory.
  v("summons", e.summons);
  v("summonInterval", e.summonInterval);
  v("summonCount", e.summonCount);
  v("pattern", e.pattern);
  v("patternInterval", e.patternInterval);
  v("patternChance", e.patternChance);
  v("patternRadius", e.patternRadius);
  v("patternValue", e.patternValue);
  v("patternSeconds", e.patternSeconds);
}

template <class V>
void VisitFields(SpellData& s, V& v) {
  v("id", s.id);
  v("kind", s.kind);
  v("manaCost", s.manaCost);
  v("damage", s.damage);
  v("damageMin", s.damageMin);
  v("amount", s.amount);
  v("maxTargets", s.maxTargets);
  v("range", s.range);
  v("radius", s.radius);
  v("duration", s.duration);
  v("knockback", s.knockback);
  v("killChance", s.killChance);
  v("extraTargetEvery", s.extraTargetEvery);
  v("killChancePerEnhancement", s.killChancePerEnhancement);
  v("killChanceMax", s.killChanceMax);
}

template <class V>
void VisitFields(StageData::Spawn& s, V& v) {
  // Visited once per element of a stage's spawns, so a message about the second entry carries a
  // path such as spawns[1].enemy.
  v("enemy", s.enemy);
  v("weight", s.weight);
}

template <class V>
void VisitFields(StageMission& m, V& v) {
  v("type", m.type);
  v("value", m.value);
  v("unit", m.unit);
}

template <class V>
void VisitFields(StageData& s, V& v) {
  v("number", s.number);
  // Lists of records need no code of their own: the element type's VisitFields is applied to each
  // entry, here the Spawn overload above, and StageMission's for missions.
  v("spawns", s.spawns);
  v("boss", s.boss);
  v("threatScale", s.threatScale);
  v("missions", s.missions);
  v("mood", s.mood);
  v("mode", s.mode);
  v("timeLimit", s.timeLimit);
  v("cartHp", s.cartHp);
  v("cartSpeed", s.cartSpeed);
  v("destinyUnits", s.destinyUnits);
  v("destinySpells", s.destinySpells);
  v("graveyardLanes", s.graveyardLanes);
  v("graveyardLaneLength", s.graveyardLaneLength);
  v("graveyardPoints", s.graveyardPoints);
}

template <class V>
void VisitFields(StageCatalog& c, V& v) {
  v("stages", c.stages);
  v("unlockAllForTesting", c.unlockAllForTesting);
}

template <class V>
void VisitFields(StaffItem& s, V& v) {
  // The spell reference is the staff's only identity in the file; there is no id key to write
  // beside it.
  v("spell", s.spell);
  v("shopPrice", s.shopPrice);
  v("soldInShop", s.soldInShop);
}

template <class V>
void VisitFields(ArmorItem& a, V& v) {
  v("id", a.id);
  v("effect", a.effect);
  v("baseValue", a.baseValue);
  v("perEnhancement", a.perEnhancement);
  v("shopPrice", a.shopPrice);
  v("soldInShop", a.soldInShop);
}

template <class V>
void VisitFields(ItemCatalog& c, V& v) {
  v("staffs", c.staffs);
  v("armor", c.armor);
  // A list of references: each element is a spell's asset name, and the list order is the order of
  // equipping.
  v("starterStaffs", c.starterStaffs);
  v("inventorySize", c.inventorySize);
  v("staffSlots", c.staffSlots);
  v("armorSlots", c.armorSlots);
  v("extraArmorSlotGems", c.extraArmorSlotGems);
  v("sellRatio", c.sellRatio);
  v("maxEnhancement", c.maxEnhancement);
  v("enhancementCapBase", c.enhancementCapBase);
  v("enhancementCapPerBoss", c.enhancementCapPerBoss);
  v("shopMaxEnhancement", c.shopMaxEnhancement);
  v("normalDropChance", c.normalDropChance);
  v("specialDropChance", c.specialDropChance);
  v("baseDropChance", c.baseDropChance);
  v("bossDropChance", c.bossDropChance);
  v("soldierDropCap", c.soldierDropCap);
  v("armorShare", c.armorShare);
  v("dropEnhancementSpread", c.dropEnhancementSpread);
  v("bossDropEnhancementBonus", c.bossDropEnhancementBonus);
}

template <class V>
void VisitFields(HeroSkill& s, V& v) {
  v("id", s.id);
  v("effect", s.effect);
  v("maxLevel", s.maxLevel);
  v("perLevel", s.perLevel);
  v("aura", s.aura);
}

template <class V>
void VisitFields(HeroSkillCatalog& c, V& v) {
  v("offerCount", c.offerCount);
  v("rerollGemCost", c.rerollGemCost);
  v("resetGemCost", c.resetGemCost);
  v("skills", c.skills);
}

template <class V>
void VisitFields(ProgressionConfig& c, V& v) {
  v("killGoldPerHp", c.killGoldPerHp);
  v("clearGoldPerStage", c.clearGoldPerStage);
  v("killExpPerHp", c.killExpPerHp);
  v("clearExpBonus", c.clearExpBonus);
  v("expCurveBase", c.expCurveBase);
  v("expCurveDivisor", c.expCurveDivisor);
  v("maxHeroLevel", c.maxHeroLevel);
  v("replayRewardRatio", c.replayRewardRatio);
  v("bossFirstClearGems", c.bossFirstClearGems);
  v("threeStarGems", c.threeStarGems);
}

template <class V>
void VisitFields(GoalReward& g, V& v) {
  v("gold", g.gold);
  v("gems", g.gems);
}

template <class V>
void VisitFields(GoalsConfig::DailyMission& m, V& v) {
  v("id", m.id);
  v("stat", m.stat);
  v("target", m.target);
  v("reward", m.reward);
  v("icon", m.icon);
}

template <class V>
void VisitFields(GoalsConfig::Achievement& a, V& v) {
  v("id", a.id);
  v("stat", a.stat);
  v("icon", a.icon);
  // Targets and rewards are parallel lists, matched by position: the reward at index 0 belongs to
  // the threshold at index 0, so entries must be added to or removed from both together.
  v("targets", a.targets);
  v("rewards", a.rewards);
}

template <class V>
void VisitFields(GoalsConfig& c, V& v) {
  v("attendance", c.attendance);
  v("daily", c.daily);
  v("dailyChest", c.dailyChest);
  v("achievements", c.achievements);
}

template <class V>
void VisitFields(ShopConfig::GemPack& p, V& v) {
  v("id", p.id);
  v("gems", p.gems);
  v("priceKrw", p.priceKrw);
  v("priceUsd", p.priceUsd);
}

template <class V>
void VisitFields(ShopConfig::GoldPack& p, V& v) {
  v("gems", p.gems);
  v("clearGoldMultiple", p.clearGoldMultiple);
}

template <class V>
void VisitFields(ShopConfig& c, V& v) {
  v("gachaOneGems", c.gachaOneGems);
  v("gachaTenGems", c.gachaTenGems);
  v("gemPacks", c.gemPacks);
  v("noAdsPriceKrw", c.noAdsPriceKrw);
  v("noAdsPriceUsd", c.noAdsPriceUsd);
  v("goldPacks", c.goldPacks);
}

template <class V>
void VisitFields(MenuCatalog& c, V& v) {
  v("goals", c.goals);
  v("items", c.items);
  v("units", c.units);
  v("enemies", c.enemies);
}

template <class V>
void VisitFields(PixelRect& r, V& v) {
  v("x", r.x);
  v("y", r.y);
  v("width", r.width);
  v("height", r.height);
}

template <class V>
void VisitFields(WorldRect& r, V& v) {
  // The keys match those of PixelRect, but the overload is picked by type, so either rectangle can
  // change its keys without touching the other.
  v("x", r.x);
  v("y", r.y);
  v("width", r.width);
  v("height", r.height);
}

template <class V>
void VisitFields(SpriteVector& p, V& v) {
  v("x", p.x);
  v("y", p.y);
}

template <class V>
void VisitFields(SpriteBorder& b, V& v) {
  v("left", b.left);
  v("bottom", b.bottom);
  v("right", b.right);
  v("top", b.top);
}

template <class V>
void VisitFields(SpriteEntry& s, V& v) {
  v("name", s.name);
  v("image", s.image);
  // A nested record extends the path by one step, so a bad width in the first sprite is reported
  // under sprites[0].rect.width.
  v("rect", s.rect);
  v("pivot", s.pivot);
  v("ppu", s.ppu);
  v("border", s.border);
}

template <class V>
void VisitFields(ArtCatalog::Part& p, V& v) {
  v("name", p.name);
  v("sprite", p.sprite);
  v("position", p.position);
  v("order", p.order);
}

template <class V>
void VisitFields(ArtCatalog::Rig& r, V& v) {
  v("id", r.id);
  v("parts", r.parts);
  v("bounds", r.bounds);
}

template <class V>
void VisitFields(ArtCatalog& c, V& v) {
  v("rigs", c.rigs);
  v("sprites", c.sprites);
}

// ---- reading ---------------------------------------------------------------

namespace Detail {

// Marks the types that have a field list to walk. Both visitors pair it with a test for a custom
// codec, because such a type defines its own JSON form and its fields need not appear as members.
template <class T>
concept ContentRecord = Json::IsRecord<T>;

// Finds the first enumeration field of a read record whose number names no
// member: the reader takes any number, and a rule meeting such a value would
// quietly do nothing.
class EnumRangeVisitor {
 public:
  // The path is copied but the error is held by reference, so the string must outlive the visitor.
  // Nested visitors are given the same string.
  EnumRangeVisitor(std::string path, std::string& error) : m_Path(std::move(path)), m_Error(error) {}

  // Called by VisitFields once per listed field, with the value already read.
  template <class T>
  void operator()(std::string_view name, T& field) {
    Check(field, Json::Reader::Join(m_Path, name));
  }

 private:
  template <class T>
  void Check(T& value, const std::string& path) {
    // The first fault wins: once the message is set, the remaining fields, elements and nested
    // records are passed over, so the message names the earliest fault in visiting order.
    if (!m_Error.empty()) return;
    if constexpr (Json::HasEnumNames<T>) {
      const auto number = static_cast<long long>(value);
      // Valid numbers run from 0 to one below the count of names, which holds only while
      // enumerators are numbered from 0 without gaps and each has a name. GoalStat has seven
      // names, so 6 passes, while 7 and -1 are refused.
      if (number < 0 || number >= static_cast<long long>(EnumNames(value).size()))
        m_Error = "member \"" + path + "\" names no known value: " + std::to_string(number);
    } else if constexpr (Json::IsVector<T>::value) {
      // Elements go back through Check, so lists of enumerations and lists of records are both
      // covered. For elements such as plain integers no branch applies and nothing happens.
      for (std::size_t i = 0; i < value.size(); ++i) Check(value[i], path + "[" + std::to_string(i) + "]");
    } else if constexpr (Json::IsOptional<T>::value) {
      // An empty optional has nothing to check. A filled one keeps the path unchanged, since the
      // document has no extra level for it.
      if (value) Check(*value, path);
    } else if constexpr (ContentRecord<T> && !Json::HasCustomCodec<T>) {
      // Passing m_Error on makes a fault found deep inside stop the outer walk too.
      EnumRangeVisitor inner(path, m_Error);
      VisitFields(value, inner);
    }
  }

  std::string m_Path;
  std::string& m_Error;
};

}  // namespace Detail

// Reads a content record from a parsed document: missing members keep their
// defaults, references load their assets. False with a message naming the
// member on failure, also when an enumeration is written as a number that
// names none of its members.
template <class T>
bool ReadContent(const Json::Value& document, T& into, std::string& error) {
  // Reading must come first, because the range check below looks at the values in the record, not
  // at the document.
  auto result = Json::FromValue(document, into, ContentJsonOptions);
  if (!result) {
    error = result.message;
    return false;
  }
  // Collected apart from the caller's string, so error is written only on failure. The visitor
  // also needs it to start empty, or it would skip every check.
  std::string outOfRange;
  Detail::EnumRangeVisitor check({}, outOfRange);
  VisitFields(into, check);
  if (!outOfRange.empty()) {
    error = std::move(outOfRange);
    // The record has already been filled at this point; a caller must go by the return value and
    // not use its contents after false.
    return false;
  }
  return true;
}

// Members of a document that no field of the record reads (a misspelt field
// would otherwise silently keep its default), as "path.member" strings.
namespace Detail {

// Works in two steps: VisitFields records the known keys and descends into those present, then
// ReportRest lists the others. Calling ReportRest first would report every key of the object.
class UnknownMemberVisitor {
 public:
  UnknownMemberVisitor(const Json::Value& object, std::string path, std::vector<std::string>& out)
      : m_Object(object), m_Path(std::move(path)), m_Out(out) {}

  template <class T>
  void operator()(std::string_view name, T& field) {
    // Noted as known before the lookup, whether or not the document has it. A missing member is no
    // problem here, as it simply keeps its default.
    m_Known.insert(std::string(name));
    auto it = m_Object.find(std::string(name));
    if (it == m_Object.end()) return;
    Descend(*it, field, Json::Reader::Join(m_Path, name));
  }

  void ReportRest() {
    for (auto it = m_Object.begin(); it != m_Object.end(); ++it)
      if (!m_Known.count(it.key())) m_Out.push_back(Json::Reader::Join(m_Path, it.key()));
  }

 private:
  // The field argument serves only to select the type T; what is inspected is the JSON value. A
  // reference is not followed, so the asset it names has to be checked through its own document.
  template <class T>
  void Descend(const Json::Value& value, T&, const std::string& path) {
    if constexpr (Json::IsVector<T>::value) {
      // Only member names are judged here, so a value of the wrong shape adds nothing to the list.
      if (!value.is_array()) return;
      for (std::size_t i = 0; i < value.size(); ++i) {
        // The document's array sets the number of rounds, since the matching vector in a
        // default-built record is usually empty. A blank element stands in to carry the type.
        typename T::value_type item{};
        Descend(value[i], item, path + "[" + std::to_string(i) + "]");
      }
    } else if constexpr (Json::IsOptional<T>::value) {
      // The optional in a blank record may be empty, so a blank value is made instead of
      // dereferencing it. A null in the document ends at the object test below.
      typename T::value_type item{};
      Descend(value, item, path);
    } else if constexpr (ContentRecord<T> && !Json::HasCustomCodec<T>) {
      if (!value.is_object()) return;
      T record{};
      // Each nested object gets its own visitor and so its own set of known keys: a key valid in
      // the parent is still reported when it turns up in a child. The output list is shared.
      UnknownMemberVisitor inner(value, path, m_Out);
      VisitFields(record, inner);
      // Nested leftovers are added before those of the enclosing object, whose ReportRest runs
      // after all its fields were visited.
      inner.ReportRest();
    }
  }

  // Both references must outlive the visitor; only the path and the set of known keys belong to
  // it.
  const Json::Value& m_Object;
  std::string m_Path;
  std::vector<std::string>& m_Out;
  std::set<std::string> m_Known;
};

}  // namespace Detail

// The type T cannot be deduced and has to be named by the caller. For a SpellData document with
// the members id and manaCots, the result is the single string manaCots; an empty result means
// every member name was recognised.
template <class T>
std::vector<std::string> UnknownMembers(const Json::Value& document) {
  std::vector<std::string> out;
  // A document that is not an object has no members to compare, so the list stays empty; that does
  // not mean it can be read as T.
  if (!document.is_object()) return out;
  // Never filled from the document: it only gives VisitFields something to walk, which is why T
  // must be default-constructible.
  T record{};
  Detail::UnknownMemberVisitor visitor(document, {}, out);
  VisitFields(record, visitor);
  visitor.ReportRest();
  return out;
}

}  // namespace Velmora::Ossward::Data
