/*
 * Checks that runGuarded turns a thrown exception into one trace line and returns normally, and
 * that a sink receives lines only while it is set.
 */
#include "runtime/trace/Trace.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace runtime;

namespace {

TEST(Trace, RunGuardedReportsTheMessageAndReturns) {
  std::vector<std::string> traced;
  setTraceSink([&](const std::string& line) { traced.push_back(line); });
  runGuarded([] { throw std::runtime_error("boom"); });
  runGuarded([] {});
  trace("[tag] plain line");
  setTraceSink(nullptr);
  trace("to stdout only");
  EXPECT_EQ(traced, (std::vector<std::string>{"Error: boom", "[tag] plain line"}));
}

}  // namespace
