/*
 * Runs the game binary as a child process on one script and turns the profile it writes into
 * figures. Each run gets its own scratch folder for the game's data and the profile, removed again
 * once the run has failed or the profile is read. A failure comes back as ok false with a text in
 * error, so callers check ok before they trust the figures.
 */
#include "GameScenes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

std::vector<std::string> sceneScripts(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception. The entries come in no set order, hence the sort.
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".txt") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

GameProfile profileGame(const std::string& game, const std::string& script, int width, int height,
                        const std::string& backend, bool floor) {
  GameProfile result;
  // An array and not a literal, because mkdtemp writes the folder's real name over the X's.
  char pattern[] = "/tmp/carwash-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    result.error = "cannot make a scratch folder";
    return result;
  }
  const fs::path dir = pattern;
  const std::string profile = (dir / "profile.tsv").string(), data = (dir / "data").string();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::vector<std::string> args = {
      game,   "--headless",   "--seed",          "1",     "--script",      script, "--data-dir",
      data,   "--fresh-data", "--frame-profile", profile, "--window-size", size,   "--window-backend",
      backend};
  args.push_back("--profile-floor");
  args.push_back(floor ? "on" : "off");
  // These pointers lead into the strings of args, so args must not change from here until the
  // spawn. The list has to end in a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's trace lines are not the benchmark's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: pid is meaningful only if the spawn returned 0, and status only after
  // waitpid. An end by a signal counts as a failure, just like a nonzero exit code.
  if (rc != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.error = "the game run failed on " + script;
    fs::remove_all(dir);
    return result;
  }
  std::ifstream in(profile);
  std::string line;
  while (std::getline(in, line)) {
    // Only lines that start with "# " carry the summary; the others are passed over.
    if (line.rfind("# ", 0) != 0) continue;
    std::istringstream f(line.substr(2));
    std::string key;
    std::getline(f, key, '\t');
    if (key == "summary") {
      ProfileMark m;
      std::getline(f, m.mark, '\t');
      if (m.mark == "mark") continue;  // the header
      f >> m.frames >> m.moving >> m.drawMedian >> m.drawP99 >> m.floorMedian >> m.ratio >> m.movingFrame >>
          m.quietFrame >> m.quietShare;
      result.marks.push_back(m);
    } else if (key == "startup_ms") {
      f >> result.startupMs;
    } else if (key == "peak_rss_mib") {
      f >> result.peakMiB;
    } else if (key == "stale_px") {
      f >> result.stalePixels;
    }
  }
  // A profile that could not be opened also ends here, as it yields no marks.
  result.ok = !result.marks.empty();
  if (!result.ok) result.error = "no summary in the profile of " + script;
  fs::remove_all(dir);
  return result;
}

}  // namespace bench
