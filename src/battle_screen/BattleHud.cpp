/*
 * Builds the battle's on-screen display once, then updates it from the simulation on every
 * Refresh. Create sets the driver, canvas and builder before Build lays out the elements for the
 * stage's mode, so an element that belongs to another mode stays a null pointer or an empty list.
 * Refresh copies the simulation's numbers into the kept pointers and does nothing when the mode
 * differs from the built one. Input runs the other way: buttons call the driver, the arrows are
 * polled through LeftHeld and RightHeld, and a refusal arrives through Deny, which starts a timer
 * that Refresh runs down.
 */
#include "battle_screen/BattleHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/GameAudio.h"
#include "battle_screen/BattleArt.h"
#include "battle_screen/BattlefieldTouch.h"
#include "battle_screen/HoldButton.h"
#include "battle_screen/PlaceholderLook.h"
#include "common/Numeric.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiBuilder.h"

namespace Velmora::Ossward::Battle {

using namespace Engine;
using UI::LocalizedLabel;
using UI::UiBuilder;

namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color Clear{0, 0, 0, 0};

// Pivot and both anchors at the preset, then position and size, for a rect
// that was created elsewhere (the localized labels).
void Put(RectTransform* rect, Vector2 anchor, Vector2 position, Vector2 size) {
  rect->SetPlacement(RectMath::Place(anchor, position, size));
}

RectTransform* RectOf(LocalizedLabel* label) { return label->Owner().Rect(); }

// Does not clamp t: a value outside 0 to 1 would overshoot the two colours, which is why Nudge
// clamps before calling.
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Null means the mode has no hint. Build then makes neither the label nor its plate, and Refresh
// skips both.
const char* HintKey(Data::StageMode mode) {
  switch (mode) {
    case Data::StageMode::Destiny: return "mode.destiny.hint";
    case Data::StageMode::Escort: return "mode.escort.hint";
    case Data::StageMode::Graveyard: return "mode.graveyard.hint";
    default: return nullptr;
  }
}

}  // namespace

// Both are defined here rather than in the header because the header only forward-declares
// UiBuilder, and destroying the unique_ptr that holds it needs the full type.
BattleHud::BattleHud() = default;
BattleHud::~BattleHud() = default;

BattleHud* BattleHud::Create(BattleDriver& battle, const FontAsset* font) {
  RectTransform* canvas = UiBuilder::CreateCanvas("BattleHud", 0);
  auto* hud = canvas->Owner().AddComponent<BattleHud>();
  hud->m_Battle = &battle;
  hud->m_Canvas = canvas;
  hud->m_Ui = std::make_unique<UiBuilder>(font);
  // Must come last: Build reads the driver, the canvas and the builder set just above.
  hud->Build();
  return hud;
}

const Sprite* BattleHud::Ui(std::string_view spriteName) const {
  return BattleArt::Sprite(m_Battle ? m_Battle->Art() : nullptr, spriteName);
}

// The arrows are made neither in Destiny nor in Graveyard, so a null button simply reads as not
// held.
bool BattleHud::LeftHeld() const { return m_Left && m_Left->IsHeld(); }
bool BattleHud::RightHeld() const { return m_Right && m_Right->IsHeld(); }

float BattleHud::Ratio(float value, float max) {
  // The negated test catches a NaN maximum as well as zero and negative ones, so a bar without a
  // maximum reads as empty. Otherwise 30 of 120 gives 0.25, and a value above the maximum stops at
  // 1.
  if (!(max > 0)) return 0;
  return Clamp01(value / max);
}

