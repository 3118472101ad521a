#pragma once
#include "platform/adnetwork/InterstitialNetwork.h"

namespace platform {

// A platform the network has no SDK for (neither Android nor iOS): it never starts and
// calls nothing back.
class UnsupportedInterstitialNetwork final : public InterstitialNetwork {
 public:
  bool isAndroid() const override { return false; }
  bool isIos() const override { return false; }
  void setChildDirected(bool) override {}
  void start(runtime::Stage&, const std::string&, const std::string&) override {}
  void cacheInterstitial(const std::string&) override {}
  void setAutoCacheAds(bool) override {}
  void showInterstitial(const std::string&) override {}
  void cacheMoreApps(const std::string&) override {}
};

}  // namespace platform
