#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/GameEntry.h"
#include "game/shell/GameMain.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/type/GameType.h"
#include "platform/audio/AudioService.h"
#include "platform/files/Paths.h"
#include "platform/print/FolderPrinter.h"
#include "platform/store/LocalStore.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/tween/Tween.h"

namespace game {
namespace {

// Outside services that only note, in the trace, when the flow reaches them. Its Play
// hook lets the flow go on `goOnCalls` times, as a careless ad glue might.
struct RecordingHooks : ServiceHooks {
  explicit RecordingHooks(int goOnCalls = 1) : calls(goOnCalls) {}
  void startServices(GameMain& root) override { runtime::trace("hook:services " + root.stage()->displayState()); }
  void hidePrivacyViewer(GameMain& root) override { runtime::trace("hook:privacy " + root.stage()->displayState()); }
  void startExitDialog(GameMain&) override { runtime::trace("hook:exitDialog"); }
  void onTitleFrame(GameMain&) override { runtime::trace("hook:title"); }
  void onFinalFrame(GameMain&) override { runtime::trace("hook:final"); }
  void beforePlay(std::function<void()> goOn) override {
    for (int i = 0; i < calls; ++i) goOn();
  }
  int calls;
};

// The whole game on the real art, on the virtual clock, driven through the stage.
class GameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    platform::setDataDir(dataDir.string());
    platform::LocalStore::closeAllForTest();
    API::eventListener().clear();
    DataVo::reset();
    platform::AudioService::instance().open();
    MusicController::getInstance().resetForTest();  // a new run's controller
    runtime::Clock::instance().reset();
    ASSERT_TRUE(runtime::ClipLibrary::instance().load(std::filesystem::path(CARWASH_TEST_DATA) / ".." / ".." /
                                                      "assets" / "art" / "library.json"));
    stage = std::make_shared<runtime::Stage>();
    runtime::Runtime::instance().init(stage, true);
    runtime::setTraceSink([this](const std::string& l) { traces.push_back(l); });
    root = std::dynamic_pointer_cast<GameMain>(createRoot(stage));
    ASSERT_TRUE(root);
  }
  void TearDown() override {
    runtime::setTraceSink(nullptr);
    root.reset();
    stage->removeChildren();
    API::eventListener().clear();
    GameMain::INS = nullptr;
    platform::AudioService::instance().close();
    platform::LocalStore::closeAllForTest();
    std::filesystem::remove_all(dataDir);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
  }
  bool traced(const std::string& text) const {
    for (auto& l : traces)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // The trace lines that begin with one of the prefixes, in order.
  std::vector<std::string> tracedWith(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (auto& l : traces)
      for (auto& p : prefixes)
        if (l.rfind(p, 0) == 0) {
          out.push_back(l);
          break;
        }
    return out;
  }
  runtime::NodePtr find(const std::vector<std::string>& path) {
    runtime::NodePtr n = root->mainClip();
    for (auto& name : path) {
      auto c = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(n);
      n = c ? c->getChildByName(name) : nullptr;
    }
    return n;
  }
  void tap(const runtime::NodePtr& node) {
    ASSERT_TRUE(node);
    auto r = node->getBounds(stage.get());
    runtime::Point p{r.x + r.width / 2, r.y + r.height / 2};
    stage->pointerDown(0, p);
    frames(1);
    stage->pointerUp(0, p);
  }
  // Runs frames until the title's Play button is wired (the title animation has ended).
  runtime::NodePtr waitForPlay() {
    for (int i = 0; i < 400; ++i) {
      frames(1);
      auto title = std::dynamic_pointer_cast<runtime::MovieClip>(find({"stepMC"}));
      if (title && title->currentFrame() == title->totalFrames()) return find({"stepMC", "btnPlay"});
    }
    return nullptr;
  }

  std::filesystem::path dataDir;
  runtime::StagePtr stage;
  std::shared_ptr<GameMain> root;
  std::vector<std::string> traces;
};

TEST_F(GameFlowTest, LoadsForAboutSixSecondsThenTitleThenCarSelection) {
  frames(121);
  EXPECT_TRUE(root->preloaderActive == false);
  EXPECT_FALSE(root->mainClip());
  frames(40);
  ASSERT_TRUE(root->mainClip());
  EXPECT_TRUE(traced("[currentStep:] 0"));
  EXPECT_EQ(root->mainClip()->currentFrame(), 1);
  tap(waitForPlay());
  frames(2);
  EXPECT_TRUE(traced("nextGame"));
  EXPECT_EQ(root->currentStep(), 1);
  EXPECT_EQ(root->mainClip()->currentFrame(), 2);
}

TEST_F(GameFlowTest, ReplayFromTheFinalStepOpensTheTitleAgainWithPlayWired) {
  frames(170);
  ASSERT_TRUE(root->mainClip());
  ShareObjectManager::getInstance().setShareData("SCROE", 730);
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  frames(40);  // the white fade is gone
  EXPECT_EQ(root->mainClip()->currentFrame(), 11);
  auto gold = std::dynamic_pointer_cast<runtime::TextField>(find({"txtGold"}));
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->text(), "730");
  auto car = std::dynamic_pointer_cast<runtime::MovieClip>(find({"pet", "pet"}));
  ASSERT_TRUE(car);
  EXPECT_EQ(car->currentFrame(), DataVo::petNo);
  tap(find({"btnReplay"}));
  frames(2);
  EXPECT_EQ(root->currentStep(), 0);
  EXPECT_EQ(root->mainClip()->currentFrame(), 1);
  auto title = std::dynamic_pointer_cast<runtime::MovieClip>(find({"stepMC"}));
  ASSERT_TRUE(title);
  EXPECT_LT(title->currentFrame(), title->totalFrames());  // the animation plays again
  tap(waitForPlay());
  frames(2);
  EXPECT_EQ(root->currentStep(), 1);
}

