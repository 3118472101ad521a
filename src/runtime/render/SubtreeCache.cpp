/*
 * Keeps offscreen pictures of display nodes between frames, looked up by node address and a key
 * that must match. Within a frame, find serves a stored picture and put stores a new one, both
 * marking the node's entry as used; endFrame then removes entries left unmarked and clears the
 * marks on the rest. The byte total follows each slot added or dropped, and the use and frame
 * counters decide which pictures go when space runs short.
 */
#include "runtime/render/SubtreeCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime::renderdetail {

namespace {
bool isWhole(double v) { return std::abs(v - std::round(v)) < 1e-6; }
}  // namespace

const SubtreeCache::Picture* SubtreeCache::find(const DisplayObject& node, const Key& key, double tx, double ty,
                                                bool any) {
  auto it = m_entries.find(&node);
  if (it == m_entries.end()) return nullptr;
  Entry& e = it->second;
  // A new node may reuse the address of a freed one; the weak link tells them apart.
  if (e.watch.lock().get() != &node || !(e.key == key) || e.slots.empty()) return nullptr;
  e.used = true;
  Slot* best = nullptr;
  for (Slot& s : e.slots) {
    if (isWhole(tx - s.picture.tx) && isWhole(ty - s.picture.ty)) {
      best = &s;
      break;
    }
    if (any && (!best || s.lastUse > best->lastUse)) best = &s;
  }
  if (!best) return nullptr;
  best->lastUse = ++m_uses;
  best->frame = m_frame;
  // The pointer leads into the slot vector, so a later put for this node, or endFrame, can
  // invalidate it.
  return &best->picture;
}

void SubtreeCache::drop(Entry& e, std::size_t slot) {
  m_bytes -= e.slots[slot].bytes;
  e.slots.erase(e.slots.begin() + static_cast<std::ptrdiff_t>(slot));
}

void SubtreeCache::put(const DisplayObject& node, const Key& key, Picture picture) {
  std::weak_ptr<const DisplayObject> watch = node.weak_from_this();
  // A node not held by shared_ptr cannot be watched, so it is not kept.
  if (watch.expired() || !picture.raster) return;
  Entry& e = m_entries[&node];
  if (!(e.key == key) || e.watch.lock().get() != &node) {
    while (!e.slots.empty()) drop(e, e.slots.size() - 1);
  }
  e.key = key;
  e.watch = std::move(watch);
  e.used = true;
  // One picture per fraction of a pixel; the least recently used goes past the limit.
  for (std::size_t i = 0; i < e.slots.size(); ++i) {
    const Picture& p = e.slots[i].picture;
    if (isWhole(picture.tx - p.tx) && isWhole(picture.ty - p.ty)) {
      drop(e, i);
      break;
    }
  }
  if (e.slots.size() >= m_perNode) {
    std::size_t oldest = 0;
    for (std::size_t i = 1; i < e.slots.size(); ++i)
      if (e.slots[i].lastUse < e.slots[oldest].lastUse) oldest = i;
    drop(e, oldest);
  }
  Slot s;
  s.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(picture.raster->surface)) *
            static_cast<std::size_t>(picture.raster->height);
  s.picture = std::move(picture);
  s.lastUse = ++m_uses;
  s.frame = m_frame;
  m_bytes += s.bytes;
  e.slots.push_back(std::move(s));
  keepToBudget();
}

// Pictures used in the current frame, including one just put, are not candidates, so the total can
// stay above the budget.
void SubtreeCache::keepToBudget() {
  if (m_bytes <= m_budget) return;
  std::vector<std::pair<std::uint64_t, const DisplayObject*>> order;
  for (auto& [node, e] : m_entries)
    for (const Slot& s : e.slots)
      if (s.frame < m_frame) order.emplace_back(s.lastUse, node);
  std::sort(order.begin(), order.end());
  for (const auto& [use, node] : order) {
    if (m_bytes <= m_budget) break;
    Entry& e = m_entries[node];
    // Use numbers are unique, so the number still finds its slot after earlier drops shifted the
    // indices.
    for (std::size_t i = 0; i < e.slots.size(); ++i)
      if (e.slots[i].lastUse == use) {
        drop(e, i);
        break;
      }
  }
}

void SubtreeCache::keep(const DisplayObject& node) {
  if (auto it = m_entries.find(&node); it != m_entries.end()) it->second.used = true;
}

void SubtreeCache::endFrame() {
  ++m_frame;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (!it->second.used) {
      while (!it->second.slots.empty()) drop(it->second, it->second.slots.size() - 1);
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
