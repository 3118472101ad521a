/*
 * Draws each shown node's content once through cairo into a picture at its final scale, then
 * builds frames by compositing those pictures with pixman. prepare() must run first: it fills the
 * item list that drawFrame() walks in order and the index that probe() looks nodes up in. Items
 * hold plain node pointers, so the listed nodes must stay alive until the next prepare().
 * Positions and alphas are read afresh for each frame, while scale and content stay as they were
 * at prepare().
 */
#include "runtime/render/PixmanFloor.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DrawContext.h"
#include "runtime/render/SvgShape.h"

namespace runtime {

// The image borrows the surface's pixels, so it is released before the surface that owns them. x0
// and y0 place the picture's corner relative to the node's origin, in frame pixels.
struct PixmanFloor::Picture {
  cairo_surface_t* surface = nullptr;
  pixman_image_t* image = nullptr;
  int x0 = 0, y0 = 0, w = 0, h = 0;
  ~Picture() {
    if (image) pixman_image_unref(image);
    if (surface) cairo_surface_destroy(surface);
  }
};

PixmanFloor::PixmanFloor(double scale, int width, int height) : m_scale(scale), m_width(width), m_height(height) {
  m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // The frame image writes straight into m_pixels, which must therefore never be resized while the
  // image lives.
  m_frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.data(), width * 4);
  for (int a = 0; a < 256; ++a) {
    // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 128 becomes 0x8080.
    pixman_color_t c{0, 0, 0, static_cast<std::uint16_t>(a * 257)};
    m_alphaMasks.push_back(pixman_image_create_solid_fill(&c));
  }
}

PixmanFloor::~PixmanFloor() {
  m_items.clear();
  m_pictures.clear();
  m_previous.clear();
  for (auto* m : m_alphaMasks) pixman_image_unref(m);
  pixman_image_unref(m_frame);
}

// Looks among this round's pictures, then the previous round's, and draws only when both miss.
// Returns null when nothing would show or a side exceeds 8192.
std::shared_ptr<PixmanFloor::Picture> PixmanFloor::pictureOf(const DisplayObject& node, double s) {
  // SVG leaves share their drawing's picture; other content is the node's own.
  PictureKey key{&node, node.contentRevision(), s};
  if (auto* svg = dynamic_cast<const SvgShape*>(&node)) {
    std::uint64_t origin = 0;
    double o = svg->origin().x * 4099 + svg->origin().y;
    std::memcpy(&origin, &o, sizeof origin);
    key = {svg->art().get(), origin, s};
  }
  auto& slot = m_pictures[key];
  if (slot) return slot;
  if (auto kept = m_previous.find(key); kept != m_previous.end()) return slot = kept->second;
  Rect cb = node.contentBounds();
  auto p = std::make_shared<Picture>();
  // One spare pixel on each side leaves room for antialiased edges. Bounds from 0.5 to 10.5 at
  // scale 2 span 1 to 21, so x0 is 0 and w is 22.
  p->x0 = static_cast<int>(std::floor(cb.x * s)) - 1;
  p->y0 = static_cast<int>(std::floor(cb.y * s)) - 1;
  p->w = static_cast<int>(std::ceil(cb.right() * s)) + 1 - p->x0;
  p->h = static_cast<int>(std::ceil(cb.bottom() * s)) + 1 - p->y0;
  if (p->w > m_width || p->h > m_height) {
    // Larger than the frame (a cover over everything): only the part the frame shows,
    // for the node where it stands now.
    const Matrix m = node.concatenatedMatrix();
    const int ox = static_cast<int>(std::lround(m.tx * m_scale)), oy = static_cast<int>(std::lround(m.ty * m_scale));
    // In picture coordinates the frame starts at -ox. With an 800 wide frame, ox 100 and a picture
    // from -1000 to 2000, the part kept runs from -100 to 700.
    const int l = std::max(p->x0, -ox), t = std::max(p->y0, -oy);
    const int r = std::min(p->x0 + p->w, m_width - ox), b = std::min(p->y0 + p->h, m_height - oy);
    p->x0 = l;
    p->y0 = t;
    p->w = r - l;
    p->h = b - t;
  }
  if (p->w <= 0 || p->h <= 0 || p->w > 8192 || p->h > 8192) return nullptr;
  p->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p->w, p->h);
  cairo_t* cr = cairo_create(p->surface);
  // Translating before scaling keeps the offset in pixels; the other way round it would be
  // multiplied by s.
  cairo_translate(cr, -p->x0, -p->y0);
  cairo_scale(cr, s, s);
  DrawContext ctx(cr, s);
  node.drawContent(ctx);
  cairo_destroy(cr);
  // Pending cairo drawing must reach memory before pixman reads the pixels directly.
  cairo_surface_flush(p->surface);
  p->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p->w, p->h,
                                      reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(p->surface)),
                                      cairo_image_surface_get_stride(p->surface));
  slot = p;
  return p;
}

