// The viewer, the consent check and the bar against the reference server, run as its own
// process: the policy page and its faults, the consent answer and its faults, the report
// of "Learn More", and the bar on the title of the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "PrivacyTestSupport.h"
#include "game/privacy/PolicyText.h"
#include "game/privacy/PrivacyFiles.h"
#include "game/promo/localization/GrownUpLanguage.h"
#include "game/shell/ServiceHooks.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/settings/Settings.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Stage.h"
#include "runtime/text/RichText.h"
#include "server/PromoServerProcess.h"

namespace game::privacytest {
namespace {

using servertest::PromoServerProcess;

// Points the settings at a server and runs the network for real; the frames stay the
// test's, so the retries count only the frames it runs.
struct Network {
  Network() : http(std::make_unique<platform::CurlHttp>()), saved(platform::Settings::instance()) {}
  ~Network() {
    PrivacyPolicy::reset();
    platform::Http::instance().cancelAll();
    platform::Settings::instance() = saved;
  }
  static void pointAt(const std::string& base, const std::string& consentQuery = "") {
    auto& s = platform::Settings::instance();
    s.privacyPolicyUrl = base + "privacy.mobile.html";
    s.privacyEuzoneUrl = base + "cookie.privacy.php" + consentQuery;
    s.privacyLearnMoreUrl = base + "learn-more";
    s.promoApiUrl = s.promoImageUrl = base;
  }
  // Lets the answers under way arrive, without moving the clock.
  static void settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (platform::Http::instance().activeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
      platform::Http::instance().pump();
      runtime::EventLoop::instance().drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    runtime::EventLoop::instance().drain();
  }
  platform::Use<platform::Http> http;
  platform::Settings saved;
};

class AgainstServer : public PrivacyArt {
 protected:
  void TearDown() override {
    network.reset();
    PrivacyArt::TearDown();
  }
  PrivacyPolicy& viewer() { return PrivacyPolicy::INS(); }
  static int requestsOf(const PromoServerProcess& s, const std::string& route) {
    int n = 0;
    for (const auto& r : s.requests()) n += r["route"] == route;
    return n;
  }
  bool barShown() { return viewer().bar().parent() == stage.get(); }
  void settle() { Network::settle(); }
  // The text as a reader sees it: without the zero-width spaces where long words may break.
  std::string policyText() {
    std::string text = viewer().textField()->text();
    for (std::size_t at; (at = text.find("\xE2\x80\x8B")) != std::string::npos;) text.erase(at, 3);
    return text;
  }

