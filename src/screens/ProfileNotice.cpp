/*
 * Holds at most one notice from the profile store and turns it into a popup once a suitable screen
 * is up. Watch hooks ShowPending into every frame; ShowPending takes the notice, keeps it across
 * frames while it has to wait, and hands it to Open, which builds the canvas and popup. The two
 * statics carry that wait from one call to the next.
 */
#include "screens/ProfileNotice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/FrameHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screens.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ProfileStore.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/RewardPopup.h"
#include "ui/UiBuilder.h"

namespace Velmora::Ossward::UI::ProfileNotice {

using namespace Engine;
using Progress::ProfileStore;

namespace {

// While this is filled the store is not asked again, so a later notice waits its turn.
std::optional<ProfileStore::AsideNotice> s_Waiting;
std::uint64_t s_DueAfterLoad = 0;  // shown once Screens::LoadCount() reaches it

Popup* Open(const ProfileStore::AsideNotice& notice) {
  // This builder ends with the function, so no handler below may capture it.
  const UiBuilder ui(FontAsset::Load("Main"));
  RectTransform* canvas = UiBuilder::CreateCanvas(CanvasName, 0.5f);
  if (auto* c = canvas->Owner().GetComponent<Canvas>()) c->SetSortingOrder(SortingOrder);
  const bool inUse = notice.folderInUse;
  Popup* popup = Popup::Open(ui, canvas, inUse ? "notice.folder_in_use.title" : "notice.save_kept.title",
                             {1200, inUse ? 500.f : 600.f}, false);
  RectTransform* body = popup->Body();
  const std::string key =
      inUse ? "notice.folder_in_use.body" : (notice.fromBackup ? "notice.save_kept.backup" : "notice.save_kept.fresh");
  LocalizedLabel* message = ui.LocalizedText(body, "Message", "UI", key, 38, TextAlign::Center);
  UiBuilder::Stretch(message->Owner().Rect(), {0, 0}, {1, 1}, 0);
  // The message stops above the button, and higher still when the file names need room between the
  // two.
  message->Owner().Rect()->SetOffsetMin({0, inUse ? 120.f : 190.f});
  message->Label()->SetWordWrap(true);
  message->Owner().SetActive(true);
  if (!inUse) {
    // File names are not translated: they are what the player finds on disk.
    std::string names;
    // The break goes before every name but the first, so two files give two lines with no blank
    // one.
    for (const std::string& file : notice.keptFiles) names += (names.empty() ? "" : "\n") + file;
    RectTransform* rect = UiBuilder::Place(body, "KeptFiles", {0.5f, 0}, {0, 115}, {1080, 80});
    Text* text = ui.Text(rect, 34, TextAlign::Center);
    // Long or numerous names shrink from 34 down to 18 to fit the fixed box.
    text->SetAutoSize(true);
    text->SetFontSizeMin(18);
    text->SetFontSizeMax(34);
    text->SetText(names);
  }
  Button* ok =
      ui.Button(body, "Confirm", {0.5f, 0}, {0, 0}, {300, 100}, RewardPopup::ClaimColor, "UI", "common.ok", 44);
  Ref<Popup> self = popup;
  ok->OnClick.Connect([self] {
    if (Popup* p = self.Get()) p->Close();
  });
  return popup;
}

}  // namespace

Popup* ShowPending() {
  if (!s_Waiting) {
    // The due count is fixed only when a notice is taken. A kept save taken at load count 4 waits
    // for 5, however many frames pass.
    s_Waiting = ProfileStore::TakeNotice();
    if (!s_Waiting) return nullptr;
    // Files set aside by a save wait for the next screen; a folder taken by
    // another game is said at once.
    s_DueAfterLoad = s_Waiting->folderInUse ? 0 : Screens::LoadCount() + 1;
  }
  // Built on a screen that is about to go, it would go with it unseen.
  if (Screens::Current().empty() || !Screens::Requested().empty() || Screens::LoadCount() < s_DueAfterLoad)
    return nullptr;
  // Moved out and cleared before the popup is built, so the next frame cannot show it twice.
  const ProfileStore::AsideNotice notice = std::move(*s_Waiting);
  s_Waiting.reset();
  return Open(notice);
}

// The due count can stay stale, because taking the next notice sets it anew.
void Forget() { s_Waiting.reset(); }

void Watch() {
  // A function's static is initialised once, so repeated calls add a single hook.
  static const int s_Hook = FrameHooks::Add(FramePhase::EventSystem, [] { (void)ShowPending(); });
  (void)s_Hook;
}

}  // namespace Velmora::Ossward::UI::ProfileNotice
