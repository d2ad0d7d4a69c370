/*
 * Starts animations from lists that hold one absurd count or duration and checks that the value
 * was cut to its bound and that the cut was logged. Each case carries its list, a function that
 * measures the result, the expected number and the warning text, and a single parameterised test
 * runs them all. The measures read the actions, particles and log lines that exist right after the
 * start, so no animation has to be played. The helpers report -1 for a missing action, which no
 * case expects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "engine/actions/ActionGroup.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ParticleSmoke.h"
#include "puzzle/animation/AnimationBounds.h"
#include "shell/CaseName.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using shelltest::PrintTo;

// Declared early because the two types need each other: a case's measure takes the fixture, and
// the fixture is parameterised by the case.
class AnimationBoundsTest;

// An animation list with one absurd count or duration, and the number that shows what the
// animation made of it.
struct BoundCase {
  std::string name;
  std::string levelsPlist;  // the category, which picks the path that reads the list
  ValueMap list;
  std::function<double(AnimationBoundsTest&)> measure;
  // In the unit of the measure, which differs between cases: missing frames, seconds, or particles
  // plus emission rate.
  double expected;
  std::string warning;  // the cut, or "" when nothing may be cut
};

// The helpers are public, and two inherited ones are made public, because the case table below
// uses them from outside the class, both to build its lists and inside its measuring functions.
class AnimationBoundsTest : public AnimationFixture, public ::testing::WithParamInterface<BoundCase> {
 public:
  using AnimationFixture::move;
  using AnimationFixture::spriteEntry;

  // Looks for an action that was given no tag. The result is null when the node runs none or when
  // the action has no finite kind of duration.
  static engine::FiniteTimeAction* firstAction(engine::Node* node) {
    return dynamic_cast<engine::FiniteTimeAction*>(node->getActionByTag(engine::Action::kInvalidTag));
  }
  // The round of an endless action.
  static engine::FiniteTimeAction* roundOf(engine::Node* node) {
    // The bound applies to a single round, so the endless wrapper is taken off first. For the
    // wheel, a turn of 1e9 seconds shows up here as a round of 3600. Null when the action is not
    // an endless one.
    auto* forever = dynamic_cast<engine::RepeatForever*>(firstAction(node));
    return forever ? forever->getInnerAction() : nullptr;
  }
  // Reads the delay of one frame, not the length of the whole round, because that is what the
  // list's duration means for frame animations. A missing round passes through the cast as null
  // and ends as -1.
  static double secondsPerFrame(engine::Node* node) {
    auto* frames = dynamic_cast<engine::Animate*>(roundOf(node));
    return frames ? frames->getAnimation()->getDelayPerUnit() : -1;
  }
  // Accepts null, so that a measure can pass on a lookup that found nothing and fail on the number
  // instead of crashing.
  static double duration(engine::FiniteTimeAction* action) { return action ? action->getDuration() : -1; }

  // Covers repeats as well as plain durations, since both end up in the length of the whole
  // action. A move of 1 s cut to 1000 repeats lasts 1000 s, a turn of 2 s there and back 2 * 2 *
  // 1000 = 4000 s, and a single move of 1e9 s lasts 3600 s.
  double firstSpriteDuration() { return sprites().empty() ? -1 : duration(firstAction(sprites().front())); }
  std::vector<engine::Sprite*> sprites() { return pictureSprites(); }
  // The moving background is measured on its first tile. A negative duration makes it travel left
  // and is cut to -3600, yet the action must last as long as the one travelling right.
  engine::Node* tile() { return host->getChildByTag(CustomAnimation::kTagFirstTile); }
  // The delay before a level's closing sound runs as an action on the animation layer itself, so
  // that case measures the layer and not a sprite.
  CustomAnimation* layer() { return animation.get(); }
  template <typename Kind>
  std::vector<Kind*> children() {
    return hostChildren<Kind>();
  }
  // The host's sprites that the list added (the picture and the tiles carry tags).
  std::vector<engine::Sprite*> addedHostSprites() {
    std::vector<engine::Sprite*> added;
    for (engine::Sprite* sprite : hostChildren<engine::Sprite>()) {
      // Strips of waves and clouds are added without a tag, which tells them apart from the
      // picture and the tiles in the same host.
      if (sprite->getTag() == engine::Node::kInvalidTag) added.push_back(sprite);
    }
    return added;
  }
};

// Counts one log line for each frame that was looked up and not found. Frames that exist leave no
// line, so a loop over 999 frames with two of them in the sheet gives 999 - 2 = 997.
double missingFrames(const std::string& stem) {
  return static_cast<double>(engine::LogCapture::count("no sprite frame " + stem));
}

// Builds a vehicle or house part entry. The duration is the time of one frame for a part with
// frames, but the time of a whole turn for a wheel. The end point is the same for all parts, as no
// case measures it.
ValueMap part(int frames, double secondsPerFrame) {
  return {{"endX", 40}, {"endY", 30}, {"animFrames", frames}, {"animDuration", secondsPerFrame}};
}

// Taken from the bounds themselves, while the warnings in the table spell out 3600. A change of
// the bound therefore needs the texts changed too.
constexpr double kMostSeconds = AnimationBounds::kSeconds.most;

TEST_P(AnimationBoundsTest, AnAbsurdValueIsCutToItsBoundWithAWarning) {
  const BoundCase& c = GetParam();
  // The category has to be set before the start, because it decides which code reads the list. An
  // empty one leaves the fixture's own level as it is.
  if (!c.levelsPlist.empty()) level->levelsPlist = c.levelsPlist;
  start(c.list);
  EXPECT_DOUBLE_EQ(c.measure(*this), c.expected);
  // These cases sit exactly on a bound, with 999 frames or 1000 repeats. They show that the bound
  // itself is still allowed and that nothing is logged for it.
  if (c.warning.empty()) {
    EXPECT_FALSE(engine::LogCapture::contains("cut to"));
  } else {
    EXPECT_TRUE(engine::LogCapture::contains(c.warning, "CustomAnimation")) << c.warning;
    const std::vector<engine::LogLine> lines = engine::LogCapture::lines();
    // The check above finds the text but says nothing about its level, so the lines are searched
    // again for one that has both the text and the level of a warning.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const engine::LogLine& line) {
      return line.level == engine::LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
    })) << "the cut is a warning";
  }
}

// The fixture's sheet holds the frames eye 01-02 and door 01-02: a count of 20,000 would look
// up 19,998 missing frames, the bound leaves 997.
INSTANTIATE_TEST_SUITE_P(
    Lists, AnimationBoundsTest,
    ::testing::Values(
        BoundCase{"SheetFrames",
                  "",
                  {{"eye", AnimationBoundsTest::spriteEntry({{"SpriteSheet", ValueMap{{"FramesCount", 20000},
                                                                                      {"Duration", 0.5}}}})}},
                  [](AnimationBoundsTest&) { return missingFrames("tsteye_"); },
                  997,
                  "the frames of eye: \"FramesCount\" 20000 cut to 999 frames"},
        BoundCase{"SheetFramesAtTheBound",
                  "",
                  {{"eye", AnimationBoundsTest::spriteEntry({{"SpriteSheet", ValueMap{{"FramesCount", 999},
                                                                                      {"Duration", 0.5}}}})}},
                  [](AnimationBoundsTest&) { return missingFrames("tsteye_"); },
                  997,
                  ""},
        BoundCase{"SheetSecondsPerFrame",
                  "",
                  {{"eye", AnimationBoundsTest::spriteEntry({{"SpriteSheet", ValueMap{{"FramesCount", 2},
                                                                                      {"Duration", 1e9}}}})}},
                  [](AnimationBoundsTest& t) { return t.secondsPerFrame(t.sprites().front()); },
                  kMostSeconds,
                  "the frames of eye: \"Duration\" 1000000000 cut to 3600 seconds"},
        BoundCase{"VehiclePartFrames",
                  "cars_levels.plist",
                  {{"door", part(20000, 0.5)}},
                  [](AnimationBoundsTest&) { return missingFrames("tstdoor_"); },
                  997,
                  "part door: \"animFrames\" 20000 cut to 999 frames"},
        BoundCase{"VehicleWheelTurn",
                  "cars_levels.plist",
                  {{"headwheel", part(1, 1e9)}},
                  [](AnimationBoundsTest& t) { return t.duration(t.roundOf(t.sprites().front())); },
                  kMostSeconds,
                  "part headwheel: \"animDuration\" 1000000000 cut to 3600 seconds"},
        BoundCase{"HousesPartSecondsPerFrame",
                  "houses_levels.plist",
                  {{"door", part(2, 1e9)}},
                  [](AnimationBoundsTest& t) { return t.secondsPerFrame(t.sprites().front()); },
                  kMostSeconds,
                  "part door: \"animDuration\" 1000000000 cut to 3600 seconds"},
        BoundCase{"SteamParticles",
                  "",
                  {{"Steam01cup", ValueMap{{"ZOrder", 1},
                                           {"InitPositionX", 30},
                                           {"InitPositionY", 40},
                                           {"EndSize", 50},
                                           {"TotalParticles", 2e9}}}},
                  [](AnimationBoundsTest& t) {
                    // Adds the emission rate to the particle count, so a cut that reached just one
                    // of them would show. The expected sum uses whole division: 5000 / 6 is 833,
                    // which makes 5833. Without an emitter the result is -1.
                    std::vector<engine::ParticleSmoke*> steam = t.children<engine::ParticleSmoke>();
                    return steam.empty() ? -1.0 : steam[0]->getTotalParticles() + steam[0]->getEmissionRate();
                  },
                  5000 + 5000 / 6,
                  "Steam01: \"TotalParticles\" 2000000000 cut to 5000 particles"},
        BoundCase{"MoveRepeats",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry(
                               {{"MoveA", AnimationBoundsTest::move(10, 0, 1, {{"RepeatCount", 2e9}})}})}},
                  [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
                  1000,
                  "a move: \"RepeatCount\" 2000000000 cut to 1000 repeats"},
        BoundCase{"MoveRepeatsAtTheBound",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry(
                               {{"MoveA", AnimationBoundsTest::move(10, 0, 1, {{"RepeatCount", 1000}})}})}},
                  [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
                  1000,
                  ""},
        BoundCase{
            "MoveSeconds",
            "",
            {{"lid", AnimationBoundsTest::spriteEntry({{"MoveA", AnimationBoundsTest::move(10, 0, 1e9)}})}},
            [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
            kMostSeconds,
            "a move: \"Duration\" 1000000000 cut to 3600 seconds"},
        BoundCase{"TurnThereAndBackRepeats",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry({{"RotateA", ValueMap{{"Angle", 90},
                                                                                  {"Duration", 2},
                                                                                  {"IsReverse", true},
                                                                                  {"RepeatCount", 2e9}}}})}},
                  [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
                  2 * 2 * 1000,
                  "a turn: \"RepeatCount\" 2000000000 cut to 1000 repeats"},
        BoundCase{"ScaleSeconds",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry({{"Scale", ValueMap{{"ScaleFactor", 2},
                                                                                {"Duration", 1e9}}}})}},
                  [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
                  kMostSeconds,
                  "a scale: \"Duration\" 1000000000 cut to 3600 seconds"},
        BoundCase{"FadeSeconds",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry({{"FadeTo", ValueMap{{"Opacity", 0},
                                                                                 {"Duration", 1e9}}}})}},
                  [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
                  kMostSeconds,
                  "a fade: \"Duration\" 1000000000 cut to 3600 seconds"},
        BoundCase{"WavesSeconds",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry({{"WavesEffect", ValueMap{{"Duration", 1e9},
                                                                                      {"WavesCount", 3},
                                                                                      {"Amplitude", 5}}}})}},
                  [](AnimationBoundsTest& t) {
                    // The waves effect runs on a grid node in the host and not on the sprite, so
                    // the action is looked up there.
                    std::vector<engine::NodeGrid*> grids = t.children<engine::NodeGrid>();
                    return grids.empty() ? -1.0 : t.duration(t.firstAction(grids[0]));
                  },
                  kMostSeconds,
                  "a waves effect: \"Duration\" 1000000000 cut to 3600 seconds"},
        BoundCase{
            "SequenceRepeats",
            "",
            {{"lid", AnimationBoundsTest::spriteEntry({{"SequenceStart", ""},
                                                       {"MoveA", AnimationBoundsTest::move(10, 0, 1)},
                                                       {"SequenceStop", ValueMap{{"RepeatCount", 2e9}}}},
                                                      {"SequenceStart", "MoveA", "SequenceStop"})}},
            [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
            1000,
            "a sequence: \"RepeatCount\" 2000000000 cut to 1000 repeats"},
        BoundCase{"DelayStep",
                  "",
                  {{"lid", AnimationBoundsTest::spriteEntry({{"Delay", 1e9}})}},
                  [](AnimationBoundsTest& t) { return t.firstSpriteDuration(); },
                  kMostSeconds,
                  "sprite lid: \"Delay\" 1000000000 cut to 3600 seconds"},
        BoundCase{"SoundDelay",
                  "",
                  {{"Sounds", ValueMap{{"Loop", ValueVector{}}, {"levelDone", 1e9}}}},
                  [](AnimationBoundsTest& t) { return t.duration(t.firstAction(t.layer())); },
                  kMostSeconds,
                  "Sounds: \"levelDone\" 1000000000 cut to 3600 seconds"},
        BoundCase{"BubblesDelay",
                  "",
                  {{"Bubbles01", ValueMap{{"InitPositionX", 100},
                                          {"InitPositionY", 50},
                                          {"PositionVarX", 20},
                                          {"PositionVarY", 10},
                                          {"Delay", 1e9}}}},
                  [](AnimationBoundsTest& t) {
                    // Returns early because front() on an empty list is undefined, which would
                    // hide the real failure behind a crash.
                    if (t.sprites().empty()) return -1.0;
                    // The delay is one part of a larger action, so the group is opened and its
                    // first member measured. Measuring the whole group would add the time of the
                    // rise to the wait.
                    auto* rise = dynamic_cast<engine::ActionGroup*>(t.firstAction(t.sprites().front()));
                    return rise ? t.duration(rise->getActionAt(0)) : -1.0;  // the first bubble's wait
                  },
                  kMostSeconds,
                  "Bubbles01: \"Delay\" 1000000000 cut to 3600 seconds"},
        // A tile travels its width in d seconds, then 100 rounds of 2 d: 201 d in all.
        BoundCase{"BackgroundSeconds",
                  "",
                  {{"MoveBackground", ValueMap{{"Duration", 2e9}}}},
                  [](AnimationBoundsTest& t) { return t.duration(t.firstAction(t.tile())); },
                  201 * kMostSeconds,
                  "MoveBackground: \"Duration\" 2000000000 cut to 3600 seconds"},
        BoundCase{"BackgroundSecondsTravellingLeft",
                  "",
                  {{"MoveBackground", ValueMap{{"Duration", -2e9}}}},
                  [](AnimationBoundsTest& t) { return t.duration(t.firstAction(t.tile())); },
                  201 * kMostSeconds,
                  "MoveBackground: \"Duration\" -2000000000 cut to -3600 seconds"},
        BoundCase{"WavesStripSeconds",
                  "",
                  {{"MoveWaves", ValueMap{{"Duration", 2e9}, {"PositionY", 160}}}},
                  [](AnimationBoundsTest& t) {
                    // The strip follows the same pattern as a background tile, one crossing and
                    // then 100 rounds of two: 3600 + 100 * 7200 = 723600 seconds after the cut.
                    std::vector<engine::Sprite*> strips = t.addedHostSprites();
                    return strips.empty() ? -1.0 : t.duration(t.firstAction(strips[0]));
                  },
                  201 * kMostSeconds,
                  "MoveWaves: \"Duration\" 2000000000 cut to 3600 seconds"},
        // The first cloud strip makes 100 crossings of d seconds.
        BoundCase{"CloudsSeconds",
                  "",
                  {{"MoveClouds", ValueMap{{"Duration", 2e9}}}},
                  [](AnimationBoundsTest& t) {
                    // The first strip has no extra crossing before its rounds, so the total is 100
                    // * 3600 = 360000 seconds and not 201 times the bound.
                    std::vector<engine::Sprite*> strips = t.addedHostSprites();
                    return strips.empty() ? -1.0 : t.duration(t.firstAction(strips[0]));
                  },
                  100 * kMostSeconds,
                  "MoveClouds: \"Duration\" 2000000000 cut to 3600 seconds"}),
    shelltest::CaseName());

}  // namespace
