/*
 * Puts a pause button on the battle's canvas and opens a pause popup that stops game time. The
 * button, the back key and the app being sent away all lead to Pause, which sets the time scale to
 * 0 and keeps the popup in m_Pause. However that popup closes, its closing handler runs Resume,
 * which clears m_Pause and lets time run again once no popup is open. Retry and exit go straight
 * to the driver instead.
 */
#include "battle_screen/BattleMenus.h"

#include <string>

#include "audio/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/ProfileStore.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Battle {

using namespace Engine;
using UI::LocalizedLabel;
using UI::Popup;
using UI::UiBuilder;
using UI::UiSkin;

// The pointers are set after the component is added, and BuildPauseButton comes last because it
// places its button on m_Canvas.
BattleMenus* BattleMenus::Create(BattleDriver& battle, const UI::UiBuilder& ui, RectTransform* canvas) {
  auto* menus = canvas->Owner().AddComponent<BattleMenus>();
  menus->m_Battle = &battle;
  menus->m_Ui = &ui;
  menus->m_Canvas = canvas;
  menus->BuildPauseButton();
  return menus;
}

bool BattleMenus::Paused() const { return static_cast<bool>(m_Pause); }

bool BattleMenus::InProgress() const {
  const BattleSimulation* sim = m_Battle ? m_Battle->Simulation() : nullptr;
  return sim && sim->Result() == BattleResult::InProgress;
}

void BattleMenus::BuildPauseButton() {
  RectTransform* rect = UiBuilder::Place(m_Canvas, "PauseButton", UiBuilder::TopRight, {-20, -80}, {96, 96});
  Image* image = UiBuilder::AddImage(rect->Owner(), PauseColor);
  auto* button = rect->Owner().AddComponent<Button>();
  button->SetTargetGraphic(image);
  // Only a button that got its picture swaps to the pressed one; otherwise it stays a flat
  // PauseColor square.
  if (UiSkin::Dress(*image, "ui_iconbutton_normal", false, true)) {
    button->SetTransition(Selectable::Transition::SpriteSwap);
    button->Sprites() = SpriteState{nullptr, UiSkin::Sprite("ui_iconbutton_pressed"), nullptr, nullptr};
  }
  UiSkin::Icon(rect, "Icon", "icon_pause", UiBuilder::Center, {0, 0}, {52, 52});
  button->OnClick.Connect([this] {
    if (InProgress() && !Paused()) Pause();
  });
}

// Called by the driver and again by Update in the same frame. The key counts as down for the whole
// frame, so without the frame check the first call would open the pause popup and the second would
// close it at once.
void BattleMenus::HandleBackKey() {
  if (m_BackKeyFrame == Time::FrameCount()) return;
  m_BackKeyFrame = Time::FrameCount();
  // The order of the tests matters: CloseTop runs only when the key went down, and Pause only when
  // there was no popup to close.
  if (Input::GetKeyDown(Key::Escape) && !Popup::CloseTop() && InProgress()) Pause();
}

void BattleMenus::Update() {
  HandleBackKey();
  UpdateAdGem(Progress::ProfileStore::Current());
}

// Coming back to the app does nothing here, so the player finds the pause menu open and resumes by
// closing it.
void BattleMenus::OnApplicationPause(bool paused) {
  if (paused && InProgress() && !Paused()) Pause();
}

// The time scale is global and would outlast this component. The retry and exit buttons call the
// driver while it is still 0.
void BattleMenus::OnDestroy() { Time::SetTimeScale(1); }

// Does not check for a battle in progress; the callers in this class do that first. A second call
// while paused is ignored, so menus do not stack.
void BattleMenus::Pause() {
  if (Paused()) return;
  Time::SetTimeScale(0);
  Popup* popup = Popup::Open(*m_Ui, m_Canvas, "battle.paused", {720, 760}, true);
  m_Pause = popup;
  popup->OnClosed(*this, [this] { Resume(); });

  struct Entry {
    const char* key;
    const char* icon;
    Color color;
  };
  static constexpr Entry entries[] = {
      {"battle.resume", "icon_play", ResumeColor},
      {"battle.retry", "icon_retry", PauseColor},
      {"battle.exit", "icon_exit", PauseColor},
  };
  RectTransform* body = popup->Body();
  for (int k = 0; k < 3; ++k) {
    Button* button =
        m_Ui->Button(body, "Pause_" + std::to_string(k), UiBuilder::TopCenter, {0, -120 * static_cast<float>(k)},
                     {500, 100}, entries[k].color, "UI", entries[k].key, 40);
    UiSkin::Icon(button->Owner().Rect(), "Icon", entries[k].icon, {0, 0.5f}, {40, 0}, {52, 52});
    switch (k) {
      case 0:
        // Closing the popup is enough, since its closing handler calls Resume. The popup is looked
        // up at the click rather than captured.
        button->OnClick.Connect([this] {
          if (Popup* open = m_Pause.Get()) open->Close();
        });
        break;
      case 1: button->OnClick.Connect([this] { m_Battle->Retry(); }); break;
      default: button->OnClick.Connect([this] { m_Battle->OpenStageSelect(); }); break;
    }
  }
  Toggle(body, "Music", "settings.music", -390, &Audio::GameSettings::MusicOn, &Audio::GameSettings::SetMusicOn);
  Toggle(body, "Sound", "settings.sound", -480, &Audio::GameSettings::SoundOn, &Audio::GameSettings::SetSoundOn);
}

void BattleMenus::Toggle(Transform* body, const std::string& name, const std::string& key, float y, bool (*get)(),
                         void (*set)(bool)) {
  LocalizedLabel* label = m_Ui->LocalizedText(body, name + "Label", "UI", key, 34, TextAlign::Left);
  label->Owner().Rect()->SetPlacement(RectMath::Place(UiBuilder::TopLeft, {60, y}, {320, 70}));

  RectTransform* rect = UiBuilder::Place(body, name + "Toggle", UiBuilder::TopRight, {-60, y}, {130, 70});
  Image* image = UiBuilder::AddImage(rect->Owner(), ResumeColor);
  auto* button = rect->Owner().AddComponent<Button>();
  button->SetTargetGraphic(image);
  // Reads the setting afresh each time, so the switch shows what was really stored. The click
  // handler keeps its own copy of this lambda, which is why it captures by value and not by
  // reference to locals of Toggle.
  auto paint = [image, get] {
    const bool on = get();
    if (UiSkin::Dress(*image, on ? "ui_toggle_on" : "ui_toggle_off", false, true)) return;
    // Without this state's picture the switch goes flat, so it never shows
    // the other state's picture in this state's colour.
    image->SetSprite(UiBuilder::White());
    image->SetType(Image::Type::Simple);
    image->SetColor(on ? ResumeColor : PauseColor);
  };
  paint();
  button->OnClick.Connect([get, set, paint] {
    set(!get());
    paint();
  });
}

void BattleMenus::Resume() {
  // Another popup closing over the pause menu (an advertisement or its reward
  // after the app was sent away) leaves the menu open, and it stays the pause.
  if (!m_Pause || !m_Pause->IsOpen()) m_Pause = nullptr;
  // If an advertisement closes over the open pause menu, AnyOpen is still true and time stays at
  // 0; closing the menu itself then runs this again and sets it to 1.
  if (!Popup::AnyOpen()) Time::SetTimeScale(1);
}

}  // namespace Velmora::Ossward::Battle
