// Frame-cost benchmark of the drawing engine on the game's screens and heaviest moments.
// Prints, per scene and scale, the median and 95th-percentile milliseconds of our frame
// beside the floor (raw pixman composites of the same pre-scaled pictures into the same
// damaged rectangles, drawn in the same run), and the median and 95th percentile of each
// frame's ratio to its floor. Figures only: nothing here passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <cairo.h>

#include "BarFit.h"
#include "BenchScenes.h"
#include "CatalogueScene.h"
#include "GameScenes.h"
#include "runtime/render/PixmanFloor.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/Renderer.h"

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
  double median = 0, p95 = 0;
};

Figures summarise(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
  };
  return {at(0.5), at(0.95)};
}

double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The baseline's version of the hit-test scene: the same points probed on the pictures.
void baselineHits(const bench::Scene& s, const runtime::PixmanFloor& base, int frame) {
  // The same seed and the same number of draws per probe as in hitTestScene, so the bubbles are
  // picked in the same sequence.
  std::mt19937 rng(static_cast<unsigned>(frame));
  std::uniform_int_distribution<std::size_t> pick(0, s.bubbles.size() - 1);
  std::uniform_real_distribution<double> off(-40, 40);
  int hits = 0;
  for (int t = 0; t < 300; ++t) {
    auto& b = s.bubbles[pick(rng)];
    double x = b->x() + off(rng), y = b->y() + off(rng);
    // Probes the drawing inside the clip, not the clip: the bubble's timeline places one drawing
    // on each frame, so it is child 0.
    hits += base.probe(*b->getChildAt(0), x, y) ? 1 : 0;
  }
  bench::keep(hits);
}

void run(const std::function<bench::Scene()>& make, double scale, int frames, const std::string& shot) {
  bench::Scene s = make();
  const int warm = 20;
  int w = static_cast<int>(std::lround(runtime::Stage::kDesignWidth * scale));
  int h = static_cast<int>(std::lround(runtime::Stage::kDesignHeight * scale));
  runtime::Renderer renderer;
  for (int f = 0; f < warm; ++f) {
    s.update(f);
    if (s.work) s.work(f);
    renderer.renderFrame(*s.stage, scale);
  }
  runtime::PixmanFloor base(scale, w, h);
  base.prepare(*s.stage);
  std::vector<double> ours, floor, ratio;
  double damaged = 0;
  for (int f = warm; f < warm + frames; ++f) {
    s.update(f);
    auto t0 = Clock::now();
    if (s.work) s.work(f);
    if (s.draws) renderer.renderFrame(*s.stage, scale);
    const double our = since(t0);
    damaged += renderer.lastStats().damagedFraction;
    // The floor puts the same frame's pictures, where they stand now, into the same
    // damaged rectangles; a frame that redrew nothing has no floor.
    if (s.draws && renderer.lastDamage().empty()) continue;
    if (s.draws) base.prepare(*s.stage);
    t0 = Clock::now();
    if (s.draws) base.drawFrame(renderer.lastDamage());
    else if (s.probes) baselineHits(s, base, f);
    const double fl = since(t0);
    ours.push_back(our);
    floor.push_back(fl);
    if (fl > 0 && (s.draws || s.probes)) ratio.push_back(our / fl);
  }
  Figures a = summarise(ours), b = summarise(floor), r = summarise(ratio);
  // At rest for two frames, moving nodes snap back to whole pixels as a fresh drawing has them.
  renderer.renderFrame(*s.stage, scale);
  renderer.renderFrame(*s.stage, scale);
  long stale = s.draws ? runtime::stalePixels(renderer.frame(), *s.stage, scale) : 0;
  std::printf("%-44s %4.1fx %8.2f %8.2f %9.2f %7.2f %7.2f %7.0f%% %6ld\n", s.name.c_str(), scale, a.median, a.p95,
              b.median, r.median, r.p95, s.draws ? 100.0 * damaged / frames : 0.0, stale);
  if (!shot.empty() && s.draws) cairo_surface_write_to_png(renderer.frame(), shot.c_str());
  std::fflush(stdout);
}

