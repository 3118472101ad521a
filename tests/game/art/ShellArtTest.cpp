#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/GameMain.h"
#include "game/support/ArtLibrary.h"
#include "game/webgame/commonLink/Buttons.h"
#include "game/webgame/commonLink/ProgressBar.h"
#include "game/webgame/commonLink/SkipStepPanel.h"
#include "game/webgame/component/Slider.h"
#include "runtime/clips/ClassRegistry.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/text/TextField.h"

// The shell art of the source tree (assets/art): the children, frames and labels that the
// root clip, the sequencer, the steps and the controls look up by name, on the frames where
// they look. A renamed or misplaced child fails here rather than silently in the game.
namespace game {
namespace {

using runtime::ClipPtr;
using runtime::MovieClip;
using runtime::NodePtr;
using runtime::Rect;

class ShellArtTest : public ArtLibraryTest {
 protected:
  // A missing symbol is reported here with its name, but the null pointer is still returned, so
  // callers ASSERT on the result before they use it.
  static ClipPtr clip(const std::string& symbol) {
    auto c = lib->createClip(symbol);
    EXPECT_TRUE(c) << symbol;
    return c;
  }
  static Rect boundsIn(const NodePtr& node, const runtime::DisplayObject* space) { return node->getBounds(space); }
};

// Tells the shell's own faults from those of other art by the file name inside the message. A line
// naming "shell/title.json" counts, one naming only "cars.json" does not.
bool shellFault(const std::string& line) {
  static const std::vector<std::string> shellFiles = {"shell.json", "shell/"};
  for (auto& f : shellFiles)
    if (line.find(f) != std::string::npos) return true;
  return false;
}

TEST_F(ShellArtTest, LoadsWithoutFaultsOfItsOwn) {
  // The car symbols belong to another file; while one is missing the reference to it is
  // the only fault the shell may show.
  for (const auto& line : lib->errors())
    if (shellFault(line)) {
      // The quote is left open on purpose of the match: the text fits any unknown symbol whose
      // name starts with Car, such as 'CarSide'.
      EXPECT_NE(line.find("unknown symbol 'Car"), std::string::npos) << line;
    }
  for (const char* name : {"GameMain", "MainClip", "TitleAnim", "ProgressBar", "NextButton", "Slider", "MusicButton",
                           "SkipBtn", "SkipStepPanel", "BtnMoreGame", "UnLock", "goldEffect", "GoldCounterBg"})
    EXPECT_TRUE(lib->has(name)) << name;
  // Has to be an ASSERT, since the next line reads through the pointer.
  ASSERT_NE(lib->info("GameMain"), nullptr);
  EXPECT_EQ(lib->info("GameMain")->className, "GameMain");
}

TEST_F(ShellArtTest, RootShowsTheLoaderFirstAndTheMainClipFromItsStartFrame) {
  // The root is looked at, not started: its own class would start the services.
  auto& classes = runtime::ClassRegistry::instance();
  // With the class out of the registry, createClip builds the root without running GameMain's own
  // code.
  classes.remove("GameMain");
  auto root = lib->createClip("GameMain");
  // The class goes back right after the clip is made and before the first ASSERT. An ASSERT that
  // fails leaves the test at once, and the registry, which is shared by the process, would stay
  // without GameMain for later tests.
  classes.add<GameMain>("GameMain");
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->isPlaying()) << "the loader waits on frame 1";
  int start = root->frameOfLabel("startFrame");
  // The start frame is also the last one, so the root has nowhere further to run once the main
  // clip is there.
  EXPECT_EQ(start, root->totalFrames());
  EXPECT_GE(start, 4) << "a few frames to take the loader away";

