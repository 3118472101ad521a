#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataDir.h"
#include "app/DemoScene.h"
#include "app/driver/HeadlessDriver.h"
#include "app/driver/NodeQuery.h"
#include "app/driver/ScriptEffects.h"
#include "platform/files/Paths.h"
#include "platform/store/LocalStore.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/events/Event.h"
#include "runtime/input/Application.h"

namespace {

namespace fs = std::filesystem;
using app::driver::HeadlessDriver;
using app::driver::parseScript;

// A fresh stage on the virtual clock with a data folder of its own, and the demo scene.
class HeadlessDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Application::instance().resetForTest();
    dataDir = fs::temp_directory_path() /
              ("carwash-driver-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string error;
    fs::remove_all(dataDir);
    ASSERT_TRUE(app::prepareDataDir(dataDir.string(), true, error)) << error;
    platform::LocalStore::closeAllForTest();
    platform::setDataDir(dataDir.string());
    stage = std::make_shared<runtime::Stage>();
    runtime::Runtime::instance().init(stage, true);
    driver = std::make_unique<HeadlessDriver>(
        stage, HeadlessDriver::Config{"t.txt", dataDir.string(), 1.0, {}, (dataDir / "refs").string(), false});
    app::createDemoScene(stage);
  }
  void TearDown() override {
    driver.reset();
    stage->removeChildren();
    runtime::Application::instance().resetForTest();
    platform::LocalStore::closeAllForTest();
    platform::setDataDir("");
    fs::remove_all(dataDir);
  }

  // Runs a script; returns the exit code and keeps stderr.
  int run(const std::string& text) {
    auto script = parseScript(text);
    EXPECT_TRUE(script.ok()) << script.errors.front().message;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    int code = driver->run(script);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return code;
  }

  fs::path dataDir;
  runtime::StagePtr stage;
  std::unique_ptr<HeadlessDriver> driver;
  std::string out, err;
};

TEST_F(HeadlessDriverTest, FirstFailureStopsTheRunWithFileLineAndReason) {
  EXPECT_EQ(run("expect-frame switch 1\n\nexpect-frame switch 2   # wrong\nstore-set demo after 1\n"), 1);
  EXPECT_EQ(err, "t.txt:3: expect-frame switch 2: stands on frame 1 (label \"off\")\n");
  // Nothing after the failure ran.
  EXPECT_TRUE(platform::LocalStore::open("demo")->get("after").is_null());
}

TEST_F(HeadlessDriverTest, WaitForTakesEachTraceLineOnce) {
  // "[demo] ready" was traced while the scene was built, before any frame.
  EXPECT_EQ(run("wait-for \"[demo] ready\" 1\n"), 0);
  EXPECT_EQ(run("wait-for \"[demo] ready\" 3\n"), 1);
  EXPECT_NE(err.find("no trace line with \"[demo] ready\" within 3 frames"), std::string::npos) << err;
  // Lines printed before the wait count.
  EXPECT_EQ(run("tap btnToggle\ntap btnToggle\nwait-for \"switch on\" 1\nwait-for \"switch off\" 1\n"), 0) << err;
}

TEST_F(HeadlessDriverTest, PressFindsTheDrawnPartOfANode) {
  // A ring: the middle of its bounds is empty, so only a point on the band will do.
  auto ring = std::make_shared<runtime::Sprite>();
  ring->setName("ring");
  ring->graphics().lineStyle(12, 0x000000);
  ring->graphics().drawCircle(0, 0, 100);
  ring->setX(300);
  ring->setY(300);
  bool pressed = false;
  runtime::lifelong(ring->on(runtime::MouseEvent::MOUSE_DOWN, [&](runtime::Event&) { pressed = true; }));
  stage->getChildAt(0)->as<runtime::Sprite>()->addChild(ring);
  auto point = app::driver::pressPoint(*stage, ring);
  ASSERT_TRUE(point);
  EXPECT_NEAR(std::hypot(point->x - 300, point->y - 300), 100, 8);
  EXPECT_EQ(run("press ring\n"), 0) << err;
  EXPECT_TRUE(pressed);
}

