/*
 * Loads the assets of a content folder, holds each against the rules for its type and returns the
 * problems as lines of text. CheckContent runs one Checker, whose Run points the asset database at
 * the folder, walks the unit, enemy, spell and stage folders, then takes the single config assets,
 * the art and the text tables. The free Check functions judge one loaded asset at a time and write
 * into the Checker's Report; load failures reach the same Report through a log sink. Assets
 * gathered early feed the text checks at the end, and the SVG pass must precede the catalogue pass
 * that reads its sizes.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "ArtSource.h"
#include "data/BattleConfig.h"
#include "data/ContentJson.h"
#include "data/ContentLoader.h"
#include "data/EnemyData.h"
#include "data/SpellData.h"
#include "data/StageCatalog.h"
#include "data/UnitData.h"
#include "engine/core/Assets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteFiles.h"
#include "localization/StringTableCheck.h"

namespace Velmora::Ossward::Tools {
namespace {

namespace fs = std::filesystem;
namespace Assets = Engine::Assets;
namespace Json = Engine::Json;
using namespace Data;

// Armour that replaced the old rings in saved profiles; a profile migrated
// from an old save holds these ids, so they must exist.
constexpr std::string_view MigratedArmorIds[] = {"sage_hood", "robbers_gloves", "lucky_cloak", "bone_plate",
                                                 "moss_robe", "bat_boots",      "mana_helm",   "dark_vestment",
                                                 "soul_belt", "jar_pack"};

// A Judgment blast this wide could reach the enemy base's body, and its kill
// chance must never take the base.
constexpr float JudgmentRadiusLimit = 225;
constexpr int AttendanceDays = 7;
constexpr int MaxDailyMissions = 5;
constexpr int MaxAchievements = 6;
// Stages 12, 24, 36 and so on must have a boss; a stage whose number is not a multiple of 12 must
// not.
constexpr int BossEvery = 12;

// Gathers problem lines in the order they are found, without sorting or merging them. The order of
// the checks is therefore the order of the output. The range helpers only record a problem and
// return, so a caller that goes on to use a bad value or a null pointer must guard it itself.
class Report {
 public:
  // With an empty member the line is "file: why", otherwise "file: member: why". The empty form
  // suits problems of the whole file, such as a bad file name.
  void Add(const std::string& file, const std::string& member, const std::string& why) {
    m_Lines.push_back(file + ": " + (member.empty() ? "" : member + ": ") + why);
  }
  void AddLine(std::string line) { m_Lines.push_back(std::move(line)); }

  void Fraction(const std::string& file, const std::string& member, float value) {
    // The range is tested positively and then negated so that NaN, for which both comparisons are
    // false, is reported too. Writing it as value < 0 || value > 1 would let NaN pass. Both ends
    // are allowed.
    if (!(value >= 0.0f && value <= 1.0f)) Add(file, member, "must be from 0 to 1, is " + Show(value));
  }
  void AtLeast(const std::string& file, const std::string& member, float value, float low) {
    if (!(value >= low)) Add(file, member, "must be at least " + Show(low) + ", is " + Show(value));
  }
  void Above(const std::string& file, const std::string& member, float value, float low) {
    // Strict, unlike AtLeast: with low = 0 a value of 0 is reported. The intervals use this one,
    // the counts and costs use AtLeast.
    if (!(value > low)) Add(file, member, "must be above " + Show(low) + ", is " + Show(value));
  }
  template <class T>
  void NotNull(const std::string& file, const std::string& member, const T* p, std::string_view what) {
    if (!p) Add(file, member, "is empty; it must name " + std::string(what));
  }

  // Moves the lines out, so it belongs at the very end, after the last check has added its own.
  std::vector<std::string> Take() { return std::move(m_Lines); }

  static std::string Show(float v) {
    // std::to_string writes six decimals, and the two trims below make that readable: 0.5 goes
    // from "0.500000" to "0.5", and 225 goes from "225.000000" to "225." and then "225". Trimming
    // stops at the point, so the zeros of a whole number such as 100 survive.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  std::vector<std::string> m_Lines;
};

std::string Index(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// ---- rules of one asset ------------------------------------------------------

void CheckBattleConfig(const BattleConfig& c, const std::string& f, Report& r) {
  r.Fraction(f, "specialWaveBaseHpRatio", c.specialWaveBaseHpRatio);
  r.Fraction(f, "destinySpellShare", c.destinySpellShare);
  r.Fraction(f, "bossCrowdControlScale", c.bossCrowdControlScale);
  r.Above(f, "destinyCardInterval", c.destinyCardInterval, 0);
}

void CheckUnit(const UnitData& u, const std::string& f, Report& r) { r.Fraction(f, "skillChance", u.skillChance); }

void CheckEnemy(const EnemyData& e, const std::string& f, Report& r) {
  r.AtLeast(f, "threat", static_cast<float>(e.threat), 1);
  r.Fraction(f, "patternChance", e.patternChance);
  // The interval matters only for an enemy that summons; the others may leave it at 0.
  if (e.summons) r.Above(f, "summonInterval", e.summonInterval, 0);
}

void CheckSpell(const SpellData& s, const std::string& f, Report& r) {
  r.Fraction(f, "killChance", s.killChance);
  r.Fraction(f, "killChanceMax", s.killChanceMax);
  // Only Judgment spells have this ceiling. The limit itself is excluded, so a radius of 224.9
  // passes and 225 is reported, as is NaN because of the negated comparison.
  if (s.kind == SpellKind::Judgment && !(s.radius < JudgmentRadiusLimit))
    r.Add(f, "radius",
          "a Judgment spell's radius must be below " + Report::Show(JudgmentRadiusLimit) + ", is " +
              Report::Show(s.radius));
}

// The finite test is needed because infinity rounds to itself and would otherwise count as whole.
bool IsWhole(float v) { return std::isfinite(v) && std::nearbyint(v) == v; }

// A star goal's text shows a whole number of minutes, percent or things;
// a limit between two of them would be a rule the player cannot read.
std::optional<std::string> UnstatableLimit(const StageMission& m) {
  switch (m.type) {
    case MissionType::ClearWithin:
      // The value is in seconds: 120 / 60 = 2 passes, while 90 / 60 = 1.5 is reported. Zero is
      // whole as well, so it needs the separate test for being above 0.
      if (!(m.value > 0) || !IsWhole(m.value / 60))
        return "is " + Report::Show(m.value) +
               " seconds; its text states whole minutes, so it must be a multiple of 60 above 0";
      return std::nullopt;
    case MissionType::HeroHpAbove:
    case MissionType::CartHpAbove: {
      // Written as a fraction with two decimals: 0.51 is 51.000002% in floats.
      const float percent = m.value * 100;
      // The small tolerance absorbs float error without letting half percents in. 0.51 lies about
      // 0.000002 from 51 and passes; 0.515 gives 51.5, which is 0.5 from the nearest whole number,
      // and is reported. Both 0 and 1 are allowed.
      if (!(m.value >= 0 && m.value <= 1) || std::fabs(percent - std::nearbyint(percent)) > 1e-3f)
        return "is " + Report::Show(m.value) + "; its text states a whole percentage, so it must be one from 0 to 1";
      return std::nullopt;
    }
    // Any mission type without a case of its own is judged as a count. A new type whose text
    // states a time or a percentage needs its own case above, or valid limits such as 0.5 would be
    // reported here.
    default:
      if (!(m.value >= 0) || !IsWhole(m.value))
        return "is " + Report::Show(m.value) + "; its text states a count, so it must be a whole number, 0 or more";
      return std::nullopt;
  }
}

void CheckStage(const StageData& s, const std::string& f, Report& r) {
  for (std::size_t i = 0; i < s.spawns.size(); ++i) {
    r.NotNull(f, Index("spawns", i) + ".enemy", s.spawns[i].enemy, "an enemy");
    // Weights are checked entry by entry, also for an entry whose enemy is null, so one spawn can
    // give two lines.
    r.AtLeast(f, Index("spawns", i) + ".weight", static_cast<float>(s.spawns[i].weight), 1);
  }
  for (std::size_t i = 0; i < s.destinyUnits.size(); ++i)
    r.NotNull(f, Index("destinyUnits", i), s.destinyUnits[i], "a unit");
  for (std::size_t i = 0; i < s.destinySpells.size(); ++i)
    r.NotNull(f, Index("destinySpells", i), s.destinySpells[i], "a spell");
  for (std::size_t i = 0; i < s.missions.size(); ++i) {
    const StageMission& m = s.missions[i];
    // Only these two mission types depend on a unit; for the others the field may stay empty. The
    // limit below is checked either way, so one mission can be reported for both its unit and its
    // value.
    if ((m.type == MissionType::SummonUnit || m.type == MissionType::ForbidUnit) && !m.unit)
      r.Add(f, Index("missions", i) + ".unit",
            "is empty; a " + std::string(EnumName(m.type)) + " mission needs a unit");
    if (auto why = UnstatableLimit(m)) r.Add(f, Index("missions", i) + ".value", *why);
  }
  // One of the two lists is enough. This looks at the sizes only; null entries were already
  // reported one by one above.
  if (s.mode == StageMode::Destiny && s.destinyUnits.empty() && s.destinySpells.empty())
    r.Add(f, "destinyUnits", "a Destiny stage must deal at least one unit or spell");
  // A boss alone counts as something to send, and a Graveyard stage may do without both.
  if (s.mode != StageMode::Graveyard && s.spawns.empty() && !s.boss)
    r.Add(f, "spawns", "the enemy base has nothing to send");
}

void CheckItems(const ItemCatalog& c, const std::string& f, Report& r) {
  // One map serves staffs and armour, so an armour piece may not share an id with a staff's spell
  // either. A staff is known by the id of its spell.
  std::map<std::string, std::string> seen;  // id -> where
  auto unique = [&](const std::string& id, const std::string& where) {
    // emplace leaves an existing entry alone, so each repeat points at the first holder. If
    // staffs[0] and armor[2] share an id, armor[2] is reported as already used by staffs[0], and a
    // third use names staffs[0] again.
    auto [it, fresh] = seen.emplace(id, where);
    if (!fresh) r.Add(f, where, "id \"" + id + "\" is already used by " + it->second);
  };
  for (std::size_t i = 0; i < c.staffs.size(); ++i) {
    const std::string where = Index("staffs", i);
    if (!c.staffs[i].spell)
      r.Add(f, where + ".spell", "is empty; every staff must have a spell");
    else
      unique(c.staffs[i].spell->id, where);
  }
  for (std::size_t i = 0; i < c.armor.size(); ++i) unique(c.armor[i].id, Index("armor", i));
  for (std::size_t i = 0; i < c.starterStaffs.size(); ++i) {
    r.NotNull(f, Index("starterStaffs", i), c.starterStaffs[i], "a spell");
    // NotNull above only records an empty entry, so the pointer is tested again before its id is
    // read.
    if (c.starterStaffs[i] && !c.FindStaff(c.starterStaffs[i]->id))
      r.Add(f, Index("starterStaffs", i), "spell \"" + c.starterStaffs[i]->id + "\" is no staff of the catalogue");
  }
  // The starting kit is equipped in order into the staff slots.
  if (static_cast<int>(c.starterStaffs.size()) > c.staffSlots)
    r.Add(f, "starterStaffs",
          "holds " + std::to_string(c.starterStaffs.size()) + " staffs for " + std::to_string(c.staffSlots) +
              " staff slots");
  for (std::string_view id : MigratedArmorIds)
    if (!c.FindArmor(id)) r.Add(f, "armor", "has no piece \"" + std::string(id) + "\"");
  r.Fraction(f, "sellRatio", c.sellRatio);
  r.Fraction(f, "normalDropChance", c.normalDropChance);
  r.Fraction(f, "specialDropChance", c.specialDropChance);
  r.Fraction(f, "baseDropChance", c.baseDropChance);
  r.Fraction(f, "bossDropChance", c.bossDropChance);
  r.Fraction(f, "soldierDropCap", c.soldierDropCap);
  r.Fraction(f, "armorShare", c.armorShare);
}

void CheckHeroSkills(const HeroSkillCatalog& c, const std::string& f, Report& r) {
  r.AtLeast(f, "offerCount", static_cast<float>(c.offerCount), 1);
  r.AtLeast(f, "rerollGemCost", static_cast<float>(c.rerollGemCost), 0);
  r.AtLeast(f, "resetGemCost", static_cast<float>(c.resetGemCost), 0);
  std::set<std::string> ids;
  // insert returns false in second when the id is already in the set, so the report falls on the
  // later skill and the first one stays unmentioned.
  for (std::size_t i = 0; i < c.skills.size(); ++i)
    if (!ids.insert(c.skills[i].id).second)
      r.Add(f, Index("skills", i) + ".id", "id \"" + c.skills[i].id + "\" is used twice");
}

void CheckProgression(const ProgressionConfig& c, const std::string& f, Report& r) {
  r.Fraction(f, "replayRewardRatio", c.replayRewardRatio);
}

void CheckGoals(const GoalsConfig& c, const std::string& f, Report& r) {
  if (c.attendance.size() != AttendanceDays)
    r.Add(f, "attendance",
          "must hold exactly " + std::to_string(AttendanceDays) + " rewards, holds " +
              std::to_string(c.attendance.size()));
  if (c.daily.size() > MaxDailyMissions)
    r.Add(
        f, "daily",
        "holds " + std::to_string(c.daily.size()) + " missions; at most " + std::to_string(MaxDailyMissions) + " fit");
  if (c.achievements.size() > MaxAchievements)
    r.Add(f, "achievements",
          "holds " + std::to_string(c.achievements.size()) + " achievements; at most " +
              std::to_string(MaxAchievements) + " fit");
  for (std::size_t i = 0; i < c.achievements.size(); ++i) {
    const auto& a = c.achievements[i];
    const std::string where = Index("achievements", i);
    // Starts at 1 because each target is compared with the one before it; lists of no or one
    // target pass. Equal neighbours are reported too: for 10, 20, 20 the line names targets[2].
    for (std::size_t t = 1; t < a.targets.size(); ++t)
      if (!(a.targets[t] > a.targets[t - 1])) r.Add(f, Index(where + ".targets", t), "targets must rise tier by tier");
    // Targets and rewards are parallel lists, one reward for each tier, so their sizes must match
    // even when the targets rise correctly.
    if (a.targets.size() != a.rewards.size())
      r.Add(f, where + ".rewards",
            "holds " + std::to_string(a.rewards.size()) + " rewards for " + std::to_string(a.targets.size()) +
                " targets");
  }
}

void CheckMenu(const MenuCatalog& c, const std::string& f, Report& r) {
  r.NotNull(f, "goals", c.goals, "the goals");
  r.NotNull(f, "items", c.items, "the item catalogue");
  // Only the units have a ceiling, the army size that the message explains; the enemy list below
  // may be of any length.
  if (c.units.size() > static_cast<std::size_t>(BattleConfig::ArmySize))
    r.Add(f, "units",
          "holds " + std::to_string(c.units.size()) + " units; the army has room for " +
              std::to_string(BattleConfig::ArmySize) +
              " (BattleConfig::ArmySize: the army screen's card grid and the battle HUD's summon slots)");
  for (std::size_t i = 0; i < c.units.size(); ++i) r.NotNull(f, Index("units", i), c.units[i], "a unit");
  for (std::size_t i = 0; i < c.enemies.size(); ++i) r.NotNull(f, Index("enemies", i), c.enemies[i], "an enemy");
}

void CheckCatalog(const StageCatalog& c, const std::string& f, Report& r) {
  if (c.unlockAllForTesting) r.Add(f, "unlockAllForTesting", "must be false in released content");
  // The number the next entry should carry. An empty entry is skipped without advancing it, so 1,
  // empty, 2 gives one line for the hole and none for stage 2.
  int expected = 1;
  for (std::size_t i = 0; i < c.stages.size(); ++i) {
    const StageData* s = c.stages[i];
    const std::string where = Index("stages", i);
    if (!s) {
      r.Add(f, where, "is empty");
      continue;
    }
    if (s->number != expected)
      r.Add(f, where,
            "is stage " + std::to_string(s->number) + " where stage " + std::to_string(expected) +
                " belongs; stages must run 1 to " + std::to_string(BattleConfig::StageCount) + " in order");
    // Continues from the number found, not from the number expected, so one gap gives one line.
    // For 1, 2, 4, 5 the entry holding 4 is reported, then 5 is expected and matches.
    expected = s->number + 1;
    const bool bossStage = s->number % BossEvery == 0;
    if (bossStage && !s->boss) r.Add(f, where, "stage " + std::to_string(s->number) + " must have a boss");
    if (!bossStage && s->boss) r.Add(f, where, "stage " + std::to_string(s->number) + " must not have a boss");
    if (s->boss && !s->boss->isBoss)
      r.Add(f, where, "boss \"" + s->boss->id + "\" of stage " + std::to_string(s->number) + " is not marked isBoss");
  }
  // Gathers the numbers regardless of order and repeats, so that stages merely out of place are
  // not also called missing below.
  std::set<int> present;
  for (const StageData* s : c.stages)
    if (s) present.insert(s->number);
  // One line per run of missing stages, not 120 lines for an empty list.
  for (int n = 1; n <= BattleConfig::StageCount; ++n) {
    if (present.count(n)) continue;
    int last = n;
    while (last + 1 <= BattleConfig::StageCount && !present.count(last + 1)) ++last;
    r.Add(f, "stages",
          last == n ? "stage " + std::to_string(n) + " is missing"
                    : "stages " + std::to_string(n) + " to " + std::to_string(last) + " are missing");
    // Skips the run just reported. If stages 3 and 4 are absent and 5 is present, last ends at 4,
    // one line covers both, and the loop's own step goes on to 5.
    n = last;
  }
}

// ---- the walk over the folders -------------------------------------------

std::vector<std::string> JsonFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Looks at the folder itself, not at its subfolders. The error_code forms keep a folder that
  // cannot be opened from throwing; the list is then empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") names.push_back(it->path().stem().string());
  // Directory iteration has no specified order, so sorting is what keeps the report the same from
  // run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// Good for one Run: that call moves the report out, and the map of SVG sources stays filled
// afterwards.
class Checker {
 public:
  Checker(fs::path root, fs::path builtArt) : m_Root(std::move(root)), m_BuiltArt(std::move(builtArt)) {}

  std::vector<std::string> Run() {
    RegisterContentTypes();
    Assets::SetContentRoot(m_Root);
    MenuCatalog::ForgetCurrent();
    // Load failures reach us as the asset database's log lines.
    const int sink = Engine::Log::AddSink([this](Engine::Log::Level level, std::string_view line) {
      // Anything above Info counts as a problem and is taken over as logged, without the file and
      // member prefix that Report::Add builds.
      if (level != Engine::Log::Level::Info) m_Report.AddLine(std::string(line));
    });

    // These three lists are kept because CheckTexts needs the text keys of their assets at the end
    // of the run. The pointers come from the asset database and must stay valid until then. Stages
    // are only checked, so their list is dropped.
    auto units = Folder<UnitData>(ContentFolders::Units, CheckUnit);
    auto enemies = Folder<EnemyData>(ContentFolders::Enemies, CheckEnemy);
    auto spells = Folder<SpellData>(ContentFolders::Spells, CheckSpell);
    Folder<StageData>(ContentFolders::Stages, CheckStage);

    One<BattleConfig>(ContentNames::BattleConfig, CheckBattleConfig);
    One<StageCatalog>(ContentNames::StageCatalog, CheckCatalog);
    // Null when the asset fails to load. The text checks accept that and leave out the keys that
    // would have come from it.
    const ItemCatalog* items = One<ItemCatalog>(ContentNames::Items, CheckItems);
    const HeroSkillCatalog* skills = One<HeroSkillCatalog>(ContentNames::HeroSkills, CheckHeroSkills);
    One<ProgressionConfig>(ContentNames::ProgressionConfig, CheckProgression);
    const GoalsConfig* goals = One<GoalsConfig>(ContentNames::Goals, CheckGoals);
    // No rule of its own: the empty function still has the file loaded and searched for unknown
    // members.
    One<ShopConfig>(ContentNames::Shop, [](const ShopConfig&, const std::string&, Report&) {});
    One<MenuCatalog>(ContentNames::MenuCatalog, CheckMenu);
    // Must run before either call of CheckArt, which looks up SVG sizes in m_ArtSources. With the
    // map still empty, no sprite would be compared with its source.
    CheckArtSources();
    // The build writes the catalogue beside its atlases; content/art holds
    // one only when art was placed there by hand, and then it must be sound.
    std::error_code ec;
    const bool handCatalogue = fs::is_regular_file(
        m_Root / std::string(ContentFolders::Art) / (std::string(ContentNames::ArtCatalog) + ".json"), ec);
    if (const ArtCatalog* art = handCatalogue
                                    ? OneInFolder<ArtCatalog>(ContentFolders::Art, ContentNames::ArtCatalog,
                                                              [](const ArtCatalog&, const std::string&, Report&) {})
                                    : nullptr)
      CheckArt(*art, FileOf(ContentFolders::Art, ContentNames::ArtCatalog), m_Root / std::string(ContentFolders::Art),
               "art/");
    if (!m_BuiltArt.empty()) CheckBuiltArt();
    // The sink holds a pointer to this Checker, so it has to be removed before the object goes
    // away. The text checks below do not need it, since they write to the report themselves.
    Engine::Log::RemoveSink(sink);

    CheckTexts(units, enemies, spells, items, skills);
    CheckUiTables(goals);
    return m_Report.Take();
  }

 private:
  template <class T>
  using Rule = void (*)(const T&, const std::string&, Report&);

  std::string FileOf(std::string_view folder, std::string_view name) const {
    return std::string(folder) + "/" + std::string(name) + ".json";
  }

  // Members no field reads: a misspelt field would silently keep its default.
  template <class T>
  void UnknownMembersOf(std::string_view folder, std::string_view name) {
    // Works on the raw JSON, because a loaded asset no longer shows which members were left
    // unread. The file is therefore read here separately from the load.
    auto text = Engine::Files::ReadAllText((m_Root / std::string(folder) / (std::string(name) + ".json")).string());
    if (!text) return;  // the load reports it
    Json::Value doc;
    if (!Json::Parse(*text.value, doc)) return;
    for (const auto& member : UnknownMembers<T>(doc))
      m_Report.Add(FileOf(folder, name), member, "is not a field of this asset");
  }

  template <class T>
  std::vector<const T*> Folder(std::string_view folder, Rule<T> rule) {
    std::vector<const T*> loaded;
    for (const auto& name : JsonFilesIn(m_Root / std::string(folder))) {
      const std::string file = FileOf(folder, name);
      if (!Assets::IsValidName(name)) {
        m_Report.Add(file, "", "the file name is not a valid asset name");
        continue;
      }
      // Done before the load, so misspelt members are listed even when the asset then fails to
      // load.
      UnknownMembersOf<T>(folder, name);
      const T* asset = Assets::Load<T>(name);
      if (!asset) continue;
      // The branch not taken is discarded at compile time for each T, so StageData is judged by
      // its number and the other types by their id.
      if constexpr (std::is_same_v<T, StageData>) {
        if (name != StageAssetName(asset->number))
          m_Report.Add(file, "number",
                       "stage " + std::to_string(asset->number) + " must be stored as " +
                           StageAssetName(asset->number) + ".json");
      } else {
        // References are written as asset names, and saves and text keys use
        // the id: the two must be the same.
        if (asset->id != name) m_Report.Add(file, "id", "must equal the file name \"" + name + "\"");
      }
      rule(*asset, file, m_Report);
      // An asset that broke a rule is still returned, so its texts are checked in the same run.
      loaded.push_back(asset);
    }
    return loaded;
  }

  // The type of the rule is deduced here, which lets callers pass a plain function or a lambda.
  // Returns null when the load fails, and the rule is then not run.
  template <class T, class R>
  const T* OneInFolder(std::string_view folder, std::string_view name, R rule) {
    const std::string file = FileOf(folder, name);
    UnknownMembersOf<T>(folder, name);
    const T* asset = Assets::Load<T>(name);
    if (asset) rule(*asset, file, m_Report);
    return asset;
  }

  template <class T, class R>
  const T* One(std::string_view name, R rule) {
    return OneInFolder<T>(ContentFolders::Config, name, rule);
  }

  // Every SVG under art/ has a usable size, since the build rasterises at
  // exactly that size; rig parts sit directly in their rig's folder.
  void CheckArtSources() {
    const fs::path art = m_Root / std::string(ContentFolders::Art);
    std::error_code ec;
    // A content folder without art is allowed and gives no line.
    if (!fs::is_directory(art, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".svg")
        files.push_back(it->path().lexically_relative(art));
    // Besides keeping the output stable, the order decides which of two files making the same
    // sprite is taken as the first.
    std::sort(files.begin(), files.end());
    for (const fs::path& rel : files) {
      const std::string f = "art/" + rel.generic_string();
      const std::string name = ArtBuild::SpriteNameFor(rel);
      if (name.empty()) {
        m_Report.Add(f, "path", "a rig part must sit directly in rigs/<rig id>/");
        continue;
      }
      auto text = Engine::Files::ReadAllText((art / rel).string());
      if (!text) {
        m_Report.Add(f, "file", "cannot be read: " + text.message);
        continue;
      }
      ArtBuild::SvgHeader header;
      std::string error, notes;
      if (!ArtBuild::ReadSvgHeader(*text.value, header, error, notes)) {
        m_Report.Add(f, "svg", error);
        continue;
      }
      // Notes may run over several lines, but a problem is one line, so only the first is kept.
      // Without a line break, find returns npos and substr takes the whole text.
      if (!notes.empty()) m_Report.Add(f, "svg", notes.substr(0, notes.find('\n')));
      // The first file with a sprite name keeps its entry, and a later one is reported against it.
      // The stored width and height are what CheckArt later compares with the catalogue's
      // rectangles.
      if (auto [it, fresh] = m_ArtSources.emplace(name, ArtSource{f, header.width, header.height}); !fresh)
        m_Report.Add(f, "name", "makes sprite \"" + name + "\", as " + it->second.file + " does");
    }
  }

  // Every sprite names a PNG that is there, so drawing never meets a
  // dangling entry, and its rectangle lies inside that image at the size its
  // SVG source has; rig parts name sprites of the catalogue.
  void CheckArt(const ArtCatalog& art, const std::string& f, const fs::path& images, const std::string& under) {
    for (std::size_t i = 0; i < art.sprites.size(); ++i) {
      const SpriteEntry& s = art.sprites[i];
      const std::string where = Index("sprites", i);
      if (s.name.empty()) m_Report.Add(f, where + ".name", "is empty");
      // The game looks in the built folder first, then in the content's.
      fs::path image = images / s.image;
      std::error_code ec;
      // The second lookup applies only to a catalogue from another folder; for the one in the
      // content's own art folder it would repeat the same path.
      if (!s.image.empty() && !fs::is_regular_file(image, ec) && images != m_Root / std::string(ContentFolders::Art))
        image = m_Root / std::string(ContentFolders::Art) / s.image;
      // An empty name is tested first, because joining it to the folder yields a path to the
      // folder, not to an image.
      if (s.image.empty() || !fs::is_regular_file(image, ec)) {
        m_Report.Add(f, where + ".image", "\"" + s.image + "\" is no file under " + under);
      } else {
        int w = 0, h = 0;
        std::string error;
        if (!Engine::SpriteFiles::ReadPngSize(image, w, h, error)) {
          m_Report.Add(f, where + ".image", error);
        } else {
          // A sprite without a rectangle covers its whole image, so its PNG must then be exactly
          // as large as its SVG source.
          const PixelRect r = s.rect ? *s.rect : PixelRect{0, 0, w, h};
          // The far edges are compared with the image size: in an image 64 wide, x = 40 with width
          // 32 ends at 72 and is reported. Only a rectangle that fits goes on to the comparison
          // with its source, and a sprite with no SVG of that name skips it.
          if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > w || r.y + r.height > h)
            m_Report.Add(f, where + ".rect",
                         Size(r.width, r.height) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) +
                             " does not lie inside the " + Size(w, h) + " image \"" + s.image + "\"");
          else if (auto src = m_ArtSources.find(s.name);
                   src != m_ArtSources.end() && (src->second.width != r.width || src->second.height != r.height))
            m_Report.Add(f, where + ".rect",
                         "is " + Size(r.width, r.height) + " but its source " + src->second.file + " is " +
                             Size(src->second.width, src->second.height));
        }
      }
      if (!(s.ppu > 0)) m_Report.Add(f, where + ".ppu", "must be above 0");
    }
    for (std::size_t i = 0; i < art.rigs.size(); ++i) {
      const ArtCatalog::Rig& rig = art.rigs[i];
      if (rig.id.empty()) m_Report.Add(f, Index("rigs", i) + ".id", "is empty");
      // A part may leave its sprite empty; only a name that the catalogue cannot find is reported.
      for (std::size_t k = 0; k < rig.parts.size(); ++k)
        if (!rig.parts[k].sprite.empty() && !art.Sprite(rig.parts[k].sprite))
          m_Report.Add(f, Index(Index("rigs", i) + ".parts", k) + ".sprite",
                       "names sprite \"" + rig.parts[k].sprite + "\", which the catalogue does not hold");
    }
  }

  // The catalogue the build wrote from the SVGs, with its atlas pages.
  void CheckBuiltArt() {
    // Read by path and parsed here, since the asset database is set to the content root and this
    // folder is a separate one. Each failing step reports once and returns, so CheckArt only sees
    // a catalogue that was read completely.
    const fs::path file = m_BuiltArt / (std::string(ContentNames::ArtCatalog) + ".json");
    const std::string f = file.string();
    auto text = Engine::Files::ReadAllText(f);
    Json::Value doc;
    ArtCatalog built;
    std::string error;
    if (!text) {
      m_Report.Add(f, "file", "cannot be read: " + text.message);
      return;
    }
    if (auto parsed = Json::Parse(*text.value, doc); !parsed) {
      m_Report.Add(f, "file", "is not valid JSON: " + parsed.message);
      return;
    }
    if (!ReadContent(doc, built, error)) {
      m_Report.Add(f, "file", error);
      return;
    }
    built.Invalidate();
    CheckArt(built, f, m_BuiltArt, m_BuiltArt.string() + "/");
  }

  static std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

  void CheckTexts(const std::vector<const UnitData*>& units, const std::vector<const EnemyData*>& enemies,
                  const std::vector<const SpellData*>& spells, const ItemCatalog* items,
                  const HeroSkillCatalog* skills) {
    // Staffs add no keys of their own here, as their spells are assets of the spell folder. The
    // check runs from these keys to the table, so extra entries in a table are not reported.
    std::vector<std::string> keys = {"resource.soul.name", "resource.mana.name"};
    for (const auto* u : units) keys.insert(keys.end(), {u->NameKey(), u->DescriptionKey()});
    for (const auto* e : enemies) keys.push_back(e->NameKey());
    for (const auto* s : spells) keys.insert(keys.end(), {s->NameKey(), s->DescriptionKey()});
    if (items)
      for (const auto& a : items->armor) keys.insert(keys.end(), {a.NameKey(), a.DescriptionKey()});
    if (skills)
      for (const auto& s : skills->skills) keys.insert(keys.end(), {s.NameKey(), s.DescriptionKey()});

    // A table that cannot be read or parsed ends the work on that language only; the other one is
    // still checked.
    for (const char* language : {"ko", "en"}) {
      const std::string file = "localization/Game." + std::string(language) + ".json";
      auto text = Engine::Files::ReadAllText((m_Root / file).string());
      if (!text) {
        m_Report.Add(file, "", "could not be read: " + text.message);
        continue;
      }
      Json::Value table;
      // Valid JSON can still be a list or a bare value, which has no keys to look up. The message
      // then depends on which of the two tests failed.
      if (auto parsed = Json::Parse(*text.value, table); !parsed || !table.is_object()) {
        m_Report.Add(file, "", parsed ? "must be an object of key to text" : "is not valid JSON: " + parsed.message);
        continue;
      }
      for (const auto& key : keys) {
        auto it = table.find(key);
        if (it == table.end())
          m_Report.Add(file, key, "is missing");
        else if (!it->is_string() || it->get_ref<const std::string&>().empty())
          m_Report.Add(file, key, "must be a text that is not empty");
      }
    }
  }

  // The "UI" tables: besides the fixed keys the screens look up, every daily
  // mission and achievement of the goals needs its texts.
  void CheckUiTables(const GoalsConfig* goals) {
    std::vector<std::string> keys;
    if (goals) {
      for (const auto& d : goals->daily) keys.push_back("mission.daily." + d.id);
      for (const auto& a : goals->achievements) {
        keys.push_back("achievement." + a.id + ".name");
        keys.push_back("achievement." + a.id + ".desc");
      }
    }
    // Runs even when the goals failed to load. The key list is then empty, and the tables are
    // still checked for the rest. An achievement with the id "rich" would add
    // "achievement.rich.name" and "achievement.rich.desc", while a daily mission adds a single
    // key.
    for (const auto& p : Localization::CheckStringTables(m_Root / "localization", keys))
      m_Report.Add("localization/" + p.file, p.key, p.message);
  }

  fs::path m_Root;
  fs::path m_BuiltArt;  // empty: no built art to check
  struct ArtSource {
    std::string file;
    int width, height;
  };
  // Filled by CheckArtSources and read by CheckArt. A name holds one SVG, the first in sorted path
  // order.
  std::map<std::string, ArtSource> m_ArtSources;  // sprite name -> its SVG
  Report m_Report;
};

}  // namespace

std::vector<std::string> CheckContent(const fs::path& contentRoot, const fs::path& builtArt) {
  // A fresh Checker for each call, so no lines or SVG sizes carry over from an earlier one.
  return Checker(contentRoot, builtArt).Run();
}

}  // namespace Velmora::Ossward::Tools
