/*
 * Checks how a node's position, anchor, scale and rotation carry content coordinates into parent
 * and world coordinates and back, and how opacity, colour and visibility pass down the tree. One
 * parameterized test runs a table of single nodes; the fixture tests build small trees and compare
 * with values worked out by hand. Node coordinates have y pointing up, and rotation is in degrees,
 * clockwise. The last tests cover scenes and layers, which take the window's size, and touches,
 * which arrive with y pointing down.
 */
#include <gtest/gtest.h>

#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Vec2;

namespace {

// One row of the table, filled by position inside the braces, so a change in field order must be
// made in each row too. localPoint and parentPoint are the same spot seen from both sides, which
// lets one row test both directions.
struct TransformCase {
  const char* name;
  Vec2 position;
  Vec2 anchor;
  float scaleX, scaleY;
  float rotation;
  bool ignoreAnchor;
  Vec2 localPoint;   // in the node's content space (100 x 50)
  Vec2 parentPoint;  // where it lands in the parent
  Rect boundingBox;
};

class NodeTransform : public testsupport::EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, MapsContentToParentAndBack) {
  const TransformCase& c = GetParam();
  RefPtr<Node> node = Node::create();
  node->setContentSize({100, 50});
  node->setPosition(c.position);
  node->setAnchorPoint(c.anchor);
  node->setScaleX(c.scaleX);
  node->setScaleY(c.scaleY);
  node->setRotation(c.rotation);
  node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);

  // The point's offset from the anchor is scaled, rotated and then added to the position. In
  // ScaledAroundAnchor the anchor lies at (50, 25), so local (100, 50) is (50, 25) away from it,
  // and times (2, 3) that gives (100, 75).
  Vec2 mapped = node->getNodeToParentTransform().apply(c.localPoint);
  EXPECT_TRUE(mapped.fuzzyEquals(c.parentPoint, 1e-3f)) << mapped.x << ", " << mapped.y;
  // Starts from the expected parent point, not from mapped, so that an error in the forward
  // transform cannot be cancelled by the same error in its inverse.
  Vec2 back = node->getParentToNodeTransform().apply(c.parentPoint);
  EXPECT_TRUE(back.fuzzyEquals(c.localPoint, 1e-3f));
  // The box is axis-aligned in the parent, with its origin at the lowest x and y and a positive
  // size. MirroredX covers x from -100 to 0, so the origin is -100 and the width stays 100; the
  // quarter turn swaps the size to 50 x 100.
  Rect box = node->getBoundingBox();
  EXPECT_TRUE(box.origin.fuzzyEquals(c.boundingBox.origin, 1e-3f)) << box.origin.x << ", " << box.origin.y;
  EXPECT_NEAR(box.size.width, c.boundingBox.size.width, 1e-3f);
  EXPECT_NEAR(box.size.height, c.boundingBox.size.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"Plain", {10, 20}, {0, 0}, 1, 1, 0, false, {0, 0}, {10, 20}, {10, 20, 100, 50}},
        TransformCase{
            "CentredAnchor", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, false, {50, 25}, {10, 20}, {-40, -5, 100, 50}},
        TransformCase{
            "IgnoredAnchor", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, true, {0, 0}, {10, 20}, {10, 20, 100, 50}},
        TransformCase{"ScaledAroundAnchor",
                      {0, 0},
                      {0.5f, 0.5f},
                      2,
                      3,
                      0,
                      false,
                      {100, 50},
                      {100, 75},
                      {-100, -75, 200, 150}},
        TransformCase{"MirroredX", {0, 0}, {0, 0}, -1, 1, 0, false, {100, 0}, {-100, 0}, {-100, 0, 100, 50}},
        // Clockwise: the content's +x axis turns towards -y.
        TransformCase{
            "QuarterTurnClockwise", {0, 0}, {0, 0}, 1, 1, 90, false, {100, 0}, {0, -100}, {0, -100, 50, 100}},
        TransformCase{"HalfTurnAroundCentre",
                      {50, 25},
                      {0.5f, 0.5f},
                      1,
                      1,
                      180,
                      false,
                      {0, 0},
                      {100, 50},
                      {0, 0, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

class NodeWorld : public testsupport::EngineTest {};
class NodeAppearance : public testsupport::EngineTest {};

TEST_F(NodeWorld, ChildPositionsAreRelativeToTheParentsLowerLeftCorner) {
  RefPtr<Node> parent = Node::create();
  parent->setContentSize({200, 100});
  parent->setAnchorPoint({0.5f, 0.5f});
  parent->setPosition({300, 300});  // lower-left corner at (200, 250)
  Node* child = Node::create();
  child->setPosition({10, 5});
  parent->addChild(child);
  EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(210, 255));
  EXPECT_EQ(child->convertToNodeSpace({210, 255}), Vec2(0, 0));
  parent->setScale(2);  // scaling around the parent's centre
  // The centre stays at (300, 300) while the size doubles to 400 x 200, so the lower-left corner
  // moves to (100, 200). The child's offset doubles as well, to (20, 10), which gives (120, 210).
  EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(120, 210));
}

