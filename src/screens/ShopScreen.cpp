/*
 * Runs the shop: a fixed frame and row of tabs around one page area whose content is swapped.
 * Start builds the fixed parts once, ShowPage empties the page area and builds the chosen page,
 * and RefreshButtons then brings amounts and button states in line with the profile without
 * rebuilding. A purchase changes the profile, plays a sound and reports to MenuSave, whose change
 * signal leads back to RefreshButtons. Open is the way in from elsewhere; when no shop is alive it
 * leaves the wanted page in OpenOn for the next Start to read.
 */
#include "screens/ShopScreen.h"

#include <string>

#include "audio/GameAudio.h"
#include "data/ContentLoader.h"
#include "data/ItemCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/ShopConfig.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Inventory.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "progress/Shop.h"
#include "screens/EquipmentScreen.h"
#include "screens/MenuFrame.h"
#include "screens/MenuSave.h"
#include "screens/MenuWindows.h"
#include "screens/TitleMenu.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;
using Progress::PlayerProfile;

ShopScreen::ShopScreen() : m_Random(std::make_unique<Random>()) {}
ShopScreen::~ShopScreen() = default;

// The profile is fetched at each use and not kept in a member, so the screen works on whichever
// one is current.
PlayerProfile& ShopScreen::Profile() { return Progress::ProfileStore::Current(); }

void ShopScreen::PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size) {
  MenuWindows::PlaceLabel(label, anchor, position, size);
}

// The handler captures this, so OnDisable has to disconnect it. A change that arrives before Start
// has built the page area is harmless, as RefreshButtons returns when there is no page root.
void ShopScreen::OnEnable() {
  m_Saved = MenuSave::OnChange([this] { RefreshButtons(); });
}

void ShopScreen::OnDisable() { m_Saved.Disconnect(); }

void ShopScreen::Start() {
  m_Ui = std::make_unique<UiBuilder>(font);
  m_Canvas = UiBuilder::CreateCanvas("Shop", 0.5f);
  UiSkin::Backdrop(m_Canvas, "bg_menu_common");
  Keeper(*m_Ui, m_Canvas);
  if (!items || !shop) {
    // Nothing can be sold without the catalogues; the frame still lets the player leave.
    Log::Error("Shop screen: the item catalogue or the shop content is missing");
    MenuFrame::Create(*m_Ui, m_Canvas, progression, MenuFrame::Tab::Shop);
    // The request is cleared on this path too, so that it does not decide the page of a later
    // visit.
    OpenOn = Page::Gacha;
    return;
  }
  // The page root is a child of the canvas beside the frame and the tabs. ShowPage destroys only
  // what lies under this root, which is why the other two survive a page change.
  m_PageRoot = UiBuilder::Stretch(m_Canvas, "Page", {0, 0}, {1, 1}, 0);
  MenuFrame::Create(*m_Ui, m_Canvas, progression, MenuFrame::Tab::Shop);
  // The tabs must exist before ShowPage runs, because it looks them up by name to mark the current
  // one.
  PageTabs(*m_Ui, m_Canvas, OpenOn);
  ShowPage(OpenOn);
  OpenOn = Page::Gacha;
}

void ShopScreen::Keeper(const UiBuilder&, RectTransform* canvas) {
  UiSkin::Icon(canvas, "ShopKeeper", "illust_shop_keeper", UiBuilder::BottomLeft, {40, 150}, {520, 690});
}

void ShopScreen::PageTabs(const UiBuilder& ui, RectTransform* canvas, Page current) {
  // The offset of 1.5 centres a row of four: the tabs stand at -330, -110, 110 and 330, and at 200
  // wide they leave gaps of 20.
  for (std::size_t i = 0; i < Pages.size(); ++i) {
    const PageEntry& entry = Pages[i];
    const bool selected = entry.page == current;
    Engine::Button* tab = ui.Button(canvas, "Page_" + std::string(entry.name), UiBuilder::TopCenter,
                                    {(static_cast<float>(i) - 1.5f) * 220.f, -142}, {200, 66},
                                    selected ? TabSelected : TabColor, "UI", std::string(entry.key), 34);
    // Dressing also drops the button skin's sprite swap for a colour tint.
    MenuWindows::DressTab(*tab, selected);
    const Page page = entry.page;
    tab->OnClick.Connect([page] { Open(page); });
  }
}

