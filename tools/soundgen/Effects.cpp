// Tonal one-shots: pops, chimes and bells. Kept below about 3 kHz in their main
// partials, with soft attacks, so they stay gentle for small ears.
#include <cmath>

#include "Sounds.h"

namespace soundgen {

// A bubbly "bloop": a sine gliding quickly upward, with a touch of second harmonic.
Buffer makePop() {
  Buffer b(samples(0.16));
  Phase ph;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double hz = 320.0 + 520.0 * (1.0 - std::exp(-t / 0.025));
    const double p = ph.advance(hz);
    b[i] = static_cast<float>(pluck(t, 0.004, 0.04) * (std::sin(p) + 0.2 * std::sin(2 * p)));
  }
  softEdges(b);
  return b;
}

// Shutter: a soft "thock" and two muffled clicks (opening and closing blades).
Buffer makeCamera() {
  Buffer b(samples(0.34));
  Noise noise(7);
  for (int click = 0; click < 2; ++click) {
    const double start = click == 0 ? 0.0 : 0.11;
    Buffer c(samples(0.12));
    Biquad body(Biquad::Kind::BandPass, click == 0 ? 2100.0 : 1700.0, 1.4);
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i);
      const double tick = body.step(noise.white()) * pluck(t, 0.0008, 0.006);
      const double thock = std::sin(2 * kPi * (click == 0 ? 190.0 : 160.0) * t) * pluck(t, 0.002, 0.025);
      c[i] = static_cast<float>(1.6 * tick + 0.5 * thock);
    }
    mixInto(b, c, samples(start), click == 0 ? 1.0 : 0.8);
  }
  filter(b, Biquad::Kind::LowPass, 5000, 0.7);
  softEdges(b, 0.002);
  return b;
}

// Coins: a quick rising arpeggio of soft bells, then two faint sparkles.
Buffer makeAddGold() {
  Buffer b(samples(0.9));
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int k = 0; k < 4; ++k) mixInto(b, bell(midiHz(notes[k]), 0.6, 2.0, 1.1, 0.05, 0.16), samples(0.07 * k), 0.6);
  mixInto(b, bell(2637.0, 0.3, 1.0, 0.4, 0.03, 0.07), samples(0.33), 0.18);
  mixInto(b, bell(3136.0, 0.3, 1.0, 0.4, 0.03, 0.06), samples(0.41), 0.14);
  filter(b, Biquad::Kind::LowPass, 7000, 0.7);
  softEdges(b);
  return b;
}

// Unlock: a pentatonic run up two octaves, then a shimmering major chord.
Buffer makeHyfx() {
  Buffer b(samples(1.5));
  const double run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
  for (int k = 0; k < 10; ++k) mixInto(b, bell(midiHz(run[k]), 0.5, 2.0, 0.8, 0.05, 0.12), samples(0.055 * k), 0.32);
  const double chord[] = {84, 88, 91};  // C6 E6 G6
  const std::size_t start = samples(0.56);
  for (double n : chord) {
    const double hz = midiHz(n);
    Buffer c(samples(0.9));
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i);
      const double shimmer = 1.0 + 0.25 * std::sin(2 * kPi * 6.0 * t);
      const double vib = 1.0 + 0.003 * std::sin(2 * kPi * 5.0 * t);
      c[i] = static_cast<float>(pad(t, 0.06, 0.35, 0.5) * shimmer * std::sin(2 * kPi * hz * vib * t));
    }
    mixInto(b, c, start, 0.22);
  }
  filter(b, Biquad::Kind::LowPass, 7000, 0.7);
  softEdges(b);
  return b;
}

// Heart: a warm rising sixth (G5 to E6) over a quiet C major chord, with vibrato.
Buffer makeLove() {
  Buffer b(samples(0.95));
  const double melody[][2] = {{79, 0.0}, {88, 0.22}};
  for (const auto& m : melody) {
    const double hz = midiHz(m[0]);
    Buffer c(samples(0.7));
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i);
      const double vib = std::sin(2 * kPi * 5.5 * t) * 0.006 * std::min(1.0, t / 0.2);
      const double p = 2 * kPi * hz * t * (1.0 + vib);
      c[i] = static_cast<float>(pluck(t, 0.015, 0.3) * (std::sin(p) + 0.15 * std::sin(2 * p)));
    }
    mixInto(b, c, samples(m[1]), 0.5);
  }
  for (double n : {72.0, 76.0, 79.0}) {
    const double hz = midiHz(n);
    Buffer c(samples(0.9));
    for (std::size_t i = 0; i < c.size(); ++i)
      c[i] = static_cast<float>(pad(at(i), 0.12, 0.35, 0.45) * std::sin(2 * kPi * hz * at(i)));
    mixInto(b, c, 0, 0.12);
  }
  softEdges(b);
  return b;
}

// Glass: a clear clink with inharmonic partials that die away fast, and a softer echo.
Buffer makeGlass() {
  Buffer b(samples(0.9));
  const double partials[][3] = {{1.0, 1.0, 0.28}, {2.32, 0.35, 0.12}, {4.25, 0.12, 0.05}};
  for (int hit = 0; hit < 2; ++hit) {
    const double base = hit == 0 ? 1568.0 : 1661.0;
    Buffer c(samples(0.7));
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i);
      double v = 0;
      for (const auto& p : partials) v += p[1] * pluck(t, 0.002, p[2]) * std::sin(2 * kPi * base * p[0] * t);
      c[i] = static_cast<float>(v);
    }
    mixInto(b, c, samples(hit == 0 ? 0.0 : 0.16), hit == 0 ? 1.0 : 0.45);
  }
  filter(b, Biquad::Kind::LowPass, 7500, 0.7);
  softEdges(b);
  return b;
}

// A little creature's "mi-yu": two chirps with a curved pitch and vibrato.
Buffer makePet() {
  Buffer b(samples(0.55));
  Phase ph;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const bool second = t >= 0.2;
    const double u = second ? t - 0.2 : t;
    const double len = second ? 0.32 : 0.17;
    const double contour =
        second ? 620.0 + 260.0 * std::sin(kPi * std::min(1.0, u / len)) - 120.0 * u / len : 560.0 + 200.0 * u / len;
    const double hz = contour * (1.0 + 0.02 * std::sin(2 * kPi * 7.0 * t));
    const double p = ph.advance(hz);
    const double env = hump(u, len, second ? 0.3 : 0.4) * (second ? 1.0 : 0.7);
    b[i] = static_cast<float>(env * (std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p)));
  }
  filter(b, Biquad::Kind::LowPass, 4000, 0.7);
  softEdges(b);
  return b;
}

}  // namespace soundgen
