#pragma once
// The currency mark of a price button: a gold or gem icon set just after the
// number its label ends with ("Sell 1,500", "Draw 1 · 30"), the two centred
// together on the button. It follows the label as its text changes (a new
// price, another language) and hides while the label ends in no number
// ("Equip", "Maximum enhancement").

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Velmora::Ossward::Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Velmora::Ossward::Engine

namespace Velmora::Ossward::UI {

class LocalizedLabel;

class PriceIcon : public Engine::Behaviour {
 public:
  static constexpr std::string_view Gold = "icon_currency_gold";
  static constexpr std::string_view Gems = "icon_currency_gem";
  // Room between the number and the mark.
  static constexpr float Gap = 8;

  // Adds the mark "PriceIcon" beside the label, a child of the label's
  // button, which must be stretched over the button. Null, with nothing
  // changed, without the sprite: the price then reads as before.
  static PriceIcon* Add(LocalizedLabel& label, std::string_view sprite);

  // Sets the mark after the label's text as it is laid out now. Called on
  // every late update; a screen that has just changed the label can call
  // it at once so the frame drawn next is already right.
  void Place();

 protected:
  void LateUpdate() override;

 private:
  // The label's text and rect, siblings of the mark under the button.
  Engine::Ref<Engine::Text> m_Text;
  Engine::Ref<Engine::RectTransform> m_Label;
  float m_Right = 0;  // the label's own right offset, without the mark
  float m_Size = 0;   // the mark's side
};

}  // namespace Velmora::Ossward::UI
