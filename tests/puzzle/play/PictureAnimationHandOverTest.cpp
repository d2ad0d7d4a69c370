/*
 * Finishes a one-part level and checks what becomes of its animation list, tstanim.plist: the
 * animation runs on the play screen half a second after the last part, and a broken list is logged
 * without holding back the balloons.
 */
#include <gtest/gtest.h>

#include "PlayScreenTest.h"
#include "engine/base/Log.h"
#include "engine/platform/Plist.h"
#include "puzzle/CustomAnimation.h"

namespace {

using engine::ValueMap;

class PictureAnimationHandOver : public PlayScreenTest {
 protected:
  CustomAnimation* animation() const {
    for (engine::Node* child : screen->getChildren()) {
      if (auto* found = dynamic_cast<CustomAnimation*>(child)) return found;
    }
    return nullptr;
  }
  // A test's animation list has to be written before this call. The 0.6 s cover the half second
  // between the last drop and the animation.
  void finishLevel() {
    const FixturePart part = threeParts()[0];
    startLevel({part});
    drag(part.start, targetOf(part));
    runFor(0.6f);
  }
};

TEST_F(PictureAnimationHandOver, HalfASecondAfterTheLastPartThePictureAnimationRunsOnThePlayScreen) {
  fixture_.write(std::string(kLevel) + "anim.plist",
                 engine::Plist::serialize(engine::Value(ValueMap{{"Sounds", ValueMap{{"levelDone", 0}}}})));
  finishLevel();
  CustomAnimation* running = animation();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->getLocalZOrder(), 0);
  EXPECT_EQ(running->getHostLayer(), screen);
}

TEST_F(PictureAnimationHandOver, ABrokenAnimationListIsLoggedAndTheBalloonsStillCome) {
  // The entry has its position and z-order; the unknown name Wobble is what stops it.
  ValueMap bad{{"IsInitPositionRelative", false},
               {"InitPositionX", 1},
               {"InitPositionY", 1},
               {"ZOrder", 1},
               {"SpriteAnimations", ValueMap{{"Wobble", ValueMap{}}}}};
  fixture_.write(std::string(kLevel) + "anim.plist",
                 engine::Plist::serialize(engine::Value(ValueMap{{"cat", bad}})));
  finishLevel();
  EXPECT_TRUE(engine::LogCapture::contains("stops: Unknown animation name"));
  EXPECT_NE(animation(), nullptr);
  EXPECT_NE(screen->getBalloonLayer(), nullptr);
  runFor(1);
  EXPECT_TRUE(screen->isRunning());
}

}  // namespace
