// The wash on the real art: the props' children, the marks on every car, the bubble
// layouts against the cars' foam areas, and every wash frame answering a press.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "../steps/WashFixture.h"
#include "game/data/GameData.h"
#include "game/steps/BubbleData.h"
#include "game/steps/FoamStep.h"
#include "game/steps/GameStep4.h"
#include "game/steps/RinseStep.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/commonLink/props/Waterstain.h"

namespace game {
namespace {

using runtime::ClipPtr;
using runtime::MovieClip;

// The drawn radius of a bubble at scale 1 (wash/bubble.svg), and how far a layout's fixed
// entries may lie off a car's foam area: 32 as assets/art/cars/tools/bubble_layouts.py
// measures on its polygons, with room for the drawing's own curves.
constexpr double kBubbleRadius = 30;
constexpr double kFixedReach = 34;

// Whether the node's drawn shape is within `reach` stage units of a stage point.
bool nearShape(const runtime::DisplayObject& node, runtime::Point p, double reach) {
  if (node.hitTestPoint(p.x, p.y, true)) return true;
  for (double r = 2; r <= reach; r += 2)
    for (int a = 0; a < 48; ++a)
      if (node.hitTestPoint(p.x + r * std::cos(a * M_PI / 24), p.y + r * std::sin(a * M_PI / 24), true)) return true;
  return false;
}

class WashArt : public WashFixture {
 protected:
  // The real main clip on the frame of a step index.
  ClipPtr mainClip(int stepIndex) {
    // The clip goes onto the stage before its frame is chosen, and it stays there until someone
    // removes it. A test that makes several has to take each one off again, or they would lie over
    // each other.
    auto clip = runtime::ClipLibrary::instance().createClip("MainClip");
    EXPECT_TRUE(clip);
    stage->addChild(clip);
    clip->gotoAndStop(stepIndex + 1);
    return clip;
  }
  template <class T>
  static int count(const ClipPtr& clip) {
    // Looks at direct children only, and counts those of T or of a class derived from it. Each
    // comparison adds 1 or 0.
    int n = 0;
    for (auto& c : *clip->children()) n += std::dynamic_pointer_cast<T>(c) != nullptr;
    return n;
  }
};

TEST_F(WashArt, PropsCarryTheChildrenTheCodeUses) {
  auto& lib = runtime::ClipLibrary::instance();
  auto shower = lib.createClip("Shower");
  ASSERT_TRUE(std::dynamic_pointer_cast<Shower>(shower));
  EXPECT_TRUE(shower->getChildByName("b"));
  auto towel = lib.createClip("Towel");
  ASSERT_TRUE(std::dynamic_pointer_cast<Towel>(towel));
  EXPECT_TRUE(towel->getChildByName("innerCircle"));
  ASSERT_TRUE(std::dynamic_pointer_cast<Sponge>(lib.createClip("Sponge")));
  auto bubble = lib.createClip("Bubble");
  ASSERT_TRUE(std::dynamic_pointer_cast<Bubble>(bubble));
  ASSERT_GE(bubble->child<MovieClip>("content")->totalFrames(), 4);
  auto stain = lib.createClip("Waterstain");
  ASSERT_TRUE(std::dynamic_pointer_cast<Waterstain>(stain));
  ASSERT_TRUE(stain->child<MovieClip>("a"));
  // The stain's frames sit two levels down, in a clip "a" inside another clip "a". The outer one
  // is checked first, because this line reads through it.
  EXPECT_GT(stain->child<MovieClip>("a")->child<MovieClip>("a")->totalFrames(), 1);
  EXPECT_TRUE(std::dynamic_pointer_cast<Drip>(lib.createClip("Drip")));
  // The box is known by its marker and not by a class, which is also how the count of boxes on the
  // cars finds it.
  EXPECT_TRUE(lib.createClip("FoamBox")->hasMarker(IBox::kMarker));
  // Big enough for small fingers to see round.
  for (const char* name : {"Sponge", "Shower", "Towel"}) {
    auto b = lib.createClip(name)->getBounds(nullptr);
    // The smaller side decides, so a long thin prop does not pass.
    EXPECT_GE(std::min(b.width, b.height), 120) << name;
  }
}

TEST_F(WashArt, EveryCarHasFoamAreaBoxesStainsAndDripsInBothViews) {
  for (const char* view : {"CarSide", "CarHead"}) {
    auto car = runtime::ClipLibrary::instance().createClip(view);
    stage->addChild(car);
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE(std::string(view) + " car " + std::to_string(n));
      car->gotoAndStop(n);
      auto gr = car->getChildByName("gr");
      ASSERT_TRUE(gr);
      EXPECT_EQ(gr->alpha(), 0);  // hidden in play, hit-tested still
      int boxes = 0;
      for (auto& c : *car->children()) {
        if (!c->hasMarker(IBox::kMarker)) continue;
        ++boxes;
        EXPECT_EQ(c->alpha(), 0);
        const auto b = c->getBounds(stage.get());
        // The middle of the box is tested in stage coordinates. A box may hang over the edge of
        // the foam area as long as its centre is on it.
        EXPECT_TRUE(gr->hitTestPoint(b.x + b.width / 2, b.y + b.height / 2, true)) << "a box off the car";
      }
      EXPECT_GE(boxes, 30);
      EXPECT_GE(count<Waterstain>(car), 5);
      EXPECT_GE(count<Drip>(car), 3);
      // The marks stand in front of the car's own drawing.
      EXPECT_GT(car->getChildIndex(gr.get()), car->getChildIndex(car->getChildByName("body").get()));
    }
  }
}

// Sorts by x and then y because std::unique drops only neighbours that are equal. Exact comparison
// will do, since repeated entries of the same text give the same numbers. The list is taken by
// value, so the caller's order is kept.
std::vector<runtime::Point> unique(std::vector<runtime::Point> v) {
  std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  v.erase(std::unique(v.begin(), v.end(), [](auto a, auto b) { return a.x == b.x && a.y == b.y; }), v.end());
  return v;
}

std::string entry(runtime::Point p) {
  auto num = [](double v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits, so 265.0 prints as 265 and 590.85
    // stays as it is. The expected texts are written that way.
    std::snprintf(buf, sizeof buf, "%g", v);
    return std::string(buf);
  };
  return num(p.x) + "," + num(p.y);
}

TEST_F(WashArt, SideLayoutsHaveTheirFiguresAndLieOnTheirCarsFoamArea) {
  // The layouts are written from the game data's figures of each car.
  const auto& cars = GameData::get().cars;
  const auto shared = BubbleData::getPtList(2);
  ASSERT_EQ(shared.size(), 221u);
  double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  auto real = mainClip(2);
  auto car = real->child<MovieClip>("pet");
  auto bubbleLayer = real->getChildByName("blankMC");
  ASSERT_TRUE(car && bubbleLayer);
  for (int n = 1; n <= static_cast<int>(cars.size()); ++n) {
    SCOPED_TRACE("car " + std::to_string(n));
    const CarEntry& f = cars[static_cast<std::size_t>(n - 1)];
    const auto pts = BubbleData::getPtList(n);
    ASSERT_EQ(pts.size(), static_cast<std::size_t>(f.rinseBubbles));
    EXPECT_EQ(unique(pts).size(), static_cast<std::size_t>(f.rinseDistinct));
    EXPECT_EQ(entry(pts.front()) + ";" + entry(pts[1]) + ";" + entry(pts[2]), "53.6,223;75.6,223;101.6,223");
    EXPECT_EQ(pts.back().x, f.rinseLastX);
    EXPECT_EQ(pts.back().y, f.rinseLastY);
    EXPECT_TRUE(
        std::equal(shared.begin(), shared.end(), pts.begin(), [](auto a, auto b) { return a.x == b.x && a.y == b.y; }));
    car->gotoAndStop(n);
    auto gr = car->getChildByName("gr");
    for (const auto p : pts) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      const auto s = bubbleLayer->localToGlobal(p);
      // The fixed first and last entries may miss a car's outline by a little; their bubbles
      // still touch it. Every other point lies on the foam area.
      const std::string e = entry(p);
      const bool fixed = e == entry(pts[0]) || e == entry(pts[1]) || e == entry(pts[2]) || e == entry(pts.back());
      EXPECT_TRUE(fixed ? nearShape(*gr, s, kFixedReach) : gr->hitTestPoint(s.x, s.y, true))
          << e << " is off the foam area";
    }
  }
  EXPECT_EQ(x0, -18.4);
  EXPECT_EQ(x1, 673.85);
  EXPECT_GE(y0, 15.75);
  EXPECT_LE(y1, 447.7);
  EXPECT_TRUE(BubbleData::getPtList(0).empty());
  EXPECT_TRUE(BubbleData::getPtList(GameData::get().carCount() + 1).empty());
  DataVo::petNo = 4;
  EXPECT_EQ(BubbleData::getPtList().size(), 248u);
}