void BattleHud::Build() {
  // 1. The battlefield layer: first, so it only gets what nothing else takes.
  RectTransform* touch = UiBuilder::Stretch(m_Canvas, "BattlefieldTouch", {0, 0}, {1, 1}, 0);
  UiBuilder::AddImage(touch->Owner(), Clear);
  m_Battlefield = touch->Owner().AddComponent<UI::BattlefieldTouch>();

  if (!m_Battle->Simulation()) {
    // No battle could be made: keep the result panel, the screen's way out,
    // and show nothing of a battle.
    Log::Warning("Battle display: no battle to show");
    BuildResultPanel(m_Canvas);
    return;
  }
  const BattleSimulation& sim = *m_Battle->Simulation();
  const Data::StageMode mode = sim.Mode();
  // Set only past the exit above. Without a battle the optional stays empty and equals no mode, so
  // Refresh returns before it touches bars that were never made.
  m_BuiltMode = mode;
  const bool graveyard = mode == Data::StageMode::Graveyard;

  // 2, 3. Top bars.
  m_HeroHp =
      Bar(m_Canvas, "HeroHp", UiBuilder::TopLeft, {20, -20}, {560, BarHeight}, HeroColor, "UI",
          graveyard ? "hud.our_points" : "hud.hero", m_HeroValue, graveyard ? "ui_bar_score_undead" : "ui_bar_hero_hp");
  // The order of the cases matters: a cart takes the bar before the objective is looked at, and
  // the case for a missing Enemy comes before the last branch, which dereferences it. That last
  // branch also switches the table, since an enemy's name lives in "Game" and not in "UI".
  std::string table = "UI", key, sprite;
  if (graveyard) {
    key = "hud.their_points";
    sprite = "ui_bar_score_kingdom";
  } else if (sim.Cart()) {
    key = "hud.cart";
    sprite = "ui_bar_escort";
  } else if (sim.Objective().Kind == CombatantKind::Base || !sim.Objective().Enemy) {
    key = "hud.enemy_base";
    sprite = "ui_bar_base_hp";
  } else {
    table = "Game";
    key = sim.Objective().Enemy->NameKey();
    sprite = "ui_bar_boss_hp";
  }
  m_ObjectiveHp = Bar(m_Canvas, "ObjectiveHp", UiBuilder::TopRight, {-20, -20}, {560, BarHeight}, ObjectiveColor, table,
                      key, m_ObjectiveValue, sprite);

  // The stage label, the timer and the hint stand over the sky: each reads on a plate.
  const bool timed = sim.TimeLeft() >= 0;
  // Made before the label and the timer so that it lies beneath them. The label spans 14 to 64
  // from the top and the timer 70 to 120, so a plate from 12 to 122 holds both, and one from 12 to
  // 66 holds the label alone.
  Plate(m_Canvas, "StagePlate", {0, -12}, {200, timed ? 110.f : 54.f});

  // 4. Stage label.
  RectTransform* stage = UiBuilder::Place(m_Canvas, "StageLabel", UiBuilder::TopCenter, {0, -14}, {300, 50});
  m_Ui->Text(stage, 40, TextAlign::Center)->SetText(sim.Stage().Label());

  // 5. Timer, only with a time limit.
  if (timed) {
    RectTransform* timer = UiBuilder::Place(m_Canvas, "TimeLeft", UiBuilder::TopCenter, {0, -70}, {300, 50});
    m_TimeLeft = m_Ui->Text(timer, 40, TextAlign::Center);
  }

  // 6. Mode hint.
  if (const char* hint = HintKey(mode)) {
    m_HintPlate = Plate(m_Canvas, "ModeHintPlate", {0, -168}, {HintPlateMinWidth, 64});
    m_Hint = m_Ui->LocalizedText(m_Canvas, "ModeHint", "UI", hint, 40, TextAlign::Center);
    Put(RectOf(m_Hint), UiBuilder::TopCenter, {0, -170}, {1400, 60});
    m_Hint->Label()->SetColor(Highlight);
    m_HintTimer = HintSeconds;
  }

  // 7. Bottom row.
  if (mode == Data::StageMode::Destiny) {
    BuildCards(m_Canvas);
  } else {
    if (!graveyard) {
      m_Left = Arrow(m_Canvas, "MoveLeft", {20, 20}, "\u25C0");
      m_Right = Arrow(m_Canvas, "MoveRight", {170, 20}, "\u25B6");
    }
    const auto deck = m_Battle->Deck();
    // The position follows the deck index, so an empty deck entry leaves a gap instead of shifting
    // later slots. Entry 2 starts at 330 + 128 * 2 = 586.
    for (std::size_t i = 0; i < deck.size(); ++i)
      if (deck[i]) AddSummonSlot(m_Canvas, *deck[i], {SlotsStartX + (SlotWidth + SlotGap) * static_cast<float>(i), 20});
    if (graveyard) {
      AddRallyButton(m_Canvas, sim.Config().graveyardRallyMana);
    } else {
      const auto staffs = m_Battle->Staffs();
      // Spell slots are laid out from the right edge, the last staff at -20. With three staffs the
      // first sits at -2 * 140 - 20 = -300. A staff without a spell leaves its place empty.
      const int n = static_cast<int>(staffs.size());
      for (int i = 0; i < n; ++i)
        if (staffs[i].spell)
          AddSpellSlot(m_Canvas, i, staffs[i], {-static_cast<float>(n - 1 - i) * (SpellWidth + SpellGap) - Margin, 20});
    }
    // The soul bar spans the summon slots, but at least a minimum number of them that depends on
    // the look. A single-unit deck in the flat look still gets 3 columns, which is 128 * 3 - 8 =
    // 376 wide.
    int columns = static_cast<int>(deck.size());
    const bool soulArt = Ui("ui_bar_soul") != nullptr;
    if (soulArt && columns < DataSlots) columns = DataSlots;
    if (!soulArt && columns < FlatSoulSlots) columns = FlatSoulSlots;
    const float soulWidth = (SlotWidth + SlotGap) * static_cast<float>(columns) - SlotGap;
    const float manaWidth = StaffColumns * SpellWidth + (StaffColumns - 1) * SpellGap;
    m_Soul = Bar(m_Canvas, "Soul", UiBuilder::BottomLeft, {SlotsStartX, 192}, {soulWidth, BarHeight}, SoulColor, "Game",
                 "resource.soul.name", m_SoulValue, "ui_bar_soul");
    m_Mana = Bar(m_Canvas, "Mana", UiBuilder::BottomRight, {-20, 192}, {manaWidth, BarHeight}, ManaColor, "Game",
                 "resource.mana.name", m_ManaValue, "ui_bar_mana");
    // The tint has to match the colour Bar gave the fill: white over a sprite, the resource's own
    // colour in the flat look. Nudge writes this tint on every refresh, so a mismatch would
    // recolour the bar even when nothing was denied.
    if (soulArt) m_SoulTint = White;
    if (Ui("ui_bar_mana")) m_ManaTint = White;
    // The fill's parent is the whole bar. Its resting place is read here, before any Nudge can
    // move it, and later offsets are measured from it so that shaking cannot drift.
    m_SoulHome = m_Soul->GetRectTransform()->ParentRect()->AnchoredPosition();
    m_ManaHome = m_Mana->GetRectTransform()->ParentRect()->AnchoredPosition();
  }

  // 8. The result panel, hidden, over everything else.
  BuildResultPanel(m_Canvas);
}

