/*
 * Plays a timeline: places and removes children by frame, moves them by their keys, and runs each
 * frame's sound, script and hooks. Gotos and single steps enter a frame and run its actions at
 * once; advanceTimeline and setTimeline leave them pending for runPendingFrameActions. Listeners,
 * scripts and hooks may move the clip again at any point, so m_arrivals is raised on each arrival
 * and the outer call gives up when it sees a newer number. A process-wide count tracks the clips
 * that are playing or have actions waiting.
 */
#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

namespace runtime {

namespace {
// One player shared by all clips. It is empty until set, so runFrameActions tests it before
// calling.
MovieClip::SoundPlayer& soundPlayer() {
  static MovieClip::SoundPlayer player;
  return player;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }
}  // namespace

std::optional<std::string> Timeline::labelAt(int frame) const {
  for (auto& [label, f] : labels)
    if (f == frame) return label;
  return std::nullopt;
}

void MovieClip::setSoundPlayer(SoundPlayer player) { soundPlayer() = std::move(player); }

MovieClip::MovieClip() = default;

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline) {
  // A subclass's constructed() cannot run from here; subclasses bind with setTimeline.
  m_constructedRun = true;
  setTimeline(std::move(timeline));
}

namespace {
std::size_t g_busyClips = 0;
}  // namespace

MovieClip::~MovieClip() {
  // m_busy says whether this clip is in the count, so it is taken out once at most.
  if (m_busy) --g_busyClips;
}

std::size_t MovieClip::busyCount() { return g_busyClips; }

void MovieClip::recount() {
  // A playing clip with a single frame has nowhere to go and counts only while its actions wait.
  // Call this after changing any of these inputs, or the count drifts.
  const bool busy = (m_playing && totalFrames() > 1) || m_actionsPending;
  if (busy == m_busy) return;
  m_busy = busy;
  if (busy) ++g_busyClips;
  else --g_busyClips;
}

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline) {
  // Children that code has moved to another parent stay there.
  for (auto& n : m_placed)
    if (n && n->parent() == this) removeChild(n);
  m_timeline = std::move(timeline);
  // Slot i belongs to placement i; a null slot has no child at present.
  m_placed.assign(m_timeline ? m_timeline->placements.size() : 0, nullptr);
  m_currentFrame = 1;
  ++m_arrivals;
  buildFrame(1);
  // Frame 1's script and hooks run at the stage's next frame-action pass (or at a goto).
  m_actionsPending = m_timeline != nullptr;
  recount();
  if (!m_constructedRun) {
    // Set before the call, so a setTimeline inside constructed() does not run it again.
    m_constructedRun = true;
    constructed();
  }
}

// At least 1 even without a timeline, which keeps the clamps and the modulo in advanceTimeline
// valid.
int MovieClip::totalFrames() const { return m_timeline ? std::max(1, m_timeline->totalFrames) : 1; }

// The nearest label at or before the current frame: with labels at 1 and 10, frame 7 gives the one
// at 1.
std::string MovieClip::currentLabel() const {
  if (!m_timeline) return {};
  std::string best;
  int bestFrame = 0;
  for (auto& [label, f] : m_timeline->labels)
    if (f <= m_currentFrame && f > bestFrame) {
      best = label;
      bestFrame = f;
    }
  return best;
}

std::string MovieClip::currentFrameLabel() const {
  if (!m_timeline) return {};
  return m_timeline->labelAt(m_currentFrame).value_or("");
}

// Frames count from 1, so 0 means there is no such label.
int MovieClip::frameOfLabel(const std::string& label) const {
  if (!m_timeline) return 0;
  auto it = m_timeline->labels.find(label);
  return it == m_timeline->labels.end() ? 0 : it->second;
}

void MovieClip::play() {
  m_playing = true;
  recount();
}
void MovieClip::stop() {
  m_playing = false;
  recount();
}

namespace {
int labelledFrame(const MovieClip& clip, const std::string& label) {
  int f = clip.frameOfLabel(label);
  if (f == 0) throw std::invalid_argument("no frame labelled \"" + label + "\"");
  return f;
}
}  // namespace

// A goto to the frame the clip already shows is no arrival: nothing is rebuilt or run.
void MovieClip::gotoAndStop(int frame) {
  // The play state is set before the frame is entered, so that a play() or stop() in that frame's
  // script has the last word.
  m_playing = false;
  recount();
  // Out-of-range frames go to the nearest end: 99 in a 20-frame clip becomes 20.
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != m_currentFrame) enterFrame(frame, true);
}

void MovieClip::gotoAndPlay(int frame) {
  m_playing = true;
  recount();
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != m_currentFrame) enterFrame(frame, true);
}

