#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asks of one run of the program.
struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool demo = false;
  bool freshData = false;
  bool offline = false;
  bool updateShots = false;  // expect-shot rewrites its references (headless only)  // every network request fails, as
                             // on a device without network
  std::string script;
  std::string dataDir;   // empty: the user's own folders
  std::string soundDir;  // empty: the folder the build wrote its sounds to
  std::uint64_t seed = 1;
  std::optional<double> fps;  // empty: the stage's own frame rate
  double shotScale = 1.0;
  std::string windowShot;  // PNG of what the window shows, two seconds in
  int windowWidth = 0;     // 0: the stage's design size
  int windowHeight = 0;
  std::string frameProfile;   // headless: draw every frame in a window and measure it here
  std::string windowBackend;  // empty: the build's default
  bool profileFloor = true;   // the profile also composites each frame's pixman floor
};

// --asset-dir and the build-setting overrides are taken first by
// platform::Settings::applyCommandLine. Options this program does not know itself are
// offered to `extra`: it gets the arguments and the index of the option and returns how many
// arguments it took, 0 when it does not know the option, or -1 with `error` set when the
// option is its but malformed.
using ExtraOptions = std::function<int(const std::vector<std::string>& args, std::size_t index, std::string& error)>;

// False with `error` set on an unknown option or a bad value. Options take their value
// as the next argument or after '=' (--fps=30). An option not in the command line's table
// (app/cli/OptionTable.h) is unknown.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error,
                  const ExtraOptions& extra = {});

}  // namespace app
