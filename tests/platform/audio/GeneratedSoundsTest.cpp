// The sounds the build synthesises: every name the game plays is there, decodes, never
// clips, sits at its place in the mix as the sound table says, and the loops run on from
// their end into their start without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <ebur128.h>

#include "AudioTestSupport.h"

namespace {

using platform::AudioService;

// 16-bit PCM WAV as the generator writes it.
struct Wav {
  // The zeros and the empty sample list are also what readWav returns for a file that is absent or
  // not RIFF/WAVE, so callers check samples before relying on the rest.
  int rate = 0, channels = 0, bits = 0, format = 0;
  std::vector<std::int16_t> samples;
};

// Reads a little-endian number of up to four bytes, starting from the highest: the bytes 44 AC
// give 0xAC, then 0xAC44 = 44100. The cast to unsigned char stops bytes from 0x80 up from being
// sign-extended. The caller must make sure the bytes lie within the string.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

Wav readWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string d = ss.str();
  Wav w;
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return w;
  // Walks the chunks after the 12-byte header, each with a four-letter id and a four-byte size.
  // Unknown chunks are stepped over, so their order and number don't matter.
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::string id = d.substr(at, 4);
    const std::size_t size = le(d, at + 4, 4);
    // A chunk that claims more bytes than the file holds ends the walk, and what was read before
    // it is kept.
    if (at + 8 + size > d.size()) break;
    if (id == "fmt ") {
      w.format = static_cast<int>(le(d, at + 8, 2));
      w.channels = static_cast<int>(le(d, at + 10, 2));
      w.rate = static_cast<int>(le(d, at + 12, 4));
      w.bits = static_cast<int>(le(d, at + 22, 2));
    } else if (id == "data") {
      // Stopping at i + 1 < size leaves out an odd last byte, which is only half a sample.
      for (std::size_t i = 0; i + 1 < size; i += 2)
        w.samples.push_back(static_cast<std::int16_t>(le(d, at + 8 + i, 2)));
    }
    // Chunks are padded to an even length and the size does not count the pad byte: a size of 5
    // moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return w;
}

std::filesystem::path soundFile(const std::string& name) {
  return std::filesystem::path(AudioService::defaultSoundDir()) / (name + ".wav");
}

// Gives the peak in decibels below full scale: 16384 / 32768 is 0.5, or about -6.02. With no
// samples the logarithm of 0 gives minus infinity, so the caller rules that out first.
double peakDb(const Wav& w) {
  int peak = 0;
  for (auto s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return 20 * std::log10(peak / 32768.0);
}

struct Expected {
  const char* name;
  bool loop;
  bool music = false;  // the bed under the effects
};
// Every sound the game names, the ones without a caller too.
const Expected kSounds[] = {
    {"pop", false},       {"camera", false}, {"addGoldSound", false}, {"shower", true},      {"sponge", false},
    {"towel", false},     {"hyfx", false},   {"bgAudio", true, true}, {"petSound", false},   {"broom", false},
    {"horseShoe", false}, {"glass", false},  {"loveSound", false},    {"flyerSound", false}, {"squeak", false},
    {"shine", false},     {"engine", true},  {"bump", false},         {"whoosh", false},     {"click", false},
    {"honk", false},      {"giggle", false}, {"notYet", false},       {"snap", false},       {"cheer", false},
};

TEST(GeneratedSounds, EveryNameIsThereAsGentleMonoPcm) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.name);
    const Wav w = readWav(soundFile(e.name));
    ASSERT_FALSE(w.samples.empty()) << soundFile(e.name);
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_LE(peakDb(w), -1.0) << "no sound clips, nor comes near it";
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    if (e.loop) continue;
    EXPECT_LE(seconds, 2.0) << "effects stay short";
    // One-shots start and end on silence, so they never click on or off.
    EXPECT_LE(std::abs(w.samples.front()), 16);
    EXPECT_LE(std::abs(w.samples.back()), 16);
  }
}

// Loudness as EBU R 128 meters it, the sound played on both speakers: a one-shot by its
// loudest 400 ms window (read every 10 ms as the sound and then silence pass), a loop
// integrated over its length.
double loudness(const Wav& w, bool loop) {
  ebur128_state* st = ebur128_init(1, 44100, EBUR128_MODE_M | EBUR128_MODE_I);
  ebur128_set_channel(st, 0, EBUR128_DUAL_MONO);
  std::vector<std::int16_t> s = w.samples;
  if (!loop) s.resize(s.size() + 44100 * 4 / 10, 0);
  double loudest = -HUGE_VAL;
  for (std::size_t at = 0; at < s.size(); at += 441) {
    ebur128_add_frames_short(st, s.data() + at, std::min<std::size_t>(441, s.size() - at));
    double now = -HUGE_VAL;
    ebur128_loudness_momentary(st, &now);
    loudest = std::max(loudest, now);
  }
  double whole = -HUGE_VAL;
  ebur128_loudness_global(st, &whole);
  ebur128_destroy(&st);
  return loop ? whole : loudest;
}

