/*
 * Plays frame animations on a sprite and records which picture is shown after each simulated frame
 * of 1/60 s. The fixture builds an atlas, registers named frames in the sprite frame cache and
 * puts a sprite into a running scene; play() then advances the director and samples the name. The
 * first simulated frame shows the animation at time zero, so an action lasting n frames is
 * finished on frame n + 1, and the expected counts below depend on that.
 */
#include "engine/actions/Animate.h"

#include <gtest/gtest.h>

#include "SpriteTestFixture.h"
#include "engine/actions/RepeatActions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

class AnimateTest : public SpriteTest {
 protected:
  // The base SetUp has to run first, since the scene and the caches are used right after it. The
  // 64 x 8 atlas has room for eight 8 x 8 columns: 0 to 3 hold the walk, and 5 holds the picture
  // that a restoring animation must return to.
  void SetUp() override {
    SpriteTest::SetUp();
    atlas_ = Texture2D::createWithPixels({}, 64, 8, "atlas");
    for (int i = 0; i < 4; ++i) frames_.push_back(addFrame("walk_" + std::to_string(i + 1) + ".png", i));
    original_ = addFrame("stand.png", 5);
    sprite_ = Sprite::createWithSpriteFrame(original_);
    runScene()->addChild(sprite_);
  }

  // Registering the frame also gives it its name, which is what shown() later reads back.
  SpriteFrame* addFrame(const std::string& name, int column) {
    SpriteFrame* frame = SpriteFrame::create(atlas_, Rect(column * 8.0f, 0, 8, 8));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
  }
  std::string shown() const {
    return sprite_->getSpriteFrame() ? sprite_->getSpriteFrame()->getName() : "(none)";
  }
  // The frame shown after each of `count` frames of 1/60 s.
  std::vector<std::string> play(int count) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      // The sample is taken after the step, so element 0 is the picture after the first frame and
      // not the one from before the action.
      director().mainLoop(kFrame);
      seen.push_back(shown());
    }
    return seen;
  }
  // `name` repeated `times` times.
  static std::vector<std::string> repeated(const std::string& name, int times) {
    return std::vector<std::string>(times, name);
  }
  static std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  RefPtr<Texture2D> atlas_;
  std::vector<SpriteFrame*> frames_;
  SpriteFrame* original_ = nullptr;
  Sprite* sprite_ = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelayStartingAtOnce) {
  sprite_->runAction(Animate::create(Animation::createWithSpriteFrames(frames_, 0.1f)));
  // Frame k of 1/60 s sees (k - 1) / 60 s of the animation.
  EXPECT_EQ(play(26), joined({repeated("walk_1.png", 6), repeated("walk_2.png", 6), repeated("walk_3.png", 6),
                              repeated("walk_4.png", 8)}));
  // Each picture lasts 0.1 s, or 6 frames. Frame 25 sees 24/60 = 0.4 s and ends the action, and
  // walk_4 simply stays on, which is why it is counted 8 times in 26 frames.
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

struct Ending {
  const char* name;
  unsigned loops;
  bool restore;
  int framesToEnd;  // 1/60 s frames until the action is done
  const char* shownAtEnd;
};

// Four pictures of 0.05 s take 0.2 s, or 12 frames, plus the one that starts at time zero: 13. Two
// loops need 24 + 1 = 25. With no loops the duration is zero, so the action ends on its first
// frame without showing a walk picture.
const Ending kEndings[] = {
    {"OnceKeepsTheLastFrame", 1, false, 13, "walk_4.png"},
    {"OnceRestoresTheOriginal", 1, true, 13, "stand.png"},
    {"TwiceKeepsTheLastFrame", 2, false, 25, "walk_4.png"},
    {"ZeroLoopsShowNothingNew", 0, false, 1, "stand.png"},
};

void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class AnimateEndings : public AnimateTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(AnimateEndings, LeaveTheSpriteWithTheRightPicture) {
  const Ending& ending = GetParam();
  Animation* animation = Animation::createWithSpriteFrames(frames_, 0.05f, ending.loops);
  animation->setRestoreOriginalFrame(ending.restore);
  sprite_->runAction(Animate::create(animation));
  // Stopping one frame short and finding the action still running pins the end to an exact frame;
  // a check at the end alone would also pass for an action that stopped early.
  play(ending.framesToEnd - 1);
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 1u);
  play(1);
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(shown(), ending.shownAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Animate, AnimateEndings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimateTest, RepeatedForeverItCyclesThroughTheFrames) {
  sprite_->runAction(
      RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames_, 0.05f))));
  std::vector<std::string> seen = play(60);
  std::vector<std::string> cycle = joined({repeated("walk_1.png", 3), repeated("walk_2.png", 3),
                                           repeated("walk_3.png", 3), repeated("walk_4.png", 3)});
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 12), cycle);
  // Sixty frames are five cycles of 12. Comparing the last cycle with the first shows that no time
  // is lost or gained where one round passes into the next.
  EXPECT_EQ(std::vector<std::string>(seen.begin() + 48, seen.begin() + 60), cycle);
  EXPECT_EQ(sprite_->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, ReversePlaysBackwardsAndAPictureSetInCodeIsRestored) {
  sprite_->setTextureRect({0, 0, 3, 3});  // no frame: the rectangle itself comes back
  Animation* animation = Animation::createWithSpriteFrames(frames_, 0.05f);
  animation->setRestoreOriginalFrame(true);
  // The reversed copy has to carry over the restore flag as well as the delays, since the checks
  // after the last frame expect the old rectangle back.
  Animate* backwards = Animate::create(animation)->reverse();
  ASSERT_NE(backwards, nullptr);
  EXPECT_FLOAT_EQ(backwards->getDuration(), 0.2f);
  sprite_->runAction(backwards);
  EXPECT_EQ(play(12), joined({repeated("walk_4.png", 3), repeated("walk_3.png", 3), repeated("walk_2.png", 3),
                              repeated("walk_1.png", 3)}));
  play(1);
  EXPECT_EQ(sprite_->getSpriteFrame()->getName(), "");
  EXPECT_EQ(sprite_->getTextureRect(), Rect(0, 0, 3, 3));
  EXPECT_EQ(sprite_->getContentSize(), Size(3, 3));
}

