// The lottery page of the shop: a grave to draw one or ten items from, the
// pool with its odds, and the results popup. The draw is paid, applied and
// saved before the grave opens, so leaving during the short wait loses only
// the results popup, never the items.

#include <algorithm>
#include <string>

#include "audio/GameAudio.h"
#include "data/GoalsConfig.h"
#include "data/ItemCatalog.h"
#include "data/ShopConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/ItemPool.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "progress/Shop.h"
#include "screens/EquipmentScreen.h"
#include "screens/MenuSave.h"
#include "screens/MenuWindowsClock.h"
#include "screens/PriceIcon.h"
#include "screens/ShopScreen.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;
using Progress::GachaDraw;
using Progress::Shop;

namespace {

// Writes a price into the "gems" argument that both callers name when they make their button. A
// button with no label below it is left as it is.
void SetGems(Engine::Button& button, int gems) {
  if (auto* label = button.Owner().GetComponentInChildren<LocalizedLabel>(true)) label->SetInt("gems", gems);
}

// A draw's price is in gems like every other gem price: the gem follows it.
void GemMark(Engine::Button& button) {
  if (auto* label = button.Owner().GetComponentInChildren<LocalizedLabel>(true))
    PriceIcon::Add(*label, PriceIcon::Gems);
}

}  // namespace

namespace {
// From the first row's top (90 under the panel's top) to 12 above the odds
// button (whose top lies 140 above the panel's foot, in a 690-high panel).
constexpr float PoolGridHeight = 690.f - 90.f - 140.f - 12.f;
}  // namespace

// Equal odds for each entry, rounded to at most two decimals with trailing zeros dropped: 40
// entries give "2.5%" and 36 give "2.78%". The early return keeps an empty pool from dividing by
// zero.
std::string ShopScreen::Chance(int poolSize) {
  if (poolSize <= 0) return "0%";
  const float chance = 100.f / static_cast<float>(poolSize);
  return NumberFormat::Format(chance, "0.##") + "%";
}

// Staffs come first, then armor in catalog order; the grid and the odds popup keep this order. A
// staff is entered under its spell's id, not its own, and that id is what the icon and name
// lookups receive.
std::vector<ShopScreen::PoolEntry> ShopScreen::Pool() const {
  std::vector<PoolEntry> pool;
  // The very staffs the draw picks from, so the odds shown are the odds drawn.
  for (const Data::StaffItem* staff : Progress::StaffsWithSpell(*items))
    pool.emplace_back(Data::ItemKind::Staff, staff->spell->id);
  for (const Data::ArmorItem& piece : items->armor) pool.emplace_back(Data::ItemKind::Armor, piece.id);
  return pool;
}

// Reads the pool once, so the grid, the summary and the odds popup agree with each other. The
// pointers stored here outlive the call: Draw swaps the art on m_Grave later.
void ShopScreen::BuildGacha() {
  const UiBuilder& ui = *m_Ui;
  const std::vector<PoolEntry> pool = Pool();

  RectTransform* grave = UiBuilder::Place(m_PageRoot, "Grave", UiBuilder::TopLeft, {620, -230}, {740, 560});
  m_Grave = UiBuilder::AddImage(grave->Owner(), {1, 1, 1, 1});
  m_Grave->SetPreserveAspect(true);
  m_Grave->SetRaycastTarget(false);
  // Without the art the image would be a plain white rectangle, so it is made fully transparent
  // instead.
  if (!UiSkin::Dress(*m_Grave, "illust_gacha_grave_closed", false, true)) m_Grave->SetColor({0, 0, 0, 0});

  LocalizedLabel* bagFull = ui.LocalizedText(m_PageRoot, "BagFull", "UI", "shop.bag_full", 30, TextAlign::Center);
  PlaceLabel(bagFull, UiBuilder::TopLeft, {620, -770}, {740, 44});
  m_BagFull = &bagFull->Owner();

  m_DrawOne = DrawButton("DrawOne", 1, {620, -820}, SecondaryColor, "shop.draw_one");
  m_DrawTen = DrawButton("DrawTen", Shop::TenDraws, {1000, -820}, BuyColor, "shop.draw_ten");

  RectTransform* panel = UiBuilder::Place(m_PageRoot, "Pool", UiBuilder::TopLeft, {1400, -230}, {480, 690});
  UiSkin::Dress(*UiBuilder::AddImage(panel->Owner(), PanelColor), "ui_panel", true);
  PlaceLabel(ui.LocalizedText(panel, "Title", "UI", "shop.pool_title", 36, TextAlign::Center), UiBuilder::TopCenter,
             {0, -24}, {440, 50});
  // Four rows of cells fit between the title and the odds button at full
  // size; a longer pool packs its rows closer rather than run under the button.
  const int rows = static_cast<int>((pool.size() + 3) / 4);
  // Up to 16 entries make four rows at the full pitch of 98. With 17 there are five rows, and the
  // pitch becomes 448 / 5 = 89.6, which gives cells 81.6 high and icons of 75.6.
  const float pitch = rows > 4 ? std::min(98.f, PoolGridHeight / static_cast<float>(rows)) : 98.f;
  const float cellHeight = pitch - 8.f, iconSize = std::min(78.f, cellHeight - 6.f);
  for (std::size_t k = 0; k < pool.size(); ++k) {
    const auto& [kind, id] = pool[k];
    const int rowIndex = k / 4;
    const float column = static_cast<float>(k % 4), row = static_cast<float>(rowIndex);
    // Cells are 96 wide at a pitch of 108, so four columns span 30 to 450 and leave equal margins
    // in the 480-wide panel. At full pitch entry 5 is column 1, row 1, placed at (138, -188).
    RectTransform* cell = UiBuilder::Place(panel, "Pool_" + id, UiBuilder::TopLeft,
                                           {column * 108.f + 30.f, -row * pitch - 90.f}, {96, cellHeight});
    UiSkin::Dress(*UiBuilder::AddImage(cell->Owner(), CardColor), "ui_slot", true);
    UiSkin::Icon(cell, "Icon", EquipmentScreen::IconName(kind, id), UiBuilder::Center, {0, 0}, {iconSize, iconSize});
  }
  Engine::Button* odds =
      ui.Button(panel, "OddsButton", {0.5f, 0}, {0, 70}, {260, 70}, SecondaryColor, "UI", "shop.odds", 32);
  // The handler owns a copy of the pool, because the local vector is gone by the time the button
  // is tapped.
  odds->OnClick.Connect([this, pool] { ShowOdds(pool); });

  const int count = static_cast<int>(pool.size());
  LocalizedLabel* summary =
      ui.LocalizedText(panel, "Summary", "UI", "shop.pool_summary", 26, TextAlign::Center, [count](LocalizedLabel& l) {
        l.SetInt("count", count);
        // The same share that Chance works out, but passed as a number so that the localized text
        // decides how it is written. An empty pool reads as 0.
        l.SetFloat("percent", count > 0 ? 100.f / static_cast<float>(count) : 0.f);
      });
  PlaceLabel(summary, {0.5f, 0}, {0, 20}, {440, 40});
  if (auto* text = summary->Owner().GetComponent<Engine::Text>()) text->SetColor(Dim);
}

