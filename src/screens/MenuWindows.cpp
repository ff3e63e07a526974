// The pieces the menu windows share, the dispatch by menu-button name, and
// the attendance window.

#include "screens/MenuWindows.h"

#include <utility>

#include "audio/GameAudio.h"
#include "common/Numeric.h"
#include "data/MenuCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/ProfileStore.h"
#include "screens/MenuWindowsClock.h"
#include "screens/MenuWindowsSave.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

// Missions opens on its daily tab (false) and the codex on page 0, the units, with -1 as a
// selection that matches no entry, so its hint shows first. The names compared here must stay
// equal to those in MenuFrame::MenuIcons: a name changed on one side only falls through the chain
// and its button opens nothing.
void MenuWindows::Open(const UiBuilder& ui, Transform* canvas, std::string_view menu) {
  if (menu == "Menu_Attendance")
    Attendance(ui, canvas);
  else if (menu == "Menu_Missions")
    Missions(ui, canvas, false);
  else if (menu == "Menu_Codex")
    Codex(ui, canvas, 0, -1);
  else if (menu == "Menu_Settings")
    Settings(ui, canvas);
}

// Looked up again on each call, not cached. The result is also null when the catalogue exists but
// holds no goals, so callers test it before use.
const Data::GoalsConfig* MenuWindows::Goals() {
  const Data::MenuCatalog* catalog = Data::MenuCatalog::Current();
  return catalog ? catalog->goals : nullptr;
}

void MenuWindows::PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size) {
  label->Owner().Rect()->SetPlacement(RectMath::Place(anchor, position, size));
}

std::string MenuWindows::Amount(const Data::GoalReward& reward) {
  return NumberFormat::Format(reward.gems > 0 ? reward.gems : reward.gold, "N0");
}

// The flat colour is set only when Dress reports failure. A button without an Image is left
// untouched, its transition included.
void MenuWindows::DressTab(Engine::Button& button, bool selected) {
  auto* image = button.GetComponent<Image>();
  if (!image) return;
  if (!UiSkin::Dress(*image, selected ? "ui_tab_selected" : "ui_tab_unselected", true))
    image->SetColor(selected ? TabSelected : TabColor);
  button.SetTransition(Selectable::Transition::ColorTint);
}

// Tabs sit side by side from the body's top left: index 2 starts at 560, which leaves 20 units
// between neighbours (pitch 280, width 260).
Engine::Button* MenuWindows::Tab(const UiBuilder& ui, RectTransform* body, const std::string& name,
                                 const std::string& key, int index, bool selected, std::function<void()> onClick) {
  Engine::Button* button = ui.Button(body, name, UiBuilder::TopLeft, {TabPitch * static_cast<float>(index), 0},
                                     {TabWidth, 66}, selected ? TabSelected : TabColor, "UI", key, 32);
  // The tab art's rims take the outer units of each side: the longest tab
  // name ("Achievements") keeps its full size clear of them.
  if (Transform* label = button->GetTransform().Find("Label"))
    if (RectTransform* rect = label->AsRect()) {
      // Only the horizontal offsets change; each y is read back so the label keeps its vertical
      // placement. The right inset is negative because the maximum offset is measured from the
      // right edge.
      rect->SetOffsetMin({TabLabelInset, rect->OffsetMin().y});
      rect->SetOffsetMax({-TabLabelInset, rect->OffsetMax().y});
    }
  DressTab(*button, selected);
  // The open tab gets no handler, so tapping it does not close and rebuild the window it already
  // shows.
  if (!selected) button->OnClick.Connect(std::move(onClick));
  return button;
}

RectTransform* MenuWindows::Row(RectTransform* body, const std::string& name, Vector2 position, Vector2 size) {
  RectTransform* row = UiBuilder::Place(body, name, UiBuilder::TopLeft, position, size);
  Image* image = UiBuilder::AddImage(row->Owner(), RowColor);
  // The backdrop is decoration and must not take pointer hits itself.
  image->SetRaycastTarget(false);
  UiSkin::Dress(*image, "ui_listrow_normal", true);
  return row;
}

