/*
 * Builds a grid of unit cards once, then repaints the same cards from the current profile whenever
 * a change is announced. Start lays out the backdrop, the cards and the menu frame; AddCard wires
 * a card's button to Buy, which asks Progression to unlock or upgrade and, on success, hands over
 * to MenuSave. The handler connected in OnEnable brings control back to Refresh, so Buy itself
 * redraws nothing. The prices and button states that Refresh shows are only a preview, since
 * Progression decides again at the click.
 */
#include "screens/ArmyScreen.h"

#include <algorithm>
#include <string>

#include "audio/GameAudio.h"
#include "battle/BattleTypes.h"
#include "data/ArtCatalog.h"
#include "data/BattleConfig.h"
#include "data/ContentLoader.h"
#include "data/GoalsConfig.h"
#include "data/MenuCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/UnitData.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/Goals.h"
#include "progress/PlayerProfile.h"
#include "progress/ProfileStore.h"
#include "progress/Progression.h"
#include "screens/MenuFrame.h"
#include "screens/MenuSave.h"
#include "screens/MenuWindowsClock.h"
#include "screens/PriceIcon.h"
#include "screens/TitleMenu.h"
#include "ui/LocalizedLabel.h"
#include "ui/PlaceholderColors.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;
using Progress::Progression;

ArmyScreen::ArmyScreen() = default;
ArmyScreen::~ArmyScreen() = default;

void ArmyScreen::OnEnable() {
  // A call before Start has run does no harm: m_Cards is still empty, so the loop in Refresh has
  // nothing to draw.
  m_Saved = MenuSave::OnChange([this] { Refresh(); });
}

void ArmyScreen::OnDisable() { m_Saved.Disconnect(); }

void ArmyScreen::Start() {
  m_Ui = std::make_unique<UiBuilder>(font);
  const UiBuilder& ui = *m_Ui;
  RectTransform* canvas = UiBuilder::CreateCanvas("Army", 0.5f);
  UiSkin::Backdrop(canvas, "bg_menu_common");

  // Content holding more than the army's size is refused by the checker; the grid has no room for it.
  const int n = std::min(static_cast<int>(units.size()), Data::BattleConfig::ArmySize);
  // Rounds up so that a partly filled last row counts: 7 units give (7 + 2) / 3 = 3 rows. The
  // first row's centre is then at (3 * 210 + 2 * 24) / 2 - 105 = 234, and with GridOffsetY the
  // rows lie at 214, -20 and -254.
  const int rows = (n + Columns - 1) / Columns;
  const float top =
      (static_cast<float>(rows) * CardHeight + static_cast<float>(rows - 1) * Gap) * 0.5f - CardHeight / 2;
  for (int i = 0; i < n; ++i) {
    // A null entry leaves a hole in the grid, because the position follows i and not the number of
    // cards made.
    if (!units[static_cast<std::size_t>(i)]) continue;
    const int column = i % Columns, row = i / Columns;
    // Taking away one column step puts the middle column at 0, so x is -584, 0 or 584. This
    // centres the grid only while Columns is 3.
    const Vector2 at{static_cast<float>(column) * (CardWidth + Gap) - (CardWidth + Gap),
                     top - static_cast<float>(row) * (CardHeight + Gap) + GridOffsetY};
    m_Cards.push_back(AddCard(ui, canvas, *units[static_cast<std::size_t>(i)], at));
  }

  m_Frame = MenuFrame::Create(ui, canvas, progression, MenuFrame::Tab::Army);
  Refresh();
}