// The label is looked up first, so an unknown one throws before the clip's state changes.
void MovieClip::gotoAndStop(const std::string& label) { gotoAndStop(labelledFrame(*this, label)); }
void MovieClip::gotoAndPlay(const std::string& label) { gotoAndPlay(labelledFrame(*this, label)); }

void MovieClip::nextFrame() {
  m_playing = false;
  recount();
  if (m_currentFrame < totalFrames()) enterFrame(m_currentFrame + 1, true);
}

void MovieClip::prevFrame() {
  m_playing = false;
  recount();
  if (m_currentFrame > 1) enterFrame(m_currentFrame - 1, true);
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
  if (frame < 1) return;
  // Scripts may come before the timeline (code classes register them in constructors).
  if (m_frameScripts.size() < static_cast<std::size_t>(frame)) m_frameScripts.resize(static_cast<std::size_t>(frame));
  // A later script for the same frame replaces the earlier one.
  m_frameScripts[static_cast<std::size_t>(frame - 1)] = std::move(script);
}

MovieClip::HookId MovieClip::onFrame(int frame, std::function<void()> action) {
  HookId id = m_nextHook++;
  m_hooks.push_back({id, frame, {}, false, false, std::move(action)});
  return id;
}

MovieClip::HookId MovieClip::onLabel(const std::string& label, std::function<void()> action) {
  HookId id = m_nextHook++;
  // The label is resolved at each arrival, so the hook may be added before the timeline. An
  // unknown label gives 0 and matches no frame.
  m_hooks.push_back({id, 0, label, false, false, std::move(action)});
  return id;
}

MovieClip::HookId MovieClip::onceOnLastFrame(std::function<void()> action) {
  HookId id = m_nextHook++;
  m_hooks.push_back({id, 0, {}, true, true, std::move(action)});
  return id;
}

void MovieClip::removeHook(HookId id) {
  std::erase_if(m_hooks, [id](const Hook& h) { return h.id == id; });
}

void MovieClip::advanceTimeline() {
  // A clip whose arrival has not had its actions yet holds that frame for this tick (a
  // new clip shows frame 1 and runs its script before moving on).
  if (!m_playing || m_actionsPending || totalFrames() <= 1) return;
  // Wraps at the end: in a 10-frame clip, 9 goes to 10 and 10 goes to 1.
  enterFrame(m_currentFrame % totalFrames() + 1, false);
}

void MovieClip::runPendingFrameActions() {
  if (!m_actionsPending) return;
  // Cleared before the actions run, so that a setTimeline inside a script can leave its own frame
  // pending.
  m_actionsPending = false;
  recount();
  runFrameActions();
}

void MovieClip::enterFrame(int frame, bool runActionsNow) {
  m_currentFrame = frame;
  ++m_arrivals;
  std::uint64_t arrival = m_arrivals;
  buildFrame(frame);
  if (arrival != m_arrivals) return;  // a listener of the new children moved the clip on
  m_actionsPending = !runActionsNow;
  recount();
  if (runActionsNow) runFrameActions();
}

void MovieClip::buildFrame(int frame) {
  if (!m_timeline) return;
  // Listeners called below may drop the last owner. During construction there is no owner yet and
  // this is null.
  auto hold = weak_from_this().lock();
  std::shared_ptr<const Timeline> tl = m_timeline;
  std::uint64_t arrival = m_arrivals;
  // Leaving children go first, then the frame's children are made or updated.
  for (std::size_t i = 0; i < tl->placements.size() && i < m_placed.size(); ++i) {
    auto& pl = tl->placements[i];
    if ((frame >= pl.firstFrame && frame <= pl.lastFrame) || !m_placed[i]) continue;
    NodePtr gone = std::move(m_placed[i]);
    // The slot is empty before removeChild raises its events, so a nested pass does not handle
    // this child again.
    m_placed[i] = nullptr;
    if (gone->parent() == this) removeChild(gone);
    if (arrival != m_arrivals || tl != m_timeline) return;
  }
  for (std::size_t i = 0; i < tl->placements.size() && i < m_placed.size(); ++i) {
    auto& pl = tl->placements[i];
    if (frame < pl.firstFrame || frame > pl.lastFrame) continue;
    if (m_placed[i]) {
      // A child whose span continues keeps its instance and state; only its keyed values change.
      applyKeys(i, frame);
      continue;
    }
    NodePtr made = pl.make ? pl.make() : nullptr;
    // A placement that made nothing is tried again on the next build within its span.
    if (!made) continue;
    if (!pl.name.empty()) made->setName(pl.name);
    m_placed[i] = made;
    // The slot and the keyed values are set before the child is added, so listeners of ADDED see
    // it in position.
    applyKeys(i, frame);
    addChildAt(made, insertionIndex(i));
    if (arrival != m_arrivals || tl != m_timeline) return;
  }
}

