/*
 * Shows either the player's bag with its equipment slots or the item shop, sharing one scrolling
 * list and one detail panel between them. Start picks the side from OpenOnShop and builds the
 * fixed parts; Refresh then redraws slots, list and detail from the profile. Taps on rows only
 * change the selection (m_SelectedUid in the bag, m_ShopKind and m_ShopId in the shop) and
 * refresh. Actions that change the profile go through Inventory and then MenuSave::AfterChange,
 * whose change handler leads back to Refresh. The selection is kept as a uid or an id, never as a
 * pointer, so it can outlast changes to the bag.
 */
#include "screens/EquipmentScreen.h"

#include <algorithm>
#include <limits>
#include <string>

#include "audio/GameAudio.h"
#include "common/Numeric.h"
#include "data/BattleConfig.h"
#include "data/ContentLoader.h"
#include "data/ItemCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/SpellData.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screens.h"
#include "engine/core/World.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/Inventory.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "screens/MenuFrame.h"
#include "screens/MenuSave.h"
#include "screens/MenuWindows.h"
#include "screens/MenuWindowsClock.h"
#include "screens/PriceIcon.h"
#include "screens/ShopScreen.h"
#include "screens/TitleMenu.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;
using Progress::Inventory;
using Progress::ItemEntry;
using Progress::PlayerProfile;

EquipmentScreen::EquipmentScreen() = default;
EquipmentScreen::~EquipmentScreen() = default;

// Fetched afresh by each method instead of being stored, because ProfileStore can drop or replace
// the current profile.
PlayerProfile& EquipmentScreen::Profile() { return Progress::ProfileStore::Current(); }

// A staff goes by the id of its spell, so soul_bolt gives "icon_staff_soul_bolt", while the armour
// piece sage_hood gives "icon_armor_sage_hood".
std::string EquipmentScreen::IconName(ItemKind kind, std::string_view id) {
  return (kind == ItemKind::Staff ? "icon_staff_" : "icon_armor_") + std::string(id);
}

// Staffs borrow the spell's texts: soul_bolt gives "spell.soul_bolt.name", and sage_hood gives
// "armor.sage_hood.name".
std::string EquipmentScreen::NameKey(ItemKind kind, std::string_view id) {
  return (kind == ItemKind::Staff ? "spell." : "armor.") + std::string(id) + ".name";
}

// Hit points, mana and souls are shown as plain amounts. The other effects are held as fractions
// and shown as percentages, so 0.15 becomes 15.
float EquipmentScreen::ArmorDisplayValue(const Data::ArmorItem& piece, int enhancement) {
  const float v = piece.ValueAt(enhancement);
  switch (piece.effect) {
    case Data::ArmorEffect::HeroHp:
    case Data::ArmorEffect::ManaMax:
    case Data::ArmorEffect::SoulMax: return v;
    default: return v * 100.f;
  }
}

// The number put into the spell's description. A Shriek shows its duration, which power does not
// change; the others scale, so a damage of 40 at power 1.2 shows 48.
float EquipmentScreen::StaffDisplayValue(const Data::SpellData& spell, float power) {
  switch (spell.kind) {
    case Data::SpellKind::Shriek: return spell.duration;
    case Data::SpellKind::Mend:
    case Data::SpellKind::Harvest: return power * static_cast<float>(spell.amount);
    default: return power * static_cast<float>(spell.damage);
  }
}

// The state is part of the sprite's name, such as "ui_listrow_selected". The two colours are used
// only when that sprite cannot be applied.
void EquipmentScreen::Paint(Image& image, bool selected, std::string_view prefix, Color on, Color off) {
  if (!UiSkin::Dress(image, std::string(prefix) + (selected ? "selected" : "normal"), true))
    image.SetColor(selected ? on : off);
}

void EquipmentScreen::PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size) {
  MenuWindows::PlaceLabel(label, anchor, position, size);
}

void EquipmentScreen::OnEnable() {
  // This can call Refresh before Start has built anything; the test of m_ListContent at its top
  // covers that.
  m_Saved = MenuSave::OnChange([this] { Refresh(); });
}

void EquipmentScreen::OnDisable() { m_Saved.Disconnect(); }