// There are three outcomes. Items belongs to the equipment screen, so its flag is set and that
// scene is loaded; with no shop alive the page is noted in OpenOn and the shop scene is loaded;
// with a live shop the page is swapped in place. In the first two the request is stored before the
// load, so it is there for the new screen to read.
void ShopScreen::Open(Page page) {
  if (page == Page::Items) {
    EquipmentScreen::OpenOnShop = true;
    Screens::Load(TitleMenu::EquipmentScene);
    return;
  }
  ShopScreen* screen = Objects::FindAnyOfType<ShopScreen>();
  if (!screen) {
    OpenOn = page;
    Screens::Load(TitleMenu::ShopScene);
    return;
  }
  // Tapping the tab of the page already shown does nothing, which spares a needless rebuild.
  if (page != screen->m_Page) screen->ShowPage(page);
}

// Does nothing when Start found no catalogues and made no page root. Otherwise m_Page is set
// before the building starts, since RefreshButtons depends on it at the end.
void ShopScreen::ShowPage(Page page) {
  if (!m_PageRoot) return;
  m_Page = page;
  // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
  // once.
  for (int i = m_PageRoot->ChildCount() - 1; i >= 0; --i) Objects::Destroy(&m_PageRoot->Child(i)->Owner());
  // The names must match those PageTabs gives its buttons; a tab that is not found keeps its old
  // look.
  for (const PageEntry& entry : Pages)
    if (Transform* tab = m_Canvas->Find("Page_" + std::string(entry.name)))
      if (auto* button = tab->Owner().GetComponent<Engine::Button>())
        MenuWindows::DressTab(*button, entry.page == page);
  // These pointed at objects of the page just destroyed. RefreshButtons tests them for null, so
  // they must be cleared before the next page is built.
  m_DrawTen = nullptr;
  m_DrawOne = nullptr;
  m_BagFull = nullptr;
  m_Grave = nullptr;
  switch (page) {
    case Page::Gold: BuildGold(); break;
    case Page::Gems: BuildGems(); break;
    case Page::Gacha: BuildGacha(); break;
    // Nothing is built for Items, because Open sends that tab to the equipment screen.
    case Page::Items: break;
  }
  RefreshButtons();
}

// Safe to call at any time after a profile change. The item catalogue and the shop content are
// used without a check, because a page root exists only when Start found both.
void ShopScreen::RefreshButtons() {
  if (!m_PageRoot) return;
  const PlayerProfile& profile = Profile();
  if (m_DrawOne) m_DrawOne->SetInteractable(!m_Drawing && Progress::Shop::CanDraw(profile, *items, *shop, 1));
  if (m_DrawTen)
    m_DrawTen->SetInteractable(!m_Drawing && Progress::Shop::CanDraw(profile, *items, *shop, Progress::Shop::TenDraws));
  if (m_BagFull) {
    // The hint appears when ten more items would not fit. With TenDraws at 10 and room for 100, a
    // player holding 90 sees nothing and one holding 91 sees it.
    m_BagFull->SetActive(items->inventorySize < static_cast<int>(profile.items.size()) + Progress::Shop::TenDraws);
    // A full bag refuses the single draw too; the hint says which.
    if (auto* label = m_BagFull->GetComponent<LocalizedLabel>())
      label->text.SetReference("UI",
                               Progress::Inventory::IsFull(profile, *items) ? "shop.bag_full_single" : "shop.bag_full");
  }
  if (m_Page != Page::Gold || !progression) return;
  // Cards are found by the names BuildGold gives them, which count from 1, so pack n is read at
  // index n - 1. The parts looked up below, Buy and Amount, are names from there as well.
  for (std::size_t n = 1; n <= shop->goldPacks.size(); ++n) {
    Transform* card = m_PageRoot->Find("GoldPack_" + std::to_string(n));
    if (!card) continue;
    const Data::ShopConfig::GoldPack& pack = shop->goldPacks[n - 1];
    if (Transform* buy = card->Find("Buy"))
      if (auto* button = buy->Owner().GetComponent<Engine::Button>())
        button->SetInteractable(profile.gems >= pack.gems);
    // The gold a pack gives is worked out from the profile, so the amount is written again along
    // with the button's state.
    if (Transform* amount = card->Find("Amount"))
      if (auto* text = amount->Owner().GetComponent<Engine::Text>())
        text->SetText(NumberFormat::Format(Progress::Shop::GoldFor(profile, *progression, pack), "N0"));
  }
}