// One above the highest child from a lower placement: if those sit at 0 and 3, the result is 4.
// Children that have left this clip are ignored.
int MovieClip::insertionIndex(std::size_t placement) const {
  int at = 0;
  for (std::size_t j = 0; j < placement; ++j)
    if (m_placed[j] && m_placed[j]->parent() == this) at = std::max(at, getChildIndex(m_placed[j].get()) + 1);
  return at;
}

// Needs at least one key, sorted by frame, which the callers check for emptiness. Without a tween,
// or past the last key, the values of the key at or before the frame hold.
MovieClip::KeyValues MovieClip::keyValuesAt(std::size_t placement, int frame) const {
  const auto& keys = m_timeline->placements[placement].keys;
  std::size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
  const PlacementKey& a = keys[k];
  if (!a.tweenToNext || k + 1 >= keys.size() || frame <= a.frame)
    return {a.x, a.y, a.scaleX, a.scaleY, a.rotation, a.alpha};
  const PlacementKey& b = keys[k + 1];
  // Keys at frames 1 and 11 give t = 0.5 at frame 6. The divisor is above 0, since the next key
  // lies after this frame.
  double t = static_cast<double>(frame - a.frame) / static_cast<double>(b.frame - a.frame);
  if (a.ease) t = a.ease(t);
  // Turns go the short way round, as the editor tweens them.
  double turn = std::remainder(b.rotation - a.rotation, 360.0);
  // From 350 to 10 degrees the turn is 20, not -340, so halfway is 360.
  return {lerp(a.x, b.x, t),           lerp(a.y, b.y, t),     lerp(a.scaleX, b.scaleX, t),
          lerp(a.scaleY, b.scaleY, t), a.rotation + turn * t, lerp(a.alpha, b.alpha, t)};
}

void MovieClip::applyKeys(std::size_t placement, int frame) {
  const NodePtr& node = m_placed[placement];
  // Once code has placed a node, the timeline leaves its values alone.
  if (!node || node->placedByCode() || m_timeline->placements[placement].keys.empty()) return;
  const KeyValues v = keyValuesAt(placement, frame);
  node->setTimelineValues(v.x, v.y, v.scaleX, v.scaleY, v.rotation, v.alpha);
}

// Looks ahead without moving anything and does not wrap past the last frame. out is written only
// when the result is true.
bool MovieClip::timelineTransformAhead(const DisplayObject& child, int ahead, Matrix& out) const {
  const int frame = m_currentFrame + ahead;
  if (!m_playing || !m_timeline || child.placedByCode() || frame > totalFrames()) return false;
  for (std::size_t i = 0; i < m_placed.size(); ++i) {
    if (m_placed[i].get() != &child) continue;
    const Placement& pl = m_timeline->placements[i];
    if (frame < pl.firstFrame || frame > pl.lastFrame || pl.keys.empty()) return false;
    const KeyValues v = keyValuesAt(i, frame);
    out = Matrix::scaling(v.scaleX, v.scaleY)
              .concat(Matrix::rotationDegrees(v.rotation))
              .concat(Matrix::translation(v.x, v.y));
    return true;
  }
  return false;
}

void MovieClip::runFrameActions() {
  auto hold = weak_from_this().lock();  // a script may drop the last owner of this clip
  const int frame = m_currentFrame;
  const std::uint64_t arrival = m_arrivals;
  if (m_timeline && soundPlayer()) {
    auto it = m_timeline->sounds.find(frame);
    if (it != m_timeline->sounds.end()) soundPlayer()(it->second);
  }
  if (static_cast<std::size_t>(frame) <= m_frameScripts.size()) {
    // Copied, because the script may call addFrameScript and replace itself or move the vector.
    auto script = m_frameScripts[static_cast<std::size_t>(frame - 1)];
    if (script) script();
    if (arrival != m_arrivals) return;
  }
  // Ids are collected first, since actions may add or remove hooks. A hook added meanwhile waits
  // for a later arrival.
  std::vector<HookId> due;
  for (auto& h : m_hooks) {
    bool match =
        h.lastFrame ? frame == totalFrames() : (h.frame > 0 ? h.frame == frame : frameOfLabel(h.label) == frame);
    if (match) due.push_back(h.id);
  }
  for (HookId id : due) {
    auto it = std::find_if(m_hooks.begin(), m_hooks.end(), [id](const Hook& h) { return h.id == id; });
    if (it == m_hooks.end()) continue;  // removed by an earlier action
    auto action = it->action;
    // Removed before it runs, so a goto inside the action cannot fire it twice.
    if (it->once) m_hooks.erase(it);
    if (action) action();
    if (arrival != m_arrivals) return;
  }
}

}  // namespace runtime
