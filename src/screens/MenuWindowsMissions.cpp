// The missions window: the day's missions beside the daily chest, and the
// lifetime achievements with their tiers and the extra claim behind a
// rewarded advertisement. The rules and the profile changes are the goal
// rules'; this window shows their state, calls them, saves and rebuilds.

#include <algorithm>
#include <utility>

#include "data/StageData.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/ProfileStore.h"
#include "screens/MenuWindows.h"
#include "screens/MenuWindowsClock.h"
#include "screens/MenuWindowsSave.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/RewardedAds.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

namespace {

// Offsets with this anchor run from the middle of a row's left edge. In the achievement rows a
// name at y 18 therefore sits above the middle line and its description at y -22 below it.
constexpr Vector2 RowAnchor{0, 0.5f};
// Dark on the gold plate; gold alone where the plate art is missing.
constexpr Color TierOnPlate{0.10f, 0.08f, 0.13f, 1};
constexpr Color TierColor{1, 0.85f, 0.40f, 1};

// The width of a text's first line as drawn, at the size it settled on.
float DrawnWidth(Engine::Text& text) {
  // An empty text may lay out to no lines at all, so the width falls back to 0 rather than reading
  // the front of an empty list.
  const TextLayoutResult& layout = text.Layout();
  return layout.lines.empty() ? 0.f : layout.lines.front().width;
}

// The tier numeral rides just behind the name on a small gold plate, so it
// reads as the name's rank and not as a stray mark in a column of its own.
void TierBadge(const UiBuilder& ui, RectTransform* row, Vector2 position, std::string_view numeral) {
  // Plate and numeral are two rects at the same position and must stay the same size. The 64 by 40
  // given here only holds until the numeral has been measured.
  RectTransform* plate = UiBuilder::Place(row, "TierPlate", RowAnchor, position, {64, 40});
  Image* image = UiBuilder::AddImage(plate->Owner(), {0, 0, 0, 0});
  image->SetRaycastTarget(false);
  // The image starts fully transparent, and the result of Dress decides the numeral's colour
  // further down.
  const bool art = UiSkin::Dress(*image, "ui_tier_plate", true);
  RectTransform* rect = UiBuilder::Place(row, "Tier", RowAnchor, position, {64, 40});
  Engine::Text* text = ui.Text(rect, 28, TextAlign::Center);
  text->SetText(std::string(numeral));
  // Text and weight are both set before the width is measured, because either one changes how wide
  // the numeral is drawn.
  text->SetBold(true);
  text->SetColor(art ? TierOnPlate : TierColor);
  // The plate hugs the numeral: "I" and "VIII" each get the same margin.
  const float width = std::max(46.f, DrawnWidth(*text) + 28);
  // A numeral drawn 60 wide gives 88, 14 to spare on each side. One drawn 10 wide would give 38
  // and is raised to 46.
  plate->SetSizeDelta({width, 40});
  rect->SetSizeDelta({width, 40});
}

}  // namespace

// Nothing in this window is updated in place. A tab tap or a successful claim closes the popup and
// calls this method again, so each row may treat what it read at build time as fixed. Without a
// goals config no popup is opened.
void MenuWindows::Missions(const UiBuilder& ui, Transform* canvas, bool achievements) {
  const Data::GoalsConfig* goals = Goals();
  if (!goals) return;
  Popup* popup = Popup::Open(ui, canvas, "missions.title", {1800, 940}, true);
  RectTransform* body = popup->Body();
  // The handlers hold the popup through a Ref and test it before closing, since it may already be
  // gone when they run.
  Ref<Popup> self = popup;

  // The builder is captured by reference and the canvas as a plain pointer, so both must outlive
  // the window's handlers. The old popup is closed before the new one is built, which keeps two
  // missions windows from stacking.
  auto rebuild = [&ui, canvas, self](bool onAchievements) {
    if (Popup* open = self.Get()) open->Close();
    Missions(ui, canvas, onAchievements);
  };
  Tab(ui, body, "DailyTab", "missions.daily", 0, !achievements, [rebuild] { rebuild(false); });
  Tab(ui, body, "AchievementsTab", "missions.achievements", 1, achievements, [rebuild] { rebuild(true); });

  // The one path after every successful claim here.
  auto reopen = [&ui, canvas, rebuild, achievements](const Data::GoalReward& reward) {
    // The profile is saved before anything is redrawn. The reward is shown last, so its display is
    // created after the rebuilt window rather than before it. Passing the achievements flag on
    // brings the player back to the tab the claim was made on.
    SaveFromMenuWindow();
    rebuild(achievements);
    ShowReward(ui, canvas, reward);
  };
  if (achievements)
    AchievementRows(ui, canvas, body, *goals, reopen);
  else
    DailyRows(ui, body, *goals, reopen);
}

