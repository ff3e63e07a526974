/*
 * Drives the shop screen through its lottery, gem, gold and item tabs with real clicks, and
 * compares the widgets with the profile and the shop configuration. BootShop picks the page, boots
 * with a prepared profile and installs a random source that draws the first pool entry, so results
 * are predictable. A draw is paid and saved at the tap, and its results open in a popup after a
 * short wait. Static flags choose the page a screen opens on, so the fixture resets them around
 * each test. "ShopCustom" boots the same screen with a catalogue chosen by the test.
 */
#include <memory>
#include <string>
#include <vector>

#include "ShopScreenTestSupport.h"
#include "data/ItemCatalog.h"
#include "data/ShopConfig.h"
#include "engine/core/Assets.h"
#include "engine/localization/LocalizationSettings.h"
#include "progress/Inventory.h"
#include "progress/Shop.h"
#include "screens/EquipmentScreen.h"
#include "screens/ShopScreen.h"

namespace Velmora::Ossward::UI::MenuTesting {
namespace {

using S = ShopScreen;
using Progress::Shop;

// Always the first entry of whatever it draws from.
class FirstDraw : public Random {
 public:
  // The base class wants a seed, but the overrides below ignore it.
  FirstDraw() : Random(1) {}
  // Zero is a valid index for any pool that is not empty, whatever bound is passed.
  int Next(int) override { return 0; }
  double NextDouble() override { return 0; }
  float NextFloat() override { return 0; }
};

// The item catalogue the "ShopCustom" screen sells from (recipes are process-wide).
struct CustomItems {
  // Not owned. The recipe reads it at boot, so a test must set it before BootOn("ShopCustom") and
  // may point it at another catalogue before booting again.
  static inline const Data::ItemCatalog* catalog = nullptr;
};

class ShopScreenTest : public ShopScreensTest {
 protected:
  void SetUp() override {
    ShopScreensTest::SetUp();
    // Both flags are static and survive a screen, so a value left by an earlier test would open
    // the wrong page.
    S::OpenOn = S::Page::Gacha;
    EquipmentScreen::OpenOnShop = false;
    items = Engine::Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
    shop = Engine::Assets::Load<Data::ShopConfig>(Data::ContentNames::Shop);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(shop, nullptr);
    // Tests index gemPacks up to 3 and goldPacks up to 1, so shorter lists must stop them here.
    ASSERT_GE(shop->gemPacks.size(), 4u);
    ASSERT_GE(shop->goldPacks.size(), 2u);
    Engine::Screens::Register("ShopCustom", [] {
      Engine::GameObject::Create("ShopScreen")->AddComponent<S>([](S& s) {
        s.items = CustomItems::catalog;
        s.shop = Engine::Assets::Load<Data::ShopConfig>(Data::ContentNames::Shop);
        s.progression = Engine::Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
        s.font = Engine::FontAsset::Load("Main");
      });
    });
  }
  void TearDown() override {
    S::OpenOn = S::Page::Gacha;
    EquipmentScreen::OpenOnShop = false;
    ShopScreensTest::TearDown();
  }

  // Looks the component up on each call, because booting again replaces the screen and a kept
  // reference would dangle.
  S& Screen() const { return *host->Require("ShopScreen").GetComponent<S>(); }
  // OpenOn is set before the boot because the screen takes its page from it. The random source
  // comes after, as the component does not exist earlier.
  void BootShop(Progress::PlayerProfile p, S::Page page = S::Page::Gacha) {
    S::OpenOn = page;
    BootOn("Shop", std::move(p));
    Screen().UseRandom(std::make_unique<FirstDraw>());
  }
  // The argument order changes on the way: this helper takes gems first, while WithBag takes gold
  // first.
  static Progress::PlayerProfile WithGems(int gems, int gold = 0) {
    Progress::PlayerProfile p = WithBag({}, gold, gems);
    return p;
  }
  // The pool as the lottery sees it: staffs with a spell, then armour.
  std::vector<std::pair<Data::ItemKind, std::string>> PoolOf(const Data::ItemCatalog& c) const {
    // The order matters, since pool[0] is what FirstDraw wins and the panel and odds positions are
    // checked by index. A staff counts under its spell's id, and one without a spell is skipped.
    std::vector<std::pair<Data::ItemKind, std::string>> pool;
    for (const auto& s : c.staffs)
      if (s.spell) pool.emplace_back(Data::ItemKind::Staff, s.spell->id);
    for (const auto& a : c.armor) pool.emplace_back(Data::ItemKind::Armor, a.id);
    return pool;
  }
  int PageChildren() const { return static_cast<int>(ChildNames("Shop/Page").size()); }

