/*
 * Builds the top bar and the tab bar under one full-canvas object and fills them from the player's
 * profile. Create stores the screen's pointers, builds both bars, and ends with a Refresh. The
 * build methods keep pointers to the texts, the fill image and the badge dots, and Refresh writes
 * to those, so it depends on both builds having run. Saves reach Refresh through the MenuSave
 * connection made in OnEnable. Presses leave by Screens::Load for another screen or by
 * MenuWindows::Open for a popup, and Update turns the Escape key into one step back.
 */
#include "screens/MenuFrame.h"

#include <string>

#include "audio/GameAudio.h"
#include "common/Numeric.h"
#include "data/MenuCatalog.h"
#include "data/ProgressionConfig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Screens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/ProfileStore.h"
#include "screens/MenuSave.h"
#include "screens/MenuWindows.h"
#include "screens/MenuWindowsClock.h"
#include "screens/ShopScreen.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

MenuFrame* MenuFrame::Create(const UiBuilder& ui, RectTransform* canvas, const Data::ProgressionConfig* config,
                             Tab tab) {
  RectTransform* root = UiBuilder::Stretch(canvas, "MenuFrame", {0, 0}, {1, 1}, 0);
  auto* frame = root->Owner().AddComponent<MenuFrame>([&](MenuFrame& f) {
    f.m_Ui = &ui;
    f.m_Canvas = canvas;
    f.m_Config = config;
    f.m_Tab = tab;
  });
  // The order matters: both builds read fields filled in above, and Refresh writes to
  // m_RevenantDot, which BuildTabBar creates. Its guard looks at m_Gold alone, so a Refresh
  // between the two builds would go through a null dot.
  frame->BuildTopBar(root);
  frame->BuildTabBar(root);
  frame->Refresh();
  Audio::GameAudio::Music("bgm_home");
  return frame;
}

// The handler holds a bare this, so the connection must not outlast the frame; m_Saved owns it and
// OnDisable drops it.
void MenuFrame::OnEnable() {
  m_Saved = MenuSave::OnChange([this] { Refresh(); });
}

void MenuFrame::OnDisable() { m_Saved.Disconnect(); }

