/*
 * Checks that touchable nodes recover after removeAllEventListeners() has taken their listeners
 * away. Each case builds one kind of node before or after the removal, may enable it again, then
 * touches it and compares the result with the expected one. build() hides the differences between
 * the kinds behind Touchable, whose functions enable the node and tell whether the touch had an
 * effect. Every case ends by enabling the node once more and touching it again, to catch a
 * listener registered twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// A layer that claims every touch and counts them.
class CountingLayer : public Layer {
 public:
  // The layer keeps a reference to heard, so the counter must outlive it.
  static CountingLayer* create(int& heard) {
    auto* layer = new CountingLayer(heard);
    return finishCreate(layer, layer->init());
  }
  bool onTouchBegan(Touch*, Event*) override {
    ++heard_;
    return true;
  }

 private:
  explicit CountingLayer(int& heard) : heard_(heard) {}
  int& heard_;
};

// One kind of touchable node, each placed over (150, 150) to (250, 250).
struct Touchable {
  Node* node = nullptr;
  std::function<void()> enableAgain;
  std::function<bool()> heard;  // whether the finger's tap (or drag) reached it
};

enum class Kind { Layer, Menu, ScrollView, ControlButton };

// One row of the table: the kind of node, whether it exists when the listeners are removed,
// whether it is enabled afterwards, and whether the first touch should then reach it.
struct ListenerCase {
  Kind kind;
  bool builtBeforeRemoval;
  bool enabledAgain;
  bool hears;
};

std::string kindName(Kind kind) {
  switch (kind) {
    case Kind::Layer:
      return "Layer";
    case Kind::Menu:
      return "Menu";
    case Kind::ScrollView:
      return "ScrollView";
    case Kind::ControlButton:
      return "ControlButton";
  }
  return "";
}

// Also used as the test's name, so it must be unique for each row and hold only letters, digits or
// underscores.
std::string caseName(const ListenerCase& c) {
  return kindName(c.kind) + (c.builtBeforeRemoval ? "BuiltBefore" : "BuiltAfter") +
         (c.enabledAgain ? "EnabledAgain" : "LeftAlone");
}

void PrintTo(const ListenerCase& c, std::ostream* out) {
  *out << caseName(c);
}

class ListenersAfterRemovingEveryListener : public testsupport::EngineTest,
                                            public ::testing::WithParamInterface<ListenerCase> {
 protected:
  Touchable build(Kind kind) {
    Touchable made;
    switch (kind) {
      case Kind::Layer: {
        auto* layer = CountingLayer::create(heard_);
        layer->setTouchEnabled(true);
        made = {layer, [layer] { layer->setTouchEnabled(true); }, [this] { return heard_ > 0; }};
        break;
      }
      case Kind::Menu: {
        auto* item = MenuItem::create([this](Ref*) { ++heard_; });
        item->setContentSize(Size(100, 100));
        item->setPosition(Vec2(200, 200));
        auto* menu = Menu::create(item);
        // With the menu at the origin, the item's position of (200, 200) is also its place in the
        // scene.
        menu->setPosition(Vec2(0, 0));
        made = {menu, [menu] { menu->setEnabled(true); }, [this] { return heard_ > 0; }};
        break;
      }
      case Kind::ScrollView: {
        auto* view = ScrollView::create(Size(100, 100));
        view->setPosition(Vec2(150, 150));
        view->setContentSize(Size(100, 400));
        // The content is 300 taller than the view, so this offset brings its top into view. A
        // scroll view has no press to count; a changed offset is the sign that it heard the drag.
        view->setContentOffset(Vec2(0, -300));
        made = {view, [view] { view->setTouchEnabled(true); },
                [view] { return view->getContentOffset() != Vec2(0, -300); }};
        break;
      }
      case Kind::ControlButton: {
        auto* button = ControlButton::create();
        button->setPreferredSize(Size(100, 100));
        button->setPosition(Vec2(200, 200));
        button->addHandlerForControlEvents([this](Ref*, ControlEvent) { ++heard_; },
                                           ControlEvent::TouchUpInside);
        made = {button, [button] { button->setEnabled(true); }, [this] { return heard_ > 0; }};
        break;
      }
    }
    scene_->addChild(made.node);
    return made;
  }

  // The 30 units upwards are a drag for the scroll view, yet they end at y = 230, inside the 100 x
  // 100 node, so for a button or menu item the lift still counts as a press.
  void touch() {
    finger_.down(200, 200);
    finger_.move(200, 230);
    finger_.up(200, 230);
  }

  Scene* scene_ = nullptr;
  int heard_ = 0;
  testsupport::TouchDriver finger_;
};

TEST_P(ListenersAfterRemovingEveryListener, AnEnabledAgainNodeHearsTouchesAgain) {
  const ListenerCase& c = GetParam();
  scene_ = runScene();
  EventDispatcher* dispatcher = director().getEventDispatcher();
  Touchable touchable;
  if (c.builtBeforeRemoval) touchable = build(c.kind);
  dispatcher->removeAllEventListeners();
  if (!c.builtBeforeRemoval) touchable = build(c.kind);
  if (c.enabledAgain) touchable.enableAgain();
  runFrames(1);

  touch();
  EXPECT_EQ(touchable.heard(), c.hears);
  // A node that is no Layer makes the cast null and skips this check; menus are left out by kind.
  if (auto* layer = dynamic_cast<Layer*>(touchable.node); layer && c.kind != Kind::Menu) {
    EXPECT_EQ(layer->isTouchEnabled(), c.hears) << "what the layer says of itself";
  }
  // Enabling twice adds no second listener: one touch is heard once.
  touchable.enableAgain();
  // The first touch may have been counted already, so the counter restarts before the exact
  // comparison.
  heard_ = 0;
  touch();
  // A scroll view doesn't change heard_, so there is no count to compare.
  if (c.kind != Kind::ScrollView) {
    EXPECT_EQ(heard_, 1);
  }
}

std::vector<ListenerCase> everyCase() {
  std::vector<ListenerCase> cases;
  for (Kind kind : {Kind::Layer, Kind::Menu, Kind::ScrollView, Kind::ControlButton}) {
    for (bool before : {true, false}) {
      // A node misses the touch only if it was built before the removal and not enabled again; the
      // other three combinations hear it. With four kinds this makes 16 cases.
      for (bool again : {true, false}) cases.push_back({kind, before, again, !before || again});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ListenersAfterRemovingEveryListener, ::testing::ValuesIn(everyCase()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