  auto content = root->child<runtime::DisplayObjectContainer>("bar_content");
  ASSERT_TRUE(content);
  EXPECT_TRUE(content->child<runtime::TextField>("Loader_txt"));
  auto loadbar = content->child<runtime::DisplayObjectContainer>("loadbar");
  ASSERT_TRUE(loadbar);
  auto bar = loadbar->getChildByName("bar");
  ASSERT_TRUE(bar);
  Rect full = boundsIn(bar, bar.get());
  EXPECT_NEAR(full.left(), 0, 1) << "the fill grows from its left edge";
  bar->setScaleX(0.5);
  // The full width was taken in the bar's own space, where its scale does not count; this one is
  // taken in the parent's. A bar 400 wide has to measure 200 here.
  EXPECT_NEAR(boundsIn(bar, loadbar.get()).width, full.width / 2, 1);
  EXPECT_FALSE(root->getChildByName("main"));

  // The frame just before the start is the closest place where a main clip put in too early would
  // show up.
  root->gotoAndStop(start - 1);
  EXPECT_FALSE(root->getChildByName("main"));
  root->gotoAndStop("startFrame");
  auto main = root->child<MovieClip>("main");
  ASSERT_TRUE(main);
  // One frame for each step index from 0 to 13. The table of names below covers the same 14
  // frames.
  EXPECT_EQ(main->totalFrames(), 14);
  EXPECT_FALSE(main->isPlaying());
}

// Which names each main clip frame must carry (step index i shows on frame i + 1), and
// which it must not: a Next button on the title or a skip panel on the final picture would
// be wired by no step.
struct FrameNames {
  // A row holds for each of its frames, and a frame may stand in several rows whose demands add
  // up. Frame 3 takes the common names and "pet" from one row and "sponge" and "blankMC" from
  // another.
  std::vector<int> frames;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST_F(ShellArtTest, MainClipFramesCarryTheNamesTheStepsLookUp) {
  const std::vector<std::string> wash = {"btnNext",   "progressBar", "txtGold", "skipBtn",
                                         "skipPanel", "slider",      "btnMusic"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), wash.begin(), wash.end());
    return more;
  };
  const std::vector<FrameNames> table = {
      {{1}, {"stepMC", "slider", "btnMusic"}, {"btnNext", "skipBtn", "skipPanel", "txtGold", "pet"}},
      {{2},
       {"stepMC", "btnLeft", "btnRight", "btnNext", "btnMoreGame", "txtGold", "skipBtn", "skipPanel", "slider",
        "btnMusic"},
       {"progressBar", "pet"}},
      {{3, 4, 5}, with({"pet"}), {"petHead", "stepMC"}},
      // The close view stands in front of a hidden car: the steps run their work on "pet".
      {{6, 7}, with({"petHead", "pet"}), {}},
      {{3, 6}, {"sponge", "blankMC"}, {"shower", "towel"}},
      {{4, 7}, {"shower", "blankMC"}, {"sponge", "towel"}},
      {{5}, {"towel", "blankMC"}, {"sponge", "shower"}},
      {{8}, with({"petHeader"}), {"pet", "petHead", "road", "blankMC"}},
      {{9},
       with({"pet", "road", "showMC", "runProgress", "up_ctrl", "down_ctrl"}),
       {"petHead", "petHeader", "stepMC", "blankMC", "sponge", "shower", "towel"}},
      {{10},
       {"stepMC", "outPet", "btn1", "btn2", "btn3", "btnShow", "txtGold", "skipBtn", "skipPanel", "slider", "btnMusic"},
       {"btnNext", "progressBar", "pet", "road", "up_ctrl"}},
      {{11, 12, 13, 14},
       {"pet", "picture", "confetti", "btnReplay", "btnPrint", "btnMoreGame", "txtGold", "goldCounter", "slider",
        "btnMusic"},
       {"btnNext", "progressBar", "skipBtn", "skipPanel", "stepMC"}},
  };
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  for (const auto& row : table)
    for (int frame : row.frames) {
      main->gotoAndStop(frame);
      for (const auto& name : row.present) EXPECT_TRUE(main->getChildByName(name)) << name << " on frame " << frame;
      for (const auto& name : row.absent) EXPECT_FALSE(main->getChildByName(name)) << name << " on frame " << frame;
    }
}

