/*
 * Builds the stage map once in Start, then redraws one region at a time through ShowRegion, which
 * Start and the two arrows call. The chosen region lives in StageSelection rather than in the
 * screen, so the arrows step from the stored value and a later Start resumes there. ShowRegion
 * drops the previous grid and has AddStageButton create a tile for each stage the catalog holds,
 * with its lock, clear and star state taken from the current profile. A tile's click stores its
 * stage number in StageSelection and then loads the battle.
 */
#include "screens/StageSelectScreen.h"

#include <bit>
#include <string>

#include "common/Numeric.h"
#include "data/ContentLoader.h"
#include "data/ProgressionConfig.h"
#include "data/StageCatalog.h"
#include "data/StageData.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "progress/StageSelection.h"
#include "screens/MenuFrame.h"
#include "screens/MenuWindows.h"
#include "screens/TitleMenu.h"
#include "ui/LocalizedLabel.h"
#include "ui/MissionText.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;
using Progress::StageSelection;

namespace {

std::string ChapterNameKey(int chapter) { return "chapter." + std::to_string(chapter) + ".name"; }

}  // namespace

// Defined here, where UiBuilder is a complete type: the header only forward-declares it, and the
// unique_ptr member needs the full type to delete it.
StageSelectScreen::StageSelectScreen() = default;
StageSelectScreen::~StageSelectScreen() = default;

void StageSelectScreen::Start() {
  m_Ui = std::make_unique<UiBuilder>(font);
  const UiBuilder& ui = *m_Ui;
  m_Canvas = UiBuilder::CreateCanvas("StageSelect", 0.5f);
  m_Backdrop = UiSkin::Backdrop(m_Canvas, "bg_map_1");

  RectTransform* plate = UiBuilder::Place(m_Canvas, "RegionPlate", UiBuilder::TopCenter, {0, -132}, {720, 110});
  Image* plateImage = UiBuilder::AddImage(plate->Owner(), PlateColor);
  plateImage->SetRaycastTarget(false);
  UiSkin::Dress(*plateImage, "ui_title_plate", false);

  // Region 1 and chapter 1 are starting values; the ShowRegion call at the end of the setup
  // replaces both.
  m_RegionLabel = ui.LocalizedText(m_Canvas, "Region", "UI", "stage_select.region", 44, TextAlign::Center,
                                   [](LocalizedLabel& label) {
                                     label.SetInt("region", 1);
                                     label.SetLocalized("name", "UI", ChapterNameKey(1));
                                   });
  MenuWindows::PlaceLabel(m_RegionLabel, UiBuilder::TopCenter, {0, -150}, {520, 70});

  m_Previous = ui.Button(m_Canvas, "PreviousRegion", UiBuilder::Center, {-900, 50}, {90, 300}, BackColor, "UI",
                         "stage_select.previous", 56);
  // The region is read at click time, not captured, and ShowRegion limits the result to the valid
  // range.
  m_Previous->OnClick.Connect([this] { ShowRegion(StageSelection::Region() - 1); });
  m_Next = ui.Button(m_Canvas, "NextRegion", UiBuilder::Center, {900, 50}, {90, 300}, BackColor, "UI",
                     "stage_select.next", 56);
  m_Next->OnClick.Connect([this] { ShowRegion(StageSelection::Region() + 1); });
  DressArrow(*m_Previous, "left");
  DressArrow(*m_Next, "right");

  // Zero or less means no region has been picked yet, so the screen opens on the one holding the
  // next stage. With 11 stages cleared, next is 12 and (12 - 1) / 12 = 0 gives region 1; with 12
  // cleared, next is 13 and the result is region 2.
  if (StageSelection::Region() <= 0) {
    int last = 1;
    // Relies on the catalog listing its highest-numbered stage last. Without a usable entry, last
    // stays 1 and the screen opens on region 1.
    if (catalog && !catalog->stages.empty() && catalog->stages.back()) last = catalog->stages.back()->number;
    const int highest = Progress::ProfileStore::Current().highestCleared;
    // A profile past the last stage would overflow the sum; it belongs on the last region anyway.
    const int next = highest >= last ? last : highest + 1;
    StageSelection::SetRegion(Clamp((next - 1) / StagesPerRegion, 0, Regions - 1) + 1);
  }
  // Comes after the label and arrows are built, because ShowRegion uses them without a null check.
  ShowRegion(StageSelection::Region());

  MenuFrame::Create(ui, m_Canvas, progression, MenuFrame::Tab::Battle);
}