// Returns the fill image, whose fill amount Refresh sets, and hands the number's text back through
// value. The skinned look draws one sprite twice, as a dark track and as a white fill over it. It
// creates no label, so table and key matter only in the flat look.
Image* BattleHud::Bar(Transform* root, std::string name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
                      std::string table, std::string key, Text*& value, std::string_view sprite) {
  const Sprite* art = Ui(sprite);
  if (art) {
    const RectInt px = art->RectPx();
    // A skinned bar keeps the requested width and takes its height from the sprite's proportions:
    // at 560 wide, a sprite of 1120 by 100 pixels gives 50. A sprite rect without width falls back
    // to the given height, avoiding a division by zero.
    const float height = px.width > 0 ? size.x * static_cast<float>(px.height) / static_cast<float>(px.width) : size.y;
    RectTransform* bar = UiBuilder::Place(root, std::move(name), anchor, position, {size.x, height});
    Image* track = UiBuilder::AddImage(bar->Owner(), BarTrack);
    track->SetSprite(art);
    track->SetRaycastTarget(false);
    Image* fill = UiBuilder::Filled(UiBuilder::Stretch(bar, "Fill", {0, 0}, {1, 1}, 0), White, FillMethod::Horizontal);
    fill->SetSprite(art);
    value = m_Ui->Text(UiBuilder::Stretch(bar, "Value", {0, 0}, {1, 1}, 0), 26, TextAlign::Center);
    value->SetBold(true);
    return fill;
  }
  RectTransform* bar = UiBuilder::Place(root, std::move(name), anchor, position, size);
  UiBuilder::AddImage(bar->Owner(), BarBack)->SetRaycastTarget(false);
  Image* fill = UiBuilder::Filled(UiBuilder::Stretch(bar, "Fill", {0, 0}, {1, 1}, 3), color, FillMethod::Horizontal);
  LocalizedLabel* label = m_Ui->LocalizedText(bar, "Label", std::move(table), std::move(key), 26, TextAlign::Left);
  UiBuilder::Inset(RectOf(label), 12, 2);
  RectTransform* valueRect = UiBuilder::Place(bar, "Value", UiBuilder::Center, {0, 0}, {0, 0});
  UiBuilder::Inset(valueRect, 12, 2);
  value = m_Ui->Text(valueRect, 26, TextAlign::Right);
  return fill;
}

UI::HoldButton* BattleHud::Arrow(Transform* root, std::string name, Vector2 position, const char* glyph) {
  // Compared before the name is moved into Place, which may leave the string empty. The name thus
  // also picks the arrow's sprite.
  const bool left = name == "MoveLeft";
  RectTransform* arrow =
      UiBuilder::Place(root, std::move(name), UiBuilder::BottomLeft, position, {ArrowWidth, RowHeight});
  Image* image = UiBuilder::AddImage(arrow->Owner(), PanelBack);
  if (const Sprite* art = Ui(left ? "ui_btn_move_left" : "ui_btn_move_right")) {
    image->SetSprite(art);
    image->SetColor(White);
  } else {
    m_Ui->Text(UiBuilder::Stretch(arrow, "Glyph", {0, 0}, {1, 1}, 0), 64, TextAlign::Center)->SetText(glyph);
  }
  return arrow->Owner().AddComponent<UI::HoldButton>();
}

