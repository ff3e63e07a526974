// The codex: units, enemies, bosses and items as a grid of picture cells.
// An entry not yet unlocked, defeated or owned shows the unknown picture and
// cannot be picked; picking a known one shows it large with its stats or its
// description. Page and selection are the only state, carried in the
// rebuild's arguments.

#include <algorithm>
#include <utility>

#include "common/Numeric.h"
#include "data/ItemCatalog.h"
#include "data/MenuCatalog.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/ProfileStore.h"
#include "progress/Progression.h"
#include "screens/EquipmentScreen.h"
#include "screens/MenuWindows.h"
#include "ui/LocalizedLabel.h"
#include "ui/Popup.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

namespace {

// The position in this array is the page number: it names the tab, is passed back on its click and
// picks the branch in CodexEntries (0 units, 1 enemies, 2 bosses, anything else items). A
// reordered or added key needs that branch, and the tab loop's fixed count of four, changed with
// it.
constexpr const char* CodexTabKeys[] = {"codex.units", "codex.enemies", "codex.bosses", "codex.items"};

bool Seen(const std::vector<std::string>& seen, std::string_view id) {
  return std::find(seen.begin(), seen.end(), id) != seen.end();
}

// Enemies and bosses live in one catalogue list, so the flag decides which half is taken and null
// slots are passed over. The describe closure copies the three numbers instead of keeping the
// enemy pointer, so it can run after this loop has ended.
void AddEnemies(std::vector<MenuWindows::Entry>& out, const Data::MenuCatalog& catalog,
                const Progress::PlayerProfile& profile, bool bosses) {
  for (const Data::EnemyData* enemy : catalog.enemies) {
    if (!enemy || enemy->isBoss != bosses) continue;
    const int hp = enemy->hp;
    const int attack = enemy->attack;
    const float range = enemy->range;
    out.push_back({"codex_enemy_" + enemy->id, "Game", enemy->NameKey(), Seen(profile.seenEnemies, enemy->id),
                   [hp, attack, range](const UiBuilder& ui, RectTransform* panel) {
                     MenuWindows::Stats(ui, panel, hp, attack, range);
                   }});
  }
}

}  // namespace

// The result keeps catalogue order, and an entry's index in it is the selection number Codex
// carries through a rebuild. Entries the player does not know yet are still added, with known set
// to false, so the others do not shift when one is unlocked. A catalogue without items gives an
// empty item page.
std::vector<MenuWindows::Entry> MenuWindows::CodexEntries(const Data::MenuCatalog& catalog, int page) {
  const Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  std::vector<Entry> entries;
  if (page == 0) {
    for (const Data::UnitData* unit : catalog.units) {
      if (!unit) continue;
      // Levels below 1 are raised to 1 before the stats are looked up: a unit at level 0 shows its
      // level 1 numbers, and one at level 4 shows those of level 4.
      const int level = std::max(Progress::Progression::UnitLevel(profile, *unit), 1);
      const int hp = unit->HpAt(level);
      const int attack = unit->AttackAt(level);
      const float range = unit->range;
      entries.push_back(
          {"codex_unit_" + unit->id, "Game", unit->NameKey(), Progress::Progression::IsUnlocked(profile, *unit),
           [hp, attack, range](const UiBuilder& ui, RectTransform* panel) { Stats(ui, panel, hp, attack, range); }});
    }
  } else if (page == 1 || page == 2) {
    AddEnemies(entries, catalog, profile, page == 2);
  } else if (catalog.items) {
    for (const Data::StaffItem& staff : catalog.items->staffs) {
      // The id, name and description all come from the spell, so a staff without one has nothing
      // to show.
      if (!staff.spell) continue;
      const std::string key = staff.spell->DescriptionKey();
      const float value = EquipmentScreen::StaffDisplayValue(*staff.spell, 1);
      entries.push_back(
          {EquipmentScreen::IconName(Data::ItemKind::Staff, staff.spell->id), "Game", staff.spell->NameKey(),
           Seen(profile.seenItems, staff.spell->id),
           [key, value](const UiBuilder& ui, RectTransform* panel) { Description(ui, panel, key, value); }});
    }
    for (const Data::ArmorItem& piece : catalog.items->armor) {
      const std::string key = piece.DescriptionKey();
      const float value = EquipmentScreen::ArmorDisplayValue(piece, 0);
      entries.push_back({EquipmentScreen::IconName(Data::ItemKind::Armor, piece.id), "Game", piece.NameKey(),
                         Seen(profile.seenItems, piece.id), [key, value](const UiBuilder& ui, RectTransform* panel) {
                           Description(ui, panel, key, value);
                         }});
    }
  }
  return entries;
}