// The won price is used for a locale code that begins with "ko", so both "ko" and "ko-KR" qualify.
// Any other locale, or none selected, gets the dollar price with two decimals: 4.99 becomes
// "$4.99".
std::string ShopScreen::Price(int krw, float usd) {
  const Locale* locale = LocalizationSettings::SelectedLocale();
  if (locale && locale->code.starts_with("ko")) return "\xE2\x82\xA9" + NumberFormat::Format(krw, "N0");
  return "$" + NumberFormat::Format(usd, "0.00");
}

// The card hangs under the page root, so the next ShowPage removes it together with its buttons.
RectTransform* ShopScreen::ProductCard(const std::string& name, Vector2 position, Vector2 size) {
  RectTransform* card = UiBuilder::Place(m_PageRoot, name, UiBuilder::TopLeft, position, size);
  UiSkin::Dress(*UiBuilder::AddImage(card->Owner(), CardColor), "ui_productcard_normal", true);
  return card;
}

// The button takes its width from the card less 36: 204 on a gem card of 240 and 424 on the panel
// of 460. The price is finished text and not a localization key, and the caller connects the click
// to the returned button.
Engine::Button* ShopScreen::PriceButton(RectTransform* card, const std::string& name, const std::string& price) {
  RectTransform* rect = UiBuilder::Place(card, name, {0.5f, 0}, {0, 20}, {card->SizeDelta().x - 36, 80});
  Image* image = UiBuilder::AddImage(rect->Owner(), BuyColor);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  UiSkin::Button(*button, *image, false);
  m_Ui->Text(UiBuilder::Stretch(rect, "Label", {0, 0}, {1, 1}, 8), 36, TextAlign::Center)->SetText(price);
  return button;
}

void ShopScreen::BuildGems() {
  for (std::size_t i = 0; i < shop->gemPacks.size(); ++i) {
    const Data::ShopConfig::GemPack& pack = shop->gemPacks[i];
    // Whole division gives the row and the remainder the column, three packs to a row. The fifth
    // pack (i = 4) lands in row 1, column 1, at x 880 and y -570.
    const int rowIndex = i / 3;
    const float column = static_cast<float>(i % 3), row = static_cast<float>(rowIndex);
    RectTransform* card = ProductCard("GemPack_" + pack.id, {620.f + column * 260.f, -230.f - row * 340.f}, {240, 320});
    // Pictures go by the pack's place in the list, not by its store id.
    UiSkin::Icon(card, "Icon", "icon_gem_pack_" + std::to_string(i + 1), {0.5f, 1}, {0, -20}, {150, 150});
    // Between the picture's foot (-170) and the price button's top, with a small gap above the button.
    m_Ui->Text(UiBuilder::Place(card, "Amount", {0.5f, 1}, {0, -170}, {220, 44}), 40, TextAlign::Center)
        ->SetText(NumberFormat::Format(pack.gems, "N0"));
    const std::size_t index = i;
    PriceButton(card, "Buy", Price(pack.priceKrw, pack.priceUsd))->OnClick.Connect([this, index] {
      Progress::Shop::GrantGemPack(Profile(), shop->gemPacks[index]);
      Audio::GameAudio::Play("gem", 1);
      MenuSave::AfterChange();
    });
  }

  // Read once per build: an owner gets the owned label and the method ends before a price button
  // is made.
  const bool owned = Profile().noAds;
  RectTransform* panel = UiBuilder::Place(m_PageRoot, "NoAds", UiBuilder::TopLeft, {1420, -230}, {460, 660});
  UiSkin::Dress(*UiBuilder::AddImage(panel->Owner(), CardColor), "ui_panel", true);
  UiSkin::Icon(panel, "Illustration", "illust_no_ads", {0.5f, 1}, {0, -24}, {400, 300});
  PlaceLabel(m_Ui->LocalizedText(panel, "Title", "UI", "shop.no_ads", 44, TextAlign::Center), {0.5f, 1}, {0, -340},
             {420, 60});
  LocalizedLabel* description = m_Ui->LocalizedText(panel, "Description", "UI", "shop.no_ads_desc", 28, TextAlign::Top);
  PlaceLabel(description, {0.5f, 1}, {0, -410}, {400, 110});
  if (auto* text = description->Owner().GetComponent<Engine::Text>()) text->SetWordWrap(true);
  if (owned) {
    PlaceLabel(m_Ui->LocalizedText(panel, "Owned", "UI", "shop.owned", 40, TextAlign::Center), {0.5f, 0}, {0, 30},
               {400, 80});
    return;
  }
  PriceButton(panel, "BuyNoAds", Price(shop->noAdsPriceKrw, shop->noAdsPriceUsd))->OnClick.Connect([this] {
    Progress::Shop::GrantNoAds(Profile());
    Audio::GameAudio::Play("ui_buy", 1);
    MenuSave::AfterChange();
    // RefreshButtons cannot turn the price button into the owned label, so this purchase has to
    // rebuild the page.
    ShowPage(Page::Gems);
  });
}

