#pragma once
#include <array>
#include <memory>
#include <vector>

#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/events/Event.h"

namespace game {

// Car selection: browse six cars left and right, buy locked ones with gold, and leave
// with Next once the car in view may be driven.
class GameStep1 : public IGameStep {
 public:
  static constexpr int kCars = 6;
  static constexpr std::array<int, kCars + 1> kPrice = {0, 0, 0, 1800, 5000, 10000, 50000};
  // The strip's art puts car N's centre at (N - 1) × kSpacing; car N is in view when the
  // strip stands at kViewX - (N - 1) × kSpacing. Copies of car 6 before car 1 and of car 1
  // after car 6 make the wrap-around land on a matching picture.
  static constexpr double kSpacing = 800;
  static constexpr double kViewX = 512;
  static constexpr double kBrowseSeconds = 0.4;
  static double stripPosition(int car) { return kViewX - (car - 1) * kSpacing; }
  // One set of six cars: what a wrap-around shifts the strip by.
  static constexpr double kStripWidth = kCars * kSpacing;

  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  int index() const { return m_index; }

 private:
  bool available(int car) const;
  static bool available(int car, const std::vector<int>& boughtCars);
  std::vector<int> bought() const;
  void refreshLooks();
  void refreshNext();
  void browse(int delta);
  void hideLockOf(int car);
  void onLeft(runtime::Event& e);
  void onRight(runtime::Event& e);
  void onNext(runtime::Event& e);
  void onMore(runtime::Event& e);
  void onLockTap(runtime::Event& e);

  int m_index = 2;
  runtime::ClipPtr m_main;
  runtime::ClipPtr m_strip;
  runtime::NodePtr m_btnLeft, m_btnRight, m_btnNext, m_btnMoreGame;
  EventMap m_eventMap;
};

}  // namespace game
