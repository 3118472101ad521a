#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "PromoTestSupport.h"
#include "game/promo/MoreGamesApp.h"
#include "game/promo/View.h"
#include "game/promo/utils/CacheWriter.h"
#include "game/promo/utils/PromoPictures.h"
#include "platform/files/FileIo.h"
#include "platform/files/UtfStringFile.h"
#include "platform/image/ImageCodec.h"
#include "platform/overlay/HouseAds.h"
#include "runtime/clips/ClipLibrary.h"

namespace game::promotest {
namespace {

// Entry i has campaign 10 + i and game id 500 + i, so its key is for example 11_501. The stamp is
// the same for the whole list and stands for the age of the icons.
CatalogueAnswer games(int n, const std::string& stamp = "1") {
  CatalogueAnswer a;
  a.total = n;
  for (int i = 0; i < n; ++i) {
    CatalogueGame g;
    g.campaign_id = 10 + i;
    g.id_game = 500 + i;
    g.title = "Game " + std::to_string(i);
    g.icon_last_update = stamp;
    g.market_url = "market://details?id=" + std::to_string(i);
    a.games.push_back(g);
  }
  return a;
}

class Catalogue : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    auto& lib = runtime::ClipLibrary::instance();
    if (!lib.has("McMoreGamesAppSkin")) {
      ASSERT_TRUE(lib.load(CARWASH_TEST_DATA "/../../assets/art/library.json"));
    }
  }
  // Taps are noted by key in clicked. The callback holds the fixture, so the app must not outlive
  // the test; each test keeps it as a local.
  std::unique_ptr<MoreGamesApp> make() {
    return std::make_unique<MoreGamesApp>("key", [this](const GameInfo& g) { clicked.push_back(g.key()); });
  }
  std::vector<std::string> clicked;
};

TEST_F(Catalogue, TwentyGamesScrollFromTheStartToTheEndAndTheDownButtonGoes) {
  auto app = make();
  app->newGamesListFromServer(games(20));
  View& view = app->view();
  view.show(*stage);
  EXPECT_EQ(view.stripOffset(), 384);
  // 200 moves of 32 ask for 6400 units, far more than the list has, so the offset must stop at its
  // end. A positive move lowers the offset, here from 384 down to -1333, a travel of 1717.
  for (int i = 0; i < 200; ++i) view.move(32);
  EXPECT_EQ(view.stripOffset(), -1333);
  EXPECT_EQ(view.rows().size(), 11u);
  // The last row shows the last game.
  int shownLast = -1;
  // Rows are reused, so their order in the list says nothing about what they show; the largest
  // index among the visible, filled rows is what counts.
  for (const auto& row : view.rows())
    if (row->clip->visible() && row->gl) shownLast = std::max(shownLast, row->inx);
  EXPECT_EQ(shownLast, 19);
  // The buttons are brought in line with the scroll position here, so their visibility is read
  // after this call.
  view.update();
  EXPECT_FALSE(view.skin()->getChildByName("btnDown")->visible());
  EXPECT_TRUE(view.skin()->getChildByName("btnUp")->visible());
  for (int i = 0; i < 200; ++i) view.move(-32);
  EXPECT_EQ(view.stripOffset(), 384);
  EXPECT_EQ(view.topIndex(), 0);
}

TEST_F(Catalogue, AThousandGamesUseTheSameElevenRows) {
  auto app = make();
  app->newGamesListFromServer(games(1000));
  View& view = app->view();
  view.show(*stage);
  // 4000 moves of 36 ask for 144000 units, enough to reach the last entry, number 999, while the
  // strip still has only its eleven rows.
  for (int i = 0; i < 4000; ++i) view.move(36);
  EXPECT_EQ(view.rows().size(), 11u);
  EXPECT_EQ(std::static_pointer_cast<runtime::DisplayObjectContainer>(view.strip())->numChildren(), 11);
  std::set<int> shown;
  for (const auto& row : view.rows())
    if (row->gl) shown.insert(row->inx);
  EXPECT_EQ(*shown.rbegin(), 999);
}

