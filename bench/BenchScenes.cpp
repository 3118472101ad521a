/*
 * Builds the synthetic scenes the benchmark runs: a stage filled with drawings, bubbles, rows or
 * text, and callbacks that change it by frame number. The update callback makes the changes that
 * are not timed, and the work callback holds the hit tests or the fit that are. The callbacks
 * capture shared pointers by value, so the nodes they touch outlive the builder. Layouts come from
 * fixed numbers or a fixed seed, which lets the same scene be built again for another scale.
 */
#include "BenchScenes.h"

#include <cmath>

#include "runtime/display/Shape.h"
#include "runtime/display/Timeline.h"
#include "runtime/render/SvgShape.h"
#include "runtime/text/TextFit.h"

using namespace runtime;

namespace bench {

namespace {

std::filesystem::path art(const char* file) { return std::filesystem::path(CARWASH_BENCH_DATA) / file; }

// Throws when the file cannot be loaded, so that a scene is not measured with a picture missing.
// With centred false the registration point is the origin, which suits a background laid from the
// stage's corner.
SvgShapePtr drawing(const char* file, const std::string& id = {}, bool centred = true) {
  auto doc = SvgDocument::load(art(file));
  if (!doc) throw std::runtime_error(std::string("bench art missing: ") + file);
  auto a = doc->art(id);
  // Registration point at the drawing's centre, as a bubble scales about it.
  Rect b = a->bounds();
  return std::make_shared<SvgShape>(a, centred ? Point{b.x + b.width / 2, b.y + b.height / 2} : Point{});
}

// Four frames, each with a single one-frame placement, so gotoAndStop(3) shows look3 and nothing
// else. The timeline is built on the first call and shared by the bubbles of every foam.
std::shared_ptr<const Timeline> bubbleTimeline() {
  static std::shared_ptr<const Timeline> tl = [] {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = 4;
    for (int k = 1; k <= 4; ++k) {
      Placement p;
      p.name = "look";
      p.firstFrame = p.lastFrame = k;
      std::string id = "look" + std::to_string(k);
      // The id is captured by value because make runs after this loop's string is gone.
      p.make = [id] { return drawing("bubbles.svg", id); };
      PlacementKey key;
      key.frame = k;
      p.keys = {key};
      t->placements.push_back(std::move(p));
    }
    return t;
  }();
  return tl;
}

struct Foam {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<ClipPtr> bubbles;
  std::shared_ptr<Shape> cover;
};

// Children are added from back to front: background, car, bubble layer, cover. The cover must stay
// last to lie over the foam.
Foam buildFoam(int count) {
  Foam f;
  f.stage->addChild(drawing("background.svg", {}, false));
  auto car = drawing("car.svg");
  car->setX(512);
  car->setY(400);
  f.stage->addChild(car);
  auto layer = std::make_shared<Sprite>();
  f.stage->addChild(layer);
  // A fixed seed gives the same foam for the same count, so rows at different scales measure the
  // same picture.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(180, 860), y(260, 520), s(0.5, 1.5);
  std::uniform_int_distribution<int> look(1, 4);
  for (int i = 0; i < count; ++i) {
    auto clip = std::make_shared<MovieClip>(bubbleTimeline());
    clip->gotoAndStop(look(rng));
    // Whole coordinates put the registration point on a whole pixel at both 1x and 2x.
    clip->setX(std::round(x(rng)));
    clip->setY(std::round(y(rng)));
    double k = s(rng);
    clip->setScaleX(k);
    clip->setScaleY(k);
    layer->addChild(clip);
    f.bubbles.push_back(clip);
  }
  f.cover = std::make_shared<Shape>();
  f.cover->graphics().beginFill(0xFFFFFF);
  f.cover->graphics().drawRect(0, 0, Stage::kDesignWidth, Stage::kDesignHeight);
  f.cover->graphics().endFill();
  f.stage->addChild(f.cover);
  return f;
}

// Volatile, so the compiler must carry out the store and with it the work behind the value.
volatile int g_sink = 0;

// An alpha between 0.15 and 0.95, so a bubble is neither fully hidden nor fully opaque. One cycle
// takes about 17 frames, and the 0.61 step per index keeps neighbours out of phase.
double wave(int frame, int i) { return 0.55 + 0.4 * std::sin(frame * 0.37 + i * 0.61); }

}  // namespace

void keep(int value) { g_sink = value; }

Scene foamScene(int count) {
  Foam f = buildFoam(count);
  // Filled by position in the order of Scene's fields, so a change of that order must be followed
  // here. The update slot is null until it is set below.
  Scene s{"foam " + std::to_string(count) + ", all fading, cover fading",
          f.stage,
          nullptr,
          nullptr,
          true,
          f.bubbles,
          nullptr};
  auto bubbles = f.bubbles;
  auto cover = f.cover;
  s.update = [bubbles, cover](int frame) {
    for (std::size_t i = 0; i < bubbles.size(); ++i) bubbles[i]->setAlpha(wave(frame, static_cast<int>(i)));
    // Falls from 0.95 at frame 0 through 0.5 at frame 30 to 0.065 at frame 59, then jumps back to
    // 0.95.
    cover->setAlpha(0.05 + 0.9 * (1 - (frame % 60) / 60.0));
  };
  return s;
}

Scene quietFoamScene(int count) {
  Foam f = buildFoam(count);
  f.cover->setVisible(false);
  Scene s{"foam " + std::to_string(count) + ", 20 changing", f.stage, nullptr, nullptr, true, f.bubbles, nullptr};
  auto bubbles = f.bubbles;
  s.update = [bubbles](int frame) {
    for (int k = 0; k < 20; ++k) {
      // A window of 20 bubbles that moves on each frame: with 300 bubbles, frame 3 changes 60 to
      // 79 and frame 15 starts again at 0. The list must not be empty, as its size is the divisor.
      std::size_t i = (static_cast<std::size_t>(frame) * 20 + static_cast<std::size_t>(k)) % bubbles.size();
      bubbles[i]->setAlpha(wave(frame, static_cast<int>(i)));
    }
  };
  return s;
}

Scene hitTestScene(int count) {
  Foam f = buildFoam(count);
  f.cover->setVisible(false);
  Scene s{"300 shape hit tests on " + std::to_string(count) + " bubbles",
          f.stage,
          nullptr,
          nullptr,
          false,
          f.bubbles,
          nullptr};
  s.probes = true;
  auto bubbles = f.bubbles;
  // Does nothing but must be set: the runner calls update without a check, and an empty
  // std::function throws.
  s.update = [](int) {};
  s.work = [bubbles](int frame) {
    // Seeded by the frame, as the baseline's probes are. Both draw one pick and two offsets per
    // probe, which keeps them on the same sequence of bubbles; change the draws in both places or
    // in neither.
    std::mt19937 rng(static_cast<unsigned>(frame));
    std::uniform_int_distribution<std::size_t> pick(0, bubbles.size() - 1);
    std::uniform_real_distribution<double> off(-40, 40);
    int hits = 0;
    for (int t = 0; t < 300; ++t) {
      auto& b = bubbles[pick(rng)];
      hits += b->hitTestPoint(b->x() + off(rng), b->y() + off(rng), true) ? 1 : 0;
    }
    keep(hits);
  };
  return s;
}

Scene scrollingListScene() {
  auto stage = std::make_shared<Stage>();
  stage->addChild(drawing("background.svg", {}, false));
  auto list = std::make_shared<Sprite>();
  stage->addChild(list);
  TextFormat fmt;
  fmt.size = 32;
  fmt.bold = true;
  fmt.color = 0x203040;
  for (int i = 0; i < 11; ++i) {
    auto row = std::make_shared<Sprite>();
    row->graphics().beginFill(i % 2 ? 0xFFFFFF : 0xEEF6FF);
    row->graphics().lineStyle(3, 0x7FB8E6);
    row->graphics().drawRoundRect(0, 0, 880, 144, 28, 28);
    row->graphics().endFill();
    auto icon = drawing("icon.svg");
    icon->setX(80);
    icon->setY(72);
    row->addChild(icon);
    auto label = std::make_shared<TextField>();
    label->setDefaultTextFormat(fmt);
    label->setBoxSize(600, 50);
    label->setText("More games " + std::to_string(i + 1));
    label->setX(180);
    label->setY(48);
    row->addChild(label);
    row->setX(72);
    row->setY(i * 160.0);
    list->addChild(row);
  }
  Scene s{"list of 11 rows scrolling", stage, nullptr, nullptr, true, {}, nullptr};
  // Moves up 3.7 units a frame, so the list mostly rests between whole pixels. It wraps after 1100
  // units: frame 297 is at -1098.9 and frame 298 at -2.6.
  s.update = [list](int frame) { list->setY(-std::fmod(frame * 3.7, 1100.0)); };
  return s;
}

Scene textFitScene(bool draw) {
  auto stage = std::make_shared<Stage>();
  stage->addChild(drawing("background.svg", {}, false));
  auto field = std::make_shared<TextField>();
  field->setBoxSize(420, 120);
  field->setX(300);
  field->setY(280);
  // The fit breaks the lines itself.
  field->setWordWrap(false);
  field->setMultiline(true);
  stage->addChild(field);
  Scene s{draw ? "fit 200 characters into 3 lines" : "fit 200 characters into 3 lines, the fit alone",
          stage,
          nullptr,
          nullptr,
          draw,
          {},
          field};
  s.update = [](int) {};
  static int runs = 0;
  // A copy for this scene; the static counter itself moves on when the next one is built.
  int run = ++runs;
  s.work = [field, run](int frame) {
    // A new text every frame and run, so the fit cannot be answered from its memo.
    std::string text;
    const char* words[] = {"wash", "the", "little", "red", "car", "with", "foam", "and", "bubbles", "today"};
    // Steps of 7 through ten words visit all ten before one repeats, and the frame shifts the
    // starting word. Frame 0 begins "wash and car the".
    for (int w = 0; text.size() < 200; ++w) text += std::string(words[(w * 7 + frame) % 10]) + " ";
    // Cut to 196 characters so that the four digits added next make exactly 200. Run 2 at frame 25
    // ends in 2025.
    text.resize(196);
    text += std::to_string(run * 1000 + frame % 1000).substr(0, 4);
    TextFit fit = fitText(field->fitRequest(text, 3, 40));
    field->applyFit(fit);
  };
  return s;
}

}  // namespace bench
