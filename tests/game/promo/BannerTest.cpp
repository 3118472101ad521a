#include <gtest/gtest.h>

#include <mutex>

#include "PromoTestSupport.h"
#include "game/promo/Quorvel.h"
#include "game/promo/QuorvelState.h"
#include "game/promo/construct/Frame1.h"
#include "game/promo/construct/QuorvelBannerSlot.h"
#include "game/promo/utils/PromoPictures.h"
#include "game/support/AdultCheckAnswer.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/settings/Settings.h"
#include "platform/support/LoopbackServer.h"
#include "platform/url/UrlOpener.h"
#include "runtime/clips/ClassRegistry.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/EventLoop.h"
#include "runtime/input/Application.h"
#include "runtime/text/TextField.h"

namespace game::promotest {
namespace {

using nlohmann::json;
// The stage runs at this rate, so a wait of s seconds is written as s * kFps frames.
constexpr int kFps = 24;

json bannerGames(int n, const std::string& icon = "none.png") {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"game_id", std::to_string(100 + i)},
                    {"campaign_id", 70 + i},
                    {"icon", icon},
                    {"market_url", "market://details?id=b" + std::to_string(i)},
                    {"name", "game " + std::to_string(i)}});
  return {{"total", n}, {"games", list}};
}

// The banner against a loopback server that answers the auth with five games.
class Banner : public LoopbackPromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    stage->setFrameRate(kFps);
    auto& lib = runtime::ClipLibrary::instance();
    if (!lib.has("McQuorvelBanner")) {
      ASSERT_TRUE(lib.load(CARWASH_TEST_DATA "/../../assets/art/library.json"));
    }
    runtime::ClassRegistry::instance().add<QuorvelBannerSlot>("QuorvelBannerSlot");
    serve([this](const platformtest::HttpRequestSeen& r) {
      if (r.path.find("r=getAuth") != std::string::npos) return platformtest::HttpAnswer{200, auth.dump()};
      std::lock_guard<std::mutex> lock(mutex);
      if (r.path.find("r=campaign/view&") != std::string::npos) return platformtest::HttpAnswer{200, campaign.dump()};
      if (r.path.find("/images/") != std::string::npos)
        return picture.empty() ? platformtest::HttpAnswer{404, "none"} : platformtest::HttpAnswer{200, picture};
      return platformtest::HttpAnswer{200, R"({"success":true})"};
    });
    target = std::make_shared<runtime::Sprite>();
    stage->addChild(target);
  }
  void start(int version) {
    auth["banner_version"] = version;
    Quorvel::init("k0k");
    settle();
  }
  // Version 1 shown in a 780 x 300 place: the container of its thumbnails, or null.
  std::shared_ptr<runtime::DisplayObjectContainer> showVersionOne() {
    start(1);
    Quorvel::show("horizontal", 0, 0, 780, 300, target, 20, 20, 742, 264, 0);
    frames(3);
    settle();
    auto holder = std::static_pointer_cast<runtime::DisplayObjectContainer>(Quorvel::bannerHolder());
    return holder ? holder->child<runtime::DisplayObjectContainer>("thumbsContainer") : nullptr;
  }
  void showVertical() {
    Quorvel::show("vertical", 10, 20, 300, 600, target, 18, 28, 264, 742);
    frames(3);  // the banner is built 100 ms later
    settle();
  }
  std::vector<std::string> impressions() {
    std::vector<std::string> out;
    for (const auto& l : trace.lines)
      if (l.rfind("\t\t[banner Impression GAME_ID]:", 0) == 0) out.push_back(l.substr(l.find("]:") + 2));
    return out;
  }
  std::string shownTitle() {
    auto clip = std::static_pointer_cast<runtime::MovieClip>(Quorvel::bannerClip());
    auto title = clip ? clip->child<runtime::TextField>("txt") : nullptr;
    return title ? title->text() : "(no title)";
  }

  int pictureRequests(const std::string& name) {
    int n = 0;
    for (const auto& r : server->requests()) n += r.path == "/images/uploads/" + name;
    return n;
  }

  json auth = {{"success", true},   {"master_id", 5},     {"banners", bannerGames(5)}, {"moreapps", {{"total", 0}}},
               {"banner_align", 0}, {"image_h", "h.png"}, {"image_v", "v.png"}};
  std::mutex mutex;
  json campaign = bannerGames(2);  // every campaign answer
  std::string picture;             // every image, or 404 when empty
  std::shared_ptr<runtime::Sprite> target;
};

