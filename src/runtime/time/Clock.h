#pragma once
#include <cstdint>
#include <functional>

namespace runtime {

// Milliseconds since start. Virtual (headless): advanced only by the frame loop, by
// exactly 1000 / fps per frame. Real (window): read from the system's monotonic clock
// at each frame's start, so all handlers of one frame see the same time.
class Clock {
 public:
  static Clock& instance();
  double now() const { return m_now; }
  bool isVirtual() const { return m_virtual; }
  void setVirtual(bool v) { m_virtual = v; }
  // Frame loop only.
  void setNow(double ms) { m_now = ms; }
  void reset() { m_now = 0; }

 private:
  double m_now = 0;
  bool m_virtual = true;
};

// Whole milliseconds since start.
inline std::int64_t getTimer() { return static_cast<std::int64_t>(Clock::instance().now()); }

}  // namespace runtime
