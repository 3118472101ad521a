#pragma once
#include <memory>
#include <string>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"

namespace game {

class GameMain;

// The exit dialog, the game's answer to the back key and to the background: one dialog
// clip (art "LeaveUi") with two faces. The leave face (`leave_ui`: a door and a car, a
// tick `leaveui_yes` that ends the app and a cross `leaveui_no` that stays) opens on the
// back and menu keys; the resume face (`resume_ui`: a big play button) opens when the
// game goes to the background with no other party's screen expected, with the sound
// muted, and a tap on it goes on. While it is on the stage it carries a promotion banner
// and hides the ad banner, and a dim under its faces covers the stage, so that nothing of
// the game around it takes a touch. The root clip makes one on its first frame.
class LeaveUi : public runtime::MovieClip {
 public:
  static constexpr const char* EVENT_RESUME_OPEN = "LEAVEUI_RESUME_OPEN";
  static constexpr const char* EVENT_LEAVE_OPEN = "LEAVEUI_LEAVE_OPEN";
  static constexpr const char* EVENT_RESUME_CLOSE = "LEAVEUI_RESUME_CLOSE";
  static constexpr const char* EVENT_LEAVE_CLOSE = "LEAVEUI_LEAVE_CLOSE";
  static constexpr const char* kName = "leaveui";       // on the stage
  static constexpr const char* kShieldName = "shield";  // the dim over the game around the faces
  static constexpr int kDesignWidth = 800;
  static constexpr int kDesignHeight = 480;

  // The dialog of the art, set up for the stage and the root clip; a width or height of
  // 0 is not given. Null when the art has no dialog.
  static std::shared_ptr<LeaveUi> make(runtime::Stage& stage, GameMain& root, int width = 0, int height = 0);

  bool resumeOn = false;
  int uiWidth() const { return m_uiWidth; }
  int uiHeight() const { return m_uiHeight; }

 private:
  void setUp(runtime::Stage& stage, GameMain& root, int width, int height);
  void putOnTop();
  void openLeave();
  void openResume();
  void onKeyDown(runtime::Event& e);
  void onDeactivate(runtime::Event& e);
  void onExiting(runtime::Event& e);
  void onActivate(runtime::Event& e);
  void onAdded(runtime::Event& e);
  void onRemoved(runtime::Event& e);
  void onYes(runtime::Event& e);
  void onNo(runtime::Event& e);
  void onResumeTap(runtime::Event& e);
  void sendNotice(const char* type);
  void setSound(bool on);

  runtime::Stage* m_stage = nullptr;
  std::weak_ptr<GameMain> m_root;
  int m_uiWidth = kDesignWidth, m_uiHeight = kDesignHeight;
  double m_widthRatio = 1, m_heightRatio = 1;
  double m_stageWidth = 0, m_stageHeight = 0;
  runtime::NodePtr m_resume, m_leave;
  runtime::Connections m_appListeners;  // on the application, which outlives the dialog
  std::shared_ptr<runtime::Sprite> m_shield;
  static constexpr double kShieldAlpha = 0.35;
};

// The leave face's cross: the hand cursor over it.
class LeaveNoButton : public runtime::MovieClip {
 protected:
  void constructed() override;
};

}  // namespace game
