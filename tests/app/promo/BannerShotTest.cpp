// The banner as a player sees it, in both versions, pinned by reference pictures
// (tests/app/promo/references). CARWASH_UPDATE_SHOTS=1 remakes them on purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/driver/HeadlessDriver.h"
#include "app/driver/ScriptParser.h"
#include "game/promo/PromoTestSupport.h"
#include "game/promo/Quorvel.h"
#include "game/promo/construct/QuorvelBannerSlot.h"
#include "platform/identity/ExtensionBridge.h"
#include "platform/identity/impl/DeviceExtensions.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/impl/ThreadedImageDecoder.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/settings/Settings.h"
#include "platform/support/LoopbackServer.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "runtime/clips/ClassRegistry.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/EventLoop.h"
#include "runtime/display/Graphics.h"

namespace game::promotest {
namespace {

using nlohmann::json;

// Reads a picture from the build folder as raw bytes; binary mode keeps them unchanged on every
// platform. A file that cannot be opened gives an empty string, which the server below would still
// send with status 200.
std::string promoImage(const std::string& name) {
  std::ifstream in(std::string(CARWASH_BUILD_DIR) + "/promo-images/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Shows the banner with answers from a local server and compares the stage with a reference
// picture. A test sets banner_version in auth, calls Quorvel::init, lets the answers arrive,
// places a slot, lets the pictures arrive and then takes its shot.
class BannerShot : public LoopbackPromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    auto& lib = runtime::ClipLibrary::instance();
    // The library is one instance for the process, so the art is loaded by the first test and
    // found by the later ones.
    if (!lib.has("McQuorvelBanner")) {
      ASSERT_TRUE(lib.load(CARWASH_TEST_DATA "/../../assets/art/library.json"));
    }
    runtime::ClassRegistry::instance().add<QuorvelBannerSlot>("QuorvelBannerSlot");
    json games = json::array();
    const char* names[] = {"Bubble Bath Pets", "Rocket to the Moon", "Little Pizza Chef", "Dino Dig",
                           "Choo Choo Train"};
    const char* icons[] = {"bubble_bath", "rocket_moon", "pizza_chef", "dino_dig", "choo_choo"};
    // Names and icons are paired by index, so both arrays must keep the same order. The first game
    // is 101 of campaign 7001 with bubble_bath.png, the last 105 of campaign 7005 with
    // choo_choo.png.
    for (int i = 0; i < 5; ++i)
      games.push_back({{"game_id", 101 + i},
                       {"campaign_id", 7001 + i},
                       {"icon", std::string(icons[i]) + ".png"},
                       {"market_url", "market://details?id=g"},
                       {"name", names[i]}});
    // Lists of key and value pairs become JSON objects. banner_version is left out here because
    // each test adds its own.
    auth = {{"success", true},
            {"master_id", 5},
            {"banners", {{"total", 5}, {"games", games}}},
            {"moreapps", {{"total", 0}}},
            {"image_h", "banner_h.png"},
            {"image_v", "banner_v.png"}};
    // auth is turned into text on each request, not here, so a test can still change it after
    // SetUp as long as it does so before Quorvel::init.
    serve([this](const platformtest::HttpRequestSeen& r) {
      if (r.path.find("r=getAuth") != std::string::npos) return platformtest::HttpAnswer{200, auth.dump()};
      const std::string uploads = "/images/uploads/";
      // A match at position 0 means the path starts with the uploads folder;
      // /images/uploads/dino_dig.png is answered with dino_dig.png from the build folder.
      if (r.path.rfind(uploads, 0) == 0)
        return platformtest::HttpAnswer{200, promoImage(r.path.substr(uploads.size()))};
      // Any other request succeeds with an empty list, so it adds nothing to the picture.
      return platformtest::HttpAnswer{200, R"({"success":true,"total":0,"games":[]})"};
    });
    // A plain backdrop in the game's sky colour, as a screen behind the banner.
    auto back = std::make_shared<runtime::Sprite>();
    back->graphics().beginFill(0xA6DCFF);
    back->graphics().drawRect(0, 0, 1024, 680);
    back->graphics().endFill();
    stage->addChild(back);
  }
  // The answers, then the decoded pictures, which come back on the frames.
  void arrive() {
    // The steps depend on each other: the first answer names the pictures, which must then be
    // fetched and decoded. Settling and drawing frames therefore take turns.
    for (int k = 0; k < 3; ++k) {
      settle();
      frames(2);
    }
  }
  // A slot of the art, placed and sized as a screen would have it.
  void placeSlot(double x, double y, double w, double h) {
    auto slot = runtime::ClipLibrary::instance().create("QuorvelBannerSlot");
    ASSERT_TRUE(slot);
    auto parent = std::make_shared<runtime::Sprite>();
    parent->setName("screen");
    slot->setX(x);
    slot->setY(y);
    // The slot's art counts as 780 by 300 at scale 1. A slot of 300 by 480 is thus scaled by about
    // 0.38 across and 1.6 down.
    slot->setScaleX(w / 780);
    slot->setScaleY(h / 300);
    parent->addChild(slot);
    stage->addChild(parent);
  }
  // Compares the stage with a reference through the same expect-shot command that scripts use,
  // with a tolerance of 40 and no pixel count. The path is resolved from tests/app/promo. A
  // reference is written instead of compared only when the variable's value starts with 1; unset
  // or 0 compares.
  void expectShot(const std::string& reference) {
    const char* update = std::getenv("CARWASH_UPDATE_SHOTS");
    app::driver::HeadlessDriver driver(stage, {"banner shots", data.path(), 1.0, std::nullopt,
                                               CARWASH_TEST_DATA "/../app/promo", update && *update == '1'});
    const auto script = app::driver::parseScript("expect-shot references/" + reference + " 40\n");
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(driver.run(script), 0);
  }

  json auth;
  // The layers a headless run of the game chooses, and the network for the server.
  platform::Use<platform::ExtensionBridge> extensions{std::make_unique<platform::HeadlessExtensions>()};
  platform::Use<platform::ImageDecoder> images{std::make_unique<platform::SettledImageDecoder>()};
  platform::Use<platform::UrlOpener> url{std::make_unique<platform::TracingUrlOpener>()};
};

TEST_F(BannerShot, VersionOneThreeIconsOnTheBackground) {
  // Has to come before init, which leads to the request that sends auth out.
  auth["banner_version"] = 1;
  Quorvel::init("k0k");
  arrive();
  placeSlot(122, 190, 780, 300);
  arrive();
  // Checked before the shot, so that a banner that never appeared is reported as such and not as a
  // difference in pixels.
  ASSERT_TRUE(Quorvel::bannerHolder());
  expectShot("banner_v1.png");
}

TEST_F(BannerShot, VersionTwoOneGameWithItsTitle) {
  auth["banner_version"] = 2;
  Quorvel::init("k0k");
  arrive();
  // A tall slot instead of the wide one above; 362 is (1024 - 300) / 2, which centres its width on
  // the backdrop.
  placeSlot(362, 100, 300, 480);
  arrive();
  ASSERT_TRUE(Quorvel::bannerClip());
  frames(12);  // the sparkle of the game's arrival is over
  expectShot("banner_v2.png");
}

// A set of five: the carousel's 2nd to 5th turns each show their game's own icon.
TEST_F(BannerShot, VersionTwoShowsEachOfFiveGamesWithItsIcon) {
  auth["banner_version"] = 2;
  Quorvel::init("k0k");
  arrive();
  placeSlot(362, 100, 300, 480);
  arrive();
  auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(Quorvel::bannerClip());
  ASSERT_TRUE(clip);
  auto right = clip->getChildByName("btnRight");
  ASSERT_TRUE(right);
  // Starts at 2 because the test before already pictures the first game. Each pass presses once
  // and builds on the one before, so the fifth picture needs all four presses.
  for (int game = 2; game <= 5; ++game) {
    SCOPED_TRACE(game);
    // Sent straight to the button, so neither the pointer's position nor anything lying over the
    // button matters.
    right->dispatchEvent(*std::make_unique<runtime::MouseEvent>(runtime::MouseEvent::MOUSE_DOWN, true, 0, 0));
    // Lets the turn and its sparkle finish, so the shot does not catch them halfway.
    frames(12);
    expectShot("banner_v2_game" + std::to_string(game) + ".png");
  }
}

}  // namespace
}  // namespace game::promotest