TEST_F(HeadlessDriverTest, PressFailsClearlyOnNodesThePointerCannotReach) {
  auto root = stage->getChildAt(0)->as<runtime::Sprite>();
  auto cover = std::make_shared<runtime::Sprite>();
  cover->graphics().beginFill(0);
  cover->graphics().drawRect(0, 0, 1024, 680);
  root->addChild(cover);
  EXPECT_EQ(run("tap btnToggle\n"), 1);
  EXPECT_NE(err.find("no point of btnToggle takes the pointer"), std::string::npos) << err;
  cover->removeFromParent();

  root->getChildByName("btnToggle")->setVisible(false);
  EXPECT_EQ(run("tap btnToggle\n"), 1);
  EXPECT_NE(err.find("is not shown"), std::string::npos) << err;
  EXPECT_EQ(run("tap nothing/here\n"), 1);
  EXPECT_NE(err.find("no node at nothing/here"), std::string::npos) << err;
}

TEST_F(HeadlessDriverTest, LeadOnClosesWhatStandsOnTopFirstWhateverTheOrderGiven) {
  // Two dialogs over each other, the one named first underneath; each closes on a tap.
  auto root = stage->getChildAt(0)->as<runtime::Sprite>();
  std::vector<std::string> closed;
  for (const char* name : {"under", "over"}) {
    auto dialog = std::make_shared<runtime::Sprite>();
    dialog->setName(name);
    dialog->graphics().beginFill(0x336699);
    dialog->graphics().drawRect(300, 200, 400, 300);
    runtime::lifelong(dialog->on(runtime::MouseEvent::CLICK, [&closed, d = dialog.get()](runtime::Event&) {
      closed.push_back(d->name());
      d->removeFromParent();
    }));
    root->addChild(dialog);
  }
  // The demo has no step to lead on to: the run ends there, once both are closed.
  EXPECT_EQ(run("lead-on 20 under over\n"), 1);
  EXPECT_NE(err.find("no step has opened yet"), std::string::npos) << err;
  EXPECT_EQ(closed, (std::vector<std::string>{"over", "under"}));
}

TEST_F(HeadlessDriverTest, PathsResolveFromTheRootThenTheStage) {
  EXPECT_EQ(app::driver::findNode(*stage, "switch"), app::driver::findNode(*stage, "demo/switch"));
  EXPECT_TRUE(app::driver::findNode(*stage, "switch"));
  EXPECT_EQ(app::driver::findNode(*stage, "demo"), stage->getChildAt(0));
  EXPECT_FALSE(app::driver::findNode(*stage, "switch/nothing"));
  EXPECT_FALSE(app::driver::findNode(*stage, ""));
}

