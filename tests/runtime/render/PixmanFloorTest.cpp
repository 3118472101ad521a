#include "runtime/render/PixmanFloor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SvgShape.h"

using namespace runtime;
using rendertest::pixel;
using rendertest::rect;

namespace {

// A road tile wider than the frame: stripes, so a crop taken in the wrong place shows.
const char* kTile = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="20" viewBox="0 0 120 20">
  <g id="tile"><rect x="0" y="0" width="120" height="20" fill="#204080"/>
  <rect x="10" y="0" width="10" height="20" fill="#ffcc00"/><rect x="70" y="0" width="15" height="20" fill="#e02020"/></g>
</svg>)svg";

int worstChannel(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16, 24})
    worst = std::max(worst, std::abs(rendertest::channel(a, shift) - rendertest::channel(b, shift)));
  return worst;
}

}  // namespace

// Inside a frame's damaged rectangles the floor puts down the picture the renderer drew:
// two tiles of one drawing larger than the frame, each cropped where it stands this
// frame, and a square seen through a round mask.
TEST(PixmanFloor, PutsDownTheFramesPictureInTheSameDamage) {
  rendertest::TempDir dir;
  const auto file = dir.write("tile.svg", kTile);
  Stage stage(64, 48, 60);
  auto near = SvgShape::fromFile(file, "tile");
  auto far = SvgShape::fromFile(file, "tile");
  ASSERT_TRUE(near && far);
  near->setX(-30);
  far->setX(-70);
  far->setY(22);
  stage.addChild(near);
  stage.addChild(far);
  auto window = std::make_shared<Sprite>();
  window->addChild(rect(0, 0, 20, 20, 0x00A000));
  auto round = std::make_shared<Shape>();
  round->graphics().beginFill(0xFFFFFF);
  round->graphics().drawCircle(10, 10, 8);
  round->graphics().endFill();
  window->setMask(round);
  window->addChild(round);
  window->setX(40);
  window->setY(4);
  stage.addChild(window);

  Renderer renderer;
  renderer.renderFrame(stage, 1, 64, 48);
  // Everything moves by whole pixels: the frame redraws where they were and are.
  near->setX(-26);
  far->setX(-60);
  window->setX(36);
  const auto& damage = renderer.renderFrame(stage, 1, 64, 48);
  ASSERT_FALSE(damage.empty());
  PixmanFloor floor(1, 64, 48);
  floor.prepare(stage);
  floor.drawFrame(damage);
  long off = 0;
  for (const IntRect& r : damage)
    for (int y = r.y; y < r.bottom(); ++y)
      for (int x = r.x; x < r.right(); ++x)
        off += worstChannel(pixel(renderer.frame(), x, y), floor.pixels()[y * 64 + x]) > 2;
  EXPECT_EQ(off, 0);
}
