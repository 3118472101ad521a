#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "platform/image/ImageCodec.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"

namespace game {

// The promotion client's pictures in memory: the banner's thumbnails and backgrounds and
// the catalogue's icons. Each is decoded at most at kPixelsPerUnit pixels per stage unit
// of the size it is shown at (sharp in a window up to twice the stage's size), and all of
// them stay within one budget: a picture that would pass it makes the pictures least
// recently shown let go first, the holder of each asked in turn (one on the screen
// stays, and counts as shown now). Thumbnails and backgrounds are held while they may
// show; the catalogue lets go of the icons off its screen, which come back from its disk
// cache when they scroll into view again.
class PromoPictures {
 public:
  static constexpr double kPixelsPerUnit = 2;
  static constexpr std::size_t kBudgetBytes = 24u * 1024 * 1024;
  using Ticket = std::uint64_t;
  // Drops the holder's hold on its picture and answers true, or answers false to keep it.
  using LetGo = std::function<bool()>;

  static PromoPictures& instance();

  // Counts a decoded picture in; it is the most recently shown. Never 0.
  Ticket keep(const runtime::BitmapDataPtr& picture, LetGo letGo);
  // The picture is on the screen now: the last to be asked to go.
  void shown(Ticket ticket);
  // The holder dropped the picture of its own accord.
  void forget(Ticket ticket);
  std::size_t bytes() const { return m_bytes; }
  std::size_t count() const { return m_held.size(); }
  // Forgets every picture without asking (a new run).
  void reset();

  // The limits of a promotion picture shown at w x h stage units (0: its own size).
  static platform::ImageLimits limitsFor(double w, double h);

 private:
  struct Held {
    std::size_t bytes = 0;
    std::uint64_t lastShown = 0;
    LetGo letGo;
  };
  void makeRoom(Ticket newest);

  std::map<Ticket, Held> m_held;
  std::size_t m_bytes = 0;
  std::uint64_t m_clock = 0;
  Ticket m_next = 1;
};

// A picture node of the banner, counted in the budget for as long as it exists.
class PromoBitmap : public runtime::Bitmap {
 public:
  explicit PromoBitmap(runtime::BitmapDataPtr data);
  ~PromoBitmap() override;
  PromoPictures::Ticket ticket() const { return m_ticket; }

 private:
  PromoPictures::Ticket m_ticket;
};

}  // namespace game
