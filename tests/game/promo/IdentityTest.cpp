/*
 * Tests the device identifier and the single QuorvelExtension instance that is built on the
 * platform's extension bridge. The normal path takes the headless library's machine id and expects
 * its vendor hash back. Two replacement bridges cover the failures: one hands out a context whose
 * calls throw, the other hands out no context at all. An instance lives on until it is disposed
 * of, so the fixture does that after each test to keep one test's library out of the next.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "PromoTestSupport.h"
#include "game/promo/extension/QuorvelExtension.h"
#include "platform/identity/ExtensionBridge.h"
#include "platform/identity/impl/DeviceExtensions.h"

namespace game::promotest {
namespace {

// A device whose identity library is there but answers nothing.
class SilentLibrary : public platform::ExtensionBridge {
 public:
  std::unique_ptr<platform::ExtensionContext> createContext(const std::string&) override {
    struct Failing : platform::ExtensionContext {
      std::string call(const std::string& f, const std::vector<std::string>&) override {
        throw std::runtime_error("no answer to " + f);
      }
    };
    return std::make_unique<Failing>();
  }
};
class NoLibrary : public platform::ExtensionBridge {
 public:
  std::unique_ptr<platform::ExtensionContext> createContext(const std::string&) override { return nullptr; }
};

class Identity : public PromoTest {
 protected:
  void TearDown() override {
    if (hasInstance()) QuorvelExtension::service().dispose();
    PromoTest::TearDown();
  }
  // service() makes the instance when there is none, so asking here can itself create one; a throw
  // means that it could not be made. TearDown disposes of whatever this leaves.
  static bool hasInstance() {
    try {
      QuorvelExtension::service();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
};

TEST_F(Identity, TheVendorIdentifierIsAStudioScopedHashShapedAsAUuid) {
  const std::string id = platform::vendorIdentifier("0123456789abcdef0123456789abcdef");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << id;
  EXPECT_EQ(id, platform::vendorIdentifier("0123456789abcdef0123456789abcdef"));
  // One changed digit at the end is enough to give another identifier.
  EXPECT_NE(id, platform::vendorIdentifier("0123456789abcdef0123456789abcdee"));
  EXPECT_EQ(id.find("0123456789ABCDEF"), std::string::npos);
  QuorvelExtension::init();
  EXPECT_EQ(QuorvelExtension::service().uniqueId(),
            platform::vendorIdentifier(platform::HeadlessExtensions::kMachineId));
  EXPECT_TRUE(QuorvelExtension::isSupported());
  EXPECT_EQ(QuorvelExtension::service().version(), "1.headless.1");
}

TEST_F(Identity, OneInstanceAndNoOtherWay) {
  QuorvelExtension::init();
  QuorvelExtension* first = &QuorvelExtension::service();
  QuorvelExtension::init("key");
  EXPECT_EQ(&QuorvelExtension::service(), first);
  EXPECT_EQ(first->extensionId(), "com.quorvel.Plugin");
  try {
    QuorvelExtension direct;
    FAIL() << "made directly";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The singleton has already been created. Use Quorvel.service to access the functionality");
  }
}

TEST_F(Identity, FailingNativeCallsAndAMissingLibrary) {
  {
    platform::Use<platform::ExtensionBridge> silent(std::make_unique<SilentLibrary>());
    EXPECT_EQ(QuorvelExtension::service().version(), "1.unknown.0");
    EXPECT_THROW(QuorvelExtension::service().uniqueId(), std::runtime_error);
    // Disposed of while the silent bridge is still installed: an instance left over would be
    // handed out again below, and the missing library would never be tried.
    QuorvelExtension::service().dispose();
  }
  platform::Use<platform::ExtensionBridge> none(std::make_unique<NoLibrary>());
  try {
    QuorvelExtension::isSupported();
    FAIL() << "made without a library";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The native extension context could not be created");
  }
  EXPECT_FALSE(hasInstance());  // and the next use tries again
}

}  // namespace
}  // namespace game::promotest
