#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/promo/QuorvelAnswers.h"
#include "game/promo/utils/AnswerReader.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// What the banner lays out: the geometry of the last show.
struct BannerParams {
  std::string key;
  std::string type;
  double x = 0, y = 0, width = 0, height = 0;
  double cont_x = 0, cont_y = 0, cont_width = 0, cont_height = 0;
  double thumb_size = 0;
  bool shown = false;  // set by show; before it only the key is known
};

class Frame1;
class MoreGamesApp;
class GameInfo;

// The promotion client: one process-wide facade that registers the device with the
// promotion server, fetches the banner campaigns and the more-games catalogue, reports
// impressions and clicks, and tells the host through DISPACHER when the player leaves
// for a store page (or the page could not open after all) or closes the catalogue.
class Quorvel {
 public:
  static constexpr const char* MOREAPPS_CLICKED = "moreAppsClicked";
  static constexpr const char* MOREAPPS_DISMISSED = "moreAppsDismissed";
  static constexpr const char* BANNER_CLICKED = "bannerClicked";
  // After a click: the store page could not be opened, and the player never left.
  static constexpr const char* STORE_NOT_OPENED = "storeNotOpened";
  static constexpr const char* EXTERNAL_LOG = "externalLog";
  static constexpr const char* kVersion = "1.03";
  // The client's back and menu key listener runs before the exit dialog's.
  static constexpr int kKeyPriority = 100;

  // The host's events: "moreAppsClicked", "moreAppsDismissed", "bannerClicked" and
  // "externalLog" (plain events).
  static runtime::EventDispatcher& DISPACHER();
  static bool moreGamesEnable;
  static std::string testEventText;

  // Sets the client up and sends the first auth request; a second call only replaces
  // the key, the banner version and the alignment.
  static void init(const std::string& key, int bannerVersionA = 2, int bannerAlignA = 0);
  // Opens the catalogue on the clip's stage when it is enabled, and reports the
  // impression; asks the server for the list when none has come yet.
  static void showMoreGamesApp(const runtime::NodePtr& clip);

  // The banner, laid into `target` at (x, y, width, height) with its thumbnails in the
  // container rectangle; 100 ms later it is built from the set fetched before.
  static void show(const std::string& type, double x, double y, double width, double height,
                   const std::shared_ptr<runtime::DisplayObjectContainer>& target, double container_x,
                   double container_y, double container_width, double container_height, double thumb_size = 0);
  // Takes the banner away and closes the catalogue; gives false.
  static bool hide();
  static void iconLoadedUpdBanner(Frame1& thumb);

  // Read by the banner, the catalogue and the host.
  static bool inited();
  static int bannerVersion();
  static int bannerAlign();
  static bool appDeactivatedNow();
  static int masterId();
  static std::string deviceId();  // the identifier, or "null" while none exists
  static int authGate();          // getAuthLoaded
  static int catalogueGate();     // moreGameListloaded
  static const std::string& moreGamesAppList();
  static const nlohmann::json& bannerId();  // the last auth answer
  static MoreGamesApp* catalogue();
  // The game key and the geometry of the last show (thumb_size as laid out).
  static const BannerParams& params();
  // The banner clip of version 2 once made, the holder of the built banner.
  static runtime::NodePtr bannerClip();
  static runtime::NodePtr bannerHolder();

  // Forgets everything, as a new process would start: listeners, timers, the banner,
  // the catalogue and the registry.
  static void reset();

  // A debug line: traced, kept in testEventText, announced by "externalLog".
  static void debugLine(const std::string& text);
  // The silent log: it writes nothing.
  static void log(const std::string& text);

  // Sends the catalogue click report for an entry: "moreAppsClicked", the store
  // address, then the report (behind the adult's check when it is on).
  static void catalogueClicked(const GameInfo& entry);
  // The banner thumbnail's click: "bannerClicked", the report, then the store address.
  static void bannerClicked(const Frame1& thumb);

  // The client's state (QuorvelState.h), for the client's own files.
  struct State;

 private:
  static State& s();
  static void tryAuthGate();
  static void sendAuth();
  static void onAuthAnswer(ReadAnswer& answer);
  static void onCatalogueAnswer(ReadAnswer& answer);
  static void onCampaignAnswer(ReadAnswer& answer);
  static void sendCampaign();
  static void sendCatalogue();
  static void get(const std::string& url, std::function<void(const std::string&)> onAnswer);
  // Opens a store page after a click; STORE_NOT_OPENED when it could not.
  static void openStore(const std::string& address);
  // A request whose answer is read off the event thread (AnswerReader) before `onAnswer`.
  static void getAnswer(const std::string& url, AnswerKind kind, void (*onAnswer)(ReadAnswer&));
  static void loadThumbnails(const CampaignSet& set);
  static void buildBanner();
  static void buildVersion1();
  static void buildVersion2();
  static void showGame(int step, bool effect = true);
  // Version 2: the thumbnails of the games near the one at `at` are made, the others let go.
  static void keepThumbnailsAbout(int at);
  static void carousel();
  static void takeHolderAway();
  static void sendImpressionV2(const BannerGame& game);
};

}  // namespace game
