/*
 * Runs the promotion service as a static front over one State, which s() makes on demand and
 * reset() discards. init creates the catalogue, timers and listeners and sends the auth request,
 * whose answer brings the banners and the game list. Answers pass from get through AnswerReader to
 * a handler, which is skipped if a reset came after the request was sent. The gates getAuthLoaded
 * and moreGameListloaded are 0 when a request may go out, -1 while one is awaited and 1 once
 * answered; timers reopen a gate that got no answer.
 */
#include "game/promo/Quorvel.h"

#include <stdexcept>

#include "game/promo/QuorvelState.h"
#include "game/promo/extension/QuorvelExtension.h"
#include "game/promo/utils/Data.h"
#include "game/promo/utils/ImageJobs.h"
#include "game/promo/utils/Path.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/net/Http.h"
#include "platform/net/NetworkMonitor.h"
#include "platform/url/UrlOpener.h"
#include "runtime/input/Application.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::KeyboardEvent;
using runtime::TimerEvent;

bool Quorvel::moreGamesEnable = false;
std::string Quorvel::testEventText;

namespace {
// How long an auth request may stay unanswered before its gate returns to 0 and a network change
// can send another.
constexpr double kAuthGateMs = 6000;
constexpr double kCatalogueGateMs = 1500;
constexpr const char* kUdidKey = "UDID";

void dispatch(const char* type) {
  Event e(type);
  Quorvel::DISPACHER().dispatchEvent(e);
}

// Each reset starts a new run; an answer read for an earlier one is dropped.
std::uint64_t& runCounter() {
  static std::uint64_t run = 0;
  return run;
}
std::uint64_t runNumber() { return runCounter(); }

// An error raised while handling an answer stops that handling only; it is reported as
// an uncaught error would be.
void guarded(const std::function<void()>& fn) {
  // Handlers throw to abandon an answer halfway. What they stored before the throw stays, and the
  // exception does not reach the network or reader callback.
  try {
    fn();
  } catch (const std::exception& e) {
    runtime::trace(std::string("Error: ") + e.what());
  }
}
}  // namespace

runtime::EventDispatcher& Quorvel::DISPACHER() {
  static runtime::EventDispatcher dispatcher;
  return dispatcher;
}

namespace {
// Never destroyed when the program ends: the state's listeners and timers belong to
// dispatchers that may be gone by then. reset() forgets it on purpose.
std::unique_ptr<Quorvel::State>& held() {
  static auto* state = new std::unique_ptr<Quorvel::State>();
  return *state;
}
}  // namespace

Quorvel::State& Quorvel::s() {
  // After a reset the next call makes a fresh State, so a reference obtained earlier must not be
  // kept across one.
  if (!held()) held() = std::make_unique<State>();
  return *held();
}

bool Quorvel::inited() { return s().inited; }
int Quorvel::bannerVersion() { return s().bannerVersion; }
int Quorvel::bannerAlign() { return s().bannerAlign; }
bool Quorvel::appDeactivatedNow() { return s().appDeactivatedNow; }
int Quorvel::masterId() { return s().master_id; }
// Requests carry the text "null" until an id has been loaded or made.
std::string Quorvel::deviceId() { return s().udid.empty() ? "null" : s().udid; }
int Quorvel::authGate() { return s().getAuthLoaded; }
int Quorvel::catalogueGate() { return s().moreGameListloaded; }
const std::string& Quorvel::moreGamesAppList() { return s().moreGamesAppList; }
const nlohmann::json& Quorvel::bannerId() { return s().banner_id; }
MoreGamesApp* Quorvel::catalogue() { return s().catalogue.get(); }
const BannerParams& Quorvel::params() { return s().params; }

void Quorvel::debugLine(const std::string& text) {
  runtime::trace(text);
  testEventText = text;
  dispatch(EXTERNAL_LOG);
}

// Discards its text; messages meant for the trace and for EXTERNAL_LOG listeners go through
// debugLine.
void Quorvel::log(const std::string&) {}

