#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/ImageCodec.h"
#include "platform/layer/PlatformLayer.h"

namespace platform {

// Decodes images from outside off the event thread. `done` runs on the event thread
// with the bitmap or the reason it failed, also when the time limit ran out first (the
// late result is then dropped). A cancelled job never calls back. Implementations:
// ThreadedImageDecoder (the device) and SettledImageDecoder (headless runs).
class ImageDecoder : public PlatformLayer<ImageDecoder> {
 public:
  static constexpr const char* kLayerName = "image decoder";
  using JobId = std::uint64_t;
  virtual JobId decode(std::string bytes, ImageCallback done, const ImageLimits& limits = {}) = 0;
  virtual void cancel(JobId id) = 0;
  virtual std::size_t pending() const = 0;
};

}  // namespace platform