// One line of sounds.txt: name, frames, seconds, loop or once, LUFS, purpose.
struct Listed {
  std::size_t frames = 0;
  std::string kind;
  double lufs = 0;
};
std::map<std::string, Listed> readList() {
  std::ifstream list(std::filesystem::path(AudioService::defaultSoundDir()) / "sounds.txt");
  std::map<std::string, Listed> listed;
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string name;
    double seconds = 0;
    Listed l;
    fields >> name >> l.frames >> seconds >> l.kind >> l.lufs;
    listed[name] = l;
  }
  return listed;
}

// The effects speak at one loudness, within 1.5 LU either way, and the music lies about
// 10 LU under them, so the scrubbing and rubbing are heard over it.
TEST(GeneratedSounds, EffectsShareOneLoudnessAndTheMusicLiesTenUnder) {
  std::map<std::string, double> effects;
  double music = 0;
  for (const Expected& e : kSounds) {
    const double lufs = loudness(readWav(soundFile(e.name)), e.loop);
    if (e.music) music = lufs;
    else effects[e.name] = lufs;
  }
  double mean = 0;
  for (const auto& [name, lufs] : effects) mean += lufs / static_cast<double>(effects.size());
  for (const auto& [name, lufs] : effects) EXPECT_NEAR(lufs, mean, 1.5) << name;
  EXPECT_NEAR(mean - music, 10.0, 1.0);
}

// docs/SOUNDS.md lists every sound with the loudness the build measured: its table reads
// "| name | length | LUFS | what it is for |".
TEST(GeneratedSounds, TheSoundTableGivesEachSoundsLoudness) {
  std::ifstream doc(std::filesystem::path(CARWASH_TEST_DATA) / "../../docs/SOUNDS.md");
  ASSERT_TRUE(doc) << "docs/SOUNDS.md";
  std::map<std::string, double> table;
  std::string line;
  while (std::getline(doc, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    if (cells.size() < 5 || !cells[0].empty()) continue;
    try {
      table[cells[1]] = std::stod(cells[3]);
    } catch (const std::exception&) {  // the head and its rule
    }
  }
  const auto listed = readList();
  EXPECT_EQ(table.size(), listed.size());
  for (const auto& [name, l] : listed) {
    ASSERT_TRUE(table.count(name)) << name << " is missing from the sound table";
    EXPECT_NEAR(table[name], l.lufs, 0.051) << name;
    EXPECT_NEAR(l.lufs, loudness(readWav(soundFile(name)), l.kind == "loop"), 0.1) << name;
  }
}

TEST(GeneratedSounds, TheListNamesEachSoundWithItsLength) {
  auto listed = readList();
  EXPECT_EQ(listed.size(), std::size(kSounds));
  for (const Expected& e : kSounds) {
    EXPECT_EQ(listed[e.name].frames, readWav(soundFile(e.name)).samples.size()) << e.name;
    EXPECT_EQ(listed[e.name].kind, e.loop ? "loop" : "once") << e.name;
  }
}

// A seam must look like any other step of the signal: no larger than the 99th
// percentile of its sample-to-sample steps, in value and in slope.
TEST(GeneratedSounds, LoopsRunOnFromTheirEndIntoTheirStart) {
  for (const char* name : {"bgAudio", "shower", "engine"}) {
    SCOPED_TRACE(name);
    const auto& s = readWav(soundFile(name)).samples;
    ASSERT_GT(s.size(), 1000u);
    const std::size_t n = s.size();
    auto at = [&](std::size_t i) { return static_cast<double>(s[i % n]); };
    std::vector<double> steps, bends;
    for (std::size_t i = 0; i + 2 < n; ++i) {
      steps.push_back(std::fabs(at(i + 1) - at(i)));
      bends.push_back(std::fabs(at(i + 2) - 2 * at(i + 1) + at(i)));
    }
    auto p99 = [](std::vector<double> v) {
      std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() * 99 / 100), v.end());
      return v[v.size() * 99 / 100];
    };
    EXPECT_LE(std::fabs(at(0) - at(n - 1)), p99(steps));
    EXPECT_LE(std::fabs(at(0) - 2 * at(n - 1) + at(n - 2)), p99(bends));
    EXPECT_LE(std::fabs(at(1) - 2 * at(0) + at(n - 1)), p99(bends));
  }
}

TEST(GeneratedSounds, TheMusicLoopsForAtLeastHalfAMinuteInWholeBeats) {
  const Wav w = readWav(soundFile("bgAudio"));
  EXPECT_GE(w.samples.size(), 30u * 44100u);
  // One beat is half a second, or 22050 samples; a remainder would make the rhythm stumble at each
  // repeat.
  EXPECT_EQ(w.samples.size() % (44100 / 2), 0u) << "a whole number of beats at 120 a minute";
}

template <class Impl>
class GeneratedSoundsPlay : public audiotest::AudioFixtureOf<Impl> {};
TYPED_TEST_SUITE(GeneratedSoundsPlay, audiotest::Implementations, audiotest::ImplementationName);

TYPED_TEST(GeneratedSoundsPlay, EachDecodesWithItsFileLength) {
  AudioService& service = this->audio;
  for (const Expected& e : kSounds) {
    const double frames = static_cast<double>(readWav(soundFile(e.name)).samples.size());
    // 22050 frames must report 500 ms. The margin of 0.05 ms is about two frames at 44100 a
    // second.
    EXPECT_NEAR(service.soundLength(e.name), frames * 1000.0 / 44100.0, 0.05) << e.name << ": " << service.lastError();
  }
}

}  // namespace
