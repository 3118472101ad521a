// The carwash program: the game in a window, or headless from a script.
#include <csignal>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/DataDir.h"
#include "app/DemoScene.h"
#include "app/InstallPaths.h"
#include "app/Options.h"
#include "app/cli/OptionTable.h"
#include "app/driver/FrameProfile.h"
#include "app/driver/HeadlessDriver.h"
#include "app/driver/ScriptParser.h"
#include "app/icon/AppIcon.h"
#include "game/GameEntry.h"
#include "platform/adnetwork/impl/ScriptedInterstitialNetwork.h"
#include "platform/adnetwork/impl/UnsupportedInterstitialNetwork.h"
#include "platform/ads/impl/ScriptedAdService.h"
#include "platform/ads/impl/UnsupportedAdService.h"
#include "platform/audio/impl/MixerAudio.h"
#include "platform/audio/impl/SilentAudio.h"
#include "platform/device/Device.h"
#include "platform/devicecaps/DeviceCapabilities.h"
#include "platform/devicecaps/impl/DisplayCapabilities.h"
#include "platform/files/FileIo.h"
#include "platform/files/Paths.h"
#include "platform/identity/ExtensionBridge.h"
#include "platform/identity/impl/DeviceExtensions.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/impl/ThreadedImageDecoder.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/net/impl/OfflineHttp.h"
#include "platform/overlay/GrownUpWords.h"
#include "platform/print/impl/CupsPrinter.h"
#include "platform/print/impl/FolderPrinter.h"
#include "platform/print/impl/PrintChoice.h"
#include "platform/rating/impl/ScriptedRatingService.h"
#include "platform/rating/impl/UnsupportedRatingService.h"
#include "platform/settings/Settings.h"
#include "platform/url/impl/SystemUrlOpener.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "platform/window/impl/WindowLoop.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Random.h"
#include "runtime/core/Runtime.h"
#include "runtime/input/Application.h"
#include "runtime/text/Fonts.h"
#include "runtime/trace/Trace.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kOwnPagesAbove = 32 * 1024;  // bytes
constexpr unsigned kReloadArtKey = 116;    // F5
constexpr int kWindowIconSize = 128;
constexpr const char* kAppId = "com.studio.carwash";

// The settings, device and print layers take their options before the program's own,
// and leave one of theirs in the arguments only when its value is missing.
int settingWithoutValue(const std::vector<std::string>& args, std::size_t i, std::string& error) {
  for (const auto& group : app::cli::optionGroups()) {
    if (!group.takenFirst) continue;
    for (const auto& o : group.options) {
      if (!o.value.empty() && args[i] == o.names.front()) {
        error = "option " + args[i] + " needs a value";
        return -1;
      }
    }
  }
  return 0;
}

// A broken or missing library is reported by the library itself; the program goes on.
// Every drawing was checked when the game was built (carwash_artcheck), so start-up
// only looks for the files and parses each SVG when it is first drawn.
constexpr auto kStartArtCheck = runtime::ClipLibrary::ArtCheck::FilesOnly;

std::filesystem::path artManifest(const std::string& assetDir) {
  return std::filesystem::path(assetDir) / "art" / "library.json";
}

// Reads and checks the whole script before anything runs, so a typo on the last line
// is reported before a long run, not after.
bool loadScript(const std::string& path, app::driver::Script& script) {
  // Only a regular file of a sane size: a folder, a FIFO or /dev/zero is refused at once.
  constexpr std::size_t kMaxScriptBytes = 1 << 20;
  std::string text;
  if (platform::Status read = platform::readRegularFile(path, kMaxScriptBytes, text); !read) {
    std::cerr << "carwash: cannot read script: " << read.error << "\n";
    return false;
  }
  script = app::driver::parseScript(text);
  for (const auto& e : script.errors) {
    std::cerr << path << ":" << e.line << ": " << e.source << ": " << e.message << "\n";
  }
  return script.ok();
}

