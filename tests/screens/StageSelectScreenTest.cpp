/*
 * Boots the stage select screen on a test host and checks its geometry, colours, texts, sprites
 * and region navigation against exact canvas numbers. Each case sets up its content first
 * (catalogue edits, art folder, player profile) and boots last, because the screen reads these
 * when it builds a region's road and does not follow later changes until a region is shown again.
 * The chosen region and stage number live in static StageSelection state that outlasts a screen,
 * so the fixture resets it around the cases. The catalogue is a shared loaded object, edited in
 * place and put back afterwards. Region r holds stages 12(r-1)+1 to 12r, and two regions make a
 * chapter.
 */
#include <string>
#include <vector>

#include "TitleStageArmySupport.h"
#include "data/StageCatalog.h"
#include "data/StageData.h"
#include "progress/StageSelection.h"
#include "screens/StageSelectScreen.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using Engine::Button;
using Engine::Image;
using Progress::StageSelection;
using S = StageSelectScreen;

class StageSelectScreenTest : public MenuScreenTest {
 protected:
  // Region 0 stands for "no region shown yet": a boot then picks the region from the profile,
  // while any region from 1 up is kept. Stage number 1 gives the click cases a known value to
  // compare with.
  void SetUp() override {
    MenuScreenTest::SetUp();
    Data::RegisterContentTypes();
    TakeCatalog();
    StageSelection::SetRegion(0);
    StageSelection::SetNumber(1);
  }
  // The catalogue goes back before the base fixture tears down, so the pointer is still the one
  // taken during the test. Without this, an edited stage list or unlock flag would carry over into
  // the next test in the same process.
  void TearDown() override {
    PutCatalogBack();
    StageSelection::SetRegion(0);
    MenuScreenTest::TearDown();
  }
  // The art switch reloads the content, and with it the catalogue the screen will get.
  void UseStageArt(const std::string& folder) {
    // The order matters: the old catalogue gets its own values back while the pointer to it still
    // holds, then the reload happens, then the pointer and the saved values are taken afresh.
    // Edits made to the catalogue before this call are lost, so a case must switch art first.
    PutCatalogBack();
    UseArt(folder);
    TakeCatalog();
  }

  // The loaded catalogue, opened to edits for one test; the cases assume a
  // campaign that opens stage by stage.
  void TakeCatalog() {
    stages =
        const_cast<Data::StageCatalog*>(Engine::Assets::Load<Data::StageCatalog>(Data::ContentNames::StageCatalog));
    // A failed ASSERT returns from this helper only, not from the caller. The pointer then stays
    // null, which is why PutCatalogBack checks it before writing.
    ASSERT_NE(stages, nullptr);
    // Must be saved before the flag is forced to false below. Taking the catalogue twice without
    // putting it back would save the forced value as if it were the loaded one.
    savedStages = stages->stages;
    savedUnlockAll = stages->unlockAllForTesting;
    stages->unlockAllForTesting = false;
  }
  void PutCatalogBack() {
    if (!stages) return;
    stages->stages = savedStages;
    stages->unlockAllForTesting = savedUnlockAll;
  }

  // The profile is set before the boot because an open screen does not pick up later profile
  // changes. Cases that need star masks build their own profile and call BootStageSelect directly.
  void BootWith(int highestCleared) {
    Progress::PlayerProfile p;
    p.highestCleared = highestCleared;
    SetProfile(p);
    BootStageSelect();
  }
  void BootStageSelect() {
    host->Boot("StageSelect");
    ASSERT_EQ(host->CurrentScreen(), "StageSelect");
  }
  S& Screen() const { return *host->Require("StageSelectScreen").GetComponent<S>(); }
  static std::string Tile(int n) { return "StageSelect/Grid/Stage_" + std::to_string(n); }
  std::string RegionText() const { return host->Text("StageSelect/Region"); }

  // The tile centre on the 1920 x 1080 canvas for the i-th stage of a region.
  static Engine::Vector2 RoadCentre(int i) {
    if (i < 6) return {960 + (static_cast<float>(i) - 2.5f) * 270, 540 - 100};
    return {960 + (2.5f - static_cast<float>(i - 6)) * 270, 540 + 175};
  }

