/*
 * Drives the seven-day attendance window through the booted menu, then checks the shared pieces
 * Bar, Amount and ClaimButton on their own. A stored profile or a custom reward list goes in
 * before Boot; the test then opens the window, claims and reads the result back by object path. A
 * claim replaces the window, so pointers taken before it are looked up again afterwards. The
 * fixture's Profile(), saveCount and device log show what a click did, and a step comes between a
 * claim and the checks of the rebuilt window.
 */
#include <climits>
#include <string>

#include "MenuFrameTestSupport.h"
#include "engine/core/NumberFormat.h"
#include "engine/render/Sprite.h"
#include "progress/Goals.h"
#include "screens/MenuWindows.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Image;

// With two popups open this path finds the attendance window, not the reward above it, so the
// first test reaches the reward through the canvas's last child instead.
constexpr const char* Body = "Canvas/Popup/Window/Body";

// Days count from 1. Tile(3) is the tile itself, and Tile(3, "Day") ends in "/Day_3/Day".
std::string Tile(int day, const std::string& rest = {}) {
  return std::string(Body) + "/Day_" + std::to_string(day) + (rest.empty() ? "" : "/" + rest);
}

class AttendanceTest : public MenuArtTest {
 protected:
  void OpenAttendance() {
    Screen().Frame()->OpenMenu("Menu_Attendance");
    host->Step();
  }
  // An unstamped tile has no Stamp child at all, so a failed Find counts as 0. The sum doesn't
  // tell which days are stamped; a test that cares looks at the tile.
  int Stamped() const {
    int n = 0;
    for (int day = 1; day <= 7; ++day) n += host->Find(Tile(day, "Stamp")) ? 1 : 0;
    return n;
  }
  const Engine::Sprite* TileSprite(int day) const { return ImageAt(Tile(day))->GetSprite(); }
};

class MenuWindowsPiecesTest : public MenuTest {};

TEST_F(AttendanceTest, NewPlayerClaimsDayOneAndSeesTheRewardOverTheRebuiltWindow) {
  Boot();
  OpenAttendance();
  // The four numbers are left, right, bottom and top, with y growing upwards.
  ExpectRect(CanvasRect("Canvas/Popup/Window"), 310, 1610, 150, 930, "window");
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Attendance");
  EXPECT_EQ(Stamped(), 0);
  EXPECT_EQ(TileSprite(1), UiSkin::Sprite("ui_attend_tile_today"));
  // No pending art in the fixture: the flat look stays.
  EXPECT_EQ(TileSprite(2), UiBuilder::White());
  EXPECT_EQ(ImageAt(Tile(2))->GetColor(), MenuWindows::RowColor);
  EXPECT_EQ(host->Text(Tile(3, "Day")), "Day 3");
  Engine::Button* claim = ButtonAt(std::string(Body) + "/ClaimAttendance");
  EXPECT_TRUE(claim->Interactable());
  EXPECT_EQ(host->Text(std::string(Body) + "/ClaimAttendance/Label"), "Claim");

  // Read before the click so that the check measures the reward alone, whatever gold a new profile
  // starts with.
  const int gold = Profile().gold;
  // Drops the sounds of booting and opening, so that the list below holds only what the claim
  // played.
  device.ClearLog();
  host->Click(std::string(Body) + "/ClaimAttendance");
  // The profile, the save and the sounds are checked with no step in between: the claim must
  // settle inside the click itself.
  EXPECT_EQ(Profile().attendanceCount, 1);
  EXPECT_EQ(Profile().attendanceDate, "2026-03-10");
  EXPECT_EQ(Profile().gold, gold + 1000);
  EXPECT_EQ(saveCount, 1);
  // The stamp first, then the reward popup's claim sound.
  std::vector<std::string> effects;
  for (const auto& s : device.Log())
    if (s.clip == "stamp" || s.clip == "ui_claim") effects.push_back(s.clip);
  EXPECT_EQ(effects, (std::vector<std::string>{"stamp", "ui_claim"}));

  // One is the rebuilt attendance window and the other the reward. A count of 3 would mean that
  // the old window was left open under the new one.
  ASSERT_EQ(Popup::OpenCount(), 2);
  host->Step();
  EXPECT_EQ(host->Text("Canvas/Popup/Window/Title"), "Attendance");
  EXPECT_EQ(Stamped(), 1);
  EXPECT_NE(host->Find(Tile(1, "Stamp")), nullptr);
  EXPECT_EQ(TileSprite(1), UiSkin::Sprite("ui_attend_tile_claimed"));
  // Day 2 pays next, but not before tomorrow, so no tile may be marked as today's once the claim
  // is made.
  EXPECT_NE(TileSprite(2), UiSkin::Sprite("ui_attend_tile_today"));
  EXPECT_FALSE(ButtonAt(std::string(Body) + "/ClaimAttendance")->Interactable());
  EXPECT_EQ(host->Text(std::string(Body) + "/ClaimAttendance/Label"), "Claimed");
  // The reward popup opened last, over the rebuilt window, and the frame redrew.
  Engine::Transform& canvas = host->Require("Canvas").GetTransform();
  // The last child of the canvas is the popup opened last, which is how the order of the two
  // windows is proved.
  EXPECT_EQ(
      canvas.Child(canvas.ChildCount() - 1)->Find("Window/Title")->Owner().GetComponent<Engine::Text>()->GetText(),
      "Reward");
  EXPECT_FALSE(Active("Canvas/MenuFrame/Menu_Attendance/Dot"));
}