Engine::Button* ShopScreen::DrawButton(const std::string& name, int count, Vector2 position, Color color,
                                       const std::string& key) {
  Engine::Button* button =
      m_Ui->Button(m_PageRoot, name, UiBuilder::TopLeft, position, {360, 104}, color, "UI", key, 38, {"gems"});
  SetGems(*button, Shop::GachaPrice(*shop, count));
  GemMark(*button);
  button->OnClick.Connect([this, count] { StartRoutine(Draw(count)); });
  return button;
}

// Runs as a routine because it waits while the grave is open. Nothing suspends between the test of
// m_Drawing and the line that sets it, so two taps cannot both get through.
Engine::Routine ShopScreen::Draw(int count) {
  // One draw at a time: taps while the grave is open are ignored.
  if (m_Drawing) co_return;
  Progress::PlayerProfile& profile = Profile();
  std::optional<std::vector<GachaDraw>> draws = Shop::TryDraw(profile, *items, *shop, count, *m_Random);
  // A draw that did not take place leaves here before m_Drawing is set; otherwise the flag would
  // stay on and block later taps.
  if (!draws) co_return;
  m_Drawing = true;
  // The goal is recorded before AfterChange so that its progress goes into the same save as the
  // items. A ten-draw counts as ten, not as one.
  Progress::Goals::Record(profile, Data::GoalStat::GachaDraws, count, MenuNow());
  MenuSave::AfterChange();

  if (m_Grave) UiSkin::Dress(*m_Grave, "illust_gacha_grave_open", false, true);
  Audio::GameAudio::Play("gacha_open", 1);
  co_await WaitSeconds{RevealSeconds};

  // ShowResults takes its vector by value, so this passes a copy and the search for a first copy
  // below still has the whole list.
  ShowResults(*draws, count);
  const bool anyNew = std::any_of(draws->begin(), draws->end(), [](const GachaDraw& d) { return d.firstCopy; });
  Audio::GameAudio::Play(anyNew ? "gacha_new" : "gacha_card", 1);
  if (m_Grave) UiSkin::Dress(*m_Grave, "illust_gacha_grave_closed", false, true);
  // There is no wait between ShowResults and this line, so a tap on the popup's draw-again button
  // finds the flag already cleared.
  m_Drawing = false;
  RefreshButtons();
}

float ShopScreen::ResultScale(int draws) { return draws > 1 ? ResultScaleMany : ResultScaleOne; }