void MenuFrame::BuildTopBar(RectTransform* root) {
  const UiBuilder& ui = *m_Ui;

  RectTransform* ring = UiBuilder::Place(root, "LevelRing", UiBuilder::TopLeft, {24, -16}, {100, 100});
  Image* ringImage = UiBuilder::AddImage(ring->Owner(), BarColor);
  UiSkin::Dress(*ringImage, "ui_topbar_level_ring", false, true);
  ringImage->SetRaycastTarget(false);
  m_LevelNumber = ui.Text(UiBuilder::Stretch(ring, "Number", {0, 0}, {1, 1}, 14), 44, TextAlign::Center);

  m_LevelLabel = ui.LocalizedText(root, "HeroLevel", "UI", "hero.level_short", 30, TextAlign::Left, {"level"});
  MenuWindows::PlaceLabel(m_LevelLabel, UiBuilder::TopLeft, {140, -22}, {300, 40});

  RectTransform* track = UiBuilder::Place(root, "Exp", UiBuilder::TopLeft, {140, -70}, {300, 26});
  Image* trackImage = UiBuilder::AddImage(track->Owner(), ExpBack);
  trackImage->SetRaycastTarget(false);
  m_Exp = UiBuilder::Filled(UiBuilder::Stretch(track, "Fill", {0, 0}, {1, 1}, 3), ExpColor, FillMethod::Horizontal);
  // The fill is dressed only once the track has its sprite, because && stops at the first failure.
  // Without the track sprite both parts keep their flat colours, and the fill is still the Filled
  // image made above.
  if (UiSkin::Dress(*trackImage, "ui_xp_track", true) && UiSkin::Dress(*m_Exp, "ui_xp_fill", false)) {
    // Dressing made it a plain picture; it must keep filling from the left.
    m_Exp->SetType(Image::Type::Filled);
    m_Exp->SetFillMethod(FillMethod::Horizontal);
    m_Exp->SetFillOrigin(0);
  }

  // The gold pill spans 480 to 800 and the gems pill starts at 830, which leaves a gap of 30. A
  // wider gold pill means moving the gems pill too.
  m_Gold = Pill(root, "Gold", "icon_currency_gold", {480, -24}, 320);
  m_Gems = Pill(root, "Gems", "icon_currency_gem", {830, -24}, 280);

  // Pill returns the text, not the pill, so the pill is reached as the text's parent. Putting
  // another object between them would hang the buy button in the wrong place.
  RectTransform* gemsPill = m_Gems->GetTransform().Parent()->AsRect();
  RectTransform* buy = UiBuilder::Place(gemsPill, "BuyGems", {1, 0.5f}, {-8, 0}, {56, 56});
  Image* buyImage = UiBuilder::AddImage(buy->Owner(), PlusColor);
  auto* buyButton = buy->Owner().AddComponent<Engine::Button>();
  buyButton->SetTargetGraphic(buyImage);
  // The same round button as the menu icons, so it reads as one with the bar.
  UiSkin::Dress(*buyImage, "ui_iconbutton_normal", false, true);
  ui.Text(UiBuilder::Stretch(buy, "Label", {0, 0}, {1, 1}, 0), 44, TextAlign::Center)->SetText("+");
  buyButton->OnClick.Connect([] {
    // The page is stored before the load, so it is already set when the shop starts.
    ShopScreen::OpenOn = ShopScreen::Page::Gems;
    Screens::Load("Shop");
  });

  const int n = static_cast<int>(MenuIcons.size());
  // Icons are counted from the right edge but keep the table's order from left to right. With four
  // rows the offsets are -420, -288, -156 and -24; the step of 132 is the width of 116 plus a gap
  // of 16.
  for (int i = 0; i < n; ++i) {
    const MenuIcon& row = MenuIcons[static_cast<std::size_t>(i)];
    RectTransform* rect = UiBuilder::Place(root, std::string(row.name), UiBuilder::TopRight,
                                           {-24.f - 132.f * static_cast<float>(n - 1 - i), -10}, {116, 116});
    Image* image = UiBuilder::AddImage(rect->Owner(), TabColor);
    auto* button = rect->Owner().AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    if (UiSkin::Dress(*image, "ui_iconbutton_normal", false, true)) {
      button->SetTransition(Selectable::Transition::SpriteSwap);
      button->Sprites().pressed = UiSkin::Sprite("ui_iconbutton_pressed");
    }
    UiSkin::Icon(rect, "Icon", row.icon, UiBuilder::Center, {0, 0}, {78, 78});
    const std::string name(row.name);
    button->OnClick.Connect([this, name] { OpenMenu(name); });
    // Refresh uses both dots without a null check, so MenuIcons must keep rows with exactly these
    // two names.
    if (row.name == "Menu_Attendance") m_AttendanceDot = &Dot(rect, {-12, -12})->Owner();
    if (row.name == "Menu_Missions") m_MissionsDot = &Dot(rect, {-12, -12})->Owner();
  }
}

Engine::Text* MenuFrame::Pill(RectTransform* root, std::string_view name, std::string_view icon, Vector2 position,
                              float width) {
  RectTransform* pill = UiBuilder::Place(root, std::string(name) + "Pill", UiBuilder::TopLeft, position, {width, 64});
  Image* image = UiBuilder::AddImage(pill->Owner(), PillColor);
  image->SetRaycastTarget(false);
  UiSkin::Dress(*image, "ui_currency_pill", true);
  UiSkin::Icon(pill, "Icon", icon, {0, 0.5f}, {6, 0}, {54, 54});
  RectTransform* rect = UiBuilder::Stretch(pill, std::string(name), {0, 0}, {1, 1}, 0);
  Engine::Text* text = m_Ui->Text(rect, 36, TextAlign::Center);
  // The gems pill leaves room on the right for its buy button.
  rect->SetOffsetMin({64, 4});
  // The text starts at 64 because the icon ends at 6 + 54 = 60. The buy button reaches 8 + 56 = 64
  // in from the right, so the gems text stops at 70; other pills stop at 16.
  rect->SetOffsetMax({name == "Gems" ? -70.f : -16.f, -4});
  return text;
}

