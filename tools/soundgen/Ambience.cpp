// Noise-based sounds: water, rubbing, swishes and knocks, all filtered well below the
// hiss region so they stay soft.
#include <cmath>

#include "Sounds.h"

namespace soundgen {

// Running water, 2 s, looping. White noise is periodic when read circularly; circular
// filtering and modulations whose periods divide the length keep it periodic, and the
// droplets that ring past the end wrap to the start. So the loop has no seam at all.
Buffer makeShower() {
  const std::size_t n = samples(2.0);
  Noise noise(11);
  Buffer hiss(n), rumble(n);
  for (std::size_t i = 0; i < n; ++i) {
    hiss[i] = static_cast<float>(noise.white());
    rumble[i] = static_cast<float>(noise.white());
  }
  filter(hiss, Biquad::Kind::BandPass, 2400, 0.6, true);
  filter(hiss, Biquad::Kind::LowPass, 5500, 0.7, true);
  filter(rumble, Biquad::Kind::LowPass, 450, 0.7, true);
  Buffer b(n);
  const double loopHz = 1.0 / 2.0;  // one cycle per loop
  for (std::size_t i = 0; i < n; ++i) {
    const double t = at(i);
    const double surge = 1.0 + 0.12 * std::sin(2 * kPi * 3 * loopHz * t) + 0.06 * std::sin(2 * kPi * 7 * loopHz * t);
    b[i] = static_cast<float>(surge * (hiss[i] + 0.8 * rumble[i]));
  }
  for (int k = 0; k < 36; ++k) {  // droplets landing
    const double hz = noise.range(900, 2600);
    const double drop = noise.range(0.15, 0.4);
    Buffer d(samples(0.05));
    Phase ph;
    for (std::size_t i = 0; i < d.size(); ++i) {
      const double t = at(i);
      d[i] = static_cast<float>(pluck(t, 0.002, 0.012) * std::sin(ph.advance(hz * (1.0 + drop * t / 0.05))));
    }
    mixInto(b, d, static_cast<std::size_t>(noise.range(0, static_cast<double>(n))), 0.35, true);
  }
  return b;
}

// Squish: resonant noise whose resonance swells up and settles, like a wet sponge.
Buffer makeSponge() {
  Buffer b(samples(0.3));
  Noise noise(23);
  Biquad res(Biquad::Kind::BandPass, 400, 4.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double u = t / 0.3;
    res.tune(380.0 + 900.0 * std::sin(kPi * std::min(1.0, u * 1.3)) * (1.0 - 0.4 * u), 4.0);
    const double wobble = 0.25 * std::sin(2 * kPi * (110.0 + 40.0 * u) * t);
    b[i] = static_cast<float>(hump(t, 0.3, 0.3) * (res.step(noise.white()) * 3.0 + wobble));
  }
  filter(b, Biquad::Kind::LowPass, 3000, 0.7);
  softEdges(b);
  return b;
}

// Rub: two strokes of soft, mid-band noise, the second a little quieter.
Buffer makeTowel() {
  Buffer b(samples(0.42));
  Noise noise(31);
  Biquad body(Biquad::Kind::BandPass, 900, 0.8);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double strokes = hump(t, 0.22, 0.45) + 0.7 * hump(t - 0.2, 0.22, 0.45);
    const double grain = 1.0 + 0.3 * std::sin(2 * kPi * 23.0 * t);
    b[i] = static_cast<float>(strokes * grain * body.step(noise.white()));
  }
  filter(b, Biquad::Kind::LowPass, 2500, 0.7);
  softEdges(b);
  return b;
}

// Swish: noise through a band that sweeps up and back as the broom passes.
Buffer makeBroom() {
  Buffer b(samples(0.55));
  Noise noise(41);
  Biquad band(Biquad::Kind::BandPass, 600, 1.2);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double u = t / 0.55;
    band.tune(600.0 + 1900.0 * std::sin(kPi * u * 0.8), 1.2);
    b[i] = static_cast<float>(hump(t, 0.55, 0.35) * band.step(noise.white()));
  }
  filter(b, Biquad::Kind::LowPass, 4500, 0.7);
  filter(b, Biquad::Kind::LowPass, 6000, 0.7);
  softEdges(b);
  return b;
}

// Clip-clop: two hollow knocks, a higher and a lower one.
Buffer makeHorseShoe() {
  Buffer b(samples(0.45));
  Noise noise(53);
  for (int hit = 0; hit < 2; ++hit) {
    const double hz = hit == 0 ? 900.0 : 640.0;
    Biquad hollow(Biquad::Kind::BandPass, hz, 8.0);
    Buffer c(samples(0.2));
    for (std::size_t i = 0; i < c.size(); ++i) {
      const double t = at(i);
      const double knock = std::sin(2 * kPi * hz * 0.5 * t) * pluck(t, 0.001, 0.02);
      c[i] = static_cast<float>(6.0 * hollow.step(noise.white()) * pluck(t, 0.001, 0.01) + 0.6 * knock);
    }
    mixInto(b, c, samples(hit == 0 ? 0.0 : 0.19), hit == 0 ? 1.0 : 0.9);
  }
  filter(b, Biquad::Kind::LowPass, 4500, 0.7);
  softEdges(b, 0.002);
  return b;
}

// Fly-by: a soft whoosh under a slide whistle that rises and falls back.
Buffer makeFlyer() {
  Buffer b(samples(0.8));
  Noise noise(67);
  Biquad band(Biquad::Kind::BandPass, 500, 2.0);
  Phase ph;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double u = t / 0.8;
    band.tune(400.0 + 1400.0 * std::sin(kPi * u), 2.0);
    const double whoosh = 1.5 * band.step(noise.white());
    const double hz =
        (600.0 + 600.0 * std::sin(kPi * std::min(1.0, u * 1.4))) * (1.0 + 0.01 * std::sin(2 * kPi * 6 * t));
    const double whistle = 0.5 * std::sin(ph.advance(hz));
    b[i] = static_cast<float>(hump(t, 0.8, 0.5) * (whoosh + whistle));
  }
  filter(b, Biquad::Kind::LowPass, 4500, 0.7);
  filter(b, Biquad::Kind::LowPass, 6000, 0.7);
  softEdges(b);
  return b;
}

}  // namespace soundgen
