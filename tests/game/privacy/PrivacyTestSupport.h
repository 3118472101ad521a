#pragma once
// What the privacy tests share: the real art on a stage of the game's size, the viewer
// and bar made from it, and helpers to read what a field shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameEntry.h"
#include "game/privacy/PrivacyBottomBar.h"
#include "game/privacy/PrivacyPolicy.h"
#include "game/support/GameWorld.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/text/TextField.h"

namespace game::privacytest {

class PrivacyArt : public GameOnStage {
 protected:
  void SetUp() override {
    GameOnStage::SetUp();
    registerGameClasses();
    ASSERT_TRUE(runtime::ClipLibrary::instance().load(artLibrary()));
  }
  static std::shared_ptr<PrivacyBottomBar> makeBar() {
    return std::dynamic_pointer_cast<PrivacyBottomBar>(runtime::ClipLibrary::instance().create("McPrivacyBottomBar"));
  }
  static runtime::TextFieldPtr field(const runtime::NodePtr& clip, const std::string& name) {
    auto c = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(clip);
    return c ? c->child<runtime::TextField>(name) : nullptr;
  }
  static runtime::TextFieldPtr okText(const std::shared_ptr<PrivacyBottomBar>& bar) {
    auto ok = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(bar->getChildByName("btnOk"));
    return ok ? field(ok->getChildByName("txt"), "txt") : nullptr;
  }
};

}  // namespace game::privacytest