void PixmanFloor::prepare(const DisplayObject& root) {
  m_items.clear();
  m_index.clear();
  // The old pictures move aside, collect() takes back those still wanted, and the final clear
  // drops the rest.
  m_previous.swap(m_pictures);
  m_pictures.clear();
  collect(root);
  m_previous.clear();
}

// Lists a parent before its children, so they composite on top of it. A hidden node or a mask
// leaves out its whole subtree.
void PixmanFloor::collect(const DisplayObject& node) {
  if (!node.visible() || node.isMask()) return;
  if (!node.contentBounds().isEmpty()) {
    Matrix m = node.concatenatedMatrix();
    // The scale is the length of the transformed x axis: a 0.6 and b 0.8 give 1, times m_scale.
    double s = std::hypot(m.a, m.b) * m_scale;
    if (s > 1e-4) {
      if (auto picture = pictureOf(node, s)) {
        // Taken before the push, so the size is the new item's index.
        m_index[&node] = m_items.size();
        m_items.push_back({&node, std::move(picture)});
      }
    }
  }
  if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&node)) {
    for (auto& child : *c->children()) collect(*child);
  }
}

void PixmanFloor::drawFrame() {
  pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  pixman_rectangle16_t all{0, 0, static_cast<std::uint16_t>(m_width), static_cast<std::uint16_t>(m_height)};
  pixman_image_fill_rectangles(PIXMAN_OP_SRC, m_frame, &white, 1, &all);
  for (const Item& it : m_items) {
    double alpha = 1;
    bool shown = true;
    // Alpha multiplies up through the ancestors, and visibility is checked again because either
    // may have changed since prepare().
    for (const DisplayObject* n = it.node; n; n = n->parent()) {
      alpha *= n->alpha();
      shown = shown && n->visible();
    }
    if (!shown || alpha <= 0) continue;
    Matrix m = it.node->concatenatedMatrix();
    int x = static_cast<int>(std::lround(m.tx * m_scale)) + it.picture->x0;
    int y = static_cast<int>(std::lround(m.ty * m_scale)) + it.picture->y0;
    int a = static_cast<int>(std::lround(alpha * 255));
    // Full alpha needs no mask. Two nested alphas of 0.5 give 0.25, which rounds to mask 64.
    pixman_image_t* mask = a >= 255 ? nullptr : m_alphaMasks[static_cast<std::size_t>(a)];
    pixman_image_composite32(PIXMAN_OP_OVER, it.picture->image, mask, m_frame, 0, 0, 0, 0, x, y, it.picture->w,
                             it.picture->h);
  }
}

// Maps the stage point into the picture by undoing the node's translation and the frame scale.
// With tx 10, m_scale 2 and x0 -1, stageX 15 lands on column 11. Nodes not listed and points
// outside the picture give false.
bool PixmanFloor::probe(const DisplayObject& leaf, double stageX, double stageY) const {
  auto found = m_index.find(&leaf);
  if (found == m_index.end()) return false;
  const Item& it = m_items[found->second];
  Matrix m = leaf.concatenatedMatrix();
  int u = static_cast<int>(std::floor((stageX - m.tx) * m_scale)) - it.picture->x0;
  int v = static_cast<int>(std::floor((stageY - m.ty) * m_scale)) - it.picture->y0;
  if (u < 0 || v < 0 || u >= it.picture->w || v >= it.picture->h) return false;
  // The stride is in bytes, so it is divided by 4 to step in 32-bit pixels.
  const std::uint32_t* row = pixman_image_get_data(it.picture->image) +
                             static_cast<std::ptrdiff_t>(v) * (pixman_image_get_stride(it.picture->image) / 4);
  // Alpha is the top byte, and even the faintest coverage counts as a hit.
  return (row[u] >> 24) != 0;
}

}  // namespace runtime
