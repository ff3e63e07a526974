#pragma once
// The toolkit every code-built screen is made with: one builder per screen
// (it holds the screen's font), plus static placement helpers that need no
// font. Everything is placed in units of the 1920 x 1080 reference canvas,
// x right and y up, and every element is a named object so that other code
// (and the click sounds) can find it by name. Siblings draw in creation
// order; the builder never reorders them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/ImageGeometry.h"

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

class LocalizedLabel;

class UiBuilder {
 public:
  using Vector2 = Engine::Vector2;
  using Color = Engine::Color;
  using TextAlign = Engine::TextAlign;
  // Sets a new label's variables before its first lookup.
  using Prepare = std::function<void(LocalizedLabel&)>;

  // Anchor presets, relative to the parent: (0, 0) lower left, (1, 1) upper right.
  static constexpr Vector2 BottomLeft{0, 0};
  static constexpr Vector2 BottomRight{1, 0};
  static constexpr Vector2 TopLeft{0, 1};
  static constexpr Vector2 TopRight{1, 1};
  static constexpr Vector2 TopCenter{0.5f, 1};
  static constexpr Vector2 Center{0.5f, 0.5f};

  explicit UiBuilder(const Engine::FontAsset* font) : m_Font(font) {}
  const Engine::FontAsset* Font() const { return m_Font; }

  // The one white sprite behind every solid image, made on first use.
  static const Engine::Sprite* White();

  // A screen-space overlay canvas scaled from 1920 x 1080 with the given
  // width-or-height weight, receiving pointer input.
  static Engine::RectTransform* CreateCanvas(std::string name, float matchWidthOrHeight);
  // Pivot and both anchors at `anchor`, then position and size: `position`
  // is the offset from the parent's anchor point to the same point of the
  // element.
  static Engine::RectTransform* Place(Engine::Transform* parent, std::string name, Vector2 anchor, Vector2 position,
                                      Vector2 size);
  static Engine::RectTransform* Stretch(Engine::Transform* parent, std::string name, Vector2 anchorMin,
                                        Vector2 anchorMax, float padding);
  // Covers the anchored part of the parent, shrunk by `padding` on every side.
  static Engine::RectTransform* Stretch(Engine::RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax,
                                        float padding);
  static Engine::RectTransform* Inset(Engine::RectTransform* rect, float horizontal, float vertical);

  // A simple image in the flat colour; a pointer target.
  static Engine::Image* AddImage(Engine::GameObject& go, Color color);
  // Vertical fills start empty from the top, every other method full.
  static Engine::Image* Filled(Engine::RectTransform* rect, Color color, Engine::FillMethod method);

  Engine::Text* Text(Engine::RectTransform* rect, float size, TextAlign alignment) const;
  // Built inactive; each integer variable is set to 0 before the label is
  // activated, so its first text is already formatted. The caller places
  // the label's rect.
  LocalizedLabel* LocalizedText(Engine::Transform* parent, std::string name, std::string table, std::string key,
                                float size, TextAlign alignment,
                                const std::vector<std::string>& intVariables = {}) const;
  LocalizedLabel* LocalizedText(Engine::Transform* parent, std::string name, std::string table, std::string key,
                                float size, TextAlign alignment, const Prepare& prepare) const;
  // A flat button, skinned when its art exists, with a centred "Label" that
  // fills it less 10 units on each side. No click listener is added.
  Engine::Button* Button(Engine::Transform* parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                         Color color, std::string table, std::string key, float fontSize,
                         const std::vector<std::string>& intVariables = {}) const;
  void Style(Engine::Text& text, float size, TextAlign alignment) const;

  // The primary skin goes to colours brighter than a dark grey.
  static float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
  static bool IsPrimary(Color c) { return Luminance(c) > 0.2f; }

 private:
  const Engine::FontAsset* m_Font;
  static inline std::shared_ptr<const Engine::Sprite> s_White;
};

}  // namespace Velmora::Ossward::UI
