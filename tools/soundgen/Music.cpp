// The background music: 16 bars of 4/4 at 120 beats a minute, exactly 32 s. Every note
// is mixed circularly, so whatever rings past the last bar sounds at the start: played
// in a loop, the end runs on into the beginning with no seam.
#include <cmath>

#include "Sounds.h"

namespace soundgen {

namespace {

constexpr double kBeat = 0.5;  // seconds
constexpr int kBars = 16;
constexpr std::size_t kBeatSamples = kRate / 2;  // exact: the loop is a whole number of beats

struct Note {
  double beat;    // from the bar's start
  double length;  // in beats
  int midi;
};

// Chord roots and triads, one a bar: C G Am F | C G F G | F G Em Am | F G C G.
struct Chord {
  int root;  // bass note
  int tones[3];
};
const Chord kChords[kBars] = {
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}},
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {60, 65, 69}}, {43, {59, 62, 67}},
    {41, {60, 65, 69}}, {43, {59, 62, 67}}, {40, {59, 64, 67}}, {45, {60, 64, 69}},
    {41, {60, 65, 69}}, {43, {59, 62, 67}}, {36, {60, 64, 67}}, {43, {59, 62, 67}},
};

const std::vector<std::vector<Note>> kMelody = {
    {{0, 1, 76}, {1, 1, 79}, {2, 1, 76}, {3, 1, 72}},
    {{0, 1, 74}, {1, 1, 79}, {2, 2, 71}},
    {{0, 1, 72}, {1, 1, 76}, {2, 1, 81}, {3, 1, 79}},
    {{0, 2, 77}, {2, 1, 81}, {3, 1, 77}},
    {{0, 0.5, 76}, {0.5, 0.5, 77}, {1, 1, 79}, {2, 1, 84}, {3, 1, 79}},
    {{0, 1, 83}, {1, 1, 81}, {2, 2, 79}},
    {{0, 1, 81}, {1, 1, 79}, {2, 1, 77}, {3, 1, 76}},
    {{0, 3, 74}},
    {{0, 1, 72}, {1, 1, 77}, {2, 1, 81}, {3, 1, 77}},
    {{0, 1, 74}, {1, 1, 79}, {2, 1, 83}, {3, 1, 79}},
    {{0, 1, 76}, {1, 1, 79}, {2, 2, 83}},
    {{0, 1, 81}, {1, 1, 79}, {2, 2, 76}},
    {{0, 0.5, 77}, {0.5, 0.5, 79}, {1, 1, 81}, {2, 1, 84}, {3, 1, 81}},
    {{0, 1, 83}, {1, 1, 86}, {2, 1, 83}, {3, 1, 79}},
    {{0, 2, 84}, {2, 1, 79}, {3, 1, 76}},
    {{0, 1, 74}, {1, 1, 71}, {2, 1, 74}, {3, 1, 67}},
};

std::size_t beatOffset(int bar, double beat) {
  return static_cast<std::size_t>(bar) * 4 * kBeatSamples + static_cast<std::size_t>(std::llround(beat * kBeatSamples));
}

// Mallet lead: a soft FM electric-piano tone, damped at the note's end.
Buffer lead(int midi, double beats) {
  const double hz = midiHz(midi);
  const double len = beats * kBeat;
  Buffer b(samples(len + 0.3));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double mod = 1.3 * std::exp(-t / 0.08) * std::sin(2 * kPi * hz * t);
    const double damp = pad(t, 0.0, len, 0.25);
    b[i] = static_cast<float>(pluck(t, 0.006, 0.5) * damp * std::sin(2 * kPi * hz * t + mod));
  }
  return b;
}

// Warm pad: each chord tone as two slightly detuned sines, so it gently beats.
Buffer padChord(const Chord& c) {
  const double len = 4 * kBeat;
  Buffer b(samples(len + 0.25));
  for (int tone : c.tones) {
    const double hz = midiHz(tone);
    for (std::size_t i = 0; i < b.size(); ++i) {
      const double t = at(i);
      const double v = std::sin(2 * kPi * hz * 0.998 * t) + std::sin(2 * kPi * hz * 1.002 * t);
      b[i] += static_cast<float>(pad(t, 0.12, len - 0.05, 0.25) * v * 0.5);
    }
  }
  return b;
}

// Round bass on beats one and three.
Buffer bass(int midi) {
  const double hz = midiHz(midi);
  Buffer b(samples(2 * kBeat + 0.1));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double p = 2 * kPi * hz * t;
    b[i] = static_cast<float>(pluck(t, 0.008, 0.35) * pad(t, 0, 2 * kBeat - 0.08, 0.08) *
                              (std::sin(p) + 0.3 * std::sin(2 * p)));
  }
  return b;
}

// Soft kick: a sine falling from 110 to 45 Hz.
Buffer kick() {
  Buffer b(samples(0.2));
  Phase ph;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    b[i] = static_cast<float>(pluck(t, 0.003, 0.06) * std::sin(ph.advance(45.0 + 65.0 * std::exp(-t / 0.03))));
  }
  return b;
}

// Shaker tick on the off-beats: quiet noise, kept out of the hiss region.
Buffer shaker(Noise& noise) {
  Buffer b(samples(0.06));
  Biquad band(Biquad::Kind::BandPass, 5000, 1.0);
  Biquad soften(Biquad::Kind::LowPass, 7000, 0.7);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = static_cast<float>(pluck(at(i), 0.004, 0.012) * soften.step(band.step(noise.white())));
  return b;
}

}  // namespace

Buffer makeBgAudio() {
  Buffer b(static_cast<std::size_t>(kBars) * 4 * kBeatSamples);
  Noise noise(97);
  const Buffer thump = kick();
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    mixInto(b, padChord(c), beatOffset(bar, 0), 0.07, true);
    mixInto(b, bass(c.root), beatOffset(bar, 0), 0.28, true);
    mixInto(b, bass(c.root + 12), beatOffset(bar, 2), 0.22, true);
    for (const Note& n : kMelody[static_cast<std::size_t>(bar)])
      mixInto(b, lead(n.midi, n.length), beatOffset(bar, n.beat), 0.3, true);
    for (int beat = 0; beat < 4; ++beat) {
      if (beat % 2 == 0) mixInto(b, thump, beatOffset(bar, beat), 0.35, true);
      mixInto(b, shaker(noise), beatOffset(bar, beat + 0.5), 0.25, true);
    }
  }
  return b;
}

}  // namespace soundgen
