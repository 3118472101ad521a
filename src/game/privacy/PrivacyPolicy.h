#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Http.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/text/TextField.h"

namespace game {

class PrivacyBottomBar;

// The app's one privacy object (art "McPolicy"): the policy viewer, a scrollable panel
// over the game with a close button, and the consent check that decides whether the
// consent bar shows on the title. It shows the cached policy at once, fetches the current
// page, and while it has no usable text it shows a connect message and fetches again,
// at most five more times. Children: `txt` (the policy), `btnScroll` (the thumb, which
// only shows the position) and `btnClose`.
class PrivacyPolicy : public runtime::MovieClip {
 public:
  static constexpr const char* TXT_PLEASE_CONNECT = "Please connect to Internet to read our Privacy Rules";
  // The connect message as shown: TXT_PLEASE_CONNECT in the grown-up's language.
  static const std::string& connectMessage();
  static constexpr const char* LINK_COLOR = "#FF9715";
  static constexpr int CALL_TRY_EVERY_SEC = 240;  // frames between two fetches
  static constexpr int CALL_TRY_MAX = 5;
  static constexpr double kTextTop = -340;       // where a laid-out policy starts
  static constexpr double kConnectHeight = 800;  // the field's height for the connect message
  static constexpr double kConnectSize = 35;
  static constexpr double kDesignHeight = 768;  // the stage height at which the viewer has scale 1

  // The viewer; the first call makes it, and it starts fetching the policy.
  static PrivacyPolicy& INS();
  // Forgets the viewer (its requests, bar and listeners), as a new start of the app does.
  static void reset();

  // Asks the consent-zone address whether the bar is needed, and shows it on the root's
  // stage when it is and the user has not agreed. A bar height of 0 keeps the one stored.
  void EUzone(const runtime::NodePtr& root, int barHeight = 0);
  // Shows the viewer above everything on the container's stage.
  void show(const runtime::NodePtr& container);
  void hide();
  // Takes the bar away and keeps a pending answer from bringing it.
  void hideBar();
  void saveAgree();

  // Whether a pending consent answer may still show the bar.
  bool show_EUbar = true;
  PrivacyBottomBar& bar() { return *m_bar; }
  const runtime::TextFieldPtr& textField() const { return m_txt; }
  bool showsConnectMessage() const;
  int retries() const { return m_callTry; }
  double topLimit() const { return m_topLimit; }
  double bottomLimit() {
    measure();
    return m_bottomLimit;
  }
  int barHeight() const { return m_barHeight; }

 protected:
  void constructed() override;

 private:
  void start();
  // The policy and the consent answer are asked for in the grown-up's language.
  void request(const std::string& url, void (PrivacyPolicy::*answer)(const platform::HttpResult&),
               std::size_t maxBytes);
  void fetchPolicy();
  void onPolicy(const platform::HttpResult& result);
  void onConsentAnswer(const platform::HttpResult& result);
  // Lays a text out; a fresh page is cleaned up and cut to its body first.
  void layOut(const std::string& text, bool fresh);
  // The policy's height and how far it scrolls, which lay it out: done once it is seen.
  void measure();
  void showConnectMessage();
  void placeThumb();
  void onEnterFrame(runtime::Event& e);
  void onPress(runtime::MouseEvent& e);
  void onRelease(runtime::MouseEvent& e);
  double pointerY() const;

  std::shared_ptr<PrivacyBottomBar> m_bar;
  runtime::TextFieldPtr m_txt;
  runtime::NodePtr m_btnScroll, m_btnClose;
  std::weak_ptr<runtime::DisplayObject> m_root;
  int m_barHeight = 150;
  double m_topLimit = kTextTop;
  double m_bottomLimit = 0;
  bool m_unmeasured = false;  // laid out text whose height is not yet taken
  bool m_pressed = false;
  double m_lastPointerY = 0;
  int m_callTryCountdown = CALL_TRY_EVERY_SEC;
  int m_callTry = 0;
  bool m_inited = false;
  bool m_showsPolicy = false;
  double m_artSize = 20;  // the policy's size, the field's own in the art
  std::vector<platform::Http::RequestId> m_requests;
  runtime::Connections m_listeners;
};

}  // namespace game
