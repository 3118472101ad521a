#pragma once
// What the promotion tests share: a fresh data folder (local stores and files), a fresh
// client, labels and clock, a stage with a frame loop, and captured trace lines.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "game/promo/Quorvel.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "game/promo/utils/AnswerReader.h"
#include "game/promo/utils/CacheWriter.h"
#include "game/support/FreshRun.h"
#include "platform/device/Device.h"
#include "platform/files/Paths.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/settings/Settings.h"
#include "platform/store/LocalStore.h"
#include "platform/support/LoopbackServer.h"
#include "platform/support/TempFolder.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

namespace game::promotest {

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startFreshRun();
    platform::setDataDir(data.path());
    platform::Device::overrides().language = "en";
    stage = std::make_shared<runtime::Stage>();
    runtime::Runtime::instance().init(stage, true);
  }
  void TearDown() override {
    Quorvel::reset();
    LocQUORVEL::reset();
    CacheWriter::instance().flush();  // nothing more is written into the data folder
    platform::LocalStore::closeAllForTest();
    platform::setDataDir("");
    platform::Device::overrides() = {};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
  }
  // A later run of the app on the same device: stores read again, nothing kept.
  void restart() {
    Quorvel::reset();
    LocQUORVEL::reset();
    CacheWriter::instance().flush();
    platform::LocalStore::closeAllForTest();
  }
  std::string file(const std::string& relative) const { return data.path() + "/" + relative; }

  platformtest::TempFolder data;
  platformtest::TraceCapture trace;
  runtime::StagePtr stage;
};

// The client against a loopback server whose answers the test writes (serve), over the
// real network client.
class LoopbackPromoTest : public PromoTest {
 protected:
  void serve(platformtest::LoopbackServer::Handler handler) {
    server = std::make_unique<platformtest::LoopbackServer>(std::move(handler));
    http.emplace(std::make_unique<platform::CurlHttp>());
    saved = platform::Settings::instance();
    platform::Settings::instance().promoApiUrl = server->url("/");
    platform::Settings::instance().promoImageUrl = server->url("/");
  }
  void TearDown() override {
    Quorvel::reset();
    if (http) platform::Http::instance().cancelAll();
    http.reset();
    server.reset();
    if (saved) platform::Settings::instance() = *saved;
    PromoTest::TearDown();
  }
  // Lets the answers under way arrive, and be read, without moving the clock.
  void settle() {
    for (int i = 0; i < 3000 && platform::Http::instance().activeCount() > 0; ++i) {
      platform::Http::instance().pump();
      AnswerReader::instance().settle();
      runtime::EventLoop::instance().drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    AnswerReader::instance().settle();
    runtime::EventLoop::instance().drain();
  }

  std::unique_ptr<platformtest::LoopbackServer> server;
  std::optional<platform::Use<platform::Http>> http;
  std::optional<platform::Settings> saved;
};

}  // namespace game::promotest
