#include "game/webgame/utils/DisplayObjectFilter.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/filters/ColorMatrixFilter.h"
#include "runtime/filters/GlowFilter.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace {

using runtime::GlowFilter;

// One tween name for every change of the glow, so a new pulse or a removal takes over
// from whatever glow tween is running on the node.
const char* const kGlowProp = "glowFilter";

std::shared_ptr<GlowFilter> glowOf(const runtime::DisplayObject& node) {
  for (const auto& f : node.filters())
    if (auto g = std::dynamic_pointer_cast<GlowFilter>(f)) return g;
  return nullptr;
}

// Filters are values to the renderer: a change is a new list holding a changed copy.
template <class Change>
void changeGlow(runtime::DisplayObject& node, Change change) {
  auto list = node.filters();
  for (auto& f : list) {
    if (auto g = std::dynamic_pointer_cast<GlowFilter>(f)) {
      auto copy = std::make_shared<GlowFilter>(*g);
      change(*copy);
      f = copy;
      node.setFilters(std::move(list));
      return;
    }
  }
}

double glowBlur(const runtime::DisplayObject& node) {
  auto g = glowOf(node);
  return g ? g->blurX() : 0;
}

void setGlowBlur(runtime::DisplayObject& node, double blur) {
  changeGlow(node, [blur](GlowFilter& g) {
    g.setBlurX(blur);
    g.setBlurY(blur);
  });
}

// One leg of the pulse; on arrival the next leg heads for the other end.
void pulse(const std::weak_ptr<runtime::DisplayObject>& weak, double to, double other, double seconds) {
  auto node = weak.lock();
  if (!node) return;
  runtime::DisplayObject* raw = node.get();
  runtime::TweenOptions opts;
  opts.onComplete = [weak, to, other] { pulse(weak, other, to, 1); };
  runtime::Tweens::value(
      node, raw, kGlowProp, [raw] { return glowBlur(*raw); }, [raw](double v) { setGlowBlur(*raw, v); }, to, seconds,
      std::move(opts));
}

}  // namespace

void DisplayObjectFilter::gray(const runtime::NodePtr& node) {
  if (!node) return;
  // Already grey: a new filter would have the node drawn and filtered again.
  const auto& now = node->filters();
  if (now.size() == 1) {
    const auto* grey = dynamic_cast<const runtime::ColorMatrixFilter*>(now.front().get());
    if (grey && grey->matrix() == GRAY_SCALE_MATRIX) return;
  }
  node->setFilters({std::make_shared<runtime::ColorMatrixFilter>(GRAY_SCALE_MATRIX)});
}

void DisplayObjectFilter::gradualGlow(const runtime::NodePtr& node, double blurLow, double blurHigh,
                                      std::uint32_t color, double alpha, double strength, bool inner) {
  if (!node) return;
  if (glowOf(*node)) {
    changeGlow(*node, [&](GlowFilter& g) {
      g.setColor(color);
      g.setAlpha(alpha);
      g.setStrength(strength);
      g.setInner(inner);
    });
  } else {
    // A new glow grows from no blur.
    auto list = node->filters();
    list.push_back(std::make_shared<GlowFilter>(color, alpha, 0, 0, strength, 1, inner));
    node->setFilters(std::move(list));
  }
  pulse(node, blurHigh, blurLow, 0.1);
}

void DisplayObjectFilter::removeGradualGlow(const runtime::NodePtr& node) {
  if (!node) return;
  runtime::Tweens::killTweensOf(node.get());
  auto glow = glowOf(*node);
  if (!glow) return;
  runtime::DisplayObject* raw = node.get();
  const double blur = glow->blurX(), alpha = glow->alpha();
  runtime::TweenOptions opts;
  std::weak_ptr<runtime::DisplayObject> weak = node;
  opts.onComplete = [weak] {
    auto n = weak.lock();
    if (!n) return;
    // Only the glow the pulse drove (the first); other glows stay.
    auto list = n->filters();
    auto it = std::find_if(list.begin(), list.end(), [](const runtime::FilterPtr& f) {
      return std::dynamic_pointer_cast<GlowFilter>(f) != nullptr;
    });
    if (it == list.end()) return;
    list.erase(it);
    n->setFilters(std::move(list));
  };
  // Fades blur and alpha together; the tweened value is the fraction faded.
  runtime::Tweens::value(
      node, raw, kGlowProp, [] { return 0.0; },
      [raw, blur, alpha](double t) {
        changeGlow(*raw, [&](GlowFilter& g) {
          g.setBlurX(blur * (1 - t));
          g.setBlurY(blur * (1 - t));
          g.setAlpha(alpha * (1 - t));
        });
      },
      1, 0.1, std::move(opts));
}

}  // namespace game
