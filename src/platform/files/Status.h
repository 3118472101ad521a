#pragma once
#include <string>
#include <utility>

namespace platform {

// The outcome of a device operation: success, or a failure with the system's reason.
struct Status {
  bool ok = true;
  std::string error;

  static Status success() { return {}; }
  static Status failure(std::string why) { return {false, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace platform