void EquipmentScreen::Start() {
  m_Ui = std::make_unique<UiBuilder>(font);
  RectTransform* canvas = UiBuilder::CreateCanvas("Equipment", 0.5f);
  if (!items) {
    // Without the item catalogue there is nothing to list; the frame still
    // lets the player leave.
    Log::Error("Equipment screen: the item catalogue is missing");
    UiSkin::Backdrop(canvas, "bg_menu_common");
    MenuFrame::Create(*m_Ui, canvas, progression, MenuFrame::Tab::Revenant);
    // The request to open on the shop is used up on this path too, so that it cannot carry over to
    // the next opening.
    OpenOnShop = false;
    return;
  }

  // The flag keeps the screen from saving each time it opens. It runs before the slots and list
  // are built, so they are first drawn with the kit in place, and a refresh set off by this save
  // returns at once.
  if (!Profile().starterKitGiven) {
    Inventory::EnsureStarterKit(Profile(), *items);
    MenuSave::AfterChange();
  }
  UiSkin::Backdrop(canvas, "bg_menu_common");

  // OpenOnShop is read once and cleared, so the shop has to be asked for again before each
  // opening; otherwise the bag is shown.
  m_Tab = OpenOnShop ? Tab::Shop : Tab::Bag;
  OpenOnShop = false;

  // In the shop m_Slots stays empty, and RedrawSlots then has nothing to do.
  if (m_Tab == Tab::Shop)
    ShopScreen::Keeper(*m_Ui, canvas);
  else
    BuildSlots(canvas);
  BuildList(canvas);
  BuildDetail(canvas);

  MenuFrame* frame = MenuFrame::Create(*m_Ui, canvas, progression,
                                       m_Tab == Tab::Shop ? MenuFrame::Tab::Shop : MenuFrame::Tab::Revenant);
  if (m_Tab == Tab::Shop)
    ShopScreen::PageTabs(*m_Ui, canvas, ShopScreen::Page::Items);
  else
    frame->RevenantPages(false);
  Refresh();
}

// The key serves both as the object's name and as the text's key in the "UI" table.
void EquipmentScreen::AddHeading(RectTransform* canvas, const std::string& key, Vector2 position) {
  LocalizedLabel* heading = m_Ui->LocalizedText(canvas, key, "UI", key, 34, TextAlign::Left);
  PlaceLabel(heading, UiBuilder::TopLeft, position, {480, 50});
  if (auto* text = heading->Owner().GetComponent<Engine::Text>()) text->SetColor({1, 1, 1, 0.6f});
}

void EquipmentScreen::BuildSlots(RectTransform* canvas) {
  AddHeading(canvas, "equipment.staffs", {Margin, -220});
  for (int i = 0; i < items->staffSlots; ++i)
    m_Slots.push_back(AddSlot(canvas, ItemKind::Staff, i, {Margin, -275.f - 86.f * static_cast<float>(i)}));
  // The armour block starts below however many staff slots the content has. With 2 staff slots
  // they lie at -275 and -361, the heading at -290 - 172 = -462, and the first armour slot at
  // -517.
  const float h = -290.f - 86.f * static_cast<float>(items->staffSlots);
  AddHeading(canvas, "equipment.armor", {Margin, h});
  // One past the authored slots: the last is the extra slot bought with gems.
  for (int i = 0; i <= items->armorSlots; ++i)
    m_Slots.push_back(AddSlot(canvas, ItemKind::Armor, i, {Margin, h - 55.f - 86.f * static_cast<float>(i)}));
}

