/*
 * Runs the promotion server and the game as child processes and turns what they leave behind into
 * figures: a port file, a tab-separated profile, a trace line on a pipe. Each child starts through
 * one spawn helper and is waited for, so no later run overlaps a game still closing. The server's
 * options go to the game runs as `extra`, so the server object has to outlive those runs.
 */
#include "GameScenes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

namespace {

std::string scratchFolder() {
  // mkdtemp writes the final name over the X's, hence a writable array. A failure comes back as an
  // empty string, which callers test before using any path.
  char pattern[] = "/tmp/carwash-bench-XXXXXX";
  return mkdtemp(pattern) ? std::string(pattern) : std::string();
}

// Starts `args` with stdout to `out` (a file descriptor, or -1 for /dev/null), and with
// stderr to /dev/null when `quiet`; 0 on failure.
pid_t spawn(std::vector<std::string> args, int out, bool quiet = false) {
  // posix_spawn takes a null-terminated array of mutable pointers. They point into the strings of
  // `args`, a copy owned by this call, so `args` must not change from here on.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The game's trace lines are not the benchmark's output.
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // There is no PATH search, so argv[0] has to be a path to the program. Errors come back as the
  // return value, and 0 can stand for failure because no child has that pid.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

bool exitedWell(pid_t pid) {
  int status = 0;
  // The pid test comes first because waitpid(0) would wait for any child of the process group, the
  // promotion server included. A child ended by a signal counts as failed.
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PromoServer::PromoServer(const std::string& program) {
  m_dir = scratchFolder();
  if (m_dir.empty()) return;
  const std::string portFile = m_dir + "/port";
  m_pid = spawn({program, "--port-file", portFile, "--log", m_dir + "/requests.jsonl", "--lifetime", "3600"}, -1, true);
  // Polls for up to 200 x 50 ms, ten seconds. If no port appears, m_base stays empty and ok() is
  // false, but m_pid is kept so that the destructor still stops the child.
  for (int i = 0; i < 200 && m_pid > 0; ++i) {
    std::ifstream in(portFile);
    std::string port;
    if (in >> port && !port.empty()) {
      m_base = "http://127.0.0.1:" + port + "/";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

PromoServer::~PromoServer() {
  // m_pid is -1 without a folder and 0 after a failed start; kill would take either as a whole
  // group of processes.
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  if (!m_dir.empty()) fs::remove_all(m_dir);
}

std::vector<std::string> PromoServer::gameOptions() const {
  if (!ok()) return {};
  return {"--promo-api-url",          m_base,
          "--promo-image-url",        m_base,
          "--privacy-policy-url",     m_base + "privacy.mobile.html",
          "--privacy-euzone-url",     m_base + "cookie.privacy.php",
          "--privacy-learn-more-url", m_base + "learn-more"};
}

std::vector<std::string> sceneScripts(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  // With `ec`, a folder that cannot be opened gives an empty list instead of an exception.
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".txt") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

GameProfile profileGame(const std::string& game, const std::string& script, int width, int height,
                        const std::string& backend, bool floor, const std::vector<std::string>& extra) {
  GameProfile result;
  const fs::path dir = scratchFolder();
  if (dir.empty()) {
    result.error = "cannot make a scratch folder";
    return result;
  }
  const std::string profile = (dir / "profile.tsv").string(), data = (dir / "data").string();
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  std::vector<std::string> args = {game,
                                   "--headless",
                                   "--seed",
                                   "1",
                                   "--script",
                                   script,
                                   "--data-dir",
                                   data,
                                   "--fresh-data",
                                   "--frame-profile",
                                   profile,
                                   "--window-size",
                                   size,
                                   "--window-backend",
                                   backend,
                                   "--profile-floor",
                                   floor ? "on" : "off"};
  args.insert(args.end(), extra.begin(), extra.end());
  // Blocks until the game has exited, so the profile is complete when it is read below.
  if (!exitedWell(spawn(args, -1))) {
    result.error = "the game run failed on " + script;
    fs::remove_all(dir);
    return result;
  }
  std::ifstream in(profile);
  std::string line;
  while (std::getline(in, line)) {
    // Only lines starting with "# " carry totals. "# summary", tab, "strip", tab, "120" gives key
    // "summary", mark "strip" and frames 120; the numbers are read by position, so their order
    // must match the profile's columns.
    if (line.rfind("# ", 0) != 0) continue;
    std::istringstream f(line.substr(2));
    std::string key;
    std::getline(f, key, '\t');
    if (key == "summary") {
      ProfileMark m;
      std::getline(f, m.mark, '\t');
      if (m.mark == "mark") continue;  // the header
      f >> m.frames >> m.moving >> m.drawMedian >> m.drawP95 >> m.floorMedian >> m.ratioMedian >> m.ratioP95 >>
          m.movingFrame >> m.quietFrame >> m.quietShare;
      result.marks.push_back(m);
    } else if (key == "startup_ms") {
      f >> result.startupMs;
    } else if (key == "peak_rss_mib") {
      f >> result.peakMiB;
    } else if (key == "raster_cache_peak_mib") {
      f >> result.cachePeakMiB;
    } else if (key == "stale_px") {
      f >> result.stalePixels;
    }
  }
  result.ok = !result.marks.empty();
  if (!result.ok) result.error = "no summary in the profile of " + script;
  fs::remove_all(dir);
  return result;
}

double coldStartMs(const std::string& game, const std::vector<std::string>& extra) {
  const fs::path dir = scratchFolder();
  if (dir.empty()) return -1;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  std::vector<std::string> args = {game, "--data-dir", (dir / "data").string(), "--fresh-data"};
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t pid = spawn(args, pipeEnds[1], true);
  // While this process holds the write end, the reads below would never see end of file, even
  // after the game has exited.
  close(pipeEnds[1]);
  double ms = -1;
  if (pid > 0) {
    // Trace lines until the first frame's; then the window is closed as a user would.
    FILE* out = fdopen(pipeEnds[0], "r");
    char buf[4096];
    const std::string marker = "[window] first frame shown ";
    while (out && std::fgets(buf, sizeof buf, out)) {
      const std::string line = buf;
      if (auto at = line.find(marker); at != std::string::npos) {
        // strtod stops at the first character that is not part of a number, so "412.5 ms" after
        // the marker gives 412.5.
        ms = std::strtod(line.c_str() + at + marker.size(), nullptr);
        kill(pid, SIGTERM);
        break;
      }
    }
    // Reads on to end of file, since a game still tracing while it closes could block on a full
    // pipe and never exit.
    while (out && std::fgets(buf, sizeof buf, out)) {}
    if (out) std::fclose(out);
    else close(pipeEnds[0]);
    // The time counts only if the game answers SIGTERM by exiting with status 0.
    if (!exitedWell(pid)) ms = -1;
  } else {
    close(pipeEnds[0]);
  }
  fs::remove_all(dir);
  return ms;
}

}  // namespace bench
