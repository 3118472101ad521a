/*
 * Holds the table of sounds, brings each to its loudness in the mix and supplies the bell tone
 * that several of them share. Levelling runs a table entry's make function, measures the raw
 * buffer, applies one gain to all of it, then checks the peak and measures again. Failures leave
 * as exceptions carrying the sound's name, so the caller can report which one stopped the run.
 */
#include "Sounds.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Loudness.h"

namespace soundgen {

// Built on the first call and kept until the program ends, so the reference stays valid. The order
// here is the order in which the sounds are made and listed.
const std::vector<SoundDef>& allSounds() {
  static const std::vector<SoundDef> sounds = {
      {"pop", "button shown, pressed or clicked; browsing cars; decoration drags", false, Mix::Effect, makePop},
      {"camera", "shutter click of the final picture's print button", false, Mix::Effect, makeCamera},
      {"addGoldSound", "coins and sparkle of a gold award", false, Mix::Effect, makeAddGold},
      {"shower", "running water of the shower, looped; its volume follows the spray", true, Mix::Effect, makeShower},
      {"sponge", "soft squish of the sponge scrubbing", false, Mix::Effect, makeSponge},
      {"towel", "soft rub of the towel drying", false, Mix::Effect, makeTowel},
      {"hyfx", "magical unlock of a car or a decoration", false, Mix::Effect, makeHyfx},
      {"bgAudio", "background music, looped", true, Mix::Music, makeBgAudio},
      {"squeak", "a rub of the hand step squeaking clean", false, Mix::Effect, makeSqueak},
      {"shine", "a detail rubbed clean, shining", false, Mix::Effect, makeShine},
      {"engine", "the car's engine on the road, looped; its volume follows the speed", true, Mix::Effect, makeEngine},
      {"bump", "the car bumping into an obstacle on the road", false, Mix::Effect, makeBump},
      {"whoosh", "the steps panel sliding down or up", false, Mix::Effect, makeWhoosh},
      {"click", "a browse arrow of the decoration step", false, Mix::Effect, makeClick},
      {"petSound", "a little creature's chirp", false, Mix::Effect, makePet},
      {"broom", "a broom's swish", false, Mix::Effect, makeBroom},
      {"horseShoe", "clip-clop of hooves", false, Mix::Effect, makeHorseShoe},
      {"glass", "clink of glass", false, Mix::Effect, makeGlass},
      {"loveSound", "a warm rising chime for a heart", false, Mix::Effect, makeLove},
      {"flyerSound", "a whoosh and slide whistle of something flying by", false, Mix::Effect, makeFlyer},
      {"honk", "a toy car's meep meep: the title's car or a car of the choice tapped", false, Mix::Effect, makeHonk},
      {"giggle", "the title's sun giggling when tapped", false, Mix::Effect, makeGiggle},
      {"notYet", "a soft uh-uh: a padlock tapped without gold enough", false, Mix::Effect, makeNotYet},
      {"snap", "a topper snapping onto the roof", false, Mix::Effect, makeSnap},
      {"cheer", "small voices cheering when the final picture shows", false, Mix::Effect, makeCheer},
  };
  return sounds;
}

Levelled makeLevelled(const SoundDef& s) {
  Buffer b = s.make();
  // One choice of meter serves both readings, so the loudness before and after the gain can be
  // compared.
  auto measure = [&s](const Buffer& x) { return s.loop ? integrated(x) : momentaryMax(x); };
  const double target = s.mix == Mix::Music ? kMusicLufs : kEffectLufs;
  const double before = measure(b);
  // Silence measures minus infinity, which would ask for an infinite gain and turn zero samples
  // into NaN.
  if (!std::isfinite(before)) throw std::runtime_error(std::string(s.name) + " is silent");
  // A gain in dB moves the loudness by as many LU: an effect measured at -24 needs +6 dB to reach
  // -18.
  gain(b, target - before);
  const double peak = peakDb(b);
  // Nothing is limited or clipped to fit. A raw peak of -4 dBFS raised by 6 dB would stand at +2,
  // above the ceiling, and the sound is refused.
  if (peak > kCeilingDb)
    throw std::runtime_error(std::string(s.name) + " peaks at " + std::to_string(peak) + " dBFS at its loudness");
  const double lufs = measure(b);
  return {std::move(b), lufs, peak};
}

Buffer bell(double hz, double seconds, double ratio, double index, double indexTau, double tau) {
  Buffer b(samples(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The modulator bends the carrier's phase by up to index radians at first. With index 1.1 and
    // indexTau 0.05, about 0.15 is left after 0.1 s. A whole-number ratio keeps the added partials
    // on multiples of hz; a ratio of 2 gives odd ones.
    const double mod = index * std::exp(-t / indexTau) * std::sin(2 * kPi * hz * ratio * t);
    b[i] = static_cast<float>(pluck(t, 0.004, tau) * std::sin(2 * kPi * hz * t + mod));
  }
  return b;
}

}  // namespace soundgen