TEST_F(AttendanceTest, TheSeventhClaimStampsTheWholeRowUntilTheNextDay) {
  Progress::PlayerProfile p;
  // Six claims, the last one dated the day before the fixture's 2026-03-10, leave day 7 open.
  p.attendanceCount = 6;
  p.attendanceDate = "2026-03-09";
  SetProfile(p);
  Boot();
  OpenAttendance();
  EXPECT_EQ(Stamped(), 6);
  // Day 7 has its own larger today art, because its tile is 212 units wide against 146 for the
  // others' first tile; the heights are equal.
  EXPECT_EQ(TileSprite(7), UiSkin::Sprite("ui_attend_tile_big_today"));
  EXPECT_NE(TileSprite(7), UiSkin::Sprite("ui_attend_tile_today"));
  ExpectRect(CanvasRect(Tile(7)), 1322, 1534, 346, 542, "chest tile");
  ExpectRect(CanvasRect(Tile(1)), 386, 532, 346, 542, "first tile");
  EXPECT_EQ(ImageAt(Tile(7, "Reward"))->GetSprite(), UiSkin::Sprite("icon_reward_chest_closed"));

  const int gems = Profile().gems;
  host->Click(std::string(Body) + "/ClaimAttendance");
  EXPECT_EQ(Profile().gems, gems + 50);
  host->Step();
  // A full row must show 7 stamps for the rest of the day. A plain remainder, 7 % 7, would give 0
  // and wipe the row right after the claim.
  EXPECT_EQ(Stamped(), 7);

  // The first call closes the reward, the second the attendance window under it.
  Popup::CloseTop();
  Popup::CloseTop();
  // 86400 seconds are one day. The stored count is still 7, but with the date passed the row
  // starts again at day 1.
  host->AdvanceClock(86400);
  host->Step();
  OpenAttendance();
  EXPECT_EQ(Stamped(), 0);
  EXPECT_EQ(TileSprite(1), UiSkin::Sprite("ui_attend_tile_today"));
  EXPECT_TRUE(ButtonAt(std::string(Body) + "/ClaimAttendance")->Interactable());
}

TEST_F(AttendanceTest, ADamagedCountStampsTheTilesOfTheRulesDay) {
  // The tiles follow the day that the rules pay next, whatever the count.
  struct Case {
    int count;
    bool claimedToday;
    int stamped;
  };
  // The count wraps into the seven days with a remainder that is never negative: -3 gives 4,
  // INT_MIN gives 5 and INT_MAX gives 1. A count of 7 has remainder 0, which means a full row if
  // today is claimed and an empty one if not.
  const Case cases[] = {{-3, true, 4},      {-3, false, 4}, {INT_MIN, true, 5}, {INT_MIN, false, 5},
                        {INT_MAX, true, 1}, {7, true, 7},   {7, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.claimedToday ? " claimed today" : " open"));
    Progress::PlayerProfile p;
    p.attendanceCount = c.count;
    p.attendanceDate = c.claimedToday ? "2026-03-10" : "2026-03-09";
    SetProfile(p);
    Boot();
    OpenAttendance();
    EXPECT_EQ(Stamped(), c.stamped);
    for (int day = 1; day <= 7; ++day) {
      // While the day is open, the tile after the last stamp is today's: count -3 stamps 4 tiles
      // and marks day 5. Once claimed, no tile is marked.
      const bool today = !c.claimedToday && day == c.stamped + 1;
      // Comparing the match with a bool tests both directions, so a second tile wrongly marked as
      // today's fails as well.
      EXPECT_EQ(TileSprite(day) == UiSkin::Sprite(day == 7 ? "ui_attend_tile_big_today" : "ui_attend_tile_today"),
                today)
          << day;
    }
    // Closed here so that the next case doesn't open its window on top of this one.
    Popup::CloseTop();
  }
}

