#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How an ad network answers one request: it fills (after `seconds`), has no ad to give
// ("No fill"), or fails with a reason.
struct AdOutcome {
  enum class Kind { Fill, NoFill, Fail };
  Kind kind = Kind::Fill;
  double seconds = 1.0;
  std::string reason;

  static AdOutcome fill(double seconds = 1.0) { return {Kind::Fill, seconds, {}}; }
  static AdOutcome noFill() { return {Kind::NoFill, 1.0, "No fill"}; }
  static AdOutcome fail(std::string reason) { return {Kind::Fail, 1.0, std::move(reason)}; }

  // "fill", "no-fill", "slow SECONDS" (a fill that takes that long) or "fail REASON".
  static std::optional<AdOutcome> parse(const std::vector<std::string>& words, std::string& error);
};

// The answers a scripted network gives, in order; once they are used up, `fallback`.
class AdOutcomeQueue {
 public:
  explicit AdOutcomeQueue(AdOutcome fallback) : m_fallback(std::move(fallback)) {}
  void plan(AdOutcome next) { m_planned.push_back(std::move(next)); }
  AdOutcome take();
  std::size_t planned() const { return m_planned.size(); }

 private:
  AdOutcome m_fallback;
  std::deque<AdOutcome> m_planned;
};

}  // namespace platform
