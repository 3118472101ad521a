#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/rating/RatingService.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// How the prompt is made: the store app id (none on Android), the dialog's texts and
// the thresholds of the prompt.
struct RatingPromptOptions {
  std::optional<std::string> appId;
  std::string title = "RATE US";
  std::string message = "Rate and/or Comment this game if you like it!";
  std::string labelRate = "Rate Now";
  std::string askMeLater = "Not Now";
  std::string neverAskAgain = "Don't ask again";
  int numberBeforeRating = 2;
  int numberTimeAfterTriggerEvent = 1;
  int numberDayBeforeRating = 0;
  int numberDayBeforeRatingAskAgain = 1;
};

// Asks the player now and then to rate the game in the store, through the device's
// rating prompt: it hands the prompt the game's texts and thresholds and the store of
// this build, keeps automatic prompting off, counts a launch at start and at each return
// to the foreground, and leaves for the store only through the grown-up's check. Trace
// lines: "[rating] ...".
class RatingPrompt : public std::enable_shared_from_this<RatingPrompt> {
 public:
  std::string Title = "RATE US";
  std::string Message = "Rate and/or Comment this game if you like it!";
  std::string LabelRate = "Rate Now";
  std::string AskMeLater = "Not Now";
  std::string NeverAskAgain = "Don't ask again";
  int numberBeforeRating = 2;
  int numberTimeAfterTriggerEvent = 1;
  int numberDayBeforeRating = 0;
  int numberDayBeforeRatingAskAgain = 1;

  using Options = RatingPromptOptions;
  static std::shared_ptr<RatingPrompt> create(const Options& options = {});

  bool supported() const { return m_supported; }
  bool areRatingConditionsMet() const;
  bool didRateCurrentVersion() const;
  void showRatingDialog();
  void incrementEventCounter();
  void enableInlineStoreView();
  void disableInlineStoreView();
  void setAutoPrompt(bool on = true);
  void goToRatingPage();

  // The title frame's check: the dialog when due and not rated yet, then one event.
  void titleArrival();

 private:
  RatingPrompt() = default;
  void construct(const Options& options);
  void onActivate(runtime::Event& e);
  void onAnswer(runtime::Event& e);
  platform::RatingTexts texts() const;

  bool m_supported = false;
  // On the application and the rating service, which outlive this object.
  runtime::Connections m_serviceListeners;
};

}  // namespace game
