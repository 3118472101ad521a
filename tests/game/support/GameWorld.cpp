/*
 * Gives each game test a world like a new run's and takes it down again afterwards. SetUp first
 * clears process-wide state with startFreshRun, then makes a data folder, silent sound, scripted
 * services and a stage, and finally starts collecting trace lines. A test then drives time by
 * running frames, and reaches the game through taps, node lookups and those traces. The derived
 * fixtures run the base SetUp before their own work, since they need its stage. Teardown order
 * matters: the objects in use go first, the folder and the settings last.
 */
#include "game/support/GameWorld.h"

#include <cstdlib>

#include "game/GameEntry.h"
#include "game/ads/AdMobAsV3.h"
#include "game/ads/Market.h"
#include "game/privacy/PrivacyPolicy.h"
#include "game/promo/Quorvel.h"
#include "game/promo/utils/CacheWriter.h"
#include "game/support/FreshRun.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/audio/AudioService.h"
#include "platform/device/Device.h"
#include "platform/files/Paths.h"
#include "platform/overlay/GrownUpWords.h"
#include "platform/overlay/HouseAds.h"
#include "platform/store/LocalStore.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/input/Application.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace {
// The cursor manager is a singleton and outlives the stage, so controls left in it would outlast
// this test's nodes.
void forgetCursorControls() {
  auto& cursor = CursorManager::getInstance();
  cursor.clearAllStatic();
  cursor.clearAllDynamic();
  cursor.addHandsItem(nullptr);
}
}  // namespace

// Starting fresh comes first because the steps after it change the same process-wide objects: the
// settings, the device overrides, the clock and the tweens.
void GameWorld::SetUp() {
  startFreshRun();
  // mkdtemp writes the final name over the six X's in this same string, so dataDir can be taken
  // from it only after the call.
  std::string folder = (std::filesystem::temp_directory_path() / "carwash-game-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  dataDir = folder;
  // Copied after startFreshRun has put the build's settings in, so these are what TearDown puts
  // back.
  m_settings = platform::Settings::instance();
  platform::setDataDir(dataDir.string());
  // English words, whatever the languages of the machine running the tests.
  platform::Device::overrides().language = "en";
  platform::AudioService::instance().open();
  MusicController::getInstance().resetForTest();  // a new run's controller
  m_ads.emplace(std::make_unique<platform::ScriptedAdService>());
  m_interstitials.emplace(std::make_unique<platform::ScriptedInterstitialNetwork>());
  m_rating.emplace(std::make_unique<platform::ScriptedRatingService>());
  stage = std::make_shared<runtime::Stage>(runtime::Stage::kDesignWidth, runtime::Stage::kDesignHeight, m_fps);
  runtime::Runtime::instance().init(stage, true);
  // The sink captures this fixture, so TearDown takes it off before anything else; a later trace
  // would otherwise write into a destroyed object.
  runtime::setTraceSink([this](const std::string& l) { traces.push_back(l); });
}

// GoogleTest runs this even when SetUp stopped at a failed assertion, hence the checks on the
// stage and the saved settings. The scripted services go in the reverse of the order they were put
// in.
void GameWorld::TearDown() {
  runtime::setTraceSink(nullptr);
  if (stage) stage->removeChildren();
  m_rating.reset();
  m_interstitials.reset();
  m_ads.reset();
  API::eventListener().clear();
  PrivacyPolicy::reset();
  forgetCursorControls();
  runtime::Tweens::killAll();
  platform::Device::overrides().language.reset();
  platform::GrownUpWords::use({});
  platform::AudioService::instance().close();
  // What the steps above left queued runs here, while the data folder still exists.
  runtime::EventLoop::instance().drain();
  platform::LocalStore::closeAllForTest();
  // The catalogue's cache files are written on a thread of their own: the folder goes
  // once the catalogue has stopped and they are all down.
  Quorvel::reset();
  CacheWriter::instance().flush();
  std::filesystem::remove_all(dataDir);
  if (m_settings) platform::Settings::instance() = *m_settings;
}

// At the default 24 frames a second, frames(24) moves the game on by one second.
void GameWorld::frames(int n) {
  for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
}

// Finds the text anywhere in a line, unlike tracedWith, which looks at the beginning.
bool GameWorld::traced(const std::string& text) const {
  for (auto& l : traces)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> GameWorld::tracedWith(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> out;
  for (auto& l : traces)
    for (auto& p : prefixes)
      if (l.rfind(p, 0) == 0) {
        out.push_back(l);
        // A line that fits two prefixes is listed once.
        break;
      }
  return out;
}

// The bounds are read once, in stage coordinates, so the release lands where the press did even if
// the node moves in the frame between. A node at x 100 and 40 wide is pressed at x 120. No frame
// follows the release; a caller that needs one runs it.
void GameWorld::tap(const runtime::NodePtr& node) {
  ASSERT_TRUE(node);
  auto r = node->getBounds(stage.get());
  runtime::Point p{r.x + r.width / 2, r.y + r.height / 2};
  stage->pointerDown(0, p);
  frames(1);
  stage->pointerUp(0, p);
}

std::filesystem::path GameWorld::artLibrary() {
  return std::filesystem::path(CARWASH_TEST_DATA) / ".." / ".." / "assets" / "art" / "library.json";
}

void GameOnStage::SetUp() {
  GameWorld::SetUp();
  root = std::make_shared<runtime::Sprite>();
  stage->addChild(root);
}

// Drawn from its own origin and then moved, so x() and y() give its corner. The caller puts it on
// the stage.
std::shared_ptr<runtime::Shape> GameOnStage::box(double x, double y, double w, double h) {
  auto s = std::make_shared<runtime::Shape>();
  s->graphics().beginFill(0x3366CC);
  s->graphics().drawRect(0, 0, w, h);
  s->setX(x);
  s->setY(y);
  return s;
}

// The base SetUp empties the clip library, so the art is loaded after it and before the root clip
// is built.
void GameRun::SetUp() {
  GameWorld::SetUp();
  ASSERT_TRUE(runtime::ClipLibrary::instance().load(artLibrary()));
  root = std::dynamic_pointer_cast<GameMain>(createRoot(stage));
  ASSERT_TRUE(root);
}

// The static INS is not reset by startFreshRun or the base TearDown, so it is cleared here.
void GameRun::TearDown() {
  root.reset();
  GameMain::INS = nullptr;
  GameWorld::TearDown();
}

void GameRun::startSteps() {
  // About 7.1 seconds at 24 frames a second.
  frames(170);
  ASSERT_TRUE(root->mainClip());
}

// A missing name, or a node that holds no children, turns n null, and it stays null for the rest
// of the path. An empty path gives the main clip itself.
runtime::NodePtr GameRun::find(const std::vector<std::string>& path) const {
  runtime::NodePtr n = root->mainClip();
  for (auto& name : path) {
    auto c = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(n);
    n = c ? c->getChildByName(name) : nullptr;
  }
  return n;
}

}  // namespace game
