#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/clips/ClipLibrary.h"

namespace runtime::clips {

// The manifest as read, before it is turned into timelines. Paths are absolute; `where`
// texts are the field paths used in messages ("children[2].span").

struct KeyDef {
  int frame = 1;
  // Values left out keep those of the key before (the first key defaults to identity).
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  std::string tween;  // ease name; empty: no tween to the next key
};

struct TextDef {
  std::string text;
  std::string font = "Sans";
  double size = 20;
  unsigned color = 0x000000;
  bool bold = false;
  bool multiline = false;  // wraps at the box width
  std::string align = "left";
  double width = 100, height = 30;
};

struct DrawingRef {
  std::filesystem::path file;  // absolute
  std::string fileText;        // as written in the manifest, for messages
  std::string id;              // empty: the whole file
  double originX = 0, originY = 0;
};

struct ChildDef {
  enum class Source { Symbol, Drawing, Text };
  std::string where;  // "children[3]"
  Source source = Source::Symbol;
  std::string name;
  std::string symbol;
  DrawingRef drawing;
  TextDef text;
  int firstFrame = 1, lastFrame = 1;
  bool spanGiven = false;
  bool visible = true;
  std::vector<KeyDef> keys;  // the first at firstFrame
};

struct SymbolDef {
  std::string name;
  std::string file;  // manifest, relative to the art folder
  ClipLibrary::Kind kind = ClipLibrary::Kind::Clip;
  std::string className;
  std::vector<std::string> markers;
  int frames = 1;
  std::map<std::string, int> labels;
  std::set<int> stops;
  bool stopAll = false;
  std::map<int, std::string> sounds;
  std::optional<DrawingRef> drawing;  // the symbol is one drawing
  std::vector<ChildDef> children;
};

struct Manifest {
  // Limits that keep reading and building within the stack: JSON nesting of one file,
  // files included inside one another, symbols contained inside one another.
  static constexpr int kMaxJsonDepth = 64;
  static constexpr int kMaxIncludeDepth = 32;
  static constexpr int kMaxSymbolDepth = 64;

  std::map<std::string, SymbolDef> symbols;
  std::map<std::string, std::string> sounds;
  std::vector<std::string> errors;
  bool fileLost = false;  // a whole file could not be read (missing, invalid JSON)
};

// Reads the manifest and its includes; faults are collected in errors and the faulty
// items left out.
Manifest readManifest(const std::filesystem::path& libraryJson);

// Cross-checks a read manifest: unknown symbols, symbols containing themselves or nested
// deeper than kMaxSymbolDepth, missing SVG files and element ids. Faulty children are
// removed; faults are appended. With `parseDrawings` false the SVG files are only looked
// for, not parsed (their ids were checked when the game was built).
void checkManifest(Manifest& manifest, bool parseDrawings = true);

// The easing of a tween name, or nullopt when the name is unknown ("linear" gives null).
std::optional<EaseFn> easeByName(const std::string& name);

}  // namespace runtime::clips
