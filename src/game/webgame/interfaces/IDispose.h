#pragma once

namespace game {

// Releases the listeners, tweens and children an object set up. Safe to call twice.
class IDispose {
 public:
  virtual ~IDispose() = default;
  virtual void dispose() = 0;
};

}  // namespace game