  std::optional<Network> network{std::in_place};
  PromoServerProcess server;
};

const char* const kPolicyStart = "Car Wash: privacy policy for parents\n";

TEST_F(AgainstServer, AFirstStartWithTheServerDownShowsThePolicyOnceItComesUpWithinTheRetries) {
  const int port = server.port();
  server.stop();
  Network::pointAt("http://127.0.0.1:" + std::to_string(port) + "/");
  viewer();
  settle();
  EXPECT_TRUE(viewer().showsConnectMessage());
  EXPECT_TRUE(traced("[errorPrivacyLoad]:GET http://127.0.0.1:" + std::to_string(port) + "/privacy.mobile.html"));
  frames(240);
  settle();
  EXPECT_EQ(viewer().retries(), 1);
  EXPECT_TRUE(viewer().showsConnectMessage());

  PromoServerProcess up({"--port", std::to_string(port)});
  ASSERT_TRUE(up.running()) << up.stderrText();
  frames(240);
  settle();
  EXPECT_EQ(viewer().retries(), 2);
  EXPECT_EQ(policyText().rfind(kPolicyStart, 0), 0u) << policyText().substr(0, 60);
  frames(3 * 240);
  EXPECT_EQ(viewer().retries(), 2);  // a policy on show makes no more retries
  // Cached cleaned and cut: from <body> to </body>, without line-break tags.
  const std::string cached = privacy::readCachedPolicy();
  EXPECT_EQ(cached.rfind("<body>", 0), 0u);
  EXPECT_EQ(cached.substr(cached.size() - 7), "</body>");
  EXPECT_EQ(cached.find("<head>"), std::string::npos);
}

TEST_F(AgainstServer, APageWithoutBodyTagsKeepsItsStartAndItsEnd) {
  Network::pointAt(server.base(), "");
  platform::Settings::instance().privacyPolicyUrl = server.url("privacy.mobile.html?fault=no-body");
  viewer();
  settle();
  ASSERT_FALSE(viewer().showsConnectMessage());
  const std::string cached = privacy::readCachedPolicy();
  EXPECT_EQ(cached.rfind("<!DOCTYPE html>", 0), 0u) << cached.substr(0, 40);
  EXPECT_NE(cached.find("<title>"), std::string::npos);
  EXPECT_EQ(cached.substr(cached.size() - 8), "</html>\n");
}

TEST_F(AgainstServer, AShortPageIsNoPolicyAndNeverReplacesTheOneOnShow) {
  platform::Settings::instance().privacyPolicyUrl = server.url("privacy.mobile.html?fault=short-page");
  viewer();
  settle();
  EXPECT_TRUE(viewer().showsConnectMessage());
  EXPECT_EQ(privacy::readCachedPolicy(), "");

  // The next start shows its cache; a short page fetched then leaves it on show.
  PrivacyPolicy::reset();
  std::string policy = "<body><p>" + std::string(3000, 'w') + "</p></body>";
  std::string why;
  ASSERT_TRUE(privacy::writeCachedPolicy(policy, why)) << why;
  viewer();
  settle();
  EXPECT_EQ(policyText(), std::string(3000, 'w'));
  EXPECT_EQ(privacy::readCachedPolicy(), policy);
  EXPECT_TRUE(traced("[privacy] the page fetched is no policy"));
}

TEST_F(AgainstServer, AConsentZoneAnswerShowsTheBarWithItsTextsAndOtherAnswersShowNone) {
  Network::pointAt(server.base());
  viewer().EUzone(root, 50);
  settle();
  ASSERT_TRUE(barShown());
  auto txt = field(viewer().bar().self(), "txt");
  std::string shown = txt->text();
  for (char& c : shown)
    if (c == '\n') c = ' ';
  EXPECT_EQ(shown.rfind("We keep your child's progress on this device.", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 11), " Learn More");
  EXPECT_DOUBLE_EQ(viewer().bar().height(), 50);
  EXPECT_EQ(viewer().bar().reportAddress(), server.url("learn-more"));
  viewer().hideBar();

  for (const char* fault : {"ans-false", "not-json", "500", "refuse", "truncated"}) {
    SCOPED_TRACE(fault);
    Network::pointAt(server.base(), std::string("?fault=") + fault);
    viewer().EUzone(root);
    settle();
    EXPECT_FALSE(barShown());
  }
  EXPECT_TRUE(traced("[errorPrivacyEUzone]:GET " + server.url("cookie.privacy.php?fault=refuse")));
  EXPECT_EQ(viewer().barHeight(), 50);  // kept by a height of 0
}

// The policy and the consent answer are asked for in the grown-up's language: the server
// answers in it where it has it (German, Spanish), in English where it has not.
TEST_F(AgainstServer, ThePolicyAndTheBarsMessageComeInTheGrownUpsLanguageOrInEnglish) {
  struct Case {
    const char* iconLabel;
    const char* asked;
    const char* policyStart;
    const char* messageStart;
    const char* linkWords;
  };
  const Case cases[] = {
      {"de", "de, en;q=0.5", "Autowaschanlage: Datenschutzhinweise für Eltern\n",
       "Wir speichern den Fortschritt Ihres Kindes", "Mehr erfahren"},
      {"es_mx", "es-MX, es;q=0.9, en;q=0.5", "Lavado de coches: política de privacidad para padres\n",
       "Guardamos el progreso de su hijo", "Más información"},
      {"ja", "ja, en;q=0.5", kPolicyStart, "We keep your child's progress on this device.", "Learn More"},
  };
  Network::pointAt(server.base());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconLabel);
    PrivacyPolicy::reset();
    platform::GrownUpWords::use(GrownUpLanguage::wordsOf(GrownUpLanguage::rowOf(c.iconLabel)));
    const std::size_t before = server.requests().size();
    viewer().EUzone(root, 50);
    settle();
    EXPECT_EQ(policyText().rfind(c.policyStart, 0), 0u) << policyText().substr(0, 60);
    ASSERT_TRUE(barShown());
    std::string shown = field(viewer().bar().self(), "txt")->text();
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown.rfind(c.messageStart, 0), 0u) << shown;
    EXPECT_EQ(shown.substr(shown.size() - std::string(c.linkWords).size()), c.linkWords);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 2);
    for (std::size_t i = before; i < requests.size(); ++i) EXPECT_EQ(requests[i]["language"], c.asked);
  }
}

TEST_F(AgainstServer, PlayBeforeTheAnswerArrivesKeepsTheBarAwayOnThatVisitOnly) {
  PromoServerProcess slow({"--fault", "consent=slow", "--drip-rate", "400"});
  ASSERT_TRUE(slow.running()) << slow.stderrText();
  Network::pointAt(slow.base());
  viewer().EUzone(root, 50);
  frames(2);
  ServiceHooks().beforePlay([] {});  // the title's Play
  settle();
  EXPECT_EQ(requestsOf(slow, "consent"), 1);
  EXPECT_FALSE(traced("[errorPrivacyEUzone]"));  // the answer came, and was kept away
  EXPECT_FALSE(barShown());

  viewer().EUzone(root, 50);  // the next visit of the title
  settle();
  EXPECT_TRUE(barShown());
}

