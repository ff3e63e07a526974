#include "screens/PriceIcon.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LocalizedLabel.h"
#include "ui/UiBuilder.h"
#include "ui/UiSkin.h"

namespace Velmora::Ossward::UI {

using namespace Engine;

namespace {

bool EndsInNumber(const std::string& text) { return !text.empty() && text.back() >= '0' && text.back() <= '9'; }

}  // namespace

PriceIcon* PriceIcon::Add(LocalizedLabel& label, std::string_view sprite) {
  Engine::Text* text = label.Label();
  RectTransform* labelRect = label.Owner().Rect();
  Transform* button = labelRect ? labelRect->Parent() : nullptr;
  if (!text || !button || !UiSkin::Sprite(sprite)) return nullptr;
  // A little taller than the digits: a mark that reads as part of the price.
  const float size = text->FontSizeMax() * 1.1f;
  Image* icon = UiSkin::Icon(button, "PriceIcon", sprite, {0, 0.5f}, {0, 0}, {size, size});
  if (!icon) return nullptr;
  icon->SetRaycastTarget(false);
  auto* mark = icon->Owner().AddComponent<PriceIcon>();
  mark->m_Text = text;
  mark->m_Label = labelRect;
  mark->m_Right = labelRect->OffsetMax().x;
  mark->m_Size = size;
  mark->Place();
  return mark;
}

void PriceIcon::LateUpdate() { Place(); }

void PriceIcon::Place() {
  Engine::Text* text = m_Text.Get();
  RectTransform* label = m_Label.Get();
  RectTransform* icon = Owner().Rect();
  auto* image = Owner().GetComponent<Image>();
  if (!text || !label || !icon || !image) return;
  const bool shown = EndsInNumber(text->GetText());
  image->SetEnabled(shown);
  // While the mark shows, the label gives up its width on the right, so the
  // text and the mark after it sit centred on the button together.
  const float right = shown ? m_Right - m_Size - Gap : m_Right;
  if (label->OffsetMax().x != right) label->SetOffsetMax({right, label->OffsetMax().y});
  const TextLayoutResult& layout = text->Layout();
  if (!shown || layout.lines.empty()) return;
  const TextLine& line = layout.lines.back();
  // The label's rect in the button's frame: its left edge and its height.
  const float left = label->OffsetMin().x;
  const float height = label->LocalRect().height;
  const float middle = (label->OffsetMin().y + label->OffsetMax().y) / 2;
  // The digits stand on the baseline and reach up about 0.7 em.
  const float lineMiddle = height / 2 - (line.baseline - 0.35f * layout.fontSize);
  icon->SetAnchoredPosition({left + line.x + line.width + Gap, middle + lineMiddle});
}

}  // namespace Velmora::Ossward::UI
