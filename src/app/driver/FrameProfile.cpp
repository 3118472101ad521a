/*
 * Measures a headless run by presenting its frames in a real window and writing a tab-separated
 * row for each, followed by a summary. The static open creates the file, the video subsystem and
 * the window; then the caller alternates marks and frames, and finish adds the per-mark figures
 * and a check for stale pixels. The rows are also kept in memory, because medians and percentiles
 * need all of them at the end. The profile keeps a pointer to the last stage it was given, so that
 * stage must outlive finish, which the destructor calls if nobody did.
 */
#include "app/driver/FrameProfile.h"

#include <cairo.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/render/RasterCache.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Writes the instruction counts gathered since the last dump under this label and starts counting
// from zero again.
#define CARWASH_CALLGRIND_DUMP(label) CALLGRIND_DUMP_STATS_AT(label)
#else
// Without the valgrind header the macro expands to nothing and its label is not even evaluated.
#define CARWASH_CALLGRIND_DUMP(label)
#endif

namespace app::driver {

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

// Set during static initialization, so the fallback below counts from shortly after the start of
// the process, not from the first call.
const auto g_firstSeen = std::chrono::steady_clock::now();

}  // namespace

double msSinceProcessStart() {
#ifdef __linux__
  // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
  std::ifstream in("/proc/self/stat");
  std::string all;
  std::getline(in, all);
  // Field 2 is the program's name in parentheses and may itself contain spaces or parentheses, so
  // fields are counted from the last ')'. Skipping it and the space after it makes the first word
  // read field 3.
  auto close = all.rfind(')');
  timespec boot{};
  if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
    std::istringstream fields(all.substr(close + 2));
    std::string f;
    for (int i = 3; i <= 22 && fields >> f; ++i) {
      if (i == 22) {
        const double ticks = std::stod(f);
        // The start is in ticks since boot, hence the boot-time clock above: 5000 ticks at 100 a
        // second are 50000 ms, and a clock at 50.25 s then gives 250 ms.
        const double startMs = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        return static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6 - startMs;
      }
    }
  }
#endif
  return msSince(g_firstSeen);
}

