#pragma once
// The game's sounds, each made by one function from a fixed seed.
#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

struct SoundDef {
  const char* name;  // the file is NAME.wav; the game plays it by this name
  const char* purpose;
  bool loop;  // loops sample-exactly: its end runs on into its start
  Buffer (*make)();
};

const std::vector<SoundDef>& allSounds();

// Effects (Effects.cpp, Ambience.cpp) and music (Music.cpp).
Buffer makePop();
Buffer makeCamera();
Buffer makeAddGold();
Buffer makeHyfx();
Buffer makeLove();
Buffer makeGlass();
Buffer makePet();
Buffer makeShower();
Buffer makeSponge();
Buffer makeTowel();
Buffer makeBroom();
Buffer makeHorseShoe();
Buffer makeFlyer();
Buffer makeBgAudio();

// Writes 16-bit mono PCM at kRate; false when the file cannot be written.
bool writeWav(const std::string& path, const Buffer& b);

// Every sound's peak level.
inline constexpr double kPeakDb = -6.0;

// Phase accumulator for tones whose pitch moves.
class Phase {
 public:
  double advance(double hz) {
    const double p = m_phase;
    m_phase += 2.0 * kPi * hz / kRate;
    if (m_phase > 2.0 * kPi) m_phase -= 2.0 * kPi;
    return p;
  }

 private:
  double m_phase = 0;
};

// A soft bell/mallet: FM with a harmonic modulator whose index dies away faster than
// the tone, so the attack has a little shine and the tail is a pure sine.
Buffer bell(double hz, double seconds, double ratio, double index, double indexTau, double tau);

}  // namespace soundgen
