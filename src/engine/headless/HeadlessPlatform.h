#pragma once
// A backend with no window: the test script sets the output size, advances
// the virtual real clock and queues the next frame's events.

#include "engine/platform/IPlatform.h"

namespace Velmora::Ossward::Engine {

class HeadlessPlatform : public IPlatform {
 public:
  explicit HeadlessPlatform(Vector2Int size = {1920, 1080}) : m_Size(size) {}

  Vector2Int ScreenSize() override { return m_Size; }
  double RealSeconds() override { return m_Real; }
  void PollEvents(PlatformEvents& out) override;

  void SetScreenSize(Vector2Int size) { m_Size = size; }
  void AdvanceReal(double seconds) { m_Real += seconds > 0 ? seconds : 0; }
  // Delivered with the next frame.
  PlatformEvents& Queue() { return m_Queued; }

 private:
  Vector2Int m_Size;
  double m_Real = 0;
  PlatformEvents m_Queued;
};

}  // namespace Velmora::Ossward::Engine
