/*
 * Turns a stretched clip in the art into the frame for a banner. Once the slot is on the stage,
 * joined hooks its removal to hide, lays it out and registers it under its parent's name; layOut
 * measures it and passes the scaled boxes to Quorvel::show. joined runs once per slot, so a slot
 * put back on the stage needs show() to be laid out again.
 */
#include "game/promo/construct/QuorvelBannerSlot.h"

#include <cmath>
#include <map>

#include "game/promo/Quorvel.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

struct Proportions {
  double b_w, b_h, c_x, c_y, c_w, c_h, t_s;
};
constexpr Proportions kVertical{300, 780, 18, 28, 264, 742, 242};
constexpr Proportions kHorizontal{780, 300, 20, 20, 742, 264, 242};

// Weak pointers, so the registry keeps no slot alive; a slot that is gone reads as null. A later
// slot under the same parent name replaces the earlier one.
std::map<std::string, std::weak_ptr<QuorvelBannerSlot>>& slots() {
  static std::map<std::string, std::weak_ptr<QuorvelBannerSlot>> s;
  return s;
}

}  // namespace

void QuorvelBannerSlot::hide() {
  try {
    Quorvel::hide();
  } catch (const std::exception&) {}
}

std::shared_ptr<QuorvelBannerSlot> QuorvelBannerSlot::getInstance(const runtime::DisplayObject& clip) {
  auto it = slots().find(clip.name());
  return it == slots().end() ? nullptr : it->second.lock();
}

void QuorvelBannerSlot::constructed() {
  if (onStage()) joined();
  else runtime::lifelong(on(runtime::Event::ADDED_TO_STAGE, [this](runtime::Event&) { joined(); }, {.once = true}));
}

void QuorvelBannerSlot::joined() {
  std::weak_ptr<QuorvelBannerSlot> weak = std::static_pointer_cast<QuorvelBannerSlot>(shared_from_this());
  runtime::lifelong(on(runtime::Event::REMOVED_FROM_STAGE, [](runtime::Event&) { QuorvelBannerSlot::hide(); }));
  layOut();
  if (parent()) slots()[parent()->name()] = weak;
}

void QuorvelBannerSlot::show() { layOut(); }

void QuorvelBannerSlot::layOut() {
  // The size must be read before the scale is reset, as the stretching in the art is part of it.
  m_width = width();
  m_height = height();
  setScaleX(1);
  setScaleY(1);
  auto button = getChildByName("quorvel_btn");
  if (button) {
    button->setWidth(m_width);
    button->setHeight(m_height);
    button->setVisible(false);
  }
  // A square slot counts as vertical.
  const bool horizontal = m_width > m_height;
  const Proportions& p = horizontal ? kHorizontal : kVertical;
  const double bw = button ? button->width() : m_width, bh = button ? button->height() : m_height;
  // A 600 x 1560 slot gives 2 for both ratios, so the inner box is 528 x 1484 at (36, 56) and the
  // last size 484.
  const double rw = bw / p.b_w, rh = bh / p.b_h;
  auto self = std::static_pointer_cast<runtime::DisplayObjectContainer>(shared_from_this());
  Quorvel::show(horizontal ? "horizontal" : "vertical", 0, 0, m_width, m_height, self, std::floor(p.c_x * rw),
                std::floor(p.c_y * rh), std::floor(p.c_w * rw), std::floor(p.c_h * rh), std::floor(p.t_s * rh));
}

void QuorvelBannerSlot::setVisible(bool v) {
  runtime::trace(std::string("[quorvel] set visible ") + (v ? "true" : "false"));
  MovieClip::setVisible(v);
}

}  // namespace game
