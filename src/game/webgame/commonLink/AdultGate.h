#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/text/TextField.h"

namespace game {

// The grown-up's check before anything leaves the game for a store or a web page: two
// written sums in a row, each with three numbers to pick from, which an adult answers at
// once and a child of two to six, who cannot yet read or add, does not (random taps get
// through one time in nine, not one in three). Two right numbers go on; a wrong one or
// the close button ends the check and nothing leaves. With the setting
// `--adult-check off` every request passes at once.
//
// Scripts answer it with `adult-check pass` or `adult-check fail` (the panel is the
// stage's child "adultGate", its buttons "answer0".."answer2" and "btnClose").
class AdultGate {
 public:
  static constexpr const char* kName = "adultGate";
  static constexpr int kSums = 2;  // right answers in a row that pass the check

  // Runs `onPass` once the check is passed (at once when the check is off). A new
  // request replaces one still open, which then never passes.
  static void ask(std::function<void()> onPass);
  static bool enabled();
  // The open panel, or null.
  static AdultGate* current();
  // Closes an open panel without passing.
  static void dismiss();

  int rightChoice() const { return m_right; }
  const std::string& question() const { return m_question; }
  const std::shared_ptr<runtime::Sprite>& panel() const { return m_panel; }

 private:
  AdultGate(std::function<void()> onPass);
  void build(runtime::Stage& stage);
  // Draws the next sum and its three numbers, and shows them once the card is built.
  void newSum();
  void choose(int index);
  void close();

  std::function<void()> m_onPass;
  std::shared_ptr<runtime::Sprite> m_panel;
  runtime::Connections m_listeners;  // the answers' and the close button's, which serve this gate
  std::string m_question;
  int m_answers[3] = {};
  int m_right = 0;
  int m_sumsRight = 0;
  std::shared_ptr<runtime::TextField> m_questionText;
  std::shared_ptr<runtime::TextField> m_numberTexts[3];
};

}  // namespace game