  const Data::ItemCatalog* items = nullptr;
  const Data::ShopConfig* shop = nullptr;
};

TEST_F(ShopScreenTest, TabsSitAboveTheFrameAndThePageBelowIt) {
  BootShop(WithGems(0));
  const char* names[] = {"Page_Gacha", "Page_Gems", "Page_Gold", "Page_Items"};
  // Tabs are 200 wide and their positions are 220 apart, which leaves a gap of 20 and centres the
  // row on the canvas.
  const float xs[] = {-330, -110, 110, 330};
  for (int i = 0; i < 4; ++i) {
    const std::string path = std::string("Shop/") + names[i];
    SCOPED_TRACE(path);
    EXPECT_EQ(host->Require(path).Rect()->AnchorMin(), UiBuilder::TopCenter);
    EXPECT_EQ(Anchored(path), (Vector2{xs[i], -142}));
    EXPECT_EQ(host->Require(path).Rect()->SizeDelta(), (Vector2{200, 66}));
    EXPECT_EQ(ImageAt(path)->GetColor(), i == 0 ? S::TabSelected : S::TabColor);
  }
  EXPECT_EQ(host->Text("Shop/Page_Gacha"), "Lottery");
  // Later siblings are drawn over earlier ones, so the order has to be page, frame, tabs.
  EXPECT_LT(SiblingIndex("Shop/Page"), SiblingIndex("Shop/MenuFrame"));
  EXPECT_LT(SiblingIndex("Shop/MenuFrame"), SiblingIndex("Shop/Page_Gacha"));
  // No keeper picture in the content: it is left out.
  EXPECT_FALSE(host->Find("Shop/ShopKeeper"));
  EXPECT_EQ(Screen().Shown(), S::Page::Gacha);
  EXPECT_EQ(S::OpenOn, S::Page::Gacha);
}

TEST_F(ShopScreenTest, PricesReadInWonUnderKoreanAndInDollarsOtherwise) {
  // Price takes the won amount first and the dollar amount second, and the selected locale decides
  // which is shown. It is static, so no screen is needed yet.
  EXPECT_EQ(S::Price(1200, 0.99f), "$0.99");
  EXPECT_EQ(S::Price(59000, 49.99f), "$49.99");
  namespace Settings = Engine::LocalizationSettings;
  ASSERT_NE(Settings::GetLocale("ko"), nullptr);
  Settings::SetSelectedLocale(Settings::GetLocale("ko"));
  // The literal is split because a hex escape takes in all hex digits that follow, so "\xA9"
  // directly before "1,200" would be read as one longer escape.
  EXPECT_EQ(S::Price(1200, 0.99f),
            "\xE2\x82\xA9"
            "1,200");
  EXPECT_EQ(S::Price(59000, 49.99f),
            "\xE2\x82\xA9"
            "59,000");
  BootShop(WithGems(0), S::Page::Gems);
  EXPECT_EQ(host->Text("Shop/Page/GemPack_" + shop->gemPacks[0].id + "/Buy/Label"),
            "\xE2\x82\xA9" + N0(shop->gemPacks[0].priceKrw));
}

TEST_F(ShopScreenTest, GemPacksGoThreeToARowAndAreGrantedOnTheTap) {
  BootShop(WithGems(7), S::Page::Gems);
  const auto& packs = shop->gemPacks;
  // Column is i % 3 and row is i / 3. Pack 3 starts the second row at x 620 and y -230 - 340 =
  // -570.
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const std::string card = "Shop/Page/GemPack_" + packs[i].id;
    SCOPED_TRACE(card);
    EXPECT_EQ(Anchored(card),
              (Vector2{620.f + static_cast<float>(i % 3) * 260.f, -230.f - static_cast<float>(i / 3) * 340.f}));
    EXPECT_EQ(host->Require(card).Rect()->SizeDelta(), (Vector2{240, 320}));
    EXPECT_EQ(host->Text(card + "/Amount"), N0(packs[i].gems));
    EXPECT_EQ(host->Text(card + "/Buy/Label"), S::Price(packs[i].priceKrw, packs[i].priceUsd));
    EXPECT_EQ(host->Require(card + "/Buy").Rect()->SizeDelta(), (Vector2{204, 80}));
  }
  EXPECT_EQ(Anchored("Shop/Page/GemPack_" + packs[3].id), (Vector2{620, -570}));
  EXPECT_EQ(host->Text("Shop/Page/GemPack_" + packs[0].id + "/Buy/Label"), "$0.99");

