/*
 * Draws a display tree by compositing prepared pixel pictures with pixman in two separate steps.
 * prepare() walks the tree once, draws with cairo whatever pictures it lacks and leaves a flat
 * list in paint order. drawFrame() then reads only that list plus each node's current position,
 * alpha and visibility. The list holds raw node pointers, so the nodes must outlive it, and a
 * changed tree needs prepare() again before drawFrame() or probe(). Pictures are shared between
 * the list and a keyed map that carries them from one prepare() to the next.
 */
#include "runtime/render/PixmanFloor.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DrawContext.h"
#include "runtime/filters/Filter.h"
#include "runtime/render/DrawPass.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SvgShape.h"

namespace runtime {

namespace {

// Content with a side longer than this gets no picture and so is not listed.
constexpr int kMaxSide = 8192;

// Gives the exact bit pattern, so that a double can go into an integer key without being rounded.
std::uint64_t bitsOf(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The product of the node's and its ancestors' alphas, or 0 when one of them is hidden.
double shownAlpha(const DisplayObject& node) {
  double alpha = 1;
  for (const DisplayObject* n = &node; n; n = n->parent()) {
    if (!n->visible()) return 0;
    alpha *= n->alpha();
  }
  return alpha;
}

// Rounds to the nearest step: 0.5 gives 127.5 and so 128, while 0.001 gives 0, which drawFrame()
// skips.
int alphaByte(double alpha) { return static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)); }

}  // namespace

// Pixel (u, v) of a picture stands at frame pixel (u + x0, v + y0) from its node's origin
// rounded to whole frame pixels (masks: from the frame's corner).
struct PixmanFloor::Picture {
  cairo_surface_t* surface = nullptr;
  pixman_image_t* image = nullptr;
  int x0 = 0, y0 = 0, w = 0, h = 0;
  // The image only borrows the surface's pixels, so it is released before the surface that owns
  // them.
  ~Picture() {
    if (image) pixman_image_unref(image);
    if (surface) cairo_surface_destroy(surface);
  }
};

PixmanFloor::PixmanFloor(double scale, int width, int height) : m_scale(scale), m_width(width), m_height(height) {
  // m_frame draws straight into this buffer, so the vector must not be resized while the image
  // exists.
  m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  m_frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_pixels.data(), width * 4);
  for (int a = 0; a < 256; ++a) {
    // Multiplying by 257 spreads a byte over 16 bits exactly: 255 becomes 65535 and 128 becomes
    // 0x8080.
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

// A miss leaves an empty slot in m_pictures, which makePicture() fills. A hit in m_previous is
// copied over, which is what saves the picture when prepare() clears the old map.
std::shared_ptr<PixmanFloor::Picture> PixmanFloor::kept(const PictureKey& key) {
  auto& slot = m_pictures[key];
  if (!slot) {
    if (auto old = m_previous.find(key); old != m_previous.end()) slot = old->second;
  }
  return slot;
}

// The picture is entered in the map before it is drawn. Its image stays null until wrapPixels(),
// so a caller has to draw, flush and wrap it before handing it on.
std::shared_ptr<PixmanFloor::Picture> PixmanFloor::makePicture(const PictureKey& key, const IntRect& at,
                                                               bool alphaOnly) {
  if (at.empty() || at.w > kMaxSide || at.h > kMaxSide) return nullptr;
  auto p = std::make_shared<Picture>();
  p->x0 = at.x;
  p->y0 = at.y;
  p->w = at.w;
  p->h = at.h;
  p->surface = cairo_image_surface_create(alphaOnly ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, p->w, p->h);
  m_pictures[key] = p;
  return p;
}

// Only the translation is used, as the scale is already in the picture. With tx 10.3, scale 2 and
// x0 -1, 20.6 rounds to 21 and the left edge is 20.
IntRect PixmanFloor::placed(const DisplayObject& node, const Picture& p) const {
  const Matrix m = node.concatenatedMatrix();
  return {static_cast<int>(std::lround(m.tx * m_scale)) + p.x0, static_cast<int>(std::lround(m.ty * m_scale)) + p.y0,
          p.w, p.h};
}

std::shared_ptr<PixmanFloor::Picture> PixmanFloor::pictureOf(const DisplayObject& node, double s) {
  Rect cb = node.contentBounds();
  // Rounded outwards with a pixel to spare on each side: bounds from 0.5 to 10.2 at scale 2 start
  // at 0 and are 22 wide.
  IntRect at{static_cast<int>(std::floor(cb.x * s)) - 1, static_cast<int>(std::floor(cb.y * s)) - 1, 0, 0};
  at.w = static_cast<int>(std::ceil(cb.right() * s)) + 1 - at.x;
  at.h = static_cast<int>(std::ceil(cb.bottom() * s)) + 1 - at.y;
  // SVG leaves share their drawing's picture; other content is the node's own.
  PictureKey key{&node, node.contentRevision(), s, 0};
  if (auto* svg = dynamic_cast<const SvgShape*>(&node)) {
    key = {svg->art().get(), bitsOf(svg->origin().x * 4099 + svg->origin().y), s, 0};
  }
  if (at.w > m_width || at.h > m_height) {
    // Larger than the frame (a cover over everything, a road tile): only the part the
    // frame shows, for this node where it stands now.
    const Matrix m = node.concatenatedMatrix();
    const int ox = static_cast<int>(std::lround(m.tx * m_scale)), oy = static_cast<int>(std::lround(m.ty * m_scale));
    // This is the frame seen from the node's rounded origin: with ox -100 and a frame 800 wide,
    // picture columns 100 to 899 remain.
    at = at.intersected({-ox, -oy, m_width, m_height});
    // The position is part of the key because a moved node shows another part. The inner cast to
    // 32 bits keeps a negative oy from overwriting the half that holds ox.
    key = {&node, node.contentRevision(), s,
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(ox)) << 32 | static_cast<std::uint32_t>(oy)};
  }
  if (auto p = kept(key)) return p;
  auto p = makePicture(key, at, false);
  if (!p) return nullptr;
  cairo_t* cr = cairo_create(p->surface);
  // x0 and y0 are in pixels, so the shift has to come before the scale.
  cairo_translate(cr, -p->x0, -p->y0);
  cairo_scale(cr, s, s);
  DrawContext ctx(cr, s);
  node.drawContent(ctx);
  cairo_destroy(cr);
  cairo_surface_flush(p->surface);
  wrapPixels(*p, PIXMAN_a8r8g8b8);
  return p;
}

