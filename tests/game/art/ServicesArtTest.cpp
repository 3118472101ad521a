/*
 * Creates the two overlays from the art library and checks the parts that code reaches by name,
 * going down one level at a time. Sizes are mostly measured in a clip's own space, so they hold
 * before any placing or scaling on the stage. The dialog is compared with the constants of
 * LeaveUi, so art and code have to change together.
 */
#include <gtest/gtest.h>

#include "game/shell/LeaveUi.h"
#include "game/support/ArtLibrary.h"

// The art of the services' screens: the ad loading overlay and the exit dialog's faces,
// with the children the ad controller and the dialog look up, at the sizes they assume.
namespace game {
namespace {

using runtime::DisplayObjectContainer;

class ServicesArtTest : public ArtLibraryTest {
 protected:
  // Gives null for a null parent, a parent that is no container, a missing child or a child that
  // is no container. Callers can so chain lookups and ASSERT on the result alone.
  static std::shared_ptr<DisplayObjectContainer> child(const runtime::NodePtr& parent, const char* name) {
    auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(parent);
    return c ? std::dynamic_pointer_cast<DisplayObjectContainer>(c->getChildByName(name)) : nullptr;
  }
};

TEST_F(ServicesArtTest, TheLoadingOverlayCoversTheStageWithABarThatFillsFromItsLeftEdge) {
  auto overlay = lib->createClip("Loading");
  ASSERT_TRUE(overlay);
  auto r = overlay->getBounds(overlay.get());
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_NEAR(r.width, 1024, 0.5) << "sized to the stage at scale 1";
  EXPECT_NEAR(r.height, 680, 0.5);
  auto bar = child(overlay, "progress_bar");
  ASSERT_TRUE(bar);
  auto fill = bar->getChildByName("bar");
  ASSERT_TRUE(fill);
  const double left = fill->getBounds(bar.get()).x;
  fill->setScaleX(0.5);
  EXPECT_NEAR(fill->getBounds(bar.get()).x, left, 0.5) << "the fill keeps its left edge";
}

TEST_F(ServicesArtTest, TheExitDialogHasBothFacesAtItsDesignSizeAndLargeButtonsOnTheLeaveFace) {
  auto dialog = std::dynamic_pointer_cast<LeaveUi>(lib->createClip("LeaveUi"));
  ASSERT_TRUE(dialog);
  for (const char* name : {"resume_ui", "leave_ui"}) {
    auto face = child(dialog, name);
    ASSERT_TRUE(face) << name;
    auto r = face->getBounds(face.get());
    EXPECT_NEAR(r.width, LeaveUi::kDesignWidth, 4) << name;
    EXPECT_NEAR(r.height, LeaveUi::kDesignHeight, 4) << name;
  }
  auto leave = child(dialog, "leave_ui");
  for (const char* name : {"leaveui_yes", "leaveui_no"}) {
    auto button = leave->getChildByName(name);
    ASSERT_TRUE(button) << name;
    // The banner test below looks at x only. A button at 150 that is 80 wide ends at 230, inside
    // the banner's columns, and fails even if it stands below the banner.
    auto r = button->getBounds(leave.get());
    EXPECT_GE(r.width, 80) << name;
    // Clear of the promotion banner's rectangle (206..592 x 300..448).
    EXPECT_TRUE(r.x + r.width <= 206 || r.x >= 592) << name;
  }
  auto no = std::dynamic_pointer_cast<LeaveNoButton>(leave->getChildByName("leaveui_no"));
  ASSERT_TRUE(no);
  EXPECT_TRUE(no->buttonMode());
}

}  // namespace
}  // namespace game
