#pragma once
#include <functional>
#include <string>

#include "runtime/display/BitmapData.h"

namespace game {

// Promotion images come from outside: each is fetched and decoded off the event thread,
// and the bitmap (null on any failure, with its reason) comes back on it later.
using PromoImageDone = std::function<void(const runtime::BitmapDataPtr& bitmap, const std::string& error)>;
using PromoImageJob = std::uint64_t;

PromoImageJob loadPromoImage(const std::string& url, PromoImageDone done);
PromoImageJob decodePromoImage(std::string bytes, PromoImageDone done);
// Drops a job; its callback is not called.
void cancelPromoImage(PromoImageJob job);

}  // namespace game