// Unlike summarise, accepts an empty list and gives 0, as every start-up run may have failed. With
// an even count it takes the upper of the two middle values.
double medianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The game's own screens, each a script of bench/scenes run by the game binary with a
// frame profile against the reference promotion server; every mark of a script is one row.
void runGameScenes(const std::string& only) {
  const bench::PromoServer server(CARWASH_BENCH_SERVER);
  if (!server.ok()) std::printf("(the promotion server did not start: the catalogue and the viewer stay empty)\n");
  const std::vector<std::string> extra = server.gameOptions();
  const std::vector<std::string> scripts = bench::sceneScripts(CARWASH_BENCH_SCENES);
  for (int scale : {1, 2}) {
    for (const std::string& script : scripts) {
      const std::string stem = std::filesystem::path(script).stem().string();
      if (!only.empty() && stem.find(only) == std::string::npos) continue;
      bench::GameProfile p =
          bench::profileGame(CARWASH_BENCH_GAME, script, 1024 * scale, 680 * scale, "surface", true, extra);
      if (!p.ok) {
        std::printf("%-44s %4dx  failed: %s\n", stem.c_str(), scale, p.error.c_str());
        continue;
      }
      for (const auto& m : p.marks) {
        if (m.mark == "-") continue;
        const std::string name = "screen: " + stem + " / " + m.mark;
        std::printf("%-44s %4.1fx %8.2f %8.2f %9.2f %7.2f %7.2f %7d  %6ld\n", name.c_str(), double(scale), m.drawMedian,
                    m.drawP95, m.floorMedian, m.ratioMedian, m.ratioP95, m.moving, p.stalePixels);
      }
      std::fflush(stdout);
    }
  }
  if (!only.empty() && std::string("window").find(only) == std::string::npos) return;
  // A quiet frame (nothing changed) against a moving one through each window backend: the
  // event thread's whole work of a frame (logic, drawing, showing, drawing ahead).
  std::printf(
      "\nwindow frames (logic + draw + show + ahead, ms): backend, scale, moving median, quiet median, "
      "quiet / moving\n");
  for (int scale : {1, 2}) {
    for (const char* backend : {"surface", "texture"}) {
      bench::GameProfile p =
          bench::profileGame(CARWASH_BENCH_GAME, std::string(CARWASH_BENCH_SCENES) + "/car_strip.txt", 1024 * scale,
                             680 * scale, backend, true, extra);
      for (const auto& m : p.marks) {
        if (m.mark != "strip") continue;
        std::printf("window %-8s %4dx %8.3f %8.4f %8.4f\n", backend, scale, m.movingFrame, m.quietFrame, m.quietShare);
      }
    }
  }
  // Start-up: process start to the first frame shown, the game in its window with its
  // sound device (as a player starts it), ten runs.
  for (int scale : {1, 2}) {
    std::vector<double> startup;
    std::vector<std::string> options = extra;
    options.insert(options.end(), {"--window-size", std::to_string(1024 * scale) + "x" + std::to_string(680 * scale)});
    std::string runs;
    for (int i = 0; i < 10; ++i) {
      const double ms = bench::coldStartMs(CARWASH_BENCH_GAME, options);
      if (ms < 0) continue;
      startup.push_back(ms);
      runs += " " + std::to_string(static_cast<int>(std::lround(ms)));
    }
    const double worst = startup.empty() ? 0 : *std::max_element(startup.begin(), startup.end());
    std::printf("\ncold start to the first frame shown, %dx: median %.0f ms, worst %.0f ms over %zu runs (%s )\n",
                scale, medianOf(startup), worst, startup.size(), runs.c_str());
  }
  // Peak memory through a whole play, drawn and shown as the window does (no floor).
  for (int scale : {1, 2}) {
    for (const char* backend : {"surface", "texture"}) {
      bench::GameProfile p =
          bench::profileGame(CARWASH_BENCH_GAME, CARWASH_BENCH_PLAY, 1024 * scale, 680 * scale, backend, false, extra);
      std::printf("peak memory, whole play, %s, %dx%d: %.0f MiB, raster cache at most %.0f MiB%s\n", backend,
                  1024 * scale, 680 * scale, p.peakMiB, p.cachePeakMiB, p.ok ? "" : (" (" + p.error + ")").c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 200;
  std::string only, shots;
  bool game = true, synthetic = true;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
      frames = static_cast<int>(std::clamp(std::strtol(argv[++i], nullptr, 10), 10L, 1000000L));
    else if (!std::strcmp(argv[i], "--game-only")) synthetic = false;
    else if (!std::strcmp(argv[i], "--no-game")) game = false;
    else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) only = argv[++i];
    else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc) shots = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--frames N] [--scene TEXT] [--shots DIR] [--game-only | --no-game]\n", argv[0]);
      return 2;
    }
  }
  std::vector<std::pair<std::string, std::function<bench::Scene()>>> scenes = {
      {"a300", [] { return bench::foamScene(300); }},        {"a1000", [] { return bench::foamScene(1000); }},
      {"a2000", [] { return bench::foamScene(2000); }},      {"b300", [] { return bench::quietFoamScene(300); }},
      {"b1000", [] { return bench::quietFoamScene(1000); }}, {"b2000", [] { return bench::quietFoamScene(2000); }},
      {"c300", [] { return bench::hitTestScene(300); }},     {"c2000", [] { return bench::hitTestScene(2000); }},
      {"d", [] { return bench::scrollingListScene(); }},     {"e", [] { return bench::textFitScene(); }},
      {"f", [] { return bench::textFitScene(false); }},      {"g12", [] { return bench::catalogueScene(12); }},
      {"g1000", [] { return bench::catalogueScene(1000); }},
  };
  std::printf(
      "%d frames per row of a scene; ms per frame; floor: raw pixman composites of the same pre-scaled "
      "pictures into the same damaged rectangles; ratio: of each frame to its floor (median, 95th percentile)\n",
      frames);
  std::printf("%-44s %5s %8s %8s %9s %7s %7s %8s %6s\n", "scene", "scale", "median", "p95", "floor med", "ratio",
              "r p95", "redrawn", "stale");
  for (double scale : {1.0, 2.0}) {
    if (!synthetic) break;
    for (auto& [key, make] : scenes) {
      if (!only.empty() && key.find(only) == std::string::npos) continue;
      std::string shot = shots.empty() ? std::string() : shots + "/" + key + "-x" + std::to_string(int(scale)) + ".png";
      run(make, scale, frames, shot);
    }
    runtime::RasterCache::shared().clear();
  }
  if (synthetic && (only.empty() || only == "bar")) bench::barFitFigures(frames);
  if (game) runGameScenes(only);
  return 0;
}
