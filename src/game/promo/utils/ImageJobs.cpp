#include "game/promo/utils/ImageJobs.h"

#include <map>
#include <memory>

#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDecoder.h"

namespace game {

namespace {

struct Jobs {
  PromoImageJob next = 1;
  std::map<PromoImageJob, std::shared_ptr<bool>> alive;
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

}  // namespace

PromoImageJob loadPromoImage(const std::string& url, PromoImageDone done) {
  const PromoImageJob id = jobs().next++;
  platform::loadImage(url, once(id, std::move(done)));
  return id;
}

PromoImageJob decodePromoImage(std::string bytes, PromoImageDone done) {
  const PromoImageJob id = jobs().next++;
  platform::ImageDecoder::instance().decode(std::move(bytes), once(id, std::move(done)));
  return id;
}

void cancelPromoImage(PromoImageJob job) {
  auto it = jobs().alive.find(job);
  if (it == jobs().alive.end()) return;
  *it->second = false;
  jobs().alive.erase(it);
}

}  // namespace game
