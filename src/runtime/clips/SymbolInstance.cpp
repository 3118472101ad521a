#include "runtime/clips/ClassRegistry.h"
#include "runtime/clips/ClipCatalog.h"
#include "runtime/clips/Leaves.h"
#include "runtime/trace/Trace.h"

namespace runtime::clips {

ClipPtr CompiledSymbol::makeClip() const {
  ClipPtr clip;
  if (!info.className.empty()) {
    clip = ClassRegistry::instance().make(info.className);
    if (!clip && !m_warnedClass) {
      m_warnedClass = true;
      trace("[clips] symbol '" + info.name + "': class '" + info.className +
            "' is not registered; a plain clip is made");
    }
  }
  if (!clip) clip = std::make_shared<MovieClip>();
  return clip;
}

NodePtr CompiledSymbol::make() const {
  if (leaf) {
    NodePtr n = makeDrawingNode(*leaf);
    n->setClassName(info.name);
    for (const auto& m : markers) n->addMarker(m);
    return n;
  }
  ClipPtr clip = makeClip();
  clip->setClassName(info.name);
  for (const auto& m : markers) clip->addMarker(m);
  const bool isButton = info.kind == ClipLibrary::Kind::Button;
  // Stops stand as frame hooks, so they also hold after a goto; they are set before the
  // timeline so that constructed() may still start the clip.
  if (stopAll) {
    clip->stop();
  } else {
    for (int f : stops) {
      MovieClip* raw = clip.get();
      clip->onFrame(f, [raw] { raw->stop(); });
    }
    if (stops.count(1)) clip->stop();
  }
  clip->setTimeline(timeline);
  if (isButton) makeButton(*clip);
  return clip;
}

}  // namespace runtime::clips
