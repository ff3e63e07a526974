#pragma once
// The battle screen's pause button and pause menu, and its two rewarded
// advertisement offers: the gem that floats across the screen at most once
// every ten minutes, and the double-rewards button of the result panel.
// It lives on the heads-up display's canvas and is the only code that sets
// the global time scale: pausing sets it to 0, the last popup closing sets
// it back to 1, and leaving the screen always restores it.
//
// Creation: BattleMenus::Create(driver, hud->Builder(), hud->Canvas()) with
// the battle's driver (see BattleHudDriver.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle_screen/BattleHudDriver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "progress/BattleRewards.h"

namespace Velmora::Ossward::Engine {
class Button;
class Image;
class RectTransform;
class Transform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::Progress {
struct PlayerProfile;
}

namespace Velmora::Ossward::UI {
class Popup;
class UiBuilder;
}  // namespace Velmora::Ossward::UI

namespace Velmora::Ossward::Battle {

class BattleMenus : public Engine::Behaviour {
 public:
  using Color = Engine::Color;

  static constexpr int AdGemReward = 5;
  static constexpr float AdGemDelay = 20;
  static constexpr float AdGemCrossSeconds = 24;
  // Ten minutes in 100-nanosecond ticks of universal time.
  static constexpr std::int64_t AdGemCooldown = 600LL * 10'000'000LL;

  static constexpr Color PauseColor{0.15f, 0.12f, 0.20f, 0.90f};
  static constexpr Color ResumeColor{0.45f, 0.78f, 0.30f, 1};
  static constexpr Color AdColor{0.95f, 0.75f, 0.25f, 1};

  using DoubledHandler = std::function<void(const Progress::BattleRewards&)>;

  // The driver, the builder and the canvas must outlive the menus (all of
  // them live as long as the battle screen).
  static BattleMenus* Create(BattleDriver& battle, const UI::UiBuilder& ui, Engine::RectTransform* canvas);
  static BattleMenus* Create(BattleDriver* battle, const UI::UiBuilder& ui, Engine::RectTransform* canvas) {
    return Create(*battle, ui, canvas);
  }

  void Pause();
  // Runs when the pause popup or the gem's reward popup closes.
  void Resume();
  bool Paused() const;
  bool InProgress() const;
  // The back key, at most once a frame: closes the topmost popup, else
  // pauses a battle in progress. The driver calls it before it steps the
  // battle, so that a pause asked for by the key stops that very step.
  void HandleBackKey();

  static bool AdGemDue(const Progress::PlayerProfile& profile);
  // Adds the double-rewards button to the result panel when there is gold
  // or experience to pay again; onDoubled gets the doubled rewards.
  void OfferDouble(const Progress::BattleRewards& rewards, DoubledHandler onDoubled);

  // Read-outs for tests.
  Engine::RectTransform* AdGem() const;
  float AdGemTime() const { return m_AdGemTime; }
  bool AdGemTaken() const { return m_AdGemTaken; }
  Engine::Button* DoubleButton() const;

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void BuildPauseButton();
  void Toggle(Engine::Transform* body, const std::string& name, const std::string& key, float y, bool (*get)(),
              void (*set)(bool));

  void UpdateAdGem(const Progress::PlayerProfile& profile);
  void SpawnAdGem(bool free);
  void RemoveAdGem();
  void TapAdGem();
  void GrantAdGem();
  void Doubled(const Progress::BattleRewards& rewards, const DoubledHandler& onDoubled);

  BattleDriver* m_Battle = nullptr;
  const UI::UiBuilder* m_Ui = nullptr;
  Engine::RectTransform* m_Canvas = nullptr;
  Engine::Ref<UI::Popup> m_Pause;

  Engine::Ref<Engine::RectTransform> m_AdGem;
  float m_AdGemTime = -1;
  bool m_AdGemTaken = false;
  bool m_AdGemPaid = false;
  Engine::Ref<Engine::Button> m_Double;
  bool m_DoublePaid = false;
  std::uint64_t m_BackKeyFrame = 0;
};

}  // namespace Velmora::Ossward::Battle
