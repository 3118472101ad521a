/*
 * Turns a float buffer into a WAV file: a 44-byte header, then the samples, with each number split
 * into bytes low byte first, so the result doesn't depend on the host's byte order.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "Sounds.h"

namespace soundgen {

namespace {
void put32(std::ofstream& f, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                     static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  f.write(b, 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  f.write(b, 2);
}
}  // namespace

bool writeWav(const std::string& path, const Buffer& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, dataBytes);
  for (float s : b) {
    // Clamping first keeps loud samples from wrapping round; 1.5 becomes 32767 and -1.5 becomes
    // -32767.
    const double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
  }
  return static_cast<bool>(f);
}

}  // namespace soundgen