// The tile art draws an inner frame line 13 to 15 units in from every edge;
// the day and the amount must sit inside it, not on it.
TEST_F(AttendanceTest, DayAndAmountSitInsideEachTilesInnerFrame) {
  Boot();
  OpenAttendance();
  // The widest end of that range. Tile 1 spans 386 to 532 across and 346 to 542 up, so its texts
  // must stay within 401 to 517 and 361 to 527.
  constexpr float Frame = 15;
  for (int day = 1; day <= 7; ++day) {
    const Rect tile = CanvasRect(Tile(day));
    for (const char* piece : {"Day", "Amount"}) {
      const Rect r = CanvasRect(Tile(day, piece));
      EXPECT_GE(r.x, tile.x + Frame) << piece << " of day " << day;
      EXPECT_LE(r.x + r.width, tile.x + tile.width - Frame) << piece << " of day " << day;
      EXPECT_GE(r.y, tile.y + Frame) << piece << " of day " << day;
      EXPECT_LE(r.y + r.height, tile.y + tile.height - Frame) << piece << " of day " << day;
    }
  }
}

TEST_F(AttendanceTest, AShortRewardListCyclesAndEachTileShowsOneCurrency) {
  Data::GoalsConfig goals;
  goals.attendance = {{500, 0}, {500, 5}, {0, 7}};
  UseGoals(&goals);
  Boot();
  OpenAttendance();
  struct Case {
    int day;
    const char* amount;
    const char* icon;
  };
  // Day d takes entry (d - 1) % 3, so day 4 is back at 500 gold and day 7 lands there too. Gems
  // win where an entry has both, as {500, 5} shows "5". Day 7 keeps the chest picture whatever it
  // pays.
  const Case cases[] = {{1, "500", "icon_currency_gold"},      {2, "5", "icon_currency_gem"},
                        {3, "7", "icon_currency_gem"},         {4, "500", "icon_currency_gold"},
                        {5, "5", "icon_currency_gem"},         {6, "7", "icon_currency_gem"},
                        {7, "500", "icon_reward_chest_closed"}};
  for (const Case& c : cases) {
    EXPECT_EQ(host->Text(Tile(c.day, "Amount")), c.amount) << c.day;
    EXPECT_EQ(ImageAt(Tile(c.day, "Reward"))->GetSprite(), UiSkin::Sprite(c.icon)) << c.day;
  }
}

TEST_F(AttendanceTest, ARefusedClaimChangesNothing) {
  Boot();
  OpenAttendance();
  // Claimed elsewhere while the window stood open.
  Profile().attendanceCount = 1;
  Profile().attendanceDate = "2026-03-10";
  device.ClearLog();
  // Raises the event directly on a button built while the claim was still open, so it's the
  // handler that must look at the profile again and refuse.
  ButtonAt(std::string(Body) + "/ClaimAttendance")->OnClick.Raise();
  host->Step();
  EXPECT_EQ(saveCount, 0);
  EXPECT_EQ(Plays("stamp"), 0);
  // Only the attendance window is left, so no reward popup was opened for the refused claim.
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(Profile().attendanceCount, 1);
}

TEST_F(AttendanceTest, AClaimWhoseSaveFailsStillShowsInTheFrame) {
  Boot();
  UnwritableDisk disk;
  Progress::ProfileStore::Unload();
  Progress::ProfileStore::SetFolderOverride(host->DataPath().string());
  // The disk is swapped after booting and before the claim, so the claim's own save is the one
  // that fails.
  Engine::Files::SetFileSystem(&disk);
  // A known start: with the fixture's 1,000 gold for day 1, the counter must read 1,007 after the
  // claim.
  Profile().gold = 7;
  OpenAttendance();
  host->Click(std::string(Body) + "/ClaimAttendance");
  // Put back before the ASSERT below, which leaves the test when it fails. The disk is a local,
  // and the global pointer to it must not outlive it.
  Engine::Files::SetFileSystem(nullptr);
  Progress::ProfileStore::SetFolderOverride({});

  // A failed save isn't counted, so a frame that redrew only after a successful one would still
  // show the old gold and the dot.
  EXPECT_EQ(saveCount, 0);
  ASSERT_EQ(Profile().attendanceCount, 1);
  host->Step();
  // The claim stands in the profile the game goes on with; the counters and
  // the dot must say so, as the rebuilt window does.
  EXPECT_EQ(host->Text("Canvas/MenuFrame/GoldPill/Gold"), Engine::NumberFormat::Format(Profile().gold, "N0"));
  EXPECT_FALSE(Active("Canvas/MenuFrame/Menu_Attendance/Dot"));
  EXPECT_EQ(Stamped(), 1);
}

