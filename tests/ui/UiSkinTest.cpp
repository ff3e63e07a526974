#include <filesystem>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "data/ArtCatalog.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFiles.h"
#include "engine/ui/LayoutGroup.h"

namespace Velmora::Ossward::UI::Testing {
namespace {

using Engine::Image;
using Engine::Selectable;

class SkinTest : public UiTest {
 protected:
  Image* Flat(const char* name, Color c, Vector2 size = {200, 100}) {
    return UiBuilder::AddImage(UiBuilder::Place(Canvas(), name, UiBuilder::Center, {0, 0}, size)->Owner(), c);
  }
};

class EmptySkinTest : public SkinTest {
 protected:
  EmptySkinTest() : SkinTest() {}
  void SetUp() override {
    SkinTest::SetUp();
    UseArt(Art::Empty);
  }
};

TEST_F(SkinTest, SpritesComeFromTheCatalogueByExactName) {
  ASSERT_NE(UiSkin::Art(), nullptr);
  const Engine::Sprite* window = UiSkin::Sprite("ui_window");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Name(), "ui_window");
  EXPECT_EQ(window->RectPx(), (Engine::RectInt{0, 0, 64, 64}));
  EXPECT_EQ(window->Border(), (Engine::Vector4{16, 16, 16, 16}));
  EXPECT_EQ(UiSkin::Sprite("ui_window"), window);  // made once
  EXPECT_EQ(UiSkin::Sprite("UI_WINDOW"), nullptr);
  EXPECT_EQ(UiSkin::Sprite("ui_window_"), nullptr);
  EXPECT_EQ(UiSkin::Sprite(""), nullptr);
}

TEST_F(SkinTest, DressTurnsTheImageWhiteOnlyWhenTheSpriteExists) {
  const Color flat{0.2f, 0.15f, 0.28f, 1};
  struct Case {
    const char* sprite;
    bool sliced, preserve;
    bool found;
    Image::Type type;
  } cases[] = {
      {"ui_window", true, false, true, Image::Type::Sliced},
      {"ui_window", false, true, true, Image::Type::Simple},
      // No border: shown simple even when slicing is asked for.
      {"icon_currency_gem", true, false, true, Image::Type::Simple},
      {"ui_panel", true, false, false, Image::Type::Simple},
  };
  for (const auto& c : cases) {
    Image* image = Flat("Panel", flat);
    EXPECT_EQ(UiSkin::Dress(*image, c.sprite, c.sliced, c.preserve), c.found) << c.sprite;
    EXPECT_EQ(image->GetType(), c.type) << c.sprite;
    if (c.found) {
      EXPECT_EQ(image->GetSprite(), UiSkin::Sprite(c.sprite));
      EXPECT_EQ(image->GetColor(), Color::White());
      EXPECT_EQ(image->PreserveAspect(), c.preserve);
    } else {
      EXPECT_EQ(image->GetSprite(), UiBuilder::White());
      EXPECT_EQ(image->GetColor(), flat);
    }
  }
}

TEST_F(SkinTest, ButtonSkinsSwapSpritesPerState) {
  auto* button = ui->Button(Canvas(), "Buy", UiBuilder::Center, {0, 0}, {300, 80}, {0.45f, 0.78f, 0.30f, 1}, "UI",
                            "common.ok", 30);
  auto* image = button->Owner().GetComponent<Image>();
  EXPECT_EQ(image->GetType(), Image::Type::Sliced);
  const auto& states = button->Sprites();
  EXPECT_EQ(states.highlighted, UiSkin::Sprite("ui_button_small_normal"));
  EXPECT_EQ(states.selected, UiSkin::Sprite("ui_button_small_normal"));
  EXPECT_EQ(states.pressed, UiSkin::Sprite("ui_button_small_pressed"));
  EXPECT_EQ(states.disabled, UiSkin::Sprite("ui_button_small_disabled"));
  ASSERT_NE(states.pressed, nullptr);
  ASSERT_NE(states.disabled, nullptr);

  // What a player sees: the disabled sprite once the button is not interactable.
  button->SetInteractable(false);
  button->ApplyNow();
  EXPECT_EQ(image->ActiveSprite(), states.disabled);
}

// Left and right borders take at most 40% of the width, bottom and top at
// most 80% of the height; borders that fit keep their natural size.
TEST_F(SkinTest, NineSliceBordersAreFittedToTheButton) {
  struct Case {
    Color color;
    Vector2 size;
    float multiplier;
  } cases[] = {
      // 60-pixel side borders at 100 pixels per unit on 200 wide: 120 / 80.
      {{0.15f, 0.12f, 0.20f, 1}, {200, 100}, 1.5f},
      {{0.15f, 0.12f, 0.20f, 1}, {600, 100}, 1},
      // 12-pixel borders all round: 24 / (0.8 x 20) wins on a flat, wide button.
      {{0.45f, 0.78f, 0.30f, 1}, {300, 100}, 1},
      {{0.45f, 0.78f, 0.30f, 1}, {40, 100}, 1.5f},
  };
  for (const auto& c : cases) {
    auto* button = ui->Button(Canvas(), "B", UiBuilder::Center, {0, 0}, c.size, c.color, "UI", "common.ok", 30);
    auto* image = button->Owner().GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->PixelsPerUnitMultiplier(), c.multiplier) << c.size.x << " x " << c.size.y;
  }
}

