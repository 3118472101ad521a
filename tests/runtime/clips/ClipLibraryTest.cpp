#include <gtest/gtest.h>

#include <thread>

#include "TempArt.h"
#include "runtime/clips/ClassRegistry.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/trace/Trace.h"

using namespace runtime;

namespace {

std::filesystem::path goodLibrary() {
  // Not __FILE__: a compiler cache may hand it on relative to another folder.
  return std::filesystem::path(CARWASH_TEST_DATA) / ".." / "runtime" / "clips" / "data" / "good" / "library.json";
}

class ClipLibraryGood : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on with
  // a half-loaded library.
  void SetUp() override { ASSERT_TRUE(lib.load(goodLibrary())) << ::testing::PrintToString(lib.errors()); }
  ClipLibrary lib;
};

// A code class of the art: records what it finds in constructed().
class TestMeter : public MovieClip {
 public:
  // Shared by all instances and kept between tests, so a test that counts must set it to 0 first.
  static inline int made = 0;
  NodePtr fillSeen;
  int framesSeen = 0;

 protected:
  // Looks up the child inside the hook: fillSeen stays empty if the children were not yet in place
  // when it ran.
  void constructed() override {
    ++made;
    fillSeen = getChildByName("fill");
    framesSeen = totalFrames();
  }
};

TEST_F(ClipLibraryGood, NamedChildrenLabelsAndMarkersFollowTheManifest) {
  auto panel = lib.createClip("Panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->className(), "Panel");
  EXPECT_TRUE(panel->hasMarker("IPanel"));
  EXPECT_EQ(panel->totalFrames(), 4);
  EXPECT_EQ(panel->frameOfLabel("open"), 1);
  EXPECT_EQ(panel->frameOfLabel("close"), 3);
  ASSERT_NE(panel->timeline(), nullptr);
  // at() throws when frame 3 has no sound, which fails the test.
  EXPECT_EQ(panel->timeline()->sounds.at(3), "pop");

  // Frame 1: bg, box (hidden, marked), caption, in manifest order; lamp not yet.
  ASSERT_EQ(panel->numChildren(), 3);
  EXPECT_EQ(panel->getChildAt(0)->name(), "bg");
  auto box = panel->getChildByName("box");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->visible());
  EXPECT_TRUE(box->hasMarker("IBox"));
  EXPECT_EQ(box->className(), "Box");
  EXPECT_EQ(panel->getChildAt(2)->name(), "caption");
  EXPECT_FALSE(panel->getChildByName("lamp"));

  // "close" is frame 3, so this one jump leaves the span of box and enters that of lamp.
  panel->gotoAndStop("close");
  auto lamp = panel->getChildByName("lamp");
  ASSERT_TRUE(lamp);
  EXPECT_DOUBLE_EQ(lamp->x(), 10);
  EXPECT_DOUBLE_EQ(lamp->y(), 20);
  EXPECT_FALSE(panel->getChildByName("box"));
  EXPECT_EQ(panel->getChildIndex(lamp.get()), 1);  // stands between bg and caption
}

TEST_F(ClipLibraryGood, EditorTextFieldHasItsTextAndFormat) {
  auto panel = lib.createClip("Panel");
  auto caption = panel->child<TextField>("caption");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text(), "Hello");
  EXPECT_EQ(caption->textColor(), 0x2B3A67u);
  EXPECT_EQ(caption->defaultTextFormat().size, 18);
  EXPECT_DOUBLE_EQ(caption->x(), 5);
  EXPECT_FALSE(caption->selectable());
}

TEST_F(ClipLibraryGood, ChildKeepsItsInstanceWithinItsSpan) {
  auto panel = lib.createClip("Panel");
  panel->gotoAndStop(2);
  auto lamp = panel->getChildByName("lamp");
  ASSERT_TRUE(lamp);
  // The new name would be lost if the clip rebuilt its children on each jump; finding it on frame
  // 3 proves that the same instance stayed.
  lamp->setName("renamedByCode");
  panel->gotoAndStop(3);
  EXPECT_EQ(panel->getChildByName("renamedByCode"), lamp);
  panel->gotoAndStop(4);
  // The local pointer keeps the removed lamp alive, so its parent can still be asked for, and the
  // later instance cannot reuse its address and pass for the old one.
  EXPECT_FALSE(lamp->parent());
  panel->gotoAndStop(2);
  auto again = panel->getChildByName("lamp");
  ASSERT_TRUE(again);
  EXPECT_NE(again, lamp);  // a new entry into the span makes a new instance
}

