#include <librsvg/rsvg.h>

#include <functional>

#include "runtime/clips/ManifestModel.h"

namespace runtime::clips {
namespace {

namespace fs = std::filesystem;

// SVG files opened once per check, to see that they parse and hold the ids asked for.
class SvgProbe {
 public:
  ~SvgProbe() {
    for (auto& [path, handle] : m_handles)
      if (handle) g_object_unref(handle);
  }
  // Empty when fine, else the problem.
  std::string problem(const DrawingRef& d) {
    if (!fs::is_regular_file(d.file)) return "no file '" + d.fileText + "'";
    RsvgHandle* h = open(d.file);
    if (!h) return "'" + d.fileText + "' is not a readable SVG file";
    if (!d.id.empty() && !rsvg_handle_has_sub(h, ("#" + d.id).c_str()))
      return "no element '" + d.id + "' in '" + d.fileText + "'";
    return {};
  }

 private:
  RsvgHandle* open(const fs::path& file) {
    auto it = m_handles.find(file);
    if (it != m_handles.end()) return it->second;
    GError* error = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(file.c_str(), &error);
    if (error) g_error_free(error);
    m_handles[file] = h;
    return h;
  }
  std::map<fs::path, RsvgHandle*> m_handles;
};

std::string prefix(const SymbolDef& s) { return s.file + ": symbol '" + s.name + "': "; }

void checkReferences(Manifest& m) {
  for (auto& [name, s] : m.symbols) {
    std::erase_if(s.children, [&](const ChildDef& c) {
      if (c.source != ChildDef::Source::Symbol || m.symbols.count(c.symbol)) return false;
      m.errors.push_back(prefix(s) + c.where + ".symbol: unknown symbol '" + c.symbol + "'");
      return true;
    });
  }
}

// Depth-first over "contains" edges; an edge back into the current path closes a cycle
// and is cut (the child left out), so building timelines always ends.
void cutCycles(Manifest& m) {
  enum class Mark { None, Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::function<void(SymbolDef&)> visit = [&](SymbolDef& s) {
    marks[s.name] = Mark::Open;
    path.push_back(s.name);
    std::erase_if(s.children, [&](const ChildDef& c) {
      if (c.source != ChildDef::Source::Symbol) return false;
      Mark& mark = marks[c.symbol];
      if (mark == Mark::Open) {
        std::string loop;
        auto from = std::find(path.begin(), path.end(), c.symbol);
        for (auto it = from; it != path.end(); ++it) loop += *it + " > ";
        m.errors.push_back(prefix(s) + c.where + ".symbol: '" + c.symbol + "' would contain itself (" + loop +
                           c.symbol + ")");
        return true;
      }
      if (mark == Mark::None) visit(m.symbols.at(c.symbol));
      return false;
    });
    path.pop_back();
    marks[s.name] = Mark::Done;
  };
  for (auto& [name, s] : m.symbols)
    if (marks[name] == Mark::None) visit(s);
}

void checkDrawings(Manifest& m) {
  SvgProbe probe;
  for (auto& [name, s] : m.symbols) {
    if (s.drawing) {
      if (auto p = probe.problem(*s.drawing); !p.empty()) {
        m.errors.push_back(prefix(s) + (p.starts_with("no element") ? "id" : "svg") + ": " + p);
        s.drawing.reset();
      }
    }
    std::erase_if(s.children, [&](const ChildDef& c) {
      if (c.source != ChildDef::Source::Drawing) return false;
      auto p = probe.problem(c.drawing);
      if (p.empty()) return false;
      const bool idFault = p.starts_with("no element");
      m.errors.push_back(prefix(s) + c.where + (idFault ? ".id: " : ".svg: ") + p);
      return true;
    });
  }
}

}  // namespace

void checkManifest(Manifest& manifest) {
  checkReferences(manifest);
  cutCycles(manifest);
  checkDrawings(manifest);
}

}  // namespace runtime::clips
