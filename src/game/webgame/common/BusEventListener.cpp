#include "game/webgame/common/BusEventListener.h"

namespace game {

void BusEventListener::add(const std::string& type, Handler handler) { m_handlers[type].push_back(std::move(handler)); }

void BusEventListener::send(const std::string& type, BusData data, std::optional<std::string> dataType,
                            std::optional<runtime::Point> helpData) {
  auto it = m_handlers.find(type);
  if (it == m_handlers.end()) return;
  BusEvent event{type, std::move(data), std::move(dataType), helpData};
  auto handlers = it->second;  // a handler may register another
  for (auto& h : handlers) h(event);
}

BusEventListener& API::eventListener() {
  static BusEventListener bus;
  return bus;
}

}  // namespace game
