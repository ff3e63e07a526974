#pragma once
// The one component of the "Battle" screen that drives a battle on screen:
// it builds the simulation from the profile and the stage, builds the world
// and one view per body, forwards the player's commands, steps the
// simulation once per frame, follows the hero with the camera and, once the
// battle is decided, pays, saves and shows the result.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSimulation.h"
#include "battle_screen/BattleEffects.h"
#include "battle_screen/BattleHudDriver.h"
#include "battle_screen/BattleSounds.h"
#include "battle_screen/CombatantView.h"
#include "data/ArtCatalog.h"
#include "data/BattleConfig.h"
#include "data/HeroSkillCatalog.h"
#include "data/ItemCatalog.h"
#include "data/ProgressionConfig.h"
#include "data/StageCatalog.h"
#include "data/UnitData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "engine/text/FontAsset.h"
#include "progress/BattleRewards.h"
#include "progress/Inventory.h"
#include "progress/Loot.h"
#include "progress/PlayerProfile.h"

namespace Velmora::Ossward::Battle {

class BattleHud;
class BattleMenus;

class BattleController final : public Engine::Behaviour, public BattleDriver {
 public:
  static constexpr float GroundY = -2.2f;
  // Graveyard lanes share the band between the display's bottom row and its
  // top bars and pause button: the lowest feet line stands clear of the soul
  // bar and the highest lane's gate and tallest body under the pause button,
  // on every shape (the display keeps its height on wider screens). Lanes
  // are 1.35 apart when they fit, closer when five must share the band.
  static constexpr float LaneBottomY = -2.0f;
  static constexpr float LaneTopY = 1.85f;
  static constexpr float LaneSpacing = 1.35f;
  static constexpr float MaxStep = 0.1f;
  static constexpr float CameraLookAhead = 3.0f;
  static constexpr float CameraSmoothing = 6.0f;
  // In Destiny, world units from the view's left edge to the army's front.
  static constexpr float DestinyFrontInset = 3.0f;
  static constexpr float SpellFlashSeconds = 0.15f;
  static constexpr int SpellFlashOrder = 3500;
  static constexpr float ShotSpeed = 14.0f;
  static constexpr float EffectSeconds = 0.45f;
  static constexpr float AreaSeconds = 0.8f;
  static constexpr float PixelsPerUnit = 100;

  static constexpr Engine::Color GroundColor{0.22f, 0.18f, 0.16f, 1};
  static constexpr Engine::Color SpellFlashColor{0.55f, 0.85f, 1, 0.8f};
  static constexpr Engine::Color HealFlashColor{0.45f, 0.95f, 0.55f, 0.6f};
  static constexpr Engine::Color TargetMarkerColor{0.55f, 0.35f, 0.85f, 0.7f};
  static constexpr Engine::Color AuraColor{0.55f, 0.35f, 0.85f, 0.35f};
  static constexpr Engine::Color GoalColor{1, 0.85f, 0.4f, 0.8f};
  static constexpr Engine::Color AttackNumber{1, 1, 1, 1};
  static constexpr Engine::Color SkillNumber{1, 0.8f, 0.25f, 1};
  static constexpr Engine::Color SpellNumber{0.8f, 0.65f, 1, 1};
  static constexpr Engine::Color HurtNumber{1, 0.42f, 0.38f, 1};
  static constexpr Engine::Color HealNumber{0.5f, 1, 0.6f, 1};

  // Authored references, set by the screen recipe; the code never assigns them.
  const Data::BattleConfig* config = nullptr;
  const Data::StageCatalog* catalog = nullptr;
  const Data::ProgressionConfig* progression = nullptr;
  const Data::HeroSkillCatalog* heroSkills = nullptr;
  std::vector<const Data::UnitData*> deck;
  const Data::ItemCatalog* items = nullptr;
  const Engine::FontAsset* font = nullptr;
  std::optional<Engine::TextOutline> damageNumberMaterial;
  const Data::ArtCatalog* art = nullptr;

  // Null when the authored content was missing and no battle could be made.
  const BattleSimulation* Simulation() const override { return m_Simulation.get(); }
  // The same simulation for tests and the benchmark, which set up outcomes.
  BattleSimulation* MutableSimulation() const { return m_Simulation.get(); }
  std::span<const Data::UnitData* const> Deck() const override { return m_Deck; }
  std::span<const Progress::EquippedStaff> Staffs() const override { return m_Staffs; }
  const Data::ArtCatalog* Art() const override { return art; }
  const Data::ProgressionConfig* ProgressionSettings() const override { return progression; }
  BattleMenus* Menus() const { return m_Menus; }
  BattleHud* Hud() const { return m_Hud; }
  const Data::UnitData* SelectedUnit() const override { return m_SelectedUnit; }
  const Progress::BattleRewards& Rewards() const { return m_Rewards; }
  bool Graveyard() const;
  const Data::StageData* Stage() const { return m_Stage; }

  // Commands of the display, the result panel and the pause menu.
  void Summon(const Data::UnitData& unit) override;
  void Rally() override;
  void PlayCard(int index) override;
  void CastSpell(int index) override;
  void Retry() override;
  void PlayNextStage() override;
  void OpenStageSelect() override;
  void OpenArmy() override;
  // Battlefield touches, in screen pixels.
  void SummonInLane(Engine::Vector2 screenPosition);
  void MoveHeroTo(Engine::Vector2 screenPosition);

