#pragma once
// Small, deterministic building blocks for synthesising the game's sounds: oscillators,
// envelopes, seeded noise, biquad filters and mixing into mono float buffers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;  // the mixer's rate, so nothing is resampled at play time
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

inline std::size_t samples(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }
// The time of sample i, in seconds.
inline double at(std::size_t i) { return static_cast<double>(i) / kRate; }
double midiHz(double note);

// xorshift32: the same sequence on every machine and compiler, unlike <random>'s distributions.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
  double white();                      // uniform in [-1, 1)
  double range(double lo, double hi);  // uniform in [lo, hi)
 private:
  std::uint32_t m_state;
};

// RBJ biquad; coefficients may be changed per sample for sweeps.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double hz, double q) : m_kind(kind) { tune(hz, q); }
  void tune(double hz, double q);
  double step(double x);

 private:
  Kind m_kind;
  double m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
  double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Filters a buffer in place. `circular` runs a warm-up pass first so that the filter
// state at the start equals the state at the end: a periodic input stays periodic.
void filter(Buffer& b, Biquad::Kind kind, double hz, double q, bool circular = false);

// Amplitude envelopes, value at time t (seconds) of a note.
// Raised-cosine attack, exponential decay with time constant `tau`.
double pluck(double t, double attack, double tau);
// Raised-cosine attack, hold until `length`, raised-cosine release after it.
double pad(double t, double attack, double length, double release);
// A smooth hump over [0, length] peaking at `peakAt` (fraction of the length).
double hump(double t, double length, double peakAt);

// Adds `src` into `dst` at `offset`; with `wrap` the part past the end continues at the
// start, so a note ringing across a loop's end is heard at its beginning.
void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain = 1.0, bool wrap = false);
// Short raised-cosine fades at both ends, so a one-shot starts and ends on silence.
void softEdges(Buffer& b, double seconds = 0.004);

}  // namespace soundgen
