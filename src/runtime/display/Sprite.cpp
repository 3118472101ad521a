/*
 * Gives a sprite a drawing that is created on the first call to graphics(); until then its bounds
 * are a default Rect, hit tests fail and nothing is drawn. Drags are passed to the stage, so off a
 * stage both drag calls do nothing.
 */
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"

namespace runtime {

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

Graphics& Sprite::graphics() {
  if (!m_graphics) m_graphics = std::make_unique<Graphics>();
  invalidate();
  return *m_graphics;
}

void Sprite::startDrag(bool lockCenter, const Rect* bounds) {
  if (Stage* s = stage()) s->startDrag(self(), lockCenter, bounds);
}

void Sprite::stopDrag() {
  if (Stage* s = stage()) s->stopDrag(this);
}

Rect Sprite::contentBounds() const { return m_graphics ? m_graphics->bounds() : Rect{}; }
bool Sprite::hitTestContent(Point local) const { return m_graphics && m_graphics->hitTest(local); }
void Sprite::drawContent(DrawContext& ctx) const {
  if (m_graphics) m_graphics->draw(ctx);
}

}  // namespace runtime
