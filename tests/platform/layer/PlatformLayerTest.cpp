// Choosing a layer's implementation: the innermost choice is in use, the one before comes
// back when it ends, and a layer nothing chose ends the program naming it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/layer/PlatformLayer.h"

namespace {

struct Greeter : platform::PlatformLayer<Greeter> {
  static constexpr const char* kLayerName = "greeter";
  virtual std::string greet() const = 0;
};

struct Named final : Greeter {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string greet() const override { return name; }
  std::string name;
};

TEST(PlatformLayer, TheInnermostChoiceIsInUseAndTheOuterOneComesBack) {
  EXPECT_FALSE(Greeter::chosen());
  {
    platform::Use<Greeter> outer{std::make_unique<Named>("outer")};
    EXPECT_EQ(Greeter::instance().greet(), "outer");
    {
      platform::Use<Greeter> inner{std::make_unique<Named>("inner")};
      EXPECT_EQ(Greeter::instance().greet(), "inner");
      EXPECT_EQ(&Greeter::instance(), &*inner);
    }
    EXPECT_EQ(Greeter::instance().greet(), "outer");
  }
  EXPECT_FALSE(Greeter::chosen());
}

TEST(PlatformLayerDeathTest, ALayerNothingChoseEndsTheProgramNamingIt) {
  EXPECT_DEATH(Greeter::instance(), "no greeter chosen");
}

}  // namespace
