#pragma once
#include <cstdint>
#include <memory>

#include "runtime/filters/Filter.h"

namespace runtime {

// A glow of one colour around the node's drawn shape (outer) or inward from its edges
// (inner). The shape's alpha is blurred by `quality` box passes of `blurX` by `blurY`
// pixels (three passes come close to a gaussian), multiplied by `strength` and faded by
// `alpha`. An outer glow lies under the node; an inner glow lies on it, inside its alpha.
// `knockout` drops the node itself and keeps only the glow. Blur values are fractional,
// so a tween can animate them smoothly; a blur of 1 or less leaves the shape's edge hard.
class GlowFilter : public Filter {
 public:
  explicit GlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                      double strength = 2, int quality = 1, bool inner = false, bool knockout = false)
      : m_color(color & 0xFFFFFF),
        m_alpha(alpha),
        m_blurX(blurX),
        m_blurY(blurY),
        m_strength(strength),
        m_quality(quality),
        m_inner(inner),
        m_knockout(knockout) {}

  std::uint32_t color() const { return m_color; }
  void setColor(std::uint32_t rgb) { m_color = rgb & 0xFFFFFF; }
  double alpha() const { return m_alpha; }
  void setAlpha(double a) { m_alpha = a; }
  double blurX() const { return m_blurX; }
  void setBlurX(double b) { m_blurX = b; }
  double blurY() const { return m_blurY; }
  void setBlurY(double b) { m_blurY = b; }
  double strength() const { return m_strength; }
  void setStrength(double s) { m_strength = s; }
  int quality() const { return m_quality; }
  void setQuality(int q) { m_quality = q; }
  bool inner() const { return m_inner; }
  void setInner(bool v) { m_inner = v; }
  bool knockout() const { return m_knockout; }
  void setKnockout(bool v) { m_knockout = v; }

  // An outer glow reaches as far as its blur spreads; an inner one stays inside.
  double margin() const override;
  void apply(cairo_surface_t* image) const override;
  std::shared_ptr<Filter> clone() const override { return std::make_shared<GlowFilter>(*this); }

 private:
  std::uint32_t m_color;
  double m_alpha, m_blurX, m_blurY, m_strength;
  int m_quality;
  bool m_inner, m_knockout;
};

}  // namespace runtime