  Data::StageCatalog* stages = nullptr;
  // Holds pointers, not stage copies. Putting the list back restores which stages are listed and
  // their order, but would not undo a change made inside a StageData.
  std::vector<const Data::StageData*> savedStages;
  bool savedUnlockAll = true;
};

TEST_F(StageSelectScreenTest, FixedElementsAndTheRoadOfTwelveTiles) {
  BootWith(0);
  // Expected rectangles are given as left, right, bottom, top. The two arrows mirror each other
  // about the canvas centre: 15 to 105 on the left becomes 1815 to 1905 on a 1920 wide canvas.
  ExpectRect(CanvasRect("StageSelect/RegionPlate"), 600, 1320, 838, 948, "plate");
  EXPECT_EQ(ImageAt("StageSelect/RegionPlate")->GetColor(), S::PlateColor);
  EXPECT_FALSE(ImageAt("StageSelect/RegionPlate")->RaycastTarget());
  ExpectRect(CanvasRect("StageSelect/Region"), 700, 1220, 860, 930, "region title");
  EXPECT_EQ(RegionText(), "Region 1 · The Barrow Marches");
  ExpectRect(CanvasRect("StageSelect/PreviousRegion"), 15, 105, 440, 740, "previous");
  ExpectRect(CanvasRect("StageSelect/NextRegion"), 1815, 1905, 440, 740, "next");
  EXPECT_EQ(ImageAt("StageSelect/PreviousRegion")->GetColor(), S::BackColor);
  EXPECT_EQ(host->Text("StageSelect/PreviousRegion/Label"), "‹");
  EXPECT_EQ(host->Text("StageSelect/NextRegion/Label"), "›");

  for (int i = 0; i < 12; ++i) {
    const Engine::Vector2 c = RoadCentre(i);
    ExpectRect(CanvasRect(Tile(i + 1)), c.x - 110, c.x + 110, c.y - 68, c.y + 68, Tile(i + 1));
  }
  EXPECT_EQ(host->Text(Tile(5) + "/Label"), "1-5");
  EXPECT_EQ(host->Find("StageSelect/Grid/ComingSoon"), nullptr);

  // The frame comes after the road and marks the Battle tab.
  EXPECT_GT(SiblingIndex("StageSelect/MenuFrame"), SiblingIndex("StageSelect/Grid"));
  ExpectRect(CanvasRect("StageSelect/MenuFrame/TabBar/Tab_Battle"), 60, 480, 8, 158, "selected battle tab");
  EXPECT_EQ(*Audio::GameAudio::Instance()->MusicId(), "bgm_home");
}

TEST_F(StageSelectScreenTest, TileStatesAfterFiveClearsWithoutArt) {
  BootWith(5);
  struct Case {
    int n;
    Engine::Color color;
    bool interactable;
    const char* tag;  // nullptr: no tag
  };
  // With five clears, stages 1 to 5 are cleared, 6 is the next one and open, and 7 onwards are
  // locked. Cleared and locked both win over the colour of a special or boss stage, but the tag
  // stays in either state.
  const Case cases[] = {
      {1, S::Cleared, true, nullptr},      {4, S::Cleared, true, "Destiny"},  // a cleared special stage is green
      {6, S::Available, true, nullptr},    {7, S::Locked, false, "Escort"},
      {10, S::Locked, false, "Graveyard"}, {12, S::Locked, false, "Boss"},
  };
  for (const Case& c : cases) {
    const std::string tile = Tile(c.n);
    EXPECT_EQ(ImageAt(tile)->GetColor(), c.color) << tile;
    EXPECT_EQ(ButtonAt(tile)->Interactable(), c.interactable) << tile;
    if (c.tag) {
      EXPECT_EQ(host->Text(tile + "/Tag"), c.tag) << tile;
      // A plain tile carries its tag in the top-right corner.
      const Rect tileRect = CanvasRect(tile);
      ExpectRect(CanvasRect(tile + "/Tag"), tileRect.x + 0.3f * 220 + 6, tileRect.x + 220 - 6,
                 tileRect.y + 0.7f * 136 + 6, tileRect.y + 136 - 6, tile + " tag");
    } else {
      EXPECT_EQ(host->Find(tile + "/Tag"), nullptr) << tile;
    }
    const float alpha = c.interactable ? 1.f : 0.35f;
    EXPECT_FLOAT_EQ(Get<Engine::Text>(tile + "/Label")->GetColor().a, alpha) << tile;
    EXPECT_EQ(host->Find(tile + "/ModeIcon"), nullptr) << tile;
  }
  // Without the pin sprite there is no pin.
  EXPECT_EQ(host->Find("StageSelect/Grid/Pin"), nullptr);
  // Stars are written out only on cleared tiles.
  EXPECT_NE(host->Find(Tile(5) + "/Stars"), nullptr);
  EXPECT_EQ(host->Find(Tile(6) + "/Stars"), nullptr);
}

