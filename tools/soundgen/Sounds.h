#pragma once
// The game's sounds, each made by one function from a fixed seed.
#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

// What a sound is in the mix: the effects share one loudness, the music is a bed under them.
enum class Mix { Effect, Music };

struct SoundDef {
  const char* name;  // the file is NAME.wav; the game plays it by this name
  const char* purpose;
  bool loop;  // loops sample-exactly: its end runs on into its start
  Mix mix;
  Buffer (*make)();
};

// The mix, in LUFS: every effect is levelled to kEffectLufs (a one-shot by its loudest
// moment, a loop over its length), the music to kMusicLufs, 10 LU under, so it never
// masks a scrub or a rub. No sound may peak above kCeilingDb to get there.
inline constexpr double kEffectLufs = -18.0;
inline constexpr double kMusicLufs = -28.0;
inline constexpr double kCeilingDb = -1.0;

// A sound made and levelled to its place in the mix, with what the meter reads of it.
struct Levelled {
  Buffer samples;
  double lufs;
  double peakDb;
};
// Throws std::runtime_error when the sound cannot reach its loudness under the ceiling.
Levelled makeLevelled(const SoundDef& s);

const std::vector<SoundDef>& allSounds();

// Effects (Effects.cpp, Ambience.cpp, Reactions.cpp) and music (Music.cpp).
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
Buffer makeHonk();
Buffer makeGiggle();
Buffer makeNotYet();
Buffer makeSnap();
Buffer makeCheer();
Buffer makeBgAudio();
// The answers to actions on the later steps (Actions.cpp).
Buffer makeSqueak();
Buffer makeShine();
Buffer makeEngine();
Buffer makeBump();
Buffer makeWhoosh();
Buffer makeClick();

// Writes 16-bit mono PCM at kRate; false when the file cannot be written.
bool writeWav(const std::string& path, const Buffer& b);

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
