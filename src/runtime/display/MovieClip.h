#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Timeline.h"

namespace runtime {

// A sprite with a timeline of numbered frames (from 1), labels and per-frame children.
//
// Frame order of one tick (Stage::advanceFrame): every playing clip moves one frame on
// (wrapping to 1 after the last) and builds the children of its new frame; then
// ENTER_FRAME goes to every listener; then the frame scripts and frame hooks of the clips
// that arrived on a frame run, parents before children. A goto builds the target frame at
// once and runs its script and hooks before returning.
//
// Arrivals: every move onto a frame is one (a tick, a goto, wrapping round), and its
// script and hooks run each time. A goto to the frame the clip already shows is none (as
// in editor clips): it only sets playing or stopped. A clip whose arrival has not run its actions
// yet (a new clip on frame 1) holds that frame for the tick, so frame 1's script runs
// before the clip moves on. Only clips on a stage advance with the ticks. A goto inside a
// frame's action ends the remaining actions of the frame that was left. An unknown label
// throws std::invalid_argument.
class MovieClip : public Sprite {
 public:
  MovieClip();
  explicit MovieClip(std::shared_ptr<const Timeline> timeline);
  ~MovieClip() override;

  // Binds the timeline and builds frame 1. Used by the clip library for code classes
  // made first and given their symbol's timeline after; constructed() runs after it.
  void setTimeline(std::shared_ptr<const Timeline> timeline);
  const std::shared_ptr<const Timeline>& timeline() const { return m_timeline; }

  int currentFrame() const { return m_currentFrame; }
  int totalFrames() const;
  // The label of the current frame, or of the nearest labelled frame before it; empty if none.
  std::string currentLabel() const;
  // The label standing exactly on the current frame, or empty.
  std::string currentFrameLabel() const;
  // The frame of a label, or 0 when the clip has no such label.
  int frameOfLabel(const std::string& label) const;
  bool isPlaying() const { return m_playing; }
  // Where the timeline will have put `child` `ahead` frames from now if the clip plays
  // on; false when that is not known (stopped, past the last frame, placed by code, not
  // a child of the timeline, leaving its span). For drawing ahead of time.
  bool timelineTransformAhead(const DisplayObject& child, int ahead, Matrix& out) const;

  void play();
  void stop();
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  void nextFrame();
  void prevFrame();

  // The one script of a frame (replacing any earlier one); runs on every arrival there.
  void addFrameScript(int frame, std::function<void()> script);
  // Hooks: any number per frame or label, run on every arrival after the frame script.
  using HookId = unsigned;
  HookId onFrame(int frame, std::function<void()> action);
  HookId onLabel(const std::string& label, std::function<void()> action);
  // Runs once when the clip arrives on its last frame, then removes itself.
  HookId onceOnLastFrame(std::function<void()> action);
  void removeHook(HookId id);

  // Advances one frame if playing; used by the stage's frame walk.
  void advanceTimeline();
  // Runs the scripts and hooks of a pending arrival; used by the stage's frame walk.
  void runPendingFrameActions();
  // Clips alive that a frame walk has work for: playing through more than one frame, or
  // with an arrival's actions pending. With none, a frame has no timeline to walk.
  static std::size_t busyCount();

  // Plays the timeline's frame sounds on arrival (the sound service installs it).
  using SoundPlayer = std::function<void(const std::string& sound)>;
  static void setSoundPlayer(SoundPlayer player);

 protected:
  // Runs once after the timeline is bound and frame 1 is built: code classes of the art
  // find their named children here. Only setTimeline calls it (a base constructor cannot
  // reach a subclass's override); scripts and hooks added before it are kept.
  virtual void constructed() {}

 private:
  void enterFrame(int frame, bool runActionsNow);
  void buildFrame(int frame);
  void runFrameActions();
  void applyKeys(std::size_t placement, int frame);
  struct KeyValues {
    double x, y, scaleX, scaleY, rotation, alpha;
  };
  KeyValues keyValuesAt(std::size_t placement, int frame) const;
  int insertionIndex(std::size_t placement) const;

  struct Hook {
    HookId id;
    int frame;          // 0 when by label
    std::string label;  // empty when by frame
    bool once;
    bool lastFrame;
    std::function<void()> action;
  };

  std::shared_ptr<const Timeline> m_timeline;
  int m_currentFrame = 1;
  bool m_playing = true;
  bool m_actionsPending = false;
  bool m_busy = false;  // counted in busyCount()
  void recount();
  std::vector<NodePtr> m_placed;                      // per placement: the live instance, or null
  std::vector<std::function<void()>> m_frameScripts;  // index frame - 1
  std::vector<Hook> m_hooks;
  HookId m_nextHook = 1;
  std::uint64_t m_arrivals = 0;  // counts arrivals, so actions of a frame left meanwhile stop
  bool m_constructedRun = false;
};

using ClipPtr = std::shared_ptr<MovieClip>;

}  // namespace runtime
