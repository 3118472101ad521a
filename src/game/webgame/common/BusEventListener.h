#pragma once
#include <functional>
#include <optional>
#include <string>

#include "game/webgame/common/BusEvent.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// The one message bus through which steps, buttons and panels talk to the sequencer and
// the effect player. It dispatches as every event source of the runtime does: delivery is
// synchronous, in order of registration; each registration returns a connection that
// takes it off again; a member handler of a shared-owned object is held weakly; and a
// handler that throws is traced ("Error: ...") and ends that handler only.
class BusEventListener : public runtime::EventDispatcher {
 public:
  using Handler = std::function<void(const BusEvent&)>;

  [[nodiscard]] runtime::Connection add(const std::string& type, Handler handler);
  // A member handler, e.g. Listener::method(this, &GameMain::onNextGame).
  [[nodiscard]] runtime::Connection add(const std::string& type, runtime::Listener listener);
  void send(const std::string& type, BusData data = {}, std::optional<std::string> dataType = std::nullopt,
            std::optional<runtime::Point> helpData = std::nullopt);
  // Test support: forget every registration.
  void clear() { removeAllEventListeners(); }
};

struct API {
  static BusEventListener& eventListener();
};

}  // namespace game