TEST_F(SkinTest, BackdropDrawsBehindEverythingAndCoversTheCanvas) {
  Flat("First", {1, 0, 0, 1});
  Image* backdrop = UiSkin::Backdrop(Canvas(), "bg_menu_common");
  ASSERT_NE(backdrop, nullptr);
  auto& go = backdrop->Owner();
  EXPECT_EQ(go.Name(), "Backdrop");
  EXPECT_EQ(go.GetTransform().SiblingIndex(), 0);
  EXPECT_FALSE(backdrop->RaycastTarget());
  auto* fitter = go.GetComponent<Engine::AspectRatioFitter>();
  ASSERT_NE(fitter, nullptr);
  EXPECT_EQ(fitter->GetMode(), Engine::AspectRatioFitter::Mode::EnvelopeParent);
  EXPECT_FLOAT_EQ(fitter->AspectRatio(), 1);  // the square test picture
  host->Step();
  // A square picture enveloping 1920 x 1080: as wide as the canvas, cropped above and below.
  ExpectRect(go.Rect()->CanvasRect(), 0, 1920, -420, 1500, "backdrop");

  EXPECT_EQ(UiSkin::Backdrop(Canvas(), "bg_map_9"), nullptr);
  EXPECT_EQ(Canvas()->ChildCount(), 2);
}

TEST_F(SkinTest, IconsKeepTheirAspectAndAreLeftOutWithoutArt) {
  Image* icon = UiSkin::Icon(Canvas(), "Gem", "icon_currency_gem", UiBuilder::TopLeft, {10, -10}, {48, 48});
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->PreserveAspect());
  EXPECT_FALSE(icon->RaycastTarget());
  EXPECT_EQ(icon->GetSprite(), UiSkin::Sprite("icon_currency_gem"));
  ExpectRect(icon->Owner().Rect()->CanvasRect(), 10, 58, 1022, 1070, "icon");

  EXPECT_EQ(UiSkin::Icon(Canvas(), "Stamp", "icon_stamp", UiBuilder::Center, {0, 0}, {48, 48}), nullptr);
  EXPECT_EQ(host->Find("Canvas/Stamp"), nullptr);
}

TEST_F(SkinTest, ScreenAddsATitlePlateJustBehindTheTitle) {
  auto* before = UiBuilder::Place(Canvas(), "Before", UiBuilder::Center, {0, 0}, {10, 10});
  auto* title = UiBuilder::Place(Canvas(), "Title", UiBuilder::TopCenter, {0, -40}, {1000, 100});
  UiSkin::Screen(Canvas(), title);
  auto* plate = host->Find("Canvas/TitlePlate");
  ASSERT_NE(plate, nullptr);
  auto* rect = plate->Rect();
  EXPECT_EQ(rect->AnchorMin(), UiBuilder::TopCenter);
  EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, -32}));
  EXPECT_EQ(rect->Size(), (Vector2{800, 130}));
  EXPECT_FALSE(plate->GetComponent<Image>()->RaycastTarget());
  // Backdrop first, then the earlier sibling, the plate, the title.
  EXPECT_EQ(before->SiblingIndex(), 1);
  EXPECT_EQ(rect->SiblingIndex(), 2);
  EXPECT_EQ(title->SiblingIndex(), 3);
  EXPECT_EQ(title->Size(), (Vector2{560, 90}));

  auto* narrow = UiBuilder::Place(Canvas(), "Narrow", UiBuilder::TopLeft, {100, -20}, {400, 80});
  UiSkin::Screen(Canvas(), narrow);
  EXPECT_EQ(narrow->Size(), (Vector2{400, 90}));
}

class PartialSkinTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    UseArt(Art::Partial);
  }
};

TEST_F(PartialSkinTest, AnEntryWhoseImageIsMissingCountsAsMissing) {
  Image* image = Flat("Window", Popup::WindowColor);
  EXPECT_EQ(UiSkin::Sprite("ui_window"), nullptr);
  EXPECT_FALSE(UiSkin::Dress(*image, "ui_window"));
  EXPECT_EQ(image->GetColor(), Popup::WindowColor);
  EXPECT_NE(UiSkin::Sprite("icon_currency_gold"), nullptr);
}

TEST_F(PartialSkinTest, ScreenWithoutAPlateSpriteLeavesTheTitleAlone) {
  auto* title = UiBuilder::Place(Canvas(), "Title", UiBuilder::TopCenter, {0, -40}, {1000, 100});
  UiSkin::Screen(Canvas(), title);
  host->Step();
  EXPECT_NE(host->Find("Canvas/Backdrop"), nullptr);
  EXPECT_EQ(host->Find("Canvas/TitlePlate"), nullptr);
  EXPECT_EQ(title->Size(), (Vector2{1000, 100}));
}

