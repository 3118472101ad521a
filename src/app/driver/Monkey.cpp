/*
 * Makes up input from a seeded generator and feeds it to the stage as touches and to the
 * application as keys and activation changes. run() draws a kind of event by weight, while bash()
 * sends taps alone; both let time pass through the frame callback and stop when it returns false.
 * Points for presses are drawn first and then passed through pressable(), which steers them off
 * avoided nodes. Since every choice comes from the one generator state, adding or reordering a
 * draw changes all input after it.
 */
#include "app/driver/Monkey.h"

#include <algorithm>
#include <functional>

#include "app/driver/NodeQuery.h"
#include "runtime/events/Event.h"
#include "runtime/input/Application.h"

namespace app::driver {

using runtime::Application;
using runtime::Point;

namespace {

constexpr double kStageWidth = 1024, kStageHeight = 680;

// The shown nodes that carry a name: what the art offers to be touched.
void namedShown(const runtime::DisplayObject& node, std::vector<const runtime::DisplayObject*>& out) {
  // Returning here drops the whole branch, since children of a hidden node are not shown either.
  // An unnamed container is still searched for named children.
  if (!node.visible()) return;
  if (!node.name().empty()) out.push_back(&node);
  if (auto* box = dynamic_cast<const runtime::DisplayObjectContainer*>(&node))
    for (int i = 0; i < box->numChildren(); ++i) namedShown(*box->getChildAt(i), out);
}

}  // namespace

Monkey::Monkey(runtime::Stage& stage, std::uint64_t seed, std::vector<std::string> avoid, FrameFn frame)
    : m_stage(stage), m_state(seed * 0x9E3779B97F4A7C15ull + 1), m_avoid(std::move(avoid)), m_frame(std::move(frame)) {}

// Both ends are included, so uniform(0, 2) gives 0, 1 or 2. hi must not be below lo: one below
// would make the divisor zero.
int Monkey::uniform(int lo, int hi) {
  // splitmix64: the same numbers on every machine and library.
  std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return lo + static_cast<int>(z % static_cast<std::uint64_t>(hi - lo + 1));
}

bool Monkey::frames(int n) {
  for (int i = 0; i < n; ++i) {
    if (!m_frame()) return false;
    // Counts frames that ran, so framesRun() leaves out the one that failed.
    ++m_frames;
  }
  return true;
}

Point Monkey::anywhere() {
  return {static_cast<double>(uniform(0, static_cast<int>(kStageWidth) - 1)),
          static_cast<double>(uniform(0, static_cast<int>(kStageHeight) - 1))};
}

Point Monkey::onSomething(bool wholeStage) {
  std::vector<const runtime::DisplayObject*> nodes;
  // Without wholeStage the search stays under the stage's first child, leaving out whatever is
  // laid over it.
  const int under = wholeStage ? m_stage.numChildren() : std::min(1, m_stage.numChildren());
  for (int i = 0; i < under; ++i) namedShown(*m_stage.getChildAt(i), nodes);
  // The fallback also keeps uniform() from being asked for an index into an empty list.
  if (nodes.empty()) return anywhere();
  const runtime::DisplayObject* node = nodes[static_cast<std::size_t>(uniform(0, static_cast<int>(nodes.size()) - 1))];
  const runtime::Rect b = node->getBounds(&m_stage);
  if (!(b.width > 0 && b.height > 0)) return anywhere();
  // Keeps to the middle 80 percent of the bounds, as edges are often empty: a box at x 100, 200
  // wide, gives 120 to 280. The clamp below brings points of nodes partly off the stage back onto
  // it.
  const double x = b.x + b.width * uniform(10, 90) / 100.0, y = b.y + b.height * uniform(10, 90) / 100.0;
  return {std::clamp(x, 0.0, kStageWidth - 1), std::clamp(y, 0.0, kStageHeight - 1)};
}

bool Monkey::avoided(Point p) {
  if (m_avoid.empty()) return false;
  const runtime::NodePtr hit = m_stage.hitTarget(p);
  for (const auto& path : m_avoid) {
    const runtime::NodePtr keep = findNode(m_stage, path);
    if (!keep) continue;
    // Climbs from the node hit to the root, so a hit on a label inside an avoided button counts
    // too. With nothing hit the loop does not run and the point is allowed.
    for (const runtime::DisplayObject* n = hit.get(); n; n = n->parent())
      if (n == keep.get()) return true;
  }
  return false;
}

// A point to press: `p`, or another when `p` lies on an avoided node; the top-left corner
// (the stage's own backdrop) when no other is found.
Point Monkey::pressable(Point p) {
  for (int tries = 0; tries < 8 && avoided(p); ++tries) p = anywhere();
  // Tested once more because the loop may have ended on its count with the last point still
  // avoided.
  return avoided(p) ? Point{1, 1} : p;
}

bool Monkey::tap() {
  const Point p = pressable(uniform(0, 1) ? anywhere() : onSomething());
  m_stage.pointerDown(0, p);
  if (!frames(1)) return false;
  m_stage.pointerUp(0, p);
  return frames(uniform(0, 2));
}

bool Monkey::bash(int count) {
  for (int i = 0; i < count; ++i) {
    const Point p = pressable(uniform(0, 1) ? anywhere() : onSomething(true));
    m_stage.pointerDown(0, p);
    if (!frames(uniform(1, 3))) return false;
    m_stage.pointerUp(0, p);
    if (!frames(uniform(3, 12))) return false;
  }
  return true;
}

bool Monkey::drag() {
  Point p = pressable(uniform(0, 2) ? onSomething() : anywhere());
  const Point to = anywhere();
  const int steps = uniform(2, 12);
  m_stage.pointerDown(0, p);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    // Steps from the current point, not the start, so the finger speeds ahead of an even pace and
    // still ends on the target. With 4 steps it has covered 25, 62.5, about 91 and 100 percent of
    // the way.
    p = {p.x + (to.x - p.x) * t, p.y + (to.y - p.y) * t};
    m_stage.pointerMove(0, p);
    if (!frames(1)) return false;
  }
  m_stage.pointerUp(0, p);
  return frames(1);
}