Image* BattleHud::Plate(Transform* root, std::string name, Vector2 position, Vector2 size) {
  RectTransform* plate = UiBuilder::Place(root, std::move(name), UiBuilder::TopCenter, position, size);
  Image* image = UiBuilder::AddImage(plate->Owner(), PlateColor);
  // A plate is decoration: with raycasts off, touches on it reach the battlefield layer beneath.
  image->SetRaycastTarget(false);
  if (const Sprite* art = Ui("ui_hud_plate")) {
    image->SetSprite(art);
    // Slicing keeps the sprite's borders unstretched when Refresh widens the hint's plate.
    image->SetType(ImageType::Sliced);
    image->SetColor(White);
  }
  return image;
}

// A shade over a skinned slot takes the slot's own sprite as its shape: a plain
// rectangle darkened the corners the sprite leaves round and clear.
void BattleHud::ShapeLike(Image& shade, const Image& background) {
  // Copies the background's current state once, so the background must have its sprite and aspect
  // setting before this is called.
  shade.SetSprite(background.GetSprite());
  shade.SetPreserveAspect(background.PreserveAspect());
}

// The colour goes to white so the sprite shows untinted. Without a pressed sprite the button keeps
// the transition it already had, rather than swapping to nothing while held.
void BattleHud::Skin(Button& button, Image& background, std::string_view normal, std::string_view pressed) {
  background.SetSprite(Ui(normal));
  background.SetColor(White);
  if (const Sprite* down = Ui(pressed)) {
    button.SetTransition(Selectable::Transition::SpriteSwap);
    button.Sprites() = SpriteState{Ui(normal), down, Ui(normal), nullptr};
  }
}

// The unit is kept by address, both in the click handler and in the slot, so it must outlive the
// display. The skinned and the flat branch each have to leave a shade and a marker behind, because
// Refresh uses both without a null check.
void BattleHud::AddSummonSlot(Transform* root, const Data::UnitData& unit, Vector2 position) {
  const bool art = Ui("ui_btn_summon") != nullptr;
  const Color placeholder = PlaceholderLook::ColorFor(unit.id, Team::Undead);
  const Color slotColor = art ? White : placeholder;
  RectTransform* slot =
      UiBuilder::Place(root, "Summon_" + unit.id, UiBuilder::BottomLeft, position, {SlotWidth, RowHeight});
  Image* background = UiBuilder::AddImage(slot->Owner(), slotColor);
  auto* button = slot->Owner().AddComponent<Button>();
  button->SetTargetGraphic(background);
  const Data::UnitData* clicked = &unit;
  // The click is passed on whatever the slot looks like: the dimming and the shade are display
  // only, and the driver decides whether the summon happens.
  button->OnClick.Connect([this, clicked] { m_Battle->Summon(*clicked); });

  Image* shade = nullptr;
  GameObject* marker = nullptr;
  std::vector<Text*> darkTexts;
  const std::string cost = std::to_string(unit.soulCost);
  if (art) {
    Skin(*button, *background, "ui_btn_summon", "ui_btn_summon_pressed");
    RectTransform* portraitRect = UiBuilder::Place(slot, "Portrait", UiBuilder::TopCenter, {0, -8}, {104, 104});
    Image* portrait = UiBuilder::AddImage(portraitRect->Owner(), White);
    portrait->SetPreserveAspect(true);
    portrait->SetRaycastTarget(false);
    // Without a portrait the image stays as a plain square in the unit's placeholder colour, so
    // units can still be told apart.
    if (const Sprite* face = Ui("portrait_unit_" + unit.id))
      portrait->SetSprite(face);
    else
      portrait->SetColor(placeholder);
    m_Ui->Text(UiBuilder::Stretch(slot, "Cost", {0.3f, 0.04f}, {0.95f, 0.24f}, 0), 30, TextAlign::Center)
        ->SetText(cost);
    // Created after the portrait and the cost so that it darkens them as well.
    shade =
        UiBuilder::Filled(UiBuilder::Stretch(slot, "Cooldown", {0, 0}, {1, 1}, 0), CooldownShade, FillMethod::Vertical);
    ShapeLike(*shade, *background);
    // The negative inset lets the ring reach 8 beyond the slot on every side.
    RectTransform* selected = UiBuilder::Stretch(slot, "Selected", {0, 0}, {1, 1}, -8);
    Image* ring = UiBuilder::AddImage(selected->Owner(), White);
    if (const Sprite* s = Ui("ui_summon_selected")) ring->SetSprite(s);
    ring->SetRaycastTarget(false);
    marker = &selected->Owner();
  } else {
    LocalizedLabel* name = m_Ui->LocalizedText(slot, "Name", "Game", unit.NameKey(), 26, TextAlign::Center);
    UiBuilder::Stretch(RectOf(name), {0, 0.4f}, {1, 1}, 6);
    name->Label()->SetColor(DarkText);
    name->Label()->SetWordWrap(true);
    Text* costText = m_Ui->Text(UiBuilder::Stretch(slot, "Cost", {0, 0}, {1, 0.4f}, 6), 32, TextAlign::Center);
    costText->SetText(cost);
    costText->SetColor(DarkText);
    // Filled only in the flat look. A skinned slot leaves the list empty, so Refresh has no text
    // to recolour there.
    darkTexts = {name->Label(), costText};
    shade =
        UiBuilder::Filled(UiBuilder::Stretch(slot, "Cooldown", {0, 0}, {1, 1}, 0), CooldownShade, FillMethod::Vertical);
    RectTransform* selected = UiBuilder::Place(slot, "Selected", UiBuilder::TopCenter, {0, 12}, {120, 12});
    UiBuilder::AddImage(selected->Owner(), White)->SetRaycastTarget(false);
    marker = &selected->Owner();
  }
  marker->SetActive(false);
  // slotColor is kept as the undimmed colour. Refresh derives the shown colour from it each time,
  // so the dimming never builds up.
  m_Slots.push_back({&unit, slotColor, background, shade, marker, std::move(darkTexts)});
}