// The window never updates in place: a click on a tab or a cell closes the popup and calls this
// method again with the new page and pick. Without a menu catalogue no window opens at all. The
// click closures keep ui by reference, so the builder must outlive the popup.
void MenuWindows::Codex(const UiBuilder& ui, Transform* canvas, int page, int selected) {
  const Data::MenuCatalog* catalog = Data::MenuCatalog::Current();
  if (!catalog) return;
  Popup* popup = Popup::Open(ui, canvas, "codex.title", {1800, 940}, true);
  RectTransform* body = popup->Body();
  // The click closures hold the popup through a Ref and ask for it again when they run, so a popup
  // that is already gone is not closed a second time.
  Ref<Popup> self = popup;
  auto rebuild = [&ui, canvas, self](int toPage, int pick) {
    if (Popup* open = self.Get()) open->Close();
    Codex(ui, canvas, toPage, pick);
  };

  // A tab change passes -1 as the pick, because an index from one page would point at an unrelated
  // entry on another.
  for (int i = 0; i < 4; ++i)
    Tab(ui, body, "CodexTab_" + std::to_string(i), CodexTabKeys[i], i, i == page, [rebuild, i] { rebuild(i, -1); });

  const std::vector<Entry> entries = CodexEntries(*catalog, page);
  for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
    const Entry& entry = entries[static_cast<std::size_t>(k)];
    const bool picked = k == selected;
    // Six cells to a row, 164 units apart and 150 wide, which leaves gaps of 14. Entry 8 falls in
    // column 2 of row 1, at x 328 and y -254.
    const int row = k / 6;
    RectTransform* cell =
        UiBuilder::Place(body, "Entry_" + std::to_string(k), UiBuilder::TopLeft,
                         {static_cast<float>(k % 6) * 164, -90.f - static_cast<float>(row) * 164}, {150, 150});
    Image* image = UiBuilder::AddImage(cell->Owner(), picked ? TabSelected : RowColor);
    UiSkin::Dress(*image, picked ? "ui_listrow_selected" : "ui_slot", true);
    auto* button = cell->Owner().AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    UiSkin::Icon(cell, "Picture", entry.known ? entry.sprite : "icon_unknown", UiBuilder::Center, {0, 0}, {124, 124});
    // The detail panel below draws whatever index it is given without looking at known, so this
    // switch is what keeps a click from revealing an entry the player has not met.
    button->SetInteractable(entry.known);
    button->OnClick.Connect([rebuild, page, k] { rebuild(page, k); });
  }

  RectTransform* panel = UiBuilder::Place(body, "Detail", UiBuilder::TopRight, {0, -90}, {700, 690});
  UiSkin::Dress(*UiBuilder::AddImage(panel->Owner(), PanelColor), "ui_panel", true);
  // This catches the -1 of a tab change as well as an index past the end of the page's list, and
  // it must return before the lookup below uses the index.
  if (selected < 0 || selected >= static_cast<int>(entries.size())) {
    LocalizedLabel* hint = ui.LocalizedText(panel, "Hint", "UI", "codex.pick_hint", 32, TextAlign::Center);
    UiBuilder::Stretch(hint->Owner().Rect(), {0, 0}, {1, 1}, 40);
    hint->Label()->SetColor(Dim);
    return;
  }
  // The entry's text comes from the table it names, while the hint above comes from the UI table.
  const Entry& entry = entries[static_cast<std::size_t>(selected)];
  UiSkin::Icon(panel, "Picture", entry.sprite, UiBuilder::TopCenter, {0, -30}, {380, 380});
  LocalizedLabel* name = ui.LocalizedText(panel, "Name", entry.table, entry.nameKey, 44, TextAlign::Center);
  PlaceLabel(name, UiBuilder::TopCenter, {0, -430}, {640, 60});
  if (entry.describe) entry.describe(ui, panel);
}

// Stats and Description both start at -510 under the name, so an entry's describe closure calls
// one of them and not both.
void MenuWindows::Stats(const UiBuilder& ui, RectTransform* panel, int hp, int attack, float range) {
  // The label takes the range as a whole number, so it is rounded here; hp and attack are integers
  // already.
  const int shownRange = RoundToEven(range);
  LocalizedLabel* stats = ui.LocalizedText(panel, "Stats", "UI", "codex.stats", 32, TextAlign::Center,
                                           [hp, attack, shownRange](LocalizedLabel& l) {
                                             l.SetInt("hp", hp);
                                             l.SetInt("attack", attack);
                                             l.SetInt("range", shownRange);
                                           });
  PlaceLabel(stats, UiBuilder::TopCenter, {0, -510}, {640, 50});
}

// The key differs for each item, but the number always goes in under the name "value", so an item
// text that shows it must use that name. Wrapping and top alignment let a long text grow downwards
// from the same starting height.
void MenuWindows::Description(const UiBuilder& ui, RectTransform* panel, const std::string& key, float value) {
  LocalizedLabel* description = ui.LocalizedText(panel, "Description", "Game", key, 30, TextAlign::Top,
                                                 [value](LocalizedLabel& l) { l.SetFloat("value", value); });
  description->Label()->SetWordWrap(true);
  PlaceLabel(description, UiBuilder::TopCenter, {0, -510}, {620, 150});
}

}  // namespace Velmora::Ossward::UI
