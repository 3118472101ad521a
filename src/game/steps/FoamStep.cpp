/*
 * Runs the foam steps: play() gathers the work clip's hidden boxes and works out how many must be
 * hit, and onEnterFrame() tests the pointer against them each frame. Bubbles and box hits are
 * separate results of the same pointer position, and only box hits raise the counter. Both paths
 * end in checkDone(), which stops the frame loop and completes the step. The boxes are collected
 * once, so play() has to run before the first frame.
 */
#include "game/steps/FoamStep.h"

#include <cstdio>
#include <string>

#include "game/webgame/common/DataVo.h"
#include "game/webgame/commonLink/component/IBox.h"
#include "runtime/display/Stage.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

// At most two decimals, no trailing zeros: "53.6", "223".
std::string shortNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // For a finite number the format always leaves a point, so the zero trimming stops there: 100
  // becomes "100.00", then "100.", then "100".
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

}  // namespace

void FoamStep::play(const runtime::ClipPtr& main) {
  BaseGameStep::play(main);
  takeTool("sponge");
  takeBubbleLayer();
  m_work = m_rules.toChosenCar ? workClip(m_rules.work, true) : m_main->child<runtime::MovieClip>(m_rules.work);
  if (m_work) {
    m_area = m_work->getChildByName("gr");
    if (m_area) m_area->setAlpha(0);
    for (auto& child : *m_work->children())
      if (child->hasMarker(IBox::kMarker)) {
        child->setAlpha(0);
        m_boxes.push_back(child);
      }
  }
  // The cast rounds down: a share of 0.9 with 15 boxes gives 13.5, so 13 is enough.
  m_required = static_cast<int>(m_rules.tune.doneShare * static_cast<double>(m_boxes.size()));
  if (m_progressBar) m_progressBar->setTotal(m_required);
  handOver();
}

void FoamStep::onEnterFrame(runtime::Event&) {
  auto* stage = m_main ? m_main->stage() : nullptr;
  if (!stage) return;
  const runtime::Point p = stage->pointer();
  if (m_area && m_area->hitTestPoint(p.x, p.y, true)) {
    if (m_progressBar) m_progressBar->show();
    if (m_bubbleLayer) placeBubble(m_bubbleLayer->globalToLocal(p));
    checkDone();
  }
  for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
    const auto& box = *it;
    const runtime::Point local = box->globalToLocal(p);
    // The edges themselves don't count: in a box 40 wide, x = 0 and x = 40 miss.
    if (local.x > 0 && local.x < box->width() && local.y > 0 && local.y < box->height()) {
      // Erasing invalidates the iterator, so the loop has to break below; it also means a box
      // counts only once.
      m_boxes.erase(it);
      m_counter = static_cast<int>(m_counter + m_rules.tune.boxIncrease);
      if (m_progressBar) m_progressBar->setValue(m_counter);
      checkDone();
      break;
    }
  }
}

void FoamStep::checkDone() {
  // Both calls in onEnterFrame() can come in the same frame, hence the check of m_ended.
  if (m_counter < m_required || m_ended) return;
  stopEnterFrame();
  complete();
}

void FoamStep::dispose() {
  WashStep::dispose();
  stopEnterFrame();
}

void FoamStep::tracePt() {
  if (!m_work || !m_bubbleLayer) return;
  for (int frame = 1; frame <= m_work->totalFrames(); ++frame) {
    m_work->gotoAndStop(frame);
    runtime::trace("petFrame:" + std::to_string(frame));
    std::string line;
    for (auto& child : *m_work->children()) {
      if (!child->hasMarker(IBox::kMarker)) continue;
      const runtime::Point at = m_bubbleLayer->globalToLocal(child->localToGlobal({0, 0}));
      line += shortNumber(at.x) + "," + shortNumber(at.y) + ";";
    }
    runtime::trace(line);
  }
  // The clip ends on the frame numbered petNo, whichever frame it showed before.
  m_work->gotoAndStop(DataVo::petNo);
}

}  // namespace game
