#pragma once
#include <optional>
#include <string>
#include <variant>

#include "runtime/events/Event.h"
#include "runtime/geom/Geom.h"

namespace game {

// A payload that may be absent, a number or a text; readers convert it as they need.
class BusData {
 public:
  BusData() = default;
  BusData(double n) : m_value(n) {}  // NOLINT: a payload is built from a number or text
  BusData(int n) : m_value(static_cast<double>(n)) {}
  BusData(const char* s) : m_value(std::string(s)) {}
  BusData(std::string s) : m_value(std::move(s)) {}

  bool absent() const { return std::holds_alternative<std::monostate>(m_value); }
  // The whole part toward zero; texts are parsed, anything unreadable gives 0.
  int toInt() const;
  std::string toText() const;

 private:
  std::variant<std::monostate, double, std::string> m_value;
};

// What a bus handler receives: an event named by one of the GameType names.
struct BusEvent : runtime::Event {
  explicit BusEvent(std::string name, BusData payload = {}, std::optional<std::string> qualifier = std::nullopt,
                    std::optional<runtime::Point> position = std::nullopt)
      : Event(std::move(name)), data(std::move(payload)), dataType(std::move(qualifier)), helpData(position) {}

  BusData data;
  std::optional<std::string> dataType;
  std::optional<runtime::Point> helpData;
};

}  // namespace game
