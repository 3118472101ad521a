#pragma once
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"

namespace game {

// The privacy link of the art: a press opens the policy viewer in the link's parent. Its
// `label` reads "Privacy" in the grown-up's language.
class PrivacyLinkClip : public runtime::MovieClip {
 protected:
  void constructed() override;

 private:
  void onPress(runtime::MouseEvent& e);
};

}  // namespace game
