// The battle menus' rewarded offers: the floating advertisement gem and the
// double-rewards button of the result panel.

#include <cmath>

#include "audio/GameAudio.h"
#include "battle_screen/BattleHud.h"
#include "battle_screen/BattleMenus.h"
#include "data/GoalsConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "progress/Progression.h"
#include "progress/Wallet.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/RewardPopup.h"
#include "ui/RewardedAds.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::Battle {

using namespace Engine;
using Progress::ProfileStore;
using UI::Popup;
using UI::RewardedAds;
using UI::UiBuilder;
using UI::UiSkin;

RectTransform* BattleMenus::AdGem() const { return m_AdGem.Get(); }
Button* BattleMenus::DoubleButton() const { return m_Double.Get(); }

bool BattleMenus::AdGemDue(const Progress::PlayerProfile& profile) {
  std::int64_t since = 0;
  // A claim time no subtraction can reach lies in no sane past: count it as due.
  if (__builtin_sub_overflow(Clock::UtcNowTicks(), profile.adGemClaimedTicks, &since)) return true;
  return since >= AdGemCooldown;
}

void BattleMenus::UpdateAdGem(const Progress::PlayerProfile& profile) {
  RectTransform* gem = m_AdGem.Get();
  if (!gem) {
    if (m_AdGemTaken || !InProgress() || !AdGemDue(profile)) return;
    if (!RewardedAds::Ready() && !profile.noAds) return;
    if (Time::TimeSinceScreenLoad() < AdGemDelay) return;
    SpawnAdGem(profile.noAds);
    return;
  }
  if (!InProgress()) {
    RemoveAdGem();
    return;
  }
  m_AdGemTime += Time::DeltaTime();
  const float p = m_AdGemTime / AdGemCrossSeconds;
  if (p >= 1) {
    RemoveAdGem();
    m_AdGemTaken = true;
    return;
  }
  const float h = m_Canvas->Size().x / 2;
  const float from = h + 120, to = -h - 120;
  gem->SetAnchoredPosition({from + p * (to - from), 260 + 40 * std::sin(2 * m_AdGemTime)});
}

void BattleMenus::SpawnAdGem(bool free) {
  m_AdGemTime = 0;
  RectTransform* gem = UiBuilder::Place(m_Canvas, "AdGem", UiBuilder::Center, {2000, 260}, {150, 150});
  Image* image = UiBuilder::AddImage(gem->Owner(), AdColor);
  UiSkin::Dress(*image, free ? "fx_ad_gem_free" : "fx_ad_gem", false, true);
  auto* button = gem->Owner().AddComponent<Button>();
  button->SetTargetGraphic(image);
  button->OnClick.Connect([this] { TapAdGem(); });
  m_AdGem = gem;
  Audio::GameAudio::Play("ad_gem", 1);
}

void BattleMenus::RemoveAdGem() {
  if (RectTransform* gem = m_AdGem.Get()) Objects::Destroy(&gem->Owner());
  m_AdGem = nullptr;
}

void BattleMenus::TapAdGem() {
  if (m_AdGemTaken) return;
  m_AdGemTaken = true;
  RemoveAdGem();
  Time::SetTimeScale(0);
  Popup* ad = RewardedAds::Show(*m_Ui, m_Canvas, [this] { GrantAdGem(); });
  if (m_AdGemPaid) return;  // paid at once: the reward popup already gives the time back
  // An advertisement closed before its reward (the back key) opens no
  // reward popup, so nothing else would ever give the time back; Resume
  // leaves it at 0 while the reward popup is up.
  if (ad) ad->OnClosed(*this, [this] { Resume(); });
}

void BattleMenus::GrantAdGem() {
  m_AdGemPaid = true;
  Progress::PlayerProfile& profile = ProfileStore::Current();
  Progress::Wallet::Earn(profile.gems, AdGemReward);
  profile.adGemClaimedTicks = Clock::UtcNowTicks();
  ProfileStore::Save();
  Popup* reward = UI::RewardPopup::Show(*m_Ui, m_Canvas, Data::GoalReward{0, AdGemReward});
  reward->OnClosed(*this, [this] { Resume(); });
}

void BattleMenus::OfferDouble(const Progress::BattleRewards& rewards, DoubledHandler onDoubled) {
  if (rewards.gold <= 0 && rewards.exp <= 0) return;
  // Without the progression settings nothing could be paid again: an offer
  // would play an advertisement for nothing.
  if (!m_Battle->ProgressionSettings()) return;
  Transform* panel = m_Canvas->Find("ResultPanel");
  if (!panel) return;
  const Progress::PlayerProfile& profile = ProfileStore::Current();

  Button* button = m_Ui->Button(panel, "DoubleButton", UiBuilder::Center, BattleHud::ResultOfferPosition, {400, 100},
                                AdColor, "UI", "battle.double", 40);
  m_Double = button;
  if (!profile.noAds) {
    auto* image = button->Owner().GetComponent<Image>();
    if (image && UiSkin::Dress(*image, "ui_button_ad_normal", true, false)) {
      button->SetTransition(Selectable::Transition::SpriteSwap);
      button->Sprites() = SpriteState{nullptr, UiSkin::Sprite("ui_button_ad_pressed"), nullptr, nullptr};
      if (Transform* label = button->Owner().GetTransform().Find("Label"))
        if (RectTransform* rect = label->AsRect()) rect->SetOffsetMin({70, 10});
    }
  }
  button->SetInteractable(RewardedAds::Ready() || profile.noAds);

  UI::LocalizedLabel* hint =
      m_Ui->LocalizedText(panel, "DoubleHint", "UI", "battle.double_hint", 26, TextAlign::Center);
  hint->Owner().Rect()->SetPlacement(RectMath::Place(UiBuilder::Center, BattleHud::ResultOfferHintPosition, {420, 40}));

  button->OnClick.Connect([this, rewards, onDoubled = std::move(onDoubled)] {
    RewardedAds::Show(*m_Ui, m_Canvas, [this, rewards, onDoubled] { Doubled(rewards, onDoubled); });
  });
}

void BattleMenus::Doubled(const Progress::BattleRewards& rewards, const DoubledHandler& onDoubled) {
  // Two advertisements can be under way at once (two quick taps); only the
  // first one pays.
  if (m_DoublePaid) return;
  const Data::ProgressionConfig* progression = m_Battle->ProgressionSettings();
  if (!progression) return;
  m_DoublePaid = true;
  const Progress::BattleRewards doubled =
      Progress::Progression::GrantAgain(ProfileStore::Current(), *progression, rewards);
  ProfileStore::Save();
  if (Button* button = m_Double.Get()) {
    button->SetInteractable(false);
    if (Transform* label = button->Owner().GetTransform().Find("Label"))
      if (auto* text = label->Owner().GetComponent<UI::LocalizedLabel>())
        text->text.SetReference("UI", "battle.doubled");
  }
  if (onDoubled) onDoubled(doubled);
}

}  // namespace Velmora::Ossward::Battle