// Several fingers at once: each touch command drives its own point; a point must be down
// to move or lift; deactivating the app cancels what is held.
TEST_F(HeadlessDriverTest, TouchCommandsHoldSeveralPointsAtOnce) {
  runtime::Multitouch::setInputMode(runtime::Multitouch::InputMode::TouchPoint);
  std::vector<std::string> log;
  for (const char* type : {runtime::TouchEvent::TOUCH_BEGIN, runtime::TouchEvent::TOUCH_MOVE,
                           runtime::TouchEvent::TOUCH_END, runtime::TouchEvent::TOUCH_CANCEL}) {
    runtime::lifelong(stage->on(type, [&log](runtime::Event& e) {
      auto* t = e.as<runtime::TouchEvent>();
      log.push_back(e.type() + " " + std::to_string(t->touchPointID()) + " " +
                    std::to_string(static_cast<int>(t->stageX())));
    }));
  }
  EXPECT_EQ(run("touch 1 down 100 100\ntouch 2 down btnToggle\ntouch 1 move 300 100\ntouch 1 up\n"
                "touch 0 down 50 50\nrelease\ntouch 3 down 10 10\ntouch 2 cancel\ndeactivate\n"),
            0)
      << err;
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[0], "touchBegin 1 100");
  EXPECT_EQ(log[1].rfind("touchBegin 2 ", 0), 0u) << "pressed on the node's drawing";
  EXPECT_EQ((std::vector<std::string>(log.begin() + 2, log.end())),
            (std::vector<std::string>{"touchMove 1 300", "touchEnd 1 300", "touchBegin 0 50", "touchEnd 0 50",
                                      "touchBegin 3 10", log[7], "touchCancel 3 10"}));
  EXPECT_EQ(log[7].rfind("touchCancel 2 ", 0), 0u);
  EXPECT_FALSE(stage->pointerDown());
  EXPECT_TRUE(stage->touchesDown().empty());
  EXPECT_EQ(run("touch 4 up\n"), 1);
  EXPECT_NE(err.find("touch 4 is not down"), std::string::npos) << err;
  EXPECT_EQ(run("touch 4 down 1 1\ntouch 4 down 2 2\n"), 1);
  EXPECT_NE(err.find("touch 4 is already down"), std::string::npos) << err;
}

TEST_F(HeadlessDriverTest, ExpectPropReadsANodesPlaceAndLooks) {
  auto toggle = app::driver::findNode(*stage, "btnToggle");
  ASSERT_TRUE(toggle);
  toggle->setY(-131);
  toggle->setAlpha(0.8);
  EXPECT_EQ(
      run("expect-prop btnToggle y -131\nexpect-prop btnToggle alpha 0.79 0.02\nexpect-prop btnToggle visible 1\n"), 0)
      << err;
  EXPECT_EQ(run("expect-prop btnToggle y -121\n"), 1);
  EXPECT_NE(err.find("y is -131"), std::string::npos) << err;
}

TEST_F(HeadlessDriverTest, FramesStopOnceTheGameHasExited) {
  runtime::Application::instance().exit();
  EXPECT_EQ(run("expect-node switch\nstore-set demo k 1\nwait 1\n"), 1);
  EXPECT_EQ(err, "t.txt:3: wait 1: the application has exited\n");
  // Checks before the frame still ran.
  EXPECT_EQ(platform::LocalStore::open("demo")->get("k"), 1);
}

// Random input reaches what is drawn (the toggle, the draggable car), repeats exactly from
// its seed on a fresh scene, never presses what it is told to spare, and leaves the app in
// front with no finger down.
TEST_F(HeadlessDriverTest, MonkeyRepeatsFromItsSeedAndSparesWhatItAvoids) {
  // The demo tells of its bubble's first rise once per process: not part of the comparison.
  const auto withoutBubble = [](std::string text) {
    const std::string once = "[demo] bubble reached the top\n";
    if (auto at = text.find(once); at != std::string::npos) text.erase(at, once.size());
    return text;
  };
  ASSERT_EQ(run("monkey 3 400\n"), 0) << err;
  const std::string first = withoutBubble(out);
  EXPECT_NE(first.find("[demo] switch"), std::string::npos) << first;
  EXPECT_NE(first.find("[demo] car dropped at"), std::string::npos) << first;
  EXPECT_NE(first.find("[monkey] 400 events over "), std::string::npos) << first;
  EXPECT_TRUE(runtime::Application::instance().active());

  TearDown();
  SetUp();
  ASSERT_EQ(run("monkey 3 400\n"), 0) << err;
  EXPECT_EQ(withoutBubble(out), first);

  TearDown();
  SetUp();
  ASSERT_EQ(run("monkey 3 400 btnToggle\n"), 0) << err;
  EXPECT_EQ(out.find("[demo] switch"), std::string::npos) << out;
  // Nothing pressed stays down: a tap on the toggle is a whole click.
  EXPECT_EQ(run("tap btnToggle\nwait-for \"[demo] switch\" 2\n"), 0) << err;
}

