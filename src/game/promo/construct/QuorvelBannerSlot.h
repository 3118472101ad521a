#pragma once
#include <memory>
#include <string>

#include "runtime/display/MovieClip.h"

namespace game {

// A place for the promotion banner in the art: its button child "quorvel_btn" only
// gives the size. On the stage it lays the banner out in itself, vertical when higher
// than wide, in the proportions of a 300 x 780 (or 780 x 300) design.
class QuorvelBannerSlot : public runtime::MovieClip {
 public:
  static void hide();
  // The slot registered under that clip's name, or null.
  static std::shared_ptr<QuorvelBannerSlot> getInstance(const runtime::DisplayObject& clip);
  void show();
  void setVisible(bool v);

 protected:
  void constructed() override;

 private:
  void joined();
  void layOut();
  double m_width = 0, m_height = 0;
};

}  // namespace game
