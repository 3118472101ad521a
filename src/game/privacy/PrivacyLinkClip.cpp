#include "game/privacy/PrivacyLinkClip.h"

#include "game/privacy/PrivacyPolicy.h"

namespace game {

void PrivacyLinkClip::constructed() {
  runtime::lifelong(
      addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::Listener::method(this, &PrivacyLinkClip::onPress)));
}

void PrivacyLinkClip::onPress(runtime::MouseEvent&) { PrivacyPolicy::INS().show(parent() ? parent()->self() : self()); }

}  // namespace game
