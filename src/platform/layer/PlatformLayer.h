#pragma once
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

template <class Layer>
class Use;

// The base of a platform layer's interface. A layer (HTTP, the URL opener, printing,
// sound, ...) is an interface with a real implementation on the device and at least one
// more of its own for runs without it (headless, tests). A run uses exactly one of them:
// main, or a test fixture, chooses it by holding a Use<Layer>. The game reaches it as
// Layer::instance() and never names an implementation.
//
// Layer names itself for the message below: static constexpr const char* kLayerName.
template <class Layer>
class PlatformLayer {
 public:
  virtual ~PlatformLayer() = default;

  // The implementation in use. Reaching a layer that nothing has chosen is a fault of
  // the program's set-up, not of the game: it ends the program, naming the layer.
  static Layer& instance() {
    Layer* chosen = current();
    if (!chosen) {
      std::fprintf(stderr, "carwash: no %s chosen (main or the test fixture chooses it)\n", Layer::kLayerName);
      std::abort();
    }
    return *chosen;
  }
  static bool chosen() { return current() != nullptr; }

 private:
  friend class Use<Layer>;
  static Layer*& current() {
    static Layer* chosen = nullptr;
    return chosen;
  }
};

// Makes `impl` the layer's implementation for as long as this lives; the one chosen
// before comes back afterwards (choices nest: a fixture inside main's, a test inside a
// fixture's).
template <class Layer>
class Use {
 public:
  explicit Use(std::unique_ptr<Layer> impl)
      : m_impl(std::move(impl)), m_previous(std::exchange(PlatformLayer<Layer>::current(), m_impl.get())) {}
  ~Use() { PlatformLayer<Layer>::current() = m_previous; }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  Layer& operator*() const { return *m_impl; }
  Layer* operator->() const { return m_impl.get(); }

 private:
  std::unique_ptr<Layer> m_impl;
  Layer* m_previous;
};

}  // namespace platform
