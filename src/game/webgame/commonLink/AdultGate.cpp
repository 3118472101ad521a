#include "game/webgame/commonLink/AdultGate.h"

#include <algorithm>

#include "platform/settings/Settings.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Random.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::MouseEvent;

namespace {

constexpr std::uint32_t kNavy = 0x2B3A67;
constexpr std::uint32_t kButtonColours[3] = {0x6EC6FF, 0xFFD93B, 0xFF7EB9};

std::unique_ptr<AdultGate>& open() {
  static std::unique_ptr<AdultGate> gate;
  return gate;
}

std::shared_ptr<runtime::TextField> label(const std::string& text, double size, double width, double height) {
  auto t = std::make_shared<runtime::TextField>();
  runtime::TextFormat f;
  f.size = size;
  f.bold = true;
  f.color = kNavy;
  f.align = runtime::TextAlign::Center;
  f.font = "Comfortaa";
  t->setDefaultTextFormat(f);
  t->setBoxSize(width, height);
  t->setSelectable(false);
  t->setMouseEnabled(false);
  t->setText(text);
  return t;
}

}  // namespace

bool AdultGate::enabled() { return platform::Settings::instance().adultCheck != "off"; }

AdultGate* AdultGate::current() { return open().get(); }

void AdultGate::dismiss() {
  if (open()) open()->close();
}

AdultGate::AdultGate(std::function<void()> onPass) : m_onPass(std::move(onPass)) {}

void AdultGate::ask(std::function<void()> onPass) {
  if (!enabled()) {
    if (onPass) onPass();
    return;
  }
  auto stage = runtime::Runtime::instance().stage();
  if (!stage) return;  // nowhere to ask: nothing leaves
  dismiss();
  open().reset(new AdultGate(std::move(onPass)));
  open()->build(*stage);
  runtime::trace("[adult] check shown");
}

void AdultGate::newSum() {
  auto& random = runtime::Random::instance();
  // A two-digit number plus a one-digit one: an adult adds it at once, a child of six
  // does not (small sums like 3 + 3 some already can).
  const int a = random.range(12, 19), b = random.range(3, 9);
  const int sum = a + b;
  m_question = std::to_string(a) + " + " + std::to_string(b) + " = ?";
  // Two wrong numbers near the right one, none equal, all above 0.
  int wrong1 = sum + random.range(1, 3), wrong2 = sum - random.range(1, 3);
  if (wrong2 <= 0) wrong2 = wrong1 + 1;
  m_right = random.range(0, 2);
  int others[2] = {wrong1, wrong2};
  for (int i = 0, k = 0; i < 3; ++i) m_answers[i] = i == m_right ? sum : others[k++];
  if (m_questionText) m_questionText->setText(m_question);
  for (int i = 0; i < 3; ++i)
    if (m_numberTexts[i]) m_numberTexts[i]->setText(std::to_string(m_answers[i]));
}

void AdultGate::build(runtime::Stage& stage) {
  newSum();
  const double w = stage.stageWidth(), h = stage.stageHeight();
  m_panel = std::make_shared<runtime::Sprite>();
  m_panel->setName(kName);
  auto& dim = m_panel->graphics();
  dim.beginFill(kNavy, 0.6);
  dim.drawRect(0, 0, w, h);
  dim.endFill();
  // The dim cover takes every press, so nothing under the panel reacts.
  m_panel->on(MouseEvent::MOUSE_DOWN, [](Event& e) { e.stopPropagation(); });

  auto card = std::make_shared<runtime::Sprite>();
  card->setName("card");
  const double cw = 600, ch = 380;
  card->setX((w - cw) / 2);
  card->setY((h - ch) / 2);
  auto& g = card->graphics();
  g.lineStyle(5, kNavy);
  g.beginFill(0xFFFFFF);
  g.drawRoundRect(0, 0, cw, ch, 48, 48);
  g.endFill();
  m_panel->addChild(card);

  auto hint = label("Grown-ups: pick the answer", 24, cw - 160, 40);
  hint->setName("hint");
  hint->setX(80);
  hint->setY(28);
  card->addChild(hint);
  auto question = label(m_question, 64, cw - 40, 90);
  question->setName("question");
  question->setX(20);
  question->setY(80);
  card->addChild(question);
  m_questionText = question;

  for (int i = 0; i < 3; ++i) {
    auto button = std::make_shared<runtime::Sprite>();
    button->setName("answer" + std::to_string(i));
    button->setButtonMode(true);
    button->setMouseChildren(false);
    auto& bg = button->graphics();
    bg.lineStyle(5, kNavy);
    bg.beginFill(kButtonColours[i]);
    bg.drawCircle(0, 0, 62);
    bg.endFill();
    auto number = label(std::to_string(m_answers[i]), 52, 124, 70);
    number->setName("number");
    number->setX(-62);
    number->setY(-36);
    button->addChild(number);
    m_numberTexts[i] = number;
    button->setX(cw / 2 + (i - 1) * 170);
    button->setY(270);
    m_listeners += button->on(MouseEvent::CLICK, [this, i](Event&) { choose(i); });
    card->addChild(button);
  }

  auto closeButton = std::make_shared<runtime::Sprite>();
  closeButton->setName("btnClose");
  closeButton->setButtonMode(true);
  auto& xg = closeButton->graphics();
  xg.lineStyle(5, kNavy);
  xg.beginFill(0x9AA8B8);
  xg.drawCircle(0, 0, 44);
  xg.endFill();
  xg.lineStyle(9, 0xFFFFFF);
  xg.moveTo(-15, -15);
  xg.lineTo(15, 15);
  xg.moveTo(15, -15);
  xg.lineTo(-15, 15);
  closeButton->setX(cw - 20);
  closeButton->setY(20);
  m_listeners += closeButton->on(MouseEvent::CLICK, [this](Event&) {
    runtime::trace("[adult] check closed");
    close();
  });
  card->addChild(closeButton);
  stage.addChild(m_panel);
}

void AdultGate::choose(int index) {
  const bool right = index == m_right;
  if (right && ++m_sumsRight < kSums) {
    runtime::trace("[adult] right, one more sum");
    newSum();
    return;
  }
  auto onPass = m_onPass;
  runtime::trace(right ? "[adult] check passed" : "[adult] check failed");
  close();
  if (right && onPass) onPass();
}

void AdultGate::close() {
  if (m_panel) m_panel->removeFromParent();
  if (open().get() != this) return;
  // Closing runs inside a press on the panel: the panel goes once that press is over.
  std::shared_ptr<AdultGate> dying(open().release());
  runtime::EventLoop::instance().post([dying] {});
}

}  // namespace game
