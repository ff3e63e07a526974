#pragma once
// The battle screen's heads-up display: an overlay canvas of its own, built
// once in code when the battle first runs. Top bars (hero or own points,
// objective or the kingdom's points), stage label, timer, mode hint, and the
// bottom row (move arrows, summon slots, spell slots or the rally button,
// the soul and mana bars, or the destiny cards), then the hidden result
// panel as the last element. Every sprite comes from the battle's own art
// catalogue and is optional: each element has a flat look of its own.
//
// The driver calls Refresh once a frame after its step, Deny when a
// summon, cast or rally was refused for lack of soul or mana, and
// ShowResult / ShowRewards at the end of the battle. Everything the display
// animates runs on unscaled or real time, so it moves while paused.
//
// Creation: BattleHud::Create(driver, font) with the battle's driver (see
// BattleHudDriver.h for what is read from it).
// Canvas() is the display's canvas rect, handed to BattleMenus::Create
// together with Builder().

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleSimulation.h"
#include "battle_screen/BattleHudDriver.h"
#include "data/StageData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "progress/BattleRewards.h"

namespace Velmora::Ossward::Engine {
class Button;
class FontAsset;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {
class BattlefieldTouch;
class HoldButton;
class LocalizedLabel;
class UiBuilder;
}  // namespace Velmora::Ossward::UI

namespace Velmora::Ossward::Battle {

class BattleHud : public Engine::Behaviour {
 public:
  using Color = Engine::Color;
  using Vector2 = Engine::Vector2;

  static constexpr float Margin = 20;
  static constexpr float RowHeight = 160;
  static constexpr float BarHeight = 36;
  static constexpr float ArrowWidth = 140;
  static constexpr float SlotWidth = 120, SlotGap = 8;
  static constexpr float SpellWidth = 130, SpellGap = 10;
  static constexpr int StaffColumns = 3;
  static constexpr int DataSlots = Data::BattleConfig::ArmySize;
  // Slots the flat soul bar spans at least: its label and value need the room.
  static constexpr int FlatSoulSlots = 3;
  static constexpr float SlotsStartX = 330;
  static constexpr float DenySeconds = 0.35f, DenyShake = 14;
  static constexpr float CardWidth = 220, CardGap = 14;
  static constexpr float HintSeconds = 5;
  static constexpr float ResultButtonSpacing = 420, ResultButtonsY = -215;
  // The result's window, from the screen's centre: clear of the bottom row
  // and its bars (their top is 304 under the centre on a 16:9 screen and
  // never higher) and of the top bars, with the banner over its top edge.
  static constexpr Vector2 ResultWindowCentre{0, 75}, ResultWindowSize{1560, 730};
  // The lines of missions and rewards, left of the window's middle, so the
  // double-rewards offer has the right-hand side to itself.
  static constexpr float ResultColumnX = -110;
  static constexpr Vector2 ResultOfferPosition{560, -20}, ResultOfferHintPosition{560, -95};

  static constexpr Color BarBack{0, 0, 0, 0.55f};
  static constexpr Color BarTrack{0.32f, 0.30f, 0.38f, 1};
  static constexpr Color PanelBack{0.15f, 0.12f, 0.20f, 0.90f};
  static constexpr Color HeroColor{0.55f, 0.35f, 0.85f, 1};
  static constexpr Color ObjectiveColor{0.85f, 0.35f, 0.30f, 1};
  static constexpr Color SoulColor{0.40f, 0.82f, 0.72f, 1};
  static constexpr Color ManaColor{0.40f, 0.55f, 0.95f, 1};
  static constexpr Color SpellColor{0.30f, 0.42f, 0.82f, 1};
  static constexpr Color CooldownShade{0, 0, 0, 0.60f};
  static constexpr Color DarkText{0.10f, 0.08f, 0.12f, 1};
  static constexpr Color Dim{0, 0, 0, 0.65f};
  static constexpr Color DenyColor{1, 0.30f, 0.30f, 1};
  static constexpr Color Highlight{1, 0.85f, 0.40f, 1};
  // Under the stage label, the timer and the mode hint, in the flat look.
  static constexpr Color PlateColor{0.07f, 0.05f, 0.09f, 0.72f};
  static constexpr float HintPlateMinWidth = 240;

  enum class Meter { Soul = 0, Mana = 1 };

  struct SummonSlot {
    const Data::UnitData* unit = nullptr;
    Color color;
    Engine::Image* background = nullptr;
    Engine::Image* shade = nullptr;
    Engine::GameObject* selected = nullptr;
    // The flat look's dark texts, turned light while the slot is dimmed.
    std::vector<Engine::Text*> darkTexts;
  };
  struct SpellSlot {
    const Data::SpellData* spell = nullptr;
    Engine::Image* shade = nullptr;
  };
  struct CardSlot {
    Engine::GameObject* root = nullptr;
    Engine::Image* background = nullptr;
    UI::LocalizedLabel* name = nullptr;
    UI::LocalizedLabel* kind = nullptr;
    Engine::Image* portrait = nullptr;  // null in the flat look
    // The card the slot shows, so an unchanged hand costs nothing per frame.
    const Data::UnitData* shownUnit = nullptr;
    const Data::SpellData* shownSpell = nullptr;
  };

  BattleHud();
  ~BattleHud() override;