void ShopScreen::ShowResults(std::vector<GachaDraw> draws, int count) {
  const UiBuilder& ui = *m_Ui;
  Popup* popup = Popup::Open(ui, m_Canvas, "shop.result_title", ResultSize, false);
  RectTransform* body = popup->Body();

  const int n = static_cast<int>(draws.size());
  const int rows = (n + 4) / 5;
  // The cards fill the window above its buttons: large enough to read on a
  // phone, one draw larger still.
  const float scale = ResultScale(n);
  const float pitchX = 230.f * scale, pitchY = 290.f * scale;
  for (int i = 0; i < n; ++i) {
    const int rowIndex = i / 5;
    const int k = std::min(5, n - 5 * rowIndex);
    const float x = (static_cast<float>(i % 5) - static_cast<float>(k - 1) * 0.5f) * pitchX;
    const float y = static_cast<float>(rows - 1) * 0.5f * pitchY - static_cast<float>(rowIndex) * pitchY + ResultRaise;
    Card(body, draws[static_cast<std::size_t>(i)], {x, y}, scale);
  }

  Engine::Button* again = ui.Button(body, "DrawAgain", {0.5f, 0}, {-200, 10}, {340, 100}, SecondaryColor, "UI",
                                    count < Shop::TenDraws ? "shop.draw_one" : "shop.draw_ten", 36, {"gems"});
  SetGems(*again, Shop::GachaPrice(*shop, count));
  GemMark(*again);
  again->SetInteractable(Shop::CanDraw(Profile(), *items, *shop, count));
  again->OnClick.Connect([this, popup, count] {
    popup->Close();
    StartRoutine(Draw(count));
  });

  Engine::Button* confirm =
      ui.Button(body, "Confirm", {0.5f, 0}, {200, 10}, {340, 100}, BuyColor, "UI", "common.ok", 40);
  confirm->OnClick.Connect([popup] { popup->Close(); });
}

void ShopScreen::Card(RectTransform* parent, const GachaDraw& draw, Vector2 position, float scale) {
  RectTransform* card =
      UiBuilder::Place(parent, "Card_" + draw.id, UiBuilder::Center, position, Vector2{200, 270} * scale);
  UiSkin::Dress(*UiBuilder::AddImage(card->Owner(), CardColor), "ui_gachacard_front", false);
  UiSkin::Icon(card, "Icon", EquipmentScreen::IconName(draw.kind, draw.id), {0.5f, 1}, Vector2{0, -30} * scale,
               Vector2{140, 140} * scale);
  // Inside the name plate drawn in the card (152 by 52, 26 over its foot),
  // so a long name shrinks within the plate instead of running over its rim.
  PlaceLabel(m_Ui->LocalizedText(card, "Name", "Game", EquipmentScreen::NameKey(draw.kind, draw.id), 26 * scale,
                                 TextAlign::Center),
             {0.5f, 0}, Vector2{0, 30} * scale, Vector2{136, 44} * scale);
  // The marks exist only as art: without the sprites a card shows none.
  if (draw.firstCopy)
    UiSkin::Icon(card, "New", "ui_ribbon_new", UiBuilder::TopLeft, Vector2{-14, 14} * scale, Vector2{110, 46} * scale);
  if (draw.enhanced)
    UiSkin::Icon(card, "Plus", "ui_badge_upgrade", UiBuilder::TopRight, Vector2{12, 12} * scale,
                 Vector2{60, 60} * scale);
}

void ShopScreen::ShowOdds(const std::vector<PoolEntry>& pool) {
  Popup* popup = Popup::Open(*m_Ui, m_Canvas, "shop.odds", {1100, 900}, true);
  // An empty pool still opens the popup, with its title and no rows.
  if (pool.empty()) return;
  RectTransform* body = popup->Body();
  const int n = static_cast<int>(pool.size());
  const std::string chance = Chance(n);
  // Rounded up so that two columns are always enough: 17 entries put nine in the first and eight
  // in the second, where entry 9 starts at the top with x 510.
  const int perColumn = (n + 1) / 2;
  for (int k = 0; k < n; ++k) {
    const auto& [kind, id] = pool[static_cast<std::size_t>(k)];
    const int c = k / perColumn, j = k % perColumn;
    RectTransform* row = UiBuilder::Place(body, "Odds_" + id, UiBuilder::TopLeft,
                                          {static_cast<float>(c) * 510.f, -static_cast<float>(j) * 64.f}, {490, 60});
    UiSkin::Icon(row, "Icon", EquipmentScreen::IconName(kind, id), {0, 0.5f}, {0, 0}, {54, 54});
    LocalizedLabel* name =
        m_Ui->LocalizedText(row, "Name", "Game", EquipmentScreen::NameKey(kind, id), 30, TextAlign::Left);
    RectTransform* nameRect = UiBuilder::Stretch(name->Owner().Rect(), {0, 0}, {0.75f, 1}, 0);
    // Moves only the left edge, to clear the 54-wide icon with a gap of 12. The name ends at three
    // quarters of the row, where the chance begins.
    nameRect->SetOffsetMin({66, nameRect->OffsetMin().y});
    m_Ui->Text(UiBuilder::Stretch(row, "Chance", {0.75f, 0}, {1, 1}, 0), 30, TextAlign::Right)->SetText(chance);
  }
}

}  // namespace Velmora::Ossward::UI