TEST_F(ClipLibraryGood, BoundClassIsMadeThroughItsFactoryAndSeesItsChildren) {
  ClassRegistry::instance().add<TestMeter>("TestMeter");
  TestMeter::made = 0;
  auto clip = lib.create("Meter");
  // The registry is shared by the whole process. Removing the class here, before an assertion can
  // return early, keeps it from leaking into the test that needs Meter unregistered.
  ClassRegistry::instance().remove("TestMeter");
  auto meter = std::dynamic_pointer_cast<TestMeter>(clip);
  ASSERT_TRUE(meter);
  EXPECT_EQ(TestMeter::made, 1);
  EXPECT_EQ(meter->framesSeen, 2);
  ASSERT_TRUE(meter->fillSeen);
  EXPECT_EQ(meter->fillSeen, meter->getChildByName("fill"));
  EXPECT_EQ(meter->className(), "Meter");
}

TEST_F(ClipLibraryGood, UnregisteredClassGivesAPlainClip) {
  auto clip = lib.createClip("Meter");
  ASSERT_TRUE(clip);
  EXPECT_FALSE(std::dynamic_pointer_cast<TestMeter>(clip));
  EXPECT_TRUE(clip->getChildByName("fill"));
}

TEST_F(ClipLibraryGood, KeyframeTweensBetweenKeys) {
  auto slide = lib.createClip("Slide");
  // Fetches the child again after each jump, so a check never reads an instance from an earlier
  // frame.
  auto at = [&](int frame) {
    slide->gotoAndStop(frame);
    return slide->getChildByName("dot");
  };
  // Linear from frame 1 (x 0, alpha 0.5) to 11 (x 100, rotation 90); alpha is kept.
  EXPECT_DOUBLE_EQ(at(1)->x(), 0);
  // Frame 6 is (6 - 1) / (11 - 1) = half of the way, hence x 50 and rotation 45.
  EXPECT_DOUBLE_EQ(at(6)->x(), 50);
  EXPECT_DOUBLE_EQ(at(6)->rotation(), 45);
  EXPECT_DOUBLE_EQ(at(6)->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(at(11)->x(), 100);
  // quadOut from 11 to 21: half the time gives 3/4 of the way; values left out stay.
  EXPECT_DOUBLE_EQ(at(16)->x(), 175);
  // With quadOut at half time, 1 - 0.5 * 0.5 = 0.75; scaleX goes from 1 to 3, so 1 + 0.75 * 2 =
  // 2.5.
  EXPECT_DOUBLE_EQ(at(16)->scaleX(), 2.5);
  EXPECT_DOUBLE_EQ(at(16)->rotation(), 90);
  EXPECT_DOUBLE_EQ(at(21)->scaleX(), 3);
  // A key without a tween holds, then jumps.
  slide->gotoAndStop(10);
  EXPECT_DOUBLE_EQ(slide->getChildByName("jumper")->y(), 0);
  slide->gotoAndStop(11);
  EXPECT_DOUBLE_EQ(slide->getChildByName("jumper")->y(), 40);
}

TEST_F(ClipLibraryGood, StopFramesHoldThePlayhead) {
  auto blinker = lib.createClip("Blinker");
  ASSERT_TRUE(blinker->isPlaying());
  // Runs on past the moment frame 2 is reached, to show that later ticks leave the playhead there.
  for (int tick = 0; tick < 5; ++tick) {
    blinker->advanceTimeline();
    blinker->runPendingFrameActions();
  }
  EXPECT_EQ(blinker->currentFrame(), 2);
  EXPECT_FALSE(blinker->isPlaying());
}

TEST_F(ClipLibraryGood, ButtonLookFollowsThePointer) {
  auto knob = lib.createClip("Knob");
  ASSERT_TRUE(knob);
  EXPECT_TRUE(knob->buttonMode());
  EXPECT_FALSE(knob->isPlaying());
  EXPECT_EQ(knob->currentFrameLabel(), "_up");
  // Sends the event straight to the knob, with no pointer routing or hit test, and returns the
  // look it leaves behind.
  auto send = [&](const char* type) {
    MouseEvent e(type, false, 0, 0);
    knob->dispatchEvent(e);
    return knob->currentFrameLabel();
  };
  EXPECT_EQ(send(MouseEvent::ROLL_OVER), "_over");
  EXPECT_EQ(send(MouseEvent::MOUSE_DOWN), "_down");
  // Leaving while pressed shows "_up" but does not forget the press, which is why the next
  // ROLL_OVER goes to "_down" and not "_over".
  EXPECT_EQ(send(MouseEvent::ROLL_OUT), "_up");
  EXPECT_EQ(send(MouseEvent::ROLL_OVER), "_down");  // still pressed
  EXPECT_EQ(send(MouseEvent::MOUSE_UP), "_over");
  EXPECT_EQ(send(MouseEvent::ROLL_OUT), "_up");
}

TEST_F(ClipLibraryGood, DrawingLeafHitsItsShapeOnly) {
  auto lamp = lib.create("Lamp");  // a circle of radius 20 about the registration point
  ASSERT_TRUE(lamp);
  EXPECT_FALSE(std::dynamic_pointer_cast<MovieClip>(lamp));
  const Rect b = lamp->contentBounds();
  EXPECT_NEAR(b.x, -20, 1);
  EXPECT_NEAR(b.width, 40, 2);
  EXPECT_TRUE(lamp->hitTestContent({0, 0}));
  EXPECT_TRUE(lamp->hitTestContent({18, 0}));
  // The point lies 18 * sqrt(2), about 25.5, from the centre: more than the radius of 20, though
  // each coordinate is within the box.
  EXPECT_FALSE(lamp->hitTestContent({18, 18}));  // inside the box, outside the circle
  // The origin member moves the registration point: Box is a 100 square centred on it.
  auto box = lib.create("Box");
  EXPECT_NEAR(box->contentBounds().x, -50, 1);
  EXPECT_TRUE(box->hitTestContent({-45, 45}));
}

TEST_F(ClipLibraryGood, MissingSymbolGivesNullAndSoundsAreListed) {
  EXPECT_FALSE(lib.has("Nope"));
  EXPECT_EQ(lib.create("Nope"), nullptr);
  EXPECT_EQ(lib.createClip("Lamp"), nullptr);  // a leaf, not a clip
  EXPECT_TRUE(lib.has("Lamp"));
  EXPECT_TRUE(lib.hasSound("pop"));
  EXPECT_EQ(lib.soundFile("pop"), "pop.wav");
  EXPECT_FALSE(lib.hasSound("bang"));
  EXPECT_EQ(lib.symbolNames().front(), "Blinker");
}

TEST(ClipLibraryReload, NewArtForNewInstancesOldOnesKeepTheirs) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  const auto manifest = art.write("library.json", R"({"symbols": {"A": {"frames": 2, "children": [
      {"name": "one", "svg": "shapes.svg"}]}}})");
  ClipLibrary lib;
  ASSERT_TRUE(lib.load(manifest));
  auto before = lib.createClip("A");

  // Changes the frame count and the child's name, and adds B, so old and new art can be told apart
  // by each.
  art.write("library.json", R"({"symbols": {"A": {"frames": 5, "children": [
      {"name": "two", "svg": "shapes.svg", "id": "dot"}]}, "B": {}}})");
  EXPECT_TRUE(lib.reload());
  auto after = lib.createClip("A");
  EXPECT_EQ(after->totalFrames(), 5);
  EXPECT_TRUE(after->getChildByName("two"));
  EXPECT_TRUE(lib.has("B"));
  EXPECT_EQ(before->totalFrames(), 2);
  // Moves the old clip after the reload, so its timeline, and not just its present children, must
  // still be the old one.
  before->gotoAndStop(2);
  EXPECT_TRUE(before->getChildByName("one"));

  // A reload that finds a file unreadable (mid-save) reports it and keeps the art it had,
  // so the game never loses the symbols it needs.
  art.write("library.json", "{ nope");
  EXPECT_FALSE(lib.reload());
  ASSERT_EQ(lib.errors().size(), 2u);
  EXPECT_TRUE(lib.errors()[0].starts_with("library.json: invalid JSON")) << lib.errors()[0];
  EXPECT_EQ(lib.errors()[1], "reload: the previous art is kept until every file reads");
  // Five frames come from the second manifest: what is kept is the last art that loaded, not the
  // first.
  EXPECT_EQ(lib.createClip("A")->totalFrames(), 5);
}

