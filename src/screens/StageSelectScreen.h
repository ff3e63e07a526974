#pragma once
// The "StageSelect" screen, the hub of the game: one region of the campaign
// map at a time, twelve stage tiles along a two-row road, the region's
// title, arrows to the neighbouring regions and a pin on the next stage.
// A tap on an open tile picks its stage and loads the battle.
//
// It reads the profile only while building a region and does not listen to
// saves: the tiles change when the player changes the region.

#include <memory>
#include <string>
#include <string_view>

#include "data/BattleEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Data {
struct ProgressionConfig;
struct StageCatalog;
struct StageData;
}  // namespace Velmora::Ossward::Data

namespace Velmora::Ossward::Engine {
class Button;
class FontAsset;
class Image;
class RectTransform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class UiBuilder;

class StageSelectScreen : public Engine::Behaviour {
 public:
  using Color = Engine::Color;
  using Vector2 = Engine::Vector2;

  static constexpr int PerRow = 6;
  static constexpr float ButtonWidth = 220;
  static constexpr float ButtonHeight = 136;
  static constexpr float Spacing = 270;
  static constexpr float LowerRoadY = -100;
  static constexpr float UpperRoadY = 175;  // low enough for the map pin to clear the region plate
  static constexpr int Regions = 10;
  static constexpr int RegionsPerChapter = 2;
  static constexpr int StagesPerRegion = 12;

  static constexpr Color Available{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color Cleared{0.30f, 0.55f, 0.42f, 1};
  static constexpr Color Locked{0.22f, 0.20f, 0.26f, 1};
  static constexpr Color Boss{0.62f, 0.30f, 0.30f, 1};
  static constexpr Color Special{0.25f, 0.45f, 0.55f, 1};
  static constexpr Color BackColor{0.15f, 0.12f, 0.20f, 0.9f};
  static constexpr Color PlateColor{0.17f, 0.12f, 0.24f, 0.95f};
  static constexpr Color StarColor{1, 0.85f, 0.40f, 1};

  // Authored.
  const Data::StageCatalog* catalog = nullptr;
  const Data::ProgressionConfig* progression = nullptr;
  const Engine::FontAsset* font = nullptr;

  StageSelectScreen();
  ~StageSelectScreen() override;

  // Shows `region` (limited to 1..10) and remembers it for the next visit.
  void ShowRegion(int region);

 protected:
  void Start() override;

 private:
  static Vector2 RoadPosition(int index);
  void AddStageButton(const UiBuilder& ui, Engine::RectTransform* grid, const Data::StageData& stage, Vector2 position);
  static void DressArrow(Engine::Button& button, std::string_view side);
  static std::string_view ModeIcon(Data::StageMode mode);
  static std::string_view ModeName(Data::StageMode mode);

  std::unique_ptr<UiBuilder> m_Ui;
  Engine::RectTransform* m_Canvas = nullptr;
  Engine::RectTransform* m_Grid = nullptr;
  LocalizedLabel* m_RegionLabel = nullptr;
  Engine::Button* m_Previous = nullptr;
  Engine::Button* m_Next = nullptr;
  Engine::Image* m_Backdrop = nullptr;
};

void RegisterStageSelectScreen();

}  // namespace Velmora::Ossward::UI
