#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/tween/Easing.h"

namespace runtime {

enum class TweenProp { X, Y, ScaleX, ScaleY, Rotation, Alpha, Width, Height };

struct TweenOptions {
  double delay = 0;  // seconds
  double (*ease)(double) = easing::quadOut;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;
};

// A running tween; lets its owner stop it. Stopping a finished tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  void kill();
  bool active() const;

 private:
  friend class Tweens;
  explicit TweenHandle(std::weak_ptr<void> t) : m_tween(std::move(t)) {}
  std::weak_ptr<void> m_tween;
};

// Time-based tweens of numeric properties. A new tween of a property of a target takes
// over that property from any running tween (which keeps its other properties), starting
// from the value reached. Targets are held weakly: a tween whose target is gone ends
// quietly, without onComplete.
//
// A tween starts at the clock's time plus its delay: it then takes over its properties
// and reads their start values (so a delayed tween starts from wherever they stand by
// then). A tween that has lost all its properties to newer ones ends quietly too. Node
// properties go through the node's setters (so code claims the node from its timeline);
// width and height through setWidth and setHeight. onUpdate runs after each move,
// onComplete once after the last move, when the tween has already ended.
class Tweens {
 public:
  static TweenHandle to(const NodePtr& target, double seconds, std::vector<std::pair<TweenProp, double>> props,
                        TweenOptions opts = {});
  // Any numeric value: `owner` keeps the tween alive (weakly held); `key` and `prop`
  // name the value for take-over.
  static TweenHandle value(std::weak_ptr<void> owner, const void* key, const std::string& prop,
                           std::function<double()> get, std::function<void(double)> set, double to, double seconds,
                           TweenOptions opts = {});
  // Stops every tween of a target (no onComplete).
  static void killTweensOf(const void* key);
  // The same for a node, by its DisplayObject address (the key `to` uses), so that a
  // pointer to any node class finds its tweens.
  static void killTweensOf(const DisplayObject* node) { killTweensOf(static_cast<const void*>(node)); }
  // Stops every tween (no onComplete), e.g. between runs.
  static void killAll();
  // Frame loop only: moves all tweens to the clock's time.
  static void update(double nowMs);
  // Where running tweens will have placed the nodes they move at clock time `atMs` (a
  // coming frame, for drawing it ahead): each node whose x, y, scale or rotation a tween
  // changes, with its own transform then. Nothing is changed.
  struct Placement {
    NodePtr node;
    Matrix transform;
  };
  static std::vector<Placement> placementsAt(double atMs);
  static std::size_t activeCount();
};

}  // namespace runtime