// The caller must have checked that staff.spell is set. The index is the staff's place in the
// driver's list and not in m_Spells, which has no entry for staffs without a spell, so CastSpell
// has to get this one.
void BattleHud::AddSpellSlot(Transform* root, int index, const Progress::EquippedStaff& staff, Vector2 position) {
  const Data::SpellData& spell = *staff.spell;
  RectTransform* slot = UiBuilder::Place(root, "Spell_" + std::to_string(index), UiBuilder::BottomRight, position,
                                         {SpellWidth, RowHeight});
  Image* background = UiBuilder::AddImage(slot->Owner(), SpellColor);
  auto* button = slot->Owner().AddComponent<Button>();
  button->SetTargetGraphic(background);
  button->OnClick.Connect([this, index] { m_Battle->CastSpell(index); });
  const bool art = Ui("ui_btn_spell") != nullptr;
  if (art) Skin(*button, *background, "ui_btn_spell", "ui_btn_spell_pressed");

  // The staff's own icon, as the codex and the equipment show it, over its
  // name; a name too long for the slot shrinks rather than split a word.
  const Sprite* icon = art ? Ui("icon_staff_" + spell.id) : nullptr;
  LocalizedLabel* name =
      m_Ui->LocalizedText(slot, "Name", "Game", spell.NameKey(), icon ? 22.f : 28.f, TextAlign::Center);
  if (icon) {
    // Clear of the slot's inner frame line on both sides.
    RectTransform* nameRect = UiBuilder::Stretch(RectOf(name), {0, 0.25f}, {1, 0.59f}, 0);
    nameRect->SetOffsetMin({10, 3});
    nameRect->SetOffsetMax({-10, -3});
  } else
    UiBuilder::Stretch(RectOf(name), {0, art ? 0.3f : 0.4f}, {1, 1}, 10);
  name->Label()->SetWordWrap(true);
  name->Label()->SetKeepWords(true);
  if (icon) {
    // Beside the enhancement badge when there is one, centred otherwise.
    RectTransform* iconRect =
        UiBuilder::Place(slot, "Icon", UiBuilder::TopCenter, {staff.enhancement > 0 ? -14.f : 0.f, -8}, {56, 56});
    Image* image = UiBuilder::AddImage(iconRect->Owner(), White);
    image->SetSprite(icon);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
  }

  RectTransform* cost = art ? UiBuilder::Stretch(slot, "Cost", {0.3f, 0.04f}, {0.95f, 0.24f}, 0)
                            : UiBuilder::Stretch(slot, "Cost", {0, 0}, {1, 0.4f}, 6);
  m_Ui->Text(cost, 30, TextAlign::Center)->SetText(std::to_string(m_Battle->Simulation()->ManaCost(spell)));

  if (staff.enhancement > 0) {
    // The badge takes the slot's top edge; the name's first line goes under it.
    RectTransform* nameRect = RectOf(name);
    // The badge starts 2 below the slot's top and is 34 tall, so the name's upper edge moves down
    // by 36 while its right inset stays. With an icon the name already ends at 0.59 of the slot's
    // 160, about 66 below the top, and needs no move.
    if (!icon) nameRect->SetOffsetMax({nameRect->OffsetMax().x, -(2 + 34)});
    RectTransform* plus = UiBuilder::Place(slot, "Enhancement", UiBuilder::TopRight, {-4, -2}, {70, 34});
    m_Ui->Text(plus, 24, TextAlign::Right)->SetText("+" + std::to_string(staff.enhancement));
  }
  Image* shade =
      UiBuilder::Filled(UiBuilder::Stretch(slot, "Cooldown", {0, 0}, {1, 1}, 0), CooldownShade, FillMethod::Vertical);
  if (art) ShapeLike(*shade, *background);
  m_Spells.push_back({&spell, shade});
}

