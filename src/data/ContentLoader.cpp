/*
 * Ties each content type to its folder and reader, then loads the fixed-name assets through the
 * asset database. Each loading function registers the types first, so callers need no set-up
 * order. The full load gathers log lines while the required assets are read and hands out a result
 * only when all of them arrived; the menu catalogue also has a remembered lookup of its own.
 */
#include "data/ContentLoader.h"

#include <filesystem>
#include <optional>

#include "data/ContentJson.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace Velmora::Ossward::Data {
namespace {

namespace Assets = Engine::Assets;

template <class T>
void Register(std::string_view folder) {
  Assets::RegisterType<T>(std::string(folder), ReadContent<T>);
}

// Art entries the file leaves null are skipped rather than becoming nameless
// sprites that a lookup of "" would find.
bool ReadArtCatalog(const Json::Value& document, ArtCatalog& into, std::string& error) {
  // Anything but an object has no lists to filter, so the general reader gets it untouched and
  // decides the outcome.
  if (!document.is_object()) return ReadContent(document, into, error);
  // Works on a copy because the document is const and the entries kept are moved out of their
  // array.
  Json::Value cleaned = document;
  for (const char* list : {"sprites", "rigs"}) {
    auto it = cleaned.find(list);
    if (it == cleaned.end() || !it->is_array()) continue;
    Json::Value kept = Json::Value::array();
    for (auto& entry : *it)
      if (!entry.is_null()) kept.push_back(std::move(entry));
    *it = std::move(kept);
  }
  const bool ok = ReadContent(cleaned, into, error);
  // Runs even when the read failed, so image names already filled in are checked too.
  into.RefuseBadImageNames();
  into.Invalidate();
  return ok;
}

// The flag tells "not looked yet" from "looked and found nothing", since the pointer is null in
// both cases.
struct CurrentMenu {
  bool tried = false;
  const MenuCatalog* value = nullptr;
};

CurrentMenu& MenuState() {
  static CurrentMenu s;
  return s;
}

}  // namespace

const ArtCatalog* LoadArtCatalog() {
  RegisterContentTypes();
  const std::filesystem::path path = Assets::PathFor(ContentFolders::Art, ContentNames::ArtCatalog);
  std::error_code ec;
  // Tests for the file first, so absent art returns null without reaching the loader. The
  // error_code overload reports a failed query as false instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
  return Assets::Load<ArtCatalog>(ContentNames::ArtCatalog);
}

void RegisterContentTypes() {
  Register<BattleConfig>(ContentFolders::Config);
  Register<StageCatalog>(ContentFolders::Config);
  Register<ItemCatalog>(ContentFolders::Config);
  Register<HeroSkillCatalog>(ContentFolders::Config);
  Register<ProgressionConfig>(ContentFolders::Config);
  Register<GoalsConfig>(ContentFolders::Config);
  Register<ShopConfig>(ContentFolders::Config);
  Register<MenuCatalog>(ContentFolders::Config);
  Register<UnitData>(ContentFolders::Units);
  Register<EnemyData>(ContentFolders::Enemies);
  Register<SpellData>(ContentFolders::Spells);
  Register<StageData>(ContentFolders::Stages);
  // The one type with its own reader, which drops null entries and checks image names.
  Assets::RegisterType<ArtCatalog>(std::string(ContentFolders::Art), ReadArtCatalog);
}

bool LoadGameContent(GameContent& out, std::vector<std::string>& problems) {
  RegisterContentTypes();
  // The asset database logs each failure once; collect those lines so the
  // caller can show why the game will not start.
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it must be removed before this function
  // returns.
  const int sink = Engine::Log::AddSink([&lines](Engine::Log::Level level, std::string_view line) {
    if (level != Engine::Log::Level::Info) lines.emplace_back(line);
  });
  // Filled locally so that a failed load leaves the caller's struct as it was.
  GameContent loaded;
  loaded.battle = Assets::Load<BattleConfig>(ContentNames::BattleConfig);
  loaded.stages = Assets::Load<StageCatalog>(ContentNames::StageCatalog);
  loaded.items = Assets::Load<ItemCatalog>(ContentNames::Items);
  loaded.heroSkills = Assets::Load<HeroSkillCatalog>(ContentNames::HeroSkills);
  loaded.progression = Assets::Load<ProgressionConfig>(ContentNames::ProgressionConfig);
  loaded.goals = Assets::Load<GoalsConfig>(ContentNames::Goals);
  loaded.shop = Assets::Load<ShopConfig>(ContentNames::Shop);
  loaded.menu = Assets::Load<MenuCatalog>(ContentNames::MenuCatalog);
  Engine::Log::RemoveSink(sink);
  // Art is optional: without it every picture falls back on flat colour.
  // Look it up outside the capture so a broken catalogue is not a content problem.
  loaded.art = LoadArtCatalog();

  // Tested only after every load has been tried, so one run can report several broken assets. Art
  // is left out because it may be null.
  const bool complete = loaded.battle && loaded.stages && loaded.items && loaded.heroSkills && loaded.progression &&
                        loaded.goals && loaded.shop && loaded.menu;
  if (!complete) {
    problems.insert(problems.end(), lines.begin(), lines.end());
    // A repeated attempt can fail without a new log line; this keeps the caller from getting a
    // failure with no reason.
    if (lines.empty()) problems.emplace_back("Content could not be loaded (it was already found broken earlier)");
    return false;
  }
  out = loaded;
  return true;
}

const MenuCatalog* MenuCatalog::Current() {
  auto& state = MenuState();
  if (!state.tried) {
    // Set before loading, so a null result is remembered as well.
    state.tried = true;
    RegisterContentTypes();
    state.value = Assets::Load<MenuCatalog>(ResourceName);
  }
  return state.value;
}

// Resets only the remembered pointer and flag; the asset database is not touched here.
void MenuCatalog::ForgetCurrent() { MenuState() = CurrentMenu{}; }

}  // namespace Velmora::Ossward::Data
