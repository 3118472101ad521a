// Opening addresses: only web and store schemes, and in headless mode nothing launched
// but the address recorded and traced.
#include <gtest/gtest.h>

#include "platform/support/TempFolder.h"
#include "platform/url/UrlOpener.h"

namespace {

using platform::UrlOpener;

class UrlOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    UrlOpener::resetForTest();
    UrlOpener::setHeadless(true);
  }
  void TearDown() override { UrlOpener::resetForTest(); }
};

TEST_F(UrlOpening, WebAndStoreAddressesAreRecordedAndTracedHeadless) {
  platformtest::TraceCapture trace;
  for (const char* address : {"https://example.org/privacy", "http://example.org", "market://details?id=com.x",
                              "itms-apps://itunes.example/app/id1", "HTTPS://EXAMPLE.ORG"}) {
    EXPECT_TRUE(UrlOpener::open(address)) << address;
    EXPECT_EQ(UrlOpener::lastOpened(), address);
    EXPECT_EQ(trace.count(std::string("[url] open ") + address), 1) << address;
  }
}

TEST_F(UrlOpening, OtherSchemesAreRefusedAndNotRecorded) {
  ASSERT_TRUE(UrlOpener::open("https://example.org/ok"));
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "mailto:a@b.c",
                              "/usr/bin/xterm", "", "market", "https://a.org/\nrm -rf", "sms:123"}) {
    EXPECT_FALSE(UrlOpener::open(address)) << address;
    EXPECT_EQ(UrlOpener::lastOpened(), "https://example.org/ok") << address;
  }
}

}  // namespace
