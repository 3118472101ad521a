// Opening addresses: only web and store schemes, whichever opener runs; the tracing
// opener launches nothing but records and traces the address.
#include <gtest/gtest.h>

#include <memory>

#include "platform/support/TempFolder.h"
#include "platform/url/impl/SystemUrlOpener.h"
#include "platform/url/impl/TracingUrlOpener.h"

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

}  // namespace
