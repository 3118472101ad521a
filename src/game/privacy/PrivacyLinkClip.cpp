#include "game/privacy/PrivacyLinkClip.h"

#include "game/privacy/PrivacyBottomBar.h"
#include "game/privacy/PrivacyPolicy.h"
#include "platform/overlay/GrownUpWords.h"
#include "runtime/text/TextField.h"

namespace game {

void PrivacyLinkClip::constructed() {
  runtime::lifelong(
      addEventListener(runtime::MouseEvent::MOUSE_DOWN, runtime::Listener::method(this, &PrivacyLinkClip::onPress)));
  // The word under the badge, in the grown-up's language, fitted to its one line.
  if (auto label = child<runtime::TextField>("label"))
    PrivacyBottomBar::writeInArea(*label, platform::GrownUpWords::current().privacyLink, 1, -1, false);
}

void PrivacyLinkClip::onPress(runtime::MouseEvent&) { PrivacyPolicy::INS().show(parent() ? parent()->self() : self()); }

}  // namespace game
