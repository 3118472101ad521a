#pragma once
#include <memory>
#include <vector>

#include "game/data/GameData.h"
#include "game/webgame/gameHelp/TapAnswer.h"
#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/events/Event.h"

namespace game {

// Car selection: browse the cars left and right, buy locked ones with gold, and leave
// with Next once the car in view may be driven. A tapped car bounces and honks; a padlock
// tapped without gold enough shakes its head.
class GameStep1 : public IGameStep {
 public:
  // The cars and their prices are the game data's (assets/game.json).
  static int cars() { return GameData::get().carCount(); }
  static int price(int car) { return GameData::get().carPrice(car); }
  // The strip's art puts car N's centre at (N - 1) × spacing; car N is in view when the
  // strip stands at kViewX - (N - 1) × spacing. Copies of the last car before car 1 and
  // of car 1 after the last make the wrap-around land on a matching picture.
  static constexpr double kViewX = 512;
  static double spacing() { return GameData::get().carChoice.spacing; }
  static double stripPosition(int car) { return kViewX - (car - 1) * spacing(); }
  // One set of the cars: what a wrap-around shifts the strip by.
  static double stripWidth() { return cars() * spacing(); }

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
  void onCarTap(runtime::Event& e);

  int m_index = 2;
  runtime::ClipPtr m_main;
  runtime::ClipPtr m_strip;
  runtime::NodePtr m_btnLeft, m_btnRight, m_btnNext, m_btnMoreGame;
  EventMap m_eventMap;
  TapAnswers m_answers;
};

}  // namespace game
