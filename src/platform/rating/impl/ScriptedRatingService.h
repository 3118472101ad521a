#pragma once
#include "platform/rating/impl/SimulatedRatingService.h"

namespace platform {

// The prompt for headless runs: its days run on the virtual clock from a fixed date, and
// its dialog is not shown (as without a network) until the script says `rating online`,
// so a run that says nothing of rating never meets the dialog.
class ScriptedRatingService final : public SimulatedRatingService {
 public:
  static constexpr double kFirstDay = 20000;  // 2024-10-04
  ScriptedRatingService();
  void setOnline(bool online) { m_online = online; }

 protected:
  bool networkAvailable() const override { return m_online; }

 private:
  bool m_online = false;
};

}  // namespace platform
