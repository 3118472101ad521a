#pragma once
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace app::driver {

// How a picture of the stage compares with its reference, pixel by pixel: a pixel
// differs when one of its channels (alpha too) is further than the tolerance from the
// reference's.
struct ShotComparison {
  bool sameSize = false;
  long differing = 0;  // pixels beyond the tolerance
  int largest = 0;     // the largest channel difference anywhere
};

// Both images are cairo image surfaces (ARGB32 or RGB24, any mix).
ShotComparison compareShots(cairo_surface_t* actual, cairo_surface_t* reference, int tolerance);

// The picture of a failed comparison: the reference, faded to a pale grey, with every
// differing pixel in red, the darker the further it is off. The caller owns it.
cairo_surface_t* differenceImage(cairo_surface_t* actual, cairo_surface_t* reference, int tolerance);

// Reads a reference PNG of the expected size. Null with `reason` set when it cannot be
// read, is no PNG, or has another size (checked from its header, before decoding).
cairo_surface_t* readReference(const std::string& file, int width, int height, std::string& reason);

}  // namespace app::driver
