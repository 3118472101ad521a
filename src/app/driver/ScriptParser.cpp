#include "app/driver/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ads/impl/AdOutcome.h"
#include "platform/store/LocalStore.h"
#include "runtime/core/JsonDepth.h"
#include "runtime/events/Event.h"

namespace app::driver {
namespace {

struct Word {
  std::string text;
  std::size_t begin = 0;  // offset in the line
  bool quoted = false;
};

// The tokenizer behind splitWords; also reports where each word starts and where the
// line's content ends (before any comment), so store-set can take its JSON raw.
bool tokenize(const std::string& line, std::vector<Word>& words, std::size_t& contentEnd, std::string& error) {
  words.clear();
  contentEnd = line.size();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    if (line[i] == '#') {
      contentEnd = i;
      break;
    }
    Word w;
    w.begin = i;
    // A word runs to the next whitespace; quoted stretches inside it may hold spaces.
    while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) {
      if (line[i] == '"') {
        w.quoted = true;
        ++i;
        bool closed = false;
        while (i < n) {
          char c = line[i];
          if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            w.text += line[i + 1];
            i += 2;
          } else if (c == '"') {
            ++i;
            closed = true;
            break;
          } else {
            w.text += c;
            ++i;
          }
        }
        if (!closed) {
          error = "unterminated quote";
          return false;
        }
      } else {
        w.text += line[i++];
      }
    }
    words.push_back(std::move(w));
  }
  while (contentEnd > 0 && std::isspace(static_cast<unsigned char>(line[contentEnd - 1]))) --contentEnd;
  return true;
}

bool toInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool toNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

struct Syntax {
  CommandKind kind;
  const char* usage;
};

const std::map<std::string, Syntax>& commandTable() {
  static const std::map<std::string, Syntax> table = {
      {"wait", {CommandKind::Wait, "wait FRAMES"}},
      {"press", {CommandKind::PressAt, "press X Y | press PATH"}},
      {"move", {CommandKind::MoveTo, "move X Y"}},
      {"release", {CommandKind::Release, "release"}},
      {"drag", {CommandKind::Drag, "drag X1 Y1 X2 Y2 FRAMES"}},
      {"tap", {CommandKind::Tap, "tap PATH"}},
      {"key", {CommandKind::Key, "key back|menu|search|other|CODE"}},
      {"deactivate", {CommandKind::Deactivate, "deactivate"}},
      {"activate", {CommandKind::Activate, "activate"}},
      {"exiting", {CommandKind::Exiting, "exiting"}},
      {"wait-for", {CommandKind::WaitFor, "wait-for \"TEXT\" FRAMES"}},
      {"wait-node", {CommandKind::WaitNode, "wait-node PATH FRAMES"}},
      {"expect-node", {CommandKind::ExpectNode, "expect-node PATH"}},
      {"expect-no-node", {CommandKind::ExpectNoNode, "expect-no-node PATH"}},
      {"expect-text", {CommandKind::ExpectText, "expect-text PATH \"TEXT\""}},
      {"expect-frame", {CommandKind::ExpectFrame, "expect-frame PATH FRAME"}},
      {"expect-children", {CommandKind::ExpectChildren, "expect-children PATH COUNT"}},
      {"store-get", {CommandKind::StoreGet, "store-get STORE KEY"}},
      {"store-set", {CommandKind::StoreSet, "store-set STORE KEY JSON"}},
      {"shot", {CommandKind::Shot, "shot FILE"}},
      {"expect-shot", {CommandKind::ExpectShot, "expect-shot FILE TOLERANCE [PIXELS]"}},
      {"dump-tree", {CommandKind::DumpTree, "dump-tree"}},
      {"adult-check", {CommandKind::AdultCheck, "adult-check pass|fail"}},
      {"profile-mark", {CommandKind::ProfileMark, "profile-mark NAME"}},
      {"quit", {CommandKind::Quit, "quit"}},
      {"scene", {CommandKind::Scene, "scene demo|game"}},
      {"monkey", {CommandKind::Monkey, "monkey SEED COUNT [AVOID_PATH...]"}},
      {"lead-on", {CommandKind::LeadOn, "lead-on FRAMES [skip STEP...] [CLOSE_PATH...]"}},
      {"stats", {CommandKind::Stats, "stats"}},
      {"ads", {CommandKind::Service, "ads fill|no-fill|slow SECONDS|fail REASON|close|click|back"}},
      {"adnetwork", {CommandKind::Service, "adnetwork fill|no-fill|slow SECONDS|fail REASON|close|click|back"}},
      {"rating", {CommandKind::Service, "rating online|offline"}},
      {"expect-no-trace", {CommandKind::ExpectNoTrace, "expect-no-trace \"TEXT\""}},
      {"expect-prop",
       {CommandKind::ExpectProp, "expect-prop PATH x|y|alpha|scaleX|scaleY|rotation|visible VALUE [TOLERANCE]"}},
      {"touch", {CommandKind::Touch, "touch ID down X Y|PATH, touch ID move X Y, touch ID up, touch ID cancel"}},
  };
  return table;
}

}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  std::vector<Word> ws;
  std::size_t end = 0;
  words.clear();
  if (!tokenize(line, ws, end, error)) return false;
  for (auto& w : ws) words.push_back(std::move(w.text));
  return true;
}

