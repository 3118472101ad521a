#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/window/impl/Window.h"
#include "platform/window/impl/WindowLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/events/Event.h"
#include "runtime/input/Application.h"
#include "runtime/render/Renderer.h"

namespace {

class WindowLoopBackends : public ::testing::TestWithParam<platform::WindowBackend> {};

// The whole window path on SDL's dummy video driver, through each backend: frames run on
// the real clock, the stage is drawn, stretched over a window of another shape, read
// back, and the loop ends when the game exits.
TEST_P(WindowLoopBackends, ShowsTheStageStretchedAndEndsWhenTheGameExits) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  runtime::Application::instance().resetForTest();
  auto stage = std::make_shared<runtime::Stage>(1024, 680, 60);
  auto halves = std::make_shared<runtime::Sprite>();
  halves->graphics().beginFill(0xFF0000);
  halves->graphics().drawRect(0, 0, 512, 680);
  halves->graphics().beginFill(0x0000FF);
  halves->graphics().drawRect(512, 0, 512, 680);
  halves->graphics().endFill();
  stage->addChild(halves);
  int frames = 0;
  runtime::lifelong(halves->on(runtime::Event::ENTER_FRAME, [&](runtime::Event&) {
    if (++frames == 4) runtime::Application::instance().exit();
  }));
  runtime::Runtime::instance().init(stage, false);

  const auto shot =
      std::filesystem::temp_directory_path() / ("carwash-window-loop-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(shot);
  platform::WindowOptions options;
  options.width = 300;
  options.height = 90;
  options.shotFile = shot.string();
  options.shotAfterFrames = 2;
  options.backend = GetParam();
  EXPECT_EQ(platform::runWindow(stage, options), 0);
  EXPECT_EQ(frames, 4);
  runtime::Application::instance().resetForTest();

  cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << "no window shot at " << shot;
  EXPECT_EQ(cairo_image_surface_get_width(image), 300);
  EXPECT_EQ(cairo_image_surface_get_height(image), 90);
  cairo_surface_flush(image);
  auto pixel = [&](int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
  };
  // Each half of the stage fills its half of the wide window, top to bottom.
  EXPECT_EQ(pixel(10, 5), 0xFF0000u);
  EXPECT_EQ(pixel(140, 85), 0xFF0000u);
  EXPECT_EQ(pixel(160, 5), 0x0000FFu);
  EXPECT_EQ(pixel(290, 85), 0x0000FFu);
  cairo_surface_destroy(image);
  std::filesystem::remove(shot);
}

INSTANTIATE_TEST_SUITE_P(Both, WindowLoopBackends,
                         ::testing::Values(platform::WindowBackend::Texture, platform::WindowBackend::Surface),
                         [](const auto& p) { return std::string(platform::backendName(p.param)); });

// A frame in which nothing changed sends nothing; a small change sends only its region,
// and an expose sends the whole frame again.
TEST_P(WindowLoopBackends, SendsOnlyWhatChanged) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    runtime::Stage stage(1024, 680, 60);
    auto dot = std::make_shared<runtime::Sprite>();
    dot->graphics().beginFill(0x00AA00);
    dot->graphics().drawRect(0, 0, 20, 20);
    dot->graphics().endFill();
    stage.addChild(dot);
    platform::Window window;
    ASSERT_TRUE(window.open("test", 1024, 680, GetParam()));
    window.present(stage);
    EXPECT_TRUE(window.lastPresent().shown);
    window.present(stage);
    EXPECT_FALSE(window.lastPresent().shown);
    dot->setX(100);
    window.present(stage);
    EXPECT_TRUE(window.lastPresent().shown);
    EXPECT_GT(window.lastPresent().damagedPixels, 0);
    EXPECT_LT(window.lastPresent().damagedPixels, 1024 * 680 / 100);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    window.handle(exposed);
    window.present(stage);
    EXPECT_TRUE(window.lastPresent().shown);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A frame of the window's size is drawn straight into the window's own pixels: after
// frames that redrew only a part, and after a resize that replaced those pixels, the
// window shows what a fresh drawing of the stage shows.
TEST_P(WindowLoopBackends, ShowsAFreshDrawingAfterPartialFramesAndAResize) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    runtime::Stage stage(1024, 680, 60);
    auto dot = std::make_shared<runtime::Sprite>();
    dot->graphics().beginFill(0x00AA00);
    dot->graphics().drawCircle(30, 30, 30);
    dot->graphics().endFill();
    stage.addChild(dot);
    platform::Window window;
    ASSERT_TRUE(window.open("test", 1024, 680, GetParam()));
    const auto shot =
        std::filesystem::temp_directory_path() / ("carwash-window-fresh-" + std::to_string(getpid()) + ".png");
    // Pixels of the window off a fresh drawing by more than 2 in a colour channel.
    auto offFromFresh = [&](double scale) {
      EXPECT_TRUE(window.saveScreenshot(shot.string()));
      cairo_surface_t* seen = cairo_image_surface_create_from_png(shot.c_str());
      cairo_surface_t* fresh = runtime::renderToImage(stage, scale);
      long off = -1;
      if (cairo_surface_status(seen) == CAIRO_STATUS_SUCCESS &&
          cairo_image_surface_get_width(seen) == cairo_image_surface_get_width(fresh) &&
          cairo_image_surface_get_height(seen) == cairo_image_surface_get_height(fresh)) {
        off = 0;
        for (int y = 0; y < cairo_image_surface_get_height(seen); ++y) {
          auto row = [&](cairo_surface_t* s) {
            return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) +
                                                          y * cairo_image_surface_get_stride(s));
          };
          for (int x = 0; x < cairo_image_surface_get_width(seen); ++x) {
            for (int shift : {0, 8, 16}) {
              if (std::abs(static_cast<int>((row(seen)[x] >> shift) & 0xFF) -
                           static_cast<int>((row(fresh)[x] >> shift) & 0xFF)) > 2) {
                ++off;
                break;
              }
            }
          }
        }
      }
      cairo_surface_destroy(seen);
      cairo_surface_destroy(fresh);
      std::filesystem::remove(shot);
      return off;
    };
    window.present(stage);
    for (double x : {100.0, 240.5, 600.0}) {
      dot->setX(x);
      window.present(stage);
    }
    EXPECT_EQ(offFromFresh(1.0), 0);
    SDL_SetWindowSize(window.sdlWindow(), 512, 340);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    window.handle(resized);
    window.present(stage);
    dot->setY(200);
    window.present(stage);
    EXPECT_EQ(window.internalScale(), 0.5);
    EXPECT_EQ(offFromFresh(0.5), 0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
