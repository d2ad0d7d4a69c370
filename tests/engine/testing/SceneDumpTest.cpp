/*
 * Builds small scenes, dumps them as JSON and reads the text back with a parser, so the checks
 * concern values and not formatting. A dump nests the nodes in drawing order, gives each the
 * common fields and adds those its own kind describes. Beyond plain state, the tests pin down what
 * is worked out from the surroundings: visibility through the parents, the box in world
 * coordinates, and whether touches really reach a node. The edge cases are a missing scene,
 * numbers JSON cannot hold and a path that cannot be written.
 */
#include "engine/testing/SceneDump.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "support/EngineTest.h"
#include "support/HookAction.h"

using engine::Node;
using engine::SceneDump;

namespace {

// A node kind with fields of its own, one of which clashes with a common field.
class Labelled : public Node {
 public:
  static Labelled* create() {
    auto* node = new Labelled();
    return finishCreate(node, node->init());
  }
  const char* kindName() const override { return "Labelled"; }
  // "text" and "frame" are new fields and must appear in the dump. "tag" is one the dump fills in
  // for any node, so the 99 must lose against the node's real tag and be logged.
  void describe(engine::ValueMap& fields) const override {
    fields["text"] = "Hello";
    fields["frame"] = "fish.png";
    fields["tag"] = 99;
  }
};

class SceneDumpTest : public testsupport::EngineTest {
 protected:
  // Parse copies the strings into the document, so the temporary JSON text may go away. A failed
  // parse is reported with EXPECT because ASSERT returns without a value and does not compile in a
  // function that returns one.
  rapidjson::Document dumpRunningScene() {
    rapidjson::Document document;
    document.Parse(SceneDump::runningSceneToJson().c_str());
    EXPECT_FALSE(document.HasParseError());
    return document;
  }
};

TEST_F(SceneDumpTest, ListsEveryNodeWithItsStateInDrawingOrder) {
  engine::Scene* scene = runScene();
  engine::Layer* layer = engine::Layer::create();
  scene->addChild(layer, 0, 1);
  layer->setPosition({100, 0});
  Labelled* fish = Labelled::create();
  fish->setContentSize({20, 10});
  fish->setPosition({10, 20});
  fish->setScale(2);
  fish->setRotation(45);
  fish->setOpacity(128);
  fish->setName("fish");
  // Still running when the dump is taken, which makes the "actions" field 1.
  fish->runAction(testsupport::HookAction::create(5, nullptr));
  layer->addChild(fish, 3, 7);
  Node* hidden = Node::create();
  hidden->setVisible(false);
  layer->addChild(hidden, -1, 8);
  hidden->addChild(Node::create(), 0, 9);

  rapidjson::Document dump = dumpRunningScene();
  // References into the document, here and below: dump must stay alive and unchanged while they
  // are read. The first index picks the layer, the scene's one added child.
  const auto& children = dump["scene"]["children"][0]["children"];
  ASSERT_EQ(children.Size(), 2u);
  EXPECT_EQ(children[0]["tag"].GetInt(), 8);  // z -1 first
  EXPECT_FALSE(children[0]["visible"].GetBool());
  // The grandchild's own flag is on, as the next check shows, but its parent is hidden. The two
  // fields tell these cases apart.
  EXPECT_FALSE(children[0]["children"][0]["visibleInTree"].GetBool());
  EXPECT_TRUE(children[0]["children"][0]["visible"].GetBool());

  const auto& entry = children[1];
  EXPECT_STREQ(entry["kind"].GetString(), "Labelled");
  EXPECT_EQ(entry["tag"].GetInt(), 7);
  EXPECT_STREQ(entry["name"].GetString(), "fish");
  EXPECT_EQ(entry["position"]["x"].GetDouble(), 10);
  EXPECT_EQ(entry["z"].GetInt(), 3);
  EXPECT_EQ(entry["opacity"].GetInt(), 128);
  EXPECT_EQ(entry["scale"]["y"].GetDouble(), 2);
  EXPECT_EQ(entry["rotation"].GetDouble(), 45);
  EXPECT_EQ(entry["actions"].GetInt(), 1);
  EXPECT_STREQ(entry["text"].GetString(), "Hello");
  EXPECT_STREQ(entry["frame"].GetString(), "fish.png");
  EXPECT_TRUE(engine::LogCapture::contains("'tag' clashes", "SceneDump"));
  // The world box: the layer's offset plus the node's own rotated, scaled box.
  Node* probe = Node::create();
  probe->setContentSize({20, 10});
  probe->setPosition({110, 20});
  probe->setScale(2);
  probe->setRotation(45);
  // The probe has no parent, so the layer's offset is put into its position: 100 + 10 = 110.
  // Scaled to 40 x 20 and turned by 45 degrees, the box is (40 + 20) * 0.7071, about 42.43, wide
  // and just as high.
  engine::Rect expected = probe->getBoundingBox();
  EXPECT_NEAR(entry["box"]["x"].GetDouble(), expected.origin.x, 1e-3);
  EXPECT_NEAR(entry["box"]["y"].GetDouble(), expected.origin.y, 1e-3);
  EXPECT_NEAR(entry["box"]["width"].GetDouble(), expected.size.width, 1e-3);
  EXPECT_NEAR(entry["box"]["height"].GetDouble(), expected.size.height, 1e-3);
}

TEST_F(SceneDumpTest, SaysWhetherANodeIsPausedAndHearsTouches) {
  engine::Scene* scene = runScene();
  engine::Layer* quiet = engine::Layer::create();  // no listener
  engine::Layer* hearing = engine::Layer::create();
  hearing->setTouchEnabled(true);
  engine::Layer* paused = engine::Layer::create();
  paused->setTouchEnabled(true);
  engine::Layer* disabled = engine::Layer::create();
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  listener->setEnabled(false);
  director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, disabled);
  int tag = 1;
  // The casts give the braced list one element type; with mixed pointer types the loop would not
  // compile. The tags run from 1 to 4 in the same order as the expected table.
  for (Node* layer : {static_cast<Node*>(quiet), static_cast<Node*>(hearing), static_cast<Node*>(paused),
                      static_cast<Node*>(disabled)})
    scene->addChild(layer, 0, tag++);
  // Pausing keeps the listener registered but stops it from hearing touches, so the dump must show
  // one listener and touchEnabled false.
  paused->pause();

