#pragma once
#include <functional>
#include <string>

#include "platform/files/Status.h"
#include "platform/layer/PlatformLayer.h"
#include "runtime/events/EventDispatcher.h"

namespace platform {

// The five texts of the prompt's dialog.
struct RatingTexts {
  std::string title;
  std::string message;
  std::string rate;
  std::string later;
  std::string never;
};

// When the prompt may ask: after so many launches, so many events since, so many days
// after the first launch, and so many days after a "not now".
struct RatingThresholds {
  int numberBeforeRating = 2;
  int numberTimeAfterTriggerEvent = 1;
  int numberDayBeforeRating = 0;
  int numberDayBeforeRatingAskAgain = 1;
};

// The player's answers, sent on the service: rate (once the store page has opened past
// the host's check), later, never; the dialog shown, or not shown for want of a network.
class RatingEvent : public runtime::Event {
 public:
  static constexpr const char* RATE = "ratingRate";
  static constexpr const char* LATER = "ratingLater";
  static constexpr const char* NEVER = "ratingNever";
  static constexpr const char* DIALOG_SHOWN = "ratingDialogShown";
  static constexpr const char* NETWORK_UNAVAILABLE = "ratingNetworkUnavailable";
  explicit RatingEvent(std::string type) : Event(std::move(type)) {}
};

// The rate-this-app prompt: it counts launches and events, keeps the dates and whether
// this version was rated, decides when asking is due, shows its dialog and opens the
// store's rating page. The store page leaves the game only through the host's check
// (setLeaveCheck); without one it stays shut. Events come later, on the event thread.
// Implementations: SimulatedRatingService (a prompt of our own, kept in the local store
// "ratingPrompt"), ScriptedRatingService (headless runs: the dialog is not shown, as
// without a network, until the script says `rating online`) and UnsupportedRatingService.
class RatingService : public PlatformLayer<RatingService>, public runtime::EventDispatcher {
 public:
  static constexpr const char* kLayerName = "rating prompt";
  using LeaveCheck = std::function<void(std::function<void()> proceed)>;

  virtual bool isSupported() const = 0;
  virtual Status create(const std::string& appId, const RatingTexts& texts, const RatingThresholds& thresholds) = 0;
  virtual void setAutoPrompt(bool on) = 0;
  virtual void userDidLaunch() = 0;
  virtual void useAmazonStore() = 0;
  virtual bool areRatingConditionsMet() const = 0;
  virtual bool didRateCurrentVersion() const = 0;
  virtual void incrementEventCount() = 0;
  virtual void showRatingDialog(const RatingTexts& texts) = 0;
  virtual void goToRatingPage() = 0;
  virtual void useInlineStoreView(bool inline_) = 0;

  // The host's check before the store page opens: it calls `proceed` once it lets the
  // player through.
  void setLeaveCheck(LeaveCheck check) { m_leaveCheck = std::move(check); }

 protected:
  // Runs `open` through the host's check; with no check set, nothing opens.
  void throughLeaveCheck(std::function<void()> open);

 private:
  LeaveCheck m_leaveCheck;
};

}  // namespace platform
