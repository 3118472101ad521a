/*
 * Puts a written sum between a request and the callback that carries it out. ask() fills one
 * static slot with a gate and builds its panel; key clicks run through press(), which collects a
 * digit, passes, or calls wrongTry(). A wrong try starts a wait whose timer ends in endWait() with
 * a fresh sum. The record of wrong tries lives outside the gate, so closing and asking again does
 * not shorten a wait. Passing, dismissing, the close button and removal from the stage all end in
 * close(), which empties the slot first.
 */
#include "game/webgame/commonLink/AdultGate.h"

#include <algorithm>
#include <cmath>

#include "platform/overlay/GrownUpWords.h"
#include "platform/overlay/OverlayKit.h"
#include "platform/settings/Settings.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Random.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

namespace game {

using runtime::Event;
using runtime::MouseEvent;
using runtime::TweenProp;
using runtime::Tweens;
namespace kit = platform::overlay;

namespace {

// Keys by column, the same for every check: colour says nothing of the answer.
constexpr std::uint32_t kKeyColours[5] = {0x6EC6FF, 0xFFD93B, 0xFF7EB9, 0x7BE0AD, 0xC3A6FF};
constexpr double kCardWidth = 640, kCardHeight = 540;
constexpr double kKeyRadius = 46, kKeySpacing = 108;
constexpr int kTick = 10;

std::unique_ptr<AdultGate>& open() {
  static std::unique_ptr<AdultGate> gate;
  return gate;
}

// The wrong tries of this run: how many since the last calm, and until when the keys wait.
struct Tries {
  int wrong = 0;
  double lastWrongMs = 0;
  double waitUntilMs = 0;
};

Tries& tries() {
  static Tries t;
  return t;
}

double now() { return runtime::Clock::instance().now(); }

// A key springs back from a small press, so that every tap is answered.
void bounce(const std::shared_ptr<runtime::Sprite>& key) {
  key->setScaleX(0.86);
  key->setScaleY(0.86);
  runtime::TweenOptions o;
  o.ease = runtime::easing::backOut;
  Tweens::to(key, 0.25, {{TweenProp::ScaleX, 1.0}, {TweenProp::ScaleY, 1.0}}, o);
}

}  // namespace

bool AdultGate::enabled() { return platform::Settings::instance().adultCheck != "off"; }

AdultGate* AdultGate::current() { return open().get(); }

void AdultGate::dismiss() {
  if (open()) open()->close();
}

// Clock times are in milliseconds, the result in seconds; a wait already over gives a negative
// difference, which becomes 0.
double AdultGate::waitLeft() { return std::max(0.0, tries().waitUntilMs - now()) / 1000; }

void AdultGate::resetRun() {
  dismiss();
  tries() = {};
}

AdultGate::AdultGate(std::function<void()> onPass) : m_onPass(std::move(onPass)) {}

void AdultGate::ask(std::function<void()> onPass, runtime::DisplayObjectContainer* host) {
  if (!enabled()) {
    if (onPass) onPass();
    return;
  }
  auto stage = runtime::Runtime::instance().stage();
  if (!host) host = stage.get();
  if (!host) return;  // nowhere to ask: nothing leaves
  // The old gate must go through close() before the slot is filled: overwriting it there would
  // leave its panel in its host and its wait timer running.
  dismiss();
  open().reset(new AdultGate(std::move(onPass)));
  open()->build(*host);
  runtime::trace("[adult] check shown");
}

runtime::NodePtr AdultGate::key(char c) const {
  if (c >= '0' && c <= '9') return m_keys[c - '0'];
  return c == 'k' ? m_keys[kTick] : nullptr;
}

void AdultGate::newSum() {
  auto& random = runtime::Random::instance();
  // A two-digit number and a one-digit one: a grown-up adds them at once, a child of six
  // does not. The answer always has two digits, any first digit but 0 and any second.
  const int a = random.range(12, 89), b = random.range(4, 9);
  // The sum lies between 12 + 4 = 16 and 89 + 9 = 98, so it fits the two boxes and the
  // digit-by-digit test in press().
  m_answer = std::to_string(a + b);
  m_question = std::to_string(a) + " + " + std::to_string(b) + " = ?";
  m_entered.clear();
  if (m_questionText) {
    m_questionText->setText(m_question);
    showEntered();
  }
}

void AdultGate::build(runtime::DisplayObjectContainer& host) {
  const auto& words = platform::GrownUpWords::current();
  auto stage = runtime::Runtime::instance().stage();
  const double w = stage ? stage->stageWidth() : runtime::Stage::kDesignWidth;
  const double h = stage ? stage->stageHeight() : runtime::Stage::kDesignHeight;
  m_panel = std::make_shared<runtime::Sprite>();
  m_panel->setName(kName);
  m_listeners += kit::cover(*m_panel, {0, 0, w, h}, 0.6);

  m_card = std::make_shared<runtime::Sprite>();
  m_card->setName("card");
  m_card->setX((w - kCardWidth) / 2);
  m_card->setY((h - kCardHeight) / 2);
  kit::roundRect(*m_card, {0, 0, kCardWidth, kCardHeight}, 48, kit::kWhite);
  m_panel->addChild(m_card);

  auto ask = kit::label(words.checkAsk, 24, kCardWidth - 190, 64);
  ask->setName("hint");
  ask->setX(80);
  ask->setY(22);
  m_card->addChild(ask);
  m_questionText = kit::label("", 60, kCardWidth - 40, 84);
  m_questionText->setName("question");
  m_questionText->setX(20);
  m_questionText->setY(92);
  m_card->addChild(m_questionText);
  m_waitText = kit::label(words.checkWait, 34, kCardWidth - 80, 90);
  m_waitText->setName("wait");
  m_waitText->setX(40);
  m_waitText->setY(96);
  m_waitText->setVisible(false);
  m_card->addChild(m_waitText);

  // Two boxes for the digits entered, the tick that sends them beside.
  for (int i = 0; i < 2; ++i) {
    auto slot = std::make_shared<runtime::Sprite>();
    slot->setName("slot" + std::to_string(i));
    slot->setMouseEnabled(false);
    const double x = kCardWidth / 2 - 150 + i * 104;
    kit::roundRect(*slot, {x, 190, 92, 104}, 24, kit::kCloud);
    auto digit = kit::label("", 60, 92, 84);
    digit->setX(x);
    digit->setY(200);
    slot->addChild(digit);
    m_slotTexts[i] = digit;
    m_card->addChild(slot);
  }
  buildKeys(*m_card, kCardWidth);

  auto closeButton = kit::roundButton("btnClose", kCardWidth - 20, 20, 44, kit::kSteel);
  kit::drawCross(*closeButton, 30);
  m_listeners += closeButton->on(MouseEvent::CLICK, [this](Event&) {
    runtime::trace("[adult] check closed");
    close();
  });
  m_card->addChild(closeButton);

  // Taken away with the view it stands in: the check ends and nothing leaves.
  m_listeners += m_panel->on(Event::REMOVED_FROM_STAGE, [this](Event& e) {
    // The target test leaves out events of other nodes. The slot test stops a second round: when
    // close() itself removes the panel, the slot is already empty.
    if (e.target() == m_panel.get() && open().get() == this) close();
  });
  host.addChild(m_panel);
  // newSum() and startWait() write to the labels and keys, so they come after these are built. A
  // wait still running hides this sum, and endWait() draws another.
  newSum();
  if (waitLeft() > 0) startWait(waitLeft());
}

void AdultGate::buildKeys(runtime::Sprite& card, double width) {
  for (int digit = 0; digit < 10; ++digit) {
    // 1 2 3 4 5 over 6 7 8 9 0, as on a keyboard's top row.
    const int place = digit == 0 ? 9 : digit - 1;
    // Digit 7 has place 6, so column 1 and row 1: on a card 640 wide it stands at x = 320 - 108 =
    // 212, y = 366 + 108 = 474.
    const int column = place % 5, row = place / 5;
    auto key = kit::roundButton("key" + std::to_string(digit), width / 2 + (column - 2) * kKeySpacing,
                                366 + row * kKeySpacing, kKeyRadius, kKeyColours[column]);
    auto number = kit::label(std::to_string(digit), 50, 2 * kKeyRadius, 64);
    number->setX(-kKeyRadius);
    number->setY(-33);
    key->addChild(number);
    const char c = static_cast<char>('0' + digit);
    m_listeners += key->on(MouseEvent::CLICK, [this, c](Event&) { press(c); });
    card.addChild(key);
    m_keys[digit] = key;
  }
  auto tick = kit::roundButton("keyOk", width / 2 + 122, 242, 52, kit::kGreen);
  kit::drawTick(*tick, 50);
  m_listeners += tick->on(MouseEvent::CLICK, [this](Event&) { press('k'); });
  card.addChild(tick);
  m_keys[kTick] = tick;
}

void AdultGate::showEntered() {
  for (int i = 0; i < 2; ++i)
    m_slotTexts[i]->setText(i < static_cast<int>(m_entered.size()) ? std::string(1, m_entered[i]) : "");
}

// Takes a digit, or 'k' for the tick; key() has a node to bounce for just these. With the answer
// 55, the keys 5, 5, k pass, while a 3 at the start, a tick after one 5 or a third digit is a
// wrong try.
void AdultGate::press(char c) {
  if (m_waiting) return;
  bounce(std::static_pointer_cast<runtime::Sprite>(key(c)));
  if (c == 'k') {
    if (m_entered != m_answer) {
      wrongTry();
      return;
    }
    runtime::trace("[adult] check passed");
    tries() = {};
    // The callback is copied and the gate closed before it runs, so it may open a new check in the
    // empty slot and does not depend on this gate still living.
    auto onPass = m_onPass;
    close();
    if (onPass) onPass();
    return;
  }
  // Only a key on the way to the answer goes on: any other ends the try.
  if (m_entered.size() >= m_answer.size() || m_answer[m_entered.size()] != c) {
    wrongTry();
    return;
  }
  m_entered += c;
  showEntered();
}

void AdultGate::wrongTry() {
  Tries& t = tries();
  const double at = now();
  // Quiet time counts from the last wrong try itself, so the wait that followed is part of the 120
  // s.
  if (t.wrong > 0 && at - t.lastWrongMs > kCalmSeconds * 1000) t.wrong = 0;
  ++t.wrong;
  t.lastWrongMs = at;
  // Tries 1 to 5 wait 3, 6, 12, 24 and 48 s; the sixth would give 96 and is held to 60, as are
  // those after it.
  const double seconds = std::min(kLongestWaitSeconds, kFirstWaitSeconds * std::pow(2.0, t.wrong - 1));
  t.waitUntilMs = at + seconds * 1000;
  runtime::trace("[adult] check failed: a new sum in " + std::to_string(static_cast<int>(seconds)) + " s");
  // The card shakes its head.
  const double x = m_card->x();
  m_card->setX(x + 18);
  runtime::TweenOptions o;
  o.ease = runtime::easing::elasticOut;
  Tweens::to(m_card, 0.6, {{TweenProp::X, x}}, o);
  startWait(seconds);
}

// Serves a fresh wrong try and, from build(), the rest of an earlier wait. m_waiting makes press()
// ignore keys by itself, besides the mouse being off.
void AdultGate::startWait(double seconds) {
  m_waiting = true;
  m_entered.clear();
  showEntered();
  m_questionText->setVisible(false);
  m_waitText->setVisible(true);
  for (const auto& k : m_keys) {
    k->setAlpha(0.35);
    k->setMouseEnabled(false);
  }
  runtime::clearTimeout(m_waitTimer);
  // The timer holds a bare pointer to this gate; close() clears it, so that it cannot fire after
  // the gate is gone.
  m_waitTimer = runtime::setTimeout([this] { endWait(); }, seconds * 1000);
}

void AdultGate::endWait() {
  m_waitTimer = 0;
  m_waiting = false;
  m_waitText->setVisible(false);
  m_questionText->setVisible(true);
  for (const auto& k : m_keys) {
    k->setAlpha(1);
    k->setMouseEnabled(true);
  }
  newSum();
  runtime::trace("[adult] new sum");
}

void AdultGate::close() {
  if (open().get() != this) return;
  runtime::clearTimeout(m_waitTimer);
  m_waitTimer = 0;
  // Closing runs inside a press on the panel: the panel goes once that press is over.
  std::shared_ptr<AdultGate> dying(open().release());
  if (m_card) Tweens::killTweensOf(m_card.get());
  for (const auto& k : m_keys)
    if (k) Tweens::killTweensOf(k.get());
  if (m_panel) m_panel->removeFromParent();
  // The empty task holds the last share of the gate once this function returns: the gate, its
  // listeners and its callback are destroyed when the loop drops the task.
  runtime::EventLoop::instance().post([dying] {});
}

}  // namespace game