RectTransform* MenuFrame::Dot(Transform* parent, Vector2 offsetFromTopRight) {
  RectTransform* dot = UiBuilder::Place(parent, "Dot", UiBuilder::TopRight, offsetFromTopRight, {36, 36});
  // With the pivot in the middle, the offset places the dot's centre. At {-12, -12} a dot 36 wide
  // reaches 6 past the parent's corner.
  dot->SetPivot({0.5f, 0.5f});
  Image* image = UiBuilder::AddImage(dot->Owner(), DotColor);
  image->SetRaycastTarget(false);
  UiSkin::Dress(*image, "ui_badge_dot", false, true);
  return dot;
}

void MenuFrame::BuildTabBar(RectTransform* root) {
  RectTransform* bar = UiBuilder::Place(root, "TabBar", {0.5f, 0}, {0, 0}, {0, BottomHeight});
  // Anchors on both bottom corners make the bar as wide as its parent plus the size delta, so a
  // delta of 0 in x gives the full width at any resolution.
  bar->SetAnchorMin({0, 0});
  bar->SetAnchorMax({1, 0});
  bar->SetSizeDelta({0, BottomHeight});
  Image* barImage = UiBuilder::AddImage(bar->Owner(), BarColor);
  UiSkin::Dress(*barImage, "ui_tabbar_bg", true);

  const int n = static_cast<int>(Tabs.size());
  for (int i = 0; i < n; ++i) {
    const TabRow& row = Tabs[static_cast<std::size_t>(i)];
    const bool selected = row.tab == m_Tab;
    // Centres the row whatever the number of tabs. Four tabs give -690, -230, 230 and 690.
    const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * 460;
    // A selected tab is 150 high and starts 8 up, so it stands out above the bar's 140, while the
    // others end at 130 and stay inside it.
    const Vector2 size = selected ? Vector2{420, 150} : Vector2{400, 122};
    RectTransform* rect = UiBuilder::Place(bar, "Tab_" + std::string(row.name), {0.5f, 0}, {x, 8}, size);
    Image* image = UiBuilder::AddImage(rect->Owner(), selected ? TabSelected : TabColor);
    UiSkin::Dress(*image, selected ? "ui_tabbar_tab_selected" : "ui_tabbar_tab_unselected", true);
    auto* button = rect->Owner().AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    // The Battle tab on stage select is inert; any other selected tab reloads its screen.
    if (!(selected && row.tab == Tab::Battle)) {
      const std::string screen(row.screen);
      button->OnClick.Connect([screen] { Screens::Load(screen); });
    }
    UiSkin::Icon(rect, "Icon", row.icon, UiBuilder::TopCenter, {0, -8}, {76, 76});
    LocalizedLabel* label = m_Ui->LocalizedText(rect, "Label", "UI", std::string(row.key), 30, TextAlign::Center);
    RectTransform* labelRect = label->Owner().Rect();
    labelRect->SetAnchorMin({0, 0});
    labelRect->SetAnchorMax({1, 0});
    labelRect->SetPivot({0.5f, 0});
    labelRect->SetAnchoredPosition({0, selected ? 18.f : 8.f});
    // The label is stretched between the tab's bottom corners, so -20 means 20 narrower than the
    // tab, whichever of the two sizes it has.
    labelRect->SetSizeDelta({-20, 40});
    // Refresh needs this dot as well, so Tabs must keep a Revenant row.
    if (row.tab == Tab::Revenant) m_RevenantDot = &Dot(rect, {-70, -8})->Owner();
  }
}

// One flag drives both buttons, so exactly one of them is the selected page. Create does not call
// this; a screen that wants the buttons asks for them after the frame exists.
void MenuFrame::RevenantPages(bool skills) {
  Page("SkillsPage", "revenant.skills", {60, -142}, skills, "Hero");
  Page("GearPage", "revenant.gear", {280, -142}, !skills, "Equipment");
}

