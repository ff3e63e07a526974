/*
 * Each poll moves out everything queued, then clears, since moved-from containers hold unspecified
 * contents.
 */
#include "engine/headless/HeadlessPlatform.h"

namespace Velmora::Ossward::Engine {

void HeadlessPlatform::PollEvents(PlatformEvents& out) {
  out = std::move(m_Queued);
  m_Queued.Clear();
}

}  // namespace Velmora::Ossward::Engine
