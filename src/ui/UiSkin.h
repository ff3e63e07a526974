#pragma once
// Dresses flat-coloured interface images with sprites from the art
// catalogue. The interface is playable without any art: when a sprite is
// missing nothing changes and the caller's flat colour stays, and every
// operation says by its result whether the art was found.
//
// The catalogue is loaded once, on the first lookup of the process; a
// missing catalogue is final (no screen looks for it again).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace Velmora::Ossward::Data {
class ArtCatalog;
struct SpriteEntry;
}  // namespace Velmora::Ossward::Data

namespace Velmora::Ossward::Engine {
class Button;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class UiSkin {
 public:
  static constexpr std::string_view CatalogResource = "ArtCatalog";
  // Buttons lower than this take the "small" skin.
  static constexpr float SmallButtonHeight = 100;

  static const Data::ArtCatalog* Art();
  // Null when the catalogue or the sprite (or its image file) is missing.
  static const Engine::Sprite* Sprite(std::string_view name);

  // "ui_button_" + small|large + (primary: nothing | "_secondary") + state.
  // The size is read from the image's rect now, so skin a button after
  // sizing it. False, with nothing changed, without the normal sprite.
  static bool Button(Engine::Button& button, Engine::Image& image, bool primary);
  static std::string ButtonSkinBase(float height, bool primary);
  static bool Dress(Engine::Image& image, std::string_view spriteName, bool sliced = true, bool preserveAspect = false);
  // A picture behind everything on the canvas, covering it at its own
  // aspect; null (nothing created) without the sprite.
  static Engine::Image* Backdrop(Engine::RectTransform* canvas, std::string_view spriteName);
  // A backdrop and a title plate for a screen with an authored title.
  static void Screen(Engine::RectTransform* canvas, Engine::RectTransform* title,
                     std::string_view backdrop = "bg_menu_common");
  // A placed icon that keeps its aspect; null (nothing created) without the sprite.
  static Engine::Image* Icon(Engine::Transform* parent, std::string name, std::string_view spriteName,
                             Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size);

  // Forgets the catalogue and the sprites made from it, so that the next
  // lookup loads again (tests switching between content folders).
  static void Forget();

  // A sprite cut from a catalogue entry's image in the "art" folder (the
  // generated root's when the image is there, else the content root's; an
  // absolute image path is taken as it is); null when the
  // image cannot be read. Not cached: callers keep what they make.
  static std::shared_ptr<const Engine::Sprite> MakeSprite(const Data::SpriteEntry& entry);

 private:
  static void FitBorders(Engine::Image& image);
  static void Set(Engine::Image& image, const Engine::Sprite* sprite, bool sliced);

  static inline const Data::ArtCatalog* s_Art = nullptr;
  static inline bool s_Loaded = false;
  // Sprites made from catalogue entries, by name; a null entry remembers
  // an image that could not be read.
  static inline std::map<std::string, std::shared_ptr<const Engine::Sprite>, std::less<>> s_Sprites;
};

}  // namespace Velmora::Ossward::UI