TEST_F(HeadlessDriverTest, StoreValuesGoThroughTheRealStore) {
  EXPECT_EQ(run("store-set Tobbler3 LOCK [1, 2]\nstore-get Tobbler3 LOCK\nstore-get Tobbler3 none\n"), 0) << err;
  EXPECT_NE(out.find("[store] Tobbler3 LOCK = [1,2]"), std::string::npos) << out;
  EXPECT_NE(out.find("[store] Tobbler3 none = null"), std::string::npos) << out;
  platform::LocalStore::closeAllForTest();  // read back from the disk
  EXPECT_EQ(platform::LocalStore::open("Tobbler3")->get("LOCK"), nlohmann::json::array({1, 2}));
}

TEST_F(HeadlessDriverTest, ShotsLandUnderTheDataFolder) {
  EXPECT_EQ(run("shot shots/one.png\n"), 0) << err;
  EXPECT_TRUE(fs::exists(dataDir / "shots" / "one.png"));
  EXPECT_EQ(run("shot ../outside.png\n"), 1);
  EXPECT_NE(err.find("may not contain '..'"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dataDir.parent_path() / "outside.png"));
}

TEST_F(HeadlessDriverTest, ShotsRefuseLinksOutOfTheDataFolderAndReplaceWhole) {
  const fs::path outside = dataDir.string() + "-outside";
  fs::remove_all(outside);
  fs::create_directories(outside);
  std::ofstream(outside / "precious.txt") << "keep me";
  fs::create_directory_symlink(outside, dataDir / "out");
  fs::create_symlink(outside / "precious.txt", dataDir / "link.png");
  fs::create_directories(dataDir / "shots");
  fs::create_directory_symlink(dataDir / "shots", dataDir / "inside");

  EXPECT_EQ(run("shot out/x.png\n"), 1);
  EXPECT_NE(err.find("is a symbolic link out of"), std::string::npos) << err;
  EXPECT_EQ(run("shot link.png\n"), 1);
  EXPECT_NE(err.find("is a symbolic link out of"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(outside / "x.png"));
  std::ifstream kept(outside / "precious.txt");
  std::stringstream text;
  text << kept.rdbuf();
  EXPECT_EQ(text.str(), "keep me");

  // A link that stays inside is fine; the shot lands where it points.
  EXPECT_EQ(run("shot inside/a.png\n"), 0) << err;
  EXPECT_TRUE(fs::is_regular_file(dataDir / "shots" / "a.png"));
  // A second shot replaces the first as a whole file; no temporary is left beside it.
  EXPECT_EQ(run("shot inside/a.png\n"), 0) << err;
  EXPECT_EQ(std::distance(fs::directory_iterator(dataDir / "shots"), fs::directory_iterator()), 1);
  fs::remove_all(outside);
}

// References are made on purpose with updateShots; then a picture passes unchanged, and
// fails, leaving its difference image in the data folder, once an element moves by a few
// units or goes.
TEST_F(HeadlessDriverTest, ExpectShotCatchesAMovedOrMissingElement) {
  driver.reset();
  driver = std::make_unique<HeadlessDriver>(
      stage, HeadlessDriver::Config{"t.txt", dataDir.string(), 1.0, {}, (dataDir / "refs").string(), true});
  EXPECT_EQ(run("expect-shot demo.png 24\n"), 0) << err;
  EXPECT_NE(out.find("[shot] reference " + (dataDir / "refs" / "demo.png").string()), std::string::npos) << out;
  driver.reset();
  driver = std::make_unique<HeadlessDriver>(
      stage, HeadlessDriver::Config{"t.txt", dataDir.string(), 1.0, {}, (dataDir / "refs").string(), false});

  EXPECT_EQ(run("expect-shot demo.png 24\n"), 0) << err;
  EXPECT_NE(out.find("[shot] demo.png matches: 0 pixels beyond 24"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dataDir / "shot-diffs"));

  auto toggle = app::driver::findNode(*stage, "btnToggle");
  ASSERT_TRUE(toggle);
  toggle->setX(toggle->x() + 3);
  EXPECT_EQ(run("expect-shot demo.png 24\n"), 1);
  EXPECT_NE(err.find("pixels differ by more than 24"), std::string::npos) << err;
  EXPECT_NE(err.find((dataDir / "shot-diffs" / "demo.diff.png").string()), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(dataDir / "shot-diffs" / "demo.diff.png"));
  EXPECT_TRUE(fs::exists(dataDir / "shot-diffs" / "demo.actual.png"));
  EXPECT_EQ(run("expect-shot demo.png 24 1000000\n"), 0) << "within a pixel count given: " << err;

  toggle->setX(toggle->x() - 3);
  toggle->setVisible(false);
  EXPECT_EQ(run("expect-shot demo.png 24\n"), 1);
  toggle->setVisible(true);
  EXPECT_EQ(run("expect-shot demo.png 24\n"), 0) << err;
}

TEST_F(HeadlessDriverTest, ExpectShotWithoutItsReferenceFailsAndKeepsThePicture) {
  EXPECT_EQ(run("expect-shot missing/none.png 8\n"), 1);
  EXPECT_NE(err.find("no reference " + (dataDir / "refs" / "missing" / "none.png").string()), std::string::npos) << err;
  EXPECT_TRUE(fs::exists(dataDir / "shot-diffs" / "missing" / "none.actual.png"));
  EXPECT_EQ(run("expect-shot ../none.png 8\n"), 1);
  EXPECT_NE(err.find("may not contain '..'"), std::string::npos) << err;
}

// A frame profile draws every frame in a window and writes one line per frame, under
// the mark then standing, and a summary per mark: frames that changed nothing send
// nothing and count as quiet.
TEST_F(HeadlessDriverTest, FrameProfileMeasuresEveryFrameUnderItsMark) {
  app::driver::FrameProfile::Config config;
  config.file = (dataDir / "profile.tsv").string();
  std::string error;
  auto profile = app::driver::FrameProfile::open(config, error);
  ASSERT_TRUE(profile) << error;
  driver->setProfile(profile.get());
  EXPECT_EQ(run("wait 3\nprofile-mark toggling\ntap btnToggle\nwait 4\nprofile-mark still\nwait 5\n"), 0) << err;
  driver->setProfile(nullptr);
  profile.reset();

  std::ifstream in(config.file);
  std::string line;
  std::map<std::string, int> frames, quiet;
  std::map<std::string, std::string> summary;
  int rows = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string first, mark;
    std::getline(fields, first, '\t');
    if (first == "# summary") {
      std::getline(fields, mark, '\t');
      summary[mark] = line;
      continue;
    }
    if (first.empty() || first[0] == '#' || first == "frame") continue;
    ++rows;
    EXPECT_EQ(std::stoi(first), rows) << line;
    std::string logic, draw, show, damaged;
    std::getline(fields, mark, '\t');
    std::getline(fields, logic, '\t');
    std::getline(fields, draw, '\t');
    std::getline(fields, show, '\t');
    std::getline(fields, damaged, '\t');
    ++frames[mark];
    if (std::stoll(damaged) == 0) ++quiet[mark];
  }
  EXPECT_EQ(rows, 3 + 5 + 5);  // a tap is a frame of its own
  EXPECT_EQ(frames["-"], 3);
  EXPECT_EQ(frames["toggling"], 5);
  EXPECT_EQ(frames["still"], 5);
  EXPECT_LT(quiet["toggling"], 5) << "the switch redraws";
  EXPECT_EQ(summary.size(), 4u) << "one per mark and the header";
  EXPECT_TRUE(summary.count("toggling"));
}

}  // namespace
