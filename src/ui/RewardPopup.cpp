/*
 * Fills a popup with one row per granted currency and a confirm button. The popup is opened first
 * because the rows and the button are placed in its body.
 */
#include "ui/RewardPopup.h"

#include <string>
#include <utility>
#include <vector>

#include "audio/GameAudio.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

Popup* RewardPopup::Show(const UiBuilder& ui, Transform* canvas, const Data::GoalReward& reward) {
  // No corner close button: within the window, the confirm button below is what closes it.
  Popup* popup = Popup::Open(ui, canvas, "reward.title", {700, 520}, false);
  Audio::GameAudio::Play("ui_claim", 1);

  std::vector<std::pair<const char*, int>> lines;
  // Amounts of zero or less add no row, so the rows stay packed: a reward of gold alone puts gold
  // in row 0.
  if (reward.gems > 0) lines.emplace_back("icon_currency_gem", reward.gems);
  if (reward.gold > 0) lines.emplace_back("icon_currency_gold", reward.gold);

  RectTransform* body = popup->Body();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const auto& [sprite, amount] = lines[static_cast<std::size_t>(i)];
    // Each row sits 110 below the previous one: icons at y -30 and -140, amounts at -38 and -148.
    const float step = -110.f * static_cast<float>(i);
    // A missing icon leaves its amount on its own.
    UiSkin::Icon(body, "Icon_" + std::to_string(i), sprite, UiBuilder::TopCenter, {-110, step - 30}, {96, 96});
    RectTransform* rect =
        UiBuilder::Place(body, "Amount_" + std::to_string(i), UiBuilder::TopCenter, {60, step - 38}, {240, 80});
    ui.Text(rect, 52, TextAlign::Left)->SetText("+" + NumberFormat::Format(amount, "N0"));
  }

  Engine::Button* confirm =
      ui.Button(body, "Confirm", {0.5f, 0}, {0, 0}, {300, 100}, ClaimColor, "UI", "common.ok", 44);
  Ref<Popup> self = popup;
  confirm->OnClick.Connect([self] {
    if (Popup* p = self.Get()) p->Close();
  });
  return popup;
}

}  // namespace Velmora::Ossward::UI
