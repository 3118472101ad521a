// The carwash program: the game in a window, or headless from a script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "BuildSettings.h"
#include "app/DataDir.h"
#include "app/DemoScene.h"
#include "app/Options.h"
#include "app/driver/HeadlessDriver.h"
#include "app/driver/ScriptParser.h"
#include "game/GameEntry.h"
#include "platform/files/Paths.h"
#include "platform/window/WindowLoop.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Random.h"
#include "runtime/core/Runtime.h"

namespace {

constexpr int kExitUsage = 2;

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

void loadArt(const std::string& assetDir) {
  const std::filesystem::path manifest = std::filesystem::path(assetDir) / "art" / "library.json";
  // A broken or missing library is reported by the library itself; the program goes on.
  runtime::ClipLibrary::instance().load(manifest);
}

int runHeadless(const app::Options& options, const runtime::StagePtr& stage) {
  std::string text;
  if (!readFile(options.script, text)) {
    std::cerr << "carwash: cannot read script " << options.script << "\n";
    return kExitUsage;
  }
  app::driver::Script script = app::driver::parseScript(text);
  if (!script.ok()) {
    for (const auto& e : script.errors) {
      std::cerr << options.script << ":" << e.line << ": " << e.source << ": " << e.message << "\n";
    }
    return kExitUsage;
  }
  app::driver::HeadlessDriver driver(stage, {options.script, options.dataDir, options.shotScale, options.fps});
  return driver.run(script);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  app::Options options;
  std::string error;
  if (!app::parseOptions(args, options, error)) {
    std::cerr << "carwash: " << error << "\n";
    return kExitUsage;
  }
  if (options.help) {
    std::cout << app::usageText("carwash", "");
    return 0;
  }
  if (!options.dataDir.empty()) {
    if (!app::prepareDataDir(options.dataDir, options.freshData, error)) {
      std::cerr << "carwash: " << error << "\n";
      return kExitUsage;
    }
    platform::setDataDir(options.dataDir);
  }
  runtime::Random::instance().seed(options.seed);
  loadArt(options.assetDir.empty() ? buildsettings::kAssetDir : options.assetDir);

  auto stage = std::make_shared<runtime::Stage>();
  if (options.fps) stage->setFrameRate(*options.fps);
  runtime::Runtime::instance().init(stage, options.headless);
  if (options.demo) {
    app::createDemoScene(stage);
  } else {
    game::createRoot(stage);
  }
  // The command line has the last word on the frame rate, over the game's own setting.
  if (options.fps) stage->setFrameRate(*options.fps);

  if (options.headless) return runHeadless(options, stage);
  return platform::runWindow(stage, {"carwash", options.fps});
}
