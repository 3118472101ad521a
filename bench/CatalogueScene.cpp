#include "CatalogueScene.h"

#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/promo/MoreGamesApp.h"
#include "game/promo/View.h"
#include "platform/files/Paths.h"
#include "runtime/clips/ClipLibrary.h"

namespace bench {

namespace {

// The catalogue keeps its cache and the labels their language store in the data folder:
// one scratch folder for the bench's run, gone at its end (after the cache writer, made
// later, has written what it still held).
struct ScratchData {
  ScratchData() {
    std::string pattern = (std::filesystem::temp_directory_path() / "carwash-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
    platform::setDataDir(path);
  }
  ~ScratchData() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  ScratchData(const ScratchData&) = delete;
  ScratchData& operator=(const ScratchData&) = delete;
  std::string path;
};

runtime::BitmapDataPtr icon(int index) {
  static const char* const names[] = {"bubble_bath", "rocket_moon", "pizza_chef", "fire_truck",
                                      "dino_dig",    "choo_choo",   "bus_town",   "balloon_pop"};
  const std::string file = std::string(CARWASH_BENCH_ICONS) + "/" + names[index % 8] + ".png";
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return std::make_shared<runtime::BitmapData>(256, 256, false, 0xFF6EC6FF);
  }
  return std::make_shared<runtime::BitmapData>(s);
}

}  // namespace

Scene catalogueScene(int games) {
  auto& library = runtime::ClipLibrary::instance();
  if (!library.has("McMoreGamesAppSkin")) library.load(CARWASH_BENCH_ART);
  static const ScratchData scratch;
  // A key of its own for each scene, so that none starts from another's cached list.
  static int scenes = 0;
  const std::string key = "bench" + std::to_string(++scenes);
  auto app = std::make_shared<game::MoreGamesApp>(key, [](const game::GameInfo&) {});
  game::CatalogueAnswer answer;
  answer.total = games;
  for (int i = 0; i < games; ++i) {
    game::CatalogueGame g;
    g.campaign_id = 10 + i;
    g.id_game = 500 + i;
    g.title = "Little Game " + std::to_string(i + 1);
    g.icon_last_update = "1";
    g.market_url = "market://details?id=" + std::to_string(i);
    g.featured = i % 3 == 0;
    answer.games.push_back(g);
  }
  app->newGamesListFromServer(answer);
  // Every icon has come, one picture shared by the entries that show the same game.
  std::vector<runtime::BitmapDataPtr> icons;
  for (int i = 0; i < 8; ++i) icons.push_back(icon(i));
  for (int i = 0; i < games; ++i) {
    if (auto entry = app->getGameInfo(static_cast<std::size_t>(i))) {
      entry->icon_bmp = icons[static_cast<std::size_t>(i % 8)];
      entry->icon_loaded = true;
    }
  }
  app->view().redraw(app->viewList());
  auto stage = std::make_shared<runtime::Stage>();
  app->view().show(*stage);
  Scene s;
  s.name = "catalogue of " + std::to_string(games) + " games gliding";
  s.stage = stage;
  s.update = [app](int frame) { app->view().move((frame / 30) % 2 == 0 ? 24 : -24); };
  return s;
}

}  // namespace bench