void Quorvel::init(const std::string& key, int bannerVersionA, int bannerAlignA) {
  State& st = s();
  st.bannerVersion = bannerVersionA;
  st.bannerAlign = bannerAlignA;
  st.params = BannerParams{};
  st.params.key = key;
  // A repeated init updates the key, version and alignment but stops here, since going on would
  // add every listener a second time and replace the catalogue.
  if (st.inited) {
    log("already initiated");
    return;
  }
  log(std::string("init [v") + kVersion + "]");
  st.inited = true;
  st.installed = std::make_unique<StorageInstalledGames>(key);
  // The catalogue loads its disk cache while being constructed, so moreGamesEnable may already be
  // true after this line.
  st.catalogue = std::make_unique<MoreGamesApp>(key, [](const GameInfo& g) { catalogueClicked(g); });

  st.getAuthLoadTimer = std::make_shared<runtime::Timer>(kAuthGateMs);
  st.connections += st.getAuthLoadTimer->on(TimerEvent::TIMER, [](Event&) {
    s().getAuthLoadTimer->reset();
    s().getAuthLoaded = 0;
  });
  st.moreGameListloadTimer = std::make_shared<runtime::Timer>(kCatalogueGateMs);
  st.connections += st.moreGameListloadTimer->on(TimerEvent::TIMER, [](Event&) {
    s().moreGameListloadTimer->reset();
    // An answered gate stays at 1; only one still waiting is reopened, so that showMoreGamesApp
    // can ask again.
    if (s().moreGameListloaded != 1) s().moreGameListloaded = 0;
  });
  tryAuthGate();

  auto& network = platform::NetworkMonitor::instance();
  if (!network.start()) log("ERROR:: could not instantiate hndNewWork");
  st.connections += network.on(Event::NETWORK_CHANGE, [](Event&) {
    // A connection that comes back retries the auth request, and tryAuthGate ignores the event
    // unless the gate is at 0.
    if (!s().params.key.empty()) tryAuthGate();
    debugLine("[NTWORK EVENT]:");
  });
  try {
    QuorvelExtension::init();
  } catch (const std::exception& e) {
    // Startup goes on without the extension; sendAuth catches its failure separately when it needs
    // an id.
    log(std::string("ERROR::") + e.what());
  }
  // The auth answer also carries the game list, so the catalogue gate starts as waiting. For the
  // first 1.5 seconds showMoreGamesApp sends no request of its own.
  st.moreGameListloaded = -1;
  st.moreGameListloadTimer->start();

  auto& app = runtime::Application::instance();
  st.connections += app.on(
      Event::DEACTIVATE, [](Event&) { s().appDeactivatedNow = true; }, false, kKeyPriority);
  st.connections += app.on(
      Event::ACTIVATE, [](Event&) { s().appDeactivatedNow = false; }, false, kKeyPriority);
  st.connections += app.on(
      KeyboardEvent::KEY_DOWN,
      [](Event& e) {
        auto* pressed = e.as<KeyboardEvent>();
        if (!pressed) return;
        const bool back = pressed->keyCode() == runtime::Keyboard::BACK;
        if (!back && pressed->keyCode() != runtime::Keyboard::MENU) return;
        // Back loses its default action whether or not the catalogue is open, while Menu keeps its
        // own. Either key closes an open catalogue, and only then is the event kept from further
        // listeners.
        if (back) e.preventDefault();
        const bool wasOpen = s().catalogue && s().catalogue->hide();
        if (wasOpen) e.stopImmediatePropagation();
      },
      false, kKeyPriority);
}

void Quorvel::tryAuthGate() {
  State& st = s();
  if (st.getAuthLoaded != 0) return;
  // Set before sending, so that network events arriving in quick succession do not send the
  // request twice.
  st.getAuthLoaded = -1;
  st.getAuthLoadTimer->start();
  sendAuth();
}

