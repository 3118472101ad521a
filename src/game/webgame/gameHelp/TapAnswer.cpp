/*
 * Plays short tap motions that end exactly where they began. A TapAnswer records its node's rest
 * when made, and a linear tween feeds times from 0 to 1 to pose(), which computes each position
 * from that rest rather than from the last frame. TapAnswers keeps one answer per node, so taps
 * and direct calls on the same node share one rest.
 */
#include "game/webgame/gameHelp/TapAnswer.h"

#include <cmath>

#include "game/webgame/common/MusicController.h"
#include "platform/settings/Settings.h"

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kStretch = 0.1;  // of the scale, at take-off and landing
}  // namespace

TapAnswer::TapAnswer(const runtime::NodePtr& node) : m_node(node) {
  if (!node) return;
  m_x = node->x(), m_y = node->y(), m_scaleX = node->scaleX(), m_scaleY = node->scaleY();
  m_rotation = node->rotation();
}

// The node at time t of the motion, from 0 (the rest) to 1 (the rest again).
void TapAnswer::pose(double t) const {
  auto node = m_node.lock();
  if (!node) return;
  if (t >= 1) {  // at rest again, exactly
    node->setX(m_x), node->setY(m_y), node->setScaleX(m_scaleX), node->setScaleY(m_scaleY);
    node->setRotation(m_rotation);
    return;
  }
  const double fade = 1 - t;
  switch (m_motion.kind) {
    case Motion::Kind::Wiggle:
      // Two and a half rocks that shrink with time: with size 10, at t = 0.1 the sine is 1 and the
      // fade 0.9, giving 9 degrees.
      node->setRotation(m_rotation + m_motion.size * std::sin(2 * kPi * 2.5 * t) * fade);
      break;
    case Motion::Kind::Bounce: {
      // Two hops, the second half as high; a stretch while rising, a squash at each landing.
      const double hop = t < 0.6 ? t / 0.6 : (t - 0.6) / 0.4, height = t < 0.6 ? 1.0 : 0.45;
      const double lift = std::sin(kPi * hop) * height;
      // Positive at take-off and landing, negative at the top: at t = 0.3 hop is 0.5 and squash is
      // -0.07, so the node is 0.93 as wide and 1.07 as tall.
      const double squash = kStretch * height * std::cos(2 * kPi * hop) * fade;
      node->setY(m_y - m_motion.size * lift);
      node->setScaleX(m_scaleX * (1 + squash));
      node->setScaleY(m_scaleY * (1 - squash));
      break;
    }
    case Motion::Kind::Shake:
      node->setX(m_x + m_motion.size * std::sin(2 * kPi * 3 * t) * fade);
      break;
  }
}

void TapAnswer::play(const Motion& motion) {
  if (m_node.expired()) return;
  // Must come before the new motion is stored: it restores every property, so a wiggle cut into a
  // bounce does not leave the node in the air.
  stop();
  m_motion = motion;
  m_moved = true;
  runtime::TweenOptions opts;
  opts.ease = runtime::easing::linear;
  m_tween = runtime::Tweens::value(
      m_owner, m_owner.get(), "answer", [] { return 0.0; }, [this](double t) { pose(t); }, 1, m_motion.seconds, opts);
}

void TapAnswer::stop() {
  // The tween's setter uses this object directly, so it has to be killed before the object goes;
  // the destructor relies on this.
  m_tween.kill();
  if (!m_moved) return;  // a node never moved stays its timeline's
  m_moved = false;
  pose(1);
}

bool TapAnswers::lively() { return platform::Settings::instance().tapAnswers != "still"; }

TapAnswer& TapAnswers::answerOf(const runtime::NodePtr& node) {
  // An answer whose node is gone locks to null and cannot match, since both callers turn null
  // nodes away.
  for (auto& answer : m_answers)
    if (answer->node().lock() == node) return *answer;
  return *m_answers.emplace_back(std::make_unique<TapAnswer>(node));
}

void TapAnswers::add(const runtime::NodePtr& node, const TapAnswer::Motion& motion, std::string sound) {
  if (!node || !lively()) return;
  TapAnswer* answer = &answerOf(node);
  // This pointer stays valid as the list grows because each answer is allocated on its own.
  m_connections += node->on(runtime::MouseEvent::CLICK, [answer, motion, sound](runtime::Event&) {
    answer->play(motion);
    MusicController::getInstance().playSound(sound, 1);
  });
}

void TapAnswers::answer(const runtime::NodePtr& node, const TapAnswer::Motion& motion, const std::string& sound) {
  if (!node || !lively()) return;
  answerOf(node).play(motion);
  if (!sound.empty()) MusicController::getInstance().playSound(sound, 1);
}

void TapAnswers::dispose() {
  // Disconnect first, as the click handlers point at the answers; clearing then destroys them, and
  // each destructor puts its node back.
  m_connections.disconnectAll();
  m_answers.clear();
}

}  // namespace game
