#pragma once
// The "Equipment" screen, in one of two modes fixed when it starts:
// - the bag (the Revenant's gear page): staff and armour slots on the left,
//   the extra armour slot bought with gems among them, the owned items in a
//   scrolling list, and the selected item's detail with equip, enhance and
//   sell;
// - the shop's Items page: the shopkeeper instead of the slots, the items
//   the shop sells, and the same detail with a buy button.
// Slots and the detail panel are built once and repainted; the list rows
// are rebuilt on every redraw, which follows every save.
//
// IconName, NameKey, ArmorDisplayValue and StaffDisplayValue name, picture
// and quantify an
// item wherever the menus show one (the codex and the lottery too).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Event.h"
#include "data/ItemKind.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Velmora::Ossward::Data {
struct ArmorItem;
struct BattleConfig;
struct ItemCatalog;
struct ProgressionConfig;
struct SpellData;
}  // namespace Velmora::Ossward::Data

namespace Velmora::Ossward::Engine {
class Button;
class FontAsset;
class Image;
class RectTransform;
class Text;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::Progress {
class PlayerProfile;
}

namespace Velmora::Ossward::UI {

class LocalizedLabel;
class PriceIcon;
class UiBuilder;

class EquipmentScreen : public Engine::Behaviour {
 public:
  using Color = Engine::Color;
  using Vector2 = Engine::Vector2;
  using ItemKind = Data::ItemKind;

  enum class Tab { Bag = 0, Shop = 1 };

  struct Slot {
    ItemKind kind = ItemKind::Staff;
    int index = 0;
    Engine::Image* background = nullptr;
    LocalizedLabel* name = nullptr;
    Engine::Text* level = nullptr;
    Engine::Image* icon = nullptr;  // null when "ui_slot" was missing at build time
  };

  // Asks the next start for the shop mode; read and cleared by it.
  static inline bool OpenOnShop = false;

  static constexpr float Margin = 60;
  static constexpr float SlotWidth = 480;
  static constexpr float SlotHeight = 78;
  static constexpr float ListX = 600;
  static constexpr float ListWidth = 700;
  static constexpr float RowHeight = 76;
  static constexpr float RowSpacing = 6;
  static constexpr float ListPadding = 10;
  // The list shows whole rows only: at rest the row below the last one
  // starts exactly at the list's edge, so no name is cut through its glyphs
  // and the panel's bottom frame stays in sight.
  static constexpr int VisibleRows = 7;
  static constexpr float ListHeight = ListPadding + VisibleRows * (RowHeight + RowSpacing);
  static constexpr float DetailX = 1340;
  static constexpr float DetailWidth = 520;
  static constexpr float DetailIconSize = 112;

  // Each is the look of an image whose sprite is missing.
  static constexpr Color SlotColor{0.17f, 0.14f, 0.23f, 1};
  static constexpr Color SlotSelected{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color ListBack{0.13f, 0.11f, 0.18f, 1};
  static constexpr Color RowColor{0.20f, 0.17f, 0.27f, 1};
  static constexpr Color RowSelected{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color ActionColor{0.36f, 0.27f, 0.52f, 1};
  static constexpr Color Equipped{1, 0.85f, 0.40f, 1};

  // Authored.
  const Data::ItemCatalog* items = nullptr;
  const Data::BattleConfig* battleConfig = nullptr;
  const Data::ProgressionConfig* progression = nullptr;
  const Engine::FontAsset* font = nullptr;

  EquipmentScreen();
  ~EquipmentScreen() override;

  // Every kind but a staff counts as armour; a staff goes by its spell's id.
  static std::string IconName(ItemKind kind, std::string_view id);
  static std::string NameKey(ItemKind kind, std::string_view id);
  // Flat amounts as they are, fractions as percentages.
  static float ArmorDisplayValue(const Data::ArmorItem& piece, int enhancement);
  // A staff's figure at its power (1 unenhanced): the damage of a hit (the
  // top of a range, a poison's damage per second), a heal, the soul
  // gathered, or the seconds of a stun, which power does not lengthen.
  static float StaffDisplayValue(const Data::SpellData& spell, float power);

  // Redraws slots, list and detail from the current profile.
  void Refresh();
  void SelectItem(int uid);
  void SelectShop(ItemKind kind, std::string id);
  void TapSlot(ItemKind kind, int index);
  void Primary();
  void Enhance();
  void Sell();

  Tab Mode() const { return m_Tab; }
  int SelectedUid() const { return m_SelectedUid; }
  const std::vector<Slot>& Slots() const { return m_Slots; }

  // Dresses prefix + "selected" or "normal"; the colour when that sprite is missing.
  static void Paint(Engine::Image& image, bool selected, std::string_view prefix, Color on, Color off);
  static void PlaceLabel(LocalizedLabel* label, Vector2 anchor, Vector2 position, Vector2 size);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Progress::PlayerProfile& Profile();

  void AddHeading(Engine::RectTransform* canvas, const std::string& key, Vector2 position);
  Slot AddSlot(Engine::RectTransform* canvas, ItemKind kind, int index, Vector2 position);
  void AddRow(ItemKind kind, const std::string& id, int enhancement, bool equipped, bool selected,
              std::function<void()> onClick);
  void BuildSlots(Engine::RectTransform* canvas);
  void BuildList(Engine::RectTransform* canvas);
  void BuildDetail(Engine::RectTransform* canvas);
  Engine::Button* Action(Engine::RectTransform* panel, const std::string& name, float y, const std::string& key,
                         LocalizedLabel*& label, const std::vector<std::string>& variables);
  void ShowDetail(bool visible);
  void RedrawSlots();
  void RedrawList();
  void RedrawDetail();

  std::vector<Slot> m_Slots;
  std::unique_ptr<UiBuilder> m_Ui;
  Tab m_Tab = Tab::Bag;
  int m_SelectedUid = 0;
  ItemKind m_ShopKind = ItemKind::Staff;
  std::optional<std::string> m_ShopId;
  Engine::RectTransform* m_ListContent = nullptr;
  LocalizedLabel* m_Capacity = nullptr;
  LocalizedLabel* m_EmptyHint = nullptr;
  Engine::RectTransform* m_Detail = nullptr;
  LocalizedLabel* m_DetailName = nullptr;
  Engine::Text* m_DetailLevel = nullptr;
  // The selected item's picture; the name and level move beside it only
  // while it shows one.
  Engine::Image* m_DetailIcon = nullptr;
  LocalizedLabel* m_DetailInfo = nullptr;
  LocalizedLabel* m_DetailStats = nullptr;
  Engine::Button* m_Primary = nullptr;
  LocalizedLabel* m_PrimaryLabel = nullptr;
  Engine::Button* m_Enhance = nullptr;
  LocalizedLabel* m_EnhanceLabel = nullptr;
  Engine::Button* m_Sell = nullptr;
  LocalizedLabel* m_SellLabel = nullptr;
  LocalizedLabel* m_SelectHint = nullptr;
  // Gold marks after the buy and sale prices; null without the gold icon.
  PriceIcon* m_PrimaryPrice = nullptr;
  PriceIcon* m_SellPrice = nullptr;
  ScopedConnection m_Saved;
};

void RegisterEquipmentScreen();

}  // namespace Velmora::Ossward::UI
