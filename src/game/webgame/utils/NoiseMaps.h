#pragma once
#include <cstdint>

#include "runtime/display/BitmapData.h"

namespace game {

// Noise pictures for displacement maps, the same for the same seed on every machine.
// Channels as the displacement filter numbers them (1 red, 2 green, 4 blue, 8 alpha);
// channels not asked for are 0, alpha 255 unless asked for.
namespace noise_maps {

// Minimal-standard (Park-Miller) generator: small, fixed and seedable.
class SeededRandom {
 public:
  explicit SeededRandom(std::int64_t seed);
  std::uint32_t next();  // in [1, 2^31 - 2]

 private:
  std::uint32_t m_state;
};

// Gradient noise whose features are baseX by baseY pixels; each further octave doubles
// the frequency at half the weight. Fractal noise maps -1..1 onto 0..255 (128 at the
// lattice points); otherwise (turbulence) the magnitude maps onto 0..255.
runtime::BitmapDataPtr perlinNoise(int width, int height, double baseX, double baseY, int octaves, std::int64_t seed,
                                   bool fractal, unsigned channels);

// Each pixel's asked-for channels drawn in [low, high], row by row, red to alpha.
runtime::BitmapDataPtr randomNoise(int width, int height, std::int64_t seed, int low, int high, unsigned channels);

}  // namespace noise_maps
}  // namespace game
