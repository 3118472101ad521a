/*
 * Runs the rating prompt on a record kept in the local store. Calls that count launches and events
 * change the record, save it and then ask whether the dialog is due; the player's answer changes
 * it again. Choosing to rate goes through the host's check to a store page, and only its opening
 * marks the app as rated. Events are posted to the event loop, and callbacks that may outlive the
 * service test m_life before using it. Nothing is counted or shown until create has loaded the
 * record.
 */
#include "platform/rating/impl/SimulatedRatingService.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/device/Device.h"
#include "platform/overlay/GrownUpWords.h"
#include "platform/overlay/OverlayKit.h"
#include "platform/store/LocalStore.h"
#include "platform/url/UrlOpener.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/trace/Trace.h"

namespace platform {

using runtime::Event;
using runtime::MouseEvent;
namespace kit = overlay;

namespace {

// Ceiling for both counters, applied when they are read and when they grow, so they cannot
// overflow an int.
constexpr int kMaxCount = 1'000'000;

double systemDays() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

// A stored count, or 0 when it is absent or not a sensible count.
int storedCount(const nlohmann::json& v) {
  // A fraction such as 2.5 is not an integer in JSON and reads as 0.
  if (!v.is_number_integer()) return 0;
  const auto n = v.get<long long>();
  // Clamped while still a long long, so a huge stored number is not cut down to some other int.
  return n < 0 ? 0 : n > kMaxCount ? kMaxCount : static_cast<int>(n);
}

// Gives no day for a missing, negative, non-finite or absurdly large value; the caller chooses
// what that means.
std::optional<double> storedDay(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < 0 || d > 1e7) return std::nullopt;
  return d;
}

}  // namespace

// An empty day source falls back to the system clock, so m_today can be called without a test.
SimulatedRatingService::SimulatedRatingService(DaySource today) : m_today(today ? std::move(today) : systemDays) {}

SimulatedRatingService::~SimulatedRatingService() {
  // Goes first, so that callbacks still waiting find the life expired and do not touch this
  // object.
  m_life.reset();
  closeDialog();
  if (m_store) m_store->takeDown();
}

Status SimulatedRatingService::create(const std::string& appId, const RatingTexts& texts,
                                      const RatingThresholds& thresholds) {
  m_appId = appId;
  m_texts = texts;
  m_thresholds = thresholds;
  m_created = true;
  load();
  runtime::trace("[rating-service] prompt made: " + std::to_string(m_record.launches) + " launches, " +
                 std::to_string(m_record.events) + " events");
  return Status::success();
}

// Fills the record from the store if it was saved by this same app version. Otherwise all of it
// starts afresh, so a "never" or a rating given to one version does not silence the prompt in the
// next.
void SimulatedRatingService::load() {
  auto store = LocalStore::open(kStoreName);
  const std::string version = Device::appVersion();
  const auto storedVersion = store->get("version");
  m_record = {};
  if (storedVersion.is_string() && storedVersion.get<std::string>() == version) {
    m_record.launches = storedCount(store->get("launches"));
    m_record.events = storedCount(store->get("events"));
    // Without a usable first day the count of days starts today, and the save below keeps that day
    // for later runs.
    m_record.firstLaunchDay = storedDay(store->get("firstLaunch")).value_or(m_today());
    m_record.postponedDay = storedDay(store->get("postponed"));
    // Comparing with true makes a missing value or one of another type read as false.
    m_record.declined = store->get("declined") == true;
    m_record.rated = store->get("rated") == true;
  } else {
    // A new version starts a new record.
    m_record.firstLaunchDay = m_today();
  }
  save();
}