// Track and count share one anchor: the track is raised 10 units above the given position and the
// count lowered 22 below it. With value 3 and max 10 the bar is 0.3 full over "3/10"; with value
// 12 it is full and reads "10/10".
void MenuWindows::Bar(const UiBuilder& ui, RectTransform* parent, Vector2 position, Vector2 size, int value, int max,
                      Vector2 anchor) {
  RectTransform* track = UiBuilder::Place(parent, "Progress", anchor, {position.x, position.y + 10}, size);
  Image* trackImage = UiBuilder::AddImage(track->Owner(), TrackColor);
  trackImage->SetRaycastTarget(false);
  RectTransform* fillRect = UiBuilder::Stretch(track, "Fill", {0, 0}, {1, 1}, 3);
  Image* fill = UiBuilder::Filled(fillRect, FillColor, FillMethod::Horizontal);
  // The fill is dressed only once the track has its sprite, so without the track art both parts
  // keep their flat colours instead of mixing the two looks.
  if (UiSkin::Dress(*trackImage, "ui_progress_track", true) && UiSkin::Dress(*fill, "ui_progress_fill", true)) {
    // Dressing made it a plain sliced picture; it must keep filling from the left.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    fill->SetFillOrigin(0);
  }
  // A max below 1 gives an empty bar and avoids dividing by zero. The casts matter: integer
  // division would show nothing until the goal was reached.
  fill->SetFillAmount(max < 1 ? 0.f : Clamp01(static_cast<float>(value) / static_cast<float>(max)));

  RectTransform* count = UiBuilder::Place(parent, "Count", anchor, {position.x, position.y - 22}, {size.x, 30});
  ui.Text(count, 22, TextAlign::Center)
      ->SetText(NumberFormat::Format(value < max ? value : max, "N0") + "/" + NumberFormat::Format(max, "N0"));
}

void MenuWindows::RewardLabel(const UiBuilder& ui, RectTransform* row, const Data::GoalReward& reward,
                              Vector2 position) {
  // The same gems-first test as in Amount, so icon and number name the same currency. Change both
  // together.
  UiSkin::Icon(row, "RewardIcon", reward.gems > 0 ? "icon_currency_gem" : "icon_currency_gold", {0, 0.5f}, position,
               {48, 48});
  // 56 is the icon's 48 units plus a gap of 8.
  RectTransform* amount = UiBuilder::Place(row, "RewardAmount", {0, 0.5f}, position + Vector2{56, 0}, {140, 48});
  ui.Text(amount, 30, TextAlign::Left)->SetText(Amount(reward));
}

Engine::Button* MenuWindows::ClaimButton(const UiBuilder& ui, RectTransform* row, const std::string& name,
                                         Vector2 offsetFromRight, bool claimed, bool ready,
                                         std::function<void()> onClaim) {
  // Claimed wins over ready. A goal not yet reached still reads "common.claim", but in the quiet
  // colour and not interactable; only a claimed one changes its text.
  const bool active = ready && !claimed;
  Engine::Button* button = ui.Button(row, name, {1, 0.5f}, offsetFromRight, {180, 76}, active ? ClaimColor : QuietColor,
                                     "UI", claimed ? "common.claimed" : "common.claim", 32);
  button->SetInteractable(active);
  button->OnClick.Connect(std::move(onClaim));
  return button;
}

void MenuWindows::AdButton(Engine::Button& button) {
  auto* image = button.GetComponent<Image>();
  // Without the sprite the button keeps its look, and the label is not shifted for a mark that
  // would not be there.
  if (!image || !UiSkin::Dress(*image, "ui_button_ad_small_normal", true)) return;
  button.SetTransition(Selectable::Transition::ColorTint);
  // Room on the left for the advertisement mark drawn in the sprite.
  if (Transform* label = button.GetTransform().Find("Label"))
    if (RectTransform* rect = label->AsRect()) rect->SetOffsetMin({60, rect->OffsetMin().y});
}

namespace {

// Tile n of the attendance row (1 to 7): the last one is the wide chest tile.
float TileWidth(int day) { return day == 7 ? 212.f : 146.f; }

// Walks the widths of the earlier tiles with 10 units between them. Six tiles of 146, one of 212
// and six gaps make 1148, so starting at -574 centres the row: day 1 is centred at -501 and day 7
// at 468. A changed width or gap needs a new start value.
float TileCentre(int day) {
  float left = -574;
  for (int n = 1; n < day; ++n) left += TileWidth(n) + 10;
  return left + TileWidth(day) / 2;
}

}  // namespace