  // Feet line of a body: its lane's on graveyard stages, else GroundY.
  float GroundFor(const Combatant& body) const;
  // A graveyard lane's feet line and the distance between lanes, for a field of `lanes` lanes.
  static float LaneGap(int lanes);
  static float LaneY(int lane, int lanes);
  // The lane a world height picks: from a quarter gap below its feet line
  // to three quarters above it, the nearest lane beyond the ends.
  static int LaneAt(float worldY, int lanes);
  // The camera x range (min, max) for the field and the camera's view.
  Engine::Vector2 CameraRange() const;

  // Ground building and the world's sprite helpers.
  void CreateGround();
  // A graveyard lane's ground: its strip sprite tiled along the lane, the object named as the flat strip is.
  void CreateLaneStrip(const std::string& name, const Engine::Sprite& strip, float feetY, float length);
  const Engine::Sprite* Fx(std::string_view spriteName) const;
  Engine::GameObject* CreateSprite(std::string_view name, const Engine::Sprite* sprite, Engine::Vector3 position,
                                   int order);
  Engine::GameObject* CreateQuad(std::string_view name, Engine::Vector3 position, Engine::Vector2 size,
                                 Engine::Color color, int order);

  // Event presentation.
  void AddView(const Combatant& body);
  void RemoveView(const Combatant& body);
  void ShowHit(const Combatant& target, float amount, HitKind kind);
  void ShowAttack(const Combatant& attacker, const Combatant& target, Data::UnitSkill skill);
  void ShowSpell(const Data::SpellData& cast, BattleSimulation::BodyList hits);
  void Finish(CombatantView& view);
  static Engine::Color SkillColor(Data::UnitSkill skill);
  static Engine::Color SpellColor(Data::SpellKind kind);
  static float SpellShake(Data::SpellKind kind);
  // The bright tint of a spell's cast flash and lit ground.
  static Engine::Color SpellGlow(Data::SpellKind kind);
  // The stretch of field a cast reaches, in world units.
  struct SpellSpan {
    float center = 0;
    float width = 0;
  };
  SpellSpan SpellArea(const Data::SpellData& cast, BattleSimulation::BodyList hits) const;

  // Read-outs for tests and the benchmark.
  CombatantView* ViewOf(int id) const;
  const std::map<int, CombatantView*>& Views() const { return m_Views; }
  BattleEffects* Effects() const { return m_Effects; }
  Engine::Transform* World() const { return m_World; }
  Engine::GameObject* TargetMarker() const { return m_TargetMarker; }
  Engine::GameObject* AuraBand() const { return m_AuraBand; }
  BattleResult ShownResult() const { return m_ShownResult; }
  const std::vector<Progress::Drop>& Drops() const { return m_Drops; }
  // The hero input of this frame, from the display's arrows and the keys.
  float ReadHeroInput() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FollowHero(bool snap);
  // Where the camera aims: ahead of the hero, the middle of a graveyard, or
  // in Destiny (where the hero stands still) the army's front.
  float CameraAim() const;
  // The foremost living undead body's x, in world units.
  float UndeadFront() const;
  void RefreshTargetMarker();
  void EndBattle();
  void OnDoubled(const Progress::BattleRewards& doubled);
  void DenySoul();
  void DenyMana();
  std::vector<const Engine::Sprite*> BoneShards() const;
  void ShowShot(const Combatant& attacker, CombatantView& view, Engine::Vector3 at);
  bool ShowSkillArt(const Combatant& attacker, CombatantView& view, Data::UnitSkill skill, Engine::Vector3 at,
                    const Data::UnitData& unit);
  void ShowSpellArt(const Data::SpellData& cast, BattleSimulation::BodyList hits, const Engine::Sprite* sprite,
                    Engine::Vector3 heroCenter);
  void ShowSpellArea(const Data::SpellData& cast, BattleSimulation::BodyList hits, Engine::Vector3 heroCenter);
  void Flash(float centerX, float widthPixels, Engine::Color color);
  int LevelOf(const Data::UnitData& unit) const;

  std::map<int, CombatantView*> m_Views;
  std::vector<const Data::UnitData*> m_Deck;
  std::vector<Progress::Drop> m_Drops;
  std::vector<Progress::EquippedStaff> m_Staffs;
  Progress::PlayerProfile* m_Profile = nullptr;
  const Data::StageData* m_Stage = nullptr;
  BattleMenus* m_Menus = nullptr;
  Engine::Transform* m_World = nullptr;
  Engine::Camera* m_Camera = nullptr;
  BattleHud* m_Hud = nullptr;
  Engine::GameObject* m_TargetMarker = nullptr;
  Engine::GameObject* m_AuraBand = nullptr;
  BattleEffects* m_Effects = nullptr;
  Engine::Vector3 m_CameraHome;
  BattleResult m_ShownResult = BattleResult::InProgress;

  std::unique_ptr<BattleSimulation> m_Simulation;
  std::unique_ptr<BattleSounds> m_Sounds;
  const Data::UnitData* m_SelectedUnit = nullptr;
  Progress::BattleRewards m_Rewards;
};

}  // namespace Velmora::Ossward::Battle