TEST_F(NodeWorld, ANormalizedPositionIsAFractionOfTheParentsSize) {
  RefPtr<Node> parent = Node::create();
  parent->setContentSize({800, 600});
  Node* before = Node::create();
  before->setNormalizedPosition({0.5f, 0.01f});  // no parent yet: applied when added
  parent->addChild(before);
  EXPECT_EQ(before->getPosition(), Vec2(400, 6));
  Node* after = Node::create();
  parent->addChild(after);
  after->setNormalizedPosition({0.25f, 1});
  EXPECT_EQ(after->getPosition(), Vec2(200, 600));

  parent->setContentSize({400, 200});  // follows the parent
  EXPECT_EQ(before->getPosition(), Vec2(200, 2));
  EXPECT_EQ(after->getPosition(), Vec2(100, 200));

  after->setPosition({7, 7});  // points again: no longer follows
  EXPECT_FALSE(after->usesNormalizedPosition());
  EXPECT_TRUE(before->usesNormalizedPosition());
  parent->setContentSize({100, 100});
  EXPECT_EQ(after->getPosition(), Vec2(7, 7));
  EXPECT_EQ(before->getPosition(), Vec2(50, 1));
}

TEST_F(NodeWorld, AnchorRelativeConversionsUseTheAnchorPoint) {
  RefPtr<Node> node = Node::create();
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition({100, 100});
  EXPECT_EQ(node->convertToWorldSpaceAR({0, 0}), Vec2(100, 100));
  // World (110, 100) is (30, 10) from the node's lower-left corner at (80, 90); subtracting the
  // anchor (20, 10) leaves (10, 0).
  EXPECT_EQ(node->convertToNodeSpaceAR({110, 100}), Vec2(10, 0));
  EXPECT_EQ(node->getAnchorPointInPoints(), Vec2(20, 10));
}

TEST_F(NodeWorld, ADegenerateScaleDoesNotBreakTheInverse) {
  RefPtr<Node> node = Node::create();
  // A scale of 0 flattens the node to a point, so its transform has no true inverse. The test asks
  // only for finite numbers and leaves their value open.
  node->setScale(0);
  Vec2 p = node->convertToNodeSpace({10, 10});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(NodeAppearance, OpacityCascadesOnlyFromParentsThatCascade) {
  RefPtr<Node> parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);  // a translucent holder leaves its children alone
  parent->setCascadeOpacityEnabled(true);
  // The two opacities multiply on a scale of 255: 128 * 128 / 255 is 64.25, shown as 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(NodeAppearance, ColourCascadesOnlyWhenAsked) {
  RefPtr<Node> parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setColor({255, 0, 128});
  EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::white());
  parent->setCascadeColorEnabled(true);
  // The child keeps its default white, so the parent's colour comes through unchanged.
  EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
}

TEST_F(NodeAppearance, VisibleInTreeNeedsEveryAncestorVisible) {
  RefPtr<Node> root = Node::create();
  Node* middle = Node::create();
  Node* leaf = Node::create();
  root->addChild(middle);
  middle->addChild(leaf);
  EXPECT_TRUE(leaf->isVisibleInTree());
  middle->setVisible(false);
  // isVisible() reports the node's own flag only, which hiding an ancestor leaves untouched.
  EXPECT_TRUE(leaf->isVisible());
  EXPECT_FALSE(leaf->isVisibleInTree());
}

class WindowSized : public testsupport::EngineTest {};

TEST_F(WindowSized, ScenesAndLayersFillTheWindowAndIgnoreTheirAnchor) {
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* layer = engine::Layer::create();
  // The casts give both list elements the same type, without which the braced list could not be
  // deduced.
  for (Node* node : {static_cast<Node*>(scene), static_cast<Node*>(layer)}) {
    EXPECT_EQ(node->getContentSize(), director().getWinSize());
    EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(node->getBoundingBox().origin, Vec2(0, 0));
  }
  EXPECT_STREQ(scene->kindName(), "Scene");
  EXPECT_STREQ(layer->kindName(), "Layer");
  EXPECT_STREQ(Node::create()->kindName(), "Node");
}

TEST_F(WindowSized, TouchConvertsToNodeSpace) {
  RefPtr<Node> node = Node::create();
  node->setPosition({100, 100});
  engine::Touch* touch = engine::Touch::create(0);
  touch->setTouchInfo({150, 500}, 640);  // y down: 140 up from the bottom
  // The touch is at (150, 140) in the world once y is flipped as 640 - 500; taking off the node's
  // position (100, 100) leaves (50, 40).
  EXPECT_EQ(node->convertTouchToNodeSpace(touch), Vec2(50, 40));
  EXPECT_EQ(node->convertTouchToNodeSpace(nullptr), Vec2(0, 0));
}

}  // namespace
