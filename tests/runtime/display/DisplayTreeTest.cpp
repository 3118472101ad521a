/*
 * Exercises the display tree from the outside: linking and unlinking nodes, the events this sends,
 * coordinate and bounds arithmetic, and the revision counters that tell whether a picture changed.
 * Most tests build a small tree from two helpers, one giving a filled rectangle and one an empty
 * named sprite, then change one node and read the effect on its parents or children. Nodes are
 * held by shared_ptr, so a local variable keeps a node alive after it has left its parent.
 * Counters and matrices are read just before a change, so that a stale or needless update shows
 * up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"

using namespace runtime;

namespace {

// x and y shift the rectangle inside the shape's own space; the node's position stays at its
// default. box(100, 40) therefore covers 0 to 100 by 0 to 40 around an unmoved origin.
std::shared_ptr<Shape> box(double w, double h, double x = 0, double y = 0) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

std::shared_ptr<Sprite> named(const std::string& n) {
  auto s = std::make_shared<Sprite>();
  s->setName(n);
  return s;
}

// One addChild or removeChild gives a single added or removed event, for the node that was moved,
// but a stage notice for each node below it as well. The log must show a before b before c in both
// directions.
TEST(DisplayTree, StageNoticesReachEveryNodeParentFirst) {
  auto stage = std::make_shared<Stage>();
  auto a = named("a"), b = named("b"), c = named("c");
  a->addChild(b);
  b->addChild(c);
  std::vector<std::string> log;
  // The listeners go on after b and c are linked, so the ADDED events of those two links are not
  // in the log.
  for (auto& n : {a, b, c}) {
    for (const char* t : {Event::ADDED, Event::REMOVED, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
      std::string type = t;
      // The listener captures a plain pointer. A shared_ptr held by a listener that its own node
      // stores would form a cycle and keep the node alive for good.
      DisplayObject* raw = n.get();
      runtime::lifelong(n->addEventListener(type, Listener([&log, raw, type](Event& e) {
                                              if (e.currentTarget() == raw) log.push_back(type + ":" + raw->name());
                                            })));
    }
  }
  stage->addChild(a);
  EXPECT_EQ(log, (std::vector<std::string>{"added:a", "addedToStage:a", "addedToStage:b", "addedToStage:c"}));
  log.clear();
  stage->removeChild(a);
  EXPECT_EQ(log,
            (std::vector<std::string>{"removed:a", "removedFromStage:a", "removedFromStage:b", "removedFromStage:c"}));
  // Only a was cut loose. b and c still hang below it, so c must learn that it is off the stage
  // through its ancestors.
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_FALSE(c->onStage());
}

// late joins from inside a's own handler, while the stage is still informing the subtree. Both the
// inner addChild and the outer walk could reach it, and the count proves that only one of them
// does.
TEST(DisplayTree, NodeAddedDuringAddedToStageIsToldOnce) {
  auto stage = std::make_shared<Stage>();
  auto a = named("a");
  auto late = named("late");
  int lateTold = 0;
  runtime::lifelong(late->addEventListener(Event::ADDED_TO_STAGE, Listener([&](Event&) { ++lateTold; })));
  runtime::lifelong(a->addEventListener(Event::ADDED_TO_STAGE, Listener([&](Event&) { a->addChild(late); })));
  stage->addChild(a);
  EXPECT_EQ(lateTold, 1);
}

// The children of p2 run through these orders: [x, y], then [z, x, y] after the insert at 0, [x,
// y, z] after bringToFront, [z, y, x] after the swap and [x, z, y] after setChildIndex.
TEST(DisplayTree, ReparentingMovesTheNodeAndOrderOps) {
  auto p1 = named("p1"), p2 = named("p2");
  auto x = named("x"), y = named("y"), z = named("z");
  p1->addChild(x);
  // Adding a node that already has a parent takes it out of the old one first, so a node is never
  // listed under two parents.
  p2->addChild(x);
  EXPECT_EQ(p1->numChildren(), 0);
  EXPECT_EQ(x->parent(), p2.get());
  p2->addChild(y);
  p2->addChildAt(z, 0);
  EXPECT_EQ(p2->getChildAt(0), z);
  EXPECT_EQ(p2->getChildByName("y"), y);
  p2->bringToFront(z);
  EXPECT_EQ(p2->getChildIndex(z.get()), 2);
  p2->swapChildren(x, z);
  EXPECT_EQ(p2->getChildAt(0), z);
  EXPECT_EQ(p2->getChildAt(2), x);
  p2->setChildIndex(x, 0);
  EXPECT_EQ(p2->getChildAt(0), x);
  // p2 holds three children, so index 9 is out of range even for a node that is already among
  // them. The contains check at the end shows that neither failed call took x out.
  EXPECT_THROW(p2->addChildAt(x, 9), std::out_of_range);
  EXPECT_THROW(x->addChild(p2), std::invalid_argument);  // no cycles
  EXPECT_TRUE(p2->contains(x.get()));
}

TEST(DisplayTree, ChildSnapshotSurvivesChanges) {
  auto p = named("p");
  // Only p owns these children, so after removeChildren the snapshot is what keeps them alive for
  // the loop at the end.
  for (int i = 0; i < 3; ++i) p->addChild(named(std::to_string(i)));
  auto snap = p->children();
  p->removeChildren();
  EXPECT_EQ(snap->size(), 3u);
  EXPECT_EQ(p->numChildren(), 0);
  for (auto& c : *snap) EXPECT_EQ(c->parent(), nullptr);
}

TEST(DisplayTree, ParentDestroyedFirstLeavesChildWithoutParent) {
  auto c = named("c");
  {
    // p is the only owner of the parent, which dies at the closing brace while c lives on. The
    // child's link back must then read as null and not as a dangling pointer.
    auto p = named("p");
    p->addChild(c);
  }
  EXPECT_EQ(c->parent(), nullptr);
}

struct SizeCase {
  // rotation is in degrees; setW and setH are sizes measured along the parent's axes.
  double rotation, setW, setH;
};

class WidthHeightCoupling : public ::testing::TestWithParam<SizeCase> {};

// Width and height are those of the upright box around the rotated shape. At 30 degrees and scale
// 1 that box is 100 cos 30 + 40 sin 30, about 106.6 wide, so the scale is not just the wanted size
// over 100. Each size is checked right after its own setter, since under rotation both scales feed
// both sizes.
TEST_P(WidthHeightCoupling, BoundsInParentTakeTheSetSize) {
  auto parent = named("p");
  auto s = box(100, 40);
  parent->addChild(s);
  s->setRotation(GetParam().rotation);
  s->setWidth(GetParam().setW);
  EXPECT_NEAR(s->width(), GetParam().setW, 1e-6);
  EXPECT_NEAR(s->getBounds(parent.get()).width, GetParam().setW, 1e-6);
  s->setHeight(GetParam().setH);
  EXPECT_NEAR(s->height(), GetParam().setH, 1e-6);
  EXPECT_TRUE(s->placedByCode());
}

// At 90 degrees the 40 side lies along the parent's x axis, so a width of 60 stretches that side
// by 1.5 and a height of 300 stretches the 100 side by 3. At 180 degrees the cosine is -1, which
// must not turn a size negative.
INSTANTIATE_TEST_SUITE_P(Rotations, WidthHeightCoupling,
                         ::testing::Values(SizeCase{0, 50, 80}, SizeCase{30, 150, 120}, SizeCase{-45, 120, 130},
                                           SizeCase{90, 60, 300}, SizeCase{180, 20, 10}));

TEST(DisplayTree, WidthWithoutRotationIsScaleTimesLocalWidth) {
  auto s = box(100, 40);
  s->setWidth(50);
  EXPECT_DOUBLE_EQ(s->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(s->scaleY(), 1);
  s->setScaleX(-2);  // a mirrored node keeps its mirroring
  // At scale -2 the shape is 200 wide. Asking for 100 halves the scale to -1; a plain 100 / 100
  // would give +1 and flip the picture.
  s->setWidth(100);
  EXPECT_NEAR(s->scaleX(), -1, 1e-9);
}

TEST(DisplayTree, LocalGlobalAndBoundsAcrossSpaces) {
  auto stage = std::make_shared<Stage>();
  auto outer = named("outer");
  outer->setX(100);
  outer->setY(50);
  outer->setScaleX(2);
  stage->addChild(outer);
  auto inner = box(10, 10);
  inner->setRotation(90);
  inner->setX(5);
  outer->addChild(inner);
  // Step by step, (10, 0) turns to (0, 10), moves to (5, 10) in outer, and becomes (2 * 5 + 100,
  // 10 + 50) = (110, 60) on the stage.
  Point g = inner->localToGlobal({10, 0});  // rotated onto +y, then doubled in x
  EXPECT_NEAR(g.x, 110, 1e-9);
  EXPECT_NEAR(g.y, 60, 1e-9);
  Point back = inner->globalToLocal(g);
  EXPECT_NEAR(back.x, 10, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  // The rotated square spans x from -5 to 5 in outer, which becomes 90 to 110 on the stage: twice
  // as wide, with the height unchanged.
  Rect inStage = inner->getBounds(stage.get());
  EXPECT_NEAR(inStage.x, 90, 1e-9);
  EXPECT_NEAR(inStage.width, 20, 1e-9);
  EXPECT_NEAR(inStage.height, 10, 1e-9);
  // A null target means the node's own space, so outer's scale and position stay out of the
  // result: -5 and 10, not 90 and 20.
  Rect own = outer->getBounds(nullptr);
  EXPECT_NEAR(own.x, -5, 1e-9);
  EXPECT_NEAR(own.width, 10, 1e-9);
  EXPECT_NEAR(inner->getBounds(outer.get()).x, -5, 1e-9);
}

// Angles are brought into the range above -180 up to and including 180: 270 becomes -90, -180
// becomes 180 and 405 becomes 45.
TEST(DisplayTree, RotationIsKeptInHalfOpenRange) {
  auto s = named("s");
  s->setRotation(270);
  EXPECT_DOUBLE_EQ(s->rotation(), -90);
  s->setRotation(-180);
  EXPECT_DOUBLE_EQ(s->rotation(), 180);
  s->setRotation(360 + 45);
  EXPECT_NEAR(s->rotation(), 45, 1e-9);
}

TEST(DisplayTree, TransformRoundTripsThroughMatrix) {
  auto s = named("s");
  s->setX(3);
  s->setY(-4);
  s->setScaleX(2);
  // Scales (-2, 0.5) at -150 degrees give the very same matrix as (2, -0.5) at 30. The test fixes
  // which reading setTransform must choose: the mirroring goes to y and scaleX stays positive.
  s->setScaleY(-0.5);
  s->setRotation(30);
  auto t = named("t");
  t->setTransform(s->transform());
  EXPECT_NEAR(t->x(), 3, 1e-9);
  EXPECT_NEAR(t->scaleX(), 2, 1e-9);
  EXPECT_NEAR(t->scaleY(), -0.5, 1e-9);
  EXPECT_NEAR(t->rotation(), 30, 1e-9);
}

TEST(DisplayTree, RevisionRisesOnVisualChangesAndReachesAncestors) {
  auto root = named("root"), mid = named("mid");
  auto leaf = box(5, 5);
  root->addChild(mid);
  mid->addChild(leaf);
  auto r0 = root->revision();
  auto m0 = mid->revision();
  leaf->setAlpha(0.5);
  EXPECT_GT(root->revision(), r0);
  EXPECT_GT(mid->revision(), m0);
  auto r1 = root->revision();
  leaf->setAlpha(0.5);  // no change, no rise
  EXPECT_EQ(root->revision(), r1);
  leaf->setVisible(false);
  EXPECT_GT(root->revision(), r1);
  auto r2 = root->revision();
  // leaf is already hidden here, yet taking it out must still raise the revision of the root.
  mid->removeChild(leaf);
  EXPECT_GT(root->revision(), r2);
  // A mask's change counts for the node it masks.
  auto maskShape = box(2, 2);
  // The mask has no parent, so its changes can reach mid and root only through the mask link. r3
  // is read after setMask, so the later rise comes from the move alone.
  mid->setMask(maskShape);
  EXPECT_TRUE(maskShape->isMask());
  auto r3 = root->revision();
  maskShape->setX(1);
  EXPECT_GT(root->revision(), r3);
}

// The content revision stands for how a subtree looks in its own space: a node's own
// move, fade or hiding leaves it, while anything inside (or a mask's move) raises it.
TEST(DisplayTree, ContentRevisionIgnoresTheNodesOwnPlacement) {
  auto root = named("root"), mid = named("mid");
  auto leaf = box(5, 5);
  root->addChild(mid);
  mid->addChild(leaf);
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool midContentRises;
  };
  // The rows run in order on one tree and are not undone. From "mid hides" on mid stays invisible,
  // and the later rows must still raise the revisions.
  const std::vector<Change> changes = {
      {"mid moves", [&] { mid->setX(mid->x() + 1); }, false},
      {"mid scales", [&] { mid->setScaleY(mid->scaleY() * 2); }, false},
      {"mid fades", [&] { mid->setAlpha(mid->alpha() / 2); }, false},
      {"mid hides", [&] { mid->setVisible(!mid->visible()); }, false},
      {"leaf moves", [&] { leaf->setY(leaf->y() + 1); }, true},
      {"leaf fades", [&] { leaf->setAlpha(leaf->alpha() / 2); }, true},
      {"leaf redrawn", [&] { leaf->graphics().drawRect(0, 0, 1, 1); }, true},
      {"child added", [&] { mid->addChild(box(1, 1)); }, true},
  };
  for (const auto& c : changes) {
    auto rootContent = root->contentRevision(), midContent = mid->contentRevision(), midAll = mid->revision();
    c.apply();
    EXPECT_GT(mid->revision(), midAll) << c.what;
    // Comparing the two booleans makes the false rows fail if mid's content revision rises, not
    // only the true rows if it does not.
    EXPECT_EQ(mid->contentRevision() > midContent, c.midContentRises) << c.what;
    // mid lies inside root, so even mid's own moves and fades are a change of content as seen from
    // root.
    EXPECT_GT(root->contentRevision(), rootContent) << c.what;
  }
  auto maskShape = box(2, 2);
  mid->setMask(maskShape);
  auto masked = mid->contentRevision();
  maskShape->setX(3);
  EXPECT_GT(mid->contentRevision(), masked);
}

// Kept transforms follow every change of place, of an ancestor and of the parent.
TEST(DisplayTree, KeptMatricesFollowChangesOfAncestorsAndParents) {
  auto stage = std::make_shared<Stage>();
  auto a = named("a"), b = named("b");
  auto leaf = box(5, 5);
  stage->addChild(a);
  stage->addChild(b);
  a->addChild(leaf);
  leaf->setX(1);
  // Each localToGlobal also gives the node a chance to keep its matrix, so a later change that
  // fails to drop it would return the old number.
  EXPECT_NEAR(leaf->localToGlobal({0, 0}).x, 1, 1e-9);
  a->setX(10);
  EXPECT_NEAR(leaf->localToGlobal({0, 0}).x, 11, 1e-9);
  a->setRotation(90);
  // With a turned by 90 degrees, leaf's origin (1, 0) becomes (0, 1), and a's x of 10 makes it
  // (10, 1).
  EXPECT_NEAR(leaf->localToGlobal({0, 0}).x, 10, 1e-9);
  EXPECT_NEAR(leaf->localToGlobal({0, 0}).y, 1, 1e-9);
  b->setY(100);
  b->addChild(leaf);
  EXPECT_NEAR(leaf->localToGlobal({0, 0}).x, 1, 1e-9);
  EXPECT_NEAR(leaf->localToGlobal({0, 0}).y, 100, 1e-9);
  // setTransform replaces the whole placement, the earlier x of 1 included, so (3, 0) lands on 6
  // and not 7. The 5 by 5 box now covers 0 to 10 by 100 to 110 on the stage, which holds (6, 102)
  // until b moves back to y 0.
  leaf->setTransform(Matrix::scaling(2, 2));
  EXPECT_NEAR(leaf->localToGlobal({3, 0}).x, 6, 1e-9);
  EXPECT_TRUE(leaf->hitTestPoint(6, 102, true));
  b->setY(0);
  EXPECT_FALSE(leaf->hitTestPoint(6, 102, true));
  EXPECT_TRUE(leaf->hitTestPoint(6, 2, true));
}

TEST(DisplayTree, TimelineTransformDoesNotClaimButCodeDoes) {
  auto s = named("s");
  s->setTimelineTransform(Matrix::translation(4, 5), 0.5);
  EXPECT_FALSE(s->placedByCode());
  EXPECT_DOUBLE_EQ(s->x(), 4);
  EXPECT_DOUBLE_EQ(s->alpha(), 0.5);
  // Setting the alpha alone is enough to claim the node for code, even though its position still
  // comes from the timeline.
  s->setAlpha(1);
  EXPECT_TRUE(s->placedByCode());
}

}  // namespace