TEST_F(WashArt, FrontLayoutIsOneForEveryCarAndLiesOnEachFrontsFoamArea) {
  auto real = mainClip(5);
  auto front = real->child<MovieClip>("petHead");
  auto bubbleLayer = real->getChildByName("blankMC");
  ASSERT_TRUE(front && bubbleLayer);
  const auto pts = BubbleData1::getPtList(1);
  ASSERT_EQ(pts.size(), 175u);
  EXPECT_EQ(unique(pts).size(), 175u);
  EXPECT_EQ(entry(pts[0]) + ";" + entry(pts[1]) + ";" + entry(pts[2]), "562.75,25.3;584.75,25.3;605.75,25.3");
  EXPECT_EQ(entry(pts.back()), "644.8,2.3");
  auto byX = std::minmax_element(pts.begin(), pts.end(), [](auto a, auto b) { return a.x < b.x; });
  auto byY = std::minmax_element(pts.begin(), pts.end(), [](auto a, auto b) { return a.y < b.y; });
  EXPECT_EQ(byX.first->x, 468.7);
  EXPECT_EQ(byX.second->x, 768.8);
  EXPECT_EQ(byY.first->y, 2.3);
  EXPECT_LE(byY.second->y, 341.4);
  for (int car = 1; car <= 6; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    const auto mine = BubbleData1::getPtList(car);
    EXPECT_TRUE(std::equal(pts.begin(), pts.end(), mine.begin(), mine.end(),
                           [](auto a, auto b) { return a.x == b.x && a.y == b.y; }));
    front->gotoAndStop(car);
    auto gr = front->getChildByName("gr");
    for (auto p : pts) {
      const auto s = bubbleLayer->localToGlobal(p);
      EXPECT_TRUE(gr->hitTestPoint(s.x, s.y, true)) << entry(p) << " is off the foam area";
    }
  }
}