TEST_F(Catalogue, FewGamesNeitherScrollNorShowTheButtons) {
  auto app = make();
  app->newGamesListFromServer(games(5));
  View& view = app->view();
  view.show(*stage);
  // Five games fit the view, so even a large move leaves the offset at its start.
  view.move(300);
  EXPECT_EQ(view.stripOffset(), 384);
  EXPECT_FALSE(view.skin()->getChildByName("btnUp")->visible());
  EXPECT_FALSE(view.skin()->getChildByName("btnDown")->visible());
}

TEST_F(Catalogue, ADragOfMoreThanThreeUnitsIsAScrollAndNotATap) {
  auto app = make();
  app->newGamesListFromServer(games(12));
  View& view = app->view();
  view.show(*stage);
  auto row = view.rows()[1]->clip;
  const runtime::Point at = row->localToGlobal({300, 64});
  stage->pointerDown(0, at);
  frames(1);
  // The pointer goes up 20 units in each of three frames, 60 in all, well over the limit of three,
  // so the release must not count as a tap.
  for (int k = 1; k <= 3; ++k) {
    stage->pointerMove(0, {at.x, at.y - 20 * k});
    frames(1);
  }
  stage->pointerUp(0, {at.x, at.y - 60});
  EXPECT_TRUE(clicked.empty());
  // The strip's first move from its start only sets its recycling shift; then it follows.
  const double released = view.stripOffset();
  EXPECT_LT(released, 384);
  frames(1);
  const double fling = view.stripOffset();
  EXPECT_LT(fling, released);  // the fling glides on, slowing
  frames(1);
  EXPECT_LT(view.stripOffset(), fling);
  // Both differences are negative, so greater means a shorter step: the second frame of the glide
  // covers less than the first.
  EXPECT_GT(view.stripOffset() - fling, fling - released);

  // A still press and release on a row taps it.
  frames(100);
  // The glide has had 100 frames to die away, so the press lands on a list at rest. The row is
  // picked only now and the tap is checked against its own entry, because scrolling may have given
  // it another one.
  const auto& target = view.rows()[2];
  const runtime::Point p = target->clip->localToGlobal({300, 64});
  stage->pointerDown(0, p);
  frames(1);
  stage->pointerUp(0, p);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], target->gl->key());
}

TEST_F(Catalogue, AHeldScrollButtonMovesThirtyTwoUnitsAFrame) {
  auto app = make();
  app->newGamesListFromServer(games(30));
  View& view = app->view();
  view.show(*stage);
  frames(1);
  auto down = view.skin()->getChildByName("btnDown");
  const runtime::Rect b = down->getBounds(stage.get());
  // The pointer stays down over several frames with no further events, so the movement comes from
  // the frames themselves.
  stage->pointerDown(0, {b.x + b.width / 2, b.y + b.height / 2});
  frames(1);  // the first move from the start only sets the recycling shift
  EXPECT_EQ(view.stripOffset(), 384);
  frames(1);
  EXPECT_EQ(view.stripOffset(), 384 - 32);
  frames(1);
  EXPECT_EQ(view.stripOffset(), 384 - 64);
  stage->pointerUp(0, {b.x + b.width / 2, b.y + b.height / 2});
  frames(1);
  EXPECT_EQ(view.stripOffset(), 384 - 64 - 29);  // let go: it glides on, 36 x 0.9 x 0.9
}

TEST_F(Catalogue, TheCacheShowsTheListAgainAndNewIconStampsAreFetchedAgain) {
  {
    auto app = make();
    EXPECT_FALSE(Quorvel::moreGamesEnable);
    EXPECT_TRUE(app->viewList().empty());
    app->newGamesListFromServer(games(3));
    // No icon file yet: every entry waits for its download, the first 30 frames.
    EXPECT_EQ(app->queueLength(), 3u);
    EXPECT_EQ(app->getGameInfo(0)->icon_load_timer, 30);
    EXPECT_EQ(app->getGameInfo(1)->icon_load_timer, 45);
  }
  std::string list;
  CacheWriter::instance().flush();
  ASSERT_TRUE(platform::decodeUtfString(
      platformtest::fileBytes(file("cache/quorvelmoreApps/list_key.jsn")).value_or(""), list));
  EXPECT_EQ(list, "10_500,11_501,12_502");
  // As a download would leave them: the entry and its icon on disk.
  auto save = [&](int i, const std::string& stamp) {
    GameInfo g(games(3, stamp).games[static_cast<std::size_t>(i)]);
    const std::string folder =
        file("cache/quorvelmoreApps/" + std::to_string(g.campaign_id) + "/" + std::to_string(g.id_game));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::writeUtfStringFile(folder + "/info.jsn", g.toJson().dump()));
  };
  save(0, "1");
  save(1, "1");
  restart();
  auto app = make();
  EXPECT_TRUE(Quorvel::moreGamesEnable);
  EXPECT_EQ(app->viewList(), (std::vector<std::string>{"10_500", "11_501"}));  // 12_502 had no info file
  // Without an icon file both go to the queue; a grown stamp replaces the entry.
  EXPECT_EQ(app->queueLength(), 2u);
  CatalogueAnswer next = games(2, "2");
  next.games[1].icon_last_update = "1";
  next.games[1].title = "Renamed";
  app->newGamesListFromServer(next);
  EXPECT_EQ(app->getGameInfo(0)->icon_last_update, "2");
  EXPECT_EQ(app->getGameInfo(1)->title, "Game 1");  // a changed title alone is not taken
}

