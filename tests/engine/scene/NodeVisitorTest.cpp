/*
 * Checks that accept() hands a node to the visit() of its kind, and that a kind without a visit()
 * of its own lands in that of a base kind. One parameterized test runs once per table row: the
 * row's function makes the node, a visitor records which overload was called, and that name is
 * compared with the row's. The nodes are made inside the test body, when the fixture is already
 * set up, and not while the table is built.
 */
#include "engine/scene/NodeVisitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ParticleSmoke.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Names the visit each node lands in.
struct VisitNamer : NodeVisitor {
  // Stays empty if accept() calls no visit() at all, and then the comparison fails, since no row
  // expects an empty name.
  std::string visited;
  void visit(const Node&) override { visited = "Node"; }
  void visit(const Sprite&) override { visited = "Sprite"; }
  void visit(const LayerColor&) override { visited = "LayerColor"; }
  void visit(const Label&) override { visited = "Label"; }
  void visit(const ParticleSystem&) override { visited = "ParticleSystem"; }
  void visit(const ProgressTimer&) override { visited = "ProgressTimer"; }
  void visit(const Scale9Sprite&) override { visited = "Scale9Sprite"; }
  void visit(const ScrollView&) override { visited = "ScrollView"; }
  void visit(const NodeGrid&) override { visited = "NodeGrid"; }
};

// A kind of the game's made from a drawn one, as the play screen's parts are.
class GameSprite : public Sprite {
 public:
  static GameSprite* create() {
    auto* sprite = new GameSprite();
    // init() runs first, as an argument, and finishCreate() gets the object together with its
    // result. The class has no accept() of its own, so the inherited one must lead to the visit
    // for Sprite.
    return finishCreate(sprite, sprite->init());
  }
};

struct VisitCase {
  const char* kind;
  // Returns a plain Node*, so the test sees no static type and only virtual dispatch can find the
  // kind.
  std::function<Node*()> make;
  const char* visit;
};

// GoogleTest finds this by argument-dependent lookup and prints the kind in place of the raw bytes
// of the struct.
void PrintTo(const VisitCase& visitCase, std::ostream* out) {
  *out << visitCase.kind;
}

// Takes WithParamInterface and not TestWithParam, which would bring in a second ::testing::Test
// base beside that of EngineTest.
class NodeVisitorTest : public testsupport::EngineTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(NodeVisitorTest, EachKindIsHandedToTheVisitOfItsKind) {
  Node* node = GetParam().make();
  // Stops here on a null node, which the call to accept() below would dereference.
  ASSERT_TRUE(node);
  VisitNamer namer;
  node->accept(namer);
  EXPECT_EQ(namer.visited, GetParam().visit);
}

// The kind becomes the test's name, so in a new row it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NodeVisitorTest,
    ::testing::Values(VisitCase{"Node", [] { return Node::create(); }, "Node"},
                      VisitCase{"Scene", [] { return Scene::create(); }, "Node"},
                      VisitCase{"Layer", [] { return Layer::create(); }, "Node"},
                      VisitCase{"Menu", [] { return Menu::create(); }, "Node"},
                      VisitCase{"ControlButton", [] { return ControlButton::create(); }, "Node"},
                      VisitCase{"RenderTexture", [] { return RenderTexture::create(4, 4); }, "Node"},
                      VisitCase{"Sprite", [] { return Sprite::create(); }, "Sprite"},
                      VisitCase{"GameSprite", [] { return GameSprite::create(); }, "Sprite"},
                      VisitCase{"LayerColor", [] { return LayerColor::create(); }, "LayerColor"},
                      VisitCase{"Label", [] { return Label::create("Hi", "Helvetica", 20); }, "Label"},
                      VisitCase{"ParticleSmoke", [] { return ParticleSmoke::create(); }, "ParticleSystem"},
                      VisitCase{"ProgressTimer", [] { return ProgressTimer::create(Sprite::create()); },
                                "ProgressTimer"},
                      VisitCase{"Scale9Sprite", [] { return Scale9Sprite::create(); }, "Scale9Sprite"},
                      VisitCase{"ScrollView", [] { return ScrollView::create(Size(10, 10)); }, "ScrollView"},
                      VisitCase{"NodeGrid", [] { return NodeGrid::create(); }, "NodeGrid"}),
    [](const ::testing::TestParamInfo<VisitCase>& info) { return std::string(info.param.kind); });

}  // namespace
