#pragma once
#include <string>
#include <vector>

namespace bench {

// What one frame profile of the game said (see bench/README.md, "Frame profile").
struct ProfileMark {
  std::string mark;
  int frames = 0, moving = 0;
  double drawMedian = 0, drawP95 = 0, floorMedian = 0;
  double ratioMedian = 0, ratioP95 = 0;  // of each moving frame's draw ÷ its floor
  double movingFrame = 0, quietFrame = 0, quietShare = 0;
};
struct GameProfile {
  bool ok = false;
  std::string error;
  std::vector<ProfileMark> marks;
  double startupMs = 0, peakMiB = 0, cachePeakMiB = 0;
  long stalePixels = -1;
};

// The reference promotion server, started on a free loopback port for the bench's run
// (the catalogue, the policy viewer and the banners read from it) and stopped with it.
class PromoServer {
 public:
  explicit PromoServer(const std::string& program);
  ~PromoServer();
  PromoServer(const PromoServer&) = delete;
  PromoServer& operator=(const PromoServer&) = delete;
  bool ok() const { return m_pid > 0 && !m_base.empty(); }
  // The game's options that point it at this server.
  std::vector<std::string> gameOptions() const;

 private:
  int m_pid = -1;
  std::string m_dir, m_base;
};

// Runs the game binary headless on a script with a frame profile, the window at
// width x height through `backend` (with the pixman floor unless `floor` is false), and
// reads the profile's summary. `extra`: further options of the game.
GameProfile profileGame(const std::string& game, const std::string& script, int width, int height,
                        const std::string& backend, bool floor = true, const std::vector<std::string>& extra = {});

// The game in a real window with its sound device, from process start to the first
// frame shown (the game's "[window] first frame" trace line); then it is asked to close.
// Negative when the run failed.
double coldStartMs(const std::string& game, const std::vector<std::string>& extra);

// The scene scripts of a folder (*.txt), in name order.
std::vector<std::string> sceneScripts(const std::string& folder);

}  // namespace bench