void Quorvel::sendAuth() {
  State& st = s();
  if (st.getAuthLoaded == 1) return;
  bool install = false;
  // A stored id marks a known device. Without one, an id is made, the request says install=true,
  // and the saved id makes later requests say false.
  if (auto stored = Data::load(kUdidKey); stored && !stored->empty()) {
    st.udid = *stored;
  } else {
    install = true;
    try {
      st.udid = QuorvelExtension::service().uniqueId(QuorvelExtension::VENDOR);
    } catch (const std::exception& e) {
      // Treated as a failed request: nothing is sent or stored.
      log(std::string("ERROR::") + e.what());
      // The gate stays at -1 until its timer fires, after which a network change tries again.
      return;
    }
    log("Quorvel DEVICE ID: " + st.udid);
    Data::save(kUdidKey, st.udid);
    log("Registered Device");
  }
  st.start = true;
  getAnswer(Path::request("getAuth/index", {{"key", st.params.key},
                                            {"install", install ? "true" : "false"},
                                            {"udid", deviceId()},
                                            {"instantiate", st.start ? "true" : "false"},
                                            {"installed_games", st.installed->istalledGames()}}),
            AnswerKind::Auth, onAuthAnswer);
}

void Quorvel::get(const std::string& url, std::function<void(const std::string&)> onAnswer) {
  platform::Http::instance().get(url, [onAnswer = std::move(onAnswer)](const platform::HttpResult& r) {
    // A failed request never reaches the answer handler, so its gate is left for the timer to
    // reopen.
    if (!r.ok) {
      log(r.error);
      return;
    }
    // Requests that only report something pass a null handler, and their answer is ignored.
    if (onAnswer) guarded([&] { onAnswer(r.body); });
  });
}

void Quorvel::getAnswer(const std::string& url, AnswerKind kind, void (*onAnswer)(ReadAnswer&)) {
  // The run is noted when the request is sent. If a reset raises the counter from 0 to 1 before
  // the answer has been read, the numbers differ and the answer is dropped.
  const std::uint64_t run = runNumber();
  get(url, [kind, onAnswer, run](const std::string& text) {
    AnswerReader::instance().read(text, kind, [onAnswer, run](ReadAnswer& answer) {
      if (run == runNumber()) guarded([&] { onAnswer(answer); });  // not an answer of an earlier run
    });
  });
}

void Quorvel::onAuthAnswer(ReadAnswer& read) {
  State& st = s();
  // A late second answer is ignored while the gate is at 1, so the banners and list are not
  // applied twice.
  if (st.getAuthLoaded == 1) return;
  st.getAuthLoaded = 1;
  debugLine(" [++++++++ANSWER  FROM  SERVER]:getAuth: ");
  if (!read.ok) throw std::runtime_error(read.error);
  // The last answer is kept whole; the one before is let go off the event thread.
  if (!st.banner_id.is_null()) AnswerReader::instance().dispose(std::move(st.banner_id));
  st.banner_id = std::move(read.json);
  AuthAnswer& answer = read.auth;
  st.master_id = answer.master_id;
  // The raw answer and master_id are already stored at this point; banners, backgrounds and the
  // game list are touched only after a successful answer.
  if (!answer.success) throw std::runtime_error("Cant't load the Quorvel API. Put a correct game key.");
  st.bgH = Background::make("horizontal", answer);
  st.bgV = Background::make("vertical", answer);
  // Must come before the next line, which moves the banners away.
  loadThumbnails(answer.banners);
  st.dataNextLoaded = std::move(answer.banners);
  st.moreGameListloaded = 1;
  st.catalogue->newGamesListFromServer(answer.moreapps);
  if (answer.moreapps.total <= 0) {
    moreGamesEnable = false;
    // Closes a catalogue opened from cached games when the server has none to offer; hide also
    // tells listeners if it was open.
    st.catalogue->hide();
  } else {
    moreGamesEnable = true;
    st.moreGamesAppList = answer.moreapps.keyList();
  }
  // An absent or zero value leaves the version given to init in force, and the alignment below
  // follows the same rule.
  if (answer.banner_version && *answer.banner_version != 0) st.bannerVersion = *answer.banner_version;
  if (answer.banner_align && *answer.banner_align != 0) st.bannerAlign = *answer.banner_align;
}

