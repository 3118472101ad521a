// Answers to a child's actions on the later steps: a squeak per rub and a sparkle for a
// detail rubbed clean, the car's engine hum and its soft bump on the road, the whoosh of
// the steps panel and the click of the browse arrows. Soft attacks, main partials below
// about 3 kHz, as the other effects.
#include <cmath>

#include "Sounds.h"

namespace soundgen {

// Squeak: a clean finger on a shiny surface, a short sine rising with a quick flutter.
Buffer makeSqueak() {
  Buffer b(samples(0.14));
  Phase ph;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double u = t / 0.14;
    const double hz = (1050.0 + 450.0 * u) * (1.0 + 0.03 * std::sin(2 * kPi * 38.0 * t));
    const double p = ph.advance(hz);
    b[i] = static_cast<float>(hump(t, 0.14, 0.35) * (std::sin(p) + 0.25 * std::sin(2 * p) + 0.08 * std::sin(3 * p)));
  }
  filter(b, Biquad::Kind::LowPass, 4000, 0.7);
  softEdges(b);
  return b;
}

// Shine: a twinkle of four high bells running up, then a soft glint on top.
Buffer makeShine() {
  Buffer b(samples(0.8));
  const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int k = 0; k < 4; ++k) mixInto(b, bell(midiHz(notes[k]), 0.5, 3.0, 0.7, 0.03, 0.12), samples(0.05 * k), 0.5);
  mixInto(b, bell(midiHz(100), 0.4, 1.0, 0.3, 0.02, 0.1), samples(0.24), 0.25);  // E7
  filter(b, Biquad::Kind::LowPass, 7000, 0.7);
  softEdges(b);
  return b;
}

// Engine: a round purr (110 Hz and its harmonics, so a phone's small speaker carries it),
// one second looping. Every partial and the putter of the
// cylinders divide the second, and the rumble is filtered circularly, so there is no seam.
Buffer makeEngine() {
  const std::size_t n = samples(1.0);
  Noise noise(71);
  Buffer rumble(n);
  for (float& s : rumble) s = static_cast<float>(noise.white());
  filter(rumble, Biquad::Kind::LowPass, 500, 0.7, true);
  Buffer b(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = at(i);
    double tone = 0;
    for (int k = 1; k <= 8; ++k) tone += std::sin(2 * kPi * 110.0 * k * t) / k;
    const double putter = 1.0 + 0.3 * std::sin(2 * kPi * 22.0 * t);
    b[i] = static_cast<float>(putter * (tone + 0.5 * rumble[i]));
  }
  filter(b, Biquad::Kind::LowPass, 1400, 0.7, true);
  return b;
}

// Bump: a soft thud and a springy "boing" that falls and settles, nothing that alarms.
Buffer makeBump() {
  Buffer b(samples(0.5));
  Phase boing, thud;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double hz =
        (300.0 + 200.0 * std::exp(-t / 0.08)) * (1.0 + 0.06 * std::exp(-t / 0.2) * std::sin(2 * kPi * 11 * t));
    const double spring = pluck(t, 0.006, 0.16) * std::sin(boing.advance(hz));
    const double low = pluck(t, 0.003, 0.05) * std::sin(thud.advance(110.0 + 120.0 * std::exp(-t / 0.02)));
    b[i] = static_cast<float>(spring + 0.8 * low);
  }
  filter(b, Biquad::Kind::LowPass, 3000, 0.7);
  softEdges(b);
  return b;
}

// Whoosh: air through a band that sweeps up and back, as the panel slides by.
Buffer makeWhoosh() {
  Buffer b(samples(0.45));
  Noise noise(83);
  Biquad band(Biquad::Kind::BandPass, 400, 1.5);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    band.tune(350.0 + 1500.0 * std::sin(kPi * std::min(1.0, t / 0.45 * 1.1)), 1.5);
    b[i] = static_cast<float>(hump(t, 0.45, 0.4) * band.step(noise.white()));
  }
  filter(b, Biquad::Kind::LowPass, 4000, 0.7);
  softEdges(b);
  return b;
}

// Click: a small wooden tock, drier than the pop, with enough body to be heard as much.
Buffer makeClick() {
  Buffer b(samples(0.14));
  Noise noise(89);
  Biquad wood(Biquad::Kind::BandPass, 1800, 3.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double tock = std::sin(2 * kPi * 1250.0 * t) * pluck(t, 0.001, 0.03) +
                        0.6 * std::sin(2 * kPi * 620.0 * t) * pluck(t, 0.001, 0.045);
    b[i] = static_cast<float>(tock + 0.8 * wood.step(noise.white()) * pluck(t, 0.0005, 0.004));
  }
  filter(b, Biquad::Kind::LowPass, 5000, 0.7);
  softEdges(b, 0.002);
  return b;
}

}  // namespace soundgen