TEST_F(AgainstServer, OkayHidesTheBarForGoodAlsoAfterARestart) {
  Network::pointAt(server.base());
  viewer().EUzone(root, 50);
  settle();
  ASSERT_TRUE(barShown());
  tap(viewer().bar().getChildByName("btnOk"));
  EXPECT_FALSE(barShown());
  EXPECT_TRUE(privacy::readAgreement());
  viewer().EUzone(root, 50);
  settle();
  EXPECT_FALSE(barShown());

  PrivacyPolicy::reset();  // a new start of the app
  viewer().EUzone(root, 50);
  settle();
  EXPECT_EQ(requestsOf(server, "consent"), 3);  // asked, and the answer left alone
  EXPECT_FALSE(barShown());
}

TEST_F(AgainstServer, LearnMoreOpensTheViewerAndSendsTheReport) {
  Network::pointAt(server.base());
  viewer().EUzone(root, 50);
  settle();
  ASSERT_TRUE(barShown());
  auto& bar = viewer().bar();
  tap(bar.getChildByName("link"));
  EXPECT_EQ(viewer().parent(), stage.get());
  EXPECT_GT(stage->getChildIndex(&viewer()), stage->getChildIndex(&bar));
  settle();
  EXPECT_TRUE(traced("[LEAR_MORE_CLICK]:" + server.url("learn-more")));
  EXPECT_EQ(requestsOf(server, "learn-more"), 1);
  viewer().hide();

  // The link words themselves, clicked in the message, do the same.
  auto txt = field(bar.self(), "txt");
  const auto box = txt->getCharBoundaries(bar.linkStart() + 2);
  ASSERT_TRUE(box);
  const runtime::Point at = txt->localToGlobal({box->x + box->width / 2, box->y + box->height / 2});
  stage->pointerDown(0, at);
  stage->pointerUp(0, at);
  EXPECT_EQ(viewer().parent(), stage.get());
  settle();
  EXPECT_EQ(requestsOf(server, "learn-more"), 2);
  viewer().hide();

  // A report address the settings do not name is not requested; the viewer still opens.
  platform::Settings::instance().privacyLearnMoreUrl = "https://reports.studio.example/learn-more";
  tap(bar.getChildByName("link"));
  EXPECT_EQ(viewer().parent(), stage.get());
  settle();
  EXPECT_TRUE(traced("[privacy] no report to " + server.url("learn-more")));
  EXPECT_EQ(requestsOf(server, "learn-more"), 2);
}

// The consent check and the bar in the real game's flow.
class TitleAgainstServer : public GameRun {
 protected:
  void SetUp() override {
    network.emplace();
    GameRun::SetUp();  // a new run's settings, then the server's addresses (read from the first frame on)
    Network::pointAt(server.base());
  }
  void TearDown() override {
    GameRun::TearDown();
    network.reset();
  }
  std::optional<Network> network;
  PromoServerProcess server;
};

TEST_F(TitleAgainstServer, TheTitleShowsTheBarUntilPlayAndItsLinkOpensTheViewer) {
  startSteps();
  Network::settle();
  auto& bar = PrivacyPolicy::INS().bar();
  ASSERT_EQ(bar.parent(), stage.get());
  EXPECT_DOUBLE_EQ(bar.height(), 50);
  EXPECT_FALSE(PrivacyPolicy::INS().showsConnectMessage());  // fetched at the first frame

  for (int i = 0; i < 200 && !find({"stepMC", "btnPlay"}); ++i) frames(1);
  frames(40);  // the white cover of the step change is gone
  // The bar leaves the whole of Play to the finger, and the viewer's close button keeps
  // clear of the music button.
  const runtime::Rect play = find({"stepMC", "btnPlay"})->getBounds(stage.get());
  EXPECT_LE(play.bottom(), bar.getBounds(stage.get()).top());
  tap(find({"privacyLink"}));
  EXPECT_EQ(PrivacyPolicy::INS().parent(), stage.get());
  const runtime::Rect close = PrivacyPolicy::INS().getChildByName("btnClose")->getBounds(stage.get());
  const runtime::Rect music = find({"btnMusic"})->getBounds(stage.get());
  EXPECT_LE(close.right() + 16, music.left()) << "a finger's gap between them";
  tap(PrivacyPolicy::INS().getChildByName("btnClose"));
  EXPECT_FALSE(PrivacyPolicy::INS().parent());

  tap(find({"stepMC", "btnPlay"}));
  frames(2);
  EXPECT_EQ(root->currentStep(), 1);
  EXPECT_FALSE(bar.parent());
}

}  // namespace
}  // namespace game::privacytest