void SimulatedRatingService::save() {
  // One write of the file for the whole record: each of its fields was a write of its own,
  // a dozen of them before the first frame.
  auto store = LocalStore::open(kStoreName);
  auto batch = store->batch();
  batch.set("version", Device::appVersion());
  batch.set("launches", m_record.launches);
  batch.set("events", m_record.events);
  batch.set("firstLaunch", m_record.firstLaunchDay);
  // The key is removed when there is no date, or the day left by an older record would be read
  // back on the next load.
  if (m_record.postponedDay) batch.set("postponed", *m_record.postponedDay);
  else batch.remove("postponed");
  batch.set("declined", m_record.declined);
  batch.set("rated", m_record.rated);
  (void)batch.commit();
}

void SimulatedRatingService::userDidLaunch() {
  if (!m_created) return;
  if (m_record.launches < kMaxCount) ++m_record.launches;
  save();
  // Runs after the save, so the launch that reaches a threshold is already stored when the dialog
  // comes up.
  maybeAutoPrompt();
}

void SimulatedRatingService::incrementEventCount() {
  if (!m_created) return;
  if (m_record.events < kMaxCount) ++m_record.events;
  save();
  maybeAutoPrompt();
}

bool SimulatedRatingService::areRatingConditionsMet() const {
  return m_created && m_record.conditionsMet(m_thresholds, m_today());
}

void SimulatedRatingService::maybeAutoPrompt() {
  if (m_autoPrompt && areRatingConditionsMet()) showRatingDialog(m_texts);
}

// Listeners run in a later turn of the event loop, after the caller has finished. The type is
// copied into a string, and the event is dropped if the service has gone by then.
void SimulatedRatingService::send(const char* type) {
  std::weak_ptr<int> life = m_life;
  std::string t = type;
  runtime::EventLoop::instance().post([this, life, t] {
    if (life.expired()) return;
    RatingEvent e(t);
    dispatchEvent(e);
  });
}

void SimulatedRatingService::showRatingDialog(const RatingTexts& texts) {
  // A dialog already up is left alone, so more launches or events cannot stack a second one.
  if (!m_created || dialogUp()) return;
  if (!networkAvailable()) {
    runtime::trace("[rating-service] dialog not shown: no network");
    send(RatingEvent::NETWORK_UNAVAILABLE);
    return;
  }
  buildDialog(texts);
  runtime::trace("[rating-service] dialog shown");
  send(RatingEvent::DIALOG_SHOWN);
}

// Lays out a full-stage cover and a centred panel with stars, title, message and three buttons,
// each bound to the event its answer stands for.
void SimulatedRatingService::buildDialog(const RatingTexts& texts) {
  auto stage = runtime::Runtime::instance().stage();
  if (!stage) return;
  const double w = stage->stageWidth(), h = stage->stageHeight();
  m_dialog = std::make_shared<runtime::Sprite>();
  m_dialog->setName(kDialogName);
  // The cover spans the whole stage and lies under the panel, as it is drawn on the dialog itself.
  runtime::lifelong(kit::cover(*m_dialog, {0, 0, w, h}, 0.6));

  const double pw = 620, ph = 600, px = (w - pw) / 2, py = (h - ph) / 2;
  auto panel = std::make_shared<runtime::Sprite>();
  panel->setName("panel");
  kit::roundRect(*panel, {px, py, pw, ph}, 48, kit::kWhite, 6);
  // Five stars 64 apart about the middle: the offsets run from -128 to 128.
  for (int i = 0; i < 5; ++i) kit::drawStar(*panel, w / 2 + (i - 2) * 64, py + 58, 24, kit::kYellow);
  auto title = kit::label(texts.title, 40, pw - 60, 56);
  title->setName("title");
  title->setX(px + 30);
  title->setY(py + 96);
  panel->addChild(title);
  auto message = kit::label(texts.message, 26, pw - 80, 76, kit::kNavy, false);
  message->setName("message");
  message->setX(px + 40);
  message->setY(py + 156);
  panel->addChild(message);

  struct Choice {
    const char* name;
    const std::string& text;
    std::uint32_t fill;
    const char* event;
  };
  const Choice choices[] = {{"btnRate", texts.rate, kit::kGreen, RatingEvent::RATE},
                            {"btnLater", texts.later, kit::kCloud, RatingEvent::LATER},
                            {"btnNever", texts.never, kit::kCloud, RatingEvent::NEVER}};
  // Buttons are 88 high and 108 apart, so they start at 250, 358 and 466 below the panel's top,
  // and the last ends at 554 of 600.
  double y = py + 250;
  for (const auto& c : choices) {
    auto button = std::make_shared<runtime::Sprite>();
    button->setName(c.name);
    button->setButtonMode(true);
    // The label inside must not become the target of the click; the button takes it whole.
    button->setMouseChildren(false);
    kit::roundRect(*button, {px + 60, y, pw - 120, 88}, 44, c.fill, 5);
    auto text = kit::label(c.text, 30, pw - 140, 44);
    text->setX(px + 70);
    text->setY(y + 24);
    button->addChild(text);
    const char* event = c.event;
    runtime::lifelong(button->on(MouseEvent::CLICK, [this, event](Event&) { answer(event); }));
    panel->addChild(button);
    y += 108;
  }
  m_dialog->addChild(panel);
  stage->addChild(m_dialog);
}

