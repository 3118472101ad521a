#pragma once
#include <functional>
#include <utility>

#include "runtime/display/MovieClip.h"

namespace game {

class IHandlerAction {
 public:
  virtual ~IHandlerAction() = default;
  virtual void run(const runtime::ClipPtr& clip) = 0;
};

// A handler made from one function; it is given the clip that reached the frame.
class HandlerAction : public IHandlerAction {
 public:
  explicit HandlerAction(std::function<void(const runtime::ClipPtr&)> fn) : m_fn(std::move(fn)) {}
  void run(const runtime::ClipPtr& clip) override {
    if (m_fn) m_fn(clip);
  }

 private:
  std::function<void(const runtime::ClipPtr&)> m_fn;
};

}  // namespace game