TEST_F(ShellArtTest, MainClipChildrenAreOfTheClassesTheCodeCastsTo) {
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  main->gotoAndStop(2);
  EXPECT_TRUE(main->child<runtime::TextField>("txtGold"));
  EXPECT_TRUE(main->child<SkipStepPanel>("skipPanel"));
  EXPECT_TRUE(main->child<SkipBtn>("skipBtn"));
  EXPECT_TRUE(main->child<MovieClip>("stepMC"));
  // The child is there on this frame, as the table of names demands, but child<T> gives null for
  // another class. Made a BtnMoreGame, it would no longer match the way car selection handles the
  // press.
  EXPECT_FALSE(main->child<BtnMoreGame>("btnMoreGame")) << "car selection sends the request itself";
  EXPECT_TRUE(main->child<MovieClip>("btnNext"));
  // These are the frames on which the table of names asks for a progress bar; frames 2 and 10 have
  // none.
  for (int frame = 3; frame <= 9; ++frame) {
    main->gotoAndStop(frame);
    EXPECT_TRUE(main->child<ProgressBar>("progressBar")) << frame;
  }
  main->gotoAndStop(10);
  EXPECT_TRUE(main->child<MovieClip>("outPet"));
  EXPECT_TRUE(main->child<MovieClip>("stepMC"));
  main->gotoAndStop(11);
  EXPECT_TRUE(main->child<BtnMoreGame>("btnMoreGame"));
  EXPECT_TRUE(main->child<MovieClip>("pet"));
}

// Each view keeps its foam from its foam step to its rinse; the side view's foam stays
// behind when the front view comes (it floated in the air beside it).
TEST_F(ShellArtTest, EachViewsBubbleLayerKeepsItsFoamFromItsFoamStepToItsRinse) {
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  main->gotoAndStop(3);
  auto side = main->getChildByName("blankMC");
  auto car = main->getChildByName("pet");
  ASSERT_TRUE(side);
  for (int frame = 4; frame <= 5; ++frame) {
    main->gotoAndStop(frame);
    EXPECT_EQ(main->getChildByName("blankMC"), side) << frame;
    EXPECT_EQ(main->getChildByName("pet"), car) << frame;  // the stains stay from rinse to drying
  }
  main->gotoAndStop(6);
  auto front = main->getChildByName("blankMC");
  ASSERT_TRUE(front);
  EXPECT_NE(front, side);
  main->gotoAndStop(7);
  EXPECT_EQ(main->getChildByName("blankMC"), front);
  EXPECT_FALSE(main->getChildByName("pet")->visible());
  EXPECT_GT(main->getChildIndex(front.get()), main->getChildIndex(main->getChildByName("petHead").get()));
}

TEST_F(ShellArtTest, ControlsKeepOneInstanceAcrossTheFrames) {
  // The start script wires the slider and the music button once; the skip panel keeps its
  // slid position while the steps change under it.
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  auto slider = main->child<Slider>("slider");
  auto music = main->child<MusicButton>("btnMusic");
  ASSERT_TRUE(slider);
  ASSERT_TRUE(music);
  // The panel can be fetched only now, because frame 1 carries none.
  main->gotoAndStop(2);
  auto panel = main->getChildByName("skipPanel");
  // The order mixes jumps forwards and backwards, and 14 and 1 lie outside the panel's frames. The
  // panel is thus compared on 5, 10 and 2, before the clip leaves its range, while the slider and
  // the music button have to last through all five jumps.
  for (int frame : {5, 10, 2, 14, 1}) {
    main->gotoAndStop(frame);
    EXPECT_EQ(main->getChildByName("slider"), slider) << frame;
    EXPECT_EQ(main->getChildByName("btnMusic"), music) << frame;
    if (frame >= 2 && frame <= 10) {
      EXPECT_EQ(main->getChildByName("skipPanel"), panel) << frame;
    }
  }
}