TEST_F(Catalogue, TheCacheAnEarlierVersionKeptInTheDocumentsFolderIsTakenOnce) {
  // As an earlier version left it: the list, both entries, one icon.
  const std::string old = file("Documents/quorvelmoreApps/");
  auto put = [&](const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(old + relative).parent_path());
    ASSERT_TRUE(platform::writeUtfStringFile(old + relative, text));
  };
  put("list_key.jsn", "10_500,11_501");
  for (int i = 0; i < 2; ++i) {
    GameInfo g(games(2).games[static_cast<std::size_t>(i)]);
    g.icon_loaded = true;
    put(std::to_string(g.campaign_id) + "/" + std::to_string(g.id_game) + "/info.jsn", g.toJson().dump());
  }
  std::filesystem::create_directories(old + "10/500");
  ASSERT_TRUE(platform::writeBytesAtomic(old + "10/500/ico.ibm", "not really a picture"));
  const auto listBefore = platformtest::fileBytes(old + "list_key.jsn");
  {
    auto app = make();
    EXPECT_EQ(app->viewList(), (std::vector<std::string>{"10_500", "11_501"}));
  }
  CacheWriter::instance().flush();
  EXPECT_EQ(platformtest::fileBytes(file("cache/quorvelmoreApps/list_key.jsn")), listBefore);
  EXPECT_EQ(platformtest::fileBytes(file("cache/quorvelmoreApps/10/500/ico.ibm")), "not really a picture");
  EXPECT_TRUE(std::filesystem::exists(file("cache/quorvelmoreApps/11/501/info.jsn")));
  EXPECT_EQ(platformtest::fileBytes(old + "list_key.jsn"), listBefore);  // the old place is left as it was

  // Later runs leave the old place alone, whatever it holds.
  std::filesystem::remove_all(file("cache"));
  restart();
  auto again = make();
  EXPECT_TRUE(again->viewList().empty());
}

TEST_F(Catalogue, AGameTheServerDropsStaysUntilTheEndOfTheRun) {
  auto app = make();
  app->newGamesListFromServer(games(3));
  CatalogueAnswer fewer = games(3);
  fewer.games.erase(fewer.games.begin());
  fewer.total = 2;
  app->newGamesListFromServer(fewer);
  EXPECT_EQ(app->viewList(), (std::vector<std::string>{"10_500", "11_501", "12_502"}));
  std::string list;
  CacheWriter::instance().flush();
  ASSERT_TRUE(platform::decodeUtfString(
      platformtest::fileBytes(file("cache/quorvelmoreApps/list_key.jsn")).value_or(""), list));
  EXPECT_EQ(list, "11_501,12_502");
}