EquipmentScreen::Slot EquipmentScreen::AddSlot(RectTransform* canvas, ItemKind kind, int index, Vector2 position) {
  Slot slot;
  slot.kind = kind;
  slot.index = index;
  const std::string name =
      std::string(Data::EnumNames(kind)[static_cast<std::size_t>(kind)]) + "Slot_" + std::to_string(index);
  RectTransform* rect = UiBuilder::Place(canvas, name, UiBuilder::TopLeft, position, {SlotWidth, SlotHeight});
  slot.background = UiBuilder::AddImage(rect->Owner(), SlotColor);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(slot.background);
  // Kind and index are captured by value because the Slot itself is a local here and its copy in
  // m_Slots may move as the vector grows.
  button->OnClick.Connect([this, kind, index] { TapSlot(kind, index); });

  // The label starts as an empty slot but declares "gems" as well, since RedrawSlots can switch it
  // to the text that offers a slot for sale.
  slot.name = m_Ui->LocalizedText(rect, "Name", "UI", "equipment.empty_slot", 34, TextAlign::Left, {"gems"});
  UiBuilder::Stretch(slot.name->Owner().Rect(), {0.04f, 0}, {0.8f, 1}, 4);
  slot.icon = UiSkin::Icon(rect, "Icon", "ui_slot", {0, 0.5f}, {10, 0}, {62, 62});
  // Without the icon art the name keeps its place at the left edge. With it the name starts at 84:
  // 10 for the inset, 62 for the icon and 12 of space. Taps pass through the icon to the slot's
  // button.
  if (slot.icon) {
    slot.icon->SetRaycastTarget(false);
    slot.name->Owner().Rect()->SetOffsetMin({84, 4});
  }
  slot.level = m_Ui->Text(UiBuilder::Stretch(rect, "Level", {0.8f, 0}, {0.97f, 1}, 4), 32, TextAlign::Right);
  return slot;
}

void EquipmentScreen::BuildList(RectTransform* canvas) {
  AddHeading(canvas, m_Tab == Tab::Shop ? "equipment.shop" : "equipment.bag", {ListX, -220});
  m_Capacity =
      m_Ui->LocalizedText(canvas, "Capacity", "UI", "equipment.capacity", 30, TextAlign::Right, {"count", "max"});
  PlaceLabel(m_Capacity, UiBuilder::TopLeft, {1080, -220}, {220, 50});

  RectTransform* list = UiBuilder::Place(canvas, "List", UiBuilder::TopLeft, {ListX, -290}, {ListWidth, ListHeight});
  UiSkin::Dress(*UiBuilder::AddImage(list->Owner(), ListBack), "ui_panel", true);
  list->Owner().AddComponent<RectMask2D>();
  auto* scroll = list->Owner().AddComponent<ScrollRect>();

  // Anchored along the list's whole top edge with the pivot on top, so the content takes the
  // list's width and grows downwards as rows are added.
  RectTransform* content = UiBuilder::Place(list, "Content", {0, 1}, {0, 0}, {0, 0});
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  content->SetSizeDelta({0, 0});
  auto* layout = content->Owner().AddComponent<VerticalLayoutGroup>();
  layout->SetSpacing(RowSpacing);
  layout->SetPadding({ListPadding, ListPadding, ListPadding, ListPadding});
  // The layout sets the width of the rows but leaves their height alone, so each row keeps the
  // RowHeight given in AddRow.
  layout->SetChildControl(true, false);
  layout->SetChildForceExpand(true, false);
  // The content's height follows its rows; this is what gives the scroll view its range, as the
  // size set above is 0.
  content->Owner().AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);

  scroll->SetContent(content);
  scroll->SetViewport(list);
  scroll->SetHorizontal(false);
  scroll->SetVertical(true);
  scroll->SetMovementClamped(true);
  scroll->SetScrollSensitivity(40);

  // A child of the list and not of the content: RedrawList destroys the content's children, and
  // the layout would otherwise place the hint as a row.
  m_EmptyHint = m_Ui->LocalizedText(list, "Empty", "UI", "equipment.bag_empty", 32, TextAlign::Center);
  UiBuilder::Stretch(m_EmptyHint->Owner().Rect(), {0, 0}, {1, 1}, 20);
  // From here on Refresh no longer returns early, and it uses the labels of the detail panel, so
  // BuildDetail has to run before anything can trigger a refresh.
  m_ListContent = content;
}

