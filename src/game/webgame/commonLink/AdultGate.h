#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/text/TextField.h"

namespace game {

// The grown-up's check before anything leaves the game for a store or a web page: a
// written sum ("47 + 8 = ?") whose two-digit answer is entered on a keypad of the ten
// digits and sent with the tick. A grown-up does it in a few seconds; a child of two to
// six, who cannot yet add, does not. The keys stand in one fixed order and look alike
// whatever is asked, so neither place, size, colour nor order says anything of the
// answer. A key that cannot lead to the answer ends the try at once: the card asks to
// wait, then shows a new sum. Each further wrong try waits twice as long (3 s, 6 s, ...
// up to a minute) until a check is passed or two quiet minutes have gone, and a check
// opened meanwhile waits out the rest. Random taps get one try in 1331 right (three keys
// of eleven in a row), and only a few tries a minute. The close button ends the check
// and nothing leaves. With the setting `--adult-check off` every request passes at once.
//
// Scripts answer it with `adult-check pass` or `adult-check fail`. The panel is the node
// "adultGate", on the stage or in the view that asked for the check; its card "card"
// holds the keys "key0".."key9", the tick "keyOk" and "btnClose".
class AdultGate {
 public:
  static constexpr const char* kName = "adultGate";
  static constexpr double kFirstWaitSeconds = 3;
  static constexpr double kLongestWaitSeconds = 60;
  static constexpr double kCalmSeconds = 120;  // quiet time after which the waits start over

  // Runs `onPass` once the check is passed (at once when the check is off). The panel is
  // laid over `host` (the stage when null). A new request replaces one still open, which
  // then never passes.
  static void ask(std::function<void()> onPass, runtime::DisplayObjectContainer* host = nullptr);
  static bool enabled();
  // The open panel, or null.
  static AdultGate* current();
  // Closes an open panel without passing.
  static void dismiss();
  // Seconds until the keys answer again after a wrong try; 0 when they do.
  static double waitLeft();
  // A new run's check: no wrong try remembered.
  static void resetRun();

  const std::string& question() const { return m_question; }
  // The digits of the right answer, and those entered so far.
  const std::string& answer() const { return m_answer; }
  const std::string& entered() const { return m_entered; }
  bool waiting() const { return m_waiting; }
  const std::shared_ptr<runtime::Sprite>& panel() const { return m_panel; }
  // The key of a digit, or of the tick for 'k'; null for any other.
  runtime::NodePtr key(char c) const;

 private:
  explicit AdultGate(std::function<void()> onPass);
  void build(runtime::DisplayObjectContainer& host);
  void buildKeys(runtime::Sprite& card, double width);
  void newSum();
  void press(char c);
  void wrongTry();
  void startWait(double seconds);
  void endWait();
  void showEntered();
  void close();

  std::function<void()> m_onPass;
  std::shared_ptr<runtime::Sprite> m_panel;
  std::shared_ptr<runtime::Sprite> m_card;
  runtime::Connections m_listeners;  // the keys', the close button's and the panel's, which serve this gate
  std::string m_question, m_answer, m_entered;
  bool m_waiting = false;
  unsigned m_waitTimer = 0;
  std::shared_ptr<runtime::TextField> m_questionText, m_waitText;
  std::shared_ptr<runtime::TextField> m_slotTexts[2];
  std::shared_ptr<runtime::Sprite> m_keys[11];  // the digits 0..9, then the tick
};

}  // namespace game