// The final picture shows every car with every topper inside its frame's opening (a tall
// topper stood over the frame, and the print cut it).
TEST_F(ShellArtTest, TheFinalPictureHoldsEveryCarWithEveryTopperInsideItsFrame) {
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  main->gotoAndStop(11);
  auto picture = main->getChildByName("picture");
  auto group = main->child<runtime::DisplayObjectContainer>("pet");
  ASSERT_TRUE(picture && group);
  auto car = group->child<MovieClip>("pet");
  auto holder = group->child<runtime::DisplayObjectContainer>("item3");
  ASSERT_TRUE(car && holder && holder->numChildren() > 0);
  auto topper =
      std::static_pointer_cast<runtime::DisplayObjectContainer>(holder->getChildAt(0))->child<MovieClip>("item3");
  ASSERT_TRUE(topper);
  // The opening: the picture's bounds without the corner stars (28 beyond the frame) and
  // the frame's own border (30).
  const Rect p = boundsIn(picture, main.get());
  const Rect opening{p.x + 58, p.y + 58, p.width - 116, p.height - 116};
  for (int n = 1; n <= car->totalFrames(); ++n)
    for (int t = 1; t <= topper->totalFrames(); ++t) {
      car->gotoAndStop(n);
      topper->gotoAndStop(t);
      const Rect b = boundsIn(group, main.get());
      EXPECT_TRUE(b.left() >= opening.left() && b.right() <= opening.right() && b.top() >= opening.top() &&
                  b.bottom() <= opening.bottom())
          << "car " << n << ", topper frame " << t << ": " << b.x << "," << b.y << " " << b.width << "x" << b.height;
    }
}

// The final picture's confetti falls without end: every piece moves down each frame but for
// one jump back to the top above the stage, and the last frame runs on into the first.
TEST_F(ShellArtTest, TheFinalConfettiFallsInASeamlessLoop) {
  auto confetti = clip("FinalConfetti");
  ASSERT_TRUE(confetti);
  const int frames = confetti->totalFrames();
  ASSERT_GE(frames, 48);
  ASSERT_GT(confetti->numChildren(), 20);
  std::vector<std::vector<double>> ys(confetti->numChildren());
  for (int f = 1; f <= frames; ++f) {
    confetti->gotoAndStop(f);
    for (int i = 0; i < confetti->numChildren(); ++i) ys[i].push_back(confetti->getChildAt(i)->y());
  }
  for (std::size_t i = 0; i < ys.size(); ++i) {
    int jumps = 0;
    for (int f = 0; f < frames; ++f) {
      const double fall = ys[i][(f + 1) % frames] - ys[i][f];
      if (fall < 0) {
        ++jumps;
        EXPECT_LT(ys[i][(f + 1) % frames], 0) << "piece " << i << " comes back above the stage";
        EXPECT_GT(ys[i][f], 680) << "piece " << i << " leaves below the stage";
      } else {
        EXPECT_GT(fall, 2) << "piece " << i << " frame " << f + 1;
        EXPECT_LT(fall, 12) << "piece " << i << " frame " << f + 1;
      }
    }
    EXPECT_EQ(jumps, 1) << "piece " << i;
  }
}