// Rows live only until the next RedrawList, so a row's look is fixed here and never updated in
// place.
void EquipmentScreen::AddRow(ItemKind kind, const std::string& id, int enhancement, bool equipped, bool selected,
                             std::function<void()> onClick) {
  RectTransform* row =
      UiBuilder::Place(m_ListContent, "Item_" + id, UiBuilder::TopLeft, {0, 0}, {ListWidth - 20, RowHeight});
  Image* image = UiBuilder::AddImage(row->Owner(), selected ? RowSelected : RowColor);
  Paint(*image, selected, "ui_listrow_", RowSelected, RowColor);
  auto* button = row->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  button->OnClick.Connect(std::move(onClick));

  Image* icon = UiSkin::Icon(row, "Icon", IconName(kind, id), {0, 0.5f}, {10, 0}, {64, 64});
  LocalizedLabel* name = m_Ui->LocalizedText(row, "Name", "Game", NameKey(kind, id), 32, TextAlign::Left);
  UiBuilder::Stretch(name->Owner().Rect(), {0.03f, 0}, {0.62f, 1}, 4);
  // Leaves room for the icon: 10 for the inset, 64 for the picture and 8 of space.
  if (icon) name->Owner().Rect()->SetOffsetMin({82, 4});

  if (equipped) {
    RectTransform* tag = UiBuilder::Stretch(row, "Equipped", {0.6f, 0.18f}, {0.84f, 0.82f}, 0);
    // Starts fully transparent, so that without the tag sprite only the word shows, in its own
    // colour and aligned right. The tag takes no taps, which leaves the whole row to its button.
    Image* tagImage = UiBuilder::AddImage(tag->Owner(), {0, 0, 0, 0});
    tagImage->SetRaycastTarget(false);
    const bool art = UiSkin::Dress(*tagImage, "ui_tag_equipped", false);
    LocalizedLabel* label =
        m_Ui->LocalizedText(tag, "Label", "UI", "equipment.equipped", 26, art ? TextAlign::Center : TextAlign::Right);
    UiBuilder::Stretch(label->Owner().Rect(), {0, 0}, {1, 1}, 4);
    if (!art)
      if (auto* text = label->Owner().GetComponent<Engine::Text>()) text->SetColor(Equipped);
  }

  m_Ui->Text(UiBuilder::Stretch(row, "Level", {0.84f, 0}, {0.97f, 1}, 4), 30, TextAlign::Right)
      ->SetText("+" + std::to_string(enhancement));
}

// Hands back the button and, through the label reference, the text that RedrawDetail changes
// later. The variables must name every value that any text shown on this button needs, not just
// those of the first key.
Engine::Button* EquipmentScreen::Action(RectTransform* panel, const std::string& name, float y, const std::string& key,
                                        LocalizedLabel*& label, const std::vector<std::string>& variables) {
  RectTransform* rect = UiBuilder::Place(panel, name, UiBuilder::TopCenter, {0, y}, {472, 90});
  Image* image = UiBuilder::AddImage(rect->Owner(), ActionColor);
  auto* button = rect->Owner().AddComponent<Engine::Button>();
  button->SetTargetGraphic(image);
  // The object's name decides the style: "SellButton" alone gets the other look, so renaming it
  // would change how it is drawn.
  UiSkin::Button(*button, *image, name != "SellButton");
  label = m_Ui->LocalizedText(rect, "Label", "UI", key, 34, TextAlign::Center, variables);
  UiBuilder::Stretch(label->Owner().Rect(), {0, 0}, {1, 1}, 8);
  return button;
}