std::shared_ptr<PixmanFloor::Picture> PixmanFloor::filteredPictureOf(const DisplayObject& node, double s) {
  // The whole subtree with its filters, as a still filtered subtree is composited.
  double margin = 0;
  // Margins add up, as each filter can spread what the one before it produced. Margins 3 and 4.5
  // at m_scale 2 grow the box by 16 pixels.
  for (const auto& f : node.filters())
    if (f) margin += std::max(0.0, f->margin());
  const IntRect at = IntRect::covering(Matrix::scaling(s, s).apply(node.getBounds(&node)))
                         .grown(1 + static_cast<int>(std::ceil(margin * m_scale)));
  // The last field, 1 here, keeps this apart from the node's unfiltered picture.
  const PictureKey key{&node, node.contentRevision(), s, 1};
  if (auto p = kept(key)) return p;
  auto p = makePicture(key, at, false);
  if (!p) return nullptr;
  drawWithFilters(*p, node, Matrix::scaling(s, s), PIXMAN_a8r8g8b8);
  return p;
}

std::shared_ptr<PixmanFloor::Picture> PixmanFloor::maskPictureOf(const DisplayObject& masked) {
  // The mask's coverage in frame pixels where it stands now, from the frame's corner.
  const DisplayObject& mask = *masked.mask();
  const Matrix toFrame = masked.maskToRoot().concat(Matrix::scaling(m_scale, m_scale));
  const IntRect at =
      IntRect::covering(toFrame.apply(mask.getBounds(&mask))).grown(1).intersected({0, 0, m_width, m_height});
  // The mask's revision and all six matrix values go into the key, so a mask that moves or turns
  // is drawn again.
  std::uint64_t place = mask.revision();
  for (double v : {toFrame.a, toFrame.b, toFrame.c, toFrame.d, toFrame.tx, toFrame.ty})
    place = renderdetail::hashMix(place, bitsOf(v));
  const PictureKey key{&mask, place, 0, 2};
  if (auto p = kept(key)) return p;
  auto p = makePicture(key, at, true);
  if (!p) return nullptr;
  drawWithFilters(*p, mask, toFrame, PIXMAN_a8);
  return p;
}

void PixmanFloor::wrapPixels(Picture& p, pixman_format_code_t format) {
  // No pixels are copied. Cairo's own stride is passed because its rows may be padded, as in A8
  // surfaces.
  p.image = pixman_image_create_bits(format, p.w, p.h,
                                     reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(p.surface)),
                                     cairo_image_surface_get_stride(p.surface));
}

void PixmanFloor::drawWithFilters(Picture& p, const DisplayObject& node, const Matrix& toFrame,
                                  pixman_format_code_t format) {
  // A subtree as the renderer draws it, filters and all, without its caches.
  cairo_t* cr = cairo_create(p.surface);
  RenderOptions plain;
  plain.useCache = false;
  Renderer(plain).draw(cr, node, toFrame.concat(Matrix::translation(-p.x0, -p.y0)));
  cairo_destroy(cr);
  cairo_surface_flush(p.surface);
  wrapPixels(p, format);
}