// A rinse that lays its layout (the foam step skipped) covers the car with foam: nearly all
// of each car's foam area lies under a bubble of the smallest usual size (the bubble's own
// radius at the layer's scale), in the side and the front view alike. The fill covered only
// the middle of the car, and a small patch of its front.
TEST_F(WashArt, ALaidLayoutCoversTheWholeCar) {
  struct View {
    int stepIndex;
    const char* car;
    std::function<std::vector<runtime::Point>(int)> layout;
    double share;
  };
  const View views[] = {{2, "pet", [](int n) { return BubbleData::getPtList(n); }, 0.8},
                        {5, "petHead", [](int n) { return BubbleData1::getPtList(n); }, 0.8}};
  for (const View& v : views) {
    auto real = mainClip(v.stepIndex);
    auto car = real->child<MovieClip>(v.car);
    auto bubbleLayer = real->getChildByName("blankMC");
    ASSERT_TRUE(car && bubbleLayer);
    const double radius = kBubbleRadius * bubbleLayer->scaleX();
    for (int n = 1; n <= GameData::get().carCount(); ++n) {
      SCOPED_TRACE(std::string(v.car) + " of car " + std::to_string(n));
      car->gotoAndStop(n);
      auto gr = car->getChildByName("gr");
      std::vector<runtime::Point> bubbles;
      for (auto p : v.layout(n)) bubbles.push_back(bubbleLayer->localToGlobal(p));
      const runtime::Rect box = gr->getBounds(stage.get());
      int onArea = 0, covered = 0;
      for (double y = box.y; y < box.bottom(); y += 6)
        for (double x = box.x; x < box.right(); x += 6) {
          if (!gr->hitTestPoint(x, y, true)) continue;
          ++onArea;
          covered += std::any_of(bubbles.begin(), bubbles.end(),
                                 [&](runtime::Point b) { return std::hypot(b.x - x, b.y - y) <= radius; });
        }
      ASSERT_GT(onArea, 0);
      EXPECT_GE(static_cast<double>(covered) / onArea, v.share);
    }
  }
}