// Every element keeps its flat colour and nothing fails or is created.
TEST_F(EmptySkinTest, WithoutSpritesEveryElementKeepsItsFlatLook) {
  host->ClearLog();  // what the set-up reported is not this test's business
  ASSERT_NE(UiSkin::Art(), nullptr);
  auto* button = ui->Button(Canvas(), "Buy", UiBuilder::Center, {0, 0}, {300, 100}, {0.45f, 0.78f, 0.30f, 1}, "UI",
                            "common.ok", 30);
  EXPECT_FALSE(UiSkin::Button(*button, *button->Owner().GetComponent<Image>(), true));
  EXPECT_EQ(button->Owner().GetComponent<Image>()->GetColor(), (Color{0.45f, 0.78f, 0.30f, 1}));
  Image* image = Flat("Panel", {0.1f, 0.1f, 0.1f, 1});
  EXPECT_FALSE(UiSkin::Dress(*image, "ui_panel"));
  EXPECT_EQ(image->GetSprite(), UiBuilder::White());
  EXPECT_EQ(UiSkin::Backdrop(Canvas(), "bg_menu_common"), nullptr);
  EXPECT_EQ(UiSkin::Icon(Canvas(), "Gem", "icon_currency_gem", UiBuilder::Center, {0, 0}, {48, 48}), nullptr);
  auto* title = UiBuilder::Place(Canvas(), "Title", UiBuilder::TopCenter, {0, -40}, {1000, 100});
  UiSkin::Screen(Canvas(), title);
  EXPECT_EQ(Canvas()->ChildCount(), 3);  // button, panel, title
  host->Step();
  EXPECT_EQ(host->CountWarnings(""), 0);
}

TEST_F(SkinTest, AMissingCatalogueIsNotLookedForAgain) {
  UseArt(Art::None);
  host->ClearLog();
  EXPECT_EQ(UiSkin::Art(), nullptr);
  EXPECT_EQ(UiSkin::Sprite("ui_window"), nullptr);
  // Playing without art is a normal state, not a fault worth a message.
  EXPECT_EQ(host->CountWarnings(""), 0);
  // The art appears afterwards (another screen, the same process): still none.
  Engine::Assets::SetContentRoot(ArtRoot(Art::Full));
  EXPECT_EQ(UiSkin::Art(), nullptr);
  EXPECT_EQ(UiSkin::Sprite("ui_window"), nullptr);
  Image* image = Flat("Window", Popup::WindowColor);
  EXPECT_FALSE(UiSkin::Dress(*image, "ui_window"));
  EXPECT_EQ(host->CountWarnings(""), 0);
}

// Unlike an absent one, a damaged catalogue is a fault: it says so once and
// the screens go on in their flat colours.
TEST_F(SkinTest, ADamagedCatalogueIsReportedOnceAndReadsAsNone) {
  Engine::Assets::SetContentRoot(std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "corrupt");
  UiSkin::Forget();
  host->ClearLog();
  EXPECT_EQ(UiSkin::Art(), nullptr);
  EXPECT_EQ(UiSkin::Sprite("ui_window"), nullptr);
  Image* image = Flat("Window", Popup::WindowColor);
  EXPECT_FALSE(UiSkin::Dress(*image, "ui_window"));
  EXPECT_EQ(image->GetColor(), Popup::WindowColor);
  EXPECT_EQ(host->CountWarnings("ArtCatalog"), 1);
}

// A missing, unreadable or wrongly sized art file costs its own sprite only:
// one warning naming the file, the flat look for that piece, and every
// other sprite as usual.
TEST_F(SkinTest, ABadArtFileFallsBackForItsOwnSpriteAloneWithOneWarning) {
  Engine::Assets::SetContentRoot(std::filesystem::path(OSSWARD_TEST_DATA_DIR) / "bad_files");
  Engine::SpriteFiles::ClearCache();
  UiSkin::Forget();
  host->ClearLog();
  ASSERT_NE(UiSkin::Art(), nullptr);
  struct Case {
    const char* sprite;
    const char* file;  // named in the warning; null: the sprite is fine
  } cases[] = {
      {"ui_window", nullptr},
      {"ui_panel", "missing_panel.png"},
      {"icon_currency_gem", "garbage.png"},
      {"icon_currency_gold", "window.png"},
      {"ui_slot", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    Image* image = Flat("Piece", Popup::WindowColor);
    // Asked twice, warned once.
    EXPECT_EQ(UiSkin::Dress(*image, c.sprite), c.file == nullptr);
    EXPECT_EQ(UiSkin::Dress(*image, c.sprite), c.file == nullptr);
    if (c.file) {
      EXPECT_EQ(image->GetColor(), Popup::WindowColor);
      EXPECT_EQ(host->CountWarnings(c.file), 1);
    } else {
      EXPECT_NE(UiSkin::Sprite(c.sprite), nullptr);
    }
  }
  EXPECT_EQ(host->CountWarnings(""), 3);
  EXPECT_EQ(host->CountWarnings("icon_currency_gold"), 1) << "a rectangle outside its image names the sprite too";
  EXPECT_EQ(UiSkin::Sprite("ui_slot")->RectPx(), (Engine::RectInt{0, 0, 32, 32}));
}

}  // namespace
}  // namespace Velmora::Ossward::UI::Testing