  rapidjson::Document dump = dumpRunningScene();
  const auto& children = dump["scene"]["children"];
  struct Expected {
    bool paused;
    int listeners;
    bool enabled;
  };
  // In the order quiet, hearing, paused, disabled. touchEnabled is true only for the second: the
  // others have no listener, a paused node or a listener that is switched off.
  const Expected expected[] = {{false, 0, false}, {false, 1, true}, {true, 1, false}, {false, 1, false}};
  ASSERT_EQ(children.Size(), 4u);
  for (unsigned i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(children[i]["paused"].GetBool(), expected[i].paused);
    EXPECT_EQ(children[i]["touchListeners"].GetInt(), expected[i].listeners);
    EXPECT_EQ(children[i]["touchEnabled"].GetBool(), expected[i].enabled);
  }
  // Pausing a child must not mark its parent as paused.
  EXPECT_FALSE(dump["scene"]["paused"].GetBool());
}

// No scene is started here. The "scene" key must still be there, with null as its value, so that a
// reader can tell this case from a broken dump.
TEST_F(SceneDumpTest, WithoutASceneTheDumpSaysNull) {
  rapidjson::Document dump = dumpRunningScene();
  EXPECT_TRUE(dump["scene"].IsNull());
}

TEST_F(SceneDumpTest, NumbersThatAreNotFiniteBecomeNull) {
  engine::Scene* scene = runScene();
  Node* node = Node::create();
  // JSON has no notation for NaN. Written out as it is, it would make the whole document
  // unreadable and not spoil just this one field.
  node->setRotation(std::nanf(""));
  scene->addChild(node);
  rapidjson::Document dump = dumpRunningScene();
  EXPECT_TRUE(dump["scene"]["children"][0]["rotation"].IsNull());
}

TEST_F(SceneDumpTest, AnUnwritablePathFailsWithALogLine) {
  runScene();
  // Directories cannot be created under /proc, even by root, so the write fails whichever user
  // runs the tests.
  EXPECT_FALSE(SceneDump::writeRunningScene("/proc/no/such/dir/scene.json"));
  EXPECT_TRUE(engine::LogCapture::contains("cannot write", "JsonOutput"));
}

}  // namespace