TEST_F(StageSelectScreenTest, AClearedBossStageIsGreenAndKeepsItsTag) {
  // A preset region is needed here: with twelve clears the next stage is 13, so a first visit
  // would open region 2 and tile 12 would not exist.
  StageSelection::SetRegion(1);
  BootWith(12);
  EXPECT_EQ(ImageAt(Tile(12))->GetColor(), S::Cleared);
  EXPECT_EQ(host->Text(Tile(12) + "/Tag"), "Boss");
  EXPECT_TRUE(ButtonAt(Tile(12))->Interactable());
}

TEST_F(StageSelectScreenTest, PlainClearedTilesSpellTheirStars) {
  Progress::PlayerProfile p;
  p.highestCleared = 3;
  p.SetStarMask(1, 0);
  // The text shows how many stars were earned, not which ones. Mask 5 is binary 101, two bits, and
  // is written as two filled stars followed by a hollow one. Mask 7 | 8 has a fourth bit set,
  // which must not add a star beyond the three.
  p.SetStarMask(2, 5);
  p.SetStarMask(3, 7 | 8);
  SetProfile(p);
  BootStageSelect();
  EXPECT_EQ(host->Text(Tile(1) + "/Stars"), "☆☆☆");
  EXPECT_EQ(host->Text(Tile(2) + "/Stars"), "★★☆");
  EXPECT_EQ(host->Text(Tile(3) + "/Stars"), "★★★");
  EXPECT_EQ(Get<Engine::Text>(Tile(2) + "/Stars")->GetColor(), S::StarColor);
  const Rect tile = CanvasRect(Tile(2));
  ExpectRect(CanvasRect(Tile(2) + "/Stars"), tile.x + 4, tile.x + 216, tile.y + 4, tile.y + 0.38f * 136 - 4, "stars");
}

TEST_F(StageSelectScreenTest, AnOpenTilePicksItsStageAndLoadsTheBattleALockedOneDoesNothing) {
  BootWith(5);
  // The locked tile is tried first because the open one leaves the screen. The step after each
  // click gives a requested screen change time to happen, so the check that nothing changed means
  // something.
  host->Click(Tile(7));
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "StageSelect");
  EXPECT_EQ(StageSelection::Number(), 1);

  host->Click(Tile(6));
  host->Step();
  EXPECT_EQ(StageSelection::Number(), 6);
  EXPECT_EQ(host->CurrentScreen(), "Battle");
}

TEST_F(StageSelectScreenTest, TheFirstVisitStartsOnTheRegionOfTheNextStage) {
  struct Case {
    int highestCleared;
    int region;
  };
  // The next stage is highestCleared + 1, and its region is (next - 1) / 12 + 1 in whole numbers:
  // 11 clears give stage 12 and region 1, 12 clears give stage 13 and region 2. Past the last
  // stage the result stays at 10, even for the largest int, where adding one would overflow. A
  // negative count counts as the start.
  for (const Case c : {Case{0, 1}, Case{11, 1}, Case{12, 2}, Case{23, 2}, Case{24, 3}, Case{119, 10}, Case{120, 10},
                       Case{5000, 10}, Case{2147483647, 10}, Case{-3, 1}}) {
    // Each boot stores the region it chose, so without this reset the second round would count as
    // a later visit and keep region 1.
    StageSelection::SetRegion(0);
    BootWith(c.highestCleared);
    EXPECT_EQ(StageSelection::Region(), c.region) << c.highestCleared;
    EXPECT_NE(host->Find(Tile((c.region - 1) * 12 + 1)), nullptr) << c.highestCleared;
  }
}