// Every control a finger must hit is big enough and stands inside the stage's safe margin.
TEST_F(ShellArtTest, TouchTargetsAreBigAndOnStage) {
  struct Target {
    int frame;
    std::string name;
    // The least width and also the least height, measured in the main clip's space, so a scale
    // given to the control on its frame counts.
    double minSize;
  };
  const std::vector<Target> targets = {
      {2, "btnLeft", 100},      {2, "btnRight", 100}, {2, "btnMoreGame", 90}, {2, "btnNext", 130},
      {2, "skipBtn", 90},       {1, "btnMusic", 90},  {11, "btnReplay", 110}, {11, "btnPrint", 110},
      {11, "btnMoreGame", 110}, {6, "btnNext", 130},  {10, "btn1", 90},       {10, "btn2", 90},
      {10, "btn3", 90},         {10, "btnShow", 130}, {9, "up_ctrl", 120},    {9, "down_ctrl", 120},
  };
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  for (const auto& t : targets) {
    main->gotoAndStop(t.frame);
    auto node = main->getChildByName(t.name);
    ASSERT_TRUE(node) << t.name;
    auto c = std::dynamic_pointer_cast<MovieClip>(node);
    // Clips without an "_up" label are taken for ones that pop in and are measured on their last
    // frame. Clips with that label are buttons with states and stay on the frame they show at
    // rest.
    if (c && c->frameOfLabel("_up") == 0) c->gotoAndStop(c->totalFrames());  // popped in
    Rect b = boundsIn(node, main.get());
    EXPECT_GE(b.width, t.minSize) << t.name << " on frame " << t.frame;
    EXPECT_GE(b.height, t.minSize) << t.name << " on frame " << t.frame;
    // The margin is 20 on each side of a stage of 1024 by 680, which gives the limits 1004 and 660
    // below.
    EXPECT_GE(b.left(), 20) << t.name;
    EXPECT_GE(b.top(), 20) << t.name;
    EXPECT_LE(b.right(), 1004) << t.name;
    EXPECT_LE(b.bottom(), 660) << t.name;
  }
}

TEST_F(ShellArtTest, TitleAnimationEndsOnThePlayButton) {
  auto title = clip("TitleAnim");
  ASSERT_TRUE(title);
  EXPECT_GE(title->totalFrames(), 36) << "about two seconds and more at 24 frames a second";
  // The button may not be there at the start, so it cannot be pressed before the animation has
  // brought it in.
  EXPECT_FALSE(title->getChildByName("btnPlay"));
  title->gotoAndStop(title->totalFrames());
  auto play = title->child<MovieClip>("btnPlay");
  ASSERT_TRUE(play);
  Rect b = boundsIn(play, title.get());
  EXPECT_GE(b.width, 160);
  EXPECT_NEAR(b.x + b.width / 2, 512, 60) << "centre-bottom";
  // Half the stage height is 340, so the whole button lies in the lower half.
  EXPECT_GT(b.y, 340);
}

TEST_F(ShellArtTest, ProgressBarFillsFromItsLeftEdge) {
  auto bar = clip("ProgressBar");
  ASSERT_TRUE(bar);
  auto fill = bar->getChildByName("mcMask");
  ASSERT_TRUE(fill);
  // The scale is set first, so that the full width does not depend on the scale the art gives the
  // fill.
  fill->setScaleX(1);
  Rect whole = boundsIn(bar, bar.get());
  Rect full = boundsIn(fill, bar.get());
  EXPECT_NEAR(whole.left(), 0, 2) << "the bar slides in from its left edge";
  EXPECT_NEAR(boundsIn(fill, fill.get()).left(), 0, 1);
  EXPECT_GE(full.width, 300);
  fill->setScaleX(0.25);
  Rect quarter = boundsIn(fill, bar.get());
  EXPECT_NEAR(quarter.left(), full.left(), 1);
  // A full width of 300 has to become 75. Together with the fixed left edge this shows that the
  // fill shrinks towards the left and not towards its middle.
  EXPECT_NEAR(quarter.width, full.width / 4, 1);
}

TEST_F(ShellArtTest, SliderPartsMatchTheKnobRule) {
  auto slider = std::dynamic_pointer_cast<Slider>(lib->create("Slider"));
  ASSERT_TRUE(slider);
  auto track = slider->getChildByName("track");
  auto thumb = slider->getChildByName("thumb");
  auto index = slider->getChildByName("index");
  ASSERT_TRUE(track && thumb && index);
  Rect t = boundsIn(track, slider.get());
  EXPECT_NEAR(t.left(), 0, 1);
  EXPECT_NEAR(t.width, 180, 10);
  Rect k = boundsIn(thumb, thumb.get());
  EXPECT_GE(k.height, 80);
  EXPECT_NEAR(k.x + k.width / 2, 0, 1) << "the knob's registration is its centre";
  slider->setMaximum(1);
  slider->setMinimum(0);
  slider->setSnapInterval(0.05);
  // 0.25 is five snap steps of 0.05, so snapping leaves it alone. On a track 180 wide the knob
  // then stands at x = 45.
  slider->setValue(0.25);
  EXPECT_NEAR(thumb->x(), track->width() * 0.25, 0.01);
  Rect i = boundsIn(index, slider.get());
  EXPECT_GE(i.left(), -1);
  // The part behind the knob may reach no further than the knob's centre, with one pixel to spare:
  // 46 on a track of 180.
  EXPECT_LE(i.right(), t.width * 0.25 + 1);
}