// A studio's worth of games: the rows are drawn as they scroll into view, only the games
// about to show wait for an icon, and the list file keeps what it can hold.
TEST_F(Catalogue, TenThousandGamesQueueOnlyTheIconsAboutToShowAndTheListFileKeepsWhatFits) {
  auto app = make();
  app->newGamesListFromServer(games(10000));
  EXPECT_EQ(app->viewList().size(), 10000u);
  EXPECT_EQ(app->queueLength(), MoreGamesApp::kAboutToShow);
  EXPECT_EQ(app->getGameInfo(200)->icon_load_timer, 0) << "a game far down the list waits for nothing";
  View& view = app->view();
  view.show(*stage);
  for (int i = 0; i < 300; ++i) {
    view.move(36);
    frames(1);
  }
  EXPECT_LE(app->queueLength(), MoreGamesApp::kAboutToShow);
  int lowest = 10000;
  for (const auto& row : view.rows()) lowest = std::min(lowest, row->inx);
  EXPECT_GT(lowest, 50);
  EXPECT_GT(app->getGameInfo(static_cast<std::size_t>(lowest))->icon_load_timer, 0) << "a row shown waits for its icon";

  CacheWriter::instance().flush();
  std::string list;
  ASSERT_TRUE(platform::decodeUtfString(
      platformtest::fileBytes(file("cache/quorvelmoreApps/list_key.jsn")).value_or(""), list));
  EXPECT_EQ(cachedListKeys(list).size(), kMaxCachedEntries);
  EXPECT_EQ(list.substr(0, 14), "10_500,11_501,");
  EXPECT_EQ(trace.count("[Quorvel] catalogue cache: the list file keeps the first 2000 of 10000 games"), 1);
}

// A picture that never arrives (no network) is tried three times, with growing waits,
// and then no more in this run.
TEST_F(Catalogue, AnIconThatFailsIsTriedThreeTimesAndThenLeftForTheNextRun) {
  auto app = make();
  app->newGamesListFromServer(games(2));
  frames(60 * 24);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(app->getGameInfo(i)->icon_load_try, MoreGamesApp::kMaxIconAttempts);
  EXPECT_EQ(app->queueLength(), 0u);
  frames(60 * 24);
  EXPECT_EQ(app->getGameInfo(0)->icon_load_try, MoreGamesApp::kMaxIconAttempts);
}

// Icons on disk for more games than the pictures' budget holds: the icons about to show
// are there, those scrolled far out of view go back to disk, and come again when shown.
TEST_F(Catalogue, IconsOffTheScreenAreLetGoWithinTheBudgetAndComeBackFromDisk) {
  PromoPictures::instance().reset();
  const int n = 100;
  auto png = [](int side) {
    auto bitmap = std::make_shared<runtime::BitmapData>(side, side, false, 0xFF3366CC);
    std::string bytes;
    EXPECT_TRUE(platform::encodePng(*bitmap, bytes));
    return bytes;
  };
  // The first larger than it is ever shown; the others (1.3 MiB each once decoded) just so.
  const std::string large = png(800), fitting = png(580);
  const CatalogueAnswer list = games(n);
  for (const auto& g : list.games) {
    const std::string folder =
        file("cache/quorvelmoreApps/" + std::to_string(g.campaign_id) + "/" + std::to_string(g.id_game));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::writeBytesAtomic(folder + "/ico.ibm", g.campaign_id == 10 ? large : fitting));
  }
  auto app = make();
  app->newGamesListFromServer(list);
  View& view = app->view();
  view.show(*stage);
  frames(2);
  ASSERT_TRUE(app->getGameInfo(0)->icon_bmp);
  // Held at twice the largest size it shows at (on a house ad's card), not the file's 800.
  EXPECT_EQ(app->getGameInfo(0)->icon_bmp->width(),
            static_cast<int>(std::ceil(platform::HouseAds::kLargestPicture * PromoPictures::kPixelsPerUnit)));
  for (int i = 0; i < 400; ++i) {
    view.move(36);
    frames(1);
    // The budget, or the icons about to show when they alone pass it.
    ASSERT_LE(PromoPictures::instance().bytes(),
              std::max<std::size_t>(PromoPictures::kBudgetBytes, MoreGamesApp::kAboutToShow * 580 * 580 * 4));
  }
  for (const auto& row : view.rows()) {
    if (row->gl && row->clip->visible()) {
      EXPECT_TRUE(row->gl->icon_bmp) << row->inx;
    }
  }
  EXPECT_FALSE(app->getGameInfo(0)->icon_bmp) << "let go, far out of view";
  EXPECT_TRUE(app->getGameInfo(0)->icon_loaded) << "still on disk";
  EXPECT_EQ(app->queueLength(), 0u) << "nothing is downloaded";
  for (int i = 0; i < 400; ++i) view.move(-36);
  frames(2);
  EXPECT_TRUE(app->getGameInfo(0)->icon_bmp) << "back from disk";
  PromoPictures::instance().reset();
}