void EquipmentScreen::BuildDetail(RectTransform* canvas) {
  m_Detail = UiBuilder::Place(canvas, "Detail", UiBuilder::TopLeft, {DetailX, -210}, {DetailWidth, 700});
  UiSkin::Dress(*UiBuilder::AddImage(m_Detail->Owner(), ListBack), "ui_panel", true);

  RectTransform* icon =
      UiBuilder::Place(m_Detail, "Icon", UiBuilder::TopLeft, {24, -24}, {DetailIconSize, DetailIconSize});
  m_DetailIcon = UiBuilder::AddImage(icon->Owner(), {1, 1, 1, 1});
  m_DetailIcon->SetRaycastTarget(false);
  m_DetailIcon->SetPreserveAspect(true);
  // The soul_bolt keys here and below are only a start; RedrawDetail replaces them before the
  // panel is shown for an item.
  m_DetailName = m_Ui->LocalizedText(m_Detail, "Name", "Game", "spell.soul_bolt.name", 42, TextAlign::Left);
  PlaceLabel(m_DetailName, UiBuilder::TopLeft, {24, -24}, {472, 60});
  m_DetailLevel =
      m_Ui->Text(UiBuilder::Place(m_Detail, "Level", UiBuilder::TopLeft, {24, -84}, {200, 48}), 36, TextAlign::Left);
  m_DetailInfo = m_Ui->LocalizedText(m_Detail, "Info", "Game", "spell.soul_bolt.desc", 30, TextAlign::TopLeft,
                                     [](LocalizedLabel& label) { label.SetFloat("value", 0); });
  PlaceLabel(m_DetailInfo, UiBuilder::TopLeft, {24, -150}, {472, 140});
  if (auto* text = m_DetailInfo->Owner().GetComponent<Engine::Text>()) text->SetWordWrap(true);
  m_DetailStats =
      m_Ui->LocalizedText(m_Detail, "Stats", "UI", "equipment.staff_stats", 30, TextAlign::Left, {"cost", "power"});
  PlaceLabel(m_DetailStats, UiBuilder::TopLeft, {24, -300}, {472, 50});

  // "gold" is needed only by the shop's buy text, but both sides use this one button, and its
  // label is set up a single time.
  m_Primary = Action(m_Detail, "PrimaryButton", -400, "equipment.equip", m_PrimaryLabel, {"gold"});
  m_Primary->OnClick.Connect([this] { Primary(); });
  m_Enhance = Action(m_Detail, "EnhanceButton", -500, "equipment.enhance", m_EnhanceLabel, {"gems", "cap"});
  m_Enhance->OnClick.Connect([this] { Enhance(); });
  m_Sell = Action(m_Detail, "SellButton", -600, "equipment.sell", m_SellLabel, {"gold"});
  m_Sell->OnClick.Connect([this] { Sell(); });
  // Gold prices: the buy price in the shop and the sale price in the bag.
  m_PrimaryPrice = PriceIcon::Add(*m_PrimaryLabel, PriceIcon::Gold);
  m_SellPrice = PriceIcon::Add(*m_SellLabel, PriceIcon::Gold);

  m_SelectHint = m_Ui->LocalizedText(canvas, "SelectHint", "UI", "equipment.select_hint", 32, TextAlign::Center);
  PlaceLabel(m_SelectHint, UiBuilder::TopLeft, {DetailX, -530}, {DetailWidth, 60});
}

void EquipmentScreen::Refresh() {
  // There is no list before Start has built it, nor at all when the item catalogue is missing;
  // items is used unchecked below this test.
  if (!m_ListContent) return;
  const PlayerProfile& profile = Profile();
  m_Capacity->SetInt("count", static_cast<int>(profile.items.size()));
  m_Capacity->SetInt("max", items->inventorySize);
  m_Capacity->Owner().SetActive(m_Tab == Tab::Bag);
  RedrawSlots();
  RedrawList();
  RedrawDetail();
  // Marks follow their new prices in the frame drawn next.
  for (PriceIcon* mark : {m_PrimaryPrice, m_SellPrice})
    if (mark) mark->Place();
}

// Choosing a row changes nothing in the profile, so it redraws directly and does not save.
void EquipmentScreen::SelectItem(int uid) {
  m_SelectedUid = uid;
  Refresh();
}

// The id comes by value because Refresh removes the rows, including the one whose click handler
// holds the captured string.
void EquipmentScreen::SelectShop(ItemKind kind, std::string id) {
  m_ShopKind = kind;
  m_ShopId = std::move(id);
  Refresh();
}

void EquipmentScreen::RedrawSlots() {
  const PlayerProfile& profile = Profile();
  for (const Slot& slot : m_Slots) {
    const int count = Inventory::SlotCount(profile, *items, slot.kind);
    bool selected = false;
    std::string icon = "ui_slot";
    std::string level;
    // A slot past the count is the armour slot not yet bought, so it shows its price in gems. Once
    // bought, the same slot falls through to the two cases below.
    if (slot.index >= count) {
      slot.name->text.SetReference("UI", "equipment.open_slot");
      slot.name->SetInt("gems", items->extraArmorSlotGems);
    } else if (const ItemEntry* e = Inventory::Find(profile, Inventory::InSlot(profile, slot.kind, slot.index))) {
      selected = e->uid == m_SelectedUid;
      // An item without a picture of its own keeps the plain slot image instead of the last
      // occupant's icon.
      if (UiSkin::Sprite(IconName(e->kind, e->id))) icon = IconName(e->kind, e->id);
      slot.name->text.SetReference("Game", NameKey(e->kind, e->id));
      level = "+" + std::to_string(e->enhancement);
    } else {
      slot.name->text.SetReference("UI", "equipment.empty_slot");
    }
    Paint(*slot.background, selected, "ui_listrow_", SlotSelected, SlotColor);
    if (slot.icon)
      if (const Engine::Sprite* sprite = UiSkin::Sprite(icon)) slot.icon->SetSprite(sprite);
    slot.level->SetText(level);
  }
}