TEST_F(GameFlowTest, PrintWritesOnePageOfTheDressedCarWithTheButtonsHidden) {
  auto folder = dataDir / "prints";
  std::optional<platform::Use<platform::Printer>> printer;
  printer.emplace(std::make_unique<platform::FolderPrinter>(folder.string()));
  frames(170);
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  frames(40);
  tap(find({"btnPrint"}));
  for (int i = 0; i < 200 && !std::filesystem::exists(folder / "print-001.pdf"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frames(1);
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "print-001.pdf"));
  EXPECT_TRUE(find({"btnReplay"})->visible());  // shown again after the capture

  printer.reset();
  printer.emplace(std::make_unique<platform::RefusingPrinter>());
  tap(find({"btnPrint"}));
  frames(5);
  EXPECT_FALSE(std::filesystem::exists(folder / "print-002.pdf"));  // refused: nothing more
}

TEST_F(GameFlowTest, TheMusicButtonStartsTheMusicAndTogglesIt) {
  frames(170);
  auto button = std::dynamic_pointer_cast<runtime::MovieClip>(find({"btnMusic"}));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentFrame(), 1);
  auto& music = MusicController::getInstance();
  EXPECT_TRUE(music.hasBackgroundChannel());
  frames(40);
  tap(button);
  EXPECT_EQ(button->currentFrame(), 2);
  EXPECT_FALSE(music.isRunning());
  EXPECT_EQ(music.backgroundVolume(), 0);
  tap(button);
  EXPECT_EQ(button->currentFrame(), 1);
}

TEST_F(GameFlowTest, FirstFrameStartsTheServicesThenSetsTheStageThenHidesThePrivacyViewer) {
  root->setServiceHooks(std::make_unique<RecordingHooks>());
  frames(2);
  EXPECT_EQ(tracedWith({"hook:"}), (std::vector<std::string>{"hook:services normal",
                                                             "hook:privacy fullScreenInteractive", "hook:exitDialog"}));
}

TEST_F(GameFlowTest, TheTitleAndFinalFrameHooksRunOnArrivalBeforeTheStepOpens) {
  root->setServiceHooks(std::make_unique<RecordingHooks>());
  frames(170);
  ASSERT_TRUE(root->mainClip());
  EXPECT_EQ(tracedWith({"hook:title"}).size(), 1u);
  traces.clear();
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  API::eventListener().send(GameType::NEXT_GAME, 0, std::string("stay"));
  EXPECT_EQ(tracedWith({"hook:", "[currentStep:]"}),
            (std::vector<std::string>{"hook:final", "[currentStep:] 10", "hook:title", "[currentStep:] 0"}));
}

TEST_F(GameFlowTest, PlayGoesOnOnceEvenWhenTheHookLetsItGoOnTwice) {
  root->setServiceHooks(std::make_unique<RecordingHooks>(2));
  frames(170);
  tap(waitForPlay());
  frames(2);
  EXPECT_EQ(root->currentStep(), 1);
  EXPECT_EQ(tracedWith({"nextGame"}).size(), 1u);
}

