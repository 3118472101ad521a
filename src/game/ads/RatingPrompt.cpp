/*
 * Connects the game to the platform's rating service: construct hands over the texts, thresholds
 * and listeners, and the public calls then forward to the service. m_supported gates those calls,
 * so where the platform has no prompt or its creation failed they do nothing or answer false. The
 * events coming back from the service are only traced; no state here changes with the player's
 * answer.
 */
#include "game/ads/RatingPrompt.h"

#include "game/ads/Market.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "runtime/input/Application.h"
#include "runtime/trace/Trace.h"

namespace game {

using platform::RatingEvent;
using runtime::Event;
using runtime::Listener;

namespace {

void log(const std::string& message) { runtime::trace("[rating] " + message); }

platform::RatingService& service() { return platform::RatingService::instance(); }

}  // namespace

// The object is owned by a shared_ptr before construct hooks its listeners, which a constructor
// could not provide for. The private constructor also rules out make_shared.
std::shared_ptr<RatingPrompt> RatingPrompt::create(const Options& options) {
  std::shared_ptr<RatingPrompt> p(new RatingPrompt());
  p->construct(options);
  return p;
}

// Built from the public fields at each call, so a changed Title or Message reaches the next
// dialog. The number fields are different: they are passed on only once, in construct.
platform::RatingTexts RatingPrompt::texts() const { return {Title, Message, LabelRate, AskMeLater, NeverAskAgain}; }

void RatingPrompt::construct(const Options& o) {
  auto& rating = service();
  // Leaves m_supported false and the fields at their defaults; the options are not copied.
  if (!rating.isSupported()) {
    log("the rating prompt is not supported on this platform (only Android and iOS)");
    return;
  }
  m_supported = true;
  Title = o.title;
  Message = o.message;
  LabelRate = o.labelRate;
  AskMeLater = o.askMeLater;
  NeverAskAgain = o.neverAskAgain;
  numberBeforeRating = o.numberBeforeRating;
  numberTimeAfterTriggerEvent = o.numberTimeAfterTriggerEvent;
  numberDayBeforeRating = o.numberDayBeforeRating;
  numberDayBeforeRatingAskAgain = o.numberDayBeforeRatingAskAgain;
  const platform::RatingThresholds thresholds{numberBeforeRating, numberTimeAfterTriggerEvent, numberDayBeforeRating,
                                              numberDayBeforeRatingAskAgain};
  // A failed creation takes m_supported back and returns before any listener is hooked or launch
  // counted.
  if (auto s = rating.create(o.appId.value_or(""), texts(), thresholds); !s) {
    log("the prompt could not be made: " + s.error);
    m_supported = false;
    return;
  }
  // The store page leaves the game: only through the grown-up's check.
  rating.setLeaveCheck([](std::function<void()> proceed) { AdultGate::ask(std::move(proceed)); });
  rating.setAutoPrompt(false);
  // Counts the start itself; later returns to the foreground are counted by onActivate.
  rating.userDidLaunch();
  m_serviceListeners += runtime::Application::instance().addEventListener(
      Event::ACTIVATE, Listener::method(this, &RatingPrompt::onActivate));
  if (Market::getInstance().getCurrentMarket() == "amazon") rating.useAmazonStore();
  // One handler serves all five events and tells them apart by type.
  for (const char* type : {RatingEvent::RATE, RatingEvent::LATER, RatingEvent::NEVER, RatingEvent::DIALOG_SHOWN,
                           RatingEvent::NETWORK_UNAVAILABLE})
    m_serviceListeners += rating.addEventListener(type, Listener::method(this, &RatingPrompt::onAnswer));
}

void RatingPrompt::onActivate(Event&) { service().userDidLaunch(); }

void RatingPrompt::onAnswer(Event& e) {
  const std::string& type = e.type();
  if (type == RatingEvent::RATE) log("User did rate!");
  else if (type == RatingEvent::LATER) log("user declined to rate.");
  else if (type == RatingEvent::NEVER) log("user will never rate!");
  else if (type == RatingEvent::DIALOG_SHOWN) log("Prompt is showing");
  else if (type == RatingEvent::NETWORK_UNAVAILABLE) log("Prompt could not be shown (internet connection?)");
}

// The support test comes first, so the service is not asked when its prompt was never made.
bool RatingPrompt::areRatingConditionsMet() const { return m_supported && service().areRatingConditionsMet(); }

bool RatingPrompt::didRateCurrentVersion() const { return m_supported && service().didRateCurrentVersion(); }

void RatingPrompt::showRatingDialog() {
  if (!m_supported) return;
  log("Showing dialog...");
  service().showRatingDialog(texts());
}

void RatingPrompt::incrementEventCounter() {
  if (!m_supported) return;
  service().incrementEventCount();
  log("incremented event count.");
}

void RatingPrompt::enableInlineStoreView() {
  if (!m_supported) return;
  log("Will use inline store view.");
  service().useInlineStoreView(true);
}

void RatingPrompt::disableInlineStoreView() {
  if (!m_supported) return;
  log("will not use inline store view.");
  service().useInlineStoreView(false);
}

void RatingPrompt::setAutoPrompt(bool on) {
  if (m_supported) service().setAutoPrompt(on);
}

// Checks neither the rating conditions nor an earlier rating; only support is needed.
void RatingPrompt::goToRatingPage() {
  if (m_supported) service().goToRatingPage();
}

void RatingPrompt::titleArrival() {
  // The conditions are read before this arrival's event is counted, so that event can only help a
  // later arrival. Without support didRateCurrentVersion answers false, which alone would read as
  // not rated yet; areRatingConditionsMet is what stops the dialog then.
  if (areRatingConditionsMet() && !didRateCurrentVersion()) showRatingDialog();
  incrementEventCounter();
}

}  // namespace game
