// The platform layers every game test runs with, chosen once for the test program as
// main chooses them for a headless run: silent sound on the virtual clock, no network,
// addresses traced, prints refused, a made-up device identity, images decoded
// on workers with each frame waiting for them. A test that needs another nests its own
// platform::Use inside (a print folder, a loopback server).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/audio/SilentAudio.h"
#include "platform/identity/ExtensionBridge.h"
#include "platform/image/ImageDecoder.h"
#include "platform/net/OfflineHttp.h"
#include "platform/print/FolderPrinter.h"
#include "platform/url/TracingUrlOpener.h"

namespace {

class HeadlessPlatform : public ::testing::Environment {
 public:
  void SetUp() override {
    http.emplace(std::make_unique<platform::OfflineHttp>());
    url.emplace(std::make_unique<platform::TracingUrlOpener>());
    printer.emplace(std::make_unique<platform::RefusingPrinter>());
    audio.emplace(std::make_unique<platform::SilentAudio>());
    extensions.emplace(std::make_unique<platform::HeadlessExtensions>());
    images.emplace(std::make_unique<platform::SettledImageDecoder>());
  }
  void TearDown() override {
    images.reset();
    extensions.reset();
    audio.reset();
    printer.reset();
    url.reset();
    http.reset();
  }

 private:
  std::optional<platform::Use<platform::Http>> http;
  std::optional<platform::Use<platform::UrlOpener>> url;
  std::optional<platform::Use<platform::Printer>> printer;
  std::optional<platform::Use<platform::AudioService>> audio;
  std::optional<platform::Use<platform::ExtensionBridge>> extensions;
  std::optional<platform::Use<platform::ImageDecoder>> images;
};

[[maybe_unused]] const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new HeadlessPlatform);

}  // namespace
