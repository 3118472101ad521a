#pragma once
#include <string>
#include <utility>

#include "runtime/events/Event.h"

namespace game {

// What a drag chose: a frame (`data`) of a decoration part (`dataType`). Does not bubble.
class ParamEvent : public runtime::Event {
 public:
  static constexpr const char* PARAM_EVENT = "PARAM_EVENT";

  explicit ParamEvent(std::string type = PARAM_EVENT, int data = 0, std::string dataType = {})
      : Event(std::move(type), false), m_data(data), m_dataType(std::move(dataType)) {}
  int data() const { return m_data; }
  const std::string& dataType() const { return m_dataType; }

 private:
  int m_data;
  std::string m_dataType;
};

}  // namespace game
