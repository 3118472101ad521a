/*
 * Keeps one offscreen picture per node and hands it back while its key still matches. Each find or
 * put marks the entry as used, and endFrame drops unmarked entries and clears the marks of the
 * rest.
 */
#include "runtime/render/SubtreeCache.h"

#include <cairo.h>

#include "runtime/display/DisplayObject.h"

namespace runtime::renderdetail {

const SubtreeCache::Picture* SubtreeCache::find(const DisplayObject& node, const Key& key) {
  auto it = m_entries.find(&node);
  if (it == m_entries.end()) return nullptr;
  Entry& e = it->second;
  // A new node may sit at a freed node's address, so the watch must still lead to this very node.
  // The returned pointer holds until the entry is replaced or dropped.
  if (e.watch.lock().get() != &node || !(e.key == key)) return nullptr;
  e.used = true;
  return &e.picture;
}

void SubtreeCache::put(const DisplayObject& node, const Key& key, Picture picture) {
  std::weak_ptr<const DisplayObject> watch = node.weak_from_this();
  // A node not held by shared_ptr cannot be watched, so it is not kept.
  if (watch.expired() || !picture.raster) return;
  Entry& e = m_entries[&node];
  // Takes off the size of the picture being replaced; a new entry has 0 here.
  m_bytes -= e.bytes;
  e.key = key;
  e.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(picture.raster->surface)) *
            static_cast<std::size_t>(picture.raster->height);
  e.picture = std::move(picture);
  e.watch = std::move(watch);
  e.used = true;
  m_bytes += e.bytes;
}

void SubtreeCache::endFrame() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->second.used) {
      m_bytes -= it->second.bytes;
      it = m_entries.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void SubtreeCache::clear() {
  m_entries.clear();
  m_bytes = 0;
}

}  // namespace runtime::renderdetail
