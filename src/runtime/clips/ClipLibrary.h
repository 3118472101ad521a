#pragma once
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"

namespace runtime {

struct ClipCatalog;

// The art library: symbols read from a JSON manifest (assets/art/library.json and the
// files it includes) over SVG drawings; see docs/ART_FORMAT.md. Symbols are made by
// exact name. A broken manifest never stops the game: each fault is written to the trace
// as "[clips] FILE: symbol 'NAME': FIELD: PROBLEM", listed by errors(), and left out.
class ClipLibrary {
 public:
  enum class Kind { Clip, Button, Graphic };
  // What the library knows of one symbol (for review tools and diagnostics).
  struct SymbolInfo {
    std::string name;
    Kind kind = Kind::Clip;
    std::string className;  // the bound code class, or empty
    int frames = 1;
    std::map<std::string, int> labels;
    std::string file;  // the manifest that defines it, relative to the art folder
  };

  ClipLibrary();
  ~ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // The game's library.
  static ClipLibrary& instance();

  // How far a load checks the drawings: Full parses every SVG file to see that it holds
  // the elements named; FilesOnly only looks for the files, leaving each SVG to be parsed
  // when first drawn (for a start-up whose art was checked when the game was built).
  enum class ArtCheck { Full, FilesOnly };
  // Reads the manifest and the files it includes, replacing what was loaded before.
  // The manifest's folder is the art folder: paths in messages are relative to it, and
  // no file outside it is read. True when nothing was at fault.
  bool load(const std::filesystem::path& libraryJson, ArtCheck check = ArtCheck::Full);
  // A read of the art not yet in the library: it touches files and data of its own only,
  // so it may be made on any thread; its faults are traced when the library takes it.
  struct Read {
    std::shared_ptr<const ClipCatalog> catalog;
    std::vector<std::string> errors;
    bool fileLost = false;
  };
  static Read read(const std::filesystem::path& libraryJson, ArtCheck check);
  // The same read on a thread of its own, in the "C" locale whatever the process's is
  // meanwhile: the start keeps the event thread busy with the window while the art reads.
  static std::future<Read> readInBackground(const std::filesystem::path& libraryJson, ArtCheck check);
  // Takes a read of `libraryJson` as load(libraryJson) would have read it, on the event thread.
  bool load(const std::filesystem::path& libraryJson, Read read);
  // Reads the same manifest again (and the SVG files, afresh, fully checked: an artist's
  // mistake shows at once). Objects made before keep
  // the art they were made with; new ones get the new art. When a whole file cannot be
  // read (an artist mid-save), the faults are reported and the previous art is kept.
  bool reload();
  void clear();

  bool has(const std::string& name) const;
  // A new instance of the symbol: a MovieClip (or the bound class) for clips, buttons and
  // graphics with children; an SVG leaf for a graphic that is one drawing. Null when there
  // is no such symbol; nothing is written then, the caller decides.
  NodePtr create(const std::string& name) const;
  // The same, when the symbol makes a MovieClip; null otherwise.
  ClipPtr createClip(const std::string& name) const;

  // Sound names declared in the manifests' "sounds" sections.
  bool hasSound(const std::string& name) const;
  // The file of a sound as the manifest gives it, or empty.
  std::string soundFile(const std::string& name) const;

  // Symbol names in name order.
  std::vector<std::string> symbolNames() const;
  const SymbolInfo* info(const std::string& name) const;

  // The faults found by the last load, in the order found.
  const std::vector<std::string>& errors() const;
  const std::filesystem::path& manifestPath() const { return m_manifest; }
  std::filesystem::path artDir() const { return m_manifest.parent_path(); }

 private:
  bool take(Read read, bool keepOnLostFile);

  std::filesystem::path m_manifest;
  std::shared_ptr<const ClipCatalog> m_catalog;
  std::vector<std::string> m_errors;
};

}  // namespace runtime