void EquipmentScreen::RedrawList() {
  // Goes from the last child to the first, so the remaining indices stay right even if a child
  // leaves its parent at once.
  for (int i = m_ListContent->ChildCount() - 1; i >= 0; --i) Objects::Destroy(&m_ListContent->Child(i)->Owner());

  const PlayerProfile& profile = Profile();
  if (m_Tab == Tab::Shop) {
    m_EmptyHint->Owner().SetActive(false);
    // One level applies to the whole shop: it is worked out from the profile and shown on all the
    // rows.
    const int e = Inventory::ShopEnhancement(profile, *items);
    for (const Data::StaffItem& staff : items->staffs) {
      // A staff without a spell has no id to name it by, and reading one would follow a null
      // pointer.
      if (!staff.soldInShop || !staff.spell) continue;
      const std::string id = staff.spell->id;
      AddRow(ItemKind::Staff, id, e, false, m_ShopKind == ItemKind::Staff && m_ShopId == id,
             [this, id] { SelectShop(ItemKind::Staff, id); });
    }
    for (const Data::ArmorItem& piece : items->armor) {
      if (!piece.soldInShop) continue;
      const std::string id = piece.id;
      AddRow(ItemKind::Armor, id, e, false, m_ShopKind == ItemKind::Armor && m_ShopId == id,
             [this, id] { SelectShop(ItemKind::Armor, id); });
    }
    return;
  }

  struct Sorted {
    const ItemEntry* item;
    bool equipped;
  };
  // Holds pointers into the profile's items, which is sound only because nothing changes the bag
  // before the rows are made. The click handlers take the uid instead, as they run later.
  std::vector<Sorted> sorted;
  sorted.reserve(profile.items.size());
  for (const ItemEntry& item : profile.items) sorted.push_back({&item, Inventory::IsEquipped(profile, item.uid)});
  // Worn items come first, then kind, then id, and among copies the strongest: a worn +1 stands
  // above an unworn +3 of the same item. Being stable, the sort keeps equal copies in bag order,
  // so they do not swap places between refreshes.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    if (a.equipped != b.equipped) return a.equipped;
    if (a.item->kind != b.item->kind) return a.item->kind < b.item->kind;
    if (a.item->id != b.item->id) return a.item->id < b.item->id;
    return a.item->enhancement > b.item->enhancement;
  });
  for (const Sorted& s : sorted) {
    const int uid = s.item->uid;
    AddRow(s.item->kind, s.item->id, s.item->enhancement, s.equipped, uid == m_SelectedUid,
           [this, uid] { SelectItem(uid); });
  }
  m_EmptyHint->Owner().SetActive(profile.items.empty());
}

// The panel and the hint share the same area, so exactly one of them is switched on.
void EquipmentScreen::ShowDetail(bool visible) {
  m_Detail->Owner().SetActive(visible);
  m_SelectHint->Owner().SetActive(!visible);
}