void StageSelectScreen::ShowRegion(int region) {
  if (!m_Ui) return;  // the screen has not been built yet
  const int r = Clamp(region, 1, Regions);
  StageSelection::SetRegion(r);
  // Regions 1 and 2 give chapter 1, region 3 gives chapter 2, region 10 gives chapter 5.
  const int chapter = (r - 1) / RegionsPerChapter + 1;

  m_RegionLabel->SetInt("region", r);
  m_RegionLabel->SetLocalized("name", "UI", ChapterNameKey(chapter));
  m_Previous->SetInteractable(r > 1);
  m_Next->SetInteractable(r < Regions);

  if (m_Backdrop) {
    // A chapter without map art keeps the picture already shown.
    if (const Engine::Sprite* map = UiSkin::Sprite("bg_map_" + std::to_string(chapter))) {
      m_Backdrop->SetSprite(map);
      // The picture keeps covering the canvas at the new map's own aspect.
      if (auto* fitter = m_Backdrop->GetComponent<AspectRatioFitter>()) {
        const RectInt px = map->RectPx();
        if (px.height > 0) fitter->SetAspectRatio(static_cast<float>(px.width) / static_cast<float>(px.height));
      }
    }
  }

  // Tiles, pin and the coming-soon text are children of the grid, so destroying it clears the old
  // region in one go.
  if (m_Grid) Objects::Destroy(&m_Grid->Owner());
  m_Grid = UiBuilder::Stretch(m_Canvas, "Grid", {0, 0}, {1, 1}, 0);

  const int highest = Progress::ProfileStore::Current().highestCleared;
  bool any = false;
  for (int i = 0; i < StagesPerRegion; ++i) {
    // Numbers run on across regions: region 1 holds 1 to 12, region 2 starts at 13, region 10 ends
    // at 120.
    const int n = (r - 1) * StagesPerRegion + 1 + i;
    const Data::StageData* stage = catalog ? catalog->Find(n) : nullptr;
    // A missing stage leaves a gap on the road, since positions follow i and not the number of
    // tiles placed.
    if (!stage) continue;
    any = true;
    const Vector2 at = RoadPosition(i);
    AddStageButton(*m_Ui, m_Grid, *stage, at);
    // Both sides are widened first, as highest + 1 would overflow an int at its maximum.
    if (static_cast<long long>(n) == static_cast<long long>(highest) + 1)
      UiSkin::Icon(m_Grid, "Pin", "ui_map_pin", UiBuilder::Center, {at.x, at.y + 112}, {76, 96});
  }
  if (!any) {
    LocalizedLabel* soon =
        m_Ui->LocalizedText(m_Grid, "ComingSoon", "UI", "stage_select.coming_soon", 48, TextAlign::Center);
    UiBuilder::Stretch(soon->Owner().Rect(), {0.2f, 0.4f}, {0.8f, 0.6f}, 0);
  }
}

// The road snakes: the lower row runs left to right, the upper row right to left. Index 0 lands at
// x -675 and index 5 at 675; index 6 sits right above it at 675 and index 11 is back at -675. The
// 2.5 is the middle of six columns, so it has to change together with PerRow.
StageSelectScreen::Vector2 StageSelectScreen::RoadPosition(int index) {
  if (index < PerRow) return {(static_cast<float>(index) - 2.5f) * Spacing, LowerRoadY};
  return {(2.5f - static_cast<float>(index - PerRow)) * Spacing, UpperRoadY};
}

