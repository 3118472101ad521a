/*
 * Holds what the client keeps between calls, shared by the protocol and the banner code. Banner
 * data lives in two generations: dataNextLoaded and iconsNext wait until show's timer moves them
 * together into dataLoaded and icons, which the builds then read.
 */
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/promo/MoreGamesApp.h"
#include "game/promo/Quorvel.h"
#include "game/promo/QuorvelAnswers.h"
#include "game/promo/StorageInstalledGames.h"
#include "game/promo/construct/Background.h"
#include "game/promo/construct/Frame1.h"
#include "runtime/display/MovieClip.h"
#include "runtime/time/Timer.h"

namespace game {

// The client's process-wide state, shared by the protocol and the banner.
struct Quorvel::State {
  bool inited = false;
  BannerParams params;
  int getAuthLoaded = 0;
  std::shared_ptr<runtime::Timer> getAuthLoadTimer;
  int moreGameListloaded = -1;
  std::shared_ptr<runtime::Timer> moreGameListloadTimer;
  std::string udid;
  bool start = false;
  int master_id = 0;
  nlohmann::json banner_id;
  std::string moreGamesAppList;
  int bannerVersion = 2;
  int bannerAlign = 0;
  bool appDeactivatedNow = false;
  std::unique_ptr<StorageInstalledGames> installed;
  std::unique_ptr<MoreGamesApp> catalogue;
  runtime::Connections connections;

  // The banner.
  std::weak_ptr<runtime::DisplayObjectContainer> target;
  std::optional<CampaignSet> dataLoaded;
  std::optional<CampaignSet> dataNextLoaded;
  std::vector<std::shared_ptr<Frame1>> icons;
  std::vector<std::shared_ptr<Frame1>> iconsNext;
  std::shared_ptr<runtime::Sprite> back;
  std::shared_ptr<runtime::Sprite> thumbsContainer;
  std::shared_ptr<Background> bgH, bgV;
  double thumbSeparation = 0;
  // Made by the first version 2 build and reused, so it outlives back, which is replaced at each
  // build.
  runtime::ClipPtr bannerMc;
  int iconInxNow = 0;
  double carouselPause = 0;
  double carouselClock = 0;
  std::set<std::string> bannerAlreadySendedImpressions;
  unsigned showTimeout = 0;
  // Declared after bannerMc, so on destruction the listeners are released before the clip they are
  // attached to.
  runtime::Connections bannerConnections;
};

}  // namespace game
