/*
 * Checks that content files on disk become linked objects, and that bad files are refused with a
 * useful log line. One group of tests reads a fixed set of sample files; the other writes its own
 * files into a scratch folder to try the menu catalogue and the start of the game. References
 * between files are written as names and resolved to shared instances, so many checks compare
 * pointers. The content root, the asset cache and the remembered menu catalogue are shared state,
 * which is why the fixtures set or reset them around a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/ContentJson.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Data {
namespace {

namespace Assets = Engine::Assets;
namespace Log = Engine::Log;
namespace fs = std::filesystem;

// Collects the log lines written while it lives.
class LogCapture {
 public:
  // The sink holds a pointer to this object, so a capture must stay where it was created. The
  // destructor removes the sink before the list of lines is destroyed.
  LogCapture() {
    m_Sink = Log::AddSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { Log::RemoveSink(m_Sink); }
  // Both texts must occur in the same line. Left out, the second is empty and matches any line.
  bool Has(const std::string& a, const std::string& b = {}) const {
    for (const auto& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int m_Sink = 0;
};

class ContentLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterContentTypes();
    Assets::SetContentRoot(fs::path(OSSWARD_TEST_DATA_DIR) / "loader");
  }
};

TEST_F(ContentLoaderTest, FileWithOnlyAnIdKeepsEveryDefault) {
  const UnitData* unit = Assets::Load<UnitData>("bare");
  ASSERT_NE(unit, nullptr);
  const UnitData defaults;
  EXPECT_EQ(unit->id, "bare");
  // Comparing the written JSON covers every serialized field at once, so a field added later is
  // checked too.
  EXPECT_EQ(Json::WriteCompact(*unit, ContentJsonOptions), Json::WriteCompact(
                                                               [] {
                                                                 UnitData u;
                                                                 u.id = "bare";
                                                                 return u;
                                                               }(),
                                                               ContentJsonOptions));
  // The comparison above would still pass if a default in UnitData were changed, as both sides
  // would change together. These values pin the defaults themselves.
  EXPECT_EQ(unit->upgradeMultiplier, 1);
  EXPECT_EQ(unit->areaRadius, 120);
  EXPECT_EQ(unit->skillDamageMultiplier, 1);
  EXPECT_EQ(unit->skill, UnitSkill::None);
}

TEST_F(ContentLoaderTest, EnumerationsAreReadByName) {
  const UnitData* unit = Assets::Load<UnitData>("archer");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->skill, UnitSkill::PiercingShot);
  EXPECT_EQ(unit->targetStyle, TargetStyle::Area);
  EXPECT_EQ(unit->hpLv1, 90);
  EXPECT_EQ(unit->skillCount, 3);
  EXPECT_TRUE(unit->skillNeedsAura);
}

TEST_F(ContentLoaderTest, ReferencesResolveToOneSharedInstance) {
  const StageData* stage = Assets::Load<StageData>("stage_001");
  ASSERT_NE(stage, nullptr);
  const EnemyData* militia = Assets::Load<EnemyData>("militia");
  const EnemyData* chief = Assets::Load<EnemyData>("chief");
  ASSERT_EQ(stage->spawns.size(), 2u);
  // The enemies are loaded separately after the stage, yet the pointers are equal: a name leads to
  // one shared instance, whichever way it is reached.
  EXPECT_EQ(stage->spawns[0].enemy, militia);
  EXPECT_EQ(stage->spawns[0].weight, 3);
  EXPECT_EQ(stage->spawns[1].enemy, chief);
  EXPECT_EQ(chief->summons, militia);
  ASSERT_EQ(stage->missions.size(), 2u);
  EXPECT_EQ(stage->missions[0].type, MissionType::SummonUnit);
  EXPECT_EQ(stage->missions[0].unit, Assets::Load<UnitData>("archer"));
  EXPECT_EQ(stage->missions[1].unit, nullptr);
  EXPECT_FLOAT_EQ(stage->missions[1].value, 0.5f);
  EXPECT_EQ(stage->mood, StageMood::Sunset);
  EXPECT_EQ(stage->mode, StageMode::Destiny);
  // A null entry stays null: the content checker reports it.
  ASSERT_EQ(stage->destinyUnits.size(), 3u);
  EXPECT_EQ(stage->destinyUnits[0], Assets::Load<UnitData>("bare"));
  EXPECT_EQ(stage->destinyUnits[2], nullptr);
  ASSERT_EQ(stage->destinySpells.size(), 1u);
  EXPECT_EQ(stage->destinySpells[0]->damage, 40);

  const StageCatalog* catalog = Assets::Load<StageCatalog>(ContentNames::StageCatalog);
  ASSERT_NE(catalog, nullptr);
  EXPECT_FALSE(catalog->unlockAllForTesting);
  EXPECT_EQ(catalog->Find(1), stage);
  ASSERT_NE(catalog->Find(2), nullptr);
  EXPECT_TRUE(catalog->Find(2)->HasBoss());
}

// A file may refer to itself, or two files to each other. A loader that followed references before
// it remembered the object being loaded would never finish on these.
TEST_F(ContentLoaderTest, SelfAndMutualReferencesResolve) {
  const EnemyData* hydra = Assets::Load<EnemyData>("hydra");
  ASSERT_NE(hydra, nullptr);
  EXPECT_EQ(hydra->summons, hydra);
  EXPECT_EQ(hydra->pattern, BossPattern::Sweep);
  EXPECT_TRUE(hydra->isBoss);

  const EnemyData* ping = Assets::Load<EnemyData>("ping");
  ASSERT_NE(ping, nullptr);
  ASSERT_NE(ping->summons, nullptr);
  EXPECT_EQ(ping->summons->id, "pong");
  EXPECT_EQ(ping->summons->summons, ping);
  EXPECT_EQ(Assets::Load<EnemyData>("pong"), ping->summons);
}

TEST_F(ContentLoaderTest, BrokenFilesFailWithAMessageNamingFileAndMember) {
  struct Case {
    const char* name;
    const char* file;
    const char* detail;
  } cases[] = {
      {"lost", "enemies/lost.json", "summons"},
      {"escaper", "enemies/escaper.json", "not a valid asset name"},
      {"corrupt", "enemies/corrupt.json", "not valid JSON"},
      {"dancer", "enemies/dancer.json", "Dance"},
      {"rich", "enemies/rich.json", "hp"},
      {"follower", "enemies/follower.json", "corrupt"},
      {"absent", "enemies/absent.json", "could not be read"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that a line logged for an earlier file can't satisfy a later
    // check.
    LogCapture log;
    EXPECT_EQ(Assets::Load<EnemyData>(c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Has(c.file, c.detail)) << c.name << ": " << (log.lines.empty() ? "no line" : log.lines.back());
  }
}

// The reader takes an enumeration written as a number; one that names no
// member is refused like an unknown name, so no rule meets a skill or spell
// kind that quietly does nothing.
TEST_F(ContentLoaderTest, EnumerationNumbersMustNameAMember) {
  const UnitData* numbered = Assets::Load<UnitData>("numbered");
  ASSERT_NE(numbered, nullptr);
  EXPECT_EQ(numbered->skill, UnitSkill::Cleave);
  EXPECT_EQ(numbered->targetStyle, TargetStyle::Area);

  LogCapture log;
  EXPECT_EQ(Assets::Load<UnitData>("skill_out_of_range"), nullptr);
  // The message gives the member's path and the refused value. In the stage below, missions[1] is
  // the second mission, as indices start at 0.
  EXPECT_TRUE(log.Has("units/skill_out_of_range.json", "member \"skill\" names no known value: 10"))
      << (log.lines.empty() ? "no line" : log.lines.back());
  EXPECT_EQ(Assets::Load<SpellData>("kind_out_of_range"), nullptr);
  EXPECT_TRUE(log.Has("spells/kind_out_of_range.json", "member \"kind\" names no known value: 42"));
  EXPECT_EQ(Assets::Load<StageData>("stage_003"), nullptr);
  EXPECT_TRUE(log.Has("stages/stage_003.json", "member \"missions[1].type\" names no known value: -1"));
}

// Null entries are dropped from this list, unlike in a stage's destinyUnits, where they keep their
// place.
TEST_F(ContentLoaderTest, ArtCatalogSkipsNullEntriesAndKeepsEveryField) {
  const ArtCatalog* art = Assets::Load<ArtCatalog>(ContentNames::ArtCatalog);
  ASSERT_NE(art, nullptr);
  ASSERT_EQ(art->sprites.size(), 2u);
  const SpriteEntry& first = art->sprites[0];
  ASSERT_TRUE(first.rect.has_value());
  EXPECT_EQ(first.rect->width, 64);
  EXPECT_EQ(first.pivot.y, 1);
  EXPECT_EQ(first.ppu, 200);
  EXPECT_EQ(first.border.top, 8);
  EXPECT_FALSE(art->sprites[1].rect.has_value());
  EXPECT_EQ(art->sprites[1].ppu, 100);
  // The address of the second entry shows that the lookup points into the loaded list and not at a
  // copy.
  EXPECT_EQ(art->Sprite("ui_panel"), &art->sprites[1]);
  EXPECT_EQ(art->Sprite(""), nullptr);
  const ArtCatalog::Rig* hero = art->FindRig("hero");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(hero->Find("head"), nullptr);
  EXPECT_EQ(hero->Find("head")->position.y, 1.5f);
  EXPECT_EQ(hero->bounds.height, 2);
}

TEST_F(ContentLoaderTest, WrittenStageReadsBackToTheSameInstances) {
  const StageData* stage = Assets::Load<StageData>("stage_001");
  ASSERT_NE(stage, nullptr);
  const Json::Value written = Json::ToValue(*stage, ContentJsonOptions);
  // A reference is written as the name of its target and not as the whole object, and null stays
  // null. That is what lets the text be read back to the same instances.
  EXPECT_EQ(written["spawns"][1]["enemy"], "chief");
  EXPECT_EQ(written["mode"], "Destiny");
  EXPECT_TRUE(written["boss"].is_null());
  EXPECT_TRUE(written["destinyUnits"][2].is_null());
  StageData again;
  std::string error;
  ASSERT_TRUE(ReadContent(written, again, error)) << error;
  EXPECT_EQ(again.spawns[1].enemy, stage->spawns[1].enemy);
  EXPECT_EQ(again.missions[0].unit, stage->missions[0].unit);
  // Compares the pointers in the two lists, so equal contents in different objects would not pass.
  EXPECT_EQ(again.destinySpells, stage->destinySpells);
  // Writing the second stage again and comparing the text covers the fields not checked one by
  // one.
  EXPECT_EQ(Json::Dump(Json::ToValue(again, ContentJsonOptions)), Json::Dump(written));
}

// The misspelt names in the text are intended. The result gives paths in document order, so
// spawns[0].wieght comes before moood, while the correct members of both lists go unmentioned.
TEST(UnknownMembersTest, ReportsMisspeltMembersAtAnyDepth) {
  Json::Value doc;
  ASSERT_TRUE(Json::Parse(R"({"number":3,"spawns":[{"enemy":"a","wieght":2}],"moood":"Day",
                              "missions":[{"type":"ClearWithin","value":1}]})",
                          doc));
  const auto unknown = UnknownMembers<StageData>(doc);
  EXPECT_EQ(unknown, (std::vector<std::string>{"spawns[0].wieght", "moood"}));
}

// A scratch content root under the system temp folder, removed afterwards.
class ScratchContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder, so different tests running at the same time don't
    // share files.
    m_Root = fs::temp_directory_path() /
             ("ossward_data_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left behind.
    fs::remove_all(m_Root);
    fs::create_directories(m_Root / "config");
    RegisterContentTypes();
    Assets::SetContentRoot(m_Root);
    // The remembered catalogue outlives a single test, so it is dropped here and again in
    // TearDown(). Otherwise one test could see the answer of another.
    MenuCatalog::ForgetCurrent();
  }
  void TearDown() override {
    MenuCatalog::ForgetCurrent();
    fs::remove_all(m_Root);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((m_Root / relative).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(m_Root / relative) << text;
  }
  fs::path m_Root;
};

TEST_F(ScratchContent, MenuCatalogCurrentLooksOnlyOnce) {
  {
    LogCapture log;
    EXPECT_EQ(MenuCatalog::Current(), nullptr);
    // The failed lookup logs one line. The calls after the file is written log nothing, which
    // shows that the miss itself is remembered.
    EXPECT_EQ(log.lines.size(), 1u);
  }
  Write("config/MenuCatalog.json", "{}");
  // Even with the asset there now (and the database's cache cleared), the
  // remembered answer stands.
  Assets::ClearCache();
  LogCapture log;
  EXPECT_EQ(MenuCatalog::Current(), nullptr);
  EXPECT_EQ(MenuCatalog::Current(), nullptr);
  EXPECT_TRUE(log.lines.empty());
  MenuCatalog::ForgetCurrent();
  EXPECT_NE(MenuCatalog::Current(), nullptr);
}

TEST_F(ScratchContent, MenuCatalogCurrentKeepsTheLoadedCatalogue) {
  Write("config/Goals.json", R"({"attendance":[{"gold":100},{"gems":5}]})");
  Write("config/Items.json", R"({"inventorySize":40})");
  Write("units/skeleton_soldier.json", R"({"id":"skeleton_soldier"})");
  // Everything the catalogue refers to is on disk before Current() is first called, since that
  // first answer is kept.
  Write("config/MenuCatalog.json", R"({"goals":"Goals","items":"Items","units":["skeleton_soldier"]})");
  const MenuCatalog* menu = MenuCatalog::Current();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(MenuCatalog::Current(), menu);
  ASSERT_NE(menu->goals, nullptr);
  ASSERT_EQ(menu->goals->attendance.size(), 2u);
  EXPECT_EQ(menu->goals->attendance[1].gems, 5);
  EXPECT_EQ(menu->items->inventorySize, 40);
  ASSERT_EQ(menu->units.size(), 1u);
  EXPECT_EQ(menu->units[0]->id, "skeleton_soldier");
}

TEST_F(ScratchContent, GameRefusesToStartWithAClearMessage) {
  // An empty object is enough for these files, because missing members keep their defaults. The
  // one fault left is the unit that the menu catalogue names.
  for (const char* name : {"BattleConfig", "StageCatalog", "Items", "HeroSkills", "ProgressionConfig", "Goals", "Shop"})
    Write(std::string("config/") + name + ".json", "{}");
  Write("config/MenuCatalog.json", R"({"goals":"Goals","units":["missing_unit"]})");
  GameContent content;
  std::vector<std::string> problems;
  EXPECT_FALSE(LoadGameContent(content, problems));
  ASSERT_FALSE(problems.empty());
  bool named = false;
  for (const auto& p : problems)
    named = named || (p.find("MenuCatalog.json") != std::string::npos && p.find("units[0]") != std::string::npos &&
                      p.find("missing_unit") != std::string::npos);
  EXPECT_TRUE(named) << problems.front();
  // BattleConfig.json was fine, but a failed load hands out nothing, so a caller can't go on with
  // half the content.
  EXPECT_EQ(content.battle, nullptr);

  Write("units/missing_unit.json", R"({"id":"missing_unit"})");
  // With the cache emptied, the second attempt reads the files again and meets the unit that now
  // exists.
  Assets::ClearCache();
  problems.clear();
  EXPECT_TRUE(LoadGameContent(content, problems)) << (problems.empty() ? "" : problems.front());
  EXPECT_NE(content.menu, nullptr);
  EXPECT_NE(content.battle, nullptr);
  EXPECT_EQ(content.art, nullptr);  // art is optional
}

TEST_F(ScratchContent, CorruptRequiredAssetIsReported) {
  for (const char* name :
       {"BattleConfig", "StageCatalog", "Items", "HeroSkills", "ProgressionConfig", "Goals", "MenuCatalog"})
    Write(std::string("config/") + name + ".json", "{}");
  // Cut off after the colon, so the text is not valid JSON. As the other files are good, exactly
  // one problem is expected.
  Write("config/Shop.json", "{\"gachaOneGems\": ");
  GameContent content;
  std::vector<std::string> problems;
  EXPECT_FALSE(LoadGameContent(content, problems));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Shop.json"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace Velmora::Ossward::Data
