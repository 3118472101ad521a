#pragma once
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"

namespace game {

// The springing progress bar of the wash steps. Its child "mcMask" is the fill, scaled
// horizontally from 0 to 1; each frame the fill springs towards value / total.
class ProgressBar : public runtime::MovieClip {
 public:
  static constexpr double kAccel = 0.8;
  static constexpr double kConvert = 0.5;
  static constexpr double kSlideSeconds = 10.0 / 24.0;

  void init() { m_hasShow = false; }
  void show();
  void hide();
  bool hasDone() const { return m_currentValue >= m_total; }

  int total() const { return m_total; }
  void setTotal(int t);
  int value() const { return m_currentValue; }
  void setValue(int v);
  // The fill as a percentage (fill scale × 100).
  double fillPercent() const;

  // One step of the spring; runs on every frame.
  void update();

 protected:
  void constructed() override;

 private:
  void onEnterFrame(runtime::Event& e);
  runtime::NodePtr fill() const;

  int m_total = 0;
  int m_currentValue = 0;
  double m_xs = 0;
  bool m_hasShow = false;
};

}  // namespace game
