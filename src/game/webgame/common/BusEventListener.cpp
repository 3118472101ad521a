/*
 * Wraps the runtime's dispatcher so that game code can send and receive typed bus events, all
 * through the single bus that API hands out.
 */
#include "game/webgame/common/BusEventListener.h"

namespace game {

runtime::Connection BusEventListener::add(const std::string& type, Handler handler) {
  return addEventListener(type, runtime::Listener([handler = std::move(handler)](runtime::Event& e) {
                            // An event of another type dispatched under the same name is skipped.
                            if (auto* bus = e.as<BusEvent>()) handler(*bus);
                          }));
}

runtime::Connection BusEventListener::add(const std::string& type, runtime::Listener listener) {
  return addEventListener(type, std::move(listener));
}

void BusEventListener::send(const std::string& type, BusData data, std::optional<std::string> dataType,
                            std::optional<runtime::Point> helpData) {
  BusEvent event(type, std::move(data), std::move(dataType), helpData);
  dispatchEvent(event);
}

BusEventListener& API::eventListener() {
  // Built on first use, so it is ready however early a caller registers.
  static BusEventListener bus;
  return bus;
}

}  // namespace game
