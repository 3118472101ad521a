/*
 * Carries a new decoration from the palette and decides what its drop means. setData() settles the
 * names and hides the palette tile, the base class runs the carry, and dropped() either announces
 * the choice or sends a copy flying back. The rules are read only at the drop, so setRules() can
 * come before or after setData().
 */
#include "game/webgame/gameHelp/DressItemHelp.h"

#include <cmath>

#include "game/webgame/common/MusicController.h"
#include "game/webgame/gameHelp/ParamEvent.h"
#include "game/webgame/type/GameType.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace {
constexpr double kLandingScale = 0.6;  // about the item's size on the palette's tile
}  // namespace

void DressItemHelp::setData(const runtime::ClipPtr& container, const runtime::ClipPtr& car,
                            const runtime::ClipPtr& palette, int partIndex, std::string partName,
                            std::string className) {
  m_container = container;
  m_car = car;
  m_palette = palette;
  m_partIndex = partIndex;
  // Missing names follow the palette's frame: on frame 3 the part is "item3" and the class
  // "Item3". Without a palette the number is 1.
  const std::string type = palette ? std::to_string(palette->currentFrame()) : "1";
  m_partName = partName.empty() ? "item" + type : std::move(partName);
  if (className.empty()) className = "Item" + type;
  if (m_palette) {
    // Still in place and still taking input itself: the release over it is its tap.
    m_palette->setMouseChildren(false);
    m_palette->setAlpha(0);
  }
  startCarrying(className);
}

bool DressItemHelp::nearRoof(runtime::Point origin) const {
  if (m_rules.snapRadius <= 0 || !m_rules.roofMount || m_partName != "item3") return false;
  // Both points are in stage coordinates, so the distance does not depend on where the car sits.
  // With a radius of 40, a drop 24 across and 32 down is exactly 40 away and still counts.
  const runtime::Point foot = m_rules.roofMount->localToGlobal({0, 0});
  return std::hypot(origin.x - foot.x, origin.y - foot.y) <= m_rules.snapRadius;
}

void DressItemHelp::dropped(runtime::Point origin, bool onCar) {
  if (onCar || nearRoof(origin)) {
    ParamEvent choice(ParamEvent::PARAM_EVENT, m_partIndex, m_partName);
    dispatchEvent(choice);
    // Chosen by part and rule, not by how the drop qualified: "item3" dropped straight on the car
    // snaps too while the radius is above zero.
    const bool snaps = m_rules.snapRadius > 0 && m_partName == "item3";
    MusicController::getInstance().playSound(snaps ? MusicNameDefined::SNAP : MusicNameDefined::btn_click, 1);
    return;
  }
  if (m_rules.flyBackSeconds > 0) flyBack(origin);
}

// A copy of the item, where it was let go, flies back onto the palette's tile and goes.
void DressItemHelp::flyBack(runtime::Point origin) {
  auto* stage = m_container ? m_container->stage() : nullptr;
  // The carried item has already left the container by now, so a fresh clip is made from the class
  // name kept by startCarrying().
  auto flyer = runtime::ClipLibrary::instance().createClip(m_className);
  if (!stage || !flyer || !m_palette) return;
  flyer->gotoAndStop(m_partIndex);
  flyer->setMouseEnabled(false);
  flyer->setMouseChildren(false);
  // The flyer becomes a child of the container, so both ends of its path are converted from stage
  // to container coordinates.
  const runtime::Point from = m_container->globalToLocal(origin);
  const runtime::Point to = m_container->globalToLocal(m_palette->localToGlobal({0, 0}));
  flyer->setX(from.x);
  flyer->setY(from.y);
  m_container->addChild(flyer);
  runtime::TweenOptions opts;
  opts.ease = runtime::easing::quadInOut;
  // Held weakly so that the completion callback does not itself keep the flyer alive.
  std::weak_ptr<runtime::MovieClip> weak = flyer;
  opts.onComplete = [weak] {
    if (auto f = weak.lock()) f->removeFromParent();
  };
  runtime::Tweens::to(flyer, m_rules.flyBackSeconds,
                      {{runtime::TweenProp::X, to.x},
                       {runtime::TweenProp::Y, to.y},
                       {runtime::TweenProp::ScaleX, kLandingScale},
                       {runtime::TweenProp::ScaleY, kLandingScale}},
                      opts);
  MusicController::getInstance().playSound(MusicNameDefined::FLYER, 1);
}

void DressItemHelp::restore() {
  if (m_palette) m_palette->setAlpha(1);
}

}  // namespace game