bool Monkey::hold() {
  Point p = pressable(onSomething());
  m_stage.pointerDown(0, p);
  // The jitter adds up from frame to frame, so a long hold may drift well away from where it
  // began.
  const int held = uniform(5, 40);
  for (int i = 0; i < held; ++i) {
    // A held finger is never quite still.
    p = {std::clamp(p.x + uniform(-3, 3), 0.0, kStageWidth - 1),
         std::clamp(p.y + uniform(-3, 3), 0.0, kStageHeight - 1)};
    m_stage.pointerMove(0, p);
    if (!frames(1)) return false;
  }
  m_stage.pointerUp(0, p);
  return frames(1);
}

bool Monkey::twoFingers() {
  Point a = pressable(onSomething()), b = pressable(anywhere());
  const Point toA = anywhere(), toB = anywhere();
  m_stage.pointerDown(1, b);
  m_stage.pointerDown(0, a);
  const int steps = uniform(1, 10);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    a = {a.x + (toA.x - a.x) * t, a.y + (toA.y - a.y) * t};
    b = {b.x + (toB.x - b.x) * t, b.y + (toB.y - b.y) * t};
    m_stage.pointerMove(uniform(0, 1), uniform(0, 1) ? a : b);
    if (!frames(1)) return false;
  }
  // Either finger may leave first.
  if (uniform(0, 1)) {
    m_stage.pointerUp(0, a);
    m_stage.pointerUp(1, b);
  } else {
    m_stage.pointerUp(1, b);
    m_stage.pointerUp(0, a);
  }
  return frames(1);
}

bool Monkey::key() {
  // BACK is listed twice to come up in two draws of five.
  static const unsigned keys[] = {runtime::Keyboard::BACK, runtime::Keyboard::BACK, runtime::Keyboard::MENU,
                                  runtime::Keyboard::SEARCH, runtime::Keyboard::OTHER};
  const unsigned code = keys[uniform(0, 4)];
  Application::instance().keyDown(code);
  Application::instance().keyUp(code);
  return frames(uniform(1, 4));
}

bool Monkey::background() {
  Application::instance().deactivate();
  if (!frames(uniform(1, 30))) return false;
  Application::instance().activate();
  return frames(1);
}

bool Monkey::run(int count) {
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) {
    const int pick = uniform(0, 99);
    // The bounds are cumulative, so each kind's share is the gap to the one before: 35 percent
    // taps, 20 drags, 12 holds, 10 two-finger moves, 8 keys, 4 trips to the background and 11 idle
    // spells. A pick of 70 falls to twoFingers().
    if (pick < 35) ok = tap();
    else if (pick < 55) ok = drag();
    else if (pick < 67) ok = hold();
    else if (pick < 77) ok = twoFingers();
    else if (pick < 85) ok = key();
    else if (pick < 89) ok = background();
    else ok = frames(uniform(1, 20));
  }
  // Every event lifts its fingers; the app comes back to the front for what follows.
  if (!Application::instance().active()) Application::instance().activate();
  return ok;
}

}  // namespace app::driver
