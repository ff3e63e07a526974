#pragma once
// The menu's modal windows, each a Popup built in code with the screen's
// UiBuilder. A window is never edited after a change: every claim, tab
// switch or pick closes its popup and builds it again, and any reward popup
// opens over the new one.
//
// Each window adds its members here and its code in a source of its own;
// the reward popup they open after a claim is the shared RewardPopup.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GoalsConfig.h"
#include "engine/core/Math.h"
#include "ui/RewardPopup.h"

namespace Velmora::Ossward::Data {
struct MenuCatalog;
}

namespace Velmora::Ossward::Engine {
class Button;
class RectTransform;
class Transform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class Popup;
class UiBuilder;

class MenuWindows {
 public:
  using Vector2 = Engine::Vector2;
  using RectTransform = Engine::RectTransform;
  using Transform = Engine::Transform;

  // The look an image keeps when its sprite is missing.
  static constexpr Engine::Color RowColor{0.20f, 0.17f, 0.27f, 1};
  static constexpr Engine::Color PanelColor{0.13f, 0.11f, 0.18f, 1};
  static constexpr Engine::Color TabColor{0.25f, 0.19f, 0.36f, 1};
  static constexpr Engine::Color TabSelected{0.47f, 0.33f, 0.80f, 1};
  static constexpr Engine::Color ClaimColor = RewardPopup::ClaimColor;
  static constexpr Engine::Color QuietColor{0.15f, 0.12f, 0.20f, 1};
  static constexpr Engine::Color TrackColor{0, 0, 0, 0.5f};
  static constexpr Engine::Color FillColor{0.30f, 0.75f, 0.65f, 1};
  static constexpr Engine::Color Dim{1, 1, 1, 0.6f};

  // Window tabs: wide enough, with the label kept off the tab's rims, that
  // the longest tab name shows at its full size.
  static constexpr float TabWidth = 260;
  static constexpr float TabPitch = 280;
  static constexpr float TabLabelInset = 22;

  // Achievement tiers, from the first.
  static constexpr std::array<std::string_view, 10> Roman{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};

  // One codex cell.
  struct Entry {
    std::string sprite;
    std::string table;
    std::string nameKey;
    bool known = false;
    // Fills the detail panel below the name.
    std::function<void(const UiBuilder&, RectTransform*)> describe;
  };

  // What was just granted, over the window that granted it.
  static Popup* ShowReward(const UiBuilder& ui, Transform* canvas, const Data::GoalReward& reward) {
    return RewardPopup::Show(ui, canvas, reward);
  }

  // The window behind a menu button of the frame's top bar; any other name
  // does nothing.
  static void Open(const UiBuilder& ui, Transform* canvas, std::string_view menu);
  // The goals of the menu catalogue; null without the catalogue.
  static const Data::GoalsConfig* Goals();

  static void Attendance(const UiBuilder& ui, Transform* canvas);
  // The daily tab, or the achievements tab.
  static void Missions(const UiBuilder& ui, Transform* canvas, bool achievements);
  static void DailyRows(const UiBuilder& ui, RectTransform* body, const Data::GoalsConfig& goals,
                        const std::function<void(const Data::GoalReward&)>& reopen);
  static void AchievementRows(const UiBuilder& ui, Transform* canvas, RectTransform* body,
                              const Data::GoalsConfig& goals,
                              const std::function<void(const Data::GoalReward&)>& reopen);
  // Page 0 units, 1 enemies, 2 bosses, anything else items; a selection
  // outside the page shows the hint.
  static void Codex(const UiBuilder& ui, Transform* canvas, int page, int selected);
  static std::vector<Entry> CodexEntries(const Data::MenuCatalog& catalog, int page);
  static void Stats(const UiBuilder& ui, RectTransform* panel, int hp, int attack, float range);
  static void Description(const UiBuilder& ui, RectTransform* panel, const std::string& key, float value);
  static void Settings(const UiBuilder& ui, Transform* canvas);
  // An on/off switch row whose state lives outside the window.
  static void Toggle(const UiBuilder& ui, RectTransform* body, const std::string& name, const std::string& key,
                     std::string_view icon, float y, std::function<bool()> get, std::function<void(bool)> set);

  // Shared pieces of the windows.
  // Anchors and pivot at `anchor`, then position and size, as UiBuilder::Place.
  static void PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size);
  // One currency only: the gems when there are any, else the gold.
  static std::string Amount(const Data::GoalReward& reward);
  static Engine::Button* Tab(const UiBuilder& ui, RectTransform* body, const std::string& name, const std::string& key,
                             int index, bool selected, std::function<void()> onClick);
  static RectTransform* Row(RectTransform* body, const std::string& name, Vector2 position, Vector2 size);
  static void Bar(const UiBuilder& ui, RectTransform* parent, Vector2 position, Vector2 size, int value, int max,
                  Vector2 anchor = {0, 0.5f});
  static void RewardLabel(const UiBuilder& ui, RectTransform* row, const Data::GoalReward& reward, Vector2 position);
  static Engine::Button* ClaimButton(const UiBuilder& ui, RectTransform* row, const std::string& name,
                                     Vector2 offsetFromRight, bool claimed, bool ready, std::function<void()> onClaim);
  static void AdButton(Engine::Button& button);
  // A selected or unselected tab look; the flat colour comes back when the
  // tab sprite is missing, and the button tints on press.
  static void DressTab(Engine::Button& button, bool selected);
};

}  // namespace Velmora::Ossward::UI