  // The driver must outlive the display (both live as long as the screen).
  static BattleHud* Create(BattleDriver& battle, const Engine::FontAsset* font);
  static BattleHud* Create(BattleDriver* battle, const Engine::FontAsset* font) { return Create(*battle, font); }

  const UI::UiBuilder& Builder() const { return *m_Ui; }
  Engine::RectTransform* Canvas() const { return m_Canvas; }
  UI::BattlefieldTouch* Battlefield() const { return m_Battlefield; }
  bool LeftHeld() const;
  bool RightHeld() const;
  // The display's sprite, from the battle's art catalogue; null without it.
  const Engine::Sprite* Ui(std::string_view spriteName) const;

  void Refresh(const BattleSimulation& simulation);
  void Deny(Meter meter);
  static float Ratio(float value, float max);

  void ShowResult(BattleResult result, bool hasNextStage, const Progress::BattleRewards& rewards, int heroLevel);
  void ShowRewards(const Progress::BattleRewards& rewards, int heroLevel);

  // Read-outs for the driver and for tests.
  const std::vector<SummonSlot>& Slots() const { return m_Slots; }
  const std::vector<SpellSlot>& Spells() const { return m_Spells; }
  const std::vector<CardSlot>& Cards() const { return m_Cards; }
  float DeniedSeconds(Meter meter) const { return meter == Meter::Soul ? m_SoulDenied : m_ManaDenied; }

 private:
  void Build();
  Engine::Image* Bar(Engine::Transform* root, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                     Color color, std::string table, std::string key, Engine::Text*& value, std::string_view sprite);
  UI::HoldButton* Arrow(Engine::Transform* root, std::string name, Vector2 position, const char* glyph);
  void AddSummonSlot(Engine::Transform* root, const Data::UnitData& unit, Vector2 position);
  void AddSpellSlot(Engine::Transform* root, int index, const Progress::EquippedStaff& staff, Vector2 position);
  void AddRallyButton(Engine::Transform* root, int mana);
  void BuildCards(Engine::Transform* root);
  Engine::Image* Plate(Engine::Transform* root, std::string name, Vector2 position, Vector2 size);
  // Sprite swapping only when the pressed sprite exists.
  void Skin(Engine::Button& button, Engine::Image& background, std::string_view normal, std::string_view pressed);
  static void ShapeLike(Engine::Image& shade, const Engine::Image& background);
  float Nudge(Engine::Image* fill, Vector2 home, Color tint, float timer);
  void RefreshCards(const BattleSimulation& simulation);

  void BuildResultPanel(Engine::Transform* root);
  UI::LocalizedLabel* ResultLine(Engine::Transform* panel, std::string name, std::string key, float fontSize, float y,
                                 Color color, const std::vector<std::string>& variables);
  Engine::Button* ResultButton(Engine::Transform* panel, std::string name, std::string key, Color color,
                               void (BattleDriver::*command)());
  Engine::Routine ResultChimes(int stars, bool levelUp);

  BattleDriver* m_Battle = nullptr;
  std::unique_ptr<UI::UiBuilder> m_Ui;
  Engine::RectTransform* m_Canvas = nullptr;
  UI::BattlefieldTouch* m_Battlefield = nullptr;

  std::vector<SummonSlot> m_Slots;
  std::vector<SpellSlot> m_Spells;
  std::vector<CardSlot> m_Cards;
  Engine::Text* m_TimeLeft = nullptr;
  Engine::Text* m_HeroValue = nullptr;
  Engine::Text* m_ObjectiveValue = nullptr;
  Engine::Text* m_SoulValue = nullptr;
  Engine::Text* m_ManaValue = nullptr;
  UI::LocalizedLabel* m_Hint = nullptr;
  Engine::Image* m_HintPlate = nullptr;
  float m_HintTimer = 0;
  // The mode the display was built for; none when there was no battle.
  std::optional<Data::StageMode> m_BuiltMode;
  Engine::Image* m_Rally = nullptr;
  Engine::Image* m_HeroHp = nullptr;
  Engine::Image* m_ObjectiveHp = nullptr;
  Engine::Image* m_Soul = nullptr;
  Engine::Image* m_Mana = nullptr;
  Vector2 m_SoulHome, m_ManaHome;
  Color m_SoulTint = SoulColor, m_ManaTint = ManaColor;
  float m_SoulDenied = 0, m_ManaDenied = 0;
  UI::HoldButton* m_Left = nullptr;
  UI::HoldButton* m_Right = nullptr;

  Engine::GameObject* m_ResultPanel = nullptr;
  Engine::Image* m_ResultWindow = nullptr;
  Engine::Image* m_ResultBanner = nullptr;
  UI::LocalizedLabel* m_ResultTitle = nullptr;
  Engine::Text* m_Stars = nullptr;
  struct MissionRow {
    Engine::Text* mark = nullptr;
    UI::LocalizedLabel* label = nullptr;
  };
  std::vector<MissionRow> m_Missions;
  UI::LocalizedLabel* m_RewardsLabel = nullptr;
  UI::LocalizedLabel* m_LevelUpLabel = nullptr;
  UI::LocalizedLabel* m_GemsLabel = nullptr;
  UI::LocalizedLabel* m_ItemsLabel = nullptr;
  Engine::Button* m_NextButton = nullptr;
  Engine::Button* m_RetryButton = nullptr;
  Engine::Button* m_ArmyButton = nullptr;
  Engine::Button* m_StagesButton = nullptr;
};

}  // namespace Velmora::Ossward::Battle