void MenuWindows::DailyRows(const UiBuilder& ui, RectTransform* body, const Data::GoalsConfig& goals,
                            const std::function<void(const Data::GoalReward&)>& reopen) {
  Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  // One reading of the time serves all the rows and the chest, so they agree on the day even if
  // midnight passes during the build. The click handlers read the time afresh.
  const Progress::LocalDateTime today = MenuNow();
  // The handlers keep this pointer after the method returns, so the config has to stay in place
  // while the window is open.
  const Data::GoalsConfig* config = &goals;

  for (int i = 0; i < static_cast<int>(goals.daily.size()); ++i) {
    const Data::GoalsConfig::DailyMission& mission = goals.daily[static_cast<std::size_t>(i)];
    // Rows are 116 high at a step of 130, which leaves 14 between them. The third row, i = 2,
    // starts at -350.
    RectTransform* row = Row(body, "Daily_" + mission.id, {0, -90.f - 130.f * static_cast<float>(i)}, {1220, 116});
    UiSkin::Icon(row, "Icon", mission.icon, RowAnchor, {16, 0}, {84, 84});
    const int target = mission.target;
    LocalizedLabel* text = ui.LocalizedText(row, "Text", "UI", "mission.daily." + mission.id, 32, TextAlign::Left,
                                            [target](LocalizedLabel& l) { l.SetInt("target", target); });
    PlaceLabel(text, RowAnchor, {120, 0}, {400, 60});
    const int progress = Progress::Goals::DailyProgress(profile, mission, today);
    Bar(ui, row, {540, 0}, {240, 26}, progress, target);
    RewardLabel(ui, row, mission.reward, {800, 0});
    // Copied into the handler, so the reward announced after the claim is the one this row
    // displayed.
    const Data::GoalReward reward = mission.reward;
    ClaimButton(ui, row, "Claim", {-16, 0}, Progress::Goals::IsDailyClaimed(profile, i, today), progress >= target,
                [config, i, reward, reopen] {
                  // The claim is decided again at the click, with the current profile and time. If
                  // it is refused, nothing is saved or rebuilt and the window stays as it was.
                  if (Progress::Goals::TryClaimDaily(Progress::ProfileStore::Current(), *config, i, MenuNow()))
                    reopen(reward);
                });
  }

  // The panel starts level with the first row, and 506 is the height of four rows: three steps of
  // 130 plus 116.
  RectTransform* chest = UiBuilder::Place(body, "DailyChest", UiBuilder::TopRight, {0, -90}, {480, 506});
  UiSkin::Dress(*UiBuilder::AddImage(chest->Owner(), PanelColor), "ui_panel", true);
  const int done = Progress::Goals::DailyDone(profile, goals, today);
  const int total = static_cast<int>(goals.daily.size());
  LocalizedLabel* title =
      ui.LocalizedText(chest, "Title", "UI", "missions.today", 36, TextAlign::Center, [done, total](LocalizedLabel& l) {
        l.SetInt("done", done);
        l.SetInt("total", total);
      });
  PlaceLabel(title, UiBuilder::TopCenter, {0, -24}, {440, 50});
  UiSkin::Icon(chest, "Chest", profile.dailyChestClaimed ? "icon_reward_chest_open" : "icon_reward_chest_closed",
               UiBuilder::TopCenter, {0, -90}, {180, 180});
  LocalizedLabel* hint = ui.LocalizedText(chest, "Hint", "UI", "missions.chest_hint", 28, TextAlign::Center);
  PlaceLabel(hint, UiBuilder::TopCenter, {0, -280}, {440, 40});
  hint->Label()->SetColor(Dim);
  // The chest is 480 wide, so a bar 280 wide starting at 100 leaves 100 on either side.
  Bar(ui, chest, {100, -110}, {280, 26}, done, total, RowAnchor);
  RewardLabel(ui, chest, goals.dailyChest, {150, -170});
  const bool claimed = profile.dailyChestClaimed;
  const Data::GoalReward reward = goals.dailyChest;
  ClaimButton(ui, chest, "ClaimChest", {-24, -170}, claimed, done >= total && !claimed, [config, reward, reopen] {
    if (Progress::Goals::TryClaimDailyChest(Progress::ProfileStore::Current(), *config, MenuNow())) reopen(reward);
  });
}