TEST_F(StageSelectScreenTest, ALaterVisitKeepsTheRegionLastShown) {
  BootWith(0);
  host->Click("StageSelect/NextRegion");
  // Two clicks move from region 1 to 3. With 40 clears the next stage is 41, in region 4, so
  // staying on 3 shows that the stored region wins over the profile. Tile 25 is the first stage of
  // region 3.
  host->Click("StageSelect/NextRegion");
  EXPECT_EQ(StageSelection::Region(), 3);
  host->Boot("Title");
  // Even though the next stage now lies in a later region.
  BootWith(40);
  EXPECT_EQ(StageSelection::Region(), 3);
  EXPECT_NE(host->Find(Tile(25)), nullptr);
}

TEST_F(StageSelectScreenTest, ArrowsWalkTheRegionsAndStopAtBothEnds) {
  BootWith(0);
  // Both pointers are used again after several region changes. That relies on the arrows staying
  // in place while only the road is built anew; if the arrows were rebuilt too, these would have
  // to be fetched again.
  Button* previous = ButtonAt("StageSelect/PreviousRegion");
  Button* next = ButtonAt("StageSelect/NextRegion");
  EXPECT_FALSE(previous->Interactable());
  EXPECT_TRUE(next->Interactable());

  host->Click("StageSelect/NextRegion");
  EXPECT_EQ(StageSelection::Region(), 2);
  // Two regions to a chapter: region 2 is still the first chapter.
  EXPECT_EQ(RegionText(), "Region 2 · The Barrow Marches");
  EXPECT_EQ(host->Find(Tile(1)), nullptr);
  EXPECT_NE(host->Find(Tile(13)), nullptr);
  EXPECT_NE(host->Find(Tile(24)), nullptr);
  EXPECT_TRUE(previous->Interactable());
  // The new road is the canvas's last child, above the frame.
  EXPECT_GT(SiblingIndex("StageSelect/Grid"), SiblingIndex("StageSelect/MenuFrame"));

  host->Click("StageSelect/NextRegion");
  EXPECT_EQ(RegionText(), "Region 3 · Ashen Fields");

  // Out-of-range requests are clamped rather than refused: 11 lands on region 10 and 0 on region
  // 1. The arrow at that end is disabled, and a click on it must leave the region as it is.
  Screen().ShowRegion(11);
  EXPECT_EQ(StageSelection::Region(), 10);
  EXPECT_EQ(RegionText(), "Region 10 · The Crown's Keep");
  EXPECT_FALSE(next->Interactable());
  EXPECT_TRUE(previous->Interactable());
  host->Click("StageSelect/NextRegion");
  EXPECT_EQ(StageSelection::Region(), 10);

  Screen().ShowRegion(0);
  EXPECT_EQ(StageSelection::Region(), 1);
  EXPECT_FALSE(previous->Interactable());
  host->Click("StageSelect/PreviousRegion");
  EXPECT_EQ(StageSelection::Region(), 1);
  host->Step();
  EXPECT_EQ(RegionText(), "Region 1 · The Barrow Marches");
}

TEST_F(StageSelectScreenTest, TheOpenScreenIgnoresSavesUntilTheRegionIsShownAgain) {
  BootWith(5);
  // Saving stage 8 as cleared leaves the open road as built for five clears. Going one region on
  // and back builds it from the current profile, which turns tile 7 green and opens tile 9.
  Profile().highestCleared = 8;
  Progress::ProfileStore::Save();
  host->Step();
  EXPECT_FALSE(ButtonAt(Tile(7))->Interactable());
  host->Click("StageSelect/NextRegion");
  host->Click("StageSelect/PreviousRegion");
  EXPECT_TRUE(ButtonAt(Tile(7))->Interactable());
  EXPECT_EQ(ImageAt(Tile(7))->GetColor(), S::Cleared);
  EXPECT_EQ(ImageAt(Tile(9))->GetColor(), S::Available);
}

