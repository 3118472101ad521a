// The driver's commands for the proofs of robustness: random input, the step's own way
// on after it, and the counts of what the game holds (for the memory figures).
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>

#include "app/driver/HeadlessDriver.h"
#include "app/driver/Monkey.h"
#include "app/driver/NodeQuery.h"
#include "game/webgame/type/StepIndex.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

namespace app::driver {
namespace {

constexpr const char* kStepLine = "[currentStep:] ";
constexpr int kLastStep = game::step::kFinal;
constexpr int kPanelFrames = 60;  // the skip panel slides in well within this

std::size_t nodesUnder(const runtime::DisplayObject& node) {
  std::size_t n = 1;
  if (auto* box = dynamic_cast<const runtime::DisplayObjectContainer*>(&node))
    for (int i = 0; i < box->numChildren(); ++i) n += nodesUnder(*box->getChildAt(i));
  return n;
}

long residentKilobytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int HeadlessDriver::currentStep() const {
  for (auto it = m_trace.rbegin(); it != m_trace.rend(); ++it)
    if (it->rfind(kStepLine, 0) == 0) {
      const char* digits = it->c_str() + std::char_traits<char>::length(kStepLine);
      int step = -1;
      const auto [end, ec] = std::from_chars(digits, it->c_str() + it->size(), step);
      return ec == std::errc() ? step : -1;
    }
  return -1;
}

bool HeadlessDriver::monkey(const Command& cmd, std::string& reason) {
  Monkey monkey(*m_stage, cmd.seed, cmd.paths, [&] { return frame(reason); });
  const int from = currentStep();
  if (!monkey.run(cmd.count)) return false;
  runtime::trace("[monkey] " + std::to_string(cmd.count) + " events over " + std::to_string(monkey.framesRun()) +
                 " frames, from step " + std::to_string(from) + " to step " + std::to_string(currentStep()));
  return true;
}

bool HeadlessDriver::randomTaps(const Command& cmd, std::string& reason) {
  Monkey monkey(*m_stage, cmd.seed, cmd.paths, [&] { return frame(reason); });
  if (!monkey.bash(cmd.count)) return false;
  runtime::trace("[random-taps] " + std::to_string(cmd.count) + " taps over " + std::to_string(monkey.framesRun()) +
                 " frames");
  return true;
}

bool HeadlessDriver::tapWhenReady(const std::string& path, int frames, std::string& reason) {
  // The white fade of a step change holds off the pointer for a while, and buttons and
  // panels slide or spring into place: tap once the node has stood still for a frame,
  // so the finger lifts over what it pressed.
  bool seen = false;
  runtime::Rect last;
  for (int i = 0; i <= frames; ++i) {
    const runtime::NodePtr node = findNode(*m_stage, path);
    if (node && isShown(*node)) {
      const runtime::Rect b = node->getBounds(m_stage.get());
      const bool still = seen && last.x == b.x && last.y == b.y && last.width == b.width && last.height == b.height;
      seen = true;
      last = b;
      if (still) {
        if (auto at = pressPoint(*m_stage, node)) {
          m_stage->pointerDown(0, *at);
          if (!frame(reason)) return false;
          m_stage->pointerUp(0, *at);
          return true;
        }
      }
    } else {
      seen = false;
    }
    if (i < frames && !frame(reason)) return false;
  }
  reason = "nothing at " + path + " stood still to take a tap within " + std::to_string(frames) + " frames";
  return false;
}

bool HeadlessDriver::closeFromTheTop(const std::vector<std::string>& paths, int frames, std::string& reason) {
  // Dialogs open over one another in any order (an exit dialog over a grown-up's check, or
  // under it): what stands on top, the one of them a press reaches, is closed first, until
  // none is shown. Each closing may open nothing new, so a few rounds per path suffice.
  for (std::size_t round = 0; round < 2 * paths.size() + 2; ++round) {
    bool shown = false;
    std::string top;
    for (const auto& path : paths) {
      const runtime::NodePtr node = findNode(*m_stage, path);
      if (!node || !isShown(*node)) continue;
      shown = true;
      if (pressPoint(*m_stage, node)) {
        top = path;
        break;
      }
    }
    if (!shown) return true;
    if (top.empty()) {
      // Each is covered (by one still coming into place): a frame later.
      if (!frame(reason)) return false;
      continue;
    }
    if (!tapWhenReady(top, frames, reason)) return false;
  }
  reason = "what stood over the step could not all be closed: " + reason;
  return false;
}

bool HeadlessDriver::leadOn(const Command& cmd, std::string& reason) {
  if (!closeFromTheTop(cmd.paths, cmd.count, reason)) return false;
  const int step = currentStep();
  if (step < 0) {
    reason = "no step has opened yet";
    return false;
  }
  // Each step's own control that leads on: Play, the skip panel's next picture (passing
  // over the steps named as missing), the decoration's picture button, Replay.
  int next = step == kLastStep ? 0 : step + 1;
  while (std::find(cmd.steps.begin(), cmd.steps.end(), next) != cmd.steps.end() && next < kLastStep) ++next;
  bool tapped = false;
  if (step == 0) tapped = tapWhenReady("main/stepMC/btnPlay", cmd.count, reason);
  else if (step == kLastStep - 1) tapped = tapWhenReady("main/btnShow", cmd.count, reason);
  else if (step == kLastStep) tapped = tapWhenReady("main/btnReplay", cmd.count, reason);
  else {
    // The panel may be open, opening or closed (it waits above the stage, still visible):
    // its button opens or closes it, so a second press is allowed when the first closed it.
    const std::string item = "main/skipPanel/p" + std::to_string(next);
    const runtime::NodePtr node = findNode(*m_stage, item);
    tapped = node && isShown(*node) && pressPoint(*m_stage, node) && tapWhenReady(item, kPanelFrames, reason);
    for (int press = 0; !tapped && press < 2; ++press)
      tapped = tapWhenReady("main/skipBtn", cmd.count, reason) && tapWhenReady(item, kPanelFrames, reason);
  }
  if (!tapped) {
    reason = "step " + std::to_string(step) + " does not answer: " + reason;
    return false;
  }
  for (int i = 0; i <= cmd.count; ++i) {
    if (currentStep() == next) return true;
    if (i < cmd.count && !frame(reason)) return false;
  }
  reason = "step " + std::to_string(step) + " took the tap but did not lead on to step " + std::to_string(next) +
           " within " + std::to_string(cmd.count) + " frames";
  return false;
}

void HeadlessDriver::stats() {
  runtime::trace("[stats] nodes " + std::to_string(runtime::DisplayObject::liveCount()) + " staged " +
                 std::to_string(nodesUnder(*m_stage)) + " listeners " +
                 std::to_string(runtime::EventDispatcher::registrationCount()) + " timers " +
                 std::to_string(runtime::Timer::runningCount()) + " tweens " +
                 std::to_string(runtime::Tweens::activeCount()) + " rss_kb " + std::to_string(residentKilobytes()));
}

}  // namespace app::driver