void BattleHud::AddRallyButton(Transform* root, int mana) {
  // As wide as three spell slots with their gaps, 3 * 130 + 2 * 10 = 410, which lines it up with
  // the mana bar above.
  RectTransform* rally = UiBuilder::Place(root, "Rally", UiBuilder::BottomRight, {-20, 20},
                                          {StaffColumns * SpellWidth + (StaffColumns - 1) * SpellGap, RowHeight});
  Image* background = UiBuilder::AddImage(rally->Owner(), SpellColor);
  auto* button = rally->Owner().AddComponent<Button>();
  button->SetTargetGraphic(background);
  button->OnClick.Connect([this] { m_Battle->Rally(); });
  const Sprite* art = Ui("ui_button_allout");
  if (art) {
    background->SetSprite(art);
    background->SetColor(White);
    background->SetPreserveAspect(true);
  }
  LocalizedLabel* name = m_Ui->LocalizedText(rally, "Name", "UI", "battle.rally", 40, TextAlign::Center);
  UiBuilder::Stretch(RectOf(name), {0, 0.4f}, {1, 1}, 6);
  m_Ui->Text(UiBuilder::Stretch(rally, "Cost", {0, 0}, {1, 0.4f}, 6), 30, TextAlign::Center)
      ->SetText(std::to_string(mana));
  m_Rally =
      UiBuilder::Filled(UiBuilder::Stretch(rally, "Shade", {0, 0}, {1, 1}, 0), CooldownShade, FillMethod::Vertical);
  if (art) ShapeLike(*m_Rally, *background);
}

// Makes a slot for the largest possible hand up front; RefreshCards then shows as many as there
// are cards. A maximum of zero or less builds none, and RefreshCards has nothing to loop over.
void BattleHud::BuildCards(Transform* root) {
  const int m = m_Battle->Simulation()->Config().destinyMaxCards;
  if (m <= 0) return;
  const float pitch = CardWidth + CardGap;
  // Centres the row on a 1920 wide layout. Four cards span 234 * 4 - 14 = 922 and start at 499.
  // Less 960 that is -461 from the middle, so the row ends at +461.
  const float start = (1920 - (pitch * static_cast<float>(m) - CardGap)) / 2;
  const bool art = Ui("ui_card_unit") != nullptr;
  for (int i = 0; i < m; ++i) {
    RectTransform* card = UiBuilder::Place(root, "Card_" + std::to_string(i), UiBuilder::BottomLeft,
                                           {start + pitch * static_cast<float>(i) - 960, 20}, {CardWidth, RowHeight});
    // Measured from the canvas's middle, so the row stays centred on a canvas wider than 1920.
    card->SetAnchorMin({0.5f, 0});
    card->SetAnchorMax({0.5f, 0});
    Image* background = UiBuilder::AddImage(card->Owner(), SpellColor);
    auto* button = card->Owner().AddComponent<Button>();
    button->SetTargetGraphic(background);
    button->OnClick.Connect([this, i] { m_Battle->PlayCard(i); });
    // The name and kind set here are stand-by texts. RefreshCards replaces them as soon as the
    // slot gets its first card.
    LocalizedLabel* name = m_Ui->LocalizedText(card, "Name", "Game", "resource.soul.name", 30, TextAlign::Center);
    UiBuilder::Stretch(RectOf(name), {0, 0.35f}, {1, 1}, 8);
    name->Label()->SetWordWrap(true);
    LocalizedLabel* kind = m_Ui->LocalizedText(card, "Kind", "UI", "battle.card_unit", 24, TextAlign::Center);
    UiBuilder::Stretch(RectOf(kind), {0, 0}, {1, 0.35f}, 6);
    Image* portrait = nullptr;
    if (art) {
      background->SetPreserveAspect(true);
      RectTransform* face = UiBuilder::Place(card, "Portrait", UiBuilder::TopCenter, {0, -14}, {110, 110});
      portrait = UiBuilder::AddImage(face->Owner(), White);
      portrait->SetPreserveAspect(true);
      portrait->SetRaycastTarget(false);
      // Replaces the stretch given above: under a portrait the name keeps just the bottom quarter.
      // The kind label is hidden further down because the card's own sprite tells a unit from a
      // staff.
      UiBuilder::Stretch(RectOf(name), {0, 0}, {1, 0.26f}, 8);
      m_Ui->Style(*name->Label(), 24, TextAlign::Center);
      name->Label()->SetWordWrap(true);
      kind->Owner().SetActive(false);
    }
    m_Cards.push_back({&card->Owner(), background, name, kind, portrait});
  }
}

