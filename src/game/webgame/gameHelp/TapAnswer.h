#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/tween/Tween.h"

namespace game {

// A motion that answers a tap on a thing with nothing else to do: the node moves about its
// rest and comes back to it, however often and however quickly it is tapped. The rest is
// where the node stands when the answer is made.
class TapAnswer {
 public:
  struct Motion {
    enum class Kind {
      Wiggle,  // rocks about its registration point, `size` degrees each way, dying away
      Bounce,  // hops `size` up, then half as high, stretching as it rises, squashing as it lands
      Shake,   // shakes its head, `size` units side to side, dying away (a "not yet")
    } kind = Kind::Wiggle;
    double size = 0;
    double seconds = 0;
  };

  explicit TapAnswer(const runtime::NodePtr& node);
  ~TapAnswer() { stop(); }
  TapAnswer(const TapAnswer&) = delete;
  TapAnswer& operator=(const TapAnswer&) = delete;

  // Starts the motion from the rest (one running stops where it is, and the new one starts
  // from the rest).
  void play(const Motion& motion);
  // Puts the node back at its rest at once.
  void stop();
  bool playing() const { return m_tween.active(); }
  const std::weak_ptr<runtime::DisplayObject>& node() const { return m_node; }

 private:
  void pose(double t) const;

  std::weak_ptr<runtime::DisplayObject> m_node;
  Motion m_motion;
  double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0;
  bool m_moved = false;
  std::shared_ptr<int> m_owner = std::make_shared<int>(0);  // keeps its tween alive
  runtime::TweenHandle m_tween;
};

// The answers of one step: a tap on each node given plays its motion and its sound. Off
// when the run keeps things still (--tap-answers still): then `add` listens to nothing.
class TapAnswers {
 public:
  // Whether things with nothing else to do answer a tap in this run.
  static bool lively();

  TapAnswers() = default;
  TapAnswers(const TapAnswers&) = delete;
  TapAnswers& operator=(const TapAnswers&) = delete;
  ~TapAnswers() { dispose(); }

  // Listens for taps on the node (a null node is skipped).
  void add(const runtime::NodePtr& node, const TapAnswer::Motion& motion, std::string sound);
  // Plays a motion and a sound (none when empty) for a node whose own handler decides (a
  // padlock without gold enough); the node's rest is taken on its first answer.
  void answer(const runtime::NodePtr& node, const TapAnswer::Motion& motion, const std::string& sound);
  // Stops listening and puts every node back at its rest.
  void dispose();

 private:
  TapAnswer& answerOf(const runtime::NodePtr& node);

  std::vector<std::unique_ptr<TapAnswer>> m_answers;
  runtime::Connections m_connections;
};

}  // namespace game