double peakResidentMiB() {
#ifdef __linux__
  // The high-water mark of this program's own memory (getrusage would also count what a
  // parent held before starting it).
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The kernel gives this in kB, and stod skips the blanks before the number and stops at the
    // unit: 204800 kB gives 200.
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
#endif
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::unique_ptr<FrameProfile> FrameProfile::open(const Config& config, std::string& error) {
  // From here each early return destroys the half-built profile, and its destructor releases just
  // what was reached.
  std::unique_ptr<FrameProfile> p(new FrameProfile(config));
  p->m_out = std::fopen(config.file.c_str(), "w");
  if (!p->m_out) {
    error = "cannot write the frame profile " + config.file;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the frame profile needs a video driver: ") + SDL_GetError();
    return nullptr;
  }
  // Set only after SDL has started, so the destructor's quit is matched by a successful init.
  p->m_videoStarted = true;
  p->m_window = std::make_unique<platform::Window>();
  if (platform::Status s = p->m_window->open("carwash profile", config.width, config.height, config.backend); !s) {
    error = s.error;
    return nullptr;
  }
  std::fprintf(p->m_out, "# frame profile: %s backend, window %dx%d, video driver %s\n",
               platform::backendName(config.backend), config.width, config.height, SDL_GetCurrentVideoDriver());
  std::fprintf(p->m_out,
               "frame\tmark\tlogic_ms\tdraw_ms\tshow_ms\tdamaged_px\tdamaged_share\tfloor_ms\tahead_ms\tmade_px\t"
               "resampled_px\n");
  return p;
}

// The order matters: finish still needs the file and the window, and the window must go before the
// video subsystem it lives in. Left to the members' own destruction, it would go after
// SDL_QuitSubSystem.
FrameProfile::~FrameProfile() {
  finish();
  if (m_out) std::fclose(m_out);
  m_floor.reset();
  m_window.reset();
  if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void FrameProfile::frame(const runtime::Stage& stage, double logicMs) {
  m_stage = &stage;
  Row row;
  row.mark = m_mark;
  row.logic = logicMs;
  // Presenting comes first; the timings, damage and pixel counts read below are those of this
  // call.
  m_window->present(stage);
  const auto& shown = m_window->lastPresent();
  row.draw = shown.drawMs;
  row.show = shown.showMs;
  row.damaged = shown.damagedPixels;
  row.made = m_window->lastFrameStats().madePixels;
  row.resampled = m_window->lastFrameStats().resampledPixels;
  // A negative value means not yet taken, so only the first frame that really reached the window
  // sets the startup time.
  if (m_startupMs < 0 && shown.shown) m_startupMs = msSinceProcessStart();
  // The floor: the same frame's pictures composited raw at the window's scale.
  cairo_surface_t* image = m_window->frameImage();
  // The floor of the frames that redrew something (the ones the figures compare).
  if (image && m_config.floor && row.damaged > 0) {
    const double scale = m_window->internalScale();
    // The floor is kept between frames and made anew when the window's scale changes, since it is
    // built for one scale.
    if (!m_floor || scale != m_floorScale) {
      m_floor = std::make_unique<runtime::PixmanFloor>(scale, cairo_image_surface_get_width(image),
                                                       cairo_image_surface_get_height(image));
      m_floorScale = scale;
    }
    // Prepared before the clock starts, so the floor's time covers the compositing alone.
    m_floor->prepare(stage);
    auto t0 = std::chrono::steady_clock::now();
    m_floor->drawFrame(m_window->lastDamage());
    row.floor = msSince(t0);
  }
  m_cachePeak = std::max(m_cachePeak, runtime::RasterCache::shared().stats().bytes);
  // Drawing ahead runs in the frame's spare time, after it is shown: measured apart.
  row.ahead = m_window->prepareAhead(stage);
  // Widened before multiplying so the product is not computed in int; 1 stands in when there is no
  // image, to keep the share's division valid.
  long long all =
      image ? static_cast<long long>(cairo_image_surface_get_width(image)) * cairo_image_surface_get_height(image) : 1;
  std::fprintf(m_out, "%zu\t%s\t%.3f\t%.3f\t%.3f\t%lld\t%.4f\t%.3f\t%.3f\t%llu\t%llu\n", m_rows.size() + 1,
               row.mark.c_str(), row.logic, row.draw, row.show, row.damaged,
               static_cast<double>(row.damaged) / static_cast<double>(all), row.floor, row.ahead, row.made,
               row.resampled);
  m_rows.push_back(std::move(row));
}

void FrameProfile::mark(const std::string& name) {
  // Under callgrind, each mark's instructions are a dump of their own.
  CARWASH_CALLGRIND_DUMP(("mark " + m_mark).c_str());
  // Changed only after the dump, so the instructions counted so far are filed under the old mark.
  m_mark = name;
}

// Does its work once, so an explicit call followed by the destructor writes one summary. It also
// runs after a failed open that got as far as the file.
void FrameProfile::finish() {
  if (m_finished || !m_out) return;
  m_finished = true;
  CARWASH_CALLGRIND_DUMP(("mark " + m_mark).c_str());
  writeSummary();
  writeStaleCheck();
  std::fflush(m_out);
}

void FrameProfile::writeSummary() {
  // Per mark, in the order first seen; moving frames are those that redrew something.
  std::vector<std::string> order;
  // Holds pointers into m_rows, which is safe because no row is added while the summary is
  // written. The map sorts by name, hence the separate order list.
  std::map<std::string, std::vector<const Row*>> byMark;
  for (const Row& r : m_rows) {
    if (!byMark.count(r.mark)) order.push_back(r.mark);
    byMark[r.mark].push_back(&r);
  }
  std::fprintf(m_out,
               "# summary\tmark\tframes\tmoving\tdraw_med\tdraw_p95\tfloor_med\tratio_med\tratio_p95\t"
               "moving_frame_med\tquiet_frame_med\tquiet_share\n");
  for (const std::string& mark : order) {
    std::vector<double> draw, floor, ratio, movingFrame, quietFrame;
    for (const Row* r : byMark[mark]) {
      // The event thread's whole work of the frame: logic, drawing, showing, drawing ahead.
      const double work = r->logic + r->draw + r->show + r->ahead;
      if (r->damaged > 0) {
        draw.push_back(r->draw);
        floor.push_back(r->floor);
        // Frames without a floor time are left out, which avoids a division by zero. The ratio
        // figures are taken over the per-frame ratios, not from the two medians.
        if (r->floor > 0) ratio.push_back(r->draw / r->floor);
        movingFrame.push_back(work);
      } else {
        quietFrame.push_back(work);
      }
    }
    const double m = median(movingFrame), q = median(quietFrame);
    // The last column is the quiet median over the moving one: 0.5 ms against 4 ms gives 0.125. It
    // is 0 when either kind of frame is absent.
    std::fprintf(m_out, "# summary\t%s\t%zu\t%zu\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.4f\t%.4f\n", mark.c_str(),
                 byMark[mark].size(), draw.size(), median(draw), percentile(draw, 0.95), median(floor), median(ratio),
                 percentile(ratio, 0.95), m, q, m > 0 && !quietFrame.empty() ? q / m : 0.0);
  }
  // Stays at -1 when no frame was shown.
  std::fprintf(m_out, "# startup_ms\t%.1f\n", m_startupMs);
  std::fprintf(m_out, "# peak_rss_mib\t%.1f\n", peakResidentMiB());
  std::fprintf(m_out, "# raster_cache_peak_mib\t%.1f\t(budget %.1f)\n", static_cast<double>(m_cachePeak) / (1 << 20),
               static_cast<double>(runtime::RasterCache::shared().budget()) / (1 << 20));
}

void FrameProfile::writeStaleCheck() {
  // The stage is tested first: it is set only by frame, which needs the window, so a profile whose
  // window was never made stops here without touching it.
  if (!m_stage || !m_window->frameImage()) return;
  // Two more frames without logic: everything comes to rest, as a fresh drawing has it.
  m_window->present(*m_stage);
  m_window->present(*m_stage);
  // Pixels of the last frame that differ from a whole fresh drawing of the same tree.
  const long stale = runtime::stalePixels(m_window->frameImage(), *m_stage, m_window->internalScale());
  std::fprintf(m_out, "# stale_px\t%ld\n", stale);
}

}  // namespace app::driver
