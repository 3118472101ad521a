/*
 * Turns a checked manifest into the catalog that instances are made from. Compiler walks the
 * symbols, building each one once and the symbols it contains before it is finished. Placements
 * hold closures that make a fresh node on each call, while the timeline itself is shared. The
 * closures own copies or shared pointers, so nothing made here refers back to the manifest.
 */
#include "runtime/clips/ClipCatalog.h"

#include <functional>

#include "runtime/clips/Leaves.h"

namespace runtime::clips {
namespace {

// Keys with every value filled in from the keys before.
std::vector<PlacementKey> resolveKeys(const std::vector<KeyDef>& defs) {
  std::vector<PlacementKey> keys;
  PlacementKey last;
  for (const KeyDef& d : defs) {
    // Starting from the previous key carries unset values forward: after x=10, y=20, a key giving
    // only x=50 resolves to x=50, y=20. Frame, tween and ease are set anew for each key, so a
    // tween is not inherited.
    PlacementKey k = last;
    k.frame = d.frame;
    if (d.x) k.x = *d.x;
    if (d.y) k.y = *d.y;
    if (d.scaleX) k.scaleX = *d.scaleX;
    if (d.scaleY) k.scaleY = *d.scaleY;
    if (d.rotation) k.rotation = *d.rotation;
    if (d.alpha) k.alpha = *d.alpha;
    k.tweenToNext = !d.tween.empty();
    // An unknown ease name leaves the ease null, but the key still tweens.
    k.ease = k.tweenToNext ? easeByName(d.tween).value_or(nullptr) : nullptr;
    keys.push_back(k);
    last = k;
  }
  return keys;
}

class Compiler {
 public:
  explicit Compiler(const Manifest& m) : m_manifest(m) {}

  // Recursion through buildTimeline() ends only because the manifest check has cut cycles: a
  // symbol enters m_done after its children are built. An unknown name would throw from at().
  CompiledPtr get(const std::string& name) {
    if (auto it = m_done.find(name); it != m_done.end()) return it->second;
    const SymbolDef& def = m_manifest.symbols.at(name);
    auto out = std::make_shared<CompiledSymbol>();
    // Filled by position, so the order must match the fields of SymbolInfo.
    out->info = {def.name, def.kind, def.className, def.frames, def.labels, def.file};
    out->markers = def.markers;
    out->stops = def.stops;
    out->stopAll = def.stopAll || def.kind == ClipLibrary::Kind::Button || (def.kind == ClipLibrary::Kind::Graphic);
    // Only a one-frame graphic with nothing but a drawing can do without a timeline. A bound
    // class, a child or a second frame needs a clip, and a graphic whose drawing the check dropped
    // gets a timeline too.
    const bool leafOnly = def.kind == ClipLibrary::Kind::Graphic && def.drawing && def.children.empty() &&
                          def.className.empty() && def.frames == 1;
    if (leafOnly) {
      out->leaf = def.drawing;
    } else {
      out->timeline = buildTimeline(def);
    }
    m_done[name] = out;
    return out;
  }

 private:
  std::shared_ptr<const Timeline> buildTimeline(const SymbolDef& def) {
    auto t = std::make_shared<Timeline>();
    t->totalFrames = def.frames;
    t->labels = def.labels;
    t->sounds = def.sounds;
    if (def.drawing) {
      // The symbol's own drawing is its bottom layer on every frame.
      Placement p;
      p.firstFrame = 1;
      p.lastFrame = def.frames;
      p.make = [d = *def.drawing] { return makeDrawingNode(d); };
      p.keys = {PlacementKey{}};
      t->placements.push_back(std::move(p));
    }
    for (const ChildDef& c : def.children) {
      Placement p;
      p.name = c.name;
      p.firstFrame = c.firstFrame;
      p.lastFrame = c.lastFrame;
      p.keys = resolveKeys(c.keys);
      std::function<NodePtr()> source;
      switch (c.source) {
        case ChildDef::Source::Symbol:
          // The captured shared pointer keeps the child symbol alive for as long as this timeline
          // exists.
          source = [s = get(c.symbol)] { return s->make(); };
          break;
        case ChildDef::Source::Drawing:
          source = [d = c.drawing] { return makeDrawingNode(d); };
          break;
        case ChildDef::Source::Text:
          source = [tx = c.text] { return makeTextNode(tx); };
          break;
      }
      // Name and visibility belong to the placement, not the symbol, so they are applied to every
      // node it makes.
      p.make = [source, name = c.name, visible = c.visible] {
        NodePtr n = source();
        if (n) {
          n->setName(name);
          if (!visible) n->setVisible(false);
        }
        return n;
      };
      t->placements.push_back(std::move(p));
    }
    return t;
  }

  const Manifest& m_manifest;
  std::map<std::string, CompiledPtr> m_done;
};

}  // namespace

std::shared_ptr<const ClipCatalog> compileCatalog(Manifest manifest) {
  auto catalog = std::make_shared<ClipCatalog>();
  Compiler compiler(manifest);
  for (const auto& [name, def] : manifest.symbols) catalog->symbols[name] = compiler.get(name);
  // Moved only after the loop, as the compiler reads the manifest by reference until then.
  catalog->sounds = std::move(manifest.sounds);
  return catalog;
}

}  // namespace runtime::clips
