#pragma once
#include <string>
#include <vector>

namespace bench {

// What one frame profile of the game said (see bench/README.md, "Frame profile").
struct ProfileMark {
  std::string mark;
  int frames = 0, moving = 0;
  double drawMedian = 0, drawP99 = 0, floorMedian = 0, ratio = 0;
  double movingFrame = 0, quietFrame = 0, quietShare = 0;
};
struct GameProfile {
  bool ok = false;
  std::string error;
  std::vector<ProfileMark> marks;
  double startupMs = 0, peakMiB = 0;
  long stalePixels = -1;
};

// Runs the game binary headless on a script with a frame profile, the window at
// width x height through `backend` (with the pixman floor unless `floor` is false), and
// reads the profile's summary.
GameProfile profileGame(const std::string& game, const std::string& script, int width, int height,
                        const std::string& backend, bool floor = true);

// The scene scripts of a folder (*.txt), in name order.
std::vector<std::string> sceneScripts(const std::string& folder);

}  // namespace bench
