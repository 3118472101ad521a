#include "game/promo/utils/ImageJobs.h"

#include <map>
#include <memory>

#include "platform/image/ImageDecoder.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

struct Failures {
  int count = 0;
  double retryAt = 0;  // ms of the clock
};

struct Jobs {
  PromoImageJob next = 1;
  std::map<PromoImageJob, std::shared_ptr<bool>> alive;
  std::map<std::string, Failures> failed;  // by address
};
// Never destroyed: the promotion client's state, torn down at exit, still cancels its
// jobs here.
Jobs& jobs() {
  static Jobs* j = new Jobs;
  return *j;
}

// A callback that runs once, unless its job was cancelled first.
std::function<void(const platform::DecodedImage&)> once(PromoImageJob id, PromoImageDone done) {
  auto alive = std::make_shared<bool>(true);
  jobs().alive[id] = alive;
  return [id, alive, done = std::move(done)](const platform::DecodedImage& image) {
    if (!*alive) return;
    jobs().alive.erase(id);
    done(image.bitmap, image.bitmap ? std::string() : image.error);
  };
}

// Why an address may not be fetched now, or empty when it may.
std::string heldBack(const std::string& url) {
  auto it = jobs().failed.find(url);
  if (it == jobs().failed.end()) return {};
  if (it->second.count >= kMaxAttempts)
    return "picture given up after " + std::to_string(it->second.count) + " failed attempts";
  if (runtime::Clock::instance().now() < it->second.retryAt) return "picture failed lately; tried again later";
  return {};
}

void noteOutcome(const std::string& url, bool ok) {
  if (ok) {
    jobs().failed.erase(url);
    return;
  }
  Failures& f = jobs().failed[url];
  ++f.count;
  f.retryAt = runtime::Clock::instance().now() + kRetryWaitMs * static_cast<double>(1 << (f.count - 1));
  if (f.count == kMaxAttempts)
    runtime::trace("[Quorvel] picture given up for this run after " + std::to_string(f.count) + " attempts: " + url);
}

}  // namespace

PromoImageJob loadPromoImage(const std::string& url, const platform::ImageLimits& limits, PromoImageDone done) {
  const PromoImageJob id = jobs().next++;
  auto callback = once(id, std::move(done));
  if (std::string why = heldBack(url); !why.empty()) {
    // Answered later, as a failed fetch would be, never inside the call.
    runtime::setTimeout([callback, why] { callback(platform::DecodedImage{nullptr, why}); }, 0);
    return id;
  }
  platform::loadImage(
      url,
      [url, callback](const platform::DecodedImage& image) {
        noteOutcome(url, static_cast<bool>(image.bitmap));
        callback(image);
      },
      limits);
  return id;
}

PromoImageJob decodePromoImage(std::string bytes, const platform::ImageLimits& limits, PromoImageDone done) {
  const PromoImageJob id = jobs().next++;
  platform::ImageDecoder::instance().decode(std::move(bytes), once(id, std::move(done)), limits);
  return id;
}

void cancelPromoImage(PromoImageJob job) {
  auto it = jobs().alive.find(job);
  if (it == jobs().alive.end()) return;
  *it->second = false;
  jobs().alive.erase(it);
}

void resetPromoImageFailures() { jobs().failed.clear(); }

}  // namespace game
