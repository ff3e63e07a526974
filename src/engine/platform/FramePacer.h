#pragma once
// Holds a frame loop to a rate by deadlines rather than by sleeping a fixed
// time after each frame: a sleep that wakes a little late, or a sleep cut
// to whole milliseconds, is made up by the next frame, so the rate is the
// one asked for on average. A loop that falls more than a frame behind
// starts a new schedule instead of rushing frames to catch up. Free of the
// clock and of sleeping, so that it can be checked with made-up times.

namespace Velmora::Ossward::Engine {

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond = 60) { SetRate(framesPerSecond); }
  void SetRate(double framesPerSecond) { m_Period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0; }
  double Period() const { return m_Period; }

  // Called when a frame's work is done, at `now` (seconds): how long to
  // wait before the next frame may start.
  double WaitAfterFrame(double now) {
    if (!m_Started || now - m_Next > m_Period) {
      m_Started = true;
      m_Next = now;
    }
    const double wait = m_Next - now;
    m_Next += m_Period;
    return wait > 0 ? wait : 0;
  }

 private:
  double m_Period = 0;
  double m_Next = 0;  // when the frame after the next wait may start
  bool m_Started = false;
};

}  // namespace Velmora::Ossward::Engine
