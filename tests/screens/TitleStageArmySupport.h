#pragma once
// The menu test host (real content, English, in-memory profile, fake audio,
// fixed clock) with the real title, stage select and army recipes, the
// "unlock" sound, and optional fixture art. The fixture's sprites are all
// made while its folder is the content root, then the real content root
// comes back, so the screens load the real catalogues and dress with the
// fixture's pictures.

#include <filesystem>
#include <string>

#include "MenuFrameTestSupport.h"
#include "data/ArtCatalog.h"
#include "engine/core/Screens.h"
#include "engine/render/Sprite.h"
#include "screens/RegisterScreens.h"

namespace Velmora::Ossward::UI::MenuTesting {

class MenuScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    clips.push_back(std::make_unique<Engine::AudioClip>("unlock", "", 0.f));
    sounds.sounds.push_back({"unlock", clips.back().get(), 1});
    Audio::GameAudio::Instance()->SetCatalog(&sounds);
    RegisterAllScreens();
    // Battle is not under test here: a stand-in keeps the load observable.
    Engine::Screens::Register("Battle", [] { Engine::GameObject::Create("BattleStandIn"); });
  }

  // "title_stage_army_art" has every sprite these screens look up;
  // "title_stage_army_plain" only the title picture, the second chapter's map
  // and a portrait whose picture file is missing.
  void UseArt(const std::string& folder) {
    Engine::Assets::SetContentRoot(std::filesystem::path(OSSWARD_TEST_DATA_DIR) / folder);
    UiSkin::Forget();
    Engine::SpriteFiles::ClearCache();
    if (const Data::ArtCatalog* art = UiSkin::Art())
      for (const auto& entry : art->sprites) UiSkin::Sprite(entry.name);
    Engine::Assets::SetContentRoot(OSSWARD_CONTENT_DIR);
  }

  static const Engine::Sprite* Art(std::string_view name) { return UiSkin::Sprite(name); }

  Engine::Vector2 Anchored(std::string_view path) const { return host->Require(path).Rect()->AnchoredPosition(); }
  Engine::Vector2 SizeOf(std::string_view path) const { return host->Require(path).Rect()->Size(); }
  int SiblingIndex(std::string_view path) const { return host->Require(path).GetTransform().SiblingIndex(); }
};

}  // namespace Velmora::Ossward::UI::MenuTesting
