/*
 * Keeps account of the decoded promotion pictures by ticket and holds their total near a byte
 * budget. Each new picture is entered first and then makes room, by asking the holders of the
 * others, least recently shown first, to let go. Recency is a counter that goes up with every keep
 * and shown, not a time.
 */
#include "game/promo/utils/PromoPictures.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
std::size_t bytesOf(const runtime::BitmapDataPtr& picture) {
  // Four bytes a pixel: a 1560 x 600 background counts 3,744,000 bytes, so six fit the budget and
  // a seventh passes it.
  return picture ? static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height()) * 4 : 0;
}
}  // namespace

PromoPictures& PromoPictures::instance() {
  // Never destroyed: pictures still on the stage at exit forget their tickets here.
  static auto* pictures = new PromoPictures;
  return *pictures;
}

PromoPictures::Ticket PromoPictures::keep(const runtime::BitmapDataPtr& picture, LetGo letGo) {
  const Ticket ticket = m_next++;
  Held held{bytesOf(picture), ++m_clock, std::move(letGo)};
  m_bytes += held.bytes;
  m_held.emplace(ticket, std::move(held));
  makeRoom(ticket);
  return ticket;
}

void PromoPictures::shown(Ticket ticket) {
  if (auto it = m_held.find(ticket); it != m_held.end()) it->second.lastShown = ++m_clock;
}

void PromoPictures::forget(Ticket ticket) {
  auto it = m_held.find(ticket);
  if (it == m_held.end()) return;
  m_bytes -= it->second.bytes;
  m_held.erase(it);
}

// The ticket counter goes on, so a holder from before the reset that forgets late cannot hit a new
// picture's entry.
void PromoPictures::reset() {
  m_held.clear();
  m_bytes = 0;
}

void PromoPictures::makeRoom(Ticket newest) {
  // Each picture is asked once at most: one that stays counts as shown now.
  std::size_t asked = 0;
  // The newest picture is left out; keep has just added it, so the map is not empty here.
  const std::size_t askable = m_held.size() - 1;
  while (m_bytes > kBudgetBytes && asked < askable) {
    auto oldest = m_held.end();
    for (auto it = m_held.begin(); it != m_held.end(); ++it)
      if (it->first != newest && (oldest == m_held.end() || it->second.lastShown < oldest->second.lastShown))
        oldest = it;
    if (oldest == m_held.end()) return;
    ++asked;
    const Ticket ticket = oldest->first;
    LetGo letGo = oldest->second.letGo;  // the holder may forget other pictures meanwhile
    // If the holder already forgot this ticket during the call, the second forget finds nothing
    // and the bytes are not subtracted twice.
    if (letGo && letGo()) forget(ticket);
    else shown(ticket);
  }
}

platform::ImageLimits PromoPictures::limitsFor(double w, double h) {
  platform::ImageLimits limits;
  auto pixels = [](double units) { return units > 0 ? static_cast<int>(std::ceil(units * kPixelsPerUnit)) : 0; };
  limits.fitWidth = pixels(w);
  limits.fitHeight = pixels(h);
  return limits;
}

// Answers false whenever asked, so makeRoom passes over a picture in the banner and its bytes go
// when the node is destroyed.
PromoBitmap::PromoBitmap(runtime::BitmapDataPtr data)
    : runtime::Bitmap(data, true), m_ticket(PromoPictures::instance().keep(data, [] { return false; })) {}

PromoBitmap::~PromoBitmap() { PromoPictures::instance().forget(m_ticket); }

}  // namespace game
