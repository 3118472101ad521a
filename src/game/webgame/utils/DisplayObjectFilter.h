#pragma once
#include <array>
#include <cstdint>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace game {

// Looks applied to nodes through filters, and bitmap effects that return a changed copy
// of a bitmap (the source is never touched). The bitmap effects work on unpremultiplied
// colour, pixel by pixel: meant for pictures made once, not for every frame.
struct DisplayObjectFilter {
  using ColorMatrix = std::array<double, 20>;
  using Kernel = std::array<double, 9>;

  static constexpr ColorMatrix GRAY_SCALE_MATRIX = {0.3086, 0.6094, 0.082, 0, 0,  //
                                                    0.3086, 0.6094, 0.082, 0, 0,  //
                                                    0.3086, 0.6094, 0.082, 0, 0,  //
                                                    0,      0,      0,     1, 0};
  static constexpr ColorMatrix DIGITAL_NEGATIVE_MATRIX = {-1, 0,  0,  0, 255,  //
                                                          0,  -1, 0,  0, 255,  //
                                                          0,  0,  -1, 0, 255,  //
                                                          0,  0,  0,  1, 1};
  static constexpr Kernel EDGE_DETECT_MATRIX = {0, -1, 0, -1, 4, -1, 0, -1, 0};
  static constexpr Kernel SHARPEN_MATRIX = {0, -1, 0, -1, 5, -1, 0, -1, 0};

  // The grey look of what cannot be had yet: the node's filters become exactly one grey
  // colour matrix. An empty filter list gives the normal look back.
  static void gray(const runtime::NodePtr& node);
  static Kernel getEmbossMatrix(double v) { return {-v, -1, 0, -1, 1, 1, 0, 1, v}; }

  // A glow that pulses without end: 0.1 s to blurHigh, then 1 s each, alternately to
  // blurLow and blurHigh. Takes over the node's glow if it has one, else adds one.
  static void gradualGlow(const runtime::NodePtr& node, double blurLow, double blurHigh, std::uint32_t color,
                          double alpha = 1, double strength = 2, bool inner = false);
  // Stops every tween of the node and fades its glow out in 0.1 s, then drops it.
  static void removeGradualGlow(const runtime::NodePtr& node);

  // Every block x block square from the top-left (cut ones at the edges included) filled
  // with the average colour of its pixels.
  static runtime::BitmapDataPtr mosaicFilter(const runtime::BitmapData& bitmap, int block = 5);
  // The node pixelated: drawn reduced by scale (held in 0.0001..1), then enlarged back.
  static runtime::BitmapDataPtr mosaicFilter2(const runtime::DisplayObject& node, double scale);
  // One random whole number in [-degree, degree - 1] per pixel added to red, green, blue.
  static runtime::BitmapDataPtr noiseFilter(const runtime::BitmapData& bitmap, int degree = 128);
  // Dark grey where red differs from the pixel one down-right by at least threshold.
  static runtime::BitmapDataPtr sketchFilter(const runtime::BitmapData& bitmap, int threshold = 5);
  // Displaced by a Perlin-noise map (base 3 x 3, one octave, seed 1, red channel).
  static runtime::BitmapDataPtr waterColorFilter(const runtime::BitmapData& bitmap, double scaleX = 5,
                                                 double scaleY = 5);
  // Displaced by a random-noise map (seed 888888).
  static runtime::BitmapDataPtr diffuseFilter(const runtime::BitmapData& bitmap, double scaleX = 5, double scaleY = 5);
  // Each pixel from the source in its direction from the centre at distance d^2 / m,
  // m the larger of centreX and centreY.
  static runtime::BitmapDataPtr spherizeFilter(const runtime::BitmapData& bitmap, double centreX, double centreY);
  // The same with the source at distance sqrt(d) * degree.
  static runtime::BitmapDataPtr pinchFilter(const runtime::BitmapData& bitmap, double centreX, double centreY,
                                            double degree = 16);
  // Brightens within radius (0: the larger of width and height) by power, fading outward.
  static runtime::BitmapDataPtr lightingFilter(const runtime::BitmapData& bitmap, double centreX, double centreY,
                                               double radius = 0, double power = 128);
  // Opaque black, with the pixels brighter than threshold cleared to transparent.
  static runtime::BitmapDataPtr thresholdFilter(const runtime::BitmapData& bitmap, int threshold = 128);
  // Each pixel the average of the fullest grey bin among its neighbours within brushSize.
  static runtime::BitmapDataPtr oilPaintingFilter(const runtime::BitmapData& bitmap, int brushSize = 1,
                                                  int coarseness = 32);
  // Grey, then toned warm and faded (red 0.94, green 0.9, blue 0.8, alpha 0.8).
  static runtime::BitmapDataPtr oldPictureFilter(const runtime::BitmapData& bitmap);

  // A copy through a colour matrix (e.g. DIGITAL_NEGATIVE_MATRIX), as the colour-matrix filter.
  static runtime::BitmapDataPtr colorMatrixFilter(const runtime::BitmapData& bitmap, const ColorMatrix& matrix);
  // A copy through a 3 x 3 kernel (EDGE_DETECT_MATRIX, SHARPEN_MATRIX, getEmbossMatrix):
  // sum / divisor + bias per colour channel, edges clamped, alpha kept.
  static runtime::BitmapDataPtr convolve(const runtime::BitmapData& bitmap, const Kernel& kernel, double divisor = 1,
                                         double bias = 0);
};

}  // namespace game