// Each row shows one tier of an achievement and carries two independent claims: the tier's own
// reward, and an extra one paid after an advertisement. Both end in the same reopen callback.
void MenuWindows::AchievementRows(const UiBuilder& ui, Transform* canvas, RectTransform* body,
                                  const Data::GoalsConfig& goals,
                                  const std::function<void(const Data::GoalReward&)>& reopen) {
  const Progress::PlayerProfile& profile = Progress::ProfileStore::Current();

  for (int i = 0; i < static_cast<int>(goals.achievements.size()); ++i) {
    const Data::GoalsConfig::Achievement& achievement = goals.achievements[static_cast<std::size_t>(i)];
    // The claim handlers keep this pointer into the config's list, so the list must not be changed
    // or reallocated while the window is open.
    const Data::GoalsConfig::Achievement* a = &achievement;
    const int tier = Progress::Goals::Tier(profile, achievement);
    const bool complete = Progress::Goals::IsComplete(profile, achievement);
    const int n = static_cast<int>(achievement.targets.size());
    // With three targets, tier 0 shows index 0, and tier 3 is held at index 2, so a finished
    // achievement keeps showing its last tier. An empty target list gives -1 from the inner min,
    // which the outer max lifts to 0.
    const int shown = std::max(0, std::min(tier, n - 1));
    const int target = Progress::Goals::Target(profile, achievement);
    // Content without a reward for a tier shows and pays nothing for it.
    auto rewardAt = [&achievement](int k) {
      return k >= 0 && k < static_cast<int>(achievement.rewards.size())
                 ? achievement.rewards[static_cast<std::size_t>(k)]
                 : Data::GoalReward{};
    };
    const Data::GoalReward rowReward = rewardAt(shown);
    // The extra belongs to the tier before the current one: at tier 2 the row offers reward index
    // 2 while the extra pays index 1. At tier 0 the index is held at 0.
    const Data::GoalReward extraReward = rewardAt(std::max(tier - 1, 0));

    RectTransform* row =
        Row(body, "Achievement_" + achievement.id, {0, -90.f - 112.f * static_cast<float>(i)}, {1720, 100});
    UiSkin::Icon(row, "Icon", achievement.icon, RowAnchor, {14, 0}, {76, 76});
    LocalizedLabel* name =
        ui.LocalizedText(row, "Name", "UI", "achievement." + achievement.id + ".name", 32, TextAlign::Left);
    // A long name shrinks to this width rather than run on into the progress bar's column.
    PlaceLabel(name, RowAnchor, {110, 18}, {180, 44});
    // The badge follows the drawn name, so the name must already be placed and sized. A name 120
    // wide puts it at 242; the cap of 180 stops it at 302. The numeral index is capped at 9, so
    // later tiers repeat that entry.
    TierBadge(ui, row, {110 + std::min(DrawnWidth(*name->Label()), 180.f) + 12, 18},
              Roman[static_cast<std::size_t>(std::min(shown, 9))]);
    LocalizedLabel* desc =
        ui.LocalizedText(row, "Desc", "UI", "achievement." + achievement.id + ".desc", 24, TextAlign::Left,
                         [target, stage = achievement.stat == Data::GoalStat::HighestStage](LocalizedLabel& l) {
                           l.SetInt("target", target);
                           // A stage target reads as the map names the stage (StageData::Label).
                           if (!stage) return;
                           // Targets count stages from 1, hence the step down before dividing and
                           // back up after. If a chapter had 10 stages, target 20 would read as
                           // chapter 2, place 10, not chapter 3, place 1.
                           l.SetInt("chapter", (target - 1) / Data::StageData::StagesPerChapter + 1);
                           l.SetInt("place", (target - 1) % Data::StageData::StagesPerChapter + 1);
                         });
    PlaceLabel(desc, RowAnchor, {110, -22}, {520, 36});
    desc->Label()->SetColor(Dim);
    Bar(ui, row, {660, 0}, {300, 26}, Progress::Goals::Total(profile, achievement.stat), target);
    RewardLabel(ui, row, rowReward, {990, 0});
    // Completion takes the place of the claimed state here: a single claimed tier does not mark
    // the row as done, only the whole achievement does.
    ClaimButton(ui, row, "Claim", {-250, 0}, complete, Progress::Goals::CanClaimAchievement(profile, achievement),
                [a, rowReward, reopen] {
                  if (Progress::Goals::TryClaimAchievement(Progress::ProfileStore::Current(), *a)) reopen(rowReward);
                });

    Engine::Button* extra =
        ui.Button(row, "Extra", {1, 0.5f}, {-16, 0}, {220, 76}, ClaimColor, "UI", "missions.extra", 28);
    AdButton(*extra);
    // Both conditions are read once, at build time. An advertisement that becomes ready later does
    // not enable the button until the window is rebuilt.
    extra->SetInteractable(Progress::Goals::CanClaimAchievementExtra(profile, achievement) && RewardedAds::Ready());
    // The tap itself pays nothing. The claim runs in the callback handed to Show and is checked
    // against the profile at that moment, so a refused claim shows no reward.
    extra->OnClick.Connect([&ui, canvas, a, extraReward, reopen] {
      RewardedAds::Show(ui, canvas, [a, extraReward, reopen] {
        if (Progress::Goals::TryClaimAchievementExtra(Progress::ProfileStore::Current(), *a)) reopen(extraReward);
      });
    });
  }
}

}  // namespace Velmora::Ossward::UI
