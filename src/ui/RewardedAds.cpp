#include "ui/RewardedAds.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "progress/ProfileStore.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

Popup* RewardedAds::Show(const UiBuilder& ui, Transform* canvas, std::function<void()> onRewarded) {
  if (Progress::ProfileStore::Current().noAds) {
    if (onRewarded) onRewarded();
    return nullptr;
  }
  Popup* popup = Popup::Open(ui, canvas, "ads.test_title", {760, 360}, false);
  LocalizedLabel* text = ui.LocalizedText(popup->Body(), "Text", "UI", "ads.test_body", 34, TextAlign::Center);
  UiBuilder::Stretch(text->Owner().Rect(), {0, 0}, {1, 1}, 0);
  popup->StartRoutine(Finish(popup, std::move(onRewarded)));
  return popup;
}

Routine RewardedAds::Finish(Ref<Popup> popup, std::function<void()> onRewarded) {
  co_await WaitRealSeconds{TestSeconds};
  // A popup closed earlier in this frame is already marked for destruction
  // and its routines are skipped; the check keeps that promise even for a
  // close that the routine phase would not know about.
  Popup* open = popup.Get();
  if (!open || !open->IsOpen()) co_return;
  if (onRewarded) onRewarded();
  if (Popup* still = popup.Get()) still->Close();
}

}  // namespace Velmora::Ossward::UI
