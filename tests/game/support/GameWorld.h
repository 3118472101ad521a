#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/GameMain.h"
#include "platform/adnetwork/impl/ScriptedInterstitialNetwork.h"
#include "platform/ads/impl/ScriptedAdService.h"
#include "platform/rating/impl/ScriptedRatingService.h"
#include "platform/settings/Settings.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"

namespace game {

// What every game test starts from, as a new run of the game would: an empty data folder
// of its own with the stores closed, an empty bus, a new run's choices, the sound
// controller on the silent device, no tween, no cursor control, a user who reads English
// (and the grown-ups' words in English), the virtual clock at 0 and a stage with the
// frame loop, and scripted ad networks and rating prompt of its own. Trace lines are
// collected in `traces`. Settings a test changes are put back when it ends.
class GameWorld : public ::testing::Test {
 protected:
  explicit GameWorld(double fps = 24) : m_fps(fps) {}
  void SetUp() override;
  void TearDown() override;

  void frames(int n);
  bool traced(const std::string& text) const;
  // The trace lines that begin with one of the prefixes, in order.
  std::vector<std::string> tracedWith(const std::vector<std::string>& prefixes) const;
  // A press and a release on the middle of the node, a frame apart.
  void tap(const runtime::NodePtr& node);
  static std::filesystem::path artLibrary();

  std::filesystem::path dataDir;
  runtime::StagePtr stage;
  std::vector<std::string> traces;
  // This run's scripted ad networks and rating prompt, new for each test.
  platform::ScriptedAdService& ads() { return static_cast<platform::ScriptedAdService&>(**m_ads); }
  platform::ScriptedInterstitialNetwork& interstitials() {
    return static_cast<platform::ScriptedInterstitialNetwork&>(**m_interstitials);
  }
  platform::ScriptedRatingService& rating() { return static_cast<platform::ScriptedRatingService&>(**m_rating); }

 private:
  std::optional<platform::Settings> m_settings;  // as the test found them, back at its end
  std::optional<platform::Use<platform::AdService>> m_ads;
  std::optional<platform::Use<platform::InterstitialNetwork>> m_interstitials;
  std::optional<platform::Use<platform::RatingService>> m_rating;
  double m_fps;
};

// A plain sprite `root` on the stage for a piece of the game to work in, without its art.
class GameOnStage : public GameWorld {
 protected:
  void SetUp() override;
  // A filled rectangle at (x, y).
  static std::shared_ptr<runtime::Shape> box(double x, double y, double w, double h);

  std::shared_ptr<runtime::Sprite> root;
};

// The whole game on its real art: the root clip made on the stage as main makes it, its
// loading not yet run.
class GameRun : public GameWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the loading and the passing on, up to the open title step.
  void startSteps();
  // A node under the main clip, by the names on the way; null when one is missing.
  runtime::NodePtr find(const std::vector<std::string>& path) const;

  std::shared_ptr<GameMain> root;
};

}  // namespace game
