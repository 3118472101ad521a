// Answers to a child's taps and drops: the title's car and sun, a car that bounces, a
// padlock that is not ready, a topper that snaps on, the final picture's cheer. Voices are
// a band-limited buzz through formant filters, kept soft and high like a small cartoon.
#include <cmath>

#include "Sounds.h"

namespace soundgen {

namespace {

// A buzz with every harmonic under 5 kHz at 1/k: the voice's source before the formants.
double buzz(double phase, double hz) {
  double v = 0;
  for (int k = 1; k * hz < 5000.0 && k <= 24; ++k) v += std::sin(k * phase) / k;
  return v;
}

// A vowel: three formants (Hz) with their gains, as a small mouth shapes them.
struct Vowel {
  double f1, f2, f3;
};

class Mouth {
 public:
  explicit Mouth(const Vowel& v)
      : m_a(Biquad::Kind::BandPass, v.f1, 5),
        m_b(Biquad::Kind::BandPass, v.f2, 7),
        m_c(Biquad::Kind::BandPass, v.f3, 8) {}
  void shape(const Vowel& v) {
    m_a.tune(v.f1, 5);
    m_b.tune(v.f2, 7);
    m_c.tune(v.f3, 8);
  }
  double step(double x) { return m_a.step(x) + 0.7 * m_b.step(x) + 0.35 * m_c.step(x); }

 private:
  Biquad m_a, m_b, m_c;
};

Vowel blend(const Vowel& a, const Vowel& b, double t) {
  return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

constexpr Vowel kEe{420, 2600, 3300};
constexpr Vowel kEh{650, 2100, 3000};
constexpr Vowel kAh{950, 1500, 2900};
constexpr Vowel kOo{420, 1000, 2600};
}  // namespace

// A toy car's "meep meep": two short, round horn notes a major third apart, the second
// a little longer.
Buffer makeHonk() {
  Buffer b(samples(0.46));
  const double notes[][3] = {{0.0, 0.15, 523.25}, {0.2, 0.24, 659.26}};
  for (const auto& n : notes) {
    Buffer c(samples(n[1]));
    Phase a, d;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i);
      const double bend = 1.0 - 0.03 * std::exp(-t / 0.02);  // the reed settles on its pitch
      const double pa = a.advance(n[2] * bend), pd = d.advance(n[2] * 1.006 * bend);
      const double reed = std::tanh(1.8 * (std::sin(pa) + 0.5 * std::sin(2 * pa) + 0.25 * std::sin(3 * pa)));
      c[i] = static_cast<float>(pad(t, 0.012, n[1] - 0.05, 0.04) * (reed + 0.6 * std::tanh(1.5 * std::sin(pd))));
    }
    mixInto(b, c, samples(n[0]), 0.5);
  }
  filter(b, Biquad::Kind::LowPass, 3200, 0.7);
  softEdges(b);
  return b;
}

// The sun's giggle: "hee-hee-hee-hee", four little laughs falling in pitch.
Buffer makeGiggle() {
  Buffer b(samples(0.78));
  Noise breath(23);
  for (int k = 0; k < 4; ++k) {
    const double length = 0.11 + 0.02 * k, start = 0.17 * k, top = 620.0 - 45.0 * k;
    Buffer c(samples(length));
    Mouth mouth(kEe);
    Phase ph;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i), u = t / length;
      mouth.shape(blend(kEe, kEh, u));
      const double hz = top * (1.0 - 0.12 * u) * (1.0 + 0.02 * std::sin(2 * kPi * 9 * t));
      const double voice = buzz(ph.advance(hz), hz) + 0.25 * breath.white() * std::exp(-t / 0.03);
      c[i] = static_cast<float>(hump(t, length, 0.25) * mouth.step(voice));
    }
    mixInto(b, c, samples(start), 1.0 - 0.08 * k);
  }
  filter(b, Biquad::Kind::HighPass, 180, 0.7);
  softEdges(b);
  return b;
}

