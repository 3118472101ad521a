#pragma once
#include "runtime/display/Stage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// Draws the whole stage into an image surface at `scale` pixels per stage unit, over an
// opaque white ground (the window shows no transparency).
void paintStage(const runtime::Stage& stage, cairo_surface_t* image, double scale);

}  // namespace platform