  ASSERT_TRUE(host->Click("Shop/Page/GemPack_" + packs[1].id + "/Buy"));
  // Starting with 7 gems shows that the pack is added to the balance and does not replace it.
  EXPECT_EQ(Profile().gems, 7 + packs[1].gems);
  EXPECT_EQ(Plays("gem"), 1);
  EXPECT_EQ(saveCount, 1);
}

TEST_F(ShopScreenTest, BuyingNoAdsShowsOwnedInPlaceOfThePrice) {
  BootShop(WithGems(0), S::Page::Gems);
  // The card stands to the right of the third pack column, which is at 620 + 2 * 260 = 1140.
  EXPECT_EQ(Anchored("Shop/Page/NoAds"), (Vector2{1420, -230}));
  EXPECT_FALSE(host->Find("Shop/Page/NoAds/Owned"));
  EXPECT_EQ(host->Text("Shop/Page/NoAds/BuyNoAds/Label"), S::Price(shop->noAdsPriceKrw, shop->noAdsPriceUsd));
  ASSERT_TRUE(host->Click("Shop/Page/NoAds/BuyNoAds"));
  EXPECT_TRUE(Profile().noAds);
  EXPECT_EQ(Plays("ui_buy"), 1);
  EXPECT_EQ(saveCount, 1);
  // The button is swapped for the "Owned" text on the page, and the lookups wait a frame for that.
  host->Step();
  EXPECT_FALSE(host->Find("Shop/Page/NoAds/BuyNoAds"));
  EXPECT_EQ(host->Text("Shop/Page/NoAds/Owned"), "Owned");
  EXPECT_EQ(Anchored("Shop/Page/NoAds/Owned"), (Vector2{0, 30}));
}

TEST_F(ShopScreenTest, GoldPacksFollowTheGemsAfterEverySave) {
  // Enough gems for either pack but one short of both. With packs of 10 and 50 that is 59: the
  // first purchase leaves 49, and the second must then be refused.
  auto p = WithGems(shop->goldPacks[0].gems + shop->goldPacks[1].gems - 1, 50);
  p.highestCleared = 3;
  BootShop(p, S::Page::Gold);
  for (std::size_t n = 1; n <= shop->goldPacks.size(); ++n) {
    const std::string card = "Shop/Page/GoldPack_" + std::to_string(n);
    const auto& pack = shop->goldPacks[n - 1];
    SCOPED_TRACE(card);
    EXPECT_EQ(Anchored(card), (Vector2{660.f + 400.f * static_cast<float>(n - 1), -310}));
    EXPECT_EQ(host->Text(card + "/Amount"), N0(Shop::GoldFor(Profile(), *progression, pack)));
    EXPECT_EQ(IntVar(card + "/Buy/Label", "gems"), pack.gems);
    EXPECT_EQ(Interactable(card + "/Buy"), Profile().gems >= pack.gems);
  }
  EXPECT_EQ(Key("Shop/Page/GoldHint"), "shop.gold_hint");
  EXPECT_EQ(Get<Engine::Text>("Shop/Page/GoldNote")->GetColor(), S::Dim);
  ASSERT_TRUE(Interactable("Shop/Page/GoldPack_1/Buy"));
  ASSERT_TRUE(Interactable("Shop/Page/GoldPack_2/Buy"));

  // Computed before the click, from the profile as it stands when the purchase is priced.
  const int gold = Shop::GoldFor(Profile(), *progression, shop->goldPacks[0]);
  ASSERT_TRUE(host->Click("Shop/Page/GoldPack_1/Buy"));
  EXPECT_EQ(Profile().gold, 50 + gold);
  EXPECT_EQ(Plays("ui_buy"), 1);
  EXPECT_EQ(saveCount, 1);
  // What is left no longer pays for the second pack.
  EXPECT_FALSE(Interactable("Shop/Page/GoldPack_2/Buy"));

  // A save from elsewhere rewrites the amounts from the profile.
  Profile().highestCleared = 10;
  // Progress is changed directly, so the page learns of it through the save. The amount must
  // follow at once, as no frame is stepped before the check.
  Progress::ProfileStore::Save();
  EXPECT_EQ(host->Text("Shop/Page/GoldPack_1/Amount"), N0(Shop::GoldFor(Profile(), *progression, shop->goldPacks[0])));
}

TEST_F(ShopScreenTest, EveryPurchaseRedrawsFromMemoryWhenItsSaveFails) {
  const int one = Shop::GachaPrice(*shop, 1);
  // One gem short of buying the first pack twice. With a price of 10 that is 19, so one purchase
  // leaves 9 and the button must go dark.
  auto p = WithGems(shop->goldPacks[0].gems * 2 - 1, 50);
  p.highestCleared = 3;
  BootShop(p, S::Page::Gold);
  // Created after the boot and alive to the end of the test, so all the purchases below meet a
  // failing save.
  FailingSaves failing(host->DataPath());
  // Compares the frame's two pills with the profile in memory, which is the one place the new
  // amounts exist while saves fail.
  const auto frameShowsTheWallet = [this] {
    EXPECT_EQ(host->Text("Shop/MenuFrame/GoldPill/Gold"), N0(Profile().gold));
    EXPECT_EQ(host->Text("Shop/MenuFrame/GemsPill/Gems"), N0(Profile().gems));
  };

  ASSERT_TRUE(host->Click("Shop/Page/GoldPack_1/Buy"));
  ASSERT_EQ(Profile().gems, shop->goldPacks[0].gems - 1);
  frameShowsTheWallet();
  EXPECT_FALSE(Interactable("Shop/Page/GoldPack_1/Buy"));

  ASSERT_TRUE(host->Click("Shop/Page_Gems"));
  host->Step();
  ASSERT_TRUE(host->Click("Shop/Page/GemPack_" + shop->gemPacks[0].id + "/Buy"));
  ASSERT_EQ(Profile().gems, shop->goldPacks[0].gems - 1 + shop->gemPacks[0].gems);
  frameShowsTheWallet();
  ASSERT_TRUE(host->Click("Shop/Page/NoAds/BuyNoAds"));
  host->Step();
  EXPECT_EQ(host->Text("Shop/Page/NoAds/Owned"), "Owned");

  ASSERT_TRUE(host->Click("Shop/Page_Gacha"));
  host->Step();
  Screen().UseRandom(std::make_unique<FirstDraw>());
  // Exactly the price of one draw, so the wallet must end at 0 and the button must be disabled.
  Profile().gems = one;
  ASSERT_TRUE(host->Click("Shop/Page/DrawOne"));
  ASSERT_EQ(Profile().gems, 0);
  ASSERT_EQ(Profile().items.size(), 1u);
  frameShowsTheWallet();
  EXPECT_FALSE(Interactable("Shop/Page/DrawOne"));
  EXPECT_EQ(saveCount, 0) << "no save may have gone through";
}

TEST_F(ShopScreenTest, TabsSwitchPagesInPlaceAndItemsLoadTheEquipmentShop) {
  BootShop(WithGems(0));
  // Tapping the tab that is already open must leave the same number of children, so no second copy
  // of the page piles up.
  const int before = PageChildren();
  ASSERT_TRUE(host->Click("Shop/Page_Gacha"));
  host->Step();
  EXPECT_EQ(PageChildren(), before);
  EXPECT_EQ(Screen().Shown(), S::Page::Gacha);
  EXPECT_TRUE(host->Find("Shop/Page/Grave"));

  ASSERT_TRUE(host->Click("Shop/Page_Gold"));
  host->Step();
  EXPECT_EQ(Screen().Shown(), S::Page::Gold);
  EXPECT_FALSE(host->Find("Shop/Page/Grave"));
  EXPECT_TRUE(host->Find("Shop/Page/GoldPack_1"));
  EXPECT_EQ(ImageAt("Shop/Page_Gold")->GetColor(), S::TabSelected);
  EXPECT_EQ(ImageAt("Shop/Page_Gacha")->GetColor(), S::TabColor);
  // The tap on the tab already open makes the sound too, which gives two with the move to the gold
  // page.
  EXPECT_EQ(Plays("ui_tab"), 2);

  // The items tab has no page here: it loads the Equipment screen in its shop mode. The gems tab
  // there leads back to this screen.
  ASSERT_TRUE(host->Click("Shop/Page_Items"));
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Equipment");
  EXPECT_EQ(host->Require("EquipmentScreen").GetComponent<EquipmentScreen>()->Mode(), EquipmentScreen::Tab::Shop);

  ASSERT_TRUE(host->Click("Equipment/Page_Gems"));
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Shop");
  EXPECT_EQ(Screen().Shown(), S::Page::Gems);
  // The choice of page is used up by the boot. OpenOn is back on the lottery, so a later plain
  // visit does not land on the gems page.
  EXPECT_EQ(S::OpenOn, S::Page::Gacha);
}

TEST_F(ShopScreenTest, DrawButtonsFollowTheGemsAndTheBagRoom) {
  const int one = Shop::GachaPrice(*shop, 1), ten = Shop::GachaPrice(*shop, 10);
  // The price of a single draw exactly, so one draw is open and ten are not, with an empty bag
  // ruling out lack of room.
  BootShop(WithGems(one));
  EXPECT_EQ(IntVar("Shop/Page/DrawOne/Label", "gems"), one);
  EXPECT_EQ(IntVar("Shop/Page/DrawTen/Label", "gems"), ten);
  EXPECT_EQ(host->Text("Shop/Page/DrawTen/Label"), "Draw 10 · " + N0(ten));
  EXPECT_TRUE(Interactable("Shop/Page/DrawOne"));
  EXPECT_FALSE(Interactable("Shop/Page/DrawTen"));
  EXPECT_FALSE(Active("Shop/Page/BagFull"));
  EXPECT_EQ(Anchored("Shop/Page/DrawOne"), (Vector2{620, -820}));
  EXPECT_EQ(Anchored("Shop/Page/DrawTen"), (Vector2{1000, -820}));
  EXPECT_EQ(Anchored("Shop/Page/Grave"), (Vector2{620, -230}));
  // No grave picture in the content: the image is there but invisible.
  EXPECT_EQ(ImageAt("Shop/Page/Grave")->GetColor().a, 0);

  // Eight free places: the hint shows and ten draws are refused, one is not.
  std::vector<Progress::ItemEntry> bag;
  // Fills all but eight places, so with a size of 100 the bag holds 92. Gems for two rounds of ten
  // leave bag room as the one reason to refuse.
  for (int uid = 1; uid <= items->inventorySize - 8; ++uid) bag.push_back(Armor(uid, "bat_boots"));
  BootShop(WithBag(std::move(bag), 0, ten * 2));
  EXPECT_TRUE(Active("Shop/Page/BagFull"));
  EXPECT_EQ(host->Text("Shop/Page/BagFull"), "Not enough room in the bag for ten draws");
  EXPECT_FALSE(Interactable("Shop/Page/DrawTen"));
  EXPECT_TRUE(Interactable("Shop/Page/DrawOne"));

  // A full bag refuses the single draw too, and the hint says so.
  std::vector<Progress::ItemEntry> full;
  for (int uid = 1; uid <= items->inventorySize; ++uid) full.push_back(Armor(uid, "bat_boots"));
  BootShop(WithBag(std::move(full), 0, ten * 2));
  EXPECT_TRUE(Active("Shop/Page/BagFull"));
  EXPECT_EQ(host->Text("Shop/Page/BagFull"), "The bag is full: there is no room for a single draw");
  EXPECT_FALSE(Interactable("Shop/Page/DrawTen"));
  EXPECT_FALSE(Interactable("Shop/Page/DrawOne"));
}

TEST_F(ShopScreenTest, ADrawPaysSavesOpensTheGraveAndShowsTheResultsAfterTheWait) {
  const int one = Shop::GachaPrice(*shop, 1);
  // One gem short of two draws, so after the first the balance is one - 1 and drawing again cannot
  // be afforded.
  BootShop(WithGems(one * 2 - 1));
  const auto pool = PoolOf(*items);
  ASSERT_FALSE(pool.empty());

  ASSERT_TRUE(host->Click("Shop/Page/DrawOne"));
  EXPECT_TRUE(Screen().Drawing());
  EXPECT_EQ(Profile().gems, one - 1);
  ASSERT_EQ(Profile().items.size(), 1u);
  EXPECT_EQ(Profile().items[0].id, pool[0].second);
  EXPECT_EQ(Profile().Total("GachaDraws"), 1);
  // Payment, item and save all happen at the tap. The wait delays just the popup, so the draw does
  // not depend on the results being shown.
  EXPECT_EQ(saveCount, 1);
  EXPECT_EQ(Plays("gacha_open"), 1);
  EXPECT_FALSE(Interactable("Shop/Page/DrawOne"));
  EXPECT_FALSE(Popup::AnyOpen());

  // A second tap during the wait is ignored.
  Screen().UseRandom(std::make_unique<FirstDraw>());
  // The result of Click is not asserted, as the button is disabled now. What counts is that
  // neither the bag nor the save count moves.
  host->Click("Shop/Page/DrawOne");
  EXPECT_EQ(Profile().items.size(), 1u);
  EXPECT_EQ(saveCount, 1);

  // Longer than the wait, so the draw has ended and the popup is up.
  host->StepSeconds(0.7f);
  EXPECT_FALSE(Screen().Drawing());
  ASSERT_TRUE(Popup::AnyOpen());
  const std::string body = "Shop/Popup/Window/Body";
  EXPECT_EQ(Key("Shop/Popup/Window/Title"), "shop.result_title");
  const std::string card = body + "/Card_" + pool[0].second;
  EXPECT_EQ(Anchored(card), (Vector2{0, ShopScreen::ResultRaise}));
  EXPECT_EQ(host->Require(card).Rect()->SizeDelta(), (Vector2{200, 270} * ShopScreen::ResultScaleOne));
  EXPECT_EQ(host->Require(card).Rect()->AnchorMin(), UiBuilder::Center);
  EXPECT_EQ(Key(card + "/Name"), EquipmentScreen::NameKey(pool[0].first, pool[0].second));
  // Ribbon and badge exist only as art.
  EXPECT_FALSE(host->Find(card + "/New"));
  // A first copy plays the "new" sound in place of the ordinary card sound. The test with owned
  // items expects the reverse.
  EXPECT_EQ(Plays("gacha_new"), 1);
  EXPECT_EQ(Plays("gacha_card"), 0);
  // The next single draw is not affordable: "DrawAgain" is disabled, and the page's buttons already follow.
  EXPECT_EQ(Key(body + "/DrawAgain/Label"), "shop.draw_one");
  EXPECT_FALSE(Interactable(body + "/DrawAgain"));
  EXPECT_FALSE(Interactable("Shop/Page/DrawOne"));

  ASSERT_TRUE(host->Click(body + "/Confirm"));
  host->Step();
  EXPECT_FALSE(Popup::AnyOpen());
  // Closing the results writes nothing more, so the save at the tap stays the only one.
  EXPECT_EQ(saveCount, 1);
}

TEST_F(ShopScreenTest, TenDrawsOfOwnedItemsEnhanceThemInTwoCentredRows) {
  const int ten = Shop::GachaPrice(*shop, 10);
  const auto pool = PoolOf(*items);
  std::vector<Progress::ItemEntry> bag;
  // The bag already holds the entry that FirstDraw always wins, as a staff or as armour depending
  // on what leads the pool.
  bag.push_back(pool[0].first == Data::ItemKind::Staff ? Staff(1, pool[0].second) : Armor(1, pool[0].second));
  auto p = WithBag(std::move(bag), 0, ten * 2);
  // Marks the item as seen as well as owned, so its cards do not count as new.
  p.seenItems = {pool[0].second};
  p.bossesDefeated = 10;  // a cap well above ten enhancements
  BootShop(p);
  ASSERT_TRUE(host->Click("Shop/Page/DrawTen"));
  host->StepSeconds(0.7f);
  ASSERT_TRUE(Popup::AnyOpen());
  EXPECT_EQ(Plays("gacha_card"), 1);
  EXPECT_EQ(Plays("gacha_new"), 0);
  ASSERT_EQ(Profile().items.size(), 1u);
  // Ten copies of one owned item add one level each and no new entry, so the bag still has a
  // single item.
  EXPECT_EQ(Profile().items[0].enhancement, 10);
  EXPECT_EQ(Profile().Total("GachaDraws"), 10);

  std::vector<Vector2> at;
  for (Engine::Transform* child : host->Require("Shop/Popup/Window/Body").GetTransform().Children())
    if (child->Owner().Name().starts_with("Card_")) at.push_back(child->AsRect()->AnchoredPosition());
  // Rows of five at the enlarged pitch, centred as a block above the buttons.
  const float sx = 230 * ShopScreen::ResultScaleMany, sy = 290 * ShopScreen::ResultScaleMany;
  const float top = sy / 2 + ShopScreen::ResultRaise, bottom = -sy / 2 + ShopScreen::ResultRaise;
  ASSERT_EQ(at.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Columns run from -2 to 2 pitches. Card 0 is at -2 * sx in the top row, and card 7 is at 0 in
    // the bottom row.
    EXPECT_FLOAT_EQ(at[static_cast<std::size_t>(i)].x, static_cast<float>(i % 5 - 2) * sx);
    EXPECT_FLOAT_EQ(at[static_cast<std::size_t>(i)].y, i < 5 ? top : bottom);
  }
  // Every card, with the badge over its corner, lies inside the window's
  // body and clear above its buttons.
  const Rect body = CanvasRect("Shop/Popup/Window/Body");
  const Rect again = CanvasRect("Shop/Popup/Window/Body/DrawAgain");
  for (Engine::Transform* child : host->Require("Shop/Popup/Window/Body").GetTransform().Children()) {
    if (!child->Owner().Name().starts_with("Card_")) continue;
    const Rect card = child->AsRect()->CanvasRect();
    EXPECT_GE(card.x, body.x);
    EXPECT_LE(card.x + card.width, body.x + body.width);
    // The lower edge of a card must clear the top of the button by at least 8 units, with y
    // growing upwards.
    EXPECT_GE(card.y, again.y + again.height + 8);
    // The badge is optional, so its bounds are checked just where it exists.
    if (Engine::Transform* plus = child->Find("Plus")) {
      const Rect badge = plus->AsRect()->CanvasRect();
      EXPECT_LE(badge.y + badge.height, body.y + body.height);
    }
  }
  EXPECT_EQ(Key("Shop/Popup/Window/Body/DrawAgain/Label"), "shop.draw_ten");
  EXPECT_TRUE(Interactable("Shop/Popup/Window/Body/DrawAgain"));

  // Drawing again from the results closes them and runs the same draw.
  ASSERT_TRUE(host->Click("Shop/Popup/Window/Body/DrawAgain"));
  // The second round takes the other half of the gems. The old results are closed, so one popup
  // remains after the wait, and two rounds make two saves.
  EXPECT_EQ(Profile().gems, 0);
  EXPECT_EQ(Profile().Total("GachaDraws"), 20);
  host->StepSeconds(0.7f);
  EXPECT_EQ(Popup::OpenCount(), 1);
  EXPECT_EQ(saveCount, 2);
}

TEST_F(ShopScreenTest, LeavingThePageDuringTheWaitStillEndsTheDraw) {
  BootShop(WithGems(Shop::GachaPrice(*shop, 1)));
  ASSERT_TRUE(host->Click("Shop/Page/DrawOne"));
  // The page that held the draw button is replaced during the wait. The wait has to belong to the
  // screen, or the results would never open and Drawing would stay true.
  ASSERT_TRUE(host->Click("Shop/Page_Gems"));
  host->StepSeconds(0.7f);
  EXPECT_FALSE(Screen().Drawing());
  EXPECT_TRUE(Popup::AnyOpen());
  EXPECT_EQ(Profile().items.size(), 1u);
}

TEST_F(ShopScreenTest, ChancesReadAsTheShortestOfTwoDecimals) {
  struct Case {
    int pool;
    const char* shown;
  } cases[] = {{1, "100%"}, {3, "33.33%"}, {8, "12.5%"}, {20, "5%"}, {7, "14.29%"}};
  // The chance is 100 divided by the pool size, rounded to two decimals with trailing zeros
  // dropped: 7 gives 14.2857 and reads "14.29%", while 8 gives "12.5%".
  for (const Case& c : cases) EXPECT_EQ(S::Chance(c.pool), c.shown) << c.pool;
}

TEST_F(ShopScreenTest, PoolPanelAndOddsFillTwoColumnsColumnByColumn) {
  // Works on a copy, so the shared catalogue asset that other tests load keeps its full lists.
  Data::ItemCatalog three = *items;
  three.staffs.resize(1);
  three.armor.resize(2);
  CustomItems::catalog = &three;
  S::OpenOn = S::Page::Gacha;
  BootOn("ShopCustom", WithGems(0));
  const auto pool = PoolOf(three);
  // Holds only if the staff that was kept has a spell, since PoolOf skips one without.
  ASSERT_EQ(pool.size(), 3u);
  const std::vector<Vector2> cells = {{30, -90}, {138, -90}, {246, -90}};
  for (std::size_t k = 0; k < pool.size(); ++k)
    EXPECT_EQ(Anchored("Shop/Page/Pool/Pool_" + pool[k].second), cells[k]) << k;
  EXPECT_EQ(IntVar("Shop/Page/Pool/Summary", "count"), 3);
  // The label receives the unrounded number, unlike the odds window, whose text is already
  // rounded.
  EXPECT_NEAR(Label("Shop/Page/Pool/Summary")->text.FindFloat("percent")->Value(), 33.333f, 1e-3f);

  ASSERT_TRUE(host->Click("Shop/Page/Pool/OddsButton"));
  ASSERT_TRUE(Popup::AnyOpen());
  const std::string body = "Shop/Popup/Window/Body/";
  EXPECT_EQ(Anchored(body + "Odds_" + pool[0].second), (Vector2{0, 0}));
  EXPECT_EQ(Anchored(body + "Odds_" + pool[1].second), (Vector2{0, -64}));
  // The first column takes the larger half. Three entries split into two and one, so the third
  // starts the second column at x 510.
  EXPECT_EQ(Anchored(body + "Odds_" + pool[2].second), (Vector2{510, 0}));
  for (const auto& [kind, id] : pool) {
    EXPECT_EQ(host->Text(body + "Odds_" + id + "/Chance"), "33.33%");
    EXPECT_EQ(Key(body + "Odds_" + id + "/Name"), EquipmentScreen::NameKey(kind, id));
    EXPECT_EQ(host->Require(body + "Odds_" + id + "/Name").Rect()->OffsetMin().x, 66);
  }

  // Eight entries: two columns of four.
  Data::ItemCatalog eight = *items;
  eight.staffs.resize(4);
  eight.armor.resize(4);
  CustomItems::catalog = &eight;
  BootOn("ShopCustom", WithGems(0));
  ASSERT_TRUE(host->Click("Shop/Page/Pool/OddsButton"));
  const auto pool8 = PoolOf(eight);
  // Rows are 64 apart, so the fourth entry is at -3 * 64 = -192 and the fifth opens the second
  // column.
  EXPECT_EQ(Anchored(body + "Odds_" + pool8[3].second), (Vector2{0, -192}));
  EXPECT_EQ(Anchored(body + "Odds_" + pool8[4].second), (Vector2{510, 0}));
  EXPECT_EQ(host->Text(body + "Odds_" + pool8[7].second + "/Chance"), "12.5%");
  // The pool panel fills row by row, four to a row. Index 5 is row 1, column 1: x is 30 + 108 =
  // 138 and y is -90 - 98 = -188.
  EXPECT_EQ(Anchored("Shop/Page/Pool/Pool_" + pool8[5].second), (Vector2{138, -188}));
}

TEST_F(ShopScreenTest, AnEmptyPoolRefusesDrawsAndShowsEmptyOdds) {
  Data::ItemCatalog none = *items;
  none.staffs.clear();
  none.armor.clear();
  CustomItems::catalog = &none;
  // Far more gems than needed and an empty bag, so the empty pool is the reason for the refusal.
  BootOn("ShopCustom", WithGems(100000));
  EXPECT_FALSE(Interactable("Shop/Page/DrawOne"));
  // With no entries the share must read 0 and not the result of a division by zero.
  EXPECT_FLOAT_EQ(Label("Shop/Page/Pool/Summary")->text.FindFloat("percent")->Value(), 0.f);
  Screen().UseRandom(std::make_unique<FirstDraw>());
  host->Click("Shop/Page/DrawOne");
  EXPECT_EQ(Profile().gems, 100000);
  EXPECT_EQ(saveCount, 0);
  ASSERT_TRUE(host->Click("Shop/Page/Pool/OddsButton"));
  EXPECT_TRUE(ChildNames("Shop/Popup/Window/Body").empty());
}

TEST_F(ShopScreenTest, WithArtTheGraveOpensForTheWaitAndCardsWearTheirMarks) {
  UseArt("shop_screens_art");
  const auto pool = PoolOf(*items);
  std::vector<Progress::ItemEntry> bag;
  bag.push_back(pool[0].first == Data::ItemKind::Staff ? Staff(1, pool[0].second) : Armor(1, pool[0].second));
  // Owned once, with gems for exactly one draw, so the result is an enhancement and the card shows
  // the badge.
  BootShop(WithBag(std::move(bag), 0, Shop::GachaPrice(*shop, 1)));
  ASSERT_TRUE(host->Find("Shop/ShopKeeper"));
  EXPECT_EQ(host->Require("Shop/ShopKeeper").Rect()->AnchorMin(), UiBuilder::BottomLeft);
  EXPECT_EQ(Anchored("Shop/ShopKeeper"), (Vector2{40, 150}));
  EXPECT_EQ(host->Require("Shop/ShopKeeper").Rect()->SizeDelta(), (Vector2{520, 690}));
  EXPECT_EQ(ImageAt("Shop/Page_Gacha")->GetSprite(), Art("ui_tab_selected"));
  EXPECT_EQ(ImageAt("Shop/Page_Gems")->GetSprite(), Art("ui_tab_unselected"));
  EXPECT_EQ(ImageAt("Shop/Page/Grave")->GetSprite(), Art("illust_gacha_grave_closed"));
  EXPECT_EQ(ImageAt("Shop/Page/Grave")->GetColor(), (Color{1, 1, 1, 1}));

  ASSERT_TRUE(host->Click("Shop/Page/DrawOne"));
  EXPECT_EQ(ImageAt("Shop/Page/Grave")->GetSprite(), Art("illust_gacha_grave_open"));
  // At 0.3 seconds the grave is still open and no popup is up; by 0.7 both have changed. The wait
  // must end between the two.
  host->StepSeconds(0.3f);
  EXPECT_FALSE(Popup::AnyOpen());
  host->StepSeconds(0.4f);
  ASSERT_TRUE(Popup::AnyOpen());
  EXPECT_EQ(ImageAt("Shop/Page/Grave")->GetSprite(), Art("illust_gacha_grave_closed"));
  const std::string card = "Shop/Popup/Window/Body/Card_" + pool[0].second;
  EXPECT_EQ(ImageAt(card)->GetSprite(), Art("ui_gachacard_front"));
  // An owned copy went up a level: the badge, not the ribbon.
  EXPECT_FALSE(host->Find(card + "/New"));
  ASSERT_TRUE(host->Find(card + "/Plus"));
  EXPECT_EQ(host->Require(card + "/Plus").Rect()->AnchorMin(), UiBuilder::TopRight);
  EXPECT_EQ(Anchored(card + "/Plus"), (Vector2{12, 12} * ShopScreen::ResultScaleOne));

  // A first copy gets the ribbon over the card's corner.
  Popup::CloseTop();
  // Owned and seen are both cleared, so the same pool entry counts as a first copy this time.
  Profile().items.clear();
  Profile().seenItems.clear();
  Profile().gems = Shop::GachaPrice(*shop, 1);
  Progress::ProfileStore::Save();  // the draw buttons follow the new gems
  ASSERT_TRUE(Interactable("Shop/Page/DrawOne"));
  Screen().UseRandom(std::make_unique<FirstDraw>());
  ASSERT_TRUE(host->Click("Shop/Page/DrawOne"));
  host->StepSeconds(0.7f);
  ASSERT_TRUE(host->Find(card + "/New"));
  EXPECT_EQ(Anchored(card + "/New"), (Vector2{-14, 14} * ShopScreen::ResultScaleOne));
  EXPECT_FALSE(host->Find(card + "/Plus"));
}

TEST_F(ShopScreenTest, PricesKeepTheirCurrencyUntilThePageIsBuiltAgain) {
  BootShop(WithGems(0), S::Page::Gems);
  const std::string label = "Shop/Page/GemPack_" + shop->gemPacks[0].id + "/Buy/Label";
  EXPECT_EQ(host->Text(label), "$0.99");
  namespace Settings = Engine::LocalizationSettings;
  Settings::SetSelectedLocale(Settings::GetLocale("ko"));
  host->Step();
  // The price was written as finished text when the page was built, so a change of locale does not
  // touch it.
  EXPECT_EQ(host->Text(label), "$0.99");
  // Leaving for the gold page and coming back builds the gems page anew, and that is when the won
  // price appears.
  ASSERT_TRUE(host->Click("Shop/Page_Gold"));
  ASSERT_TRUE(host->Click("Shop/Page_Gems"));
  host->Step();
  EXPECT_EQ(host->Text(label), "\xE2\x82\xA9" + N0(shop->gemPacks[0].priceKrw));
}

TEST_F(ShopScreenTest, TheFramesBuyGemsButtonOpensTheGemsPage) {
  // Starts on another screen, so the gems button in the shared frame has to load the shop and pass
  // the page along. OpenOn is back on the lottery afterwards.
  EquipmentScreen::OpenOnShop = true;
  BootOn("Equipment", WithGems(0));
  ASSERT_TRUE(host->Click("Equipment/MenuFrame/GemsPill/BuyGems"));
  host->Step();
  EXPECT_EQ(host->CurrentScreen(), "Shop");
  EXPECT_EQ(Screen().Shown(), S::Page::Gems);
  EXPECT_TRUE(host->Find("Shop/Page/NoAds"));
  EXPECT_EQ(S::OpenOn, S::Page::Gacha);
}

}  // namespace
}  // namespace Velmora::Ossward::UI::MenuTesting
