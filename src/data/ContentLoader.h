#pragma once
// Where each content type lives and how the game loads it.
//
// Every asset is one JSON file, content/<folder>/<name>.json. Units, enemies
// and spells are named by their id, stages "stage_001" to "stage_120"; the
// one-of-a-kind assets have fixed names in the "config" folder (the art
// catalogue sits beside its images in "art").

#include <string>
#include <string_view>
#include <vector>

#include "data/ArtCatalog.h"
#include "data/BattleConfig.h"
#include "data/GoalsConfig.h"
#include "data/HeroSkillCatalog.h"
#include "data/ItemCatalog.h"
#include "data/MenuCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/ShopConfig.h"
#include "data/StageCatalog.h"

namespace Velmora::Ossward::Data {

namespace ContentFolders {
inline constexpr std::string_view Units = "units";
inline constexpr std::string_view Enemies = "enemies";
inline constexpr std::string_view Spells = "spells";
inline constexpr std::string_view Stages = "stages";
inline constexpr std::string_view Config = "config";
inline constexpr std::string_view Art = "art";
}  // namespace ContentFolders

namespace ContentNames {
inline constexpr std::string_view BattleConfig = "BattleConfig";
inline constexpr std::string_view StageCatalog = "StageCatalog";
inline constexpr std::string_view Items = "Items";
inline constexpr std::string_view HeroSkills = "HeroSkills";
inline constexpr std::string_view ProgressionConfig = "ProgressionConfig";
inline constexpr std::string_view Goals = "Goals";
inline constexpr std::string_view Shop = "Shop";
inline constexpr std::string_view MenuCatalog = "MenuCatalog";
inline constexpr std::string_view ArtCatalog = "ArtCatalog";
}  // namespace ContentNames

// Registers every content type with the asset database. Safe to call again.
void RegisterContentTypes();

// The art catalogue (the build's, else the content's own), or null. The game
// is whole without art, so an absent catalogue is quietly none; one that is
// present but unreadable still says why, once, through the asset loader.
const ArtCatalog* LoadArtCatalog();

// The assets the game cannot start without, plus the (optional) art.
struct GameContent {
  const BattleConfig* battle = nullptr;
  const StageCatalog* stages = nullptr;
  const ItemCatalog* items = nullptr;
  const HeroSkillCatalog* heroSkills = nullptr;
  const ProgressionConfig* progression = nullptr;
  const GoalsConfig* goals = nullptr;
  const ShopConfig* shop = nullptr;
  const MenuCatalog* menu = nullptr;
  const ArtCatalog* art = nullptr;  // null when there is no art at all
};

// Registers the types and loads the assets above from the current content
// root. False when a required asset is missing or broken; `problems` then
// holds one line per failure, naming the file and the member, fit to show
// the player instead of starting.
bool LoadGameContent(GameContent& out, std::vector<std::string>& problems);

}  // namespace Velmora::Ossward::Data