TEST_F(ShellArtTest, SkipPanelHangsFromTheTopAndHidesAboveIt) {
  auto main = clip("MainClip");
  ASSERT_TRUE(main);
  main->gotoAndStop(3);
  auto panel = main->child<SkipStepPanel>("skipPanel");
  ASSERT_TRUE(panel);
  EXPECT_DOUBLE_EQ(panel->y(), SkipStepPanel::kHiddenY);
  EXPECT_LE(boundsIn(panel, main.get()).bottom(), 0) << "hidden: all above the stage";
  // Sets the place directly, without the slide, so that the items can be measured where the player
  // will see them.
  panel->setY(SkipStepPanel::kShownY);
  Rect shown = boundsIn(panel, main.get());
  EXPECT_LE(shown.top(), 0) << "shown: hangs from the top edge";
  EXPECT_NEAR(shown.bottom(), 410, 30);

  std::vector<Rect> items;
  for (int n = 1; n <= 9; ++n) {
    auto item = panel->child<MovieClip>("p" + std::to_string(n));
    ASSERT_TRUE(item) << n;
    EXPECT_EQ(item->totalFrames(), 1);
    Rect b = boundsIn(item, main.get());
    EXPECT_GE(b.width, 110) << n;
    EXPECT_GE(b.height, 110) << n;
    EXPECT_GE(b.top(), 0) << n << " on the stage when shown";
    // The box is in the main clip's space but the item's x is in the panel's, so the panel's x is
    // taken off. With the panel at 100 and a box from 300 to 420, the centre 360 gives 260.
    EXPECT_NEAR(item->x(), b.x + b.width / 2 - panel->x(), 2) << "grows about its centre";
    // Each item is held against those before it, so the nine items are compared in all their 36
    // pairs.
    for (auto& other : items) EXPECT_FALSE(b.intersects(other)) << n;
    items.push_back(b);
  }
}

TEST_F(ShellArtTest, ButtonsAndEffectsHaveTheirFrames) {
  auto music = clip("MusicButton");
  ASSERT_TRUE(music);
  EXPECT_EQ(music->totalFrames(), 2);
  auto next = clip("NextButton");
  ASSERT_TRUE(next);
  EXPECT_GE(next->totalFrames(), 8);
  // A new clip stands on frame 1, where the button has hardly begun to grow; its full size is
  // checked on the last frame.
  EXPECT_LT(boundsIn(next, next.get()).width, 20) << "pops in from nothing";
  next->gotoAndStop(next->totalFrames());
  EXPECT_GE(boundsIn(next, next.get()).width, 130);
  for (const char* effect : {"UnLock", "goldEffect"}) {
    auto fx = clip(effect);
    ASSERT_TRUE(fx);
    EXPECT_GE(fx->totalFrames(), 20) << effect;
    // The middle frame is taken because an effect may show little at its start or end. Its centre
    // may be up to 40 off the origin, as its pieces need not fly evenly.
    fx->gotoAndStop(fx->totalFrames() / 2);
    Rect b = boundsIn(fx, fx.get());
    EXPECT_NEAR(b.x + b.width / 2, 0, 40) << effect << " plays about its registration point";
    EXPECT_NEAR(b.y + b.height / 2, 0, 40) << effect;
  }
}

}  // namespace
}  // namespace game
