// libFuzzer target for every content asset type, the art and sound
// catalogues among them, read by the loaders the asset database runs for
// them. The first byte picks the type; the rest is the asset's file. Any
// bytes must load or be refused with a message, and a loaded asset must
// answer its lookups. References to other assets resolve through the asset
// database against an empty content folder. The top-level asset is read into
// a local record rather than through Assets::Load, which keeps every
// instance for the life of the process and would grow without end over a
// million runs. Seeds: tests/fuzz/corpus/content_asset (one per type, made
// from the shipped content).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundCatalog.h"
#include "data/ContentJson.h"
#include "data/ContentLoader.h"
#include "data/EnemyData.h"
#include "data/SpellData.h"
#include "data/StageData.h"
#include "data/UnitData.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "fuzz/FuzzSupport.h"

using namespace Velmora::Ossward;

namespace {

using Loader = std::function<bool(const Engine::Json::Value&, std::string&)>;

struct AssetType {
  std::string_view folder;
  Loader load;  // reads the document and asks the asset what the game asks
};

template <class T>
Loader Loads(std::function<void(const T&)> ask = {},
             bool (*read)(const Engine::Json::Value&, T&, std::string&) = &Data::ReadContent<T>) {
  return [ask, read](const Engine::Json::Value& doc, std::string& error) {
    T asset;
    if (!read(doc, asset, error)) return false;
    if (ask) ask(asset);
    return true;
  };
}

const std::vector<AssetType>& Types() {
  static const std::vector<AssetType> types = [] {
    Data::RegisterContentTypes();
    Audio::SoundCatalog::RegisterType();
    namespace F = Data::ContentFolders;
    return std::vector<AssetType>{
        {F::Units, Loads<Data::UnitData>()},
        {F::Enemies, Loads<Data::EnemyData>()},
        {F::Spells, Loads<Data::SpellData>()},
        {F::Stages, Loads<Data::StageData>()},
        {F::Config, Loads<Data::BattleConfig>()},
        {F::Config, Loads<Data::StageCatalog>()},
        {F::Config, Loads<Data::ItemCatalog>()},
        {F::Config, Loads<Data::HeroSkillCatalog>()},
        {F::Config, Loads<Data::ProgressionConfig>()},
        {F::Config, Loads<Data::GoalsConfig>()},
        {F::Config, Loads<Data::ShopConfig>()},
        {F::Config, Loads<Data::MenuCatalog>()},
        {F::Art, Loads<Data::ArtCatalog>([](const Data::ArtCatalog& art) {
           // Every name the list holds must be found again, and the later of two wins.
           for (const auto& s : art.sprites) {
             const Data::SpriteEntry* found = art.Sprite(s.name);
             if (!found || found->name != s.name) std::abort();
           }
           for (const auto& r : art.rigs) {
             const Data::ArtCatalog::Rig* found = art.FindRig(r.id);
             if (!found || found->id != r.id) std::abort();
             for (const auto& p : r.parts)
               if (!found->Find(p.name)) std::abort();
           }
           if (art.Sprite(static_cast<const char*>(nullptr))) std::abort();
         })},
        {Audio::SoundCatalog::Folder, Loads<Audio::SoundCatalog>(
                                          [](const Audio::SoundCatalog& sounds) {
                                            // Entries with a clip are found; a later one of the same id replaces an
                                            // earlier one.
                                            for (const auto& e : sounds.sounds)
                                              if (e.clip && !sounds.Find(e.id)) std::abort();
                                          },
                                          &Audio::SoundCatalog::Load)},
    };
  }();
  return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& types = Types();
  const AssetType& type = types[data[0] % types.size()];
  Engine::Assets::SetContentRoot(Fuzz::Scratch() / "empty");  // forgets what the last run resolved
  Engine::Json::Value doc;
  if (!Engine::Json::Parse(std::string(Fuzz::AsText(data + 1, size - 1)), doc)) return 0;
  std::string error;
  if (!type.load(doc, error) && error.empty()) std::abort();  // a refusal must say why
  return 0;
}
