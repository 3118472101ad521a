/*
 * Checks how the event bus calls its handlers and lets go of them, on a bus of the test's own
 * instead of the shared one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/webgame/common/BusEventListener.h"
#include "runtime/trace/Trace.h"

namespace game {
namespace {

struct BusOwner : std::enable_shared_from_this<BusOwner> {
  std::vector<std::string> heard;
  // Writes down the data and the type, with "-" for an event sent without one: 2 sent as "add" is
  // heard as "2/add".
  void onNext(BusEvent& e) { heard.push_back(e.data.toText() + "/" + e.dataType.value_or("-")); }
};

TEST(BusTest, HandlersComeOffByConnectionOrWithTheirOwnerAndAThrowingOneEndsAlone) {
  BusEventListener bus;
  std::vector<std::string> traces;
  runtime::setTraceSink([&](const std::string& l) { traces.push_back(l); });
  auto owner = std::make_shared<BusOwner>();
  runtime::lifelong(bus.add("next", runtime::Listener::method(owner.get(), &BusOwner::onNext)));
  // Added between the other two, so the lambda's count shows that the send goes on past an
  // exception, which ends up as a trace line.
  runtime::lifelong(bus.add("next", [](const BusEvent&) { throw std::runtime_error("no step there"); }));
  int lambda = 0;
  auto connection = bus.add("next", [&](const BusEvent& e) { lambda += e.data.toInt(); });
  bus.send("next", 2, std::string("add"));
  EXPECT_EQ(owner->heard, std::vector<std::string>{"2/add"});
  EXPECT_EQ(lambda, 2);  // heard after the throwing handler
  EXPECT_EQ(traces, std::vector<std::string>{"Error: no step there"});

  connection.disconnect();
  owner.reset();  // its handler lapses
  bus.send("next", 5);
  EXPECT_EQ(lambda, 2);
  EXPECT_EQ(traces.size(), 2u);  // only the throwing handler is left
  // The sink refers to the local vector, so it must come off before the test returns.
  runtime::setTraceSink(nullptr);
}

}  // namespace
}  // namespace game
