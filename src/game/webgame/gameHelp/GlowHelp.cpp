/*
 * Pulses a glow by chaining tweens: leg() animates the blur to one end, and its completion calls
 * legDone(), which counts the leg and either ends the chain or starts the next leg towards the
 * other end. The object must be owned by a shared_ptr, since the completion reaches it through
 * weak_from_this().
 */
#include "game/webgame/gameHelp/GlowHelp.h"

#include "runtime/filters/GlowFilter.h"

namespace game {

namespace {

// Finds the first glow in the list, the same one setBlur changes.
std::shared_ptr<runtime::GlowFilter> glowOn(const runtime::DisplayObject& node) {
  for (const auto& f : node.filters())
    if (auto g = std::dynamic_pointer_cast<runtime::GlowFilter>(f)) return g;
  return nullptr;
}

// Filters are values to the renderer: a change is a new list with a changed copy.
void setBlur(runtime::DisplayObject& node, double blur) {
  auto list = node.filters();
  for (auto& f : list)
    if (auto g = std::dynamic_pointer_cast<runtime::GlowFilter>(f)) {
      auto copy = std::make_shared<runtime::GlowFilter>(*g);
      copy->setBlurX(blur);
      copy->setBlurY(blur);
      f = copy;
      node.setFilters(std::move(list));
      return;
    }
}

}  // namespace

void GlowHelp::glow(const runtime::NodePtr& node, int num, std::function<void()> callback) {
  // Set before gradualGlow, which leaves both untouched and starts the first leg.
  m_num = num;
  m_callback = std::move(callback);
  gradualGlow(node, 0, 10, kRed, 1, 3, false);
}

void GlowHelp::gradualGlow(const runtime::NodePtr& source, double blurMin, double blurMax, std::uint32_t color,
                           double alpha, double strength, bool inner) {
  if (!source) return;
  m_tween.kill();
  m_node = source;
  m_count = 0;
  m_blurMin = blurMin;
  m_blurMax = blurMax;
  // Replaces the node's whole filter list, not just an earlier glow.
  source->setFilters({std::make_shared<runtime::GlowFilter>(color, alpha, blurMin, blurMin, strength, 1, inner)});
  leg(blurMax, kFirstSeconds);
}

void GlowHelp::leg(double to, double seconds) {
  auto node = m_node.lock();
  if (!node) return;
  runtime::DisplayObject* raw = node.get();
  std::weak_ptr<GlowHelp> self = weak_from_this();
  runtime::TweenOptions opts;
  opts.onComplete = [self, to] {
    if (auto me = self.lock()) me->legDone(to);
  };
  // The tween lives while the node does; it stops quietly when the node goes.
  m_tween = runtime::Tweens::value(
      node, this, "glowBlur",
      [raw] {
        auto g = glowOn(*raw);
        return g ? g->blurX() : 0.0;
      },
      [raw](double v) { setBlur(*raw, v); }, to, seconds, std::move(opts));
}

void GlowHelp::legDone(double reached) {
  ++m_count;
  // With m_num 2 and blur 0 to 10 the legs end at 10, 0, 10, 0, so the fourth finishes the chain
  // at the low end. A count of 0 or less never ends it.
  if (m_num > 0 && m_count >= 2 * m_num) {
    if (!m_callback) return;  // the chain ends; the glow stays as it is
    if (auto node = m_node.lock()) node->setFilters({});
    // Moved out and cleared before the call, so a callback that starts glow() again does not lose
    // its new callback.
    auto done = std::move(m_callback);
    m_callback = nullptr;
    done();
    return;
  }
  // The sum of both ends minus the one reached gives the other: 10 + 0 - 10 = 0, then 10 + 0 - 0 =
  // 10.
  leg(m_blurMax + m_blurMin - reached, kLegSeconds);
}

void GlowHelp::dispose() {
  m_tween.kill();
  m_callback = nullptr;
  if (auto node = m_node.lock(); node && glowOn(*node)) node->setFilters({});
  m_node.reset();
}

}  // namespace game
