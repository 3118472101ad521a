#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/webgame/commonLink/AdultGate.h"
#include "runtime/display/Stage.h"

namespace game {

// Answers the open grown-up's check through its keys, a press and a release a frame
// apart on the middle of each: the answer and the tick as a grown-up types them, or a
// digit that is not the answer's first. Waits out a pause after a wrong try first.
inline void answerAdultCheck(runtime::Stage& stage, bool right, const std::function<void()>& frame) {
  auto* gate = AdultGate::current();
  ASSERT_TRUE(gate) << "no grown-up's check is open";
  for (int i = 0; gate->waiting() && i < 100000; ++i) frame();
  ASSERT_FALSE(gate->waiting());
  const std::string answer = gate->answer();
  const std::string keys = right ? answer + "k" : std::string(1, static_cast<char>('0' + (answer[0] - '0' + 1) % 10));
  for (char c : keys) {
    ASSERT_EQ(AdultGate::current(), gate) << "the check ended before its answer was in";
    auto key = gate->key(c);
    ASSERT_TRUE(key);
    const auto r = key->getBounds(&stage);
    const runtime::Point middle{r.x + r.width / 2, r.y + r.height / 2};
    stage.pointerDown(0, middle);
    frame();
    stage.pointerUp(0, middle);
  }
  frame();
}

}  // namespace game
