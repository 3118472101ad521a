#pragma once
#include "runtime/display/MovieClip.h"

namespace game {

// One foam bubble of the bubble layer. Its child "content" holds the looks, one a frame.
class Bubble : public runtime::MovieClip {
 public:
  // Rinse ticks that take one bubble away.
  static constexpr int WASH_TIME = 10;

  int showNum() const { return m_showNum; }
  void setShowNum(int look);
  void remove() { removeFromParent(); }

  int washTime = 0;

 protected:
  void constructed() override;
  void joinedStage() override;

 private:
  int m_showNum = 1;
};

// One water drip on the car: invisible and still until a rinse shows it.
class Drip : public runtime::MovieClip {
 public:
  void show() { gotoAndPlay(1); }

 protected:
  void constructed() override { gotoAndStop(1); }
  void joinedStage() override;

 private:
  bool m_arrived = false;
};

}  // namespace game
