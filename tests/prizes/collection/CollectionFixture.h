#pragma once

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "engine/stage/Director.h"
#include "prizes/LoadPrize.h"
#include "prizes/NewReceivedPrizeScene.h"
#include "prizes/PrizeTest.h"

// Stored cars and the road from the prize loading screen to the collection.
class CollectionFixture : public PrizeTest {
 protected:
  // `count` police cars, won one second apart from kNow on.
  void storeCars(int count, const std::string& model = "policeCar", std::int64_t firstDate = kNow) {
    engine::ValueMap stored = storedPrizes(model);
    std::vector<PrizeDraw::Variant> variants = everyVariant(model);
    for (int i = 0; i < count; ++i) {
      const PrizeDraw::Variant& v = variants[static_cast<std::size_t>(i)];
      stored.set(v.code(), PrizeDraw::entryFor(model, v, 0.8f, 0.8f, firstDate + i));
    }
    ASSERT_TRUE(PrizeDraw::writePrizeFile(model, stored));
  }

  LoadPrize* openLoading(ScenePrizeEnum kind = ScenePrizeCollection) {
    loading = LoadPrize::create(nullptr, kind);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(loading);
    director().runWithScene(scene);
    return loading;
  }

  template <typename T>
  static T* running() {
    engine::Scene* scene = engine::GameDriver::scene();
    if (!scene) return nullptr;
    return dynamic_cast<T*>(engine::GameDriver::findNode(
        scene, [](const engine::Node& node) { return dynamic_cast<const T*>(&node) != nullptr; }));
  }

  // The loading screen run until the collection has opened.
  NewReceivedPrizeScene* openCollection() {
    openLoading();
    for (int tick = 0; tick < 40 && !running<NewReceivedPrizeScene>(); ++tick)
      driver.runFor(LoadPrize::kTick);
    driver.runFrames(1);
    return running<NewReceivedPrizeScene>();
  }

  // The middle of the car's lower half, in world points.
  static engine::Vec2 onCar(const CarModelClass* car) {
    engine::Rect box = car->getBoundingBox();
    return car->getParent()->convertToWorldSpace(
        engine::Vec2(box.getMidX(), box.getMinY() + box.size.height / 4));
  }
  // The zoomed car's play button.
  static engine::MenuItem* playItem(const NewReceivedPrizeScene* screen) {
    return dynamic_cast<engine::MenuItem*>(screen->getChildByTag(NewReceivedPrizeScene::kPlayMenuTag)
                                               ->getChildByTag(NewReceivedPrizeScene::kPlayItemTag));
  }

  engine::RefPtr<LoadPrize> loading;
};
