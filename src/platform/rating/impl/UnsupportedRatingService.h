#pragma once
#include "platform/rating/RatingService.h"

namespace platform {

// A platform without the rating prompt: it refuses to be made and does nothing.
class UnsupportedRatingService final : public RatingService {
 public:
  bool isSupported() const override { return false; }
  Status create(const std::string&, const RatingTexts&, const RatingThresholds&) override {
    return Status::failure("the rating prompt is not supported on this platform");
  }
  void setAutoPrompt(bool) override {}
  void userDidLaunch() override {}
  void useAmazonStore() override {}
  bool areRatingConditionsMet() const override { return false; }
  bool didRateCurrentVersion() const override { return false; }
  void incrementEventCount() override {}
  void showRatingDialog(const RatingTexts&) override {}
  void goToRatingPage() override {}
  void useInlineStoreView(bool) override {}
};

}  // namespace platform
