/*
 * Dries the car with the towel: play() collects the stains and drips among the car's children, and
 * each frame removes those that are finished from the two lists. The progress bar doubles as the
 * completion counter, fed by every stain's ticks. Drips are wiped away without adding to it.
 */
#include "game/steps/GameStep4.h"

#include "runtime/display/Stage.h"

namespace game {

void GameStep4::play(const runtime::ClipPtr& main) {
  BaseGameStep::play(main);
  takeTool("towel");
  if (auto* towel = dynamic_cast<Towel*>(m_tool.get())) towel->setCar(m_pet);
  if (m_pet)
    for (auto& child : *m_pet->children()) {
      if (auto stain = std::dynamic_pointer_cast<Waterstain>(child)) {
        stain->setAlpha(1);
        stain->washTime = 0;
        m_stains.push_back(stain);
      } else if (auto drip = std::dynamic_pointer_cast<Drip>(child)) {
        m_drips.push_back(drip);
      }
    }
  // With 10 stains of 20 ticks each, the total is 10 × 20 × 0.95 = 190.
  if (m_progressBar)
    m_progressBar->setTotal(static_cast<int>(static_cast<double>(m_stains.size()) * tune().dryTicks * 0.95));
  handOver();
}

void GameStep4::onEnterFrame(runtime::Event&) {
  auto* towel = dynamic_cast<Towel*>(m_tool.get());
  if (!towel) return;
  auto inner = towel->getChildByName("innerCircle");
  std::erase_if(m_stains, [&](const std::shared_ptr<Waterstain>& stain) {
    if (!inner || !inner->hitTestObject(*stain)) return false;
    // Each overlapped stain gains ticks separately, so covering three at once fills the bar three
    // times as fast.
    stain->washTime += tune().ticksPerFrame;
    stain->setAlpha(1.0 - stain->washTime / tune().dryTicks);
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + tune().ticksPerFrame);
    // A dried stain leaves the list and can add no more progress.
    return stain->washTime >= tune().dryTicks;
  });
  std::erase_if(m_drips, [&](const std::shared_ptr<Drip>& drip) {
    if (!towel->hitTestObject(*drip)) return false;
    drip->removeFromParent();
    return true;
  });
  if (m_progressBar && m_progressBar->hasDone() && !m_ended) complete();
}

void GameStep4::dispose() { WashStep::dispose(); }

}  // namespace game
