/*
 * Plays the game from loading to the final picture and back, and checks the step changes,
 * printing, the music button and the service hooks. Time passes only as a test runs frames, except
 * where a print file is awaited. A test acts by tapping nodes found by their path of names or by
 * sending events on the bus, then judges by the root's step, the main clip's frame and the trace
 * lines. In these tests step n stands on frame n + 1 of the main clip. The trace adds up, so a
 * test clears it before checking what a later action caused.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/GameEntry.h"
#include "game/shell/GameMain.h"
#include "game/support/GameWorld.h"
#include "game/support/PdfPage.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/commonLink/SkipStepPanel.h"
#include "game/webgame/type/GameType.h"
#include "platform/print/PrintJob.h"
#include "platform/print/impl/FolderPrinter.h"
#include "platform/settings/Settings.h"
#include "platform/support/Environment.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/trace/Trace.h"

namespace game {
namespace {

// Outside services that only note, in the trace, when the flow reaches them. Its Play
// hook lets the flow go on `goOnCalls` times, as a careless ad glue might.
struct RecordingHooks : ServiceHooks {
  explicit RecordingHooks(int goOnCalls = 1) : calls(goOnCalls) {}
  // The display state goes into the line so that a test can tell whether the hook ran before or
  // after the stage was switched to full screen.
  void startServices(GameMain& root) override { runtime::trace("hook:services " + root.stage()->displayState()); }
  void hidePrivacyViewer(GameMain& root) override { runtime::trace("hook:privacy " + root.stage()->displayState()); }
  void startExitDialog(GameMain&) override { runtime::trace("hook:exitDialog"); }
  void onTitleFrame(GameMain&) override { runtime::trace("hook:title"); }
  void onFinalFrame(GameMain&) override { runtime::trace("hook:final"); }
  void beforePlay(std::function<void()> goOn) override {
    // All the calls come within one beforePlay, so with 2 the second goOn follows the first with
    // no frame in between. With 0 the flow would not be let on at all.
    for (int i = 0; i < calls; ++i) goOn();
  }
  int calls;
};

// The whole game on the real art, on the virtual clock, driven through the stage.
class GameFlowTest : public GameRun {
 protected:
  // Runs frames until the title's Play button is wired (the title animation has ended).
  runtime::NodePtr waitForPlay() {
    // 400 frames is a ceiling, not a fixed wait: the loop ends as soon as the title stands on its
    // last frame. The clip is looked up anew on each pass because it may not be there yet. If the
    // title never gets to its end, the result is null.
    for (int i = 0; i < 400; ++i) {
      frames(1);
      auto title = std::dynamic_pointer_cast<runtime::MovieClip>(find({"stepMC"}));
      if (title && title->currentFrame() == title->totalFrames()) return find({"stepMC", "btnPlay"});
    }
    return nullptr;
  }
};

TEST_F(GameFlowTest, LoadsForAboutSixSecondsThenTitleThenCarSelection) {
  // The main clip is still missing after 121 frames and there after 161, so loading ends between
  // the two. Other tests run 170 frames to be past it.
  frames(121);
  // The preloader flag is already down while the main clip is missing, so the flag alone does not
  // tell that the game is ready.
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

// Once the intro is over the title's car rocks and honks at a tap, and its sun rocks and
// giggles; kept still, as the stricter rule has it, the title wires only Play.
TEST_F(GameFlowTest, TheTitlesCarAndSunAnswerATap) {
  frames(170);
  ASSERT_TRUE(root->mainClip());
  for (const std::string answers : {"lively", "still"}) {
    SCOPED_TRACE(answers);
    platform::Settings::instance().tapAnswers = answers;
    // The title is opened again after each change of the setting, so that it is wired under the
    // new value and not the one before.
    API::eventListener().send(GameType::NEXT_GAME, 0, std::string("stay"));
    ASSERT_TRUE(waitForPlay());
    frames(40);  // the white fade is gone
    traces.clear();
    const bool lively = answers == "lively";
    for (const auto& [name, sound] : {std::pair{"car", "[audio] play honk"}, std::pair{"sun", "[audio] play giggle"}}) {
      auto node = find({"stepMC", name});
      ASSERT_TRUE(node) << name;
      // The swing is measured from the node's own resting angle: more than 3 degrees off it two
      // frames after the tap when lively, and exactly back on it 24 frames later.
      const double rest = node->rotation();
      tap(node);
      frames(2);
      EXPECT_EQ(std::abs(node->rotation() - rest) > 3, lively) << name;
      EXPECT_EQ(traced(sound), lively) << name;
      frames(24);
      EXPECT_DOUBLE_EQ(node->rotation(), rest) << name;
    }
    // Neither tap may count as Play, so the step is still 0.
    EXPECT_EQ(root->currentStep(), 0);
  }
}

TEST_F(GameFlowTest, ReplayFromTheFinalStepOpensTheTitleAgainWithPlayWired) {
  frames(170);
  ASSERT_TRUE(root->mainClip());
  // Stored before the step changes, so that the final step finds the score when it opens and shows
  // it as plain text.
  ShareObjectManager::getInstance().setShareData("SCROE", 730);
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  frames(40);  // the white fade is gone
  EXPECT_EQ(root->mainClip()->currentFrame(), 11);
  EXPECT_TRUE(traced("[audio] play cheer"));  // the picture shows with a cheer
  auto gold = std::dynamic_pointer_cast<runtime::TextField>(find({"txtGold"}));
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->text(), "730");
  auto car = std::dynamic_pointer_cast<runtime::MovieClip>(find({"pet", "pet"}));
  ASSERT_TRUE(car);
  // The car is picked by frame: the inner clip stands on the frame whose number is the chosen
  // pet's.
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

// The steps panel left down at Next shuts with the change of step, so it never covers the
// next step's car; `--steps-panel stay` leaves it down, covering it.
TEST_F(GameFlowTest, TheStepsPanelShutsWhenTheStepChanges) {
  for (const char* setting : {"close", "stay"}) {
    SCOPED_TRACE(setting);
    platform::Settings::instance().stepsPanel = setting;
    startSteps();
    // Goes straight to step 2, so that the plain NEXT_GAME below must lead to step 3.
    API::eventListener().send(GameType::SKIP, 2);
    frames(40);
    tap(find({"skipBtn"}));
    frames(15);
    auto panel = root->mainClip()->child<SkipStepPanel>("skipPanel");
    ASSERT_TRUE(panel && panel->isShow);
    traces.clear();
    API::eventListener().send(GameType::NEXT_GAME);
    frames(15);
    ASSERT_EQ(root->currentStep(), 3);
    // The panel must be the same object after the change of step; a new one would start shut and
    // prove nothing about the one left down.
    ASSERT_EQ(root->mainClip()->child<SkipStepPanel>("skipPanel"), panel) << "the same panel on the next frame";
    const bool shut = std::string(setting) == "close";
    EXPECT_EQ(panel->isShow, !shut);
    EXPECT_DOUBLE_EQ(panel->y(), shut ? SkipStepPanel::kHiddenY : SkipStepPanel::kShownY);
    EXPECT_EQ(traced("[audio] play whoosh"), shut);
    // Goes back to step 0, so that the second pass starts its steps from there and not from step
    // 3.
    API::eventListener().send(GameType::SKIP, 0);
    frames(2);
  }
}

// The page is the user's paper on its side, the whole framed picture with the dressed car
// (its tallest topper too) fitted within the margins and centred: nothing cut, no button.
TEST_F(GameFlowTest, PrintPutsTheWholeFramedPictureOnTheLocalesPaper) {
  struct Case {
    const char* locale;
    double width, height;
  };
  // The sizes are in points, 72 to the inch, with the long side across. A4 is 297 mm wide, and 297
  // / 25.4 * 72 = 841.89; Letter is 11 * 72 = 792 by 8.5 * 72 = 612.
  const Case cases[] = {{"de_DE.UTF-8", 841.89, 595.28}, {"en_US.UTF-8", 792, 612}};
  auto folder = dataDir / "prints";
  platform::Use<platform::Printer> printer{std::make_unique<platform::FolderPrinter>(folder.string())};
  frames(170);
  DataVo::data["item3"] = 3;  // the balloon
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  frames(40);
  auto picture = find({"picture"});
  ASSERT_TRUE(picture);
  // Measured on the stage before printing, as the yardstick for the proportions of the ink on the
  // page.
  const runtime::Rect shown = picture->getBounds(stage.get());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // LC_ALL outranks the single categories, so it is taken out for LC_PAPER to decide the paper.
    platformtest::EnvironmentScope locale{{"LC_ALL", nullptr}, {"LC_PAPER", c.locale}};
    tap(find({"btnPrint"}));
    char name[32];
    std::snprintf(name, sizeof name, "print-%03d.pdf", ++n);
    // The file is awaited in real time as well as in frames: each pass sleeps 5 ms and runs one
    // frame, for at most 200 passes or about a second of sleep.
    for (int i = 0; i < 200 && !std::filesystem::exists(folder / name); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frames(1);
    }
    std::ifstream in(folder / name, std::ios::binary);
    const auto page = printtest::readPdfPage(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(page) << name;
    EXPECT_NEAR(page->width, c.width, 0.01);
    EXPECT_NEAR(page->height, c.height, 0.01);
    // The height is the tighter side, so it sets the scale: the ink must reach from the top margin
    // to the bottom one. The width follows by the same scale, which shows that the picture is
    // neither stretched nor cut, and equal blanks left and right show that it is centred.
    const double margin = platform::PrintJob::kMargin, scale = (page->height - 2 * margin) / shown.height;
    EXPECT_NEAR(page->inkTop, margin, 1.5);
    EXPECT_NEAR(page->inkBottom, page->height - margin, 1.5);
    EXPECT_NEAR(page->inkRight - page->inkLeft, shown.width * scale, 3) << "the picture's full width";
    EXPECT_NEAR(page->inkLeft, page->width - page->inkRight, 1.5) << "centred";
  }
}

TEST_F(GameFlowTest, PrintWritesAPagePerPressAndNoneWhenThePrinterRefuses) {
  auto folder = dataDir / "prints";
  // An optional lets the test end the use of one printer and install another halfway through.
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

  // The folder printer's use ends before the refusing one is installed, so the two never overlap.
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
  // Frame 1 of the button stands for music on and frame 2 for off.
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
  // Set before the first frame is run, because that frame already calls the hooks.
  root->setServiceHooks(std::make_unique<RecordingHooks>());
  frames(2);
  // "normal" in the first line shows that the services start before the stage is set, and the
  // state in the second that the privacy viewer is hidden after it.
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
  // No frame runs between the two sends and this check, so each step change, with its hook, is
  // complete when send() returns.
  EXPECT_EQ(tracedWith({"hook:", "[currentStep:]"}),
            (std::vector<std::string>{"hook:final", "[currentStep:] 10", "hook:title", "[currentStep:] 0"}));
}

TEST_F(GameFlowTest, PlayGoesOnOnceEvenWhenTheHookLetsItGoOnTwice) {
  root->setServiceHooks(std::make_unique<RecordingHooks>(2));
  frames(170);
  tap(waitForPlay());
  frames(2);
  EXPECT_EQ(root->currentStep(), 1);
  // A second go-on that got through would show here as another "nextGame" line.
  EXPECT_EQ(tracedWith({"nextGame"}).size(), 1u);
}

TEST_F(GameFlowTest, ArtWithoutTheMainClipIsReportedAndTheGameLivesOn) {
  // The real art, with the root's child "main" left unnamed.
  const auto art = dataDir / "art";
  // The art is copied into the test's own folder, so the change below does not touch the real
  // files.
  std::filesystem::create_directories(dataDir);
  std::filesystem::copy(std::filesystem::path(CARWASH_TEST_DATA) / ".." / ".." / "assets" / "art", art,
                        std::filesystem::copy_options::recursive);
  std::ifstream in(art / "shell.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string shell = text.str();
  const std::string named = R"({"name": "main", "symbol": "MainClip")";
  // Guards the replace below, which would throw if the text were not found, for example after
  // shell.json was laid out differently.
  ASSERT_NE(shell.find(named), std::string::npos);
  shell.replace(shell.find(named), named.size(), R"({"symbol": "MainClip")");
  // The unnamed stream closes at the end of this statement, so the file is fully written before
  // the library is loaded.
  std::ofstream(art / "shell.json") << shell;
  ASSERT_TRUE(runtime::ClipLibrary::instance().load(art / "library.json"));
  stage->removeChildren();
  root = std::dynamic_pointer_cast<GameMain>(createRoot(stage));
  ASSERT_TRUE(root);
  // Well past the 170 frames after which a sound game has its main clip, so its absence is not
  // just slow loading.
  frames(300);
  EXPECT_TRUE(traced("no clip named \"main\""));
  EXPECT_FALSE(root->mainClip());
  EXPECT_TRUE(root->onStage());
  EXPECT_FALSE(traced("[currentStep:]"));
}

TEST_F(GameFlowTest, ASecondRootAfterTheFirstIsGoneRunsAlone) {
  frames(170);
  ASSERT_TRUE(root->mainClip());
  // The bus lives for the whole process and keeps the first root's registrations.
  root.reset();
  // The stage holds the first root too, so both holds must go before the second root is made.
  stage->removeChildren();
  frames(2);
  root = std::dynamic_pointer_cast<GameMain>(createRoot(stage));
  ASSERT_TRUE(root);
  frames(170);
  ASSERT_TRUE(root->mainClip());
  // Counts only movie clips directly on the root, so other kinds of children do not disturb the
  // number.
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
  // Step 1 and not 2: the press on Play is answered once, although the bus has served two roots.
  EXPECT_EQ(root->currentStep(), 1);
}

}  // namespace
}  // namespace game