void BattleHud::Deny(Meter meter) {
  if (meter == Meter::Soul) {
    Audio::GameAudio::Play("ui_error", 1);
    // Only starts the timer; the shake and the colour come from Nudge on later refreshes. A second
    // refusal during the effect restarts it at full length.
    m_SoulDenied = DenySeconds;
  } else {
    Audio::GameAudio::Play("mana_deny", 1);
    m_ManaDenied = DenySeconds;
  }
}

// Advances one bar's denial effect by a frame and returns the time left, which the caller must
// store for the next one. Halfway, at 0.175 s, a is 0.5: the bar sits 0.5 * sin(20) * 14, about
// 6.4, right of home and is half DenyColor. At zero both terms vanish, so the bar rests exactly at
// home in its tint.
float BattleHud::Nudge(Image* fill, Vector2 home, Color tint, float timer) {
  timer = timer - Time::UnscaledDeltaTime();
  if (!(timer > 0)) timer = 0;
  const float a = timer / DenySeconds;
  fill->GetRectTransform()->ParentRect()->SetAnchoredPosition({home.x + a * std::sin(40 * a) * DenyShake, home.y});
  fill->SetColor(Lerp(tint, DenyColor, Clamp(a, 0.f, 1.f)));
  return timer;
}

void BattleHud::Refresh(const BattleSimulation& simulation) {
  const Data::StageMode mode = simulation.Mode();
  // Each mode has bars and slots of its own: a battle of another mode (or
  // one handed to a display built without a battle) finds none of them.
  if (m_BuiltMode != mode) return;

  // Top bars.
  if (mode == Data::StageMode::Graveyard) {
    // Both sides race to the same goal, so the two bars share one maximum.
    const float goal = static_cast<float>(simulation.PointsToWin());
    m_HeroHp->SetFillAmount(Ratio(static_cast<float>(simulation.UndeadPoints()), goal));
    m_ObjectiveHp->SetFillAmount(Ratio(static_cast<float>(simulation.KingdomPoints()), goal));
    m_HeroValue->SetWholeNumbers("{0}/{1}", simulation.UndeadPoints(), simulation.PointsToWin());
    m_ObjectiveValue->SetWholeNumbers("{0}/{1}", simulation.KingdomPoints(), simulation.PointsToWin());
  } else {
    m_HeroHp->SetFillAmount(Ratio(simulation.Hero().Hp, simulation.Hero().MaxHp));
    const Combatant& objective = simulation.Objective();
    m_ObjectiveHp->SetFillAmount(simulation.Cart() ? simulation.CartProgress() : Ratio(objective.Hp, objective.MaxHp));
  }

  // Timer, rounded up to the whole second.
  if (m_TimeLeft) {
    const float left = simulation.TimeLeft();
    // A negative time stands for no limit, the same test Build uses to decide whether a timer is
    // made. Rounding up keeps 0:01 on show until the time is really out: 65.2 s becomes 66 and
    // reads 1:06.
    if (left >= 0) {
      // Saturating, so a limit beyond the int range never reads negative.
      const int s = TruncToInt(std::ceil(left));
      m_TimeLeft->SetWholeNumbers("{0}:{1:00}", s / 60, s % 60);
    }
  }

  // The hint counts real time, paused time included, and never comes back.
  if (m_Hint && m_HintTimer > 0) {
    m_HintTimer -= Time::UnscaledDeltaTime();
    // The refresh that takes the timer to zero or below hides both elements, and the condition
    // above then keeps this block from running again.
    m_Hint->Owner().SetActive(m_HintTimer > 0);
    m_HintPlate->Owner().SetActive(m_HintTimer > 0);
    // The plate takes the hint's own width, once its text is laid out.
    const float width = m_Hint->Label()->Layout().width;
    RectTransform* plate = m_HintPlate->GetRectTransform();
    // Leaves 32 on each side of the text: a hint 500 wide gets a plate of 564, while one of 100
    // gets the minimum of 240.
    plate->SetSizeDelta({std::max(HintPlateMinWidth, width + 64), plate->SizeDelta().y});
  }

  if (mode == Data::StageMode::Destiny) {
    RefreshCards(simulation);
    // Destiny has no soul or mana bar, so everything below would use null pointers.
    return;
  }

  const float soul = simulation.Soul();
  m_Soul->SetFillAmount(Ratio(soul, simulation.SoulMax()));
  // Maxima may be fractional (bonuses are reals): both sides are floored so
  // a full bar reads as full.
  m_SoulValue->SetWholeNumbers("{0:0}/{1:0}", FloorToInt(soul), FloorToInt(simulation.SoulMax()));
  m_Mana->SetFillAmount(Ratio(simulation.Mana(), simulation.ManaMax()));
  m_ManaValue->SetWholeNumbers("{0:0}/{1:0}", FloorToInt(simulation.Mana()), FloorToInt(simulation.ManaMax()));

  m_SoulDenied = Nudge(m_Soul, m_SoulHome, m_SoulTint, m_SoulDenied);
  m_ManaDenied = Nudge(m_Mana, m_ManaHome, m_ManaTint, m_ManaDenied);

  const bool graveyard = mode == Data::StageMode::Graveyard;
  const Data::UnitData* selected = graveyard ? m_Battle->SelectedUnit() : nullptr;
  for (const SummonSlot& slot : m_Slots) {
    slot.selected->SetActive(graveyard && selected && slot.unit == selected);
    // Shows the share of the cooldown still to run: 2 s left of 8 fills a quarter. A cooldown
    // length of zero leaves the slot clear, through Ratio.
    slot.shade->SetFillAmount(
        Ratio(simulation.SummonCooldown(*slot.unit), simulation.SummonCooldownLength(*slot.unit)));
    const bool affordable = soul >= static_cast<float>(slot.unit->soulCost);
    // Compares the exact soul, not the floored figure on the bar. An unaffordable slot goes 55% of
    // the way to black, so a channel of 0.8 drops to 0.36, and the flat look's dark texts turn
    // white to stay readable on it.
    slot.background->SetColor(affordable ? slot.color : Lerp(slot.color, {0, 0, 0, 1}, 0.55f));
    for (Text* text : slot.darkTexts) text->SetColor(affordable ? DarkText : White);
  }

  if (m_Rally)
    m_Rally->SetFillAmount(simulation.Mana() < static_cast<float>(simulation.Config().graveyardRallyMana) ? 1.f : 0.f);

  for (const SpellSlot& slot : m_Spells) {
    const bool lacksMana = simulation.Mana() < static_cast<float>(simulation.ManaCost(*slot.spell));
    // Missing mana shades the slot fully and hides any cooldown progress. The cooldown is one
    // value for all spells, so slots with enough mana show the same shade.
    slot.shade->SetFillAmount(lacksMana ? 1.f : Ratio(simulation.SpellCooldown(), simulation.Config().spellCooldown));
  }
}

