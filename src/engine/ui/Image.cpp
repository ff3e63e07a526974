/*
 * Writes the quads from ImageGeometry::Build into the draw list as one item, using the active
 * sprite's texture, or none without a sprite. The quad buffer is a member, so its memory is reused
 * between draws.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace Velmora::Ossward::Engine {

void Image::Populate(UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const Sprite* sprite = ActiveSprite();
  m_Quads.clear();
  ImageGeometry::Build(rt->CanvasRect(), rt->Pivot(), sprite, m_Shape, m_Quads);
  // Leaving before Begin means an empty fill opens no draw item.
  if (m_Quads.empty()) return;
  const Vertex c = UiDrawContext::Colored(DrawnColor());
  DrawItem& item = ctx.list.Begin(DrawItem::Kind::Sprite, sprite ? sprite->GetTexture() : nullptr, ctx.clip);
  for (const UiQuad& q : m_Quads) {
    const Vector2 mn = q.rect.Min(), mx = q.rect.Max();
    // Corners run top left, top right, bottom right, bottom left.
    ctx.list.AddQuad(item, ctx.MakeVertex({mn.x, mx.y}, {q.uvMin.x, q.uvMax.y}, c), ctx.MakeVertex(mx, q.uvMax, c),
                     ctx.MakeVertex({mx.x, mn.y}, {q.uvMax.x, q.uvMin.y}, c), ctx.MakeVertex(mn, q.uvMin, c));
  }
}

}  // namespace Velmora::Ossward::Engine