TEST_F(StageSelectScreenTest, UnlockAllOpensEveryTile) {
  // Set after SetUp, which forces the flag off, and before the boot that builds the tiles. With
  // nothing cleared and nothing locked, each tile shows the colour of its kind: boss, special or
  // plain.
  stages->unlockAllForTesting = true;
  BootWith(0);
  EXPECT_TRUE(ButtonAt(Tile(12))->Interactable());
  EXPECT_EQ(ImageAt(Tile(12))->GetColor(), S::Boss);
  EXPECT_EQ(ImageAt(Tile(7))->GetColor(), S::Special);
  EXPECT_EQ(ImageAt(Tile(2))->GetColor(), S::Available);
  host->Click(Tile(12));
  host->Step();
  EXPECT_EQ(StageSelection::Number(), 12);
}

TEST_F(StageSelectScreenTest, MissingStagesLeaveGapsAndAnEmptyRegionSaysComingSoon) {
  std::vector<const Data::StageData*> kept;
  // Filters the saved list rather than the live one and skips null entries. Dropping stage 5 makes
  // a hole inside region 1, and dropping everything above 108 empties region 10, which holds 109
  // to 120.
  for (const Data::StageData* s : savedStages)
    if (s && s->number != 5 && s->number <= 108) kept.push_back(s);
  stages->stages = kept;
  // The last stage listed is now 108, so a player past it starts on region 9.
  BootWith(500);
  EXPECT_EQ(StageSelection::Region(), 9);
  Screen().ShowRegion(1);
  EXPECT_EQ(host->Find(Tile(5)), nullptr);
  EXPECT_NE(host->Find(Tile(6)), nullptr);
  EXPECT_EQ(host->Find("StageSelect/Grid/ComingSoon"), nullptr);

  // Region 10 can still be shown although no listed stage belongs to it, so the upper end of the
  // walk does not shrink with the catalogue. The notice appears only when a region has no tiles at
  // all, not for a single gap as in region 1.
  Screen().ShowRegion(10);
  host->Step();
  ASSERT_NE(host->Find("StageSelect/Grid/ComingSoon"), nullptr);
  EXPECT_EQ(host->Text("StageSelect/Grid/ComingSoon"), "Coming soon");
  ExpectRect(CanvasRect("StageSelect/Grid/ComingSoon"), 384, 1536, 432, 648, "coming soon");
}

TEST_F(StageSelectScreenTest, AnEmptyCatalogueStartsOnTheFirstRegion) {
  // With no last stage to cap against, 30 clears would point to region 3 by the usual sum, yet the
  // screen must settle on region 1.
  stages->stages.clear();
  BootWith(30);
  EXPECT_EQ(StageSelection::Region(), 1);
  EXPECT_NE(host->Find("StageSelect/Grid/ComingSoon"), nullptr);
}

// Adds nothing to the fixture but gives the cases with art a suite name of their own. GoogleTest
// wants one fixture class per suite, so a separate name needs a separate class.
class StageSelectArtTest : public StageSelectScreenTest {};

