#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RenderTestSupport.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SvgShape.h"
#include "runtime/trace/Trace.h"

using namespace runtime;
using rendertest::pixel;

namespace {

// Two drawings: a disc of radius 40 round (50, 50), and a small square.
const char* kArt = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">
  <circle id="disc" cx="50" cy="50" r="40" fill="#ff0000"/>
  <g transform="translate(100 0)"><rect id="square" x="20" y="30" width="20" height="20" fill="#0000ff"/></g>
</svg>)svg";

class SvgShapeTest : public ::testing::Test {
 protected:
  void SetUp() override { SvgDocument::clearCache(); }
  void TearDown() override { SvgDocument::clearCache(); }
  rendertest::TempDir dir;
};

}  // namespace

TEST_F(SvgShapeTest, BoundsComeFromTheDrawingAndTheOrigin) {
  auto file = dir.write("art.svg", kArt);
  auto disc = SvgShape::fromFile(file, "disc", {50, 50});
  ASSERT_TRUE(disc);
  Rect b = disc->contentBounds();
  EXPECT_NEAR(b.x, -40, 0.01);
  EXPECT_NEAR(b.y, -40, 0.01);
  EXPECT_NEAR(b.width, 80, 0.01);
  // An element stands where it is in the file, its group's transform included.
  auto square = SvgShape::fromFile(file, "square");
  ASSERT_TRUE(square);
  EXPECT_NEAR(square->contentBounds().x, 120, 0.01);
  EXPECT_NEAR(square->contentBounds().y, 30, 0.01);
}

TEST_F(SvgShapeTest, ShapeHitTestFollowsTheDrawnPixelsNotTheBox) {
  auto file = dir.write("art.svg", kArt);
  auto root = std::make_shared<Sprite>();
  auto disc = SvgShape::fromFile(file, "disc", {50, 50});
  ASSERT_TRUE(disc);
  disc->setX(300);
  disc->setY(200);
  disc->setScaleX(2);
  disc->setScaleY(2);
  root->addChild(disc);
  // Radius 80 on the stage after scaling: the box corner region is off the disc.
  EXPECT_TRUE(disc->hitTestPoint(300, 200, true));
  EXPECT_TRUE(disc->hitTestPoint(300 + 75, 200, true));
  EXPECT_FALSE(disc->hitTestPoint(300 + 70, 200 + 70, true));  // inside the box, off the disc
  EXPECT_TRUE(disc->hitTestPoint(300 + 70, 200 + 70, false));  // the box test still says yes
  EXPECT_FALSE(disc->hitTestPoint(300 + 85, 200, true));
}

TEST_F(SvgShapeTest, MissingFileOrElementGivesNoShape) {
  auto file = dir.write("art.svg", kArt);
  EXPECT_FALSE(SvgShape::fromFile(dir.path() / "none.svg"));
  EXPECT_FALSE(SvgShape::fromFile(file, "wheel"));
  EXPECT_FALSE(SvgShape::fromFile(dir.write("bad.svg", "<svg this is not xml")));
}

TEST_F(SvgShapeTest, DrawsTheElementAtItsRegistrationPoint) {
  auto file = dir.write("art.svg", kArt);
  auto root = std::make_shared<Sprite>();
  auto disc = SvgShape::fromFile(file, "disc", {50, 50});
  disc->setX(100);
  disc->setY(50);
  root->addChild(disc);
  for (double scale : {1.0, 2.0}) {
    Renderer r;
    r.renderFrame(*root, scale, 200, 100);
    EXPECT_EQ(pixel(r.frame(), static_cast<int>(100 * scale), static_cast<int>(50 * scale)), 0xFFFF0000u);
    EXPECT_EQ(pixel(r.frame(), static_cast<int>(135 * scale), static_cast<int>(50 * scale)), 0xFFFF0000u);
    EXPECT_EQ(pixel(r.frame(), static_cast<int>(130 * scale), static_cast<int>(80 * scale)), 0xFFFFFFFFu);
    // The other element of the file is not drawn.
    EXPECT_EQ(pixel(r.frame(), static_cast<int>(180 * scale), static_cast<int>(40 * scale)), 0xFFFFFFFFu);
  }
}