unsigned keyCodeForName(const std::string& name, bool& known) {
  known = true;
  if (name == "back") return runtime::Keyboard::BACK;
  if (name == "menu") return runtime::Keyboard::MENU;
  if (name == "search") return runtime::Keyboard::SEARCH;
  if (name == "other") return runtime::Keyboard::OTHER;
  int code = 0;
  if (toInt(name, code) && code >= 0) return static_cast<unsigned>(code);
  known = false;
  return 0;
}

bool parseLine(const std::string& line, Command& out, bool& isCommand, std::string& error) {
  std::vector<Word> words;
  std::size_t contentEnd = 0;
  isCommand = false;
  error.clear();
  if (!tokenize(line, words, contentEnd, error)) return false;
  if (words.empty()) return true;
  isCommand = true;

  out = Command{};
  out.source = line.substr(words.front().begin, contentEnd - words.front().begin);
  const std::string& name = words.front().text;
  auto it = commandTable().find(name);
  if (it == commandTable().end() || words.front().quoted) {
    error = "unknown command";
    return false;
  }
  out.kind = it->second.kind;
  const std::size_t args = words.size() - 1;
  auto arg = [&](std::size_t i) -> const std::string& { return words[i + 1].text; };
  auto usage = [&]() {
    error = std::string("usage: ") + it->second.usage;
    return false;
  };
  auto frames = [&](std::size_t i, bool allowZero) {
    if (!toInt(arg(i), out.count) || out.count < (allowZero ? 0 : 1)) {
      error =
          std::string("frame count must be a whole number ") + (allowZero ? ">= 0" : ">= 1") + ", got '" + arg(i) + "'";
      return false;
    }
    return true;
  };
  auto coords = [&](std::size_t first, std::size_t n) {
    for (std::size_t i = first; i < first + n; ++i) {
      double v = 0;
      if (!toNumber(arg(i), v)) {
        error = "not a number: '" + arg(i) + "'";
        return false;
      }
      out.xy.push_back(v);
    }
    return true;
  };

  switch (out.kind) {
    case CommandKind::Wait:
      if (args != 1) return usage();
      return frames(0, true);
    case CommandKind::PressAt:
      if (args == 1) {
        // A lone number is a point with its y missing, not a node called "10".
        double v = 0;
        if (toNumber(arg(0), v)) return usage();
        out.kind = CommandKind::PressNode;
        out.path = arg(0);
        return true;
      }
      if (args != 2) return usage();
      return coords(0, 2);
    case CommandKind::MoveTo:
      if (args != 2) return usage();
      return coords(0, 2);
    case CommandKind::Drag:
      if (args != 5) return usage();
      return coords(0, 4) && frames(4, false);
    case CommandKind::Tap:
    case CommandKind::ExpectNode:
    case CommandKind::ExpectNoNode:
      if (args != 1) return usage();
      out.path = arg(0);
      return true;
    case CommandKind::Shot:
      if (args != 1 || arg(0).empty()) return usage();
      out.path = arg(0);
      return true;
    case CommandKind::ExpectShot:
      if (args < 2 || args > 3 || arg(0).empty()) return usage();
      out.path = arg(0);
      if (!toInt(arg(1), out.count) || out.count < 0 || out.count > 255) {
        error = "tolerance must be a whole number from 0 to 255, got '" + arg(1) + "'";
        return false;
      }
      if (args == 3 && (!toInt(arg(2), out.limit) || out.limit < 0)) {
        error = "pixel count must be a whole number >= 0, got '" + arg(2) + "'";
        return false;
      }
      return true;
    case CommandKind::Key: {
      if (args != 1) return usage();
      bool known = false;
      out.count = static_cast<int>(keyCodeForName(arg(0), known));
      out.text = arg(0);
      if (!known) {
        error = "unknown key '" + arg(0) + "' (back, menu, search, other or a key code)";
        return false;
      }
      return true;
    }
    case CommandKind::WaitFor:
      if (args != 2) return usage();
      out.text = arg(0);
      if (out.text.empty()) {
        error = "the text to wait for is empty";
        return false;
      }
      return frames(1, false);
    case CommandKind::WaitNode:
      if (args != 2) return usage();
      out.path = arg(0);
      return frames(1, false);
    case CommandKind::ExpectText:
      if (args != 2) return usage();
      out.path = arg(0);
      out.text = arg(1);
      return true;
    case CommandKind::ExpectFrame:
      if (args != 2) return usage();
      out.path = arg(0);
      if (!toInt(arg(1), out.count) || out.count < 1) {
        error = "frame must be a whole number >= 1, got '" + arg(1) + "'";
        return false;
      }
      return true;
    case CommandKind::ExpectChildren:
      if (args != 2) return usage();
      out.path = arg(0);
      if (!toInt(arg(1), out.count) || out.count < 0) {
        error = "count must be a whole number >= 0, got '" + arg(1) + "'";
        return false;
      }
      return true;
    case CommandKind::StoreGet:
      if (args != 2) return usage();
      out.store = arg(0);
      out.key = arg(1);
      return true;
    case CommandKind::StoreSet:
      if (args < 3) return usage();
      out.store = arg(0);
      out.key = arg(1);
      // The value is the rest of the line as written, so JSON keeps its own quoting.
      out.json = line.substr(words[3].begin, contentEnd - words[3].begin);
      // A value goes into a store record: it may nest one level less than the store.
      if (std::string problem; !runtime::parseJsonWithin(out.json, platform::LocalStore::kMaxDepth - 1, problem)) {
        error = problem == "not JSON" ? "not valid JSON: " + out.json : "JSON " + problem;
        return false;
      }
      return true;
    case CommandKind::ProfileMark:
      if (args != 1 || arg(0).empty() || arg(0).find_first_of(" \t") != std::string::npos) return usage();
      out.text = arg(0);
      return true;
    case CommandKind::Scene:
      if (args != 1) return usage();
      out.text = arg(0);
      if (out.text != "demo" && out.text != "game") {
        error = "unknown scene '" + out.text + "' (demo or game)";
        return false;
      }
      return true;
    case CommandKind::AdultCheck:
      if (args != 1 || (arg(0) != "pass" && arg(0) != "fail")) return usage();
      out.text = arg(0);
      return true;
    case CommandKind::Monkey: {
      if (args < 2) return usage();
      const std::string& seed = arg(0);
      auto [p, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), out.seed);
      if (ec != std::errc() || p != seed.data() + seed.size()) {
        error = "seed must be a whole number >= 0, got '" + seed + "'";
        return false;
      }
      if (!toInt(arg(1), out.count) || out.count < 1) {
        error = "event count must be a whole number >= 1, got '" + arg(1) + "'";
        return false;
      }
      for (std::size_t i = 2; i < args; ++i) out.paths.push_back(arg(i));
      return true;
    }
    case CommandKind::LeadOn: {
      if (args < 1) return usage();
      std::size_t i = 1;
      if (args >= 2 && arg(1) == "skip") {
        for (i = 2; i < args && !arg(i).empty() && std::isdigit(static_cast<unsigned char>(arg(i)[0])); ++i) {
          int step = 0;
          if (!toInt(arg(i), step)) {
            error = "step must be a whole number >= 0, got '" + arg(i) + "'";
            return false;
          }
          out.steps.push_back(step);
        }
        if (out.steps.empty()) {
          error = "skip names no step";
          return false;
        }
      }
      for (; i < args; ++i) out.paths.push_back(arg(i));
      return frames(0, false);
    }
    case CommandKind::Service: {
      out.text = name;
      for (std::size_t i = 0; i < args; ++i) out.words.push_back(arg(i));
      if (name == "rating") {
        if (args != 1 || (arg(0) != "online" && arg(0) != "offline")) return usage();
        return true;
      }
      if (args == 1 && (arg(0) == "close" || arg(0) == "click" || arg(0) == "back")) return true;
      if (!platform::AdOutcome::parse(out.words, error)) return false;
      return true;
    }
    case CommandKind::ExpectNoTrace:
      if (args != 1 || arg(0).empty()) return usage();
      out.text = arg(0);
      return true;
    case CommandKind::Touch: {
      if (args < 2) return usage();
      if (!toInt(arg(0), out.count) || out.count < 0 || out.count > kMaxTouchId) {
        error = "touch id must be a whole number from 0 to " + std::to_string(kMaxTouchId) + ", got '" + arg(0) + "'";
        return false;
      }
      out.text = arg(1);
      if (out.text == "down" && args == 3) {
        double v = 0;
        if (toNumber(arg(2), v)) return usage();  // a point with its y missing
        out.path = arg(2);
        return true;
      }
      if ((out.text == "down" || out.text == "move") && args == 4) return coords(2, 2);
      if ((out.text == "up" || out.text == "cancel") && args == 2) return true;
      return usage();
    }
    case CommandKind::ExpectProp: {
      if (args != 3 && args != 4) return usage();
      out.path = arg(0);
      out.text = arg(1);
      static const char* const props[] = {"x", "y", "alpha", "scaleX", "scaleY", "rotation", "visible"};
      if (std::find(std::begin(props), std::end(props), out.text) == std::end(props)) {
        error = "unknown property '" + out.text + "' (x, y, alpha, scaleX, scaleY, rotation or visible)";
        return false;
      }
      if (!coords(2, args - 2)) return false;
      if (out.xy.size() == 1) out.xy.push_back(kExpectPropTolerance);
      if (out.xy[1] < 0) {
        error = "the tolerance must not be negative";
        return false;
      }
      return true;
    }
    case CommandKind::Release:
    case CommandKind::Stats:
    case CommandKind::Deactivate:
    case CommandKind::Activate:
    case CommandKind::Exiting:
    case CommandKind::DumpTree:
    case CommandKind::Quit:
      if (args != 0) return usage();
      return true;
    case CommandKind::PressNode:
      break;
  }
  return usage();
}

Script parseScript(const std::string& text) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Command cmd;
    bool isCommand = false;
    std::string error;
    if (!parseLine(line, cmd, isCommand, error)) {
      script.errors.push_back({number, line, error});
      continue;
    }
    if (!isCommand) continue;
    if (cmd.kind == CommandKind::Scene && !script.commands.empty()) {
      // The root is built before the first command runs.
      script.errors.push_back({number, line, "scene must be the first command"});
      continue;
    }
    cmd.line = number;
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

}  // namespace app::driver
