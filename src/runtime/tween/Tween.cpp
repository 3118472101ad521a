/*
 * Moves numeric properties over time by keeping one shared list of tween records, each holding a
 * track per property. to() and value() build a record and pass it to add(), which sets its start
 * and duration and begins it at once unless it is delayed. Each frame, update() begins the delayed
 * tweens that have come due, writes eased values through the tracks' setters and drops what is
 * done. Handles hold their record weakly, so leaving the list ends its life once no update is
 * walking it.
 */
#include "runtime/tween/Tween.h"

#include <algorithm>
#include <optional>

#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"

namespace runtime {

namespace {

struct Track {
  std::string name;
  std::optional<TweenProp> prop;  // of a node's tween
  std::function<double()> get;
  std::function<void(double)> set;
  double to = 0;
  double from = 0;
  bool live = true;  // false once a newer tween took the property over
};

// `owner` decides whether the tween may go on, `key` only which tweens compete for a property.
// `begun` means the start values have been read. A record can be `done` and still sit in the list
// until update() tidies up, so readers of the list check the flag.
struct TweenRecord {
  std::weak_ptr<void> owner;
  std::weak_ptr<DisplayObject> node;  // of a node's tween
  const void* key = nullptr;
  std::vector<Track> tracks;
  double startMs = 0;
  double durationMs = 0;
  TweenOptions opts;
  bool begun = false;
  bool done = false;
};

using RecordPtr = std::shared_ptr<TweenRecord>;

// Never destroyed, so handles used during static destruction still find a valid list.
std::vector<RecordPtr>& records() {
  static auto* list = new std::vector<RecordPtr>;
  return *list;
}

bool hasLiveTrack(const TweenRecord& r) {
  return std::any_of(r.tracks.begin(), r.tracks.end(), [](const Track& t) { return t.live; });
}

// The tween takes its properties from running tweens of the same key, then reads where
// they stand now.
void begin(TweenRecord& rec) {
  rec.begun = true;
  for (auto& other : records()) {
    // Tweens still waiting out their delay are left alone: they do their own take-over when they
    // begin.
    if (other.get() == &rec || other->done || !other->begun || other->key != rec.key) continue;
    for (auto& mine : rec.tracks)
      for (auto& theirs : other->tracks)
        if (theirs.live && theirs.name == mine.name) theirs.live = false;
    if (!hasLiveTrack(*other)) other->done = true;
  }
  // Read only here, so the start is the value the displaced tween had reached.
  for (auto& t : rec.tracks) t.from = t.get();
}

// Take-over compares these names, so a value() tween with the node's address as key and "x" as
// prop competes with a node tween of X.
const char* propName(TweenProp p) {
  switch (p) {
    case TweenProp::X:
      return "x";
    case TweenProp::Y:
      return "y";
    case TweenProp::ScaleX:
      return "scaleX";
    case TweenProp::ScaleY:
      return "scaleY";
    case TweenProp::Rotation:
      return "rotation";
    case TweenProp::Alpha:
      return "alpha";
    case TweenProp::Width:
      return "width";
    case TweenProp::Height:
      return "height";
  }
  return "";
}

// The accessors capture a raw pointer, since a NodePtr would keep the node alive through its own
// tween. Callers must therefore hold the node while calling them: update() locks the owner and
// placementsAt() the node first.
Track nodeTrack(DisplayObject* n, TweenProp p, double to) {
  Track t;
  t.name = propName(p);
  t.prop = p;
  t.to = to;
  switch (p) {
    case TweenProp::X:
      t.get = [n] { return n->x(); };
      t.set = [n](double v) { n->setX(v); };
      break;
    case TweenProp::Y:
      t.get = [n] { return n->y(); };
      t.set = [n](double v) { n->setY(v); };
      break;
    case TweenProp::ScaleX:
      t.get = [n] { return n->scaleX(); };
      t.set = [n](double v) { n->setScaleX(v); };
      break;
    case TweenProp::ScaleY:
      t.get = [n] { return n->scaleY(); };
      t.set = [n](double v) { n->setScaleY(v); };
      break;
    case TweenProp::Rotation:
      t.get = [n] { return n->rotation(); };
      t.set = [n](double v) { n->setRotation(v); };
      break;
    case TweenProp::Alpha:
      t.get = [n] { return n->alpha(); };
      t.set = [n](double v) { n->setAlpha(v); };
      break;
    case TweenProp::Width:
      t.get = [n] { return n->width(); };
      t.set = [n](double v) { n->setWidth(v); };
      break;
    case TweenProp::Height:
      t.get = [n] { return n->height(); };
      t.set = [n](double v) { n->setHeight(v); };
      break;
  }
  return t;
}

// The share of the way a begun tween has come at clock time `ms`, and that share eased.
double progressAt(const TweenRecord& rec, double ms) {
  // A zero duration counts as finished, which also avoids dividing by zero. With start 500 and
  // duration 2000, clock time 1000 gives 0.25; quadOut makes that 0.4375, so a move from 0 to 100
  // stands at 43.75.
  return rec.durationMs <= 0 ? 1 : std::clamp((ms - rec.startMs) / rec.durationMs, 0.0, 1.0);
}
// The end bypasses the curve, so the last move uses a share of exactly 1 whatever the easing
// function returns there.
double eased(const TweenRecord& rec, double p) { return p >= 1 ? 1 : rec.opts.ease(p); }

RecordPtr add(RecordPtr rec, double seconds, TweenOptions opts) {
  if (!opts.ease) opts.ease = easing::quadOut;
  // Seconds become clock milliseconds: a delay of 0.5 at clock time 2000 starts at 2500. A
  // negative delay counts as none.
  rec->startMs = Clock::instance().now() + std::max(0.0, opts.delay) * 1000;
  rec->durationMs = std::max(0.0, seconds) * 1000;
  const bool now = opts.delay <= 0;
  rec->opts = std::move(opts);
  records().push_back(rec);
  if (now) begin(*rec);
  return rec;
}

}  // namespace

void TweenHandle::kill() {
  auto rec = std::static_pointer_cast<TweenRecord>(m_tween.lock());
  if (!rec || rec->done) return;
  rec->done = true;
  // Erasing is fine even from a tween callback, because update() walks a copy of the list.
  std::erase(records(), rec);
}

bool TweenHandle::active() const {
  auto rec = std::static_pointer_cast<TweenRecord>(m_tween.lock());
  // A tween still waiting out its delay counts as active.
  return rec && !rec->done && !rec->owner.expired();
}

TweenHandle Tweens::to(const NodePtr& target, double seconds, std::vector<std::pair<TweenProp, double>> props,
                       TweenOptions opts) {
  // The empty handle returned for a null target accepts kill() and reports inactive.
  if (!target) return {};
  auto rec = std::make_shared<TweenRecord>();
  rec->owner = target;
  rec->node = target;
  rec->key = target.get();
  for (auto& [p, v] : props) rec->tracks.push_back(nodeTrack(target.get(), p, v));
  return TweenHandle(add(std::move(rec), seconds, std::move(opts)));
}

TweenHandle Tweens::value(std::weak_ptr<void> owner, const void* key, const std::string& prop,
                          std::function<double()> get, std::function<void(double)> set, double to, double seconds,
                          TweenOptions opts) {
  auto rec = std::make_shared<TweenRecord>();
  rec->owner = std::move(owner);
  rec->key = key;
  Track t;
  t.name = prop;
  t.get = std::move(get);
  t.set = std::move(set);
  t.to = to;
  rec->tracks.push_back(std::move(t));
  return TweenHandle(add(std::move(rec), seconds, std::move(opts)));
}

void Tweens::killTweensOf(const void* key) {
  auto& list = records();
  // Marked as well as erased: a running update() may still have these records in its copy, and the
  // flag is what makes it skip them.
  for (auto& r : list)
    if (r->key == key) r->done = true;
  std::erase_if(list, [](const RecordPtr& r) { return r->done; });
}

void Tweens::killAll() {
  auto& list = records();
  for (auto& r : list) r->done = true;
  list.clear();
}

// A tween added by a callback is not in the copy, so its first move comes with the next update.
void Tweens::update(double nowMs) {
  // Callbacks may add, kill or finish tweens; walk a copy and tidy up afterwards.
  const auto snapshot = records();
  for (const auto& rec : snapshot) {
    if (rec->done) continue;
    // Held to the end of this pass, so a setter or callback that drops the target cannot destroy
    // it while the tracks still point to it.
    auto life = rec->owner.lock();
    if (!life) {
      rec->done = true;
      continue;
    }
    if (nowMs < rec->startMs) continue;
    if (!rec->begun) begin(*rec);
    // This also holds for a tween given no properties, which ends here without onComplete.
    if (!hasLiveTrack(*rec)) rec->done = true;
    if (rec->done) continue;

    const double p = progressAt(*rec, nowMs);
    const double e = eased(*rec, p);
    for (auto& t : rec->tracks)
      if (t.live) t.set(t.from + (t.to - t.from) * e);
    if (rec->opts.onUpdate) runGuarded(rec->opts.onUpdate);
    // onUpdate may have killed this tween, in which case onComplete must not run.
    if (p >= 1 && !rec->done) {
      // Set before the callback, so that active() is already false there and a tween started from
      // it ignores this record.
      rec->done = true;
      if (rec->opts.onComplete) runGuarded(rec->opts.onComplete);
    }
  }
  std::erase_if(records(), [](const RecordPtr& r) { return r->done; });
}

// Works out the values update() would write, but stores them in copies of the nodes' transforms.
// Tweens moving different properties of one node share one entry, so their changes add up to a
// single matrix.
std::vector<Tweens::Placement> Tweens::placementsAt(double atMs) {
  struct Props {
    NodePtr node;
    double x, y, scaleX, scaleY, rotation;
  };
  std::vector<Props> moved;
  for (const auto& rec : records()) {
    if (rec->done || atMs < rec->startMs) continue;
    // Tweens made by value() have no node and drop out here.
    NodePtr node = rec->node.lock();
    if (!node) continue;
    const double e = eased(*rec, progressAt(*rec, atMs));
    for (const Track& t : rec->tracks) {
      if (!t.live || !t.prop) continue;
      const TweenProp p = *t.prop;
      if (p != TweenProp::X && p != TweenProp::Y && p != TweenProp::ScaleX && p != TweenProp::ScaleY &&
          p != TweenProp::Rotation)
        continue;
      auto it = std::find_if(moved.begin(), moved.end(), [&](const Props& m) { return m.node == node; });
      // The entry starts from the node's present transform, so properties without a tween keep
      // their current values in the matrix.
      if (it == moved.end())
        it = moved.insert(moved.end(), {node, node->x(), node->y(), node->scaleX(), node->scaleY(), node->rotation()});
      // A tween not begun yet starts from where the property stands now.
      const double from = rec->begun ? t.from : t.get();
      const double v = from + (t.to - from) * e;
      switch (p) {
        case TweenProp::X:
          it->x = v;
          break;
        case TweenProp::Y:
          it->y = v;
          break;
        case TweenProp::ScaleX:
          it->scaleX = v;
          break;
        case TweenProp::ScaleY:
          it->scaleY = v;
          break;
        // Only Rotation can get here, as the filter above lets through just the five transform
        // properties.
        default:
          it->rotation = v;
          break;
      }
    }
  }
  std::vector<Placement> out;
  out.reserve(moved.size());
  for (const Props& m : moved)
    out.push_back({m.node, DisplayObject::placementMatrix(m.scaleX, m.scaleY, m.rotation, m.x, m.y)});
  return out;
}

std::size_t Tweens::activeCount() {
  const auto& list = records();
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [](const RecordPtr& r) { return !r->done && !r->owner.expired(); }));
}

}  // namespace runtime
