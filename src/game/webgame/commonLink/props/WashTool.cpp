/*
 * Drives the sponge, shower and towel by one update a frame, from the finger flag and, for sponge
 * and towel, the distance moved since the frame before. arrived() gives those two their starting
 * position, so that the first update after it does not take the art's placement for a movement.
 * dispose() cuts the frame listener and so ends the updates.
 */
#include "game/webgame/commonLink/props/WashTool.h"

#include "game/webgame/common/MusicController.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::Listener;

void WashTool::constructed() {
  m_frames = addEventListener(Event::ENTER_FRAME, Listener::method(this, &WashTool::onEnterFrame));
}

void WashTool::joinedStage() {
  if (m_arrived) return;
  m_arrived = true;
  arrived();
}

void WashTool::dispose() {
  m_disposed = true;
  m_frames.disconnect();
}

void Sponge::arrived() {
  m_lastX = x();
  m_lastY = y();
}

void Sponge::update() {
  if (m_isMouseDown) {
    const double dx = x() - m_lastX, dy = y() - m_lastY;
    // 100 is 10 units squared, which saves the root. The count rises only on frames that moved
    // further than that: the sound falls on the 3rd, 6th and 9th of them.
    if (dx * dx + dy * dy > 100 && ++m_count % 3 == 0) MusicController::getInstance().playSound("sponge", 1);
  }
  m_lastX = x();
  m_lastY = y();
}

void Shower::constructed() {
  WashTool::constructed();
  m_level = 0;
  if (auto b = spray()) b->setAlpha(0);
  auto& music = MusicController::getInstance();
  // The loop starts silent and runs until dispose() stops it; update() changes only its volume.
  music.playSound(musicName, MusicController::kEndless);
  music.setSoundVolume(musicName, 0);
}

void Shower::update() {
  m_level = m_isMouseDown ? std::min(m_level + 1, 10) : std::max(m_level - 1, 0);
  if (auto b = spray()) b->setAlpha(sprayLevel());
  auto& music = MusicController::getInstance();
  music.setSoundVolume(musicName, music.soundVolume() * sprayLevel());  // a parent's slider holds for the spray too
}

bool Shower::wash(runtime::Point p) const {
  auto b = spray();
  return b && b->hitTestPoint(p.x, p.y, true);
}

void Shower::dispose() {
  WashTool::dispose();
  MusicController::getInstance().stopSound(musicName);
}

void Towel::arrived() {
  m_follow = x();
  m_lastX = x();
  m_lastY = y();
}

void Towel::update() {
  for (int i = 0; i < 2; ++i) {
    // A jump of 100 to the right from rest gives 10 in the first pass and 90 * 0.1 + 10 * 0.4 = 13
    // in the second.
    m_swing = (x() - m_follow) * 0.1 + m_swing * 0.4;
    m_follow += m_swing;
  }
  if (m_swing < 10) gotoAndStop(1);
  if (auto car = m_car.lock(); car && m_isMouseDown) {
    const runtime::Point origin = localToGlobal({0, 0});
    m_hasTest = car->hitTestPoint(origin.x, origin.y, true);
  }
  if (m_isMouseDown && m_hasTest) {
    const double dx = x() - m_lastX, dy = y() - m_lastY;
    // Unlike the sponge's, this count rises on each pressed frame over the car, moved or not, so a
    // fifth frame without motion is silent.
    if (dx * dx + dy * dy > 100 && m_count % 5 == 0) {
      MusicController::getInstance().playSound("towel", 1);
      runtime::trace("gop this");
    }
    ++m_count;
  }
  m_lastX = x();
  m_lastY = y();
}

}  // namespace game
