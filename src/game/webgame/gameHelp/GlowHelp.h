#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/tween/Tween.h"

namespace game {

// A glow on a node whose blur swings between two values: a quick first leg to the high
// value, then legs of a second each to the other end. glow() is the red alarm glow that
// pulses a given number of times, then clears the node's filters and calls back.
class GlowHelp : public IDispose, public std::enable_shared_from_this<GlowHelp> {
 public:
  static constexpr std::uint32_t kRed = 0xFF0000;
  static constexpr double kFirstSeconds = 0.05;
  static constexpr double kLegSeconds = 1.0;

  // Red, opacity 1, strength 3, blur 0 to 10; `num` pulses (two legs each), then the
  // filters are cleared and `callback` runs.
  void glow(const runtime::NodePtr& node, int num, std::function<void()> callback);
  // The general form. After glow() set a number of pulses the chain ends after 2 × that
  // many legs (clearing the filters only when there is a callback); called alone it
  // swings on until dispose.
  void gradualGlow(const runtime::NodePtr& source, double blurMin, double blurMax, std::uint32_t color,
                   double alpha = 1, double strength = 2, bool inner = false);
  // Stops the chain without calling back and takes the glow off the node.
  void dispose() override;
  bool running() const { return m_tween.active(); }

 private:
  void leg(double to, double seconds);
  void legDone(double reached);

  std::weak_ptr<runtime::DisplayObject> m_node;
  int m_num = 0;
  std::function<void()> m_callback;
  int m_count = 0;
  double m_blurMin = 0, m_blurMax = 0;
  runtime::TweenHandle m_tween;
};

}  // namespace game
