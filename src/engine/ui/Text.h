#pragma once
// Interface text: UTF-8, a font asset, size or auto-size between a minimum
// and a maximum, alignment, optional word wrap and bold. Layout happens in
// the layout pass (or on demand when read); setting an unchanged value does
// no work.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace Velmora::Ossward::Engine {

class Text : public Graphic {
 public:
  void SetText(std::string utf8);
  // Numbers into a format such as "{0}/{1}" or "{0}:{1:00}": each
  // placeholder takes an argument by index and an optional number format
  // ("0", "00", "N0", ...). The text is composed in a reused buffer and, like
  // SetText, changes nothing when the result is the same, so a counter
  // rewritten every frame costs no layout until its value changes.
  void SetText(std::string_view format, float arg0);
  void SetText(std::string_view format, float arg0, float arg1);
  void SetText(std::string_view format, float arg0, float arg1, float arg2);
  // The same for whole numbers, which keep every digit (a float holds only
  // 24 bits of them).
  void SetWholeNumbers(std::string_view format, std::int64_t arg0, std::int64_t arg1);
  const std::string& GetText() const { return m_Text; }
  void SetFont(const FontAsset* font);
  const FontAsset* Font() const { return m_Font; }
  void SetFontSize(float size);
  float FontSize() const { return m_Size; }
  void SetAutoSize(bool on);
  bool AutoSize() const { return m_AutoSize; }
  void SetFontSizeMin(float size);
  float FontSizeMin() const { return m_Min; }
  void SetFontSizeMax(float size);
  float FontSizeMax() const { return m_Max; }
  void SetAlignment(TextAlign a);
  TextAlign Alignment() const { return m_Align; }
  void SetWordWrap(bool on);
  bool WordWrap() const { return m_Wrap; }
  // Wrapped and auto-sized: shrink rather than break a word across lines.
  void SetKeepWords(bool on);
  bool KeepWords() const { return m_KeepWords; }
  void SetBold(bool on);
  bool Bold() const { return m_Bold; }

  // After layout (lays out now when something changed).
  float ResolvedFontSize();
  const TextLayoutResult& Layout();
  // Width and height of the unwrapped text at the set (or maximum) size.
  Vector2 PreferredSize();

  void Populate(UiDrawContext& ctx) override;

  // Called by the layout pass: lays out when dirty or when the rect changed size.
  void RefreshLayout();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Dirty();
  void SetFormatted(std::string_view format, const float* args, int count);
  void SetFormatted(std::string_view format, const std::int64_t* args, int count);
  TextLayoutRequest Request(Vector2 rectSize) const;

  std::string m_Text;
  std::string m_Scratch;
  const FontAsset* m_Font = nullptr;
  float m_Size = 14, m_Min = 10, m_Max = 40;
  bool m_AutoSize = false, m_Wrap = false, m_Bold = false, m_KeepWords = false;
  TextAlign m_Align = TextAlign::TopLeft;

  bool m_Dirty = true;
  bool m_Queued = false;
  Vector2 m_LaidOutSize{-1, -1};
  std::shared_ptr<const TextLayoutResult> m_Layout;
};

}  // namespace Velmora::Ossward::Engine
