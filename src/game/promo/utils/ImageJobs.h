#pragma once
#include <functional>
#include <string>

#include "platform/image/ImageCodec.h"
#include "runtime/display/BitmapData.h"

namespace game {

// Promotion images come from outside: each is fetched and decoded off the event thread,
// under its limits (the size it is wanted at, PromoPictures::limitsFor), and the bitmap
// (null on any failure, with its reason) comes back on it later.
//
// An address whose picture failed (not fetched, not decoded, over its time limit) is
// tried again only after a growing wait (kRetryWaitMs, doubled after each failure) and
// at most kMaxAttempts times in a run; until then a load of it fails at once, without
// fetching.
using PromoImageDone = std::function<void(const runtime::BitmapDataPtr& bitmap, const std::string& error)>;
using PromoImageJob = std::uint64_t;

inline constexpr int kMaxAttempts = 3;
inline constexpr double kRetryWaitMs = 2000;

PromoImageJob loadPromoImage(const std::string& url, const platform::ImageLimits& limits, PromoImageDone done);
PromoImageJob decodePromoImage(std::string bytes, const platform::ImageLimits& limits, PromoImageDone done);
// Drops a job; its callback is not called.
void cancelPromoImage(PromoImageJob job);
// Forgets the addresses that failed (a new run).
void resetPromoImageFailures();

}  // namespace game