// The button goes on the canvas and not under the frame's own root. The selected page gets no
// click handler, so pressing it does not reload the screen already shown.
void MenuFrame::Page(std::string_view name, std::string_view key, Vector2 position, bool selected,
                     std::string_view screen) {
  Engine::Button* button = m_Ui->Button(m_Canvas, std::string(name), UiBuilder::TopLeft, position, {210, 66},
                                        selected ? TabSelected : TabColor, "UI", std::string(key), 34);
  MenuWindows::DressTab(*button, selected);
  if (!selected) {
    const std::string target(screen);
    button->OnClick.Connect([target] { Screens::Load(target); });
  }
}

void MenuFrame::Refresh() {
  // Covers a call that comes before BuildTopBar has made the widgets.
  if (!m_Gold) return;
  Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  m_LevelNumber->SetText(NumberFormat::Plain(static_cast<std::int64_t>(profile.heroLevel)));
  m_LevelLabel->SetInt("level", profile.heroLevel);
  m_Gold->SetText(NumberFormat::Format(profile.gold, "N0"));
  m_Gems->SetText(NumberFormat::Format(profile.gems, "N0"));

  float fill = 0;
  if (m_Config) {
    const int need = m_Config->ExpToNextLevel(profile.heroLevel);
    // 50 experience of 200 needed fills 0.25, and 250 of 200 is held at 1. A need of zero or less
    // skips the division and leaves the bar empty.
    if (need > 0) fill = Clamp01(static_cast<float>(profile.heroExp) / static_cast<float>(need));
  }
  m_Exp->SetFillAmount(fill);

  m_RevenantDot->SetActive(profile.skillPoints > 0);
  const Data::MenuCatalog* catalog = Data::MenuCatalog::Current();
  const Data::GoalsConfig* goals = catalog ? catalog->goals : nullptr;
  // The time is read once so that both dots are judged by the same moment.
  const Progress::LocalDateTime today = MenuNow();
  // Goals are tested here although the attendance rule does not take them: without goals the
  // attendance window does not open, so a dot would point at nothing. In the next line the same
  // test guards the dereference.
  m_AttendanceDot->SetActive(goals && Progress::Goals::CanClaimAttendance(profile, today));
  m_MissionsDot->SetActive(goals && Progress::Goals::AnyMissionReady(profile, *goals, today));
}

void MenuFrame::OpenMenu(std::string_view name) { MenuWindows::Open(*m_Ui, m_Canvas, name); }

// One press takes one step. If CloseTop closed a popup the press is spent, so the quit question
// itself goes away on the next Escape rather than opening again.
void MenuFrame::Update() {
  if (!Input::KeyboardPresent() || !Input::GetKeyDown(Key::Escape)) return;
  if (Popup::CloseTop()) return;
  if (m_Tab != Tab::Battle)
    Screens::Load("StageSelect");
  else
    AskToQuit();
}

void MenuFrame::AskToQuit() {
  Popup* popup = Popup::Open(*m_Ui, m_Canvas, "quit.title", {760, 420}, false);
  RectTransform* body = popup->Body();
  Engine::Button* keep =
      m_Ui->Button(body, "KeepPlaying", {0.5f, 0}, {-170, 20}, {300, 110}, BarColor, "UI", "quit.no", 44);
  // The popup can also be closed by Escape, so the handler keeps a Ref and checks it instead of
  // trusting a raw pointer.
  Ref<Popup> self = popup;
  keep->OnClick.Connect([self] {
    if (Popup* p = self.Get()) p->Close();
  });
  Engine::Button* quit = m_Ui->Button(body, "Quit", {0.5f, 0}, {170, 20}, {300, 110}, PlusColor, "UI", "quit.yes", 44);
  quit->OnClick.Connect([] { Application::Quit(); });
}

}  // namespace Velmora::Ossward::UI