TEST_F(StageSelectArtTest, DressedTilesShowTheirArtModeIconsStarsAndThePin) {
  UseStageArt("title_stage_army_art");
  Progress::PlayerProfile p;
  // Six clears make stage 7, a special one, the next stage. That gives one road with a cleared
  // plain tile (1), a cleared special tile (4), an open special tile (7) and locked tiles from 8
  // on.
  p.highestCleared = 6;
  p.SetStarMask(2, 5);
  p.SetStarMask(4, 7);
  SetProfile(p);
  BootStageSelect();

  struct Case {
    int n;
    const char* sprite;
  };
  for (const Case c :
       {Case{1, "ui_stage_tile_cleared"}, Case{4, "ui_stage_tile_cleared"}, Case{7, "ui_stage_tile_special"},
        Case{8, "ui_stage_tile_locked"}, Case{12, "ui_stage_tile_locked"}}) {
    EXPECT_EQ(ImageAt(Tile(c.n))->GetSprite(), Art(c.sprite)) << c.n;
    EXPECT_EQ(ImageAt(Tile(c.n))->GetColor(), (Engine::Color{1, 1, 1, 1})) << c.n;
  }
  // Locked art is shown unshaded; the other tints stay.
  EXPECT_EQ(ButtonAt(Tile(8))->Colors().disabled, (Engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(ButtonAt(Tile(8))->Colors().pressed, Engine::ColorBlock{}.pressed);

  // Only an uncleared special stage has its mode icon.
  ASSERT_NE(host->Find(Tile(7) + "/ModeIcon"), nullptr);
  EXPECT_EQ(ImageAt(Tile(7) + "/ModeIcon")->GetSprite(), Art("icon_mode_escort"));
  const Rect seven = CanvasRect(Tile(7));
  ExpectRect(CanvasRect(Tile(7) + "/ModeIcon"), seven.x + 220 - 6 - 48, seven.x + 220 - 6, seven.y + 136 - 4 - 48,
             seven.y + 136 - 4, "mode icon");
  EXPECT_EQ(host->Find(Tile(4) + "/ModeIcon"), nullptr);
  EXPECT_EQ(host->Find(Tile(10) + "/ModeIcon"), nullptr);  // locked

  // A dressed tile centres its tag low on the tile; a cleared one shares
  // that band with its stars, the tag on the left and smaller stars on the
  // right, none over another.
  const Rect four = CanvasRect(Tile(4));
  const Rect tag = CanvasRect(Tile(4) + "/Tag");
  ExpectRect(tag, four.x + 8, four.x + 0.56f * 220 - 8, four.y + 0.08f * 136 + 8, four.y + 0.36f * 136 - 8,
             "dressed tag beside its stars");
  EXPECT_EQ(Get<Engine::Text>(Tile(4) + "/Tag")->Alignment(), Engine::TextAlign::Center);
  for (int i = 0; i < 3; ++i) {
    const Rect star = CanvasRect(Tile(4) + "/Star_" + std::to_string(i));
    const float cx = four.x + (0.64f + 0.12f * static_cast<float>(i)) * 220, cy = four.y + 0.2f * 136;
    ExpectRect(star, cx - 14, cx + 14, cy - 14, cy + 14, "a star beside the tag");
    // The tag ends 115.2 from the tile's left edge, and the first star starts at 0.64 * 220 - 14 =
    // 126.8. The last star ends at 0.88 * 220 + 14 = 207.6, inside the 212 limit.
    EXPECT_GE(star.x, tag.x + tag.width) << i;
    EXPECT_LE(star.x + star.width, four.x + 220 - 8) << i;
  }
  // The number stands in the same place on a cleared, a special and an open tile.
  for (const int n : {1, 4, 7}) {
    const Rect t = CanvasRect(Tile(n)), label = CanvasRect(Tile(n) + "/Label");
    ExpectRect(label, t.x + 0.2f * 220 + 8, t.x + 0.8f * 220 - 8, t.y + 0.35f * 136 + 8, t.y + 136 - 8, Tile(n));
  }

  // Stars as icons, one per earned star, centred on their anchors; none written out.
  EXPECT_EQ(host->Find(Tile(2) + "/Stars"), nullptr);
  const Rect two = CanvasRect(Tile(2));
  // Mask 5 earns two stars, and their icons fill places 0 and 1 without a gap for the missing
  // middle bit, so Star_2 must not exist. With no tag to share the band, these stars are 44 wide
  // instead of 28.
  for (int i = 0; i < 2; ++i) {
    const std::string star = Tile(2) + "/Star_" + std::to_string(i);
    ASSERT_NE(host->Find(star), nullptr) << star;
    const float cx = two.x + (0.32f + 0.18f * static_cast<float>(i)) * 220, cy = two.y + 0.2f * 136;
    ExpectRect(CanvasRect(star), cx - 22, cx + 22, cy - 22, cy + 22, star);
    EXPECT_EQ(ImageAt(star)->GetSprite(), Art("ui_star_filled"));
  }
  EXPECT_EQ(host->Find(Tile(2) + "/Star_2"), nullptr);
  EXPECT_NE(host->Find(Tile(4) + "/Star_2"), nullptr);
  // A cleared tile with no stars earned shows none at all.
  EXPECT_EQ(host->Find(Tile(1) + "/Star_0"), nullptr);
  EXPECT_EQ(host->Find(Tile(1) + "/Stars"), nullptr);

  // The pin stands over the next stage, right after its tile.
  ASSERT_NE(host->Find("StageSelect/Grid/Pin"), nullptr);
  const Engine::Vector2 c = RoadCentre(6);
  ExpectRect(CanvasRect("StageSelect/Grid/Pin"), c.x - 38, c.x + 38, c.y + 112 - 48, c.y + 112 + 48, "pin");
  // The pin's lower edge lies 64 above the tile's centre while the tile reaches 68, so the two
  // overlap by 4. Coming right after the tile in sibling order draws the pin over it.
  EXPECT_EQ(SiblingIndex("StageSelect/Grid/Pin"), SiblingIndex(Tile(7)) + 1);

  EXPECT_EQ(ImageAt("StageSelect/RegionPlate")->GetSprite(), Art("ui_title_plate"));
}

TEST_F(StageSelectArtTest, ArrowsTakeTheirSpritesAndHideTheirText) {
  UseStageArt("title_stage_army_art");
  BootWith(0);
  Button* previous = ButtonAt("StageSelect/PreviousRegion");
  EXPECT_EQ(ImageAt("StageSelect/PreviousRegion")->GetSprite(), Art("ui_arrow_left_normal"));
  EXPECT_TRUE(ImageAt("StageSelect/PreviousRegion")->PreserveAspect());
  // Region 1 disables this arrow, yet the image still reports its normal sprite: the swap sprites
  // are held by the button, apart from the image's own. A state without a sprite is left null.
  EXPECT_EQ(previous->GetTransition(), Engine::Selectable::Transition::SpriteSwap);
  EXPECT_EQ(previous->Sprites().disabled, Art("ui_arrow_left_disabled"));
  EXPECT_EQ(previous->Sprites().pressed, nullptr);
  EXPECT_FALSE(Active("StageSelect/PreviousRegion/Label"));
  // No disabled sprite for the right arrow: that state has no swap.
  EXPECT_EQ(ImageAt("StageSelect/NextRegion")->GetSprite(), Art("ui_arrow_right_normal"));
  EXPECT_EQ(ButtonAt("StageSelect/NextRegion")->Sprites().disabled, nullptr);
  EXPECT_FALSE(Active("StageSelect/NextRegion/Label"));
}

TEST_F(StageSelectArtTest, TheMapChangesWithTheChapterNotTheRegion) {
  UseStageArt("title_stage_army_art");
  BootWith(0);
  ASSERT_NE(host->Find("StageSelect/Backdrop"), nullptr);
  // Index 0 draws the map first, behind everything else on the canvas. Regions 1 and 2 share map
  // 1, region 3 starts chapter 2 and map 2, and region 5 starts chapter 3.
  EXPECT_EQ(SiblingIndex("StageSelect/Backdrop"), 0);
  EXPECT_EQ(ImageAt("StageSelect/Backdrop")->GetSprite(), Art("bg_map_1"));
  host->Click("StageSelect/NextRegion");
  EXPECT_EQ(ImageAt("StageSelect/Backdrop")->GetSprite(), Art("bg_map_1"));
  host->Click("StageSelect/NextRegion");
  EXPECT_EQ(ImageAt("StageSelect/Backdrop")->GetSprite(), Art("bg_map_2"));
  // A chapter without its picture keeps the one shown.
  Screen().ShowRegion(5);
  EXPECT_EQ(ImageAt("StageSelect/Backdrop")->GetSprite(), Art("bg_map_2"));
  Screen().ShowRegion(1);
  EXPECT_EQ(ImageAt("StageSelect/Backdrop")->GetSprite(), Art("bg_map_1"));
}

TEST_F(StageSelectArtTest, WithoutTheFirstMapNoChapterHasABackdrop) {
  UseStageArt("title_stage_army_plain");
  BootWith(0);
  EXPECT_EQ(host->Find("StageSelect/Backdrop"), nullptr);
  // Region 3 belongs to another chapter, so this checks that a backdrop left out at boot is not
  // created later by a chapter change. Tile 25 below is that region's first stage, locked with
  // nothing cleared.
  Screen().ShowRegion(3);
  EXPECT_EQ(host->Find("StageSelect/Backdrop"), nullptr);
  // No tile art either: plain tiles, text arrows.
  EXPECT_EQ(ImageAt(Tile(25))->GetColor(), S::Locked);
  EXPECT_TRUE(Active("StageSelect/NextRegion/Label"));
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