TEST_F(AttendanceTest, AnEmptyRewardListShowsBareTilesAndOffersNoClaim) {
  // No entries means that there is nothing to take a remainder by, so the window and the claim
  // must both handle a length of 0.
  Data::GoalsConfig goals;
  UseGoals(&goals);
  Boot();
  OpenAttendance();
  EXPECT_EQ(host->Find(Tile(1, "Amount")), nullptr);
  EXPECT_EQ(host->Find(Tile(1, "Reward")), nullptr);
  EXPECT_FALSE(ButtonAt(std::string(Body) + "/ClaimAttendance")->Interactable());
  // The button is disabled, so the event is raised by hand to show that the handler refuses too.
  ButtonAt(std::string(Body) + "/ClaimAttendance")->OnClick.Raise();
  EXPECT_EQ(saveCount, 0);
  EXPECT_EQ(Profile().attendanceCount, 0);
}

TEST_F(MenuWindowsPiecesTest, BarClampsItsFillAndItsCount) {
  MenuTestScreen& screen = Boot();
  struct Case {
    int value, max;
    float fill;
    const char* count;
  };
  // A maximum of 0 gives an empty bar instead of a division by zero. The count is cut only at the
  // top: 150 of 100 reads "100/100", while -5 stays "-5" beside a fill held at 0.
  const Case cases[] = {
      {0, 0, 0, "0/0"}, {150, 100, 1, "100/100"}, {1500, 3000, 0.5f, "1,500/3,000"}, {-5, 10, 0, "-5/10"}};
  int i = 0;
  for (const Case& c : cases) {
    auto* parent =
        UiBuilder::Place(screen.Canvas(), "Bar" + std::to_string(i++), UiBuilder::TopLeft, {0, 0}, {400, 100});
    MenuWindows::Bar(screen.Ui(), parent, {10, 0}, {200, 26}, c.value, c.max);
    auto* fill = parent->GetTransform().Find("Progress/Fill")->Owner().GetComponent<Image>();
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.fill) << c.count;
    EXPECT_EQ(parent->GetTransform().Find("Count")->Owner().GetComponent<Engine::Text>()->GetText(), c.count);
  }
  // Track 10 up from the given point, count 22 below it, both left-middle anchored.
  auto* parent = UiBuilder::Place(screen.Canvas(), "Placed", UiBuilder::BottomLeft, {0, 0}, {400, 100});
  // The parent is 100 high, so its left-middle is at y 50. The 26-high track is centred on 60,
  // giving 47 to 73, and the 30-high count on 28, giving 13 to 43.
  MenuWindows::Bar(screen.Ui(), parent, {10, 0}, {200, 26}, 1, 2);
  host->Step();
  ExpectRect(CanvasRect("Canvas/Placed/Progress"), 10, 210, 47, 73, "track");
  ExpectRect(CanvasRect("Canvas/Placed/Count"), 10, 210, 13, 43, "count");
}

// Gems are shown when there are some, otherwise gold, so an empty reward reads as "0". No screen
// is needed, as the text depends on the reward alone.
TEST_F(MenuWindowsPiecesTest, AmountShowsOneCurrency) {
  EXPECT_EQ(MenuWindows::Amount({500, 0}), "500");
  EXPECT_EQ(MenuWindows::Amount({500, 5}), "5");
  EXPECT_EQ(MenuWindows::Amount({12000, 0}), "12,000");
  EXPECT_EQ(MenuWindows::Amount({0, 0}), "0");
}

TEST_F(MenuWindowsPiecesTest, ClaimButtonStates) {
  MenuTestScreen& screen = Boot();
  struct Case {
    bool claimed, ready;
    const char* text;
    Color color;
    bool interactable;
  };
  // Claimed outranks ready: with both set, the button is quiet, disabled and reads "Claimed". Only
  // the first case can be pressed.
  const Case cases[] = {{false, true, "Claim", MenuWindows::ClaimColor, true},
                        {false, false, "Claim", MenuWindows::QuietColor, false},
                        {true, true, "Claimed", MenuWindows::QuietColor, false},
                        {true, false, "Claimed", MenuWindows::QuietColor, false}};
  int i = 0;
  for (const Case& c : cases) {
    auto* row =
        UiBuilder::Place(screen.Canvas(), "Row" + std::to_string(i++), UiBuilder::BottomLeft, {0, 0}, {1000, 100});
    Engine::Button* b = MenuWindows::ClaimButton(screen.Ui(), row, "Claim", {-16, 0}, c.claimed, c.ready, [] {});
    host->Step();
    EXPECT_EQ(b->Interactable(), c.interactable);
    EXPECT_EQ(b->GetComponent<Image>()->GetColor(), c.color);
    EXPECT_EQ(b->GetTransform().Find("Label")->Owner().GetComponent<Engine::Text>()->GetText(), c.text);
    // The offset counts from the row's right-middle: 1000 - 16 puts the right edge at 984, and a
    // width of 180 the left one at 804. A height of 76 about y 50 gives 12 to 88.
    const Rect r = b->Owner().Rect()->CanvasRect();
    ExpectRect(r, 804, 984, 12, 88, c.text);
  }
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
