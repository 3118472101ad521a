#pragma once
// The reference promotion server run as its own process for a test: a free port, a
// request log and a port file in a scratch folder, stopped (SIGTERM) when the object
// goes. Any test binary can use it; CARWASH_PROMO_SERVER names the built program.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace servertest {

class PromoServerProcess {
 public:
  // `args` are further options of the server (faults and the like).
  explicit PromoServerProcess(std::vector<std::string> args = {}) {
    char tmpl[] = "/tmp/promo-server-XXXXXX";
    m_dir = mkdtemp(tmpl);
    std::vector<std::string> all = {CARWASH_PROMO_SERVER,      "--port-file", m_dir + "/port", "--log",
                                    m_dir + "/requests.jsonl", "--lifetime",  "600",           "--exit-with-parent"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (m_dir + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(m_dir + "/port");
      if (in >> m_port && m_port > 0) break;
      int status = 0;
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {  // it ended without listening
        m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        m_pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~PromoServerProcess() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  PromoServerProcess(const PromoServerProcess&) = delete;
  PromoServerProcess& operator=(const PromoServerProcess&) = delete;

  bool running() const { return m_pid > 0 && m_port > 0; }
  int port() const { return m_port; }
  // Exit code of a server that ended (a refused command line: 2).
  int exitCode() const { return m_exit; }
  const std::string& dir() const { return m_dir; }
  std::string base(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(m_port) + "/";
  }
  std::string url(const std::string& path) const { return base() + path; }
  std::string stderrText() const { return read(m_dir + "/stderr"); }

  // The request log so far, one object a request.
  std::vector<nlohmann::json> requests() const {
    std::vector<nlohmann::json> out;
    std::stringstream in(read(m_dir + "/requests.jsonl"));
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
  }

  // Sends the stop signal without waiting for the end (stop() waits).
  void signalStop() const {
    if (m_pid > 0) kill(m_pid, SIGTERM);
  }

  void stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_pid = -1;
  }

 private:
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string m_dir;
  pid_t m_pid = -1;
  int m_port = 0;
  int m_exit = -1;
};

}  // namespace servertest
