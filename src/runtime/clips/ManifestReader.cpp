/*
 * Turns a JSON manifest and the files it includes into one Manifest, checking the shape and range
 * of values on the way. One Reader does the whole read: readFile parses a file and hands its
 * top-level members to readIncludes, which calls readFile again, to readSounds and to readSymbols,
 * which fills symbols, children and keys. The current file, folder and symbol are kept as state,
 * so that faults can name their place and paths resolve against the right folder. A fault is
 * recorded as a message and reading goes on with the next item. Frame counts come before spans,
 * and spans before keys, because each is checked against the one before.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "runtime/clips/ManifestModel.h"
#include "runtime/clips/ManifestText.h"
#include "runtime/core/JsonDepth.h"

namespace runtime::clips {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads one manifest file after another; `file` is the current one relative to the art
// folder, `symbol` the symbol being read (empty at file level).
class Reader {
 public:
  // Keeps a reference to `out`, so the Manifest must outlive the Reader.
  Reader(fs::path artDir, Manifest& out) : m_artDir(std::move(artDir)), m_out(out) {}

  // Recursive through readIncludes. Until m_file is switched to this file, faults use shownName,
  // since m_file still names the including file.
  void readFile(const fs::path& path, const std::string& shownName) {
    std::error_code ec;
    const fs::path key = canonical(path, ec);
    if (ec) return lost(shownName + ": cannot read the file: " + ec.message());
    // Must come before the m_done test: a file still open is in m_done too, so a cycle a > b > a
    // would otherwise end without a message.
    for (const auto& open : m_stack)
      if (open == key) return fault(shownName + ": include cycle, not read again");
    // The stack holds the files open around this one, so with a limit of 32 the outermost file and
    // 31 nested ones are read and the next is refused. Refusing before the insert into m_done
    // leaves the file free to be read later through a shorter chain of includes.
    if (m_stack.size() >= static_cast<std::size_t>(Manifest::kMaxIncludeDepth))
      return lost(shownName + ": not read: includes nested more than " + std::to_string(Manifest::kMaxIncludeDepth) +
                  " deep");
    // Marked before it is opened, so a file that cannot be read or parsed is reported once,
    // however many files include it.
    if (!m_done.insert(key).second) return;  // included twice: once is enough
    std::ifstream in(path, std::ios::binary);
    if (!in) return lost(shownName + ": cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    auto parsed = runtime::parseJsonWithin(text.str(), Manifest::kMaxJsonDepth, problem);
    if (!parsed) {
      // The depth-limited parser gives only a bare "not JSON" for a syntax error, so the text goes
      // to describeJsonError for the message. Other problems are passed on as they are.
      if (problem == "not JSON") problem = describeJsonError(text.str());
      return lost(shownName + ": " + problem);
    }
    json doc = std::move(*parsed);
    if (!doc.is_object()) return lost(shownName + ": the manifest must be a JSON object");

    // From here to the pop nothing may return early: the stack, m_file and m_dir have to be put
    // back for the including file, which is still in the middle of its own members.
    m_stack.push_back(key);
    const std::string savedFile = m_file;
    const fs::path savedDir = m_dir;
    m_file = shownName;
    // Paths in a manifest are relative to the file that names them, not to the outermost manifest.
    m_dir = path.parent_path();
    // nlohmann::json keeps object members sorted by name, so "include" comes before "sounds" and
    // "symbols" wherever it is written. Included files are therefore read first, and on a
    // duplicate name their definition stays and this file's is reported.
    for (const auto& [member, value] : doc.items()) {
      if (member == "include") readIncludes(value);
      else if (member == "sounds") readSounds(value);
      else if (member == "symbols") readSymbols(value);
      else fileFault(member, "unknown member");
    }
    m_file = savedFile;
    m_dir = savedDir;
    m_stack.pop_back();
  }

 private:
  void fault(std::string message) { m_out.errors.push_back(std::move(message)); }
  // For faults that cost a whole file. fileLost tells the user of the Manifest that symbols may be
  // missing altogether, not just single members.
  void lost(std::string message) {
    m_out.fileLost = true;
    fault(std::move(message));
  }
  void fileFault(const std::string& field, const std::string& problem) {
    fault(m_file + ": " + field + ": " + problem);
  }
  void symFault(const std::string& field, const std::string& problem) {
    fault(m_file + ": symbol '" + m_symbol + "': " + field + ": " + problem);
  }

  // A path written in the manifest, resolved against its folder; nullopt (and a fault)
  // when it is absolute or leaves the art folder.
  std::optional<fs::path> resolve(const std::string& written, const std::function<void(std::string)>& report) {
    const fs::path rel(written);
    if (written.empty() || rel.is_absolute()) {
      report("'" + written + "' must be a path relative to the manifest");
      return std::nullopt;
    }
    // A name the file system cannot take (too long, a loop of links) is a fault, not a throw.
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, so a missing file passes here
    // and is left to a later check. Links and ".." are resolved, which the folder test below
    // depends on.
    const fs::path full = canonical(m_dir / rel, ec);
    // The second lookup is skipped after a failure, because canonical() overwrites ec and the
    // first error would be lost.
    const fs::path root = ec ? fs::path() : canonical(m_artDir, ec);
    if (ec) {
      report("'" + written + "' cannot be reached: " + ec.message());
      return std::nullopt;
    }
    // Compares whole path components, not characters. With the root /art, /art/ui/a.svg uses up
    // the root and is inside, while /artwork/a.svg differs at the first folder name and is
    // outside. A ".." is fine as long as the result stays below the root.
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (r != root.end()) {
      report("'" + written + "' lies outside the art folder");
      return std::nullopt;
    }
    return full;
  }
  // fs::weakly_canonical, asked once per path a read: the art names a few files hundreds
  // of times, and each answer took a system call per folder of the path, before the first
  // frame.
  const fs::path& canonical(const fs::path& path, std::error_code& ec) {
    // The returned reference stays valid while more paths are added, since std::map does not move
    // its elements. Failures are remembered as well, and ec is set on each call, so an old error
    // does not linger in it.
    auto [it, added] = m_canonical.try_emplace(path);
    if (added) it->second.path = fs::weakly_canonical(path, it->second.error);
    ec = it->second.error;
    return it->second.path;
  }
  // The name for messages: relative to the art folder with forward slashes, or the full path when
  // no relative one can be made.
  std::string shown(const fs::path& full) {
    std::error_code ec;
    const fs::path rel = fs::relative(full, canonical(m_artDir, ec), ec);
    return (ec ? full : rel).generic_string();
  }

  void readIncludes(const json& v) {
    if (!v.is_array()) return fileFault("include", "must be a list of file names");
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string field = "include[" + std::to_string(i) + "]";
      if (!v[i].is_string()) {
        fileFault(field, "must be a file name");
        continue;
      }
      // A bad entry is reported and skipped; the entries after it are still read.
      auto full = resolve(v[i].get<std::string>(), [&](std::string p) { fileFault(field, p); });
      if (!full) continue;
      std::error_code ec;
      if (!fs::is_regular_file(*full, ec)) {
        m_out.fileLost = true;
        fileFault(field, "no file '" + v[i].get<std::string>() + "'");
        continue;
      }
      readFile(*full, shown(*full));
    }
  }

  void readSounds(const json& v) {
    if (!v.is_object()) return fileFault("sounds", "must map sound names to files");
    for (const auto& [name, file] : v.items()) {
      if (!file.is_string()) {
        fileFault("sounds." + name, "must be a file name");
        continue;
      }
      // Names are shared by all the files read, so the clash may be with another file. The file
      // name is stored as written, without resolving it.
      if (m_out.sounds.count(name)) {
        fileFault("sounds." + name, "declared twice; the first stays");
        continue;
      }
      m_out.sounds[name] = file.get<std::string>();
    }
  }

  void readSymbols(const json& v) {
    if (!v.is_object()) return fileFault("symbols", "must map symbol names to symbols");
    for (const auto& [name, body] : v.items()) {
      // Set before the checks, because symFault puts m_symbol into its messages.
      m_symbol = name;
      if (auto it = m_out.symbols.find(name); it != m_out.symbols.end()) {
        symFault("name", "already defined in " + it->second.file + "; this one is ignored");
        continue;
      }
      if (!body.is_object()) {
        symFault("symbol", "must be an object");
        continue;
      }
      // A symbol whose members have faults is still stored, with defaults in their place, so
      // children that refer to it find it.
      m_out.symbols[name] = readSymbol(name, body);
    }
    m_symbol.clear();
  }

  SymbolDef readSymbol(const std::string& name, const json& j) {
    SymbolDef s;
    s.name = name;
    s.file = m_file;
    // frames first: the other members are checked against it.
    if (j.contains("frames")) {
      const json& f = j["frames"];
      // Tested as long long before the cast, so 3000000000 is refused instead of being squeezed
      // into an int. 24.0 is refused too, being a floating-point number to the JSON library. After
      // a refusal frames stays 1, so labels, stops and spans beyond frame 1 are reported as well.
      if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > 100000)
        symFault("frames", "must be a whole number from 1, not " + f.dump());
      else s.frames = static_cast<int>(f.get<long long>());
    }
    for (const auto& [member, value] : j.items()) {
      if (member == "frames") continue;
      if (member == "kind") readKind(s, value);
      else if (member == "class") {
        if (value.is_string()) s.className = value.get<std::string>();
        else symFault("class", "must be a class name");
      } else if (member == "markers") {
        if (!value.is_array()) {
          symFault("markers", "must be a list of names");
          continue;
        }
        for (std::size_t i = 0; i < value.size(); ++i)
          if (value[i].is_string()) s.markers.push_back(value[i].get<std::string>());
          else symFault("markers[" + std::to_string(i) + "]", "must be a name");
      } else if (member == "labels") readLabels(s, value);
      else if (member == "stop") readStops(s, value);
      else if (member == "sounds") readFrameSounds(s, value);
      else if (member == "svg" || member == "id" || member == "origin") continue;
      else if (member == "children") readChildren(s, value);
      else symFault(member, "unknown member");
    }
    // The three members make up one drawing and are read together. Starting on any of them means
    // that an "id" or "origin" without "svg" is reported as a missing "svg" rather than passed
    // over.
    if (j.contains("svg") || j.contains("id") || j.contains("origin")) {
      DrawingRef d;
      if (readDrawing(j, "", d)) s.drawing = d;
    }
    // Has to follow the loop, when both kind and labels are known. A "_up" label refused for its
    // frame number counts as missing here. The button itself is kept.
    if (s.kind == ClipLibrary::Kind::Button && !s.labels.count("_up"))
      symFault("labels", "a button needs the label '_up'; frame 1 is used");
    return s;
  }

  // A wrong kind, or one that is not a string, is reported and leaves the symbol a Clip, the
  // default in SymbolDef.
  void readKind(SymbolDef& s, const json& v) {
    const std::string k = v.is_string() ? v.get<std::string>() : "";
    if (k == "clip") s.kind = ClipLibrary::Kind::Clip;
    else if (k == "button") s.kind = ClipLibrary::Kind::Button;
    else if (k == "graphic") s.kind = ClipLibrary::Kind::Graphic;
    else symFault("kind", "must be \"clip\", \"button\" or \"graphic\", not " + v.dump());
  }

  // Needs s.frames to be set already. `out` is written only on success, so the caller must look at
  // the result before using it.
  bool frameInRange(const SymbolDef& s, const json& v, const std::string& field, int& out) {
    if (!v.is_number_integer()) {
      symFault(field, "must be a frame number, not " + v.dump());
      return false;
    }
    const long long f = v.get<long long>();
    if (f < 1 || f > s.frames) {
      symFault(field, "frame " + std::to_string(f) + " is outside 1.." + std::to_string(s.frames));
      return false;
    }
    out = static_cast<int>(f);
    return true;
  }

  void readLabels(SymbolDef& s, const json& v) {
    if (!v.is_object()) return symFault("labels", "must map labels to frame numbers");
    for (const auto& [label, frame] : v.items()) {
      int f = 0;
      if (frameInRange(s, frame, "labels." + label, f)) s.labels[label] = f;
    }
  }

  // `true` stops on all frames through stopAll, and `false` is accepted as no stops. In a list,
  // repeated frames fall together in the set, and a bad entry drops only itself.
  void readStops(SymbolDef& s, const json& v) {
    if (v.is_boolean()) {
      s.stopAll = v.get<bool>();
      return;
    }
    if (!v.is_array()) return symFault("stop", "must be true or a list of frame numbers");
    for (std::size_t i = 0; i < v.size(); ++i) {
      int f = 0;
      if (frameInRange(s, v[i], "stop[" + std::to_string(i) + "]", f)) s.stops.insert(f);
    }
  }

  void readFrameSounds(SymbolDef& s, const json& v) {
    if (!v.is_object()) return symFault("sounds", "must map frame numbers to sound names");
    for (const auto& [frameText, sound] : v.items()) {
      const std::string field = "sounds." + frameText;
      int f = 0;
      // JSON member names are strings, so the frame arrives as text such as "12" and is parsed
      // first. It is then wrapped as JSON again to share the range check and message of
      // frameInRange.
      if (!parseFrameNumber(frameText, f)) {
        symFault(field, "'" + frameText + "' is not a frame number");
        continue;
      }
      if (!frameInRange(s, json(f), field, f)) continue;
      if (!sound.is_string()) {
        symFault(field, "must be a sound name");
        continue;
      }
      s.sounds[f] = sound.get<std::string>();
    }
  }

  // Reads svg/id/origin of `j`; `prefix` is the field path of `j` ("children[1]." or "").
  bool readDrawing(const json& j, const std::string& prefix, DrawingRef& d) {
    if (!j.contains("svg") || !j["svg"].is_string()) {
      symFault(prefix + "svg", "must name an SVG file");
      return false;
    }
    d.fileText = j["svg"].get<std::string>();
    // On false `d` may be half filled; both callers then drop it.
    auto full = resolve(d.fileText, [&](std::string p) { symFault(prefix + "svg", p); });
    if (!full) return false;
    d.file = *full;
    if (j.contains("id")) {
      // An empty id is refused because in DrawingRef it means the whole file.
      if (!j["id"].is_string() || j["id"].get<std::string>().empty()) {
        symFault(prefix + "id", "must be an element id");
        return false;
      }
      d.id = j["id"].get<std::string>();
    }
    if (j.contains("origin")) {
      const json& o = j["origin"];
      if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number()) {
        symFault(prefix + "origin", "must be [x, y]");
        return false;
      }
      d.originX = o[0].get<double>();
      d.originY = o[1].get<double>();
    }
    return true;
  }

  void readChildren(SymbolDef& s, const json& v) {
    if (!v.is_array()) return symFault("children", "must be a list of children");
    for (std::size_t i = 0; i < v.size(); ++i) {
      ChildDef c;
      // The index is the position in the manifest's list. Once a child has been refused, it no
      // longer matches the position in s.children.
      c.where = "children[" + std::to_string(i) + "]";
      if (readChild(s, v[i], c)) s.children.push_back(std::move(c));
    }
  }

  // False drops the child, for faults that leave its content or span unknown. Lesser faults, such
  // as a bad "visible" or key value, are reported and the child stays with the default.
  bool readChild(const SymbolDef& s, const json& j, ChildDef& c) {
    const std::string& w = c.where;
    if (!j.is_object()) {
      symFault(w, "must be an object");
      return false;
    }
    // Counts what the child shows: none leaves nothing to place, and two, such as "symbol" with
    // "text", would overwrite each other's source.
    const int sources = int(j.contains("symbol")) + int(j.contains("svg")) + int(j.contains("text"));
    if (sources != 1) {
      symFault(w, "needs exactly one of 'symbol', 'svg' or 'text'");
      return false;
    }
    c.firstFrame = 1;
    c.lastFrame = s.frames;
    // Without a span the child covers the whole timeline of the symbol. The span is read ahead of
    // the loop because the first key starts at its first frame.
    if (j.contains("span") && !readSpan(s, j["span"], c)) return false;
    // Position, scale, rotation, alpha and tween written on the child itself become its first key.
    KeyDef first;
    first.frame = c.firstFrame;
    for (const auto& [member, value] : j.items()) {
      const std::string field = w + "." + member;
      if (member == "symbol") {
        if (!value.is_string()) {
          symFault(field, "must be a symbol name");
          return false;
        }
        c.source = ChildDef::Source::Symbol;
        c.symbol = value.get<std::string>();
      } else if (member == "svg") {
        c.source = ChildDef::Source::Drawing;
        // Gets the whole child, since "id" and "origin" stand beside "svg". The loop then only has
        // to check that those two do not occur without it.
        if (!readDrawing(j, w + ".", c.drawing)) return false;
      } else if (member == "id" || member == "origin") {
        if (!j.contains("svg")) {
          symFault(field, "belongs to an 'svg' child");
          return false;
        }
      } else if (member == "text") {
        c.source = ChildDef::Source::Text;
        if (!readText(value, field, c.text)) return false;
      } else if (member == "name") {
        if (!value.is_string()) {
          symFault(field, "must be a name");
          return false;
        }
        c.name = value.get<std::string>();
      } else if (member == "span") {
        continue;
      } else if (member == "visible") {
        if (!value.is_boolean()) symFault(field, "must be true or false");
        else c.visible = value.get<bool>();
      } else if (member == "keys") {
        continue;
      } else if (!readKeyMember(member, value, field, first)) {
        symFault(field, "unknown member");
      }
    }
    // Pushed before readKeys, which compares each new key with the last one in the list and so
    // needs it not to be empty.
    c.keys.push_back(first);
    if (j.contains("keys")) readKeys(j["keys"], c);
    return true;
  }

  bool readSpan(const SymbolDef& s, const json& v, ChildDef& c) {
    const std::string field = c.where + ".span";
    long long a = 0, b = 0;
    if (v.is_number_integer()) a = b = v.get<long long>();
    else if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer()) {
      a = v[0].get<long long>();
      b = v[1].get<long long>();
    } else {
      symFault(field, "must be a frame number or [first, last], not " + v.dump());
      return false;
    }
    // With 10 frames, [3, 7] passes while [7, 3], [0, 4] and [8, 11] are refused. Both ends belong
    // to the span, and a single number n means [n, n].
    if (a < 1 || b > s.frames || a > b) {
      symFault(field, v.dump(-1) + " is outside 1.." + std::to_string(s.frames));
      return false;
    }
    c.firstFrame = static_cast<int>(a);
    c.lastFrame = static_cast<int>(b);
    c.spanGiven = true;
    return true;
  }

  // One of x, y, scaleX, scaleY, rotation, alpha, tween; false when `member` is none.
  bool readKeyMember(const std::string& member, const json& value, const std::string& field, KeyDef& k) {
    // A known member with a bad value is reported here and still gives true, so the caller does
    // not add "unknown member". The slot then stays empty, which means the value of the key before
    // is kept.
    std::optional<double>* slot = nullptr;
    if (member == "x") slot = &k.x;
    else if (member == "y") slot = &k.y;
    else if (member == "scaleX") slot = &k.scaleX;
    else if (member == "scaleY") slot = &k.scaleY;
    else if (member == "rotation") slot = &k.rotation;
    else if (member == "alpha") slot = &k.alpha;
    else if (member == "tween") {
      // `true` is short for "linear", and `false` returns below with no tween set.
      std::string name = value.is_boolean() && value.get<bool>() ? "linear"
                         : value.is_string()                     ? value.get<std::string>()
                                                                 : "";
      if (value.is_boolean() && !value.get<bool>()) return true;
      // Tests whether the optional holds anything, not the function inside it: "linear" is a known
      // name although its function is null.
      if (!easeByName(name)) symFault(field, "unknown ease " + value.dump() + " (" + easeNameList() + ")");
      else k.tween = name;
      return true;
    } else return false;
    if (!value.is_number()) symFault(field, "must be a number, not " + value.dump());
    else *slot = value.get<double>();
    return true;
  }

  void readKeys(const json& v, ChildDef& c) {
    if (!v.is_array()) return symFault(c.where + ".keys", "must be a list of keys");
    for (std::size_t i = 0; i < v.size(); ++i) {
      const std::string w = c.where + ".keys[" + std::to_string(i) + "]";
      const json& kj = v[i];
      if (!kj.is_object()) {
        symFault(w, "must be an object");
        continue;
      }
      if (!kj.contains("frame") || !kj["frame"].is_number_integer()) {
        symFault(w + ".frame", "must be a frame number");
        continue;
      }
      KeyDef k;
      const long long f = kj["frame"].get<long long>();
      // Keys must rise strictly within the span. For span 5..20 the first key sits at 5; of
      // further keys at 10, 8 and 15, the 8 is refused and 5, 10, 15 remain. A key at 5 is refused
      // too, as the child's own members already describe that frame.
      if (f <= c.keys.back().frame || f > c.lastFrame) {
        symFault(w + ".frame", "frame " + std::to_string(f) + " must come after frame " +
                                   std::to_string(c.keys.back().frame) + " and within the span " +
                                   std::to_string(c.firstFrame) + ".." + std::to_string(c.lastFrame));
        continue;
      }
      k.frame = static_cast<int>(f);
      for (const auto& [member, value] : kj.items())
        if (member != "frame" && !readKeyMember(member, value, w + "." + member, k))
          symFault(w + "." + member, "unknown member");
      c.keys.push_back(k);
    }
  }

  // Only a value that is not an object costs the child. A faulty member is reported and the rest
  // of the text is still read.
  bool readText(const json& v, const std::string& field, TextDef& t) {
    if (!v.is_object()) {
      symFault(field, "must be an object");
      return false;
    }
    for (const auto& [member, value] : v.items()) {
      const std::string f = field + "." + member;
      if (member == "text" || member == "font" || member == "align") {
        if (!value.is_string()) {
          symFault(f, "must be a text");
          continue;
        }
        const std::string s = value.get<std::string>();
        if (member == "text") t.text = s;
        else if (member == "font") t.font = s;
        else if (s == "left" || s == "center" || s == "right") t.align = s;
        else symFault(f, "must be \"left\", \"center\" or \"right\"");
      } else if (member == "size" || member == "width" || member == "height") {
        // The type is tested first because get<double>() throws on a value that is not a number.
        if (!value.is_number() || value.get<double>() <= 0) {
          symFault(f, "must be a positive number");
          continue;
        }
        (member == "size" ? t.size : member == "width" ? t.width : t.height) = value.get<double>();
      } else if (member == "color") {
        if (!value.is_string() || !parseColour(value.get<std::string>(), t.color))
          symFault(f, "must be a colour \"#RRGGBB\", not " + value.dump());
      } else if (member == "bold" || member == "multiline") {
        if (!value.is_boolean()) symFault(f, "must be true or false");
        else (member == "bold" ? t.bold : t.multiline) = value.get<bool>();
      } else symFault(f, "unknown member");
    }
    return true;
  }

  fs::path m_artDir;
  Manifest& m_out;
  // Canonical paths of the files taken up so far, including those that then failed to read.
  std::set<fs::path> m_done;
  // The answer of one lookup; the error is kept so that asking again gives the same result.
  struct Canonical {
    fs::path path;
    std::error_code error;
  };
  std::map<fs::path, Canonical> m_canonical;
  // Canonical paths of the files now being read, outermost first.
  std::vector<fs::path> m_stack;
  std::string m_file;
  fs::path m_dir;
  std::string m_symbol;
};

}  // namespace

// The folder of libraryJson becomes the art folder that written paths may not leave. Children may
// name symbols that come later or in another file, so references are not judged here;
// checkManifest does that once the whole set is read.
Manifest readManifest(const std::filesystem::path& libraryJson) {
  Manifest m;
  Reader reader(libraryJson.parent_path(), m);
  reader.readFile(libraryJson, libraryJson.filename().string());
  return m;
}

}  // namespace runtime::clips
