#pragma once
#include <optional>
#include <string>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/MovieClip.h"

namespace game {

// A horizontal slider drawn in the editor: the knob "thumb" travels along the bar "track"
// (which starts at x = 0); the optional fill bar "index" is stretched to show the value.
class Slider : public runtime::MovieClip, public IDispose {
 public:
  double minimum() const { return m_minimum; }
  void setMinimum(double v);
  double maximum() const { return m_maximum; }
  void setMaximum(double v);
  double value() const { return m_value; }
  void setValue(double v) { applyValue(v, std::nullopt, std::nullopt, 0); }
  double snapInterval() const { return m_snap; }
  void setSnapInterval(double s) { m_snap = s; }
  bool liveDragging() const { return m_liveDragging; }
  void dispose() override;

  // The value a raw position snaps to with the current snap interval (before limits).
  double snapped(double raw) const;

 protected:
  void constructed() override;

 private:
  void applyValue(double raw, std::optional<std::string> trigger, std::optional<std::string> target, unsigned keyCode);
  void placeKnob();
  void startListening();
  void send(const char* type, const std::string& target, const std::string& trigger, unsigned keyCode = 0);
  void onAddedToStage(runtime::Event& e);
  void onRemovedFromStage(runtime::Event& e);
  void onThumbDown(runtime::Event& e);
  void onStageMove(runtime::Event& e);
  void onStageUp(runtime::Event& e);
  void stopDragListening();

  double m_minimum = 0;
  double m_maximum = 100;
  double m_value = 50;
  double m_snap = 1;
  bool m_liveDragging = true;
  bool m_listening = false;
  runtime::Connections m_listeners;  // while on the stage
  runtime::Connections m_drag;       // while the thumb is held
  runtime::Stage* m_dragStage = nullptr;
};

}  // namespace game