// The tile has two layouts: dressed when the skin has art for its state, otherwise a flat colour
// with text. The state word is also the suffix of the art's name, so changing one means changing
// the other.
void StageSelectScreen::AddStageButton(const UiBuilder& ui, RectTransform* grid, const Data::StageData& stage,
                                       Vector2 position) {
  const Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  const int n = stage.number;
  // With 5 as the highest cleared, stage 6 is open (6 < 6 fails) and stage 7 is locked (6 < 7).
  const bool locked = !(catalog && catalog->unlockAllForTesting) &&
                      static_cast<long long>(profile.highestCleared) + 1 < static_cast<long long>(n);
  const bool cleared = profile.highestCleared >= n;
  std::string_view state = "open";
  Color color = Available;
  // The order sets the priority: a locked or cleared boss stage looks locked or cleared, and its
  // tag below still says it is a boss.
  if (locked) {
    state = "locked";
    color = Locked;
  } else if (cleared) {
    state = "cleared";
    color = Cleared;
  } else if (stage.HasBoss()) {
    state = "boss";
    color = Boss;
  } else if (stage.mode != Data::StageMode::Normal) {
    state = "special";
    color = Special;
  }

  RectTransform* tile =
      UiBuilder::Place(grid, "Stage_" + std::to_string(n), UiBuilder::Center, position, {ButtonWidth, ButtonHeight});
  Image* image = UiBuilder::AddImage(tile->Owner(), color);
  auto* button = tile->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  button->SetInteractable(!locked);

  const bool dressed = UiSkin::Dress(*image, "ui_stage_tile_" + std::string(state), false, false);
  if (dressed) {
    // A locked tile's art already says so; it is shown unshaded.
    button->Colors().disabled = {1, 1, 1, 1};
    if (state == "special")
      UiSkin::Icon(tile, "ModeIcon", ModeIcon(stage.mode), UiBuilder::TopRight, {-6, -4}, {48, 48});
  }

  // Captures just the number, so the click depends on neither the stage data nor this screen. The
  // number is stored before the load is requested.
  button->OnClick.Connect([n] {
    StageSelection::SetNumber(n);
    Screens::Load(TitleMenu::BattleScene);
  });

  // A boss tag wins over the mode's name; a normal stage without a boss gets an empty tag and no
  // tag label.
  const std::string_view tag = stage.HasBoss() ? std::string_view("stage_select.boss") : ModeName(stage.mode);
  // A plain tile's tag sits in its top-right corner: the label then fills
  // the band under it (above the star text) rather than the whole top.
  const bool cornerTag = !dressed && !tag.empty();
  // The locked art's padlock, the cleared art's ribbon and a mode icon sit
  // in the top-right corner, a boss tile's horns in both: the number keeps
  // to the middle fifths on every dressed tile, so it stands centred alike
  // on all of them and runs under none.
  RectTransform* labelRect = cornerTag ? UiBuilder::Stretch(tile, "Label", {0, 0.3f}, {1, 0.74f}, 4)
                             : dressed ? UiBuilder::Stretch(tile, "Label", {0.2f, 0.35f}, {0.8f, 1}, 8)
                                       : UiBuilder::Stretch(tile, "Label", {0, 0.35f}, {1, 1}, 8);
  Text* label = ui.Text(labelRect, 56, TextAlign::Center);
  label->SetText(stage.Label());
  if (locked) label->SetColor({1, 1, 1, 0.35f});

  // A cleared dressed tile with a tag shares its bottom band: the tag to the
  // left, smaller stars to the right, so neither is drawn over the other.
  const bool shareBand = dressed && cleared && !tag.empty();
  if (!tag.empty()) {
    LocalizedLabel* tagLabel =
        ui.LocalizedText(tile, "Tag", "UI", std::string(tag), 24, dressed ? TextAlign::Center : TextAlign::TopRight);
    // In a shared band the tag ends at 0.56 of the width, short of the first star's centre at
    // 0.64.
    if (dressed)
      UiBuilder::Stretch(tagLabel->Owner().Rect(), {0, 0.08f}, {shareBand ? 0.56f : 1, 0.36f}, 8);
    else
      UiBuilder::Stretch(tagLabel->Owner().Rect(), {0.3f, 0.7f}, {1, 1}, 6);
  }

  if (!cleared) return;
  const int mask = profile.StarMask(n);
  if (dressed) {
    // Keeps the three lowest bits, so the count is 0 to 3: a mask of 5 (binary 101) gives 2. The
    // row shows how many stars were earned, not which ones. std::popcount accepts only unsigned
    // types, hence the cast.
    const int earned = std::popcount(static_cast<unsigned>(mask) & 7u);
    // Three stars are centred at 0.32, 0.50 and 0.68 of the width, or at 0.64, 0.76 and 0.88
    // beside a tag.
    const float first = shareBand ? 0.64f : 0.32f, step = shareBand ? 0.12f : 0.18f, size = shareBand ? 28.f : 44.f;
    for (int i = 0; i < earned; ++i) {
      Image* star = UiSkin::Icon(tile, "Star_" + std::to_string(i), "ui_star_filled",
                                 {first + step * static_cast<float>(i), 0.2f}, {0, 0}, {size, size});
      // The stars share one sprite, so once an icon fails the rest are not tried.
      if (!star) break;
      star->GetRectTransform()->SetPivot({0.5f, 0.5f});
    }
  } else {
    Text* stars = ui.Text(UiBuilder::Stretch(tile, "Stars", {0, 0}, {1, 0.38f}, 4), 36, TextAlign::Center);
    stars->SetText(MissionText::Stars(mask));
    stars->SetColor(StarColor);
  }
}