TEST_F(GameFlowTest, ASecondRootAfterTheFirstIsGoneRunsAlone) {
  frames(170);
  ASSERT_TRUE(root->mainClip());
  // The bus lives for the whole process and keeps the first root's registrations.
  root.reset();
  stage->removeChildren();
  frames(2);
  root = std::dynamic_pointer_cast<GameMain>(createRoot(stage));
  ASSERT_TRUE(root);
  frames(170);
  ASSERT_TRUE(root->mainClip());
  auto effects = [&] {  // clips on the root besides the main clip
    int n = 0;
    for (int i = 0; i < root->numChildren(); ++i) {
      auto child = root->getChildAt(i);
      if (std::dynamic_pointer_cast<runtime::MovieClip>(child) && child != root->mainClip()) ++n;
    }
    return n;
  };
  int before = effects();
  API::eventListener().send(GameType::EFFECT, EffectType::UNLOCK);
  EXPECT_EQ(effects(), before + 1);  // one effect player
  tap(waitForPlay());
  frames(2);
  EXPECT_EQ(root->currentStep(), 1);
}

// What is registered or running in the whole process: a disposed step leaves it as it was.
struct Leftovers {
  std::size_t listeners, timers, tweens;
  bool operator==(const Leftovers&) const = default;
};
Leftovers leftovers() {
  return {runtime::EventDispatcher::registrationCount(), runtime::Timer::runningCount(),
          runtime::Tweens::activeCount()};
}
std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
  return out << l.listeners << " listeners, " << l.timers << " timers, " << l.tweens << " tweens";
}

// One visit of a step: what the player does there, without leaving it.
struct StepVisit {
  int index;
  // Paths of named nodes under the main clip, tapped in turn; an empty one waits for an effect to end.
  std::vector<std::vector<std::string>> taps;
  bool scrub = false;  // press on the car and drag across it
};
const StepVisit kVisits[] = {
    {0, {}},
    {1, {{"btnRight"}, {"btnRight"}, {"stepMC", "lock3"}, {"btnLeft"}}},
    {9,
     {{"btn3"},
      {"stepMC", "btnRight"},
      {"stepMC", "petDress"},
      {"outPet", "item3", "mount", "item3"},
      {"btn1"},
      {"stepMC", "btnLeft"},
      {"stepMC", "petDress", "items", "lock"},
      {},  // the unlock effect holds off taps while it plays
      {"stepMC", "petDress"},
      {"stepMC", "btnRight"}}},  // back to a free item: the priced frame's own art is gone
    {10, {}, true},
};

TEST_F(GameFlowTest, EveryStepLeavesNoListenerTimerOrTweenBehindOnceDisposed) {
  frames(170);
  ASSERT_TRUE(root->mainClip());
  root->sequencer().openStep()->dispose();  // the visits below stand in for the sequencer
  ShareObjectManager::getInstance().setShareData("SCROE", 2000);
  auto main = root->mainClip();
  for (const auto& visit : kVisits) {
    SCOPED_TRACE("step " + std::to_string(visit.index));
    main->gotoAndStop(visit.index + 1);
    frames(72);
    const Leftovers before = leftovers();
    auto step = root->sequencer().make(visit.index);
    ASSERT_TRUE(step);
    step->play(main);
    frames(72);  // the title's animation ends and wires Play
    for (const auto& path : visit.taps) {
      if (path.empty()) {
        frames(40);
        continue;
      }
      tap(find(path));
      frames(2);
    }
    if (visit.scrub) {
      auto r = find({"pet"})->getBounds(stage.get());
      stage->pointerDown(0, {r.x + r.width / 4, r.y + r.height / 2});
      frames(3);
      stage->pointerMove(0, {r.x + r.width * 3 / 4, r.y + r.height / 2});
      frames(3);
      stage->pointerUp(0, {r.x + r.width * 3 / 4, r.y + r.height / 2});
    }
    EXPECT_NE(leftovers(), before);  // the visit did wire and start things
    frames(72);                      // what the player started runs out
    step->dispose();
    EXPECT_EQ(leftovers(), before);
    step->dispose();
    EXPECT_EQ(leftovers(), before);
  }
}

}  // namespace
}  // namespace game
