#pragma once
#include <memory>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// Makes a button grow with a springy bounce while the pointer is over it.
class ElasticBtnHelps : public IDispose {
 public:
  static constexpr double kGrow = 1.1;
  static constexpr double kSeconds = 1.0;

  ~ElasticBtnHelps() override { dispose(); }
  void setData(const runtime::NodePtr& button);
  void dispose() override;

 private:
  void onOver(runtime::Event& e);
  void onOut(runtime::Event& e);
  void springTo(double sx, double sy);

  std::weak_ptr<runtime::DisplayObject> m_button;
  runtime::Connections m_listeners;
  double m_scaleX = 1;
  double m_scaleY = 1;
};

}  // namespace game
