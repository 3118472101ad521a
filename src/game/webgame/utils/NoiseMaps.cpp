/*
 * Builds noise pictures pixel by pixel from a seeded generator. Gradient noise first shuffles four
 * lattices from one generator, then samples them per channel and octave and scales the weighted
 * mean to a byte; random noise takes its bytes straight from the generator. A seed keeps giving
 * the same picture only while the number and order of draws stay as they are.
 */
#include "game/webgame/utils/NoiseMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "game/webgame/utils/BitmapPixels.h"

namespace game::noise_maps {

namespace {

constexpr std::uint32_t kModulus = 2147483647u;     // 2^31 - 1
// Both tables share one index: bit 4 at index 2 selects blue, which sits at shift 0.
constexpr unsigned kChannelBits[4] = {1, 2, 4, 8};  // red, green, blue, alpha
constexpr int kChannelShift[4] = {16, 8, 0, 24};

// One channel's gradient lattice: a permutation of 0..255, repeated so lookups need no wrap.
class Lattice {
 public:
  explicit Lattice(SeededRandom& random) {
    std::array<std::uint8_t, 256> p;
    std::iota(p.begin(), p.end(), std::uint8_t{0});
    // Own shuffle: std::shuffle's order differs between standard libraries.
    for (std::size_t i = 255; i > 0; --i) std::swap(p[i], p[random.next() % (i + 1)]);
    // The largest index looked up is 255 + 255 + 1 = 511, a permutation value plus Y plus the next
    // row, so 512 entries are enough.
    for (std::size_t i = 0; i < 512; ++i) m_perm[i] = p[i & 255];
  }

  double value(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    // fmod keeps the value small enough for an int, and adding 256 lifts negatives: cell -1
    // becomes 255.
    const int X = static_cast<int>(std::fmod(fx, 256.0) + 256) & 255;
    const int Y = static_cast<int>(std::fmod(fy, 256.0) + 256) & 255;
    const double xf = x - fx, yf = y - fy;
    const double u = fade(xf), v = fade(yf);
    const int a = m_perm[static_cast<std::size_t>(X)] + Y, b = m_perm[static_cast<std::size_t>(X + 1)] + Y;
    // Each corner's gradient gets the offset from that corner, hence the - 1 on the far sides. At
    // a lattice point both offsets and both fades are 0, so the noise is 0 there.
    const double bottom = lerp(u, grad(hash(a), xf, yf), grad(hash(b), xf - 1, yf));
    const double top = lerp(u, grad(hash(a + 1), xf, yf - 1), grad(hash(b + 1), xf - 1, yf - 1));
    return std::clamp(lerp(v, bottom, top), -1.0, 1.0);
  }

 private:
  int hash(int i) const { return m_perm[static_cast<std::size_t>(i)]; }
  // Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join smoothly.
  static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  static double lerp(double t, double a, double b) { return a + t * (b - a); }
  static double grad(int h, double x, double y) {
    switch (h & 7) {
      case 0:
        return x + y;
      case 1:
        return -x + y;
      case 2:
        return x - y;
      case 3:
        return -x - y;
      case 4:
        return x;
      case 5:
        return -x;
      case 6:
        return y;
      default:
        return -y;
    }
  }
  std::array<std::uint8_t, 512> m_perm{};
};

std::uint32_t channelsOnly(std::uint32_t p, unsigned channels) {
  // Alpha not asked for stays opaque.
  return (channels & 8u) ? p : (p | 0xFF000000u);
}

}  // namespace

SeededRandom::SeededRandom(std::int64_t seed) {
  std::int64_t s = seed % static_cast<std::int64_t>(kModulus);
  // A state of 0 would stay 0 for good, so seed 0 becomes 2147483646.
  if (s <= 0) s += kModulus - 1;
  m_state = static_cast<std::uint32_t>(s);
}

std::uint32_t SeededRandom::next() {
  // The product can exceed 32 bits, so it is formed in 64 before the reduction. Seed 1 yields
  // 16807, then 282475249.
  m_state = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_state) * 16807u % kModulus);
  return m_state;
}

runtime::BitmapDataPtr perlinNoise(int width, int height, double baseX, double baseY, int octaves, std::int64_t seed,
                                   bool fractal, unsigned channels) {
  BitmapPixels px;
  px.width = std::max(0, width);
  px.height = std::max(0, height);
  px.argb.assign(static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height), 0);
  SeededRandom random(seed);
  // All four lattices are always made, so a channel's noise does not depend on the others asked.
  const std::array<Lattice, 4> lattices = {Lattice(random), Lattice(random), Lattice(random), Lattice(random)};
  // At least one octave runs, which keeps weight above 0 for the division below.
  octaves = std::max(1, octaves);
  // A base of 0 or less has no features: the noise stays at its lattice value.
  const double stepX = baseX > 0 ? 1 / baseX : 0, stepY = baseY > 0 ? 1 / baseY : 0;

  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      std::uint32_t p = 0;
      for (std::size_t c = 0; c < 4; ++c) {
        if (!(channels & kChannelBits[c])) continue;
        double sum = 0, weight = 0, amp = 1, freq = 1;
        for (int o = 0; o < octaves; ++o) {
          const double n = lattices[c].value(x * stepX * freq, y * stepY * freq);
          sum += (fractal ? n : std::fabs(n)) * amp;
          weight += amp;
          amp /= 2;
          freq *= 2;
        }
        const double v = sum / weight;
        // A mean of 0.2 gives 1.2 * 127.5 = 153 as fractal noise and 0.2 * 255 = 51 as turbulence.
        const long byte = std::lround(fractal ? (v + 1) * 127.5 : v * 255);
        p |= static_cast<std::uint32_t>(std::clamp(byte, 0L, 255L)) << kChannelShift[c];
      }
      px.at(x, y) = channelsOnly(p, channels);
    }
  }
  return px.toBitmap();
}

runtime::BitmapDataPtr randomNoise(int width, int height, std::int64_t seed, int low, int high, unsigned channels) {
  BitmapPixels px;
  px.width = std::max(0, width);
  px.height = std::max(0, height);
  px.argb.assign(static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height), 0);
  low = clampByte(low);
  high = clampByte(high);
  if (low > high) std::swap(low, high);
  // Both ends count, so 0..255 spans 256 values and equal bounds span 1, never 0.
  const auto span = static_cast<std::uint32_t>(high - low + 1);
  SeededRandom random(seed);
  for (auto& p : px.argb) {
    std::uint32_t v = 0;
    // A draw is spent only on a channel asked for, so here, unlike in perlinNoise, a channel's
    // values depend on which others are asked.
    for (std::size_t c = 0; c < 4; ++c)
      if (channels & kChannelBits[c]) v |= (static_cast<std::uint32_t>(low) + random.next() % span) << kChannelShift[c];
    p = channelsOnly(v, channels);
  }
  return px.toBitmap();
}

}  // namespace game::noise_maps
