/*
 * Checks how CustomAnimation reads a level's list: which path a plist name selects, how values are
 * converted, and how sprite entries become placed sprites with running steps, easings and sounds.
 * Static helpers are called directly, while the other tests go through start(), or through
 * writeList() and startWritten() where writing and starting must be kept apart. Steps are looked
 * up by name, and a separate series gives their order. Faulty content is expected to be logged and
 * skipped, whereas an unknown step name throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "AnimationFixture.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/SpriteFrameCache.h"
#include "puzzle/animation/AnimationEntry.h"
#include "shell/MusicPlistParser.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

class InterpreterTest : public AnimationFixture {};

// The whole name has to match, including its case: a longer prefix, an extra character at the end,
// a capital letter or an empty name all lead to the generic path.
TEST(AnimationPathChoice, OnlyTheExactLevelsPlistNamesTakeTheFixedPaths) {
  struct Case {
    const char* levelsPlist;
    CustomAnimation::Path path;
  };
  for (const Case& c : {Case{"cars_levels.plist", CustomAnimation::Path::Vehicle},
                        Case{"trucks_levels.plist", CustomAnimation::Path::Vehicle},
                        Case{"moto_levels.plist", CustomAnimation::Path::Vehicle},
                        Case{"special_levels.plist", CustomAnimation::Path::Vehicle},
                        Case{"houses_levels.plist", CustomAnimation::Path::Houses},
                        Case{"fish_levels.plist", CustomAnimation::Path::Generic},
                        Case{"my_cars_levels.plist", CustomAnimation::Path::Generic},
                        Case{"cars_levels.plist2", CustomAnimation::Path::Generic},
                        Case{"Houses_levels.plist", CustomAnimation::Path::Generic},
                        Case{"", CustomAnimation::Path::Generic}}) {
    EXPECT_EQ(CustomAnimation::pathFor(c.levelsPlist), c.path) << c.levelsPlist;
  }
}

// Numbers are read from the start of the text and the rest is ignored, so "2.5x" gives 2.5. A
// stored true becomes the text "true", which has no leading digits: it is 0 as a number yet true
// as a flag. Whole numbers are cut toward zero, so -3.75 gives -3.
TEST(AnimationValues, EveryScalarIsReadAsText) {
  struct Case {
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
  };
  for (const Case& c :
       {Case{Value(""), 0, 0, false}, Case{Value("0"), 0, 0, false}, Case{Value("false"), 0, 0, false},
        Case{Value("true"), 0, 0, true}, Case{Value("2.5x"), 2, 2.5f, true}, Case{Value(true), 0, 0, true},
        Case{Value(false), 0, 0, false}, Case{Value(2.5), 2, 2.5f, true},
        Case{Value(-3.75), -3, -3.75f, true}, Case{Value(0.0), 0, 0, false}, Case{Value(300), 300, 300, true},
        Case{Value(), 0, 0, false}}) {
    const std::string text = c.value.asString();
    EXPECT_EQ(AnimationEntry::toInt(c.value), c.asInt) << text;
    EXPECT_FLOAT_EQ(AnimationEntry::toFloat(c.value), c.asFloat) << text;
    EXPECT_EQ(AnimationEntry::toBool(c.value), c.asBool) << text;
  }
}

TEST(AnimationValues, AColourIsFourNumbersSeparatedByCommas) {
  engine::Color4F colour = CustomAnimation::ParseColor("0.5,1,0.25,0.75");
  EXPECT_EQ(colour, engine::Color4F(0.5f, 1, 0.25f, 0.75f));
}

TEST_F(InterpreterTest, ASpriteIsPlacedAndParentedAsItsEntrySays) {
  struct Case {
    const char* name;
    ValueMap extra;
    bool onHost;
    bool pictureVisible;
    engine::Vec2 position;
  };
  const engine::Size visible = director().getVisibleSize();
  const engine::Vec2 centre(visible.width / 2, visible.height / 2);
  // Without the relative flag, a sprite on the picture sits at the given point, but one on the
  // host is measured from the centre of the visible area. With the flag, the position is a share
  // of the visible size, so 0.25 and 0.5 mean a quarter of the width and half of the height. A
  // true IsNeedToHideComplete moves the sprite to the host and hides the picture.
  const Case cases[] = {
      {"inside", {}, false, true, {30, 40}},
      {"shown", {{"IsNeedToHideComplete", false}}, false, true, {30, 40}},
      {"over", {{"IsNeedToHideComplete", true}}, true, false, centre + engine::Vec2(30, 40)},
      {"relative",
       {{"IsInitPositionRelative", true}, {"InitPositionX", 0.5}, {"InitPositionY", 0.5}},
       false,
       true,
       centre},
      {"relativeOver",
       {{"IsNeedToHideComplete", "1"},
        {"IsInitPositionRelative", "true"},
        {"InitPositionX", 0.25},
        {"InitPositionY", 0.5}},
       true,
       false,
       {visible.width / 4, visible.height / 2}},
  };
  for (const Case& c : cases) {
    // An earlier case may have hidden the picture, and visibility is part of what is checked.
    picture->setVisible(true);
    ValueMap entry{{"IsInitPositionRelative", false},
                   {"InitPositionX", 30},
                   {"InitPositionY", 40},
                   {"ZOrder", 3},
                   {"TextureName", "tst_texture.png"}};
    // The extra keys replace the defaults set above, so a case lists just what differs.
    for (const auto& [key, value] : c.extra) entry.set(key, value);
    animation = CustomAnimation::create();
    host->addChild(animation.get());
    engine::Sprite* sprite = animation->InitSprite(entry, picture.get(), host.get());
    ASSERT_NE(sprite, nullptr) << c.name;
    EXPECT_EQ(sprite->getParent(), c.onHost ? static_cast<engine::Node*>(host.get()) : picture.get())
        << c.name;
    // On the host the entry's ZOrder is added to the base of 4; inside the picture it is used as
    // it stands.
    EXPECT_EQ(sprite->getLocalZOrder(), c.onHost ? 4 + 3 : 3) << c.name;
    EXPECT_EQ(picture->isVisible(), c.pictureVisible) << c.name;
    EXPECT_FLOAT_EQ(sprite->getPositionX(), c.position.x) << c.name;
    EXPECT_FLOAT_EQ(sprite->getPositionY(), c.position.y) << c.name;
    EXPECT_EQ(sprite->getContentSize(), engine::Size(50, 40)) << c.name;
    // Leaves the shared host and picture without this sprite before the next case.
    sprite->removeFromParent();
  }
}

TEST_F(InterpreterTest, StartAngleScaleAndOpacityAreTakenFromTheEntry) {
  start({{"lid", ValueMap{{"IsInitPositionRelative", false},
                          {"InitPositionX", 10},
                          {"InitPositionY", 20},
                          {"ZOrder", 1},
                          {"InitAngle", 30},
                          {"InitScale", 0.5},
                          {"InitOpacity", 300},
                          {"SpriteAnimations", ValueMap{}}}}});
  ASSERT_EQ(pictureSprites().size(), 1u);
  engine::Sprite* lid = pictureSprites()[0];
  EXPECT_FLOAT_EQ(lid->getRotation(), 30);
  EXPECT_FLOAT_EQ(lid->getScale(), 0.5f);
  // Opacity is kept in eight bits, so 300 wraps to 300 - 256 = 44 instead of stopping at 255.
  EXPECT_EQ(lid->getOpacity(), 44);
  // No picture file and no sheet step: the frame named after the level and the sprite.
  EXPECT_EQ(lid->getSpriteFrame(),
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("tstlid.png"));
}

TEST_F(InterpreterTest, ASheetStepShowsItsFirstFrameAtOnceAndAnAnchorIsMeasuredInPoints) {
  ValueMap entry = spriteEntry({{"SpriteSheet", ValueMap{{"FramesCount", 2}, {"Duration", 0.5}}}});
  entry.set("AnchorPointX", 5);
  entry.set("AnchorPointY", 3);
  start({{"eye", entry}});
  ASSERT_EQ(pictureSprites().size(), 1u);
  engine::Sprite* eye = pictureSprites()[0];
  auto* frames = engine::SpriteFrameCache::getInstance();
  EXPECT_EQ(eye->getSpriteFrame(), frames->getSpriteFrameByName("tsteye_01.png"));
  // The anchor is given in points and divided by the frame's size: 5 points giving 0.5 and 3
  // points giving 0.25 correspond to a frame of 10 by 12. That is why the first frame has to be in
  // place before the anchor is worked out.
  EXPECT_FLOAT_EQ(eye->getAnchorPoint().x, 0.5f);
  EXPECT_FLOAT_EQ(eye->getAnchorPoint().y, 0.25f);
  // Duration is the time of one frame, not of the whole sheet: the second frame shows at 0.6 s,
  // and at 1.1 s the sheet has started over with the first.
  runFor(0.6f);
  EXPECT_EQ(eye->getSpriteFrame(), frames->getSpriteFrameByName("tsteye_02.png"));
  runFor(0.5f);
  EXPECT_EQ(eye->getSpriteFrame(), frames->getSpriteFrameByName("tsteye_01.png"));
}

TEST_F(InterpreterTest, AMoveRunsBesideASequenceOfMovePauseAndFade) {
  // MoveRight stands before SequenceStart, so it runs on its own from the beginning. The steps
  // between SequenceStart and SequenceStop run one after another: up during the first second, a
  // pause in the next, the fade in the third.
  start({{"lid", spriteEntry({{"MoveRight", move(10, 0, 1)},
                              {"SequenceStart", ""},
                              {"MoveUp", move(0, 20, 1)},
                              {"Delay", 1},
                              {"FadeTo", ValueMap{{"Opacity", 0}, {"Duration", 1}}},
                              {"SequenceStop", ValueMap{}}},
                             {"MoveRight", "SequenceStart", "MoveUp", "Delay", "FadeTo", "SequenceStop"})}});
  engine::Sprite* lid = pictureSprites().at(0);
  // After one second both moves are complete, starting from (100, 100).
  runFrames(61);
  EXPECT_NEAR(lid->getPositionX(), 110, 0.01);
  EXPECT_NEAR(lid->getPositionY(), 120, 0.01);
  runFor(1);
  EXPECT_EQ(lid->getOpacity(), 255);
  runFor(0.5f);
  // Half of the one-second fade has passed, so the opacity is about 255 / 2; the tolerance of 5
  // allows for frame rounding.
  EXPECT_NEAR(lid->getOpacity(), 128, 5);
  runFor(0.6f);
  EXPECT_EQ(lid->getOpacity(), 0);
  EXPECT_EQ(lid->getNumberOfRunningActions(), 0u);
}

// The collected steps are expected to be started by SequenceStop. Without it the sprite exists but
// has no action and stays at its height of 100.
TEST_F(InterpreterTest, ASequenceThatIsNeverClosedDoesNotRun) {
  start({{"lid",
          spriteEntry({{"SequenceStart", ""}, {"MoveUp", move(0, 20, 1)}}, {"SequenceStart", "MoveUp"})}});
  engine::Sprite* lid = pictureSprites().at(0);
  EXPECT_EQ(lid->getNumberOfRunningActions(), 0u);
  runFor(1.5f);
  EXPECT_FLOAT_EQ(lid->getPositionY(), 100);
}

TEST_F(InterpreterTest, AReversedSequenceRepeatedThreeTimesGoesThereAndBackThreeTimes) {
  start({{"lid", spriteEntry({{"SequenceStart", ""},
                              {"MoveRight", move(10, 0, 1)},
                              {"SequenceStop", ValueMap{{"IsReverse", true}, {"RepeatCount", 3}}}},
                             {"SequenceStart", "MoveRight", "SequenceStop"})}});
  engine::Sprite* lid = pictureSprites().at(0);
  // Uses up the frame that merely starts the action, so the one-second runs below end at the
  // turning points.
  runFrames(1);
  // One repeat is the way out and the way back, 2 s in all, so a RepeatCount of 3 lasts 6 s. The
  // extra second after the loop shows that no fourth round follows.
  for (int round = 0; round < 3; ++round) {
    runFor(1);
    EXPECT_NEAR(lid->getPositionX(), 110, 0.01) << round;
    runFor(1);
    EXPECT_NEAR(lid->getPositionX(), 100, 0.01) << round;
  }
  EXPECT_EQ(lid->getNumberOfRunningActions(), 0u);
  runFor(1);
  EXPECT_NEAR(lid->getPositionX(), 100, 0.01);
}

TEST_F(InterpreterTest, AStepListedTwiceInTheSeriesRunsTwice) {
  // The map can hold MoveRight once, but the series may name it again. Both mentions are played:
  // 100 + 10 + 10 = 120.
  start({{"lid",
          spriteEntry({{"SequenceStart", ""}, {"MoveRight", move(10, 0, 1)}, {"SequenceStop", ValueMap{}}},
                      {"SequenceStart", "MoveRight", "MoveRight", "SequenceStop"})}});
  runFor(2.1f);
  EXPECT_NEAR(pictureSprites().at(0)->getPositionX(), 120, 0.01);
}

TEST_F(InterpreterTest, TheFirstEasingKeyPresentWins) {
  struct Case {
    ValueMap keys;
    const std::type_info& easing;
  };
  // Most cases hold two keys, so each fixes which of the pair has priority. The plain ones with a
  // rate come before the exponential and sine ones tested against them, and EaseOut beats
  // EaseInOut. In the last case the text "0" still applies the easing, since the key's presence
  // counts and not its value.
  const Case cases[] = {
      {{}, typeid(engine::MoveBy)},
      {{{"EaseSineIn", ""}, {"EaseIn", 2}}, typeid(engine::EaseIn)},
      {{{"EaseInOut", 2}, {"EaseOut", 3}}, typeid(engine::EaseOut)},
      {{{"EaseSineInOut", ""}, {"EaseInOut", 2}}, typeid(engine::EaseInOut)},
      {{{"EaseSineOut", ""}, {"EaseExponentialIn", ""}}, typeid(engine::EaseExponentialIn)},
      {{{"EaseSineIn", ""}, {"EaseExponentialInOut", ""}}, typeid(engine::EaseExponentialInOut)},
      {{{"EaseSineOut", ""}, {"EaseSineIn", ""}}, typeid(engine::EaseSineIn)},
      {{{"EaseSineInOut", ""}, {"EaseSineOut", ""}}, typeid(engine::EaseSineOut)},
      {{{"EaseSineInOut", "0"}}, typeid(engine::EaseSineInOut)},
  };
  for (const Case& c : cases) {
    engine::ActionInterval* eased = CustomAnimation::CreateEasing(engine::MoveBy::create(1, {10, 0}), c.keys);
    // Must come before the type check: typeid on a dereferenced null pointer throws instead of
    // failing the test with a message.
    ASSERT_NE(eased, nullptr);
    EXPECT_EQ(typeid(*eased), c.easing) << c.easing.name();
  }
  auto* rated = dynamic_cast<engine::EaseIn*>(
      CustomAnimation::CreateEasing(engine::MoveBy::create(1, {10, 0}), {{"EaseIn", 2}, {"EaseSineIn", ""}}));
  ASSERT_NE(rated, nullptr);
  // Ease-in of rate 2 is t squared: a quarter of the way at half time.
  engine::RefPtr<engine::Sprite> probe(engine::Sprite::create());
  rated->startWithTarget(probe.get());
  // The argument is the share of the action that has passed, not seconds. Half way gives 0.5 * 0.5
  // = 0.25 of the 10 points, or 2.5.
  rated->update(0.5f);
  EXPECT_NEAR(probe->getPositionX(), 2.5f, 0.01);
}

TEST_F(InterpreterTest, AFadeToOpacity300EndsAt44) {
  start({{"lid", spriteEntry({{"FadeTo", ValueMap{{"Opacity", 300}, {"Duration", 0.5}}}})}});
  runFor(0.6f);
  EXPECT_EQ(pictureSprites().at(0)->getOpacity(), 44);
}

TEST_F(InterpreterTest, AnUnknownStepNameRaisesAnInvalidArgument) {
  // The list is written outside the try block, so the exception caught below can come from the
  // start alone. An exception of another type is not caught here and fails the test.
  writeList({{"lid", spriteEntry({{"Jump", ValueMap{}}})}});
  try {
    startWritten();
    FAIL() << "no error raised";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Unknown animation name");
  }
}

TEST_F(InterpreterTest, AWavesStepMovesTheSpriteIntoAWavingGridOnTheHost) {
  start({{"lid",
          spriteEntry({{"WavesEffect", ValueMap{{"Duration", 10}, {"WavesCount", 3}, {"Amplitude", 5}}}})}});
  // The sprite is moved, not copied: the picture has no sprite left, and the grid on the host
  // holds one child at the same x of 100.
  EXPECT_TRUE(pictureSprites().empty());
  std::vector<engine::NodeGrid*> grids = hostChildren<engine::NodeGrid>();
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0]->getLocalZOrder(), 2);
  ASSERT_EQ(grids[0]->getChildrenCount(), 1u);
  EXPECT_FLOAT_EQ(grids[0]->getChildren()[0]->getPositionX(), 100);
  // The grid becomes active once the wave action has been running, so some time has to pass first.
  runFor(0.5f);
  EXPECT_TRUE(grids[0]->isGridActive());
}

TEST_F(InterpreterTest, ContentFaultsSkipTheirSpriteOrStepWithALogLine) {
  struct Case {
    const char* name;
    ValueMap entry;
    std::size_t sprites;
    const char* logged;
  };
  ValueMap noPosition = spriteEntry({});
  noPosition.erase("InitPositionX");
  // Two kinds of fault are told apart. An entry without a position or without steps yields no
  // sprite at all; an entry with a single bad step still yields its sprite, which then has nothing
  // to run.
  const Case cases[] = {
      {"no position", noPosition, 0, "has no \"InitPositionX\""},
      {"no steps",
       ValueMap{{"IsInitPositionRelative", false}, {"InitPositionX", 1}, {"InitPositionY", 1}, {"ZOrder", 1}},
       0, "has no \"SpriteAnimations\""},
      {"no frames", spriteEntry({{"SpriteSheet", ValueMap{{"FramesCount", 0}, {"Duration", 1}}}}), 1,
       "a count of 0"},
      {"empty sequence",
       spriteEntry({{"SequenceStart", ""}, {"SequenceStop", ValueMap{}}}, {"SequenceStart", "SequenceStop"}),
       1, "an empty sequence"},
      {"move without duration", spriteEntry({{"MoveUp", ValueMap{{"MoveX", 1}, {"MoveY", 1}}}}), 1,
       "has no \"Duration\""},
  };
  for (const Case& c : cases) {
    // Clearing the log and the picture makes sure that a matching line or a counted sprite belongs
    // to the current case.
    engine::LogCapture::clear();
    picture->removeAllChildren();
    start({{"lid", c.entry}});
    EXPECT_EQ(pictureSprites().size(), c.sprites) << c.name;
    EXPECT_TRUE(engine::LogCapture::contains(c.logged)) << c.name;
    runFor(0.1f);
    if (c.sprites) {
      EXPECT_EQ(pictureSprites()[0]->getNumberOfRunningActions(), 0u) << c.name;
    }
  }
}

TEST_F(InterpreterTest, SoundsStartAfterTheirDelaysAndLoopWhenListed) {
  // The entry uses short names, while the audio backend records track names. An empty result is
  // ruled out first, so the later lookups compare real tracks.
  const std::string splash = MusicPlistParser::getTrackName("splash");
  const std::string bubbles = MusicPlistParser::getTrackName("bubbles");
  ASSERT_FALSE(splash.empty());
  ASSERT_FALSE(bubbles.empty());
  start({{"Sounds", ValueMap{{"splash", 0}, {"bubbles", 1.5}, {"Loop", ValueVector{"splash"}}}}});
  auto* sound = engine::AudioEngine::getInstance()->getRecording();
  // A sound with delay 0 is expected within two frames; the other one must still be waiting then.
  runFrames(2);
  ASSERT_EQ(sound->effectsPlayed(splash).size(), 1u);
  EXPECT_TRUE(sound->effectsPlayed(splash)[0].loop);
  EXPECT_TRUE(sound->effectsPlayed(bubbles).empty());
  runFor(1.5f);
  ASSERT_EQ(sound->effectsPlayed(bubbles).size(), 1u);
  EXPECT_FALSE(sound->effectsPlayed(bubbles)[0].loop);
  EXPECT_FLOAT_EQ(sound->effectsPlayed(bubbles)[0].pitch, 1);
  // The play screen closes: every effect stops, the looping one with it.
  sound->clear();
  host->removeFromParent();
  EXPECT_EQ(sound->count(engine::AudioCall::Kind::StopAllEffects), 1u);
}

TEST_F(InterpreterTest, WithTheSoundOffNothingPlays) {
  engine::Settings::getInstance()->setBoolForKey("soundOn", false);
  start({{"Sounds", ValueMap{{"splash", 0}, {"bubbles", 0.5}}}});
  // One second is longer than both delays, so neither sound is merely late.
  runFor(1);
  EXPECT_TRUE(engine::AudioEngine::getInstance()->getRecording()->effectsPlayed().empty());
}

TEST_F(InterpreterTest, AMissingListAnimatesNothing) {
  // No list is written before the start. The level must still open without an error and keep its
  // picture visible.
  startWritten();
  runFor(0.5f);
  EXPECT_TRUE(pictureSprites().empty());
  EXPECT_TRUE(picture->isVisible());
}

TEST_F(InterpreterTest, LeavingTheStageStopsTheAnimationAndLogs) {
  start({{"lid", spriteEntry({{"MoveUp", move(0, 20, 5)}})}, {"Sounds", ValueMap{{"splash", 3}}}});
  runFor(0.5f);
  // The move runs on the sprite, so the one action counted on the animation itself is the sound
  // still waiting for its 3 s. Leaving the stage must cancel it, or it would play after the screen
  // has closed.
  EXPECT_EQ(animation->getNumberOfRunningActions(), 1u);
  host->removeFromParent();
  EXPECT_TRUE(engine::LogCapture::contains("CustomAnimation onExit()"));
  EXPECT_EQ(animation->getNumberOfRunningActions(), 0u);
}

}  // namespace