// The start reads the art on another thread: the read is the same as a load's, and its
// faults reach the trace only when the library takes it, on the taking thread.
TEST(ClipLibraryBackgroundRead, TakenReadIsALoadsAndTracesOnTheTakingThread) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  const auto manifest = art.write("library.json", R"({"symbols": {"A": {"frames": 3, "children": [
      {"name": "one", "svg": "shapes.svg", "origin": [0.5, 1.25]}]}}, "colour": 1})");
  ClipLibrary loaded;
  EXPECT_FALSE(loaded.load(manifest, ClipLibrary::ArtCheck::FilesOnly));

  std::vector<std::pair<std::string, std::thread::id>> traces;
  setTraceSink([&](const std::string& line) { traces.emplace_back(line, std::this_thread::get_id()); });
  auto read = ClipLibrary::readInBackground(manifest, ClipLibrary::ArtCheck::FilesOnly).get();
  const bool tracedWhileReading = !traces.empty();
  ClipLibrary taken;
  EXPECT_FALSE(taken.load(manifest, std::move(read)));
  setTraceSink(nullptr);

  EXPECT_FALSE(tracedWhileReading);
  EXPECT_EQ(taken.errors(), loaded.errors());
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0].first, "[clips] library.json: colour: unknown member");
  EXPECT_EQ(traces[0].second, std::this_thread::get_id());
  EXPECT_EQ(taken.manifestPath(), manifest);
  ASSERT_TRUE(taken.has("A"));
  EXPECT_EQ(taken.createClip("A")->totalFrames(), 3);
  EXPECT_TRUE(taken.createClip("A")->getChildByName("one"));
}

}  // namespace