// The platform layers of this run, each chosen here and nowhere else: the device's own
// in a window; stand-ins of their own headless or where the command line asks for one.
// They live as long as main.
std::unique_ptr<platform::Http> chooseHttp(const app::Options& o) {
  if (o.offline) return std::make_unique<platform::OfflineHttp>();
  return std::make_unique<platform::CurlHttp>();
}

std::unique_ptr<platform::UrlOpener> chooseUrlOpener(const app::Options& o) {
  // A scripted run opens no browser; the address it would open is traced instead.
  if (o.headless) return std::make_unique<platform::TracingUrlOpener>();
  return std::make_unique<platform::SystemUrlOpener>();
}

std::unique_ptr<platform::Printer> choosePrinter(const platform::PrintChoice& choice, const app::Options& o) {
  switch (choice.kind) {
    case platform::PrintChoice::Kind::Folder:
      return std::make_unique<platform::FolderPrinter>(choice.folder);
    case platform::PrintChoice::Kind::Refuse:
      return std::make_unique<platform::RefusingPrinter>();
    case platform::PrintChoice::Kind::System:
      break;
  }
  auto cups = std::make_unique<platform::CupsPrinter>();
  // Asking for printers can block: ask in the background, so Print can answer at once. A
  // window asks once its first frame is shown (see main): the search slowed the start.
  if (o.headless) cups->probe();
  return cups;
}

std::unique_ptr<platform::AudioService> chooseAudio(const app::Options& o) {
  // A scripted run makes no noise and keeps sound timing on the virtual clock. In a window
  // the device opens once the first frame is shown (see main), on a thread of its own.
  platform::AudioOptions options;
  options.soundDir = o.soundDir;
  if (!o.headless) {
    auto mixer = std::make_unique<platform::MixerAudio>();
    if (!options.soundDir.empty()) mixer->setSoundDir(options.soundDir);
    return mixer;
  }
  auto audio = std::make_unique<platform::SilentAudio>();
  audio->open(options);
  return audio;
}

// Images decode on worker threads; a scripted run waits for each frame's results so it
// repeats exactly.
std::unique_ptr<platform::ImageDecoder> chooseImageDecoder(const app::Options& o) {
  if (o.headless) return std::make_unique<platform::SettledImageDecoder>();
  return std::make_unique<platform::ThreadedImageDecoder>();
}

// A scripted run identifies a fixed, made-up device, so its requests repeat.
std::unique_ptr<platform::ExtensionBridge> chooseExtensions(const app::Options& o) {
  if (o.headless) return std::make_unique<platform::HeadlessExtensions>();
  return std::make_unique<platform::DeviceExtensions>();
}

// The ad services: none with --ads off; simulated networks of our own otherwise, which
// fill in a window and answer as the script plans (no fill unless told) headless.
bool adsOff() { return platform::Settings::instance().ads == "off"; }

std::unique_ptr<platform::AdService> chooseAdService(const app::Options& o) {
  if (adsOff()) return std::make_unique<platform::UnsupportedAdService>();
  if (o.headless) return std::make_unique<platform::ScriptedAdService>();
  return std::make_unique<platform::SimulatedAdService>();
}

std::unique_ptr<platform::InterstitialNetwork> chooseInterstitialNetwork(const app::Options& o) {
  if (adsOff()) return std::make_unique<platform::UnsupportedInterstitialNetwork>();
  if (o.headless) return std::make_unique<platform::ScriptedInterstitialNetwork>();
  return std::make_unique<platform::SimulatedInterstitialNetwork>();
}

std::unique_ptr<platform::RatingService> chooseRatingService(const app::Options& o) {
  if (adsOff()) return std::make_unique<platform::UnsupportedRatingService>();
  if (o.headless) return std::make_unique<platform::ScriptedRatingService>();
  return std::make_unique<platform::SimulatedRatingService>();
}

// Headless, the screen is the one the device facts give, so runs repeat.
std::unique_ptr<platform::DeviceCapabilities> chooseDeviceCapabilities(const app::Options& o) {
  if (o.headless) return std::make_unique<platform::FixedCapabilities>(platform::Device::screenInches());
  return std::make_unique<platform::DisplayCapabilities>();
}