TEST_F(Banner, VersionTwoTurnsThroughEveryGameAndReportsEachOncePerBuilding) {
  start(2);
  showVertical();
  ASSERT_TRUE(Quorvel::bannerClip());
  EXPECT_EQ(shownTitle(), "GAME 0");
  frames(5 * kFps + 1);
  EXPECT_EQ(shownTitle(), "GAME 1");
  frames(4 * (5 * kFps + 1));
  EXPECT_EQ(shownTitle(), "GAME 0");  // five games, round again
  frames(5 * kFps + 1);
  EXPECT_EQ(impressions(), (std::vector<std::string>{"70_100", "71_101", "72_102", "73_103", "74_104"}));
  // Each game shows its own thumbnail, the 4th and 5th too, and only that one.
  auto icoCont = std::static_pointer_cast<runtime::MovieClip>(Quorvel::bannerClip())
                     ->child<runtime::DisplayObjectContainer>("icoCont");
  EXPECT_NE(icoCont->getChildByName("thumb_71_101"), nullptr);
  for (const char* thumb : {"thumb_72_102", "thumb_73_103", "thumb_74_104"}) {
    frames(5 * kFps + 1);
    EXPECT_NE(icoCont->getChildByName(thumb), nullptr) << thumb;
  }
  EXPECT_EQ(shownTitle(), "GAME 4");
  EXPECT_EQ(icoCont->getChildByName("thumb_73_103"), nullptr);
}

TEST_F(Banner, ASetOfTenThousandGamesKeepsThumbnailsOnlyForTheGamesAboutToShow) {
  // The server's 4096 x 4096 JPEG (its PNG takes longer than the time limit to decode in
  // this unoptimised build).
  picture = platformtest::fileBytes(std::string(CARWASH_BUILD_DIR) + "/promo-images/huge.jpg").value_or("");
  ASSERT_FALSE(picture.empty());
  auth["banners"] = bannerGames(10000, "huge.png");
  start(2);
  showVertical();
  ASSERT_EQ(Quorvel::bannerClip() != nullptr, true);
  auto pictures = [&] {
    frames(2);
    settle();
    frames(2);
  };
  pictures();
  // The game shown, the five after it and the two before: eight thumbnails, eight pictures.
  EXPECT_EQ(pictureRequests("huge.png"), 8);
  auto icoCont = std::static_pointer_cast<runtime::MovieClip>(Quorvel::bannerClip())
                     ->child<runtime::DisplayObjectContainer>("icoCont");
  auto thumb = std::dynamic_pointer_cast<Frame1>(icoCont->getChildByName("thumb_70_100"));
  ASSERT_TRUE(thumb);
  auto shown = std::dynamic_pointer_cast<runtime::Bitmap>(thumb->picture());
  ASSERT_TRUE(shown);
  // The icon is held at twice the 140 units it shows at.
  EXPECT_EQ(shown->bitmapData()->width(), 280);
  EXPECT_EQ(shown->bitmapData()->height(), 280);
  EXPECT_NEAR(thumb->width(), 140, 1e-6);
  // With the two thumbnails of the set fetched for the next showing, and the two
  // backgrounds (the same square picture, fitted into 2 x 780 by 2 x 300).
  const std::size_t held = ((8u + 2) * 280 * 280 + 2u * 600 * 600) * 4;
  EXPECT_EQ(PromoPictures::instance().bytes(), held);
  EXPECT_EQ(pictureRequests("h.png") + pictureRequests("v.png"), 2);
  // A turn brings one more game near, with its picture, and lets the farthest go.
  frames(5 * kFps + 1);
  pictures();
  EXPECT_EQ(shownTitle(), "GAME 1");
  EXPECT_EQ(pictureRequests("huge.png"), 9);
  EXPECT_EQ(PromoPictures::instance().bytes(), held);
  EXPECT_NE(icoCont->getChildByName("thumb_71_101"), nullptr);
}

