#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/SvgDocument.h"

namespace runtime {

// A leaf showing one SVG drawing: a whole file or one element of it, drawn where it
// stands in the file. `origin` is the point of the SVG's user space placed at the local
// (0, 0) (the registration point). Hit tests follow the drawn pixels, not the box.
class SvgShape : public DisplayObject {
 public:
  SvgShape(SvgArtPtr art, Point origin = {});
  // From a file through the shared document cache; null (with a trace line from the
  // loader) when the file cannot be read, or when it has no element `id`.
  static std::shared_ptr<SvgShape> fromFile(const std::filesystem::path& file, const std::string& id = {},
                                            Point origin = {});

  const SvgArtPtr& art() const { return m_art; }
  const std::string& elementId() const { return m_art->id(); }
  Point origin() const { return m_origin; }
  // Every instance of one drawing at one origin shares its pixels.
  const void* sharedDrawing(std::uint64_t& version) const override;

  Rect contentBounds() const override;
  bool hitTestContent(Point local) const override;
  void drawContent(DrawContext& ctx) const override;

 private:
  SvgArtPtr m_art;
  Point m_origin;
};

using SvgShapePtr = std::shared_ptr<SvgShape>;

}  // namespace runtime