void ShopScreen::BuildGold() {
  PlaceLabel(m_Ui->LocalizedText(m_PageRoot, "GoldHint", "UI", "shop.gold_hint", 34, TextAlign::Center),
             UiBuilder::TopLeft, {AreaLeft, AreaTop}, {1280, 50});
  for (std::size_t n = 1; n <= shop->goldPacks.size(); ++n) {
    const Data::ShopConfig::GoldPack& pack = shop->goldPacks[n - 1];
    const std::string number = std::to_string(n);
    // Cards are 400 apart and 360 wide: the first three start at 660, 1060 and 1460.
    RectTransform* card =
        ProductCard("GoldPack_" + number, {660.f + 400.f * static_cast<float>(n - 1), -310}, {360, 520});
    UiSkin::Icon(card, "Icon", "icon_gold_pack_" + number, {0.5f, 1}, {0, -30}, {240, 240});
    // Without the progression data the amount cannot be worked out, so the card shows 0 and its
    // click handler returns before buying.
    const int gold = progression ? Progress::Shop::GoldFor(Profile(), *progression, pack) : 0;
    m_Ui->Text(UiBuilder::Place(card, "Amount", {0.5f, 1}, {0, -290}, {320, 60}), 46, TextAlign::Center)
        ->SetText(NumberFormat::Format(gold, "N0"));
    Engine::Button* buy =
        m_Ui->Button(card, "Buy", {0.5f, 0}, {0, 24}, {300, 96}, SecondaryColor, "UI", "shop.pay_gems", 38, {"gems"});
    // The button's text has a slot named "gems", declared when it was created, and the price is
    // filled in here through the label inside the button.
    if (auto* label = buy->Owner().GetComponentInChildren<LocalizedLabel>(true)) label->SetInt("gems", pack.gems);
    const std::size_t index = n - 1;
    buy->OnClick.Connect([this, index] {
      if (!progression) return;
      // The purchase rule has the last word on whether the player can pay. A refusal ends here,
      // with no sound and no save. After a success no rebuild is needed, since only amounts and
      // button states change.
      if (!Progress::Shop::TryBuyGold(Profile(), *progression, shop->goldPacks[index])) return;
      Audio::GameAudio::Play("ui_buy", 1);
      MenuSave::AfterChange();
    });
  }
  LocalizedLabel* note = m_Ui->LocalizedText(m_PageRoot, "GoldNote", "UI", "shop.gold_note", 28, TextAlign::Center);
  PlaceLabel(note, UiBuilder::TopLeft, {AreaLeft, -880}, {1280, 44});
  if (auto* text = note->Owner().GetComponent<Engine::Text>()) text->SetColor(Dim);
}

// The recipe runs when the shop scene is loaded, not at registration. Content types are registered
// before the first asset is loaded, and the fields are filled by the callback because Start relies
// on them. Missing items or shop content are handled in Start, while a missing progression only
// stops the gold page from selling.
void RegisterShopScreen() {
  Screens::Register(std::string(TitleMenu::ShopScene), [] {
    Data::RegisterContentTypes();
    GameObject::Create("ShopScreen")->AddComponent<ShopScreen>([](ShopScreen& s) {
      s.items = Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
      s.shop = Assets::Load<Data::ShopConfig>(Data::ContentNames::Shop);
      s.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
      s.font = FontAsset::Load("Main");
    });
  });
}

}  // namespace Velmora::Ossward::UI
