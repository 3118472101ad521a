#pragma once
#include <cstdint>
#include <memory>

#include "runtime/display/BitmapData.h"
#include "runtime/filters/Filter.h"

namespace runtime {

// Moves each pixel by a map: the result at (x, y) is the
// source at (x + (X - 128) * scaleX / 256, y + (Y - 128) * scaleY / 256), where X and Y are
// the map's `componentX` and `componentY` channels at (x, y) - mapPoint. Pixels the map
// does not cover stay in place. Source points outside the image follow `mode`.
//
// mapPoint is measured from the node's origin, which the renderer marks on the image as
// cairo's device offset (cairo_surface_set_device_offset); without one it is the image's
// top-left corner. Units are image pixels.
class DisplacementMapFilter : public Filter {
 public:
  // Channels, numbered as the art tools number them.
  enum Channel : unsigned { RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8 };
  enum class Mode { Wrap, Clamp, Ignore, Color };

  DisplacementMapFilter(BitmapDataPtr map = nullptr, Point mapPoint = {}, unsigned componentX = RED,
                        unsigned componentY = RED, double scaleX = 0, double scaleY = 0, Mode mode = Mode::Wrap,
                        std::uint32_t color = 0, double alpha = 0)
      : m_map(std::move(map)),
        m_mapPoint(mapPoint),
        m_componentX(componentX),
        m_componentY(componentY),
        m_scaleX(scaleX),
        m_scaleY(scaleY),
        m_mode(mode),
        m_color(color & 0xFFFFFF),
        m_alpha(alpha) {}

  const BitmapDataPtr& mapBitmap() const { return m_map; }
  void setMapBitmap(BitmapDataPtr m) { m_map = std::move(m); }
  Point mapPoint() const { return m_mapPoint; }
  void setMapPoint(Point p) { m_mapPoint = p; }
  unsigned componentX() const { return m_componentX; }
  void setComponentX(unsigned c) { m_componentX = c; }
  unsigned componentY() const { return m_componentY; }
  void setComponentY(unsigned c) { m_componentY = c; }
  double scaleX() const { return m_scaleX; }
  void setScaleX(double s) { m_scaleX = s; }
  double scaleY() const { return m_scaleY; }
  void setScaleY(double s) { m_scaleY = s; }
  Mode mode() const { return m_mode; }
  void setMode(Mode m) { m_mode = m; }
  // For Mode::Color: what a source point outside the image reads.
  std::uint32_t color() const { return m_color; }
  void setColor(std::uint32_t rgb) { m_color = rgb & 0xFFFFFF; }
  double alpha() const { return m_alpha; }
  void setAlpha(double a) { m_alpha = a; }

  // Mode names ("wrap", "clamp", "ignore", "color"); anything else is wrap.
  static Mode modeNamed(const char* name);

  double margin() const override;
  void apply(cairo_surface_t* image) const override;
  std::shared_ptr<Filter> clone() const override { return std::make_shared<DisplacementMapFilter>(*this); }

 private:
  BitmapDataPtr m_map;
  Point m_mapPoint;
  unsigned m_componentX, m_componentY;
  double m_scaleX, m_scaleY;
  Mode m_mode;
  std::uint32_t m_color;
  double m_alpha;
};

}  // namespace runtime