struct Platform {
  Platform(const app::Options& o, const platform::PrintChoice& print)
      : http(chooseHttp(o)),
        url(chooseUrlOpener(o)),
        printer(choosePrinter(print, o)),
        audio(chooseAudio(o)),
        images(chooseImageDecoder(o)),
        extensions(chooseExtensions(o)),
        ads(chooseAdService(o)),
        interstitials(chooseInterstitialNetwork(o)),
        rating(chooseRatingService(o)),
        capabilities(chooseDeviceCapabilities(o)) {}
  platform::Use<platform::Http> http;
  platform::Use<platform::UrlOpener> url;
  platform::Use<platform::Printer> printer;
  platform::Use<platform::AudioService> audio;
  platform::Use<platform::ImageDecoder> images;
  platform::Use<platform::ExtensionBridge> extensions;
  platform::Use<platform::AdService> ads;
  platform::Use<platform::InterstitialNetwork> interstitials;
  platform::Use<platform::RatingService> rating;
  platform::Use<platform::DeviceCapabilities> capabilities;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Pictures are large and come and go: each gets pages of its own, handed back when it
  // goes. Left to itself, glibc raises this threshold after the first large free and keeps
  // later freed pictures in the heap, where the peak memory grew by tens of MiB. Small
  // ones too (a bubble's raster, a button's): let go among others, they left holes the
  // heap kept, 15 to 30 MiB of a whole play at 2048 x 1360.
  mallopt(M_MMAP_THRESHOLD, kOwnPagesAbove);
#endif
  // A write past the file-size limit (a full quota, `ulimit -f`) fails as a full disk does,
  // reported and survived, instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  platform::nameWindowClass(kAppId);  // before any thread reads the environment
  // The installed fonts are read on a thread of pango's own while the art loads and the
  // game is built: the first text laid out waited for them before the first frame.
  runtime::startFontLookup();
  std::vector<std::string> args(argv, argv + argc);
  // An installed program reads the art and sounds installed beside it; options still win.
  const auto installed = app::installedData(app::runningExecutable());
  if (installed) platform::Settings::instance().assetDir = installed->assetDir;
  args = platform::Settings::instance().applyCommandLine(args);
  std::string deviceError;
  args = platform::Device::applyCommandLine(args, &deviceError);
  if (!deviceError.empty()) {
    std::cerr << "carwash: " << deviceError << "\n";
    return kExitUsage;
  }
  platform::PrintChoice print;
  std::string printError;
  args = platform::PrintChoice::take(args, print, &printError);
  if (!printError.empty()) {
    std::cerr << "carwash: " << printError << "\n";
    return kExitUsage;
  }
  app::Options options;
  std::string error;
  if (!app::parseOptions(args, options, error, settingWithoutValue)) {
    std::cerr << "carwash: " << error << "\n";
    return kExitUsage;
  }
  if (installed && options.soundDir.empty()) options.soundDir = installed->soundDir;
  if (options.help) {
    std::cout << app::cli::usageText("carwash");
    return 0;
  }
  if (options.version) {
    std::cout << app::cli::versionText();
    return 0;
  }
  if (!platform::Settings::instance().check(error)) {
    std::cerr << "carwash: " << error << "\n";
    return kExitUsage;
  }
  app::driver::Script script;
  if (options.headless) {
    if (!loadScript(options.script, script)) return kExitUsage;
    const auto& first = script.commands;
    if (!first.empty() && first.front().name() == "scene") {
      options.demo = first.front().text == "demo";
    }
  }

  if (!options.dataDir.empty()) {
    if (!app::prepareDataDir(options.dataDir, options.freshData, error)) {
      std::cerr << "carwash: " << error << "\n";
      return kExitUsage;
    }
    platform::setDataDir(options.dataDir);
  }
  runtime::Random::instance().seed(options.seed);
  const std::filesystem::path manifest = artManifest(platform::Settings::instance().assetDir);
  // In a window the art is read on a thread of its own while the event thread starts the
  // video system: one after the other, the two took some 30 ms of the start.
  std::future<runtime::ClipLibrary::Read> art;
  if (!options.headless) art = runtime::ClipLibrary::readInBackground(manifest, kStartArtCheck);
  const Platform platformLayers(options, print);
  std::optional<platform::EarlyVideo> video;
  if (!options.headless) video.emplace();
  if (art.valid()) runtime::ClipLibrary::instance().load(manifest, art.get());
  else runtime::ClipLibrary::instance().load(manifest, kStartArtCheck);
  runtime::trace("[app] art " + platform::Settings::instance().assetDir + ", sounds " +
                 platformLayers.audio->soundDir());

