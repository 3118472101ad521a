#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/clips/ManifestModel.h"

namespace runtime {
namespace clips {

// One symbol made ready: its timeline is shared by all its instances.
class CompiledSymbol {
 public:
  ClipLibrary::SymbolInfo info;
  std::vector<std::string> markers;
  std::shared_ptr<const Timeline> timeline;  // null for a drawing leaf
  std::optional<DrawingRef> leaf;            // set for a graphic that is one drawing
  bool stopAll = false;
  std::set<int> stops;

  // A new instance (never null).
  NodePtr make() const;

 private:
  ClipPtr makeClip() const;
  mutable bool m_warnedClass = false;
};

using CompiledPtr = std::shared_ptr<const CompiledSymbol>;

}  // namespace clips

// What one load of the library produced; immutable once made, so instances made from it
// stay valid after a reload replaces it.
struct ClipCatalog {
  std::map<std::string, clips::CompiledPtr> symbols;
  std::map<std::string, std::string> sounds;
};

namespace clips {
// Builds the timelines of a checked manifest (one without unknown symbols or cycles).
std::shared_ptr<const ClipCatalog> compileCatalog(Manifest manifest);
}  // namespace clips

}  // namespace runtime