TEST_F(Banner, AFailedPictureIsFetchedAgainOnlyAfterAGrowingWaitAndAtMostThreeTimes) {
  auth["banners"] = bannerGames(1, "bad.png");
  {
    std::lock_guard<std::mutex> lock(mutex);
    campaign = bannerGames(1, "bad.png");
  }
  start(2);
  std::vector<int> fetched;
  // A showing every second: each brings a thumbnail of the same failing picture.
  for (int second = 0; second < 12; ++second) {
    showVertical();
    frames(kFps - 3);
    fetched.push_back(pictureRequests("bad.png"));
  }
  // Fetched by the auth answer's set at once, again 2 s and then 4 s after each failure,
  // then never in this run.
  EXPECT_EQ(fetched, (std::vector<int>{1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3})) << ::testing::PrintToString(fetched);
  EXPECT_EQ(trace.count("[Quorvel] picture given up for this run after 3 attempts: "), 1);
}

// The button is pressed after 96 frames, 4 s into the 5 s turn. It turns the carousel at once and
// then holds the clock for 5 s without resetting it, so the next turn needs only the second that
// was left.
TEST_F(Banner, AButtonPausesTheCarouselAndTheBackgroundStopsIt) {
  start(2);
  showVertical();
  frames(4 * kFps);
  auto right = std::static_pointer_cast<runtime::MovieClip>(Quorvel::bannerClip())->getChildByName("btnRight");
  right->dispatchEvent(*std::make_unique<runtime::MouseEvent>(runtime::MouseEvent::MOUSE_DOWN, true, 0, 0));
  EXPECT_EQ(shownTitle(), "GAME 1");
  frames(5 * kFps);  // the pause
  EXPECT_EQ(shownTitle(), "GAME 1");
  frames(kFps + 2);  // the clock stood at 4 s: one more second turns it
  EXPECT_EQ(shownTitle(), "GAME 2");
  // Twenty seconds would be about four turns if the carousel still ran. The application object is
  // shared by the tests, so it is made active again at the end.
  runtime::Application::instance().deactivate();
  frames(20 * kFps);
  EXPECT_EQ(shownTitle(), "GAME 2");
  runtime::Application::instance().activate();
}

TEST_F(Banner, ANewShowUsesTheSetFetchedByTheLastAndReportsAgain) {
  start(2);
  showVertical();
  EXPECT_EQ(impressions().size(), 1u);
  int dismissed = 0;
  runtime::lifelong(Quorvel::DISPACHER().on(Quorvel::MOREAPPS_DISMISSED, [&](runtime::Event&) { ++dismissed; }));
  showVertical();  // the campaign answer of the first showing: two games
  EXPECT_EQ(impressions(), (std::vector<std::string>{"70_100", "70_100"}));
  frames(2 * (5 * kFps + 1));
  EXPECT_EQ(shownTitle(), "GAME 0");
  EXPECT_EQ(dismissed, 0);  // no catalogue was open
}

// With the numbers used here the size is 737 / 3 = 245.67 and the gap 5 / 4 = 1.25, so the
// thumbnails start at x = 1.25, 248.17 and 495.08, and y is (264 - 245.67) / 2 = 9.17.
TEST_F(Banner, VersionOneLaysThreeThumbnailsWithEqualGaps) {
  auto container = showVersionOne();
  ASSERT_TRUE(container);
  ASSERT_EQ(container->numChildren(), 3);
  // No size given: (742 - 5) / 3, under the height; the gaps at both ends equal those
  // between.
  const double size = (742.0 - 5) / 3, gap = (742 - 3 * size) / 4;
  for (int k = 0; k < 3; ++k) {
    auto thumb = container->getChildByName("thumb_" + std::to_string(70 + k) + "_" + std::to_string(100 + k));
    ASSERT_TRUE(thumb);
    EXPECT_NEAR(thumb->x(), gap + k * (size + gap), 1e-6);
    EXPECT_NEAR(thumb->y(), (264 - size) / 2, 1e-6);
  }
  // The single impression request names all five games of the set, although only three have
  // thumbnails.
  bool reported = false;
  for (const auto& r : server->requests())
    reported |= r.path.find("r=sendData/impression/&id_campaigns=70_100,71_101,72_102,73_103,74_104&master_id=5&") !=
                std::string::npos;
  EXPECT_TRUE(reported);
  // The block throws its own runtime_error once the trace holds the error line exactly once, so
  // the expected exception stands for that line having been written.
  EXPECT_THROW(
      {
        Quorvel::show("diagonal", 0, 0, 10, 10, target, 0, 0, 10, 10);
        frames(3);
        if (trace.count("Error: Quorvel.construct: You need enter a valid type") == 1) throw std::runtime_error("ok");
      },
      std::runtime_error);
}