  auto stage = std::make_shared<runtime::Stage>();
  if (options.fps) stage->setFrameRate(*options.fps);
  runtime::Runtime::instance().init(stage, options.headless);
  // The driver listens to trace output from before the root is built.
  std::optional<app::driver::HeadlessDriver> driver;
  if (options.headless)
    driver.emplace(stage, app::driver::HeadlessDriver::Config{
                              options.script, options.dataDir, options.shotScale, options.fps,
                              std::filesystem::path(options.script).parent_path().string(), options.updateShots});
  runtime::NodePtr root = options.demo ? app::createDemoScene(stage) : game::createRoot(stage);
  if (!root) {
    std::cerr << "carwash: the game could not build its root clip (see the trace above)\n";
    return 1;
  }
  // The command line has the last word on the frame rate, over the game's own setting.
  if (options.fps) stage->setFrameRate(*options.fps);

  platform::WindowBackend backend = platform::defaultWindowBackend();
  if (!options.windowBackend.empty()) platform::parseBackend(options.windowBackend, backend);
  int code = 0;
  if (driver) {
    std::unique_ptr<app::driver::FrameProfile> profile;
    if (!options.frameProfile.empty()) {
      app::driver::FrameProfile::Config pc;
      pc.file = options.frameProfile;
      if (options.windowWidth > 0) {
        pc.width = options.windowWidth;
        pc.height = options.windowHeight;
      }
      pc.backend = backend;
      pc.floor = options.profileFloor;
      profile = app::driver::FrameProfile::open(pc, error);
      if (!profile) {
        std::cerr << "carwash: " << error << "\n";
        platform::AudioService::instance().close();
        return 1;
      }
      driver->setProfile(profile.get());
    }
    code = driver->run(script);
    if (profile) profile->finish();
  } else {
    platform::WindowOptions window;
    // Named, in the grown-up's language, and pictured as the desktop entry
    // (packaging/com.studio.carwash.desktop) is.
    window.title = platform::GrownUpWords::current().windowTitle;
    window.appId = kAppId;
    const app::IconImage icon = app::drawAppIcon(kWindowIconSize, error);
    if (icon) window.icon = icon.get();
    else std::cerr << "carwash: no window icon: " << error << "\n";
    window.fps = options.fps;
    window.shotFile = options.windowShot;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.backend = backend;
    window.shotAfterFrames = static_cast<int>(2 * stage->frameRate());
    auto* mixer = dynamic_cast<platform::MixerAudio*>(&platform::AudioService::instance());
    platform::AudioOptions sound;
    sound.soundDir = options.soundDir;
    window.firstFrameShown = [mixer, sound] {
      char line[96];
      std::snprintf(line, sizeof line, "[window] first frame shown %.1f ms after the process started",
                    app::driver::msSinceProcessStart());
      runtime::trace(line);
      if (mixer) mixer->openInBackground(sound);
      if (auto* cups = dynamic_cast<platform::CupsPrinter*>(&platform::Printer::instance())) cups->probe();
    };
    window.closing = [mixer] {
      if (mixer) mixer->finishOpening();
    };
    // F5 reads the art again, so an artist sees a changed drawing or timeline at once.
    runtime::lifelong(runtime::Application::instance().on(runtime::KeyboardEvent::KEY_DOWN, [](runtime::Event& e) {
      if (auto* k = e.as<runtime::KeyboardEvent>(); k && k->keyCode() == kReloadArtKey) {
        runtime::ClipLibrary::instance().reload();
        runtime::trace("[clips] art reloaded");
      }
    }));
    code = platform::runWindow(stage, window);
  }
  return code;
}
