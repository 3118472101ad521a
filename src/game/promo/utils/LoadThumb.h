#pragma once
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"

namespace game {

class Frame1;

// Fetches a promotion picture, decoded at most at the size it shows (PromoPictures), and
// puts it into a clip: 780 x 300 as a horizontal background, 300 x 780 as a vertical one,
// else `size` square. A thumbnail given is told
// when its picture has come. A failure is traced as "Error: " and its reason.
class LoadThumb {
 public:
  // The largest thumbnail a banner slot lays out (its t_s of 242 units).
  static constexpr double kLargestThumb = 242;
  static void load(const std::string& url, const std::shared_ptr<runtime::DisplayObjectContainer>& clip,
                   bool background = false, bool horizontal = false, double size = 192,
                   const std::shared_ptr<Frame1>& thumb = nullptr);
};

}  // namespace game