TEST_F(Banner, ATappedThumbnailIsAnnouncedReportedAndOpenedOnlyAfterTheGrownUpsCheck) {
  // Opens nothing; notes what was under way when the store address went out.
  struct RecordingOpener : platform::UrlOpener {
    std::vector<std::string>* order = nullptr;
    bool canOpen(const std::string&) const override { return true; }
    void launch(const std::string& address, Done done) override {
      order->push_back("open " + address +
                       ", requests under way: " + std::to_string(platform::Http::instance().activeCount()));
      later(std::move(done), platform::Status::success());
    }
  };
  std::vector<std::string> order;
  auto opener = std::make_unique<RecordingOpener>();
  opener->order = &order;
  platform::Use<platform::UrlOpener> url{std::move(opener)};
  platform::Settings::instance().adultCheck = "on";
  runtime::Connections c;
  c += Quorvel::DISPACHER().on(Quorvel::BANNER_CLICKED, [&](runtime::Event&) { order.push_back("bannerClicked"); });
  auto container = showVersionOne();
  ASSERT_TRUE(container);
  auto thumb = container->getChildByName("thumb_71_101");
  ASSERT_TRUE(thumb);
  runtime::MouseEvent up(runtime::MouseEvent::MOUSE_UP, true, 0, 0);
  thumb->dispatchEvent(up);
  auto* gate = AdultGate::current();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(order.empty()) << "nothing leaves before the check";

  answerAdultCheck(*stage, true, [&] { frames(1); });
  settle();
  EXPECT_EQ(order, (std::vector<std::string>{"bannerClicked", "open market://details?id=b1, requests under way: 1"}));
  std::vector<platformtest::HttpRequestSeen> clicks;
  for (const auto& seen : server->requests())
    if (seen.path.find("sendData/click") != std::string::npos) clicks.push_back(seen);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].method, "POST");
  EXPECT_EQ(clicks[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(clicks[0].body, "id_game=101&device_id=" + Quorvel::deviceId() + "&creative_id=71&master_id=5");
}

// The slot's scale carries the wanted size: 300 / 780 across and 600 / 300 down turn a 780 x 300
// place into one of 300 x 600. The slot shows the banner by itself once it is on the stage, so no
// call to show is made here.
TEST_F(Banner, ASlotSixHundredHighAsksForThumbnailsOf186) {
  start(1);
  auto slot = std::static_pointer_cast<QuorvelBannerSlot>(runtime::ClipLibrary::instance().create("QuorvelBannerSlot"));
  ASSERT_TRUE(slot);
  slot->setName("slot");
  auto parent = std::make_shared<runtime::Sprite>();
  parent->setName("slotParent");
  slot->setScaleX(300.0 / 780);
  slot->setScaleY(600.0 / 300);
  parent->addChild(slot);
  stage->addChild(parent);
  frames(3);
  settle();
  EXPECT_EQ(QuorvelBannerSlot::getInstance(*parent), slot);
  EXPECT_EQ(Quorvel::bannerHolder()->parent(), slot.get());
  const BannerParams& p = Quorvel::params();
  EXPECT_EQ(p.type, "vertical");
  EXPECT_EQ(p.width, 300);
  EXPECT_EQ(p.height, 600);
  EXPECT_EQ(p.cont_height, 570);  // 742 x 600 / 780, rounded down
  EXPECT_EQ(p.thumb_size, 186);   // 242 x 600 / 780, and it fits: kept when laid out
}

}  // namespace
}  // namespace game::promotest