ArmyScreen::Card ArmyScreen::AddCard(const UiBuilder& ui, RectTransform* canvas, const Data::UnitData& unit,
                                     Vector2 position) {
  Card card;
  card.unit = &unit;
  RectTransform* root =
      UiBuilder::Place(canvas, "Unit_" + unit.id, UiBuilder::Center, position, {CardWidth, CardHeight});
  UiSkin::Dress(*UiBuilder::AddImage(root->Owner(), CardColor), "ui_panel", true);

  RectTransform* swatch = UiBuilder::Stretch(root, "Swatch", {0, 0}, {0.2f, 1}, 20);
  card.swatch = UiBuilder::AddImage(swatch->Owner(), PlaceholderColors::ColorFor(unit.id, Battle::Team::Undead));
  // A catalogue entry whose picture cannot be read counts as no portrait.
  const Data::ArtCatalog* art = UiSkin::Art();
  // The flag set here tells Refresh whether to shade a picture or to paint the swatch in the
  // unit's own colour.
  if (art && art->Portrait(unit.id) && UiSkin::Dress(*card.swatch, "portrait_unit_" + unit.id, false, true)) {
    UiBuilder::Stretch(swatch, {0, 0}, {0.21f, 1}, 10);
    card.portrait = true;
  }

  LocalizedLabel* name = ui.LocalizedText(root, "Name", "Game", unit.NameKey(), 38, TextAlign::Left);
  UiBuilder::Stretch(name->Owner().Rect(), {0.22f, 0.6f}, {ButtonLeft, 0.95f}, 4);
  card.level = ui.LocalizedText(root, "Level", "UI", "army.level", 34, TextAlign::Left, {"level"});
  UiBuilder::Stretch(card.level->Owner().Rect(), {0.22f, 0.32f}, {ButtonLeft, 0.6f}, 4);
  card.stats = ui.LocalizedText(root, "Stats", "UI", "army.stats", 28, TextAlign::Left, {"hp", "attack"});
  UiBuilder::Stretch(card.stats->Owner().Rect(), {0.22f, 0.05f}, {ButtonLeft, 0.32f}, 4);

  RectTransform* buy = UiBuilder::Stretch(root, "BuyButton", {ButtonLeft, 0}, {1, 1}, 16);
  Image* buyImage = UiBuilder::AddImage(buy->Owner(), BuyColor);
  card.button = buy->Owner().AddComponent<Engine::Button>();
  card.button->SetTargetGraphic(buyImage);
  UiSkin::Button(*card.button, *buyImage, true);
  // The handler keeps the unit's address and not the Card, which is a local that is gone once
  // AddCard returns. The unit therefore has to outlive the button.
  const Data::UnitData* target = &unit;
  card.button->OnClick.Connect([this, target] { Buy(*target); });
  card.action = ui.LocalizedText(buy, "Label", "UI", "army.upgrade", ActionFontSize, TextAlign::Center, {"cost"});
  UiBuilder::Stretch(card.action->Owner().Rect(), {0, 0}, {1, 1}, 8);
  // The button is taller than wide: the action over its cost reads at full
  // size where one line shrank to fit the width.
  card.action->Label()->SetWordWrap(true);
  card.price = PriceIcon::Add(*card.action, PriceIcon::Gold);
  return card;
}

void ArmyScreen::Refresh() {
  const Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  for (const Card& card : m_Cards) {
    const Data::UnitData& unit = *card.unit;
    const int level = Progression::UnitLevel(profile, unit);
    const bool locked = level <= 0;

    // White leaves the portrait's own colours as they are, and the grey darkens it.
    if (card.portrait)
      card.swatch->SetColor(locked ? LockedPortrait : Color{1, 1, 1, 1});
    else
      card.swatch->SetColor(locked ? LockedTint : PlaceholderColors::ColorFor(unit.id, Battle::Team::Undead));

    card.level->text.SetReference("UI", locked ? "army.locked" : "army.level");
    card.level->SetInt("level", level);

    // A locked unit has level 0, so its card shows the figures it would have at level 1.
    const int shown = level >= 2 ? level : 1;
    card.stats->SetInt("hp", unit.HpAt(shown));
    card.stats->SetInt("attack", unit.AttackAt(shown));

    // These defaults serve the last branch: at MaxLevel or above the cost stays 0 and the button
    // stays off.
    const char* key = "army.upgrade";
    int cost = 0;
    bool affordable = false;
    if (locked) {
      key = "army.unlock";
      cost = unit.unlockGold;
      affordable = profile.gold >= cost;
    } else if (level < Data::UnitData::MaxLevel) {
      cost = unit.UpgradeCost(level);
      affordable = profile.gold >= cost;
    } else {
      key = "army.max_level";
    }
    card.action->text.SetReference("UI", key);
    card.action->SetInt("cost", cost);
    card.button->SetInteractable(level < Data::UnitData::MaxLevel && affordable);
    if (card.price) card.price->Place();
  }
}

void ArmyScreen::Buy(const Data::UnitData& unit) {
  Progress::PlayerProfile& profile = Progress::ProfileStore::Current();
  if (Progression::IsUnlocked(profile, unit)) {
    // A refusal leaves before the sound and the save, as nothing has changed.
    if (!Progression::TryUpgrade(profile, unit)) return;
    // Only upgrades count here, not unlocks. Recording before AfterChange puts the goal's progress
    // and the spent gold into the same save.
    Progress::Goals::Record(profile, Data::GoalStat::UnitUpgrades, 1, MenuNow());
  } else if (!Progression::TryUnlock(profile, unit)) {
    return;
  }
  Audio::GameAudio::Play("unlock", 1);
  // Saved or not, the cards and the frame redraw from the purchase.
  MenuSave::AfterChange();
}

void RegisterArmyScreen() {
  Screens::Register(std::string(TitleMenu::ArmyScene), [] {
    Data::RegisterContentTypes();
    // Start reads all three fields, so they are filled in by the initialiser. Without a menu
    // catalogue units stays empty and the screen shows no cards, only the frame.
    GameObject::Create("ArmyScreen")->AddComponent<ArmyScreen>([](ArmyScreen& s) {
      // The cards follow the order in which the units join the campaign.
      if (const Data::MenuCatalog* menu = Data::MenuCatalog::Current()) s.units = menu->units;
      s.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
      s.font = FontAsset::Load("Main");
    });
  });
}

}  // namespace Velmora::Ossward::UI