TEST_F(SvgShapeTest, DocumentsAreSharedAndReloadedWhenTheFileChanges) {
  auto file = dir.write("art.svg", kArt);
  auto first = SvgDocument::load(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(SvgDocument::load(file), first);
  EXPECT_EQ(SvgDocument::reloadChanged(), 0);
  // The artist moves the disc; the file's time moves on.
  std::string moved = kArt;
  moved.replace(moved.find("cx=\"50\""), 7, "cx=\"60\"");
  dir.write("art.svg", moved);
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  EXPECT_EQ(SvgDocument::reloadChanged(), 1);
  auto second = SvgDocument::load(file);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_NEAR(second->art("disc")->bounds().x, 20, 0.01);
  // A drawing made before keeps the art it was made with.
  EXPECT_NEAR(first->art("disc")->bounds().x, 10, 0.01);
}

// Bounds follow what is drawn: an element with group opacity in a document whose view
// box does not start at 0, and a clipped element, measure as they are drawn.
TEST_F(SvgShapeTest, BoundsOfTranslucentAndClippedElementsAreWhereTheyAreDrawn) {
  auto file = dir.write("offset.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200"
      viewBox="-100 -100 200 200">
    <defs><clipPath id="half"><rect x="-60" y="-60" width="60" height="120"/></clipPath></defs>
    <circle id="ghost" cx="20" cy="30" r="10" fill="#00ff00" opacity="0.5"/>
    <circle id="cut" cx="0" cy="0" r="50" fill="#ff0000" clip-path="url(#half)"/>
  </svg>)svg");
  auto ghost = SvgShape::fromFile(file, "ghost");
  ASSERT_TRUE(ghost);
  Rect g = ghost->contentBounds();
  EXPECT_NEAR(g.x, 10, 1.0);
  EXPECT_NEAR(g.y, 20, 1.0);
  EXPECT_NEAR(g.width, 20, 1.0);
  auto cut = SvgShape::fromFile(file, "cut");
  ASSERT_TRUE(cut);
  Rect c = cut->contentBounds();
  EXPECT_NEAR(c.x, -50, 1.0);
  EXPECT_NEAR(c.right(), 0, 1.0);
  EXPECT_NEAR(c.height, 100, 1.0);
}

// A loading bar's fill at zero: a drawing scaled to nothing on one axis, alone or inside
// a group, draws nothing and says nothing; the rest of the frame is drawn.
TEST_F(SvgShapeTest, ADrawingScaledToNothingDrawsNothingQuietly) {
  auto file = dir.write("art.svg", kArt);
  auto root = std::make_shared<Sprite>();
  auto flat = SvgShape::fromFile(file, "disc", {0, 0});
  flat->setScaleX(0);
  root->addChild(flat);
  auto group = std::make_shared<Sprite>();
  group->addChild(SvgShape::fromFile(file, "disc", {0, 0}));
  group->setScaleY(0);
  group->setRotation(20);
  root->addChild(group);
  auto shown = SvgShape::fromFile(file, "square", {0, 0});
  root->addChild(shown);
  std::vector<std::string> traces;
  setTraceSink([&](const std::string& line) { traces.push_back(line); });
  Renderer renderer;
  renderer.renderFrame(*root, 1, 200, 100);
  renderer.renderFrame(*root, 2, 200, 100);
  setTraceSink(nullptr);
  EXPECT_EQ(traces, std::vector<std::string>{});
  EXPECT_EQ(pixel(renderer.frame(), 2 * 130, 2 * 40), 0xFF0000FFu);
  EXPECT_EQ(pixel(renderer.frame(), 2 * 50, 2 * 50), 0xFFFFFFFFu);
}

// Art has a budget: a file bigger than any drawing needs is refused before it is read, and
// a document whose first drawing overruns its time draws nothing from then on; both are
// reported.
TEST_F(SvgShapeTest, ArtOverItsBudgetIsRefusedAndReported) {
  std::vector<std::string> traces;
  setTraceSink([&](const std::string& line) { traces.push_back(line); });
  auto huge = dir.write("huge.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg"><!--)") +
                                        std::string(9 << 20, 'x') + "--></svg>");
  EXPECT_EQ(SvgDocument::load(huge), nullptr);
  auto file = dir.write("art.svg", kArt);
  SvgDocument::setFirstDrawBudgetForTest(0);
  auto slow = SvgShape::fromFile(file, "disc", {0, 0});
  SvgDocument::setFirstDrawBudgetForTest(5);
  setTraceSink(nullptr);
  ASSERT_EQ(traces.size(), 2u) << ::testing::PrintToString(traces);
  EXPECT_NE(traces[0].find("huge.svg' refused: "), std::string::npos) << traces[0];
  EXPECT_NE(traces[1].find("art.svg' refused: its first drawing took"), std::string::npos) << traces[1];
  ASSERT_TRUE(slow);
  auto root = std::make_shared<Sprite>();
  root->addChild(slow);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_EQ(pixel(renderer.frame(), 50, 50), 0xFFFFFFFFu) << "a refused document draws nothing";
}
