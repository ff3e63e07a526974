/*
 * Converts the current value to plain text and appends it with the particle KoreanJosa picks,
 * writing nothing when it declines.
 */
#include "localization/JosaFormatter.h"

#include "localization/KoreanJosa.h"

namespace Velmora::Ossward::Localization {

bool JosaFormatter::TryEvaluateFormat(Engine::FormattingInfo& info) {
  if (!info.nestedFormat || info.nestedFormat->empty()) return false;
  info.output += KoreanJosa::Attach(Engine::ToPlainText(info.current), *info.nestedFormat);
  return true;
}

}  // namespace Velmora::Ossward::Localization