void EquipmentScreen::RedrawDetail() {
  const PlayerProfile& profile = Profile();
  ItemKind kind;
  std::string id;
  int e = 0;
  // Stays null in the shop, where the item is not owned yet; the shop part below returns before
  // the pointer is used.
  const ItemEntry* item = nullptr;
  if (m_Tab == Tab::Shop) {
    if (!m_ShopId) {
      ShowDetail(false);
      return;
    }
    kind = m_ShopKind;
    id = *m_ShopId;
    e = Inventory::ShopEnhancement(profile, *items);
  } else {
    item = Inventory::Find(profile, m_SelectedUid);
    // Covers both no selection and a uid that has left the bag, such as the 0 that Sell leaves
    // behind.
    if (!item) {
      ShowDetail(false);
      return;
    }
    kind = item->kind;
    id = item->id;
    e = item->enhancement;
  }
  ShowDetail(true);

  m_DetailName->text.SetReference("Game", NameKey(kind, id));
  m_DetailLevel->SetText("+" + std::to_string(e));
  // The picture heads the panel; without it the name and level take its place.
  const Engine::Sprite* picture = UiSkin::Sprite(IconName(kind, id));
  m_DetailIcon->Owner().SetActive(picture != nullptr);
  if (picture) m_DetailIcon->SetSprite(picture);
  // Name and level move right of the picture when there is one. The name's width is then whatever
  // remains up to a margin of 24 on the right.
  const float textX = picture ? 24 + DetailIconSize + 16 : 24;
  m_DetailName->Owner().Rect()->SetAnchoredPosition({textX, -24});
  m_DetailName->Owner().Rect()->SetSizeDelta({DetailWidth - 24 - textX, 60});
  m_DetailLevel->Owner().Rect()->SetAnchoredPosition({textX, -84});
  if (kind != ItemKind::Staff) {
    // An id the catalogue no longer has keeps its texts' keys and shows 0.
    const Data::ArmorItem* piece = items->FindArmor(id);
    m_DetailInfo->SetFloat("value", piece ? ArmorDisplayValue(*piece, e) : 0.f);
    m_DetailInfo->text.SetReference("Game", "armor." + id + ".desc");
    m_DetailStats->Owner().SetActive(false);
  } else {
    const Data::StaffItem* staff = items->FindStaff(id);
    m_DetailInfo->text.SetReference("Game", "spell." + id + ".desc");
    if (staff && staff->spell) {
      // Each level adds a fixed share: at 0.1 per level a +3 staff has power 1.3, shown as 130,
      // and a spell damage of 40 reads 52. Without the battle config the level adds nothing and
      // power shows 100.
      const float perLevel = battleConfig ? battleConfig->staffPowerPerEnhancement : 0.f;
      m_DetailInfo->SetFloat("value", StaffDisplayValue(*staff->spell, 1.f + perLevel * static_cast<float>(e)));
      const float power = (1.f + perLevel * static_cast<float>(e)) * 100.f;
      m_DetailStats->SetInt("cost", staff->spell->manaCost);
      // Rounded instead of cut, since the float product can fall just short of a whole number.
      m_DetailStats->SetInt("power", RoundToEven(power));
      m_DetailStats->Owner().SetActive(true);
    } else {
      m_DetailStats->Owner().SetActive(false);
    }
  }

  if (m_Tab == Tab::Shop) {
    const int price = items->ShopPrice(kind, id, e);
    m_PrimaryLabel->text.SetReference("UI", "equipment.buy");
    m_PrimaryLabel->SetInt("gold", price);
    // Buying needs both the gold and a free place in the bag. TryBuy has the final word when the
    // button is pressed.
    m_Primary->SetInteractable(profile.gold >= price && !Inventory::IsFull(profile, *items));
    m_Enhance->Owner().SetActive(false);
    m_Sell->Owner().SetActive(false);
    return;
  }

  // Only the bag side gets this far, and there item was found above, so it is not null.
  const bool equipped = Inventory::IsEquipped(profile, item->uid);
  m_PrimaryLabel->text.SetReference("UI", equipped ? "equipment.unequip" : "equipment.equip");
  m_Primary->SetInteractable(true);

  const int cap = Inventory::EnhancementCap(profile, *items);
  // A damaged save's level can be past the cap by any amount; its price is
  // only shown, so it saturates rather than wrap round to something cheap.
  constexpr int Largest = std::numeric_limits<int>::max(), Smallest = std::numeric_limits<int>::min();
  // Levels beyond about half the int range skip GemCost: 1073741823 already shows the largest int,
  // while 1073741822 still goes through the formula.
  const int gems = e > Largest / 2 - 1 ? Largest : e < Smallest / 2 + 1 ? Smallest : Data::ItemCatalog::GemCost(e);
  m_Enhance->Owner().SetActive(true);
  m_EnhanceLabel->SetInt("gems", gems);
  m_EnhanceLabel->SetInt("cap", cap);
  // At the cap the text changes to say so, which is why the label carries the cap as well as the
  // price.
  m_EnhanceLabel->text.SetReference("UI", e >= cap ? "equipment.enhance_capped" : "equipment.enhance");
  // The rule's own test: the same as below the cap with the gems, and it
  // also refuses the negative level of a damaged save, whose price would
  // pay the player.
  m_Enhance->SetInteractable(Inventory::CanEnhance(profile, *items, item->uid));

  m_Sell->Owner().SetActive(true);
  m_SellLabel->SetInt("gold", items->SellPrice(kind, id, e));
  // A worn item has to be taken off before it can be sold, so no slot is left pointing at a sold
  // item.
  m_Sell->SetInteractable(!equipped);
}

