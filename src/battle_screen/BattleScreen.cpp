/*
 * Registers a recipe that builds the battle screen from nothing: a camera object and a second
 * object carrying the BattleController. The recipe loads the configuration, catalogs, font and art
 * and hands them to the controller through its public fields. Everything after that is the
 * controller's work.
 */
#include "battle_screen/BattleScreen.h"

#include "battle_screen/BattleController.h"
#include "data/ContentLoader.h"
#include "data/MenuCatalog.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screens.h"
#include "engine/render/Camera.h"

namespace Velmora::Ossward::Battle {

namespace {

void BuildBattleScreen() {
  namespace Assets = Engine::Assets;
  // Comes before the Assets::Load calls below, which ask for these content types.
  Data::RegisterContentTypes();
  auto* cameraObject = Engine::GameObject::Create("Main Camera");
  cameraObject->GetTransform().SetPosition({BattleCameraX, BattleCameraY, BattleCameraZ});
  cameraObject->AddComponent<Engine::Camera>()->SetOrthographicSize(BattleCameraSize);

  auto* driver = Engine::GameObject::Create("Battle");
  // Without a menu catalog the deck keeps the value the controller gave it.
  driver->AddComponent<BattleController>([](BattleController& c) {
    c.config = Assets::Load<Data::BattleConfig>(Data::ContentNames::BattleConfig);
    c.catalog = Assets::Load<Data::StageCatalog>(Data::ContentNames::StageCatalog);
    c.progression = Assets::Load<Data::ProgressionConfig>(Data::ContentNames::ProgressionConfig);
    c.heroSkills = Assets::Load<Data::HeroSkillCatalog>(Data::ContentNames::HeroSkills);
    c.items = Assets::Load<Data::ItemCatalog>(Data::ContentNames::Items);
    // The summon bar lists the units in the order they join the campaign.
    if (const Data::MenuCatalog* menu = Data::MenuCatalog::Current()) c.deck = menu->units;
    c.font = Engine::FontAsset::Load(BattleFontName);
    c.damageNumberMaterial = Engine::TextOutline{};
    c.art = Data::LoadArtCatalog();
  });
}

}  // namespace

// Passes the function without calling it, so registering creates no objects and loads no content.
void RegisterBattleScreen() { Engine::Screens::Register(BattleScreenName, BuildBattleScreen); }

}  // namespace Velmora::Ossward::Battle