void BattleHud::RefreshCards(const BattleSimulation& simulation) {
  const auto hand = simulation.Cards();
  for (std::size_t i = 0; i < m_Cards.size(); ++i) {
    CardSlot& slot = m_Cards[i];
    // Slot i mirrors card i of the hand, the same index its button passes to PlayCard. Slots past
    // the end of the hand are hidden, not destroyed.
    const bool shown = i < hand.size();
    slot.root->SetActive(shown);
    if (!shown) continue;
    const DestinyCard& card = hand[i];
    const bool unit = card.unit != nullptr;
    // A card with neither unit nor spell leaves the slot's content as it was. The lines below
    // depend on this, since they read the spell whenever there is no unit.
    if (!unit && !card.spell) continue;
    // Compares both pointers, so a change from a unit to a spell counts as a new card. They start
    // out null, which makes the first real card always fill the slot.
    if (card.unit == slot.shownUnit && card.spell == slot.shownSpell) continue;
    slot.shownUnit = card.unit;
    slot.shownSpell = card.spell;
    slot.name->text.SetReference("Game", unit ? card.unit->NameKey() : card.spell->NameKey());
    slot.kind->text.SetReference("UI", unit ? "battle.card_unit" : "battle.card_spell");
    Color nameColor = White;
    // A slot has a portrait only if BuildCards found the card art, so this test picks the skinned
    // or the flat look.
    if (slot.portrait) {
      slot.background->SetSprite(Ui(unit ? "ui_card_unit" : "ui_card_staff"));
      slot.background->SetColor(White);
      // A spell card shows its staff's icon where a unit card shows the unit.
      const Sprite* face = unit ? Ui("portrait_unit_" + card.unit->id) : Ui("icon_staff_" + card.spell->id);
      slot.portrait->SetSprite(face);
      // Hidden when the art lacks this face, and turned on again by the next card that has one.
      slot.portrait->Owner().SetActive(face != nullptr);
    } else {
      slot.background->SetColor(unit ? PlaceholderLook::ColorFor(card.unit->id, Team::Undead) : SpellColor);
      nameColor = unit ? DarkText : White;
    }
    slot.name->Label()->SetColor(nameColor);
    slot.kind->Label()->SetColor(nameColor);
  }
}

}  // namespace Velmora::Ossward::Battle