// The claim button's handler keeps `ui` by reference and `canvas` as a pointer, so both must
// outlive the popup.
void MenuWindows::Attendance(const UiBuilder& ui, Transform* canvas) {
  const Data::GoalsConfig* goals = Goals();
  if (!goals) return;
  Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  const Progress::LocalDateTime now = MenuNow();

  Popup* popup = Popup::Open(ui, canvas, "attendance.title", {1300, 780}, true);
  RectTransform* body = popup->Body();
  UiSkin::Icon(body, "Illustration", "illust_attendance", UiBuilder::TopCenter, {0, 0}, {560, 250});

  const bool canClaim = Progress::Goals::CanClaimAttendance(profile, now);
  const int cycle = Progress::Goals::AttendanceCycle;
  // Through the rules' own day (a non-negative remainder), so a damaged
  // count of any size, the smallest int included, stamps 0 to 7 tiles.
  const int next = Progress::Goals::AttendanceDay(profile);
  // `next` is the day the next claim pays. While it can be claimed, the days before it are
  // stamped: next 3 stamps 2. After today's claim it has already moved on, so the last paid day is
  // found by stepping back around the cycle: with 7 days, next 3 again stamps 2, and next 1 stamps
  // all 7 rather than none.
  const int shown = canClaim ? next - 1 : (next + cycle - 2) % cycle + 1;
  const int todayTile = shown + 1;
  const auto& rewards = goals->attendance;
  const int count = static_cast<int>(rewards.size());

  for (int day = 1; day <= cycle; ++day) {
    const float width = TileWidth(day);
    // The state is the ending of the tile's sprite name. Once today is claimed no tile is "today";
    // the rest are "pending".
    const char* state = day <= shown ? "claimed" : (day == todayTile && canClaim ? "today" : "pending");
    RectTransform* tile = UiBuilder::Place(body, "Day_" + std::to_string(day), UiBuilder::TopCenter,
                                           {TileCentre(day), -268}, {width, 196});
    Image* image = UiBuilder::AddImage(tile->Owner(), RowColor);
    UiSkin::Dress(*image, std::string(day == 7 ? "ui_attend_tile_big_" : "ui_attend_tile_") + state, false, false);

    LocalizedLabel* label = ui.LocalizedText(tile, "Day", "UI", "attendance.day", 26, TextAlign::Center,
                                             [day](LocalizedLabel& l) { l.SetInt("day", day); });
    // The tile art frames its header band and its body with an inner line
    // 13 units in from the edge: the day sits inside the band and the amount
    // above the bottom line, clear of both.
    PlaceLabel(label, UiBuilder::TopCenter, {0, -15}, {width - 30, 33});

    // An empty reward list has nothing to show on the tiles (and nothing to claim).
    if (count > 0) {
      // A list shorter than the cycle repeats: with 3 rewards, day 4 takes the first again.
      const Data::GoalReward& reward = rewards[static_cast<std::size_t>((day - 1) % count)];
      // Day 7 shows the chest whatever its currency; the amount below still comes from its reward.
      const char* icon = day == 7          ? "icon_reward_chest_closed"
                         : reward.gems > 0 ? "icon_currency_gem"
                                           : "icon_currency_gold";
      UiSkin::Icon(tile, "Reward", icon, UiBuilder::Center, {0, 4}, {84, 84});
      RectTransform* amount = UiBuilder::Place(tile, "Amount", {0.5f, 0}, {0, 17}, {width - 30, 34});
      ui.Text(amount, 26, TextAlign::Center)->SetText(Amount(reward));
    }
    // Added after the reward icon so that it draws over it.
    if (day <= shown) UiSkin::Icon(tile, "Stamp", "icon_stamp", UiBuilder::Center, {0, 4}, {110, 110});
  }

  Engine::Button* claim = ui.Button(body, "ClaimAttendance", {0.5f, 0}, {0, 0}, {340, 100}, ClaimColor, "UI",
                                    canClaim ? "common.claim" : "common.claimed", 44);
  // With an empty reward list the button stays inactive even on a claimable day.
  claim->SetInteractable(canClaim && count > 0);
  Ref<Popup> self = popup;
  // Goals, profile and time are read afresh at the tap, since the window may have been open for a
  // while and the values it was built from may no longer hold.
  claim->OnClick.Connect([&ui, canvas, self] {
    const Data::GoalsConfig* config = Goals();
    if (!config || config->attendance.empty()) return;
    Progress::PlayerProfile& p = Progress::ProfileStore::Current();
    const int n = static_cast<int>(config->attendance.size());
    // Read before the claim moves the cycle on: this is the day it pays.
    const Data::GoalReward reward =
        config->attendance[static_cast<std::size_t>((Progress::Goals::AttendanceDay(p) - 1) % n)];
    // The rules decide again here; on refusal there is no sound, no save and no rebuild.
    if (!Progress::Goals::TryClaimAttendance(p, *config, MenuNow())) return;
    Audio::GameAudio::Play("stamp", 1);
    SaveFromMenuWindow();
    // The old popup goes first, then the window is rebuilt from the changed profile, and the
    // reward opens last so that it lies on top.
    if (Popup* open = self.Get()) open->Close();
    Attendance(ui, canvas);
    ShowReward(ui, canvas, reward);
  });
}

}  // namespace Velmora::Ossward::UI