// Without the normal-state art the arrow keeps its flat look and text label.
void StageSelectScreen::DressArrow(Engine::Button& button, std::string_view side) {
  const std::string stem = "ui_arrow_" + std::string(side);
  if (!UiSkin::Sprite(stem + "_normal")) return;
  auto* image = button.GetComponent<Image>();
  if (!image) return;
  UiSkin::Dress(*image, stem + "_normal", false, true);
  button.SetTransition(Selectable::Transition::SpriteSwap);
  button.Sprites() = SpriteState{};
  // Shown when ShowRegion turns an arrow off: the left one at region 1, the right one at region
  // 10.
  button.Sprites().disabled = UiSkin::Sprite(stem + "_disabled");
  if (Transform* label = button.GetTransform().Find("Label")) label->Owner().SetActive(false);
}

std::string_view StageSelectScreen::ModeIcon(Data::StageMode mode) {
  switch (mode) {
    case Data::StageMode::Destiny: return "icon_mode_destiny";
    case Data::StageMode::Escort: return "icon_mode_escort";
    // Reached for graveyard stages: the caller asks for an icon only in the special state, which
    // excludes Normal.
    default: return "icon_mode_graveyard";
  }
}

std::string_view StageSelectScreen::ModeName(Data::StageMode mode) {
  switch (mode) {
    case Data::StageMode::Destiny: return "mode.destiny.name";
    case Data::StageMode::Escort: return "mode.escort.name";
    case Data::StageMode::Graveyard: return "mode.graveyard.name";
    default: return {};
  }
}

void RegisterStageSelectScreen() {
  Screens::Register(std::string(TitleMenu::StageSelectScene), [] {
    Data::RegisterContentTypes();
    GameObject::Create("StageSelectScreen")->AddComponent<StageSelectScreen>([](StageSelectScreen& s) {
      // Start reads these three fields, so they are filled in as the component is added.
      s.catalog = Assets::Load<Data::StageCatalog>(Data::ContentNames::StageCatalog);
      s.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
      s.font = FontAsset::Load("Main");
    });
  });
}

}  // namespace Velmora::Ossward::UI