// A tap has three outcomes: it puts the selected item into the slot, selects what the slot holds,
// or tries to buy the extra armour slot.
void EquipmentScreen::TapSlot(ItemKind kind, int index) {
  if (!items) return;
  PlayerProfile& profile = Profile();
  if (index < Inventory::SlotCount(profile, *items, kind)) {
    const ItemEntry* sel = Inventory::Find(profile, m_SelectedUid);
    const int occupant = Inventory::InSlot(profile, kind, index);
    // Equips only when the selection is of the slot's kind and not already there. With a staff
    // selected, a tap on an armour slot selects the piece in it instead, or clears the selection
    // if the slot is empty.
    if (sel && sel->kind == kind && occupant != sel->uid) {
      Inventory::Equip(profile, *items, sel->uid, index);
      MenuSave::AfterChange();
    } else {
      m_SelectedUid = occupant;
      Refresh();
    }
    return;
  }
  if (Inventory::TryOpenArmorSlot(profile, *items)) {
    Audio::GameAudio::Play("unlock", 1);
    MenuSave::AfterChange();
  }
}

void EquipmentScreen::Primary() {
  if (!items) return;
  PlayerProfile& profile = Profile();
  if (m_Tab == Tab::Shop) {
    // TryBuy checks and pays in one step; when it refuses there is neither sound nor save.
    if (m_ShopId && Inventory::TryBuy(profile, *items, m_ShopKind, *m_ShopId)) {
      Audio::GameAudio::Play("ui_buy", 1);
      MenuSave::AfterChange();
    }
    return;
  }
  const ItemEntry* item = Inventory::Find(profile, m_SelectedUid);
  if (!item) return;
  // Copied out first, so the calls that change the profile do not depend on a pointer into it.
  const int uid = item->uid;
  if (Inventory::IsEquipped(profile, uid)) {
    Inventory::Unequip(profile, uid);
  } else {
    // A negative result means all slots of this kind are taken, and the item then goes to slot 0.
    // With a free slot it goes there, and nothing else is touched.
    const int free = Inventory::FreeSlot(profile, *items, item->kind);
    // Content without a slot of the kind leaves nowhere to go: nothing changed, nothing to save.
    if (!Inventory::Equip(profile, *items, uid, free >= 0 ? free : 0)) return;
  }
  MenuSave::AfterChange();
}

void EquipmentScreen::Enhance() {
  if (!items || m_Tab != Tab::Bag) return;
  PlayerProfile& profile = Profile();
  if (!Inventory::TryEnhance(profile, *items, m_SelectedUid)) return;
  // Counted only after a successful enhancement, and before AfterChange so that the same save
  // holds both.
  Progress::Goals::Record(profile, Data::GoalStat::ItemEnhancements, 1, MenuNow());
  Audio::GameAudio::Play("unlock", 1);
  MenuSave::AfterChange();
}

void EquipmentScreen::Sell() {
  if (!items || m_Tab != Tab::Bag) return;
  PlayerProfile& profile = Profile();
  if (!Inventory::TrySell(profile, *items, m_SelectedUid)) return;
  Audio::GameAudio::Play("coin", 1);
  // Cleared before AfterChange, so the refresh that follows finds no item and shows the hint
  // instead of the panel.
  m_SelectedUid = 0;
  MenuSave::AfterChange();
}

void RegisterEquipmentScreen() {
  Screens::Register(std::string(TitleMenu::EquipmentScene), [] {
    Data::RegisterContentTypes();
    GameObject::Create("EquipmentScreen")->AddComponent<EquipmentScreen>([](EquipmentScreen& s) {
      // Start copes with a missing item catalogue and RedrawDetail with a missing battle config,
      // so a failed load of either does not keep the screen from opening.
      s.items = Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
      s.battleConfig = Assets::Load<Data::BattleConfig>(Data::ContentNames::BattleConfig);
      s.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
      s.font = FontAsset::Load("Main");
    });
  });
}

}  // namespace Velmora::Ossward::UI
