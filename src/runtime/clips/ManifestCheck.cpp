#include <librsvg/rsvg.h>

#include <algorithm>
#include <functional>

#include "runtime/clips/ManifestModel.h"

namespace runtime::clips {
namespace {

namespace fs = std::filesystem;

// SVG files opened once per check, to see that they parse and hold the ids asked for.
class SvgProbe {
 public:
  explicit SvgProbe(bool parse) : m_parse(parse) {}
  ~SvgProbe() {
    for (auto& [path, handle] : m_handles)
      if (handle) g_object_unref(handle);
  }
  // Empty when fine, else the problem.
  std::string problem(const DrawingRef& d) {
    std::error_code ec;
    if (!fs::is_regular_file(d.file, ec)) return "no file '" + d.fileText + "'";
    if (!m_parse) return {};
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
  bool m_parse;
  std::map<fs::path, RsvgHandle*> m_handles;
};

std::string prefix(const SymbolDef& s) { return s.file + ": symbol '" + s.name + "': "; }

void checkReferences(Manifest& m) {
  for (auto& entry : m.symbols) {
    SymbolDef& s = entry.second;
    std::erase_if(s.children, [&](const ChildDef& c) {
      if (c.source != ChildDef::Source::Symbol || m.symbols.count(c.symbol)) return false;
      m.errors.push_back(prefix(s) + c.where + ".symbol: unknown symbol '" + c.symbol + "'");
      return true;
    });
  }
}

// Depth-first over "contains" edges; an edge back into the current path closes a cycle
// and is cut (the child left out), so building timelines always ends. So is an edge that
// would put symbols more than kMaxSymbolDepth inside one another: building, drawing and
// hit tests walk the tree recursively.
void cutCycles(Manifest& m) {
  enum class Mark { None, Open, Done };
  struct State {
    Mark mark = Mark::None;
    int height = 1;  // levels of the symbol's tree, itself included, once Done
  };
  std::map<std::string, State> states;
  std::vector<std::string> path;
  const int limit = Manifest::kMaxSymbolDepth;
  std::function<void(SymbolDef&)> visit = [&](SymbolDef& s) {
    states[s.name].mark = Mark::Open;
    path.push_back(s.name);
    const int level = static_cast<int>(path.size());
    int height = 1;
    std::erase_if(s.children, [&](const ChildDef& c) {
      if (c.source != ChildDef::Source::Symbol) return false;
      if (states[c.symbol].mark == Mark::Open) {
        std::string loop;
        auto from = std::find(path.begin(), path.end(), c.symbol);
        for (auto it = from; it != path.end(); ++it) loop += *it + " > ";
        m.errors.push_back(prefix(s) + c.where + ".symbol: '" + c.symbol + "' would contain itself (" + loop +
                           c.symbol + ")");
        return true;
      }
      if (states[c.symbol].mark == Mark::None && level < limit) visit(m.symbols.at(c.symbol));
      const State& child = states[c.symbol];
      if (child.mark != Mark::Done || level + child.height > limit) {
        m.errors.push_back(prefix(s) + c.where + ".symbol: '" + c.symbol + "' left out: symbols nested more than " +
                           std::to_string(limit) + " deep");
        return true;
      }
      height = std::max(height, 1 + child.height);
      return false;
    });
    path.pop_back();
    states[s.name] = {Mark::Done, height};
  };
  for (auto& [name, s] : m.symbols)
    if (states[name].mark == Mark::None) visit(s);
}

void checkDrawings(Manifest& m, bool parse) {
  SvgProbe probe(parse);
  for (auto& entry : m.symbols) {
    SymbolDef& s = entry.second;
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

void checkManifest(Manifest& manifest, bool parseDrawings) {
  checkReferences(manifest);
  cutCycles(manifest);
  checkDrawings(manifest, parseDrawings);
}

}  // namespace runtime::clips
