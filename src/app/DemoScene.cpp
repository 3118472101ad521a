/*
 * Builds an interactive scene that exercises timelines, tweens, mouse events and dragging. Helper
 * functions make clips and sprites around their own origin; createDemoScene() names and places
 * them under one root, wires their handlers and puts the root on the stage. Handlers hold weak
 * pointers and do nothing once their target is gone. The bubble's movement keeps itself going,
 * each finished tween starting the next.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <functional>
#include <string>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/events/Event.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

namespace app {

using namespace runtime;

namespace {

// The circle is centred on the shape's origin, so the x and y given to it later place its middle.
std::shared_ptr<Shape> disc(std::uint32_t color, double radius) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(3, 0x333333);
  s->graphics().beginFill(color);
  s->graphics().drawCircle(0, 0, radius);
  s->graphics().endFill();
  return s;
}

// A traffic light: one lamp per colour, six frames each, labelled by colour.
ClipPtr makeLights() {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 24;
  const std::pair<const char*, std::uint32_t> lamps[] = {
      {"red", 0xE53935}, {"yellow", 0xFDD835}, {"green", 0x43A047}, {"blue", 0x1E88E5}};
  int frame = 1;
  // Each lamp takes the next six frames: red 1 to 6, yellow 7 to 12, green 13 to 18, blue 19 to
  // 24. Together they must fill totalFrames exactly, or the light would have dark frames or lamps
  // beyond the end.
  for (const auto& [label, color] : lamps) {
    tl->labels[label] = frame;
    Placement p;
    p.name = "lamp";
    p.firstFrame = frame;
    p.lastFrame = frame + 5;
    // The colour is copied into the callback, which is stored in the timeline and can be called
    // after this function's locals are gone.
    p.make = [c = color] { return disc(c, 40); };
    p.keys.push_back({frame, 0, 0, 1, 1, 0, 1, false, nullptr});
    tl->placements.push_back(std::move(p));
    frame += 6;
  }
  return std::make_shared<MovieClip>(tl);
}

// A blade turned by the timeline itself: keyframes at 1 and 24, moved between.
ClipPtr makeSpinner() {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 24;
  Placement p;
  p.name = "blade";
  p.firstFrame = 1;
  p.lastFrame = 24;
  p.make = [] {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x8E24AA);
    s->graphics().drawRect(-60, -10, 120, 20);
    s->graphics().endFill();
    return s;
  };
  p.keys.push_back({1, 0, 0, 1, 1, 0, 1, true, nullptr});
  // 172.5 degrees over 23 steps is 7.5 a frame. Going back to frame 1 looks like the next step, to
  // 180, because a centred rectangle looks the same after half a turn. Ending at 180 would show
  // the same picture on two frames running.
  p.keys.push_back({24, 0, 0, 1, 1, 172.5, 1, false, nullptr});
  tl->placements.push_back(std::move(p));
  return std::make_shared<MovieClip>(tl);
}

// A switch of two frames, "off" and "on", that stays where it is put.
ClipPtr makeSwitch() {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 2;
  tl->labels["off"] = 1;
  tl->labels["on"] = 2;
  Placement track;
  track.name = "track";
  track.firstFrame = 1;
  track.lastFrame = 2;
  track.make = [] {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x555555);
    s->graphics().drawRoundRect(-50, -20, 100, 40, 40, 40);
    s->graphics().endFill();
    return s;
  };
  track.keys.push_back({1, 0, 0, 1, 1, 0, 1, false, nullptr});
  tl->placements.push_back(std::move(track));
  // One knob for each frame, grey at the left and green at the right. Its centre at 28 plus the
  // radius of 16 reaches 44, inside the track's half width of 50.
  for (int f = 1; f <= 2; ++f) {
    Placement knob;
    knob.name = "knob";
    knob.firstFrame = f;
    knob.lastFrame = f;
    knob.make = [f] { return disc(f == 1 ? 0xBDBDBD : 0x66BB6A, 16); };
    knob.keys.push_back({f, f == 1 ? -28.0 : 28.0, 0, 1, 1, 0, 1, false, nullptr});
    tl->placements.push_back(std::move(knob));
  }
  auto clip = std::make_shared<MovieClip>(tl);
  // Without this the playhead would run through both frames, and the button's handler, which reads
  // the current frame as the switch's state, would see a random one.
  clip->stop();
  return clip;
}

SpritePtr makeButton() {
  auto b = std::make_shared<Sprite>();
  b->graphics().lineStyle(3, 0x1B5E20);
  b->graphics().beginFill(0xFFCA28);
  b->graphics().drawRoundRect(-70, -30, 140, 60, 24, 24);
  b->graphics().endFill();
  b->graphics().beginFill(0x1B5E20);
  b->graphics().moveTo(-14, -16);
  b->graphics().lineTo(18, 0);
  b->graphics().lineTo(-14, 16);
  b->graphics().endFill();
  b->setButtonMode(true);
  return b;
}

SpritePtr makeCar() {
  auto car = std::make_shared<Sprite>();
  Graphics& g = car->graphics();
  g.lineStyle(3, 0x263238);
  g.beginFill(0xE53935);
  g.drawRoundRect(-80, -30, 160, 50, 20, 20);
  g.endFill();
  g.beginFill(0x90CAF9);
  g.drawRoundRect(-45, -60, 90, 34, 14, 14);
  g.endFill();
  // Drawn last so that the wheels cover the body's lower edge. They reach 22 + 18 = 40 below the
  // origin.
  g.beginFill(0x212121);
  g.drawCircle(-48, 22, 18);
  g.drawCircle(48, 22, 18);
  g.endFill();
  car->setButtonMode(true);
  return car;
}

// Up and down for ever; each leg starts from where the last one ended.
void bob(const std::weak_ptr<DisplayObject>& weak, bool up) {
  // The weak pointer keeps the chain of callbacks from owning the node; once the node is gone, the
  // next leg is not started and the movement ends.
  auto node = weak.lock();
  if (!node) return;
  TweenOptions opts;
  opts.ease = easing::sineInOut;
  opts.onComplete = [weak, up] {
    // Static, so the message comes once in the whole run, however many legs or scenes there are.
    static bool toldTop = false;
    if (up && !toldTop) {
      toldTop = true;
      trace("[demo] bubble reached the top");
    }
    bob(weak, !up);
  };
  Tweens::to(node, 1.0, {{TweenProp::Y, up ? 140.0 : 260.0}, {TweenProp::Alpha, up ? 0.6 : 1.0}}, opts);
}

}  // namespace

NodePtr createDemoScene(const StagePtr& stage) {
  auto root = std::make_shared<Sprite>();
  root->setName("demo");

  // Sky fills the top 70% and grass the rest: a stage 600 high gives 420 and 180. The size is read
  // once, so a later change of the stage does not redraw it.
  auto sky = std::make_shared<Shape>();
  sky->setName("sky");
  sky->graphics().beginFill(0xB3E5FC);
  sky->graphics().drawRect(0, 0, stage->stageWidth(), stage->stageHeight() * 0.7);
  sky->graphics().endFill();
  sky->graphics().beginFill(0x9CCC65);
  sky->graphics().drawRect(0, stage->stageHeight() * 0.7, stage->stageWidth(), stage->stageHeight() * 0.3);
  sky->graphics().endFill();
  root->addChild(sky);

  // The art library's demo symbols: a bouncing ball, a car of three colours, a button
  // and a title text, laid out by the artist.
  if (auto art = ClipLibrary::instance().createClip("DemoScene")) {
    art->setName("art");
    root->addChild(art);
    // Null when the child is missing or is no MovieClip; the button then gets no handler.
    auto artCar = std::dynamic_pointer_cast<MovieClip>(art->getChildByName("car"));
    if (auto btn = art->getChildByName("btn"); btn && artCar) {
      std::weak_ptr<MovieClip> weakArtCar = artCar;
      runtime::lifelong(btn->on(MouseEvent::CLICK, [weakArtCar](Event&) {
        auto c = weakArtCar.lock();
        if (!c) return;
        // Steps to the next frame and wraps round: with three frames, 1 goes to 2, 2 to 3, and 3 %
        // 3 + 1 gives 1.
        c->gotoAndStop(c->currentFrame() % c->totalFrames() + 1);
        trace("[demo] art car on frame " + std::to_string(c->currentFrame()) + " (" + c->currentLabel() + ")");
      }));
    }
  } else {
    trace("[demo] the art library has no DemoScene; showing the code-built clips only");
  }

  auto lights = makeLights();
  lights->setName("lights");
  lights->setX(120);
  lights->setY(120);
  root->addChild(lights);

  auto spinner = makeSpinner();
  spinner->setName("spinner");
  spinner->setX(880);
  spinner->setY(380);
  root->addChild(spinner);

  auto bubble = disc(0xFFFFFF, 30);
  bubble->setName("bubble");
  bubble->setX(520);
  bubble->setY(260);
  root->addChild(bubble);

  auto sw = makeSwitch();
  sw->setName("switch");
  sw->setX(640);
  sw->setY(170);
  root->addChild(sw);

  auto button = makeButton();
  button->setName("btnToggle");
  button->setX(640);
  button->setY(250);
  // Weak, because the root holds the button and the button holds its handler; a strong pointer
  // back to the root would close a ring that never frees itself.
  std::weak_ptr<MovieClip> weakSwitch = sw;
  std::weak_ptr<DisplayObject> weakRoot = root;
  runtime::lifelong(button->on(MouseEvent::CLICK, [weakSwitch, weakRoot](Event&) {
    auto s = weakSwitch.lock();
    if (!s) return;
    // `on` is the state being switched to, not the present one: frame 1 is "off", so a click there
    // turns the switch on.
    const bool on = s->currentFrame() == 1;
    s->gotoAndStop(on ? "on" : "off");
    // The art scene shows its star on its second frame.
    if (auto r = std::dynamic_pointer_cast<Sprite>(weakRoot.lock())) {
      // Looked up at each click, so a scene without the art clip simply skips this step.
      if (auto art = r->child<MovieClip>("art")) art->gotoAndStop(on ? "two" : "one");
    }
    trace(std::string("[demo] switch ") + (on ? "on" : "off"));
  }));
  root->addChild(button);

  auto car = makeCar();
  car->setName("car");
  car->setX(200);
  car->setY(540);
  std::weak_ptr<Sprite> weakCar = car;
  // Shared by the press and release handlers, and kept alive by them after this function returns.
  auto dragging = std::make_shared<bool>(false);
  runtime::lifelong(car->on(MouseEvent::MOUSE_DOWN, [weakCar, dragging](Event&) {
    if (auto c = weakCar.lock()) {
      c->startDrag();
      *dragging = true;
    }
  }));
  // Listens on the stage because the button may be released away from the car. The flag filters
  // out releases that did not begin with a press on the car.
  runtime::lifelong(stage->on(MouseEvent::MOUSE_UP, [weakCar, dragging](Event&) {
    auto c = weakCar.lock();
    if (!c || !*dragging) return;
    *dragging = false;
    c->stopDrag();
    trace("[demo] car dropped at " + std::to_string(std::lround(c->x())) + " " + std::to_string(std::lround(c->y())));
  }));
  root->addChild(car);

  stage->addChild(root);
  // The bubble was placed at y 260, the lower end of its path, so the first leg goes up to 140.
  bob(bubble, true);
  trace("[demo] ready");
  return root;
}

}  // namespace app