void Quorvel::showMoreGamesApp(const runtime::NodePtr& clip) {
  State& st = s();
  if (!st.inited) return;
  // Asks for a newer list without waiting for it: the screen opens below with the games held now
  // and is redrawn when the answer comes.
  if (st.moreGameListloaded == 0) {
    st.moreGameListloaded = -1;
    st.moreGameListloadTimer->start();
    sendCatalogue();
  }
  if (!moreGamesEnable) return;
  st.catalogue->show(clip);
  get(Path::request("sendData/moreappsImpression", {{"id_campaigns", st.moreGamesAppList},
                                                    {"master_id", std::to_string(st.master_id)},
                                                    {"device_id", deviceId()}}),
      nullptr);
}

void Quorvel::sendCatalogue() {
  getAnswer(Path::request("campaign/viewMoreapps",
                          {{"key", s().params.key}, {"installed_games", s().installed->istalledGames()}}),
            AnswerKind::Catalogue, onCatalogueAnswer);
}

void Quorvel::onCatalogueAnswer(ReadAnswer& read) {
  State& st = s();
  st.moreGameListloaded = 1;
  if (!read.ok) throw std::runtime_error(read.error);
  if (!read.hasGames) throw std::runtime_error("Quorvel.getMoreApps: " + read.text);
  st.moreGamesAppList = read.catalogue.keyList();
  st.catalogue->newGamesListFromServer(read.catalogue);
}

void Quorvel::sendCampaign() {
  // installed is made by init, so a call before that sends nothing.
  if (!s().installed) return;
  getAnswer(
      Path::request("campaign/view", {{"key", s().params.key}, {"installed_games", s().installed->istalledGames()}}),
      AnswerKind::Campaign, onCampaignAnswer);
}

void Quorvel::onCampaignAnswer(ReadAnswer& read) {
  if (!read.ok) throw std::runtime_error(read.error);
  if (!read.hasGames) throw std::runtime_error("Quorvel.getCampaign: " + read.text);
  // The thumbnails are started first because the move below empties read.campaign.
  loadThumbnails(read.campaign);
  s().dataNextLoaded = std::move(read.campaign);
}

void Quorvel::catalogueClicked(const GameInfo& entry) {
  // The callback gets its own copy, since a server list may replace the entry before the gate
  // calls back.
  const GameInfo copy = entry;
  AdultGate::ask([copy] {
    dispatch(MOREAPPS_CLICKED);
    openStore(copy.market_url);
    get(Path::request("sendData/moreappsClick", {{"id_campaign", std::to_string(copy.campaign_id)},
                                                 {"game_id", std::to_string(copy.id_game)},
                                                 {"master_id", std::to_string(s().master_id)},
                                                 {"device_id", deviceId()}}),
        nullptr);
  });
}

void Quorvel::openStore(const std::string& address) {
  // The host hears when the page could not open after all and the player never left.
  platform::UrlOpener::instance().open(address, [](const platform::Status& opened) {
    if (!opened) dispatch(STORE_NOT_OPENED);
  });
}

void Quorvel::reset() {
  State& st = s();
  // Comes first, while the state and the host's listeners are still in place to hear of the
  // closing.
  hide();
  st.connections.disconnectAll();
  st.bannerConnections.disconnectAll();
  if (st.getAuthLoadTimer) st.getAuthLoadTimer->stop();
  if (st.moreGameListloadTimer) st.moreGameListloadTimer->stop();
  if (st.showTimeout) runtime::clearTimeout(st.showTimeout);
  // Destroys the State, and with it the catalogue and its image jobs; st must not be used after
  // this line.
  held().reset();
  // From here on, answers to requests sent earlier no longer match the run and are dropped by
  // getAnswer.
  ++runCounter();
  resetPromoImageFailures();
  // These statics live outside the State, so discarding it does not clear them.
  moreGamesEnable = false;
  testEventText.clear();
  DISPACHER().removeAllEventListeners();
}

}  // namespace game
