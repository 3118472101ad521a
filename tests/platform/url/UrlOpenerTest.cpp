// Opening addresses: only web and store schemes, whichever opener runs; a store address
// nothing opens goes to its web page; how each open ended comes later. The tracing
// opener launches nothing but records and traces the address; the system's is tried
// against an xdg-open of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "platform/support/TempFolder.h"
#include "platform/url/impl/SystemUrlOpener.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "runtime/core/EventLoop.h"

namespace {

using platform::UrlOpener;

TEST(UrlOpening, WebAndStoreAddressesAreRecordedAndTracedHeadless) {
  platform::TracingUrlOpener opener;
  platformtest::TraceCapture trace;
  for (const char* address : {"https://example.org/privacy", "http://example.org", "market://details?id=com.x",
                              "itms-apps://itunes.example/app/id1", "HTTPS://EXAMPLE.ORG"}) {
    EXPECT_TRUE(opener.open(address)) << address;
    EXPECT_EQ(opener.lastOpened(), address);
    EXPECT_EQ(trace.count(std::string("[url] open ") + address), 1) << address;
  }
}

// The checks stand before any implementation: the system opener is given refused
// addresses only, so nothing is launched here.
TEST(UrlOpening, OtherSchemesAreRefusedAndNotRecorded) {
  std::unique_ptr<UrlOpener> openers[] = {std::make_unique<platform::TracingUrlOpener>(),
                                          std::make_unique<platform::SystemUrlOpener>()};
  for (auto& opener : openers) {
    platformtest::TraceCapture trace;
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "mailto:a@b.c",
                                "/usr/bin/xterm", "", "market", "https://a.org/\nrm -rf", "sms:123"}) {
      EXPECT_FALSE(opener->open(address)) << address;
      EXPECT_EQ(opener->lastOpened(), "") << address;
    }
    EXPECT_EQ(trace.count("[url] open "), 0);
    EXPECT_EQ(trace.count("[url] refused address: "), 9);
  }
  platform::TracingUrlOpener opener;
  ASSERT_TRUE(opener.open("https://example.org/ok"));
  EXPECT_FALSE(opener.open("file:///etc/passwd"));
  EXPECT_EQ(opener.lastOpened(), "https://example.org/ok") << "a refused address leaves the last one";
}

// Runs the event loop until `ended` has a value, a few seconds at most.
void awaitEnd(const std::optional<platform::Status>& ended) {
  for (int i = 0; i < 500 && !ended; ++i) {
    runtime::EventLoop::instance().drain();
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TEST(UrlOpening, AStoreAddressNothingOpensGoesToTheStoresWebPage) {
  struct Case {
    const char* address;
    const char* page;
  };
  const Case cases[] = {
      {"market://details?id=com.studio.carwash", "https://play.google.com/store/apps/details?id=com.studio.carwash"},
      {"itms-apps://itunes.apple.com/app/id123?action=write-review",
       "https://apps.apple.com/app/id123?action=write-review"},
      {"ITMS-APPS://itunes.apple.com/app/id9", "https://apps.apple.com/app/id9"},
      {"https://example.org/a", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::webPageOf(c.address), c.page) << c.address;

  platform::TracingUrlOpener webOnly({"http", "https"});
  platformtest::TraceCapture trace;
  std::optional<platform::Status> ended;
  ASSERT_TRUE(webOnly.open("market://details?id=com.x", [&](const platform::Status& s) { ended = s; }));
  EXPECT_EQ(webOnly.lastOpened(), "https://play.google.com/store/apps/details?id=com.x");
  EXPECT_EQ(trace.count("[url] open https://play.google.com/store/apps/details?id=com.x"), 1);
  EXPECT_FALSE(ended) << "the end comes later, never inside the call";
  awaitEnd(ended);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(*ended);
}

TEST(UrlOpening, WhenNothingOpensTheOpenFailsAndSaysSoLater) {
  platform::TracingUrlOpener nothing(std::set<std::string>{});
  platformtest::TraceCapture trace;
  for (const char* address : {"market://details?id=com.x", "https://example.org", "ftp://example.org"}) {
    std::optional<platform::Status> ended;
    EXPECT_FALSE(nothing.open(address, [&](const platform::Status& s) { ended = s; })) << address;
    EXPECT_FALSE(ended);
    awaitEnd(ended);
    ASSERT_TRUE(ended) << address;
    EXPECT_FALSE(*ended) << address;
  }
  EXPECT_EQ(nothing.lastOpened(), "");
  EXPECT_EQ(trace.count("[url] nothing opens https://play.google.com/store/apps/details?id=com.x"), 1);
  EXPECT_EQ(trace.count("[url] open "), 0);
}

// The desktop's opener, with an xdg-open of the test's own first on the path and a
// desktop that names no application for store addresses.
class SystemOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
      setenv(name, (folder / "empty").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved.c_str(), 1); }
  // An xdg-open that writes its argument down and ends with `code`; none with -1.
  void opener(int code) {
    const std::string bin = folder / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::remove(bin + "/xdg-open");
    if (code >= 0) {
      std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (folder / "asked") << "'\nexit "
                                       << code << "\n";
      chmod((bin + "/xdg-open").c_str(), 0755);
    }
    setenv("PATH", bin.c_str(), 1);
  }

  platformtest::TempFolder folder;
  std::string saved;
};

TEST_F(SystemOpening, XdgOpenIsGivenTheWebPageAndItsEndIsTheOpensEnd) {
  platform::SystemUrlOpener system;
  for (int code : {0, 3}) {
    SCOPED_TRACE(code);
    opener(code);
    std::optional<platform::Status> ended;
    ASSERT_TRUE(system.open("market://details?id=com.x", [&](const platform::Status& s) { ended = s; }));
    awaitEnd(ended);
    ASSERT_TRUE(ended);
    EXPECT_EQ(static_cast<bool>(*ended), code == 0);
    EXPECT_EQ(platformtest::fileBytes(folder / "asked"), "https://play.google.com/store/apps/details?id=com.x");
  }
  opener(-1);
  std::optional<platform::Status> ended;
  EXPECT_FALSE(system.open("https://example.org", [&](const platform::Status& s) { ended = s; }))
      << "no xdg-open: nothing opens";
  awaitEnd(ended);
  ASSERT_TRUE(ended);
  EXPECT_FALSE(*ended);
}

}  // namespace
