// A small main clip for the wash steps: a car "pet" (and a front view "petHead") with a
// rectangular foam area and boxes, stains and drips where a test puts them, the bubble
// layer, the real tools from the art, a progress bar, Next and the gold counter.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameEntry.h"
#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/commonLink/component/IBox.h"
#include "game/webgame/utils/TextUpUtis.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Random.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

namespace game {

class WashFixture : public GameWorld {
 protected:
  // The car stands at (100, 100); its foam area covers car-local (0, 0) to (400, 200).
  static constexpr double kCarX = 100, kCarY = 100;

  void SetUp() override {
    traces.clear();
    effects.clear();
    GameWorld::SetUp();
    runtime::Random::instance().seed(1);
    registerGameClasses();
    ASSERT_TRUE(runtime::ClipLibrary::instance().load(artLibrary()));
    effectListener +=
        API::eventListener().add("effect", [this](const BusEvent& e) { effects.push_back(e.data.toText()); });
    main = std::make_shared<runtime::MovieClip>(std::make_shared<runtime::Timeline>());
    stage->addChild(main);
    pet = car("pet");
    head = car("petHead");
    layer = std::make_shared<runtime::Sprite>();
    layer->setName("blankMC");
    main->addChild(layer);
    auto bar = runtime::ClipLibrary::instance().createClip("ProgressBar");
    bar->setName("progressBar");
    main->addChild(bar);
    next = std::make_shared<runtime::Shape>();
    next->graphics().beginFill(0x00ff00);
    next->graphics().drawRect(900, 600, 100, 60);
    next->setName("btnNext");
    main->addChild(next);
    auto gold = std::make_shared<runtime::TextField>();
    gold->setName("txtGold");
    main->addChild(gold);
    TextUpUtis::initContainer(main);
  }
  void TearDown() override {
    MusicController::getInstance().stopAllSound();
    GameWorld::TearDown();
  }

  runtime::ClipPtr car(const std::string& name) {
    auto clip = std::make_shared<runtime::MovieClip>(std::make_shared<runtime::Timeline>());
    clip->setName(name);
    clip->setX(kCarX);
    clip->setY(kCarY);
    auto area = std::make_shared<runtime::Shape>();
    area->graphics().beginFill(0xffffff);
    area->graphics().drawRect(0, 0, 400, 200);
    area->setName("gr");
    clip->addChild(area);
    main->addChild(clip);
    return clip;
  }
  // The tool of a step, from the art, in front of everything.
  template <class T>
  std::shared_ptr<T> tool(const std::string& symbol, const std::string& name) {
    auto t = std::dynamic_pointer_cast<T>(runtime::ClipLibrary::instance().createClip(symbol));
    EXPECT_TRUE(t) << symbol;
    t->setName(name);
    main->addChild(t);
    return t;
  }
  // A 40 × 40 foam box at a car-local point (its top-left corner).
  void box(const runtime::ClipPtr& on, double x, double y) {
    auto b = std::make_shared<runtime::Shape>();
    b->graphics().beginFill(0x00ffff);
    b->graphics().drawRect(0, 0, 40, 40);
    b->addMarker(IBox::kMarker);
    b->setX(x);
    b->setY(y);
    on->addChild(b);
  }
  template <class T>
  std::shared_ptr<T> mark(const runtime::ClipPtr& on, const std::string& symbol, double x, double y) {
    auto m = std::dynamic_pointer_cast<T>(runtime::ClipLibrary::instance().createClip(symbol));
    EXPECT_TRUE(m) << symbol;
    m->setX(x);
    m->setY(y);
    on->addChild(m);
    return m;
  }
  // On the car, in stage units.
  runtime::Point at(double carX, double carY) const { return {kCarX + carX, kCarY + carY}; }
  void press(runtime::Point p) { stage->pointerDown(0, p); }
  void move(runtime::Point p) { stage->pointerMove(0, p); }
  void release() { stage->pointerUp(0, stage->pointer()); }
  int storedGold() const { return ShareObjectManager::getInstance().gold(); }
  std::size_t bubbles() const { return static_cast<std::size_t>(layer->numChildren()); }

  runtime::ClipPtr main, pet, head;
  std::shared_ptr<runtime::Sprite> layer;
  std::shared_ptr<runtime::Shape> next;
  std::vector<std::string> effects;
  runtime::Connections effectListener;  // on the bus, which outlives the fixture
};

}  // namespace game
