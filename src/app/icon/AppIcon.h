#pragma once
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace app {

using IconImage = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

// The program's icon, drawn from the art the clip library has loaded: the title's car in
// its cloud of foam on a rounded sky tile, `size` pixels square (ARGB32, premultiplied).
// The desktop icons of the package and the window's icon are both this drawing. Null,
// with `error` set, when the art lacks it.
IconImage drawAppIcon(int size, std::string& error);

}  // namespace app
