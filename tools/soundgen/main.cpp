// soundgen OUTDIR: synthesises every sound of the game into OUTDIR/NAME.wav and lists
// them, with their lengths, in OUTDIR/sounds.txt. The output is the same on every run.
#include <cstdio>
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
  std::ofstream list(dir / "sounds.txt", std::ios::trunc);
  for (const auto& s : soundgen::allSounds()) {
    soundgen::Buffer b = s.make();
    const auto file = dir / (std::string(s.name) + ".wav");
    if (!soundgen::writeWav(file.string(), b)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    const double seconds = static_cast<double>(b.size()) / soundgen::kRate;
    list << s.name << '\t' << b.size() << '\t' << seconds << '\t' << (s.loop ? "loop" : "once") << '\t' << s.purpose
         << '\n';
  }
  return list ? 0 : 1;
}
