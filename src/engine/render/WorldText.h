#pragma once
// Text in the world (the battle's damage and reward numbers). The size is in
// the interface's terms: a size of s has an em of s / 10 world units, so the
// battle's size 4 numbers stand 0.4 units tall. The text is laid out in a
// rect (world units) placed by its pivot at the object's origin, and joins
// the world sort like a sprite.

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/WorldRenderer.h"
#include "engine/text/TextLayout.h"

namespace Velmora::Ossward::Engine {

struct TextOutline {
  float width = 0.15f;  // fraction of the em
  Color color{0, 0, 0, 1};
};

class WorldText : public WorldRenderer {
 public:
  void SetText(std::string utf8);
  const std::string& GetText() const { return m_Text; }
  void SetFont(const FontAsset* font);
  const FontAsset* Font() const { return m_Font; }
  void SetFontSize(float size);
  float FontSize() const { return m_Size; }
  void SetBold(bool bold);
  bool Bold() const { return m_Bold; }
  void SetAlignment(TextAlign align);
  TextAlign Alignment() const { return m_Align; }
  void SetWordWrap(bool wrap);
  bool WordWrap() const { return m_Wrap; }
  void SetRectSize(Vector2 size);
  Vector2 RectSize() const { return m_RectSize; }
  void SetPivot(Vector2 pivot) { m_Pivot = pivot; }
  Vector2 Pivot() const { return m_Pivot; }
  void SetColor(Color c) { m_Color = c; }
  Color GetColor() const { return m_Color; }
  void SetOutline(std::optional<TextOutline> outline) { m_Outline = outline; }
  const std::optional<TextOutline>& Outline() const { return m_Outline; }

  // World units per em.
  float EmSize() const { return m_Size / 10.0f; }
  // The layout in world units (null without a font or a font engine).
  const TextLayoutResult* Layout();
  // The pixel size glyphs are rasterised at for this output density: the em
  // in pixels times the pop scale, so a popping number stays sharp.
  int RasterPixelSize(float pixelsPerUnit) const;

  void Emit(WorldDrawContext& ctx) override;

  static constexpr float PopScale = 1.6f;

 private:
  std::string m_Text;
  const FontAsset* m_Font = nullptr;
  float m_Size = 4;
  bool m_Bold = false, m_Wrap = false;
  TextAlign m_Align = TextAlign::Bottom;
  Vector2 m_RectSize{3, 1};
  Vector2 m_Pivot{0.5f, 0};
  Color m_Color{1, 1, 1, 1};
  std::optional<TextOutline> m_Outline;

  std::shared_ptr<const TextLayoutResult> m_Layout;
  bool m_Dirty = true;
  const TextLayouter* m_LaidOutWith = nullptr;
};

}  // namespace Velmora::Ossward::Engine
