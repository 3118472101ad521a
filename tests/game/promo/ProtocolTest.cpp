/*
 * Tests what the promotion client asks its server and how it takes the answers, over the real
 * network client and a loopback server. Quorvel::init sends the auth request; its answer brings
 * the master id, the banner settings and the catalogue that later taps and reports draw on. Two
 * gates hold back repeated requests and open with the stage's clock, which frames() moves, while
 * settle() lets answers arrive with the clock standing still. Tests therefore set the answers
 * first, then start or wake the client, settle, and read the recorded requests.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "PromoTestSupport.h"
#include "game/promo/MoreGamesApp.h"
#include "game/promo/Quorvel.h"
#include "game/promo/utils/Path.h"
#include "game/support/AdultCheckAnswer.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/files/UtfStringFile.h"
#include "platform/net/NetworkMonitor.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/settings/Settings.h"
#include "platform/support/LoopbackServer.h"
#include "platform/url/UrlOpener.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "runtime/core/EventLoop.h"
#include "runtime/input/Application.h"

namespace game::promotest {
namespace {

using nlohmann::json;
using platformtest::HttpAnswer;
using platformtest::HttpRequestSeen;

// The stage's frame rate, which turns waiting times into frame counts: six seconds are 6 * 24 =
// 144 frames.
constexpr int kFps = 24;

// The total is given apart from the number of games, so that an answer can say 0 and still list
// entries. Game i has campaign 70 + i and id 100 + i, which the client's lists join as
// "70_100,71_101".
json catalogue(int total, int games) {
  json list = json::array();
  for (int i = 0; i < games; ++i)
    list.push_back({{"campaign_id", 70 + i},
                    {"id_game", 100 + i},
                    {"title", "Game " + std::to_string(i)},
                    {"icon_url", ""},
                    {"icon_last_update", "1"},
                    {"market_url", "market://details?id=g" + std::to_string(i)},
                    {"priority", 1},
                    {"featured", i % 2}});
  return {{"total", total}, {"games", list}};
}

// The client against a loopback server whose answers each test writes.
class Protocol : public LoopbackPromoTest {
 protected:
  // serve() keeps a copy of the settings that TearDown puts back, so the check is switched off
  // after it; set earlier, "off" would be in that copy and last beyond the test.
  void SetUp() override {
    PromoTest::SetUp();
    stage->setFrameRate(kFps);
    serve([this](const HttpRequestSeen& r) { return answer(r); });
    platform::Settings::instance().adultCheck = "off";
  }
  HttpAnswer answer(const HttpRequestSeen& r) {
    // The server may ask for an answer while the test replaces one through setAuth or setAnswers,
    // so each of them takes this lock.
    std::lock_guard<std::mutex> lock(mutex);
    if (r.path.find("r=getAuth") != std::string::npos) return {200, authText.empty() ? auth.dump() : authText};
    // Has to be tested before campaign/view, which is the beginning of this route and would match
    // it too.
    if (r.path.find("r=campaign/viewMoreapps") != std::string::npos) return {200, catalogueAnswer};
    if (r.path.find("r=campaign/view") != std::string::npos) return {200, campaignAnswer};
    return {200, R"({"success":true})"};
  }
  std::vector<std::string> routes() {
    std::vector<std::string> out;
    for (const auto& r : server->requests()) {
      const auto at = r.path.find("r=");
      // Takes the text between "r=" and the next '&', such as "getAuth/index". Without an '&' the
      // length comes out larger than what is left, and substr stops at the end.
      out.push_back(at == std::string::npos ? r.path : r.path.substr(at + 2, r.path.find('&', at) - at - 2));
    }
    return out;
  }
  // Matches by the beginning of the route, so "getAuth" finds "getAuth/index", whereas count()
  // needs the whole route. Gives the latest such request, or an empty string when there was none.
  std::string last(const std::string& route) {
    std::string found;
    for (const auto& r : server->requests())
      if (r.path.find("r=" + route) != std::string::npos) found = r.path;
    return found;
  }
  int count(const std::string& route) {
    int n = 0;
    for (const auto& r : routes()) n += r == route;
    return n;
  }
  void setAuth(json a) {
    std::lock_guard<std::mutex> lock(mutex);
    auth = std::move(a);
  }
  // Answers as text: what the library could not write out.
  void setAnswers(std::string authAnswer, std::string catalogueList, std::string campaignSet) {
    std::lock_guard<std::mutex> lock(mutex);
    authText = std::move(authAnswer);
    catalogueAnswer = std::move(catalogueList);
    campaignAnswer = std::move(campaignSet);
  }

  std::mutex mutex;
  json auth = {{"success", true},
               {"master_id", 42},
               {"banners", {{"total", 0}, {"games", json::array()}}},
               {"moreapps", catalogue(3, 3)},
               {"banner_version", 0},
               {"banner_align", 0},
               {"image_h", "h.png"},
               {"image_v", "v.png"}};
  std::string authText;  // when set, the auth answer instead of `auth`
  std::string catalogueAnswer = catalogue(2, 2).dump();
  std::string campaignAnswer = R"({"total":0,"games":[]})";
};

// A list nested `levels` deep, as text.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST_F(Protocol, TheFirstStartRegistersTheDeviceAndALaterStartSendsTheStoredIdentifier) {
  Quorvel::init("0123456789abcdef0123456789abcdef");
  settle();
  const std::string installedKey = "installed_games=0123456789abcdef0123456789abcdef";
  std::string first = last("getAuth");
  const std::string id = Quorvel::deviceId();
  EXPECT_EQ(first, "/index.php?r=getAuth/index&key=0123456789abcdef0123456789abcdef&install=true&udid=" + id +
                       "&instantiate=true&" + installedKey);
  EXPECT_EQ(Quorvel::masterId(), 42);
  EXPECT_EQ(Quorvel::authGate(), 1);

  // The stores are closed but the data folder stays, so the second start finds the identifier
  // there and sends install=false.
  restart();
  Quorvel::init("0123456789abcdef0123456789abcdef");
  settle();
  EXPECT_NE(last("getAuth").find("&install=false&udid=" + id + "&"), std::string::npos);
  EXPECT_EQ(count("getAuth/index"), 2);
}

TEST_F(Protocol, TheAuthGateOpensSixSecondsAfterEachRequest) {
  Quorvel::init("k0k");
  settle();
  EXPECT_EQ(Quorvel::authGate(), 1);
  auto& network = platform::NetworkMonitor::instance();
  // 143 frames at 24 a second, just short of six seconds: the change of network is traced, but the
  // closed gate keeps a second request from being sent.
  frames(6 * kFps - 1);  // 5.96 s
  network.notifyChange();
  settle();
  EXPECT_EQ(count("getAuth/index"), 1);
  EXPECT_EQ(trace.count("[NTWORK EVENT]:"), 1);
  frames(2);  // past 6 s: open again, also after an answer
  EXPECT_EQ(Quorvel::authGate(), 0);
  network.notifyChange();
  settle();
  EXPECT_EQ(count("getAuth/index"), 2);
  EXPECT_EQ(Quorvel::authGate(), 1);
}

TEST_F(Protocol, TheCatalogueGateOpensAfterOneAndAHalfSecondsUntilAListHasCome) {
  setAuth({{"success", false}, {"master_id", 7}});
  Quorvel::init("k0k");
  settle();
  EXPECT_EQ(Quorvel::masterId(), 7);  // read before success is tested
  EXPECT_EQ(trace.count("Error: Cant't load the Quorvel API. Put a correct game key."), 1);
  EXPECT_EQ(Quorvel::catalogueGate(), -1);
  Quorvel::showMoreGamesApp(stage);
  // The gate goes from -1 to 0 at 1.5 s, which is 36 frames; one frame earlier it still holds. The
  // call above asked too soon and sent nothing, and it is not made up for later: only the next
  // call sends the request.
  frames(36 - 1);
  EXPECT_EQ(Quorvel::catalogueGate(), -1);
  frames(1);
  EXPECT_EQ(Quorvel::catalogueGate(), 0);
  EXPECT_EQ(count("campaign/viewMoreapps"), 0);
  Quorvel::showMoreGamesApp(stage);
  settle();
  EXPECT_EQ(count("campaign/viewMoreapps"), 1);
  EXPECT_EQ(Quorvel::catalogueGate(), 1);
  // A list from the catalogue answer does not enable a catalogue the auth answer left off.
  EXPECT_FALSE(Quorvel::moreGamesEnable);
  EXPECT_EQ(Quorvel::moreGamesAppList(), "70_100,71_101");
  frames(40);
  Quorvel::showMoreGamesApp(stage);
  settle();
  EXPECT_EQ(count("campaign/viewMoreapps"), 1);
  // The catalogue was left disabled, so it never opened and there is no impression to report.
  EXPECT_EQ(count("sendData/moreappsImpression"), 0);
}

TEST_F(Protocol, ZeroInTheAnswerLeavesTheBannerVersionAndAlignment) {
  struct Case {
    json version, align;
    int wantVersion, wantAlign;
  };
  // The client starts with version 2 and alignment 1. Zero and null leave both alone, numbers
  // other than zero replace them, and the strings "1" and "-1" are not converted to numbers.
  const Case cases[] = {{0, 0, 2, 1}, {1, -1, 1, -1}, {nullptr, nullptr, 2, 1}, {"1", "-1", 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version.dump() + " " + c.align.dump());
    restart();
    json a = auth;
    a["banner_version"] = c.version;
    a["banner_align"] = c.align;
    setAuth(a);
    Quorvel::init("k0k", 2, 1);
    settle();
    EXPECT_EQ(Quorvel::bannerVersion(), c.wantVersion);
    EXPECT_EQ(Quorvel::bannerAlign(), c.wantAlign);
  }
}

TEST_F(Protocol, TotalZeroDisablesTheCatalogueAndClosesIt) {
  Quorvel::init("k0k");
  settle();
  ASSERT_TRUE(Quorvel::moreGamesEnable);
  Quorvel::showMoreGamesApp(stage);
  settle();
  ASSERT_TRUE(Quorvel::catalogue()->isOpen());
  EXPECT_EQ(last("sendData/moreappsImpression"),
            "/index.php?r=sendData/moreappsImpression&id_campaigns=70_100,71_101,72_102&master_id=42&device_id=" +
                Quorvel::deviceId());
  int dismissed = 0;
  runtime::lifelong(Quorvel::DISPACHER().on(Quorvel::MOREAPPS_DISMISSED, [&](runtime::Event&) { ++dismissed; }));
  json a = auth;
  // Three games are still listed: the total alone switches the catalogue off.
  a["moreapps"] = catalogue(0, 3);
  setAuth(a);
  // 145 frames take the clock past six seconds; before that the auth gate would swallow the
  // network change and the new answer would never be fetched.
  frames(6 * kFps + 1);
  platform::NetworkMonitor::instance().notifyChange();
  settle();
  EXPECT_FALSE(Quorvel::moreGamesEnable);
  EXPECT_FALSE(Quorvel::catalogue()->isOpen());
  EXPECT_EQ(dismissed, 1);
  Quorvel::showMoreGamesApp(stage);
  EXPECT_FALSE(Quorvel::catalogue()->isOpen());
}

TEST_F(Protocol, ReportsBeforeTheFirstAnswerCarryMasterIdZeroAndAnEmptyList) {
  setAuth({{"success", true}, {"master_id", 9}, {"moreapps", catalogue(2, 2)}});
  Quorvel::init("k0k");
  Quorvel::moreGamesEnable = true;  // as a cached catalogue sets it
  // Called before settle(), while the auth answer is still under way. The report is put together
  // at this moment, so it has neither master id 9 nor the two games that arrive afterwards.
  Quorvel::showMoreGamesApp(stage);
  settle();
  EXPECT_EQ(last("sendData/moreappsImpression"),
            "/index.php?r=sendData/moreappsImpression&id_campaigns=&master_id=0&device_id=" + Quorvel::deviceId());
}

TEST_F(Protocol, ACatalogueRowTapDispatchesOpensTheStoreAndReportsInThatOrder) {
  Quorvel::init("k0k");
  settle();
  std::vector<std::string> order;
  // The listener notes the last opened address at the time of the event. It is still empty there,
  // which proves that the event comes before the store is opened.
  runtime::lifelong(Quorvel::DISPACHER().on(Quorvel::MOREAPPS_CLICKED, [&](runtime::Event&) {
    order.push_back("clicked:" + platform::UrlOpener::instance().lastOpened());
  }));
  auto entry = Quorvel::catalogue()->getGameInfo(1);
  ASSERT_TRUE(entry);
  Quorvel::catalogueClicked(*entry);
  settle();
  order.push_back("opened:" + platform::UrlOpener::instance().lastOpened());
  EXPECT_EQ(order, (std::vector<std::string>{"clicked:", "opened:market://details?id=g1"}));
  EXPECT_EQ(
      last("sendData/moreappsClick"),
      "/index.php?r=sendData/moreappsClick&id_campaign=71&game_id=101&master_id=42&device_id=" + Quorvel::deviceId());
}

TEST_F(Protocol, WithTheGrownUpsCheckOnARowTapLeavesOnlyOnceTheRightAnswerIsEntered) {
  platform::Settings::instance().adultCheck = "on";
  platform::Use<platform::UrlOpener> opener{std::make_unique<platform::TracingUrlOpener>()};
  Quorvel::init("k0k");
  settle();
  int clicked = 0;
  runtime::Connections c;
  c += Quorvel::DISPACHER().on(Quorvel::MOREAPPS_CLICKED, [&](runtime::Event&) { ++clicked; });
  auto entry = Quorvel::catalogue()->getGameInfo(1);
  ASSERT_TRUE(entry);
  // Answers the check that is now on the stage, moving frames as it needs them, and then lets any
  // report reach the server so that the counts can be trusted.
  auto pick = [&](bool right) {
    answerAdultCheck(*stage, right, [&] { frames(1); });
    settle();
  };
  Quorvel::catalogueClicked(*entry);
  pick(false);
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(platform::UrlOpener::instance().lastOpened(), "");
  EXPECT_EQ(count("sendData/moreappsClick"), 0);

  // A wrong answer ends that check without effect, so the row has to be tapped again for a new
  // one.
  Quorvel::catalogueClicked(*entry);
  pick(true);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(platform::UrlOpener::instance().lastOpened(), "market://details?id=g1");
  EXPECT_EQ(count("sendData/moreappsClick"), 1);
}

TEST_F(Protocol, TheBackKeyClosesAnOpenCatalogueBeforeAnyOtherListener) {
  Quorvel::init("k0k");
  settle();
  int later = 0, dismissed = 0;
  auto& app = runtime::Application::instance();
  runtime::Connections c;
  c += app.on(runtime::KeyboardEvent::KEY_DOWN, [&](runtime::Event&) { ++later; });
  c += Quorvel::DISPACHER().on(Quorvel::MOREAPPS_DISMISSED, [&](runtime::Event&) { ++dismissed; });
  Quorvel::showMoreGamesApp(stage);
  // The first press closes the catalogue and goes no further, so the listener added above sees
  // nothing; with the catalogue closed, the second press reaches it and dismisses nothing.
  app.keyDown(runtime::Keyboard::BACK);
  EXPECT_FALSE(Quorvel::catalogue()->isOpen());
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(later, 0);
  app.keyDown(runtime::Keyboard::BACK);  // closed: the key goes on
  EXPECT_EQ(later, 1);
  EXPECT_EQ(dismissed, 1);
}

TEST_F(Protocol, AnswersNestedDeeperThanTheStoresAllowAreFailedAnswersAndTheGamePlaysOn) {
  // Far under the answer's size cap; copying or writing it out would overflow the stack.
  const std::string deep = nested(150000);
  // Each answer is well formed and has usable values beside the deep list, yet it is refused
  // whole: master id 7 is not taken. The three requests are made one after another, and each adds
  // one refusal to the count.
  setAnswers(R"({"success":true,"master_id":7,"banners":)" + deep + "}", R"({"total":1,"games":)" + deep + "}",
             R"({"total":1,"games":[],"x":)" + deep + "}");
  Quorvel::init("k0k");
  settle();
  const std::string refused = "Error: answer nested deeper than 64";
  EXPECT_EQ(trace.count(refused), 1);
  EXPECT_EQ(Quorvel::masterId(), 0);
  EXPECT_TRUE(Quorvel::bannerId().is_null());
  frames(2 * kFps);  // the catalogue gate opens
  Quorvel::showMoreGamesApp(stage);
  settle();
  EXPECT_EQ(trace.count(refused), 2);
  Quorvel::show("vertical", 0, 0, 300, 780, stage, 18, 28, 264, 742);
  frames(3);
  settle();
  EXPECT_EQ(trace.count(refused), 3);

  // Up to the limit an answer is taken (the record itself is one level).
  setAnswers(R"({"success":true,"master_id":7,"x":)" + nested(63) + "}", catalogue(2, 2).dump(),
             R"({"total":0,"games":[]})");
  // The gate counts from the request at the start, and the 51 frames already run add to these 144,
  // so the network change sends a new one.
  frames(6 * kFps);
  platform::NetworkMonitor::instance().notifyChange();
  settle();
  EXPECT_EQ(Quorvel::masterId(), 7);
  EXPECT_EQ(trace.count(refused), 3);
}

TEST_F(Protocol, AnAddressOverTheCapHasItsLongestListCutByWholeEntries) {
  auto list = [](int n, const char* prefix) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (out.empty() ? "" : ",") + std::string(prefix) + std::to_string(i);
    return out;
  };
  const std::string pairs = list(2000, "70001_10"), keys = list(150, "c0b1e5000000000000000000000000");
  const std::string impression =
      Path::request("sendData/moreappsImpression", {{"id_campaigns", pairs}, {"master_id", "7"}});
  EXPECT_LE(impression.size(), Path::kMaxAddressBytes);
  // One more entry with its comma takes at most 13 bytes, so a gap of less than 20 shows that the
  // cut did not drop more than it had to.
  EXPECT_GT(impression.size(), Path::kMaxAddressBytes - 20) << "as many entries as fit";
  const std::size_t from = impression.find("&id_campaigns=") + 14, to = impression.find("&master_id=7");
  ASSERT_NE(to, std::string::npos) << "the other values stay whole";
  const std::string sent = impression.substr(from, to - from);
  EXPECT_EQ(pairs.rfind(sent, 0), 0u) << "the start of the list";
  // Also fails if nothing was cut, because the character after the whole list is the terminator
  // and not a comma.
  EXPECT_EQ(pairs[sent.size()], ',') << "cut between entries";
  EXPECT_EQ(trace.count("[Quorvel] address of sendData/moreappsImpression over 8000 bytes: id_campaigns cut to "), 1);
  // Two lists: the longer is cut first, the shorter only if that is not enough.
  const std::string two = Path::request("x", {{"a", list(200, "aaaa")}, {"b", list(2000, "bbbbbbbb")}});
  EXPECT_LE(two.size(), Path::kMaxAddressBytes);
  EXPECT_NE(two.find("&a=" + list(200, "aaaa") + "&b="), std::string::npos);
  // Within the cap, nothing changes.
  EXPECT_EQ(Path::request("campaign/view", {{"installed_games", keys}}),
            Path::url() + "campaign/view&installed_games=" + keys);
}

TEST_F(Protocol, ThreeListsAsLongAsAFileHoldsLeaveEveryRequestUnderTheCapAndTheSavesWorking) {
  for (const char* place : {"app", "shared", "home"}) {
    std::string text;
    // An entry is 32 characters, or 33 with its comma, so the loop stops at 1985 entries and 65504
    // bytes, as one more would pass 65535. The place's first letter starts each entry, so the
    // three lists share none and cannot shrink when they are merged.
    for (int i = 0; text.size() + 33 <= 65535; ++i)
      text += (text.empty() ? "" : ",") + std::string(1, place[0]) + std::string(31 - std::to_string(i).size(), '0') +
              std::to_string(i);
    const std::string folder = file(std::string(place) + "/quorvelinstalledList");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::writeUtfStringFile(folder + "/installedGames.str", text));
  }
  Quorvel::init("0123456789abcdef0123456789abcdef");
  settle();
  frames(2 * kFps);
  Quorvel::moreGamesEnable = true;
  Quorvel::showMoreGamesApp(stage);
  settle();
  ASSERT_GE(count("getAuth/index"), 1);
  for (const auto& r : server->requests()) EXPECT_LE(r.path.size() + 1, Path::kMaxAddressBytes) << r.path.substr(0, 60);
  EXPECT_NE(last("getAuth").find("0123456789abcdef0123456789abcdef"), std::string::npos) << "the own key is sent";
  EXPECT_EQ(trace.count("ERROR in StorageInstalledGames"), 0);
  std::string home;
  ASSERT_TRUE(platform::decodeUtfString(
      platformtest::fileBytes(file("shared/quorvelinstalledList/installedGames.str")).value_or(""), home));
  const std::string sent = last("getAuth");
  // The 17 characters skipped are "&installed_games=" itself. It is the last value of the address,
  // so the rest is the whole list as sent; it can be compared directly because letters, digits and
  // commas are not encoded.
  EXPECT_TRUE(sent.substr(sent.find("&installed_games=") + 17) == home) << "the bounded list, saved and sent";
}

TEST_F(Protocol, ValuesAreEncodedButForUnreservedCharactersAndTheComma) {
  Quorvel::init("a b&c,d~e");
  settle();
  // The '&' inside the key must become %26, or the server would take what follows it for another
  // value. The same key appears in the installed list, encoded in the same way.
  EXPECT_NE(last("getAuth").find("key=a%20b%26c,d~e&"), std::string::npos) << last("getAuth");
  EXPECT_NE(last("getAuth").find("installed_games=a%20b%26c,d~e"), std::string::npos);
}

}  // namespace
}  // namespace game::promotest
