// soundgen OUTDIR: synthesises every sound of the game into OUTDIR/NAME.wav, each
// levelled to its place in the mix, and lists them in OUTDIR/sounds.txt, one a line:
// name, frames, seconds, loop or once, LUFS, purpose (tab-separated). It prints each
// sound's loudness as the meter reads it. The output is the same on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "Sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The list goes in place last, so a run that fails leaves no list that looks complete.
  const auto listFile = dir / "sounds.txt", partial = dir / "sounds.txt.part";
  std::filesystem::remove(listFile, ec);
  std::ofstream list(partial, std::ios::trunc);
  for (const auto& s : soundgen::allSounds()) {
    soundgen::Levelled l;
    try {
      l = soundgen::makeLevelled(s);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "soundgen: %s\n", e.what());
      return 1;
    }
    const auto file = dir / (std::string(s.name) + ".wav");
    if (!soundgen::writeWav(file.string(), l.samples)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    const double seconds = static_cast<double>(l.samples.size()) / soundgen::kRate;
    std::printf("soundgen: %-12s %6.1f LUFS (%s), peak %5.1f dBFS\n", s.name, l.lufs,
                s.loop ? "integrated" : "loudest moment", l.peakDb);
    char lufs[16];
    std::snprintf(lufs, sizeof lufs, "%.1f", l.lufs);
    list << s.name << '\t' << l.samples.size() << '\t' << seconds << '\t' << (s.loop ? "loop" : "once") << '\t' << lufs
         << '\t' << s.purpose << '\n';
  }
  list.close();
  if (!list) return 1;
  std::filesystem::rename(partial, listFile, ec);
  return ec ? 1 : 0;
}
