/*
 * Makes and shapes sound one sample at a time, in float buffers at kRate. Callers evaluate an
 * envelope at each sample's time, multiply it with a tone or noise, then mix the result into a
 * longer buffer, filter it and fade its ends. The envelopes depend on their arguments alone, while
 * noise and filters carry state from call to call, so the order of those calls changes the output.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Noise::white() {
  m_state ^= m_state << 13;
  m_state ^= m_state >> 17;
  m_state ^= m_state << 5;
  return static_cast<double>(m_state) / 2147483648.0 - 1.0;
}

double Noise::range(double lo, double hi) { return lo + (white() + 1.0) * 0.5 * (hi - lo); }

// Only the coefficients change here; the past inputs and outputs stay, so a sweep can retune
// before each step without restarting the filter. q must not be zero.
void Biquad::tune(double hz, double q) {
  const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double c = std::cos(w);
  double b0 = 0, b1 = 0, b2 = 0;
  switch (m_kind) {
    case Kind::LowPass:
      b0 = (1 - c) / 2;
      b1 = 1 - c;
      b2 = (1 - c) / 2;
      break;
    case Kind::HighPass:
      b0 = (1 + c) / 2;
      b1 = -(1 + c);
      b2 = (1 + c) / 2;
      break;
    case Kind::BandPass:
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here lets step() do without that division on each sample.
  const double a0 = 1 + alpha;
  m_b0 = b0 / a0;
  m_b1 = b1 / a0;
  m_b2 = b2 / a0;
  m_a1 = -2 * c / a0;
  m_a2 = (1 - alpha) / a0;
}

double Biquad::step(double x) {
  const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
  m_x2 = m_x1;
  m_x1 = x;
  m_y2 = m_y1;
  m_y1 = y;
  return y;
}

void filter(Buffer& b, Biquad::Kind kind, double hz, double q, bool circular) {
  Biquad f(kind, hz, q);
  if (circular)
    for (float s : b) f.step(s);
  for (float& s : b) s = static_cast<float>(f.step(s));
}

double pluck(double t, double attack, double tau) {
  if (t < 0) return 0;
  // A zero attack never reaches the division, since t is not below it. Decay counts from the
  // attack's end: one tau later the level is about 0.37.
  const double a = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  return a * std::exp(-std::max(0.0, t - attack) / tau);
}

double pad(double t, double attack, double length, double release) {
  if (t < 0 || t > length + release) return 0;
  double v = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
  if (t > length) v *= 0.5 + 0.5 * std::cos(kPi * (t - length) / release);
  return v;
}

double hump(double t, double length, double peakAt) {
  if (t <= 0 || t >= length) return 0;
  const double p = peakAt * length;
  // Each side of the peak is stretched to one unit, so the cosine is at its top at x = 1 wherever
  // the peak lies. With length 1 and peakAt 0.3, t = 0.65 gives x = 1.5 and a level of 0.5.
  const double x = t < p ? t / p : 1.0 + (t - p) / (length - p);  // 0..2 across the hump
  return 0.5 - 0.5 * std::cos(kPi * x);
}

void mixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain, bool wrap) {
  if (dst.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = offset + i;
    if (j >= dst.size()) {
      if (!wrap) break;
      // The modulo also covers a source longer than the destination, which then goes round more
      // than once.
      j %= dst.size();
    }
    dst[j] += static_cast<float>(src[i] * gain);
  }
}

void softEdges(Buffer& b, double seconds) {
  // Half the buffer is the limit, so the two fades never overlap. The default 0.004 s is 176
  // samples.
  const std::size_t n = std::min(samples(seconds), b.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n));
    b[i] = static_cast<float>(b[i] * g);
    b[b.size() - 1 - i] = static_cast<float>(b[b.size() - 1 - i] * g);
  }
}

}  // namespace soundgen
