// The platform layers every game test runs with, chosen once for the test program as
// main chooses them for a headless run: silent sound on the virtual clock, no network,
// addresses traced, prints refused, a made-up device identity, images decoded
// on workers with each frame waiting for them, scripted ad networks and rating prompt.
// A test that needs another nests its own
// platform::Use inside (a print folder, a loopback server).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/adnetwork/impl/ScriptedInterstitialNetwork.h"
#include "platform/ads/impl/ScriptedAdService.h"
#include "platform/audio/impl/SilentAudio.h"
#include "platform/devicecaps/DeviceCapabilities.h"
#include "platform/devicecaps/impl/DisplayCapabilities.h"
#include "platform/identity/ExtensionBridge.h"
#include "platform/identity/impl/DeviceExtensions.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/impl/ThreadedImageDecoder.h"
#include "platform/net/impl/OfflineHttp.h"
#include "platform/print/impl/FolderPrinter.h"
#include "platform/rating/impl/ScriptedRatingService.h"
#include "platform/url/impl/TracingUrlOpener.h"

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
    ads.emplace(std::make_unique<platform::ScriptedAdService>());
    interstitials.emplace(std::make_unique<platform::ScriptedInterstitialNetwork>());
    rating.emplace(std::make_unique<platform::ScriptedRatingService>());
    capabilities.emplace(std::make_unique<platform::FixedCapabilities>(9.4));
  }
  void TearDown() override {
    capabilities.reset();
    rating.reset();
    interstitials.reset();
    ads.reset();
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
  std::optional<platform::Use<platform::AdService>> ads;
  std::optional<platform::Use<platform::InterstitialNetwork>> interstitials;
  std::optional<platform::Use<platform::RatingService>> rating;
  std::optional<platform::Use<platform::DeviceCapabilities>> capabilities;
};

[[maybe_unused]] const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new HeadlessPlatform);

}  // namespace