void PixmanFloor::prepare(const DisplayObject& root) {
  m_items.clear();
  m_index.clear();
  // The last pictures become the old generation. collect() takes back those it still needs through
  // kept(), and the rest are dropped afterwards.
  m_previous.swap(m_pictures);
  m_pictures.clear();
  collect(root, nullptr);
  m_previous.clear();
}

// A node is listed before its children, so that they are composited over it.
void PixmanFloor::collect(const DisplayObject& node, const std::shared_ptr<Picture>& outerMask) {
  if (!node.visible() || node.isMask()) return;
  std::shared_ptr<Picture> mask = outerMask;
  // The nearest mask counts (masks within masked content are rare in the game).
  if (node.mask()) {
    mask = maskPictureOf(node);
    if (!mask) return;  // the mask shows nothing of the frame
  }
  const Matrix m = node.concatenatedMatrix();
  // The length of the transformed x axis serves as the scale for both axes: a 3 and b 4 give 5
  // times m_scale.
  const double s = std::hypot(m.a, m.b) * m_scale;
  if (s <= 1e-4) return;
  if (!node.filters().empty()) {
    if (auto picture = filteredPictureOf(node, s)) m_items.push_back({&node, std::move(picture), mask});
    // The filtered picture already contains the children. It is not indexed either, so probe()
    // returns false for this node.
    return;
  }
  if (!node.contentBounds().isEmpty()) {
    if (auto picture = pictureOf(node, s)) {
      // Taken before the push, when the size equals the new item's position.
      m_index[&node] = m_items.size();
      m_items.push_back({&node, std::move(picture), mask});
    }
  }
  if (auto* c = node.asContainer()) {
    for (auto& child : *c->children()) collect(*child, mask);
  }
}

void PixmanFloor::drawFrame(const std::vector<IntRect>& damage) {
  m_boxes.clear();
  for (const IntRect& r : damage) m_boxes.push_back({r.x, r.y, r.right(), r.bottom()});
  if (damage.empty()) m_boxes.push_back({0, 0, m_width, m_height});
  pixman_region32_t clip;
  pixman_region32_init_rects(&clip, m_boxes.data(), static_cast<int>(m_boxes.size()));
  // Pixman copies the region, and the clip confines every composite below to the damaged boxes.
  pixman_image_set_clip_region32(m_frame, &clip);
  pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, m_frame, &white, static_cast<int>(m_boxes.size()), m_boxes.data());
  for (const Item& it : m_items) {
    const int a = alphaByte(shownAlpha(*it.node));
    if (a <= 0) continue;
    const IntRect at = placed(*it.node, *it.picture);
    pixman_image_t* mask = a >= 255 ? nullptr : m_alphaMasks[static_cast<std::size_t>(a)];
    int mx = 0, my = 0;
    if (it.mask) {
      // Through the mask's coverage; the alpha is left out (pixman takes one mask).
      mask = it.mask->image;
      // The offset into the mask for the picture's corner: at.x 50 and a mask starting at 30 give
      // 20. Beyond the mask's edges pixman reads transparent, so nothing is drawn there.
      mx = at.x - it.mask->x0;
      my = at.y - it.mask->y0;
    }
    pixman_image_composite32(PIXMAN_OP_OVER, it.picture->image, mask, m_frame, 0, 0, mx, my, at.x, at.y, at.w, at.h);
  }
  pixman_image_set_clip_region32(m_frame, nullptr);
  pixman_region32_fini(&clip);
}

// Tests the picture's own pixels only; the node's mask and alpha play no part.
bool PixmanFloor::probe(const DisplayObject& leaf, double stageX, double stageY) const {
  auto found = m_index.find(&leaf);
  if (found == m_index.end()) return false;
  const Item& it = m_items[found->second];
  Matrix m = leaf.concatenatedMatrix();
  // With stageX 12.4, tx 10, scale 2 and x0 -1, 4.8 is floored to 4 and u is 5.
  int u = static_cast<int>(std::floor((stageX - m.tx) * m_scale)) - it.picture->x0;
  int v = static_cast<int>(std::floor((stageY - m.ty) * m_scale)) - it.picture->y0;
  if (u < 0 || v < 0 || u >= it.picture->w || v >= it.picture->h) return false;
  // Pixman gives the stride in bytes, while the row pointer steps in 4-byte pixels.
  const std::uint32_t* row = pixman_image_get_data(it.picture->image) +
                             static_cast<std::ptrdiff_t>(v) * (pixman_image_get_stride(it.picture->image) / 4);
  return (row[u] >> 24) != 0;
}

}  // namespace runtime
