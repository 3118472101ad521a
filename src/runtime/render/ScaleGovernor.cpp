/*
 * Trades sharpness for speed by lowering the drawing scale when frames cost too much, and
 * stretches the smaller frame to the window. For each frame, scale() comes first and record()
 * after it, because record() judges the cost against the scale last given. A decision is made once
 * per full window of costs.
 */
#include "runtime/render/ScaleGovernor.h"

#include <cairo.h>

#include <algorithm>

namespace runtime {

namespace {
constexpr double kStep = 0.25;
// Step up only with room to spare, so the choice does not flip every window.
constexpr double kHeadroom = 0.7;
}  // namespace

ScaleGovernor::ScaleGovernor(double budgetMs, int window) : m_budget(budgetMs), m_window(std::max(4, window)) {}

double ScaleGovernor::scale(double fit) {
  // Costs measured for another window size say nothing about this one. The steps already taken are
  // kept.
  if (fit != m_fit) {
    m_fit = fit;
    m_costs.clear();
  }
  double lowest = std::min(1.0, fit);
  m_last = std::max(lowest, fit - kStep * m_steps);
  return m_last;
}

void ScaleGovernor::record(double frameMs) {
  m_costs.push_back(frameMs);
  if (static_cast<int>(m_costs.size()) < m_window) return;
  std::vector<double> sorted = m_costs;
  // The median keeps a few slow frames from forcing a step down.
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  double median = sorted[sorted.size() / 2];
  m_costs.clear();
  double lowest = std::min(1.0, m_fit);
  if (median > m_budget && m_last > lowest) {
    ++m_steps;
  } else if (m_steps > 0) {
    // Cost grows with the pixel count: the square of the scale.
    double up = std::min(m_fit, m_last + kStep);
    // With a budget of 16 ms and a fit of 2, going from 1.75 back to 2 multiplies the cost by
    // about 1.31, so the median must be under about 8.6 ms to stay below 11.2.
    if (median * (up * up) / (m_last * m_last) < kHeadroom * m_budget) --m_steps;
  }
}

void stretchFrame(cairo_surface_t* frame, cairo_surface_t* window) {
  int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
  int ww = cairo_image_surface_get_width(window), wh = cairo_image_surface_get_height(window);
  if (fw <= 0 || fh <= 0) return;
  cairo_t* cr = cairo_create(window);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (fw == ww && fh == wh) {
    cairo_set_source_surface(cr, frame, 0, 0);
  } else {
    cairo_scale(cr, static_cast<double>(ww) / fw, static_cast<double>(wh) / fh);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Without padding, bilinear sampling at the borders would blend in transparent pixels.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  }
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(window);
}

}  // namespace runtime
