/*
 * Runs two rinse steps that differ only in the rules their constructors pass. play collects
 * stains, drips and bubbles into three lists; on each frame in which the shower can wash, rinse
 * tests the listed items against the spray and drops the finished ones. Only bubbles move the
 * progress bar, and the step completes when the bar is done or at most one bubble is left,
 * whatever stains and drips remain.
 */
#include "game/steps/RinseStep.h"

#include "game/steps/BubbleData.h"
#include "platform/settings/Settings.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"

namespace game {

namespace {
std::vector<runtime::Point> sideLayout(int car) { return BubbleData::getPtList(car); }
std::vector<runtime::Point> frontLayout(int car) { return BubbleData1::getPtList(car); }
}  // namespace

GameStep3::GameStep3() : RinseStep({"pet", false, sideLayout, GameData::get().rinse}) {}
GameStep6::GameStep6() : RinseStep({"petHead", true, frontLayout, GameData::get().frontRinse}) {}

void RinseStep::play(const runtime::ClipPtr& main) {
  BaseGameStep::play(main);
  takeTool("shower");
  m_work = m_rules.toChosenCar ? workClip(m_rules.work, true) : m_main->child<runtime::MovieClip>(m_rules.work);
  // The layer has to be taken first, since fillFromLayout gives up when m_bubbleLayer is not set.
  // The filling in turn comes before the bubbles are collected below, or the foam it lays would be
  // neither rinsed nor counted.
  takeBubbleLayer();
  fillFromLayout();
  if (m_work)
    for (auto& child : *m_work->children()) {
      if (auto stain = std::dynamic_pointer_cast<Waterstain>(child)) {
        stain->setAlpha(0);
        m_stains.push_back(stain);
      } else if (auto drip = std::dynamic_pointer_cast<Drip>(child)) {
        m_drips.push_back(drip);
      }
    }
  if (auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_bubbleLayer))
    for (auto& child : *layer->children())
      if (auto bubble = std::dynamic_pointer_cast<Bubble>(child)) {
        bubble->setAlpha(1);
        bubble->washTime = 0;
        m_bubbles.push_back(bubble);
      }
  // The total is the number of ticks rinse can add: each bubble gives one per washed frame and
  // leaves its list after WASH_TIME of them.
  if (m_progressBar) m_progressBar->setTotal(static_cast<int>(m_bubbles.size()) * Bubble::WASH_TIME);
  handOver();
}

void RinseStep::fillFromLayout() {
  auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_bubbleLayer);
  if (!layer) return;
  std::vector<runtime::Point> points = m_rules.layout(-1);
  const double n = static_cast<double>(points.size());
  // For a layout of 50 points, a layer with 10 or more children is left alone, while one with 9
  // gets 45 further bubbles. An empty layout returns here as well, since any child count is at
  // least 0.
  if (static_cast<double>(layer->numChildren()) >= 0.2 * n) return;
  const int count = static_cast<int>(0.9 * n);
  for (int i = 0; i < count && !points.empty(); ++i) {
    // Draws without putting back: the chosen point is erased, so each entry of the layout carries
    // at most one new bubble. The index stays inside the list only as long as random() is below 1.
    const auto index = static_cast<std::size_t>(static_cast<double>(points.size()) * runtime::random());
    const runtime::Point at = points[index];
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(index));
    placeBubble(at);
  }
}

void RinseStep::onEnterFrame(runtime::Event&) {
  auto* shower = dynamic_cast<Shower*>(m_tool.get());
  if (shower && shower->canWash()) rinse();
  // Tested even when there is no shower or it cannot wash. With one bubble or none from the start,
  // the step completes on its first frame.
  const bool done = (m_progressBar && m_progressBar->hasDone()) || m_bubbles.size() <= 1;
  if (done && !m_ended) complete();
}

void RinseStep::rinse() {
  // The unchecked cast relies on onEnterFrame, which calls rinse only after a dynamic_cast has
  // shown that the tool is a Shower.
  auto* shower = static_cast<Shower*>(m_tool.get());
  auto at = [](const runtime::NodePtr& n) { return n->localToGlobal({0, 0}); };
  // The predicates do the washing as well as the choosing. Returning true only takes an item off
  // the list, so later frames skip it; stains and drips stay on display, and bubbles are removed
  // explicitly.
  std::erase_if(m_stains, [&](const std::shared_ptr<Waterstain>& stain) {
    if (!shower->wash(at(stain))) return false;
    stain->washTime += 1;
    stain->setAlpha(stain->washTime / m_rules.tune.stainTicks);
    if (stain->washTime == 1) stain->show();
    return stain->washTime >= m_rules.tune.stainTicks;
  });
  std::erase_if(m_drips, [&](const std::shared_ptr<Drip>& drip) {
    if (!shower->wash(at(drip))) return false;
    drip->setAlpha(1);
    drip->show();
    return true;
  });
  std::erase_if(m_bubbles, [&](const std::shared_ptr<Bubble>& bubble) {
    if (!shower->wash(at(bubble))) return false;
    bubble->washTime += 1;
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
    bubble->setAlpha(bubbleAlpha(bubble->washTime));
    if (bubble->washTime < Bubble::WASH_TIME) return false;
    bubble->remove();
    return true;
  });
}

// A bubble fades as it is rinsed. For small children it never gets fainter than the least
// opacity while it still counts, so a car with foam left never looks clean; the setting
// "full" fades it all the way towards nothing (0.1 at its last tick).
double RinseStep::bubbleAlpha(int washTime) const {
  const double done = static_cast<double>(washTime) / Bubble::WASH_TIME;
  const double least = platform::Settings::instance().bubbleFade == "full" ? 0.0 : m_rules.tune.leastAlpha;
  // Opacity runs in a straight line from 1 down to the least value. With a least opacity of 0.4, a
  // bubble halfway through its ticks gets 1 - 0.6 * 0.5 = 0.7.
  return 1.0 - (1.0 - least) * done;
}

void RinseStep::dispose() {
  WashStep::dispose();
  if (m_tool) m_tool->dispose();
}

}  // namespace game