TEST_F(AnimateTest, CloneRunsOnAnotherSpriteIndependently) {
  Animate* animate = Animate::create(Animation::createWithSpriteFrames(frames_, 0.05f));
  Sprite* other = Sprite::create();
  director().getRunningScene()->addChild(other);
  sprite_->runAction(animate);
  play(6);
  other->runAction(animate->clone());
  play(1);
  // On its seventh frame the first sprite sees 6/60 = 0.1 s, the start of the third picture, while
  // the clone is on its first frame and shows the first.
  EXPECT_EQ(shown(), "walk_3.png");
  EXPECT_EQ(other->getSpriteFrame()->getName(), "walk_1.png");
}

TEST_F(AnimateTest, MissingFramesAndNonSpriteTargetsAreHarmless) {
  // The lookup of missing.png gives null. That entry is dropped when the animation is built, so it
  // takes up no time either: two pictures of 0.1 s remain.
  Animation* animation = Animation::createWithSpriteFrames(
      {frames_[0], SpriteFrameCache::getInstance()->getSpriteFrameByName("missing.png"), frames_[1]}, 0.1f);
  EXPECT_EQ(animation->getFrames().size(), 2u);
  EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
  EXPECT_TRUE(LogCapture::contains("a missing frame was left out", "Animation"));
  EXPECT_EQ(Animate::create(nullptr), nullptr);

  Node* plain = Node::create();
  director().getRunningScene()->addChild(plain);
  plain->runAction(Animate::create(animation));
  // Twenty frames are more than the 13 the animation needs, so the action must have ended on the
  // plain node too.
  play(20);
  EXPECT_TRUE(LogCapture::contains("not a sprite", "Animate"));
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine
