#pragma once
// The chrome of every menu screen but the title: a top bar with the hero's
// level, experience, gold and gems and the four window buttons, and a tab
// bar with the four screen tabs. Screens build their own content first and
// then call Create, so the frame draws above it and popups above both.
//
// The frame redraws from the profile after every save while it is enabled,
// and nothing else redraws it. It also takes the back key: the most recent
// popup first, then back to stage select, and on stage select the quit
// question.

#include <array>
#include <string_view>

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Data {
struct ProgressionConfig;
}

namespace Velmora::Ossward::Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class UiBuilder;

class MenuFrame : public Engine::Behaviour {
 public:
  using Vector2 = Engine::Vector2;
  using Color = Engine::Color;

  enum class Tab { Battle = 0, Army = 1, Revenant = 2, Shop = 3 };

  static constexpr float TopHeight = 130;
  static constexpr float BottomHeight = 140;

  static constexpr Color BarColor{0.17f, 0.12f, 0.24f, 0.95f};
  static constexpr Color TabColor{0.25f, 0.19f, 0.36f, 1};
  static constexpr Color TabSelected{0.47f, 0.33f, 0.80f, 1};
  static constexpr Color PillColor{0, 0, 0, 0.5f};
  static constexpr Color ExpBack{0, 0, 0, 0.55f};
  static constexpr Color ExpColor{0.30f, 0.75f, 0.65f, 1};
  static constexpr Color PlusColor{0.45f, 0.78f, 0.30f, 1};
  static constexpr Color DotColor{0.88f, 0.27f, 0.23f, 1};

  struct TabRow {
    Tab tab;
    std::string_view name;  // the button is "Tab_" + name
    std::string_view icon;
    std::string_view key;  // table "UI"
    std::string_view screen;
  };
  static constexpr std::array<TabRow, 4> Tabs{{
      {Tab::Battle, "Battle", "icon_tab_battle", "tab.battle", "StageSelect"},
      {Tab::Army, "Army", "icon_tab_army", "tab.army", "Army"},
      {Tab::Revenant, "Revenant", "icon_tab_revenant", "tab.revenant", "Hero"},
      {Tab::Shop, "Shop", "icon_tab_shop", "tab.shop", "Shop"},
  }};

  struct MenuIcon {
    std::string_view name;  // also the window MenuWindows::Open builds
    std::string_view icon;
  };
  static constexpr std::array<MenuIcon, 4> MenuIcons{{
      {"Menu_Attendance", "icon_menu_attendance"},
      {"Menu_Missions", "icon_menu_missions"},
      {"Menu_Codex", "icon_menu_codex"},
      {"Menu_Settings", "icon_menu_settings"},
  }};

  // `ui` and `canvas` are the screen's and must outlive the frame (they do:
  // all three go with the screen). `config` may be null: the experience bar
  // then stays empty.
  static MenuFrame* Create(const UiBuilder& ui, Engine::RectTransform* canvas, const Data::ProgressionConfig* config,
                           Tab tab);
  // The skills and gear page buttons of the Revenant tab.
  void RevenantPages(bool skills);
  // Redraws the counters and the badge dots from the current profile.
  void Refresh();
  void OpenMenu(std::string_view name);
  void AskToQuit();

  const UiBuilder& Ui() const { return *m_Ui; }
  Engine::RectTransform* Canvas() const { return m_Canvas; }
  Tab CurrentTab() const { return m_Tab; }

  // A red badge dot at the parent's top-right corner.
  static Engine::RectTransform* Dot(Engine::Transform* parent, Vector2 offsetFromTopRight);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void BuildTopBar(Engine::RectTransform* root);
  void BuildTabBar(Engine::RectTransform* root);
  Engine::Text* Pill(Engine::RectTransform* root, std::string_view name, std::string_view icon, Vector2 position,
                     float width);
  void Page(std::string_view name, std::string_view key, Vector2 position, bool selected, std::string_view screen);

  const UiBuilder* m_Ui = nullptr;
  Engine::RectTransform* m_Canvas = nullptr;
  const Data::ProgressionConfig* m_Config = nullptr;
  Tab m_Tab = Tab::Battle;
  Engine::Text* m_LevelNumber = nullptr;
  LocalizedLabel* m_LevelLabel = nullptr;
  Engine::Image* m_Exp = nullptr;
  Engine::Text* m_Gold = nullptr;
  Engine::Text* m_Gems = nullptr;
  Engine::GameObject* m_RevenantDot = nullptr;
  Engine::GameObject* m_AttendanceDot = nullptr;
  Engine::GameObject* m_MissionsDot = nullptr;
  ScopedConnection m_Saved;
};

}  // namespace Velmora::Ossward::UI