// "Not yet": a soft "uh-uh", two round hums, the second a step lower; no buzzer.
Buffer makeNotYet() {
  Buffer b(samples(0.5));
  const double notes[][3] = {{0.0, 0.17, 392.0}, {0.22, 0.26, 329.63}};
  for (const auto& n : notes) {
    Buffer c(samples(n[1]));
    Mouth mouth(kAh);
    Phase ph;
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i), u = t / n[1];
      mouth.shape(blend(kAh, kOo, u));
      const double hz = n[2] * (1.0 - 0.04 * u);
      const double p = ph.advance(hz);
      const double voice = 0.6 * buzz(p, hz) + 0.8 * std::sin(p);
      c[i] = static_cast<float>(pad(t, 0.03, n[1] - 0.08, 0.07) * (0.6 * mouth.step(voice) + 0.5 * std::sin(p)));
    }
    mixInto(b, c, samples(n[0]), 0.6);
  }
  filter(b, Biquad::Kind::LowPass, 2500, 0.7);
  softEdges(b);
  return b;
}

// A topper snapping onto the roof: a little click, a bouncy "boing" and a sparkle on top.
Buffer makeSnap() {
  Buffer b(samples(0.42));
  Noise noise(31);
  Biquad click(Biquad::Kind::BandPass, 2600, 2.0);
  Phase ph;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double tick = 1.2 * click.step(noise.white()) * pluck(t, 0.0006, 0.006);
    const double hz =
        240.0 + 260.0 * (1.0 - std::exp(-t / 0.05)) + 30.0 * std::sin(2 * kPi * 16 * t) * std::exp(-t / 0.1);
    const double boing = 0.8 * pluck(t, 0.003, 0.09) * std::sin(ph.advance(hz));
    b[i] = static_cast<float>(tick + boing);
  }
  mixInto(b, bell(midiHz(91), 0.3, 2.0, 0.6, 0.03, 0.07), samples(0.07), 0.22);
  mixInto(b, bell(midiHz(96), 0.28, 2.0, 0.5, 0.03, 0.06), samples(0.12), 0.16);
  filter(b, Biquad::Kind::LowPass, 7000, 0.7);
  softEdges(b, 0.002);
  return b;
}

// A cheer for the final picture: small voices calling "yay!" together, a rising "ay" in
// five pitches, with a patter of claps and a bright chord under them.
Buffer makeCheer() {
  Buffer b(samples(1.3));
  const double voices[][3] = {{520, 0.00, 1.0}, {600, 0.03, 0.8}, {470, 0.05, 0.9}, {680, 0.02, 0.6}, {560, 0.07, 0.7}};
  for (const auto& v : voices) {
    const double length = 1.0;
    Buffer c(samples(length));
    Mouth mouth(kEh);
    Phase ph;
    Noise wobble(static_cast<std::uint32_t>(v[0]));
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i), u = t / length;
      mouth.shape(blend(kAh, kEe, std::min(1.0, u * 1.6)));
      const double rise = 1.0 + 0.28 * std::sin(kPi * 0.5 * std::min(1.0, u * 2.2)) - 0.1 * u * u;
      const double hz = v[0] * rise * (1.0 + 0.025 * std::sin(2 * kPi * (5.5 + 0.3 * v[2]) * t + v[1] * 40));
      c[i] = static_cast<float>(hump(t, length, 0.3) * mouth.step(buzz(ph.advance(hz), hz) + 0.05 * wobble.white()));
    }
    mixInto(b, c, samples(v[1]), 0.3 * v[2]);
  }
  Noise noise(41);
  for (int k = 0; k < 7; ++k) {
    Buffer clap(samples(0.06));
    Biquad band(Biquad::Kind::BandPass, 1400 + 90 * (k % 4), 1.2);
    for (std::size_t i = 0; i < clap.size(); ++i)
      clap[i] = static_cast<float>(band.step(noise.white()) * pluck(at(i), 0.001, 0.012));
    mixInto(b, clap, samples(0.18 + 0.13 * k + 0.02 * (k % 3)), 0.9 - 0.08 * k);
  }
  for (double n : {84.0, 88.0, 91.0}) mixInto(b, bell(midiHz(n), 0.9, 2.0, 0.7, 0.05, 0.3), samples(0.05), 0.08);
  filter(b, Biquad::Kind::HighPass, 160, 0.7);
  filter(b, Biquad::Kind::LowPass, 6500, 0.7);
  softEdges(b);
  return b;
}

}  // namespace soundgen