TEST_F(Catalogue, ADamagedOrUnwritableCacheIsReportedOnceAndNothingLeavesItsFolder) {
  const std::string cache = file("cache/quorvelmoreApps");
  auto utf = [&](const std::string& relative, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(cache + "/" + relative).parent_path());
    ASSERT_TRUE(platform::writeUtfStringFile(cache + "/" + relative, text));
  };
  GameInfo other(games(3).games[0]);
  utf("list_key.jsn", "10_500,11_501,12_502");
  utf("10/500/info.jsn", "{\"campaign_id\":");    // cut
  utf("12/502/info.jsn", other.toJson().dump());  // another entry's
  platformtest::TempFolder outside;               // 11/ leads out of the folder
  std::filesystem::create_directories(outside.path() + "/501");
  ASSERT_TRUE(
      platform::writeUtfStringFile(outside.path() + "/501/info.jsn", GameInfo(games(3).games[1]).toJson().dump()));
  std::filesystem::create_symlink(outside.path(), cache + "/11");
  // What writes killed in an earlier run left behind.
  utf("list_key.jsn.Zz9Zz9", "half");
  utf("10/500/info.jsn.AbCdEf", "half");
  utf("12/502/ico.ibm.q1w2e3", "half");

  auto app = make();
  EXPECT_TRUE(app->viewList().empty());
  EXPECT_EQ(trace.count("[Quorvel] the catalogue's cache is damaged"), 1);
  EXPECT_EQ(trace.count("[files] refused " + cache + "/11/501/info.jsn: the way passes through"), 1);
  for (const char* left : {"list_key.jsn.Zz9Zz9", "10/500/info.jsn.AbCdEf", "12/502/ico.ibm.q1w2e3"})
    EXPECT_FALSE(std::filesystem::exists(cache + "/" + left)) << left;

  // The cache folder cannot be made (a file holds its place): each write fails, one report.
  std::filesystem::remove_all(file("cache"));
  std::ofstream(file("cache")) << "not a folder";
  app->newGamesListFromServer(games(2));
  app->newGamesListFromServer(games(3));
  CacheWriter::instance().flush();
  frames(1);
  EXPECT_EQ(trace.count("[Quorvel] the catalogue's cache cannot be written, going on from memory: "), 1);
  EXPECT_EQ(app->viewList().size(), 3u) << "the catalogue goes on from memory";
  EXPECT_EQ(std::vector<std::string>{"501"}, platform::listFolder(outside.path()));
  EXPECT_EQ(platform::listFolder(outside.path() + "/501"), std::vector<std::string>{"info.jsn"});
}

TEST_F(Catalogue, CachedFilesFromOutsideAreCheckedBeforeUse) {
  // A key is two whole numbers joined by an underscore. Empty parts, letters and a missing half
  // are dropped without losing the keys around them, and a minus sign is accepted.
  EXPECT_EQ(cachedListKeys("1_2,,x_3,4_,5_6,-7_8"), (std::vector<std::string>{"1_2", "5_6", "-7_8"}));
  GameInfo g;
  // The ids inside the file must give the key it was asked for under: 1 and 2 match 1_2, while 1
  // and 3 do not. Text that is not an object, or is cut short, is refused as well.
  EXPECT_TRUE(readCachedEntry(R"({"campaign_id":1,"id_game":2,"title":"A","icon_loaded":true})", "1_2", g));
  EXPECT_TRUE(g.icon_loaded);
  EXPECT_FALSE(readCachedEntry(R"({"campaign_id":1,"id_game":3})", "1_2", g));  // another entry's file
  EXPECT_FALSE(readCachedEntry("[1,2]", "1_2", g));
  EXPECT_FALSE(readCachedEntry("{\"campaign_id\":", "1_2", g));
  // The cases agree with comparing the leading numbers: 3 is over the 2 of 2x, and 1a counts as 1,
  // so it is not newer than 1, as it would be in a plain text comparison.
  EXPECT_TRUE(GameInfo::newer("20261202", "20261201"));
  EXPECT_FALSE(GameInfo::newer("2026", "20261"));
  EXPECT_TRUE(GameInfo::newer("3", "2x"));
  EXPECT_FALSE(GameInfo::newer("1a", "1"));
}

}  // namespace
}  // namespace game::promotest
