#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/overlay/impl/ForeignScreen.h"
#include "platform/rating/RatingService.h"
#include "platform/rating/impl/RatingRecord.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace platform {

// A rating prompt of our own, standing in for the device's extension. Its record lives
// in the local store "ratingPrompt" and starts over with each new app version; the
// dialog ("ratingDialog": the title, the message and the buttons "btnRate", "btnLater",
// "btnNever") is laid over the stage. Rate opens the store's rating page, after the
// host's check: inside the app (a store page over the game) with the inline view,
// otherwise through the system's opener; only once it has opened is this version rated
// (and "rate" sent). Trace lines:
// "[rating-service] ...".
class SimulatedRatingService : public RatingService {
 public:
  static constexpr const char* kStoreName = "ratingPrompt";
  static constexpr const char* kDialogName = "ratingDialog";
  // Days since the epoch, with fractions; the device's clock by default.
  using DaySource = std::function<double()>;

  explicit SimulatedRatingService(DaySource today = {});
  ~SimulatedRatingService() override;

  bool isSupported() const override { return true; }
  Status create(const std::string& appId, const RatingTexts& texts, const RatingThresholds& thresholds) override;
  void setAutoPrompt(bool on) override { m_autoPrompt = on; }
  void userDidLaunch() override;
  void useAmazonStore() override { m_amazon = true; }
  bool areRatingConditionsMet() const override;
  bool didRateCurrentVersion() const override { return m_created && m_record.rated; }
  void incrementEventCount() override;
  void showRatingDialog(const RatingTexts& texts) override;
  void goToRatingPage() override;
  void useInlineStoreView(bool inline_) override { m_inline = inline_; }

  const RatingRecord& record() const { return m_record; }
  // The store's rating page for this build.
  std::string ratingPageAddress() const;
  bool dialogUp() const { return m_dialog && m_dialog->parent(); }
  ForeignScreen* storePage() const { return m_store && m_store->up() ? m_store.get() : nullptr; }

 protected:
  // Whether the dialog can reach the store now.
  virtual bool networkAvailable() const { return true; }

 private:
  void load();
  void save();
  void maybeAutoPrompt();
  void buildDialog(const RatingTexts& texts);
  void closeDialog();
  void answer(const char* event);
  // The store's rating page, past the host's check; `opened` once it has opened.
  void openRatingPage(std::function<void()> opened);
  void send(const char* type);

  DaySource m_today;
  std::string m_appId;
  RatingTexts m_texts;
  RatingThresholds m_thresholds;
  RatingRecord m_record;
  bool m_created = false;
  bool m_autoPrompt = true;
  bool m_amazon = false;
  bool m_inline = false;
  std::shared_ptr<runtime::Sprite> m_dialog;
  std::shared_ptr<ForeignScreen> m_store;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace platform
