/*
 * Turns the command line into an Options record in one pass, then checks the options against each
 * other. Each argument is split at '=' if it starts with two dashes, looked up in the option
 * table, and then handled by the chain of names or, failing that, offered to the caller's extra
 * handler. The first problem ends the parse with a message in error, and by then out may already
 * hold values from earlier arguments. The checks between options wait for the end, so the order of
 * the arguments does not matter to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/cli/OptionTable.h"

namespace app {
namespace {

// Accepts only a finite number that fills the whole text: "30" passes, "30fps" stops at the f and
// fails. The classic locale keeps '.' as the decimal point whatever the user's locale. The stream
// is tested before peek, because peeking at the end of the input sets its fail bit. Use out only
// after a true return.
bool toDouble(const std::string& s, double& out) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return !s.empty() && in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error, const ExtraOptions& extra) {
  // Starts at 1 because args[0] is the program's own name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only names with two dashes are split, at the first '=', so a value may itself contain '='.
    // "-h=1" stays whole and is refused as unknown.
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Takes the text after '=' or else the next argument, moving i past it so the loop does not
    // read it as an option. An empty value is refused in both forms, so "--script=" fails like a
    // missing one.
    auto value = [&](std::string& v) {
      if (inlineValue) {
        v = *inlineValue;
      } else if (i + 1 < args.size()) {
        v = args[++i];
      } else {
        error = "option " + name + " needs a value";
        return false;
      }
      if (v.empty()) {
        error = "option " + name + " needs a value";
        return false;
      }
      return true;
    };
    auto flag = [&](bool& f) {
      if (inlineValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      f = true;
      return true;
    };
    std::string v;
    // Looked up before the chain, so a name handled below must also have its row in the table, or
    // it is refused here.
    if (!cli::findOption(name)) {
      error = "unknown option '" + args[i] + "' (see --help)";
      return false;
    }
    if (name == "--help" || name == "-h") {
      if (!flag(out.help)) return false;
    } else if (name == "--version") {
      if (!flag(out.version)) return false;
    } else if (name == "--headless") {
      if (!flag(out.headless)) return false;
    } else if (name == "--demo") {
      if (!flag(out.demo)) return false;
    } else if (name == "--fresh-data") {
      if (!flag(out.freshData)) return false;
    } else if (name == "--offline") {
      if (!flag(out.offline)) return false;
    } else if (name == "--update-shots") {
      if (!flag(out.updateShots)) return false;
    } else if (name == "--script") {
      if (!value(out.script)) return false;
    } else if (name == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (name == "--window-shot") {
      if (!value(out.windowShot)) return false;
    } else if (name == "--window-size") {
      if (!value(v)) return false;
      char x = 0;
      std::istringstream in(v);
      // For "1024x680" the first number stops at the x, the char takes it, and the peek makes sure
      // nothing follows the 680.
      if (!(in >> out.windowWidth >> x >> out.windowHeight) || x != 'x' || in.peek() != EOF || out.windowWidth < 64 ||
          out.windowHeight < 64 || out.windowWidth > 8192 || out.windowHeight > 8192) {
        error = "--window-size needs WIDTHxHEIGHT from 64x64 to 8192x8192, got '" + v + "'";
        return false;
      }
    } else if (name == "--frame-profile") {
      if (!value(out.frameProfile)) return false;
    } else if (name == "--profile-floor") {
      if (!value(v)) return false;
      if (v != "on" && v != "off") {
        error = "--profile-floor needs on or off, got '" + v + "'";
        return false;
      }
      out.profileFloor = v == "on";
    } else if (name == "--window-backend") {
      if (!value(out.windowBackend)) return false;
      if (out.windowBackend != "texture" && out.windowBackend != "surface") {
        error = "--window-backend needs texture or surface, got '" + out.windowBackend + "'";
        return false;
      }
    } else if (name == "--sound-dir") {
      if (!value(out.soundDir)) return false;
      // The sound build lists what it made in sounds.txt.
      if (std::error_code ec; !std::filesystem::is_regular_file(out.soundDir + "/sounds.txt", ec)) {
        error = "--sound-dir needs a folder of the game's sounds (DIR/sounds.txt), got '" + out.soundDir + "'";
        return false;
      }
    } else if (name == "--seed") {
      if (!value(v)) return false;
      // from_chars takes no sign for this unsigned type and reports overflow, so "-1" and numbers
      // beyond 64 bits fail; "12x" fails because p stops at the x.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number >= 0, got '" + v + "'";
        return false;
      }
    } else if (name == "--fps") {
      // Parsed into a local first, so out.fps stays empty unless the rate is valid.
      double fps = 0;
      if (!value(v)) return false;
      if (!toDouble(v, fps) || fps < 1 || fps > 240) {
        error = "--fps needs a number from 1 to 240, got '" + v + "'";
        return false;
      }
      out.fps = fps;
    } else if (name == "--shot-scale") {
      if (!value(v)) return false;
      // Below a hundredth the stage is not one pixel high.
      if (!toDouble(v, out.shotScale) || out.shotScale < 0.01 || out.shotScale > 8) {
        error = "--shot-scale needs a number from 0.01 to 8, got '" + v + "'";
        return false;
      }
    } else {
      // Reached by names that are in the table but not in the chain, such as the device options.
      int taken = extra ? extra(args, i, error) : 0;
      if (taken < 0) return false;
      if (taken == 0) {
        error = "unknown option '" + args[i] + "' (see --help)";
        return false;
      }
      // The count includes the option itself and the loop adds one more: an option at index 3 that
      // took 2 arguments leaves i at 4, and the next round reads 5.
      i += static_cast<std::size_t>(taken) - 1;
    }
  }
  // Help and version skip the checks below, so they work beside an otherwise incomplete command
  // line; a malformed argument has still failed above.
  if (out.help || out.version) return true;
  if (out.headless && out.script.empty()) {
    error = "--headless needs --script FILE";
    return false;
  }
  if (!out.headless && !out.script.empty()) {
    error = "--script runs only with --headless";
    return false;
  }
  if (!out.headless && out.updateShots) {
    error = "--update-shots runs only with --headless";
    return false;
  }
  if (out.headless && !out.windowShot.empty()) {
    error = "--window-shot needs the window; use the script's shot command headless";
    return false;
  }
  if (!out.headless && !out.frameProfile.empty()) {
    error = "--frame-profile runs only with --headless";
    return false;
  }
  if (out.freshData && out.dataDir.empty()) {
    // Never empty the player's real folders.
    error = "--fresh-data needs --data-dir DIR";
    return false;
  }
  return true;
}

}  // namespace app
