/*
 * Supplies the table that drives the generator and a shared FM tone. The main loop walks the table
 * in order, calls each entry's make function and writes the buffer it returns under the entry's
 * name, so a new row is enough to add a sound to both the output and the list.
 */
#include "Sounds.h"

#include <cmath>

namespace soundgen {

const std::vector<SoundDef>& allSounds() {
  // Built on the first call and kept until exit, so callers may hold the reference.
  static const std::vector<SoundDef> sounds = {
      {"pop", "button shown, pressed or clicked; browsing cars; decoration drags", false, makePop},
      {"camera", "shutter click of the final picture's print button", false, makeCamera},
      {"addGoldSound", "coins and sparkle of a gold award", false, makeAddGold},
      {"shower", "running water of the shower, looped; its volume follows the spray", true, makeShower},
      {"sponge", "soft squish of the sponge scrubbing", false, makeSponge},
      {"towel", "soft rub of the towel drying", false, makeTowel},
      {"hyfx", "magical unlock of a car or a decoration", false, makeHyfx},
      {"bgAudio", "background music, looped", true, makeBgAudio},
      {"petSound", "a little creature's chirp", false, makePet},
      {"broom", "a broom's swish", false, makeBroom},
      {"horseShoe", "clip-clop of hooves", false, makeHorseShoe},
      {"glass", "clink of glass", false, makeGlass},
      {"loveSound", "a warm rising chime for a heart", false, makeLove},
      {"flyerSound", "a whoosh and slide whistle of something flying by", false, makeFlyer},
  };
  return sounds;
}

Buffer bell(double hz, double seconds, double ratio, double index, double indexTau, double tau) {
  Buffer b(samples(seconds));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The modulation depth fades by a factor of e every indexTau seconds: an index of 2 is about
    // 0.74 at t = indexTau.
    const double mod = index * std::exp(-t / indexTau) * std::sin(2 * kPi * hz * ratio * t);
    b[i] = static_cast<float>(pluck(t, 0.004, tau) * std::sin(2 * kPi * hz * t + mod));
  }
  return b;
}

}  // namespace soundgen
