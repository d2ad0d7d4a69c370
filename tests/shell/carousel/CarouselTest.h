#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Device.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "shell/CustomMenu.h"
#include "shell/CustomMenuItem.h"
#include "shell/ShellTest.h"
#include "support/TouchDriver.h"

// A running scene holding one carousel of plain items (no pictures: each item shows an empty node
// of the given size), with the taps on each item counted.
class CarouselTest : public ShellTest {
 protected:
  static constexpr float kItemHeight = 200;
  static constexpr float kCentreY = 320;  // half the visible height

  void SetUp() override {
    ShellTest::SetUp();
    engine::Device::resetForTesting();
  }
  void TearDown() override {
    engine::Director::resetForTesting();
    engine::Device::resetForTesting();
    ShellTest::TearDown();
  }

  // An item of the given width and carousel order whose taps count into taps[order - 1].
  CustomMenuItem* makeItem(float width, int order) {
    engine::Node* normal = engine::Node::create();
    normal->setContentSize({width, kItemHeight});
    engine::Node* selected = engine::Node::create();
    selected->setContentSize({width, kItemHeight});
    auto* item = CustomMenuItem::getNewItem(
        normal, selected, [this, order](engine::Ref*) { ++taps[static_cast<std::size_t>(order - 1)]; }, 852);
    item->setCustomOrder(order);
    return item;
  }

  // `count` items of width `width`, laid out in a running carousel.
  CustomMenu* runCarousel(int count, float width = 300) {
    std::vector<CustomMenuItem*> items;
    taps.assign(static_cast<std::size_t>(count), 0);
    for (int order = 1; order <= count; ++order) items.push_back(makeItem(width, order));
    strip = CustomMenu::createMenuWithItems(items);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(strip.get());
    director().runWithScene(scene);
    return strip.get();
  }

  // The x positions of the items in array order.
  std::vector<float> positions() const {
    std::vector<float> xs;
    for (const auto& item : strip->getItems()) xs.push_back(item->getPositionX());
    return xs;
  }

  CustomMenuItem* item(int index) const { return strip->getItems()[static_cast<std::size_t>(index)].get(); }

  engine::RefPtr<CustomMenu> strip;
  std::vector<int> taps;
  testsupport::TouchDriver finger;
};
