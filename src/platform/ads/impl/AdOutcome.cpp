/*
 * Turns a script's words into an `AdOutcome` and hands out planned outcomes first in, first out.
 * `parse` reports bad input through `error` and an empty result, and leaves `error` untouched on
 * success.
 */
#include "platform/ads/impl/AdOutcome.h"

#include <charconv>
#include <cmath>

namespace platform {

std::optional<AdOutcome> AdOutcome::parse(const std::vector<std::string>& words, std::string& error) {
  if (words.empty()) {
    error = "an outcome is missing (fill, no-fill, slow SECONDS or fail REASON)";
    return std::nullopt;
  }
  const std::string& kind = words[0];
  if ((kind == "fill" || kind == "no-fill") && words.size() == 1) return kind == "fill" ? fill() : noFill();
  if (kind == "slow" && words.size() == 2) {
    double seconds = 0;
    const auto& text = words[1];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole word must be a number, so `5s` is refused. `nan` needs the finite test, since it
    // passes both range comparisons.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 600) {
      error = "slow takes a number of seconds from 0 to 600, not '" + text + "'";
      return std::nullopt;
    }
    return fill(seconds);
  }
  if (kind == "fail" && words.size() == 2 && !words[1].empty()) return AdOutcome::fail(words[1]);
  error = "unknown outcome (fill, no-fill, slow SECONDS or fail REASON)";
  return std::nullopt;
}

AdOutcome AdOutcomeQueue::take() {
  // The fallback is copied, not used up, so an empty queue can be asked again and again.
  if (m_planned.empty()) return m_fallback;
  AdOutcome next = m_planned.front();
  m_planned.pop_front();
  return next;
}

}  // namespace platform
