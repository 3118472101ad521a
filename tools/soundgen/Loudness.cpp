/*
 * Measures buffers with libebur128 and scales them by decibels. Each loudness reading builds its
 * own meter, so no history passes from one sound to the next, and the smart pointer frees it on
 * every way out. Silence reads as minus infinity, which callers must test before computing a gain
 * from it.
 */
#include "Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace soundgen {

namespace {

struct MeterDeleter {
  void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};
using Meter = std::unique_ptr<ebur128_state, MeterDeleter>;

Meter meter(int mode) {
  Meter m(ebur128_init(1, kRate, mode));
  // Dual mono counts the one channel twice, which reads about 3 dB higher than a single speaker
  // would.
  if (!m || ebur128_set_channel(m.get(), 0, EBUR128_DUAL_MONO) != EBUR128_SUCCESS)
    throw std::runtime_error("libebur128 cannot make a meter");
  return m;
}

}  // namespace

double momentaryMax(const Buffer& b) {
  auto m = meter(EBUR128_MODE_M);
  // Read every 10 ms while the sound and then 400 ms of silence pass the meter, so the
  // window stands once over each part of the sound.
  const std::size_t hop = kRate / 100;
  const Buffer tail(samples(0.4), 0.0f);
  double loudest = -HUGE_VAL;
  for (const Buffer* part : {&b, &tail})
    for (std::size_t at = 0; at < part->size(); at += hop) {
      // The last chunk may be shorter than a hop, so its length is cut to the samples left.
      ebur128_add_frames_float(m.get(), part->data() + at, std::min(hop, part->size() - at));
      double now = -HUGE_VAL;
      if (ebur128_loudness_momentary(m.get(), &now) == EBUR128_SUCCESS) loudest = std::max(loudest, now);
    }
  return loudest;
}

double integrated(const Buffer& b) {
  auto m = meter(EBUR128_MODE_I);
  ebur128_add_frames_float(m.get(), b.data(), b.size());
  double out = -HUGE_VAL;
  ebur128_loudness_global(m.get(), &out);
  return out;
}

double peakDb(const Buffer& b) {
  float peak = 0;
  for (float s : b) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
}

void gain(Buffer& b, double db) {
  // Decibels of amplitude: +6 dB multiplies by about 2, and -20 dB by 0.1.
  const double k = std::pow(10.0, db / 20.0);
  for (float& s : b) s = static_cast<float>(s * k);
}

}  // namespace soundgen
