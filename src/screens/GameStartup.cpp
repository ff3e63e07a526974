/*
 * Runs the start-up steps one after another and gives up only when the content fails to load; a
 * localization failure is logged and registration goes on.
 */
#include "screens/GameStartup.h"

#include "battle_screen/BattleScreen.h"
#include "data/ContentLoader.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "localization/LocaleSelectors.h"
#include "screens/RegisterScreens.h"

namespace Velmora::Ossward::UI {

bool StartGame(std::vector<std::string>& problems) {
  Data::RegisterContentTypes();
  // A local that is dropped on return: HeroScreen, for one, fetches its own assets by name.
  Data::GameContent content;
  if (!Data::LoadGameContent(content, problems)) return false;
  if (!Localization::StartLocalization(Engine::Assets::ContentRoot() / "localization"))
    Engine::Log::Warning("The string tables could not be read; texts show their keys");
  RegisterAllScreens();
  Battle::RegisterBattleScreen();
  return true;
}

}  // namespace Velmora::Ossward::UI
