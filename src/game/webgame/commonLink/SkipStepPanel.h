#pragma once
#include <memory>
#include <vector>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"

namespace game {

// The panel of nine step items (p1..p9) that slides down from above when the skip button
// is pressed; an item jumps to its step.
class SkipStepPanel : public runtime::MovieClip {
 public:
  static constexpr double kShownY = -100;
  static constexpr double kHiddenY = -510;
  static constexpr double kSlideSeconds = 0.5;

  void show();
  void hide();
  bool isShow = false;
  std::size_t itemCount() const { return m_list.size(); }

 protected:
  void constructed() override;

 private:
  void onItemClick(runtime::Event& e);
  void onRemovedFromStage(runtime::Event& e);
  std::vector<std::unique_ptr<IDispose>> m_list;
};

// The button that shows and hides its sibling "skipPanel".
class SkipBtn : public runtime::MovieClip {
 protected:
  void constructed() override;

 private:
  void onClick(runtime::Event& e);
};

}  // namespace game
