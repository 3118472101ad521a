/*
 * Lets callers hold an AdService where there are no ads, without a platform check around each use.
 * The two queries answer false, and the calls that return a Status share one failure through
 * refused(). No argument is read and no state is kept, so the order of calls does not matter.
 */
#pragma once
#include "platform/ads/AdService.h"

namespace platform {

// A platform without ads: not supported, and every call fails.
class UnsupportedAdService final : public AdService {
 public:
  bool isSupported() const override { return false; }
  Status init(const std::string&, const std::string&) override { return refused(); }
  Status setChildDirected(bool) override { return refused(); }
  Status enableTestDevices(const std::vector<std::string>&) override { return refused(); }
  Status showBanner(const std::string&, Vertical) override { return refused(); }
  Status destroyBanner() override { return refused(); }
  Status refreshBanner() override { return refused(); }
  Status setBannerVisibility(bool) override { return refused(); }
  Status loadInterstitial(const std::string&, bool, const std::string&) override { return refused(); }
  bool isInterstitialReady() const override { return false; }
  Status showPendingInterstitial() override { return refused(); }

 private:
  static Status refused() { return Status::failure("ads are not supported on this platform"); }
};

}  // namespace platform
