/*
 * Asks for a promotion picture at a pixel size derived from its stage size and, when the bitmap
 * arrives, adds it to the clip as a node counted in the picture budget.
 */
#include "game/promo/utils/LoadThumb.h"

#include "game/promo/Quorvel.h"
#include "game/promo/construct/Frame1.h"
#include "game/promo/utils/ImageJobs.h"
#include "game/promo/utils/PromoPictures.h"
#include "runtime/trace/Trace.h"

namespace game {

void LoadThumb::load(const std::string& url, const std::shared_ptr<runtime::DisplayObjectContainer>& clip,
                     bool background, bool horizontal, double size, const std::shared_ptr<Frame1>& thumb) {
  // Held weakly, so a load under way does not keep a closed banner alive; the callback drops the
  // picture when the clip is gone.
  std::weak_ptr<runtime::DisplayObjectContainer> weakClip = clip;
  std::weak_ptr<Frame1> weakThumb = thumb;
  const bool hasThumb = static_cast<bool>(thumb);
  const double w = background ? (horizontal ? 780 : 300) : size;
  const double h = background ? (horizontal ? 300 : 780) : size;
  // A thumbnail sized later (0 before the banner's first showing) is wanted at the largest
  // size a banner slot gives one.
  const double wanted = background || size > 0 ? 0 : kLargestThumb;
  // A size of 192 gives limits of 384 x 384 pixels; a size of 0 is replaced by 242 and gives 484 x
  // 484.
  const auto limits = PromoPictures::limitsFor(wanted > 0 ? wanted : w, wanted > 0 ? wanted : h);
  loadPromoImage(url, limits, [=](const runtime::BitmapDataPtr& bmp, const std::string& error) {
    if (!bmp) {
      runtime::trace("Error: " + error);
      return;
    }
    auto target = weakClip.lock();
    if (!target) return;
    auto picture = std::make_shared<PromoBitmap>(bmp);
    picture->setName("picture");
    if (hasThumb) {
      if (auto t = weakThumb.lock()) Quorvel::iconLoadedUpdBanner(*t);
    }
    picture->setWidth(w);
    picture->setHeight(h);
    target->addChild(picture);
  });
}

}  // namespace game
