#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/webgame/common/BusEvent.h"

namespace game {

// The one message bus through which steps, buttons and panels talk to the sequencer and
// the effect player. Delivery is synchronous, in order of registration.
class BusEventListener {
 public:
  using Handler = std::function<void(const BusEvent&)>;

  void add(const std::string& type, Handler handler);
  void send(const std::string& type, BusData data = {}, std::optional<std::string> dataType = std::nullopt,
            std::optional<runtime::Point> helpData = std::nullopt);
  // Test support: forget every registration.
  void clear() { m_handlers.clear(); }

 private:
  std::map<std::string, std::vector<Handler>> m_handlers;
};

struct API {
  static BusEventListener& eventListener();
};

}  // namespace game