TEST_F(WashArt, LayoutTextsReadOnlyWellFormedEntries) {
  // Of the seven entries only the first two and the last are a pair of numbers. A bad entry is
  // left out by itself and does not end the reading, as 9,10 after four of them shows.
  const auto pts = parseLayout("53.6,223;-18.4,2.5;oops;7,;,8;1,2,3;9,10");
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(entry(pts[1]), "-18.4,2.5");
  EXPECT_EQ(entry(pts[2]), "9,10");
  EXPECT_TRUE(parseLayout("").empty());
}

// Every wash frame keeps a car "pet", on which the steps run their per-frame work.
TEST_F(WashArt, APressOnEveryWashStepRunsItsWork) {
  using Make = std::function<std::shared_ptr<WashStep>()>;
  struct Case {
    int index;
    Make make;
    const char* work;
  };
  const Case cases[] = {{2, [] { return std::make_shared<GameStep2>(); }, "pet"},
                        {3, [] { return std::make_shared<GameStep3>(); }, "pet"},
                        {4, [] { return std::make_shared<GameStep4>(); }, "pet"},
                        {5, [] { return std::make_shared<GameStep5>(); }, "petHead"},
                        {6, [] { return std::make_shared<GameStep6>(); }, "petHead"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.index));
    DataVo::petNo = 3;
    auto real = mainClip(c.index);
    EXPECT_TRUE(real->getChildByName("pet"));
    auto step = c.make();
    step->play(real);
    auto work = real->child<MovieClip>(c.work);
    ASSERT_TRUE(work);
    // play has to put the car on the frame of DataVo::petNo, which is 3 here.
    EXPECT_EQ(work->currentFrame(), 3);
    auto bubbleLayer = real->child<runtime::DisplayObjectContainer>("blankMC");
    // Counted after play and before the press, so that only bubbles added by the rubbing make the
    // number grow.
    const int foam = bubbleLayer->numChildren();
    auto bar = real->child<ProgressBar>("progressBar");
    // Rub across the middle of the car (or its front) for two seconds.
    const auto b = work->getBounds(stage.get());
    const double y = b.y + b.height * 0.4;
    stage->pointerDown(0, {b.x + b.width * 0.3, y - 100});
    for (int i = 0; i < 48; ++i) {
      // Each sweep has 12 places, from 0.3 of the width to 0.3 + 0.4 * 11 / 12, about 0.67, and
      // then jumps back; 48 frames make four sweeps. Steps 3 and 6, whose frames carry the shower,
      // keep the pointer 100 above the line that the others rub along.
      stage->pointerMove(0,
                         {b.x + b.width * (0.3 + 0.4 * (i % 12) / 12.0), (c.index == 3 || c.index == 6 ? y - 100 : y)});
      frames(1);
    }
    if (c.index == 2 || c.index == 5) {
      EXPECT_GT(bubbleLayer->numChildren(), foam);  // foam made
    } else {
      EXPECT_GT(bar->value(), 0);  // bubbles rinsed, stains dried
    }
    // The pointer is released while the step still lives, then the step is disposed, and only then
    // does its clip leave the stage. The next case so starts with no press held and no old clip in
    // the way.
    stage->pointerUp(0, stage->pointer());
    step->dispose();
    real->removeFromParent();
  }
}

}  // namespace
}  // namespace game
