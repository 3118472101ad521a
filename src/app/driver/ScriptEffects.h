#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/Stage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace app::driver {

// What script commands reach outside the display tree: text fields, the local stores,
// and PNG shots. Each returns false with `reason` set when it cannot do its work.

// The text a runtime::TextField shows; fails when the node is no text field.
bool textOf(const runtime::DisplayObject& node, std::string& text, std::string& reason);

// A store value as compact JSON ("null" when the key is absent).
bool readStoreValue(const std::string& store, const std::string& key, std::string& json, std::string& reason);
bool writeStoreValue(const std::string& store, const std::string& key, const std::string& json, std::string& reason);

// Where a shot goes: an absolute path as given; a relative one under `dataDir` (the
// current folder when that is empty). Relative paths may not climb out with "..".
std::optional<std::string> resolveShotPath(const std::string& dataDir, const std::string& file, std::string& reason);

// Draws the stage at `scale` pixels per stage unit and writes it as PNG, making the
// file's folder when missing.
bool writeShot(runtime::Stage& stage, const std::string& file, double scale, std::string& reason);

// Writes an image as PNG through a new file beside it, renamed over the old one, so the
// file is whole or untouched; makes the folder when missing.
bool writePngReplacing(cairo_surface_t* image, const std::string& file, std::string& reason);

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// How many pixels expect-shot lets differ beyond its tolerance unless told: one in two
// thousand of the picture, room for a few changed edges but not for a moved or missing
// element.
long defaultDifferingPixels(int width, int height);

}  // namespace app::driver