void SimulatedRatingService::closeDialog() {
  if (m_dialog) m_dialog->removeFromParent();
}

// Closes the dialog, then records the choice. Later and never are saved and sent at once, while
// rate waits for the store page.
void SimulatedRatingService::answer(const char* event) {
  const std::string e = event;
  closeDialog();
  if (e == RatingEvent::RATE) {
    // Rated once the store page has opened, past the host's check; a check failed or
    // closed, or a page that could not open, leaves the prompt to come again.
    runtime::trace("[rating-service] rate chosen");
    // If this callback never runs, the record stays unchanged and asking can come due again.
    openRatingPage([this] {
      runtime::trace("[rating-service] rated");
      m_record.rated = true;
      save();
      send(RatingEvent::RATE);
    });
  } else if (e == RatingEvent::LATER) {
    runtime::trace("[rating-service] later chosen");
    // The wait before asking again counts from this moment, fraction of a day included.
    m_record.postponedDay = m_today();
    save();
    send(event);
  } else {
    runtime::trace("[rating-service] never chosen");
    m_record.declined = true;
    save();
    send(event);
  }
}

std::string SimulatedRatingService::ratingPageAddress() const {
  const std::string package = Device::appId();
  // The Amazon choice wins over an app id; with neither, the package name leads to the Android
  // market.
  if (m_amazon) return "https://www.amazon.com/gp/mas/dl/android?p=" + package + "&showAll=1";
  if (!m_appId.empty()) return "itms-apps://itunes.apple.com/app/id" + m_appId + "?action=write-review";
  return "market://details?id=" + package;
}

// Opens the page without a callback, so a visit by this way is not recorded as a rating.
void SimulatedRatingService::goToRatingPage() { openRatingPage(nullptr); }

// The address is fixed before the check starts, so a change of store or id while the player
// answers it has no effect on this opening.
void SimulatedRatingService::openRatingPage(std::function<void()> opened) {
  const std::string address = ratingPageAddress();
  std::weak_ptr<int> life = m_life;
  throughLeaveCheck([this, life, address, opened = std::move(opened)] {
    // The check may take as long as the player does, and the service may be gone when it lets them
    // through.
    if (life.expired()) return;
    if (m_inline) {
      runtime::trace("[rating-service] store page inside the app: " + address);
      // No handlers are given: the page is shown alone, without an ad before it, and counts as
      // opened once presented.
      m_store = ForeignScreen::present({"rating", kit::kGreen, {GrownUpWords::current().storeRate, nullptr}}, {}, true);
      if (opened) opened();
      return;
    }
    UrlOpener::instance().open(address, [life, opened](const Status& s) {
      // `opened` may hold a bare pointer to the service, so the life is tested before it is
      // called. A failed opening calls nothing.
      if (s && opened && !life.expired()) opened();
    });
  });
}

}  // namespace platform
