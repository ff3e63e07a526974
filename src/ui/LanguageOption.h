#pragma once
// A language button: tinted (or, when it has skins, dressed) to show whether
// its language is the selected one, and on
// click (bound by the screen that places it) it saves the choice and selects
// that language, which re-tints every language button and re-renders every
// label.

#include <string>

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/localization/Locale.h"

namespace Velmora::Ossward::Engine {
class Image;
}

namespace Velmora::Ossward::Localization {

class LanguageOption : public Engine::Behaviour {
 public:
  // The authored defaults, for screens that build a button before its option.
  static constexpr Engine::Color NormalColor{0.22f, 0.18f, 0.30f, 1};
  static constexpr Engine::Color SelectedColor{0.36f, 0.27f, 0.52f, 1};

  std::string localeCode;
  Engine::Color normalColor = NormalColor;
  Engine::Color selectedColor = SelectedColor;
  // Optional skins for the two states; a state whose sprite is missing (or
  // not named) keeps the flat look in its colour.
  std::string normalSprite;
  std::string selectedSprite;

  void Refresh(const Engine::Locale* selected);
  // Ignored until the localization service has started, and for a code it
  // does not offer.
  void Select();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Image* m_Background = nullptr;
  ScopedConnection m_Subscription;
};

}  // namespace Velmora::Ossward::Localization
