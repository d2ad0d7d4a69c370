/*
 * Drives the scheduler through the director's main loop and checks when its timers and per-frame
 * updates run. Callbacks are registered under a target address, timers also under a key, and they
 * count fires or append to a string that the test compares after a known number of frames. The
 * cases cover timing, changes made from inside a callback, order within a frame, pausing and
 * unusable input. Expected frame numbers rest on 60 frames to the second.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using engine::Node;
using engine::RefPtr;
using engine::Scheduler;

namespace {

class SchedulerTest : public testsupport::EngineTest {
 protected:
  Scheduler& scheduler() { return *director().getScheduler(); }
  // Runs `frames` frames and returns the (1-based) frames in which `fires` grew.
  std::vector<int> framesWithFires(int frames, const int& fires) {
    std::vector<int> result;
    for (int frame = 1; frame <= frames; ++frame) {
      // Only growth is noted, so several fires within one frame would still give a single entry;
      // tests that care about that compare the counter itself.
      int before = fires;
      director().mainLoop(kFrame);
      if (fires != before) result.push_back(frame);
    }
    return result;
  }
  int target_ = 0;  // any address serves as a target
};

// One timer and the frames it fires in. `repeat` counts the fires after the first, so 0 means once
// and 2 means three times. `frames` runs past the last expected fire of a limited timer, which
// also shows that it stops.
struct TimerCase {
  const char* name;
  float interval;
  unsigned repeat;
  float delay;
  int frames;
  std::vector<int> expectedFrames;
};

class TimerTimetable : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTimetable, FiresInTheExpectedFrames) {
  const TimerCase& c = GetParam();
  int fires = 0;
  scheduler().schedule([&](float) { ++fires; }, &target_, c.interval, c.repeat, c.delay, false, "t");
  EXPECT_EQ(framesWithFires(c.frames, fires), c.expectedFrames);
}

// At 60 frames a second an interval of 0.5 is 30 frames, so repeat 2 fires in 30, 60 and 90. A
// delay replaces the first interval instead of adding to it: delay 0.5 with interval 1 fires in
// frame 30, then 60 frames later in 90.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTimetable,
    ::testing::Values(TimerCase{"EveryFrame", 0, Scheduler::kRepeatForever, 0, 4, {1, 2, 3, 4}},
                      TimerCase{"EverySecond", 1, Scheduler::kRepeatForever, 0, 180, {60, 120, 180}},
                      TimerCase{"RepeatTwiceMeansThreeFires", 0.5f, 2, 0, 240, {30, 60, 90}},
                      TimerCase{"DelayThenInterval", 1, 1, 0.5f, 240, {30, 90}},
                      TimerCase{"OnceAfterDelay", 0, 0, 0.25f, 60, {15}},
                      TimerCase{"OnceNextFrame", 0, 0, 0, 5, {1}},
                      // Shorter than a frame: still one fire per frame.
                      TimerCase{"IntervalBelowAFrame", 0.001f, Scheduler::kRepeatForever, 0, 3, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ALongFrameFiresATimerOnlyOnceAndLeavesNoBacklog) {
  int fires = 0;
  scheduler().schedule([&](float) { ++fires; }, &target_, 0.1f, Scheduler::kRepeatForever, 0, false, "t");
  // 0.45 holds four whole intervals of 0.1, yet they give one fire. The 0.05 beyond them plus one
  // frame of about 0.017 stays under 0.1, so the next frame must be silent.
  director().mainLoop(0.45f);
  EXPECT_EQ(fires, 1);
  director().mainLoop(kFrame);
  EXPECT_EQ(fires, 1);  // what is left of the long frame is less than one interval
}

TEST_F(SchedulerTest, CallbackReceivesTheTimeSinceItLastFired) {
  std::vector<float> received;
  // Repeat 1 gives two fires, in frames 30 and 60. Each receives the time gathered over its 30
  // frames, not the length of the single frame it fired in.
  scheduler().schedule([&](float dt) { received.push_back(dt); }, &target_, 0.5f, 1, 0, false, "t");
  runFrames(60);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_NEAR(received[0], 0.5f, 1e-4);
  EXPECT_NEAR(received[1], 0.5f, 1e-4);
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallbackStopsIt) {
  int fires = 0;
  scheduler().schedule(
      [&](float) {
        ++fires;
        // Removes the timer while the scheduler is still running it, so the entry has to stay
        // usable until the callback returns.
        scheduler().unschedule("t", &target_);
      },
      &target_, 0, Scheduler::kRepeatForever, 0, false, "t");
  runFrames(5);
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(scheduler().isScheduled("t", &target_));
}

TEST_F(SchedulerTest, AOnceTimerCanScheduleItsOwnKeyAgain) {
  int fires = 0;
  // Spelled out as std::function because the lambda refers to itself by name, which `auto` would
  // not allow.
  std::function<void(float)> again = [&](float) {
    ++fires;
    // The key is taken again while its last fire is still running. This must start a new timer,
    // not be lost when the finished one is removed.
    scheduler().schedule(again, &target_, 0, 0, 0.1f, false, "again");
  };
  scheduler().schedule(again, &target_, 0, 0, 0.1f, false, "again");
  runFor(1);
  // A delay of 0.1 is 6 frames, which makes 10 fires in 60 frames at best. The bound of 8 leaves
  // room for rounding: at 7 frames a round there are still 8 fires.
  EXPECT_GE(fires, 8);
  EXPECT_TRUE(scheduler().isScheduled("again", &target_));
}

TEST_F(SchedulerTest, UnschedulingEverythingOfATargetFromItsOwnCallbackIsSafe) {
  int first = 0, second = 0;
  scheduler().schedule(
      [&](float) {
        ++first;
        // Drops the running timer, the one waiting behind it in the same frame and the target's
        // update together. `second` stays 0 because its turn in the first frame comes after this
        // call.
        scheduler().unscheduleAllForTarget(&target_);
      },
      &target_, 0, Scheduler::kRepeatForever, 0, false, "first");
  scheduler().schedule([&](float) { ++second; }, &target_, 0, Scheduler::kRepeatForever, 0, false, "second");
  scheduler().scheduleUpdate(&target_, 0, false, [&](float) {});
  runFrames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(scheduler().isUpdateScheduled(&target_));
}

TEST_F(SchedulerTest, ACallbackScheduledDuringAFrameFirstRunsInTheNextFrame) {
  int late = 0;
  scheduler().schedule(
      [&](float) { scheduler().schedule([&](float) { ++late; }, &target_, 0, 0, 0, false, "late"); },
      &target_, 0, 0, 0, false, "early");
  director().mainLoop(kFrame);
  EXPECT_EQ(late, 0);
  director().mainLoop(kFrame);
  EXPECT_EQ(late, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInTheOrderScheduled) {
  int a = 0, b = 0, c = 0, d = 0;
  std::string order;
  // The four locals serve only as distinct target addresses. Lower numbers run first: b at -1, d
  // at 0, then a and c, which share 5 and keep the order they were scheduled in.
  scheduler().scheduleUpdate(&a, 5, false, [&](float) { order += "a"; });
  scheduler().scheduleUpdate(&b, -1, false, [&](float) { order += "b"; });
  scheduler().scheduleUpdate(&c, 5, false, [&](float) { order += "c"; });
  scheduler().scheduleUpdate(&d, 0, false, [&](float) { order += "d"; });
  director().mainLoop(kFrame);
  EXPECT_EQ(order, "bdac");
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimers) {
  std::string order;
  // The timer is scheduled first on purpose, so the expected order cannot come from the order of
  // scheduling.
  scheduler().schedule([&](float) { order += "timer "; }, &target_, 0, 0, 0, false, "t");
  scheduler().scheduleUpdate(&target_, 0, false, [&](float) { order += "update "; });
  director().mainLoop(kFrame);
  EXPECT_EQ(order, "update timer ");
}

TEST_F(SchedulerTest, PausedTargetHoldsItsCallbacksAndItsTimeStandsStill) {
  int fires = 0, updates = 0;
  scheduler().schedule([&](float) { ++fires; }, &target_, 1, Scheduler::kRepeatForever, 0, false, "t");
  scheduler().scheduleUpdate(&target_, 0, false, [&](float) { ++updates; });
  // Half a second is 30 updates and half of the timer's interval. The 2 seconds spent paused add
  // nothing, so the timer needs just the 0.5 after the resume to reach 1.
  runFor(0.5f);
  scheduler().pauseTarget(&target_);
  EXPECT_TRUE(scheduler().isTargetPaused(&target_));
  runFor(2);
  EXPECT_EQ(fires, 0);
  EXPECT_EQ(updates, 30);
  scheduler().resumeTarget(&target_);
  runFor(0.5f);
  EXPECT_EQ(fires, 1);
}

TEST_F(SchedulerTest, SchedulingAnExistingKeyAgainChangesOnlyItsInterval) {
  int first = 0, second = 0;
  scheduler().schedule([&](float) { ++first; }, &target_, 1, Scheduler::kRepeatForever, 0, false, "t");
  // The key is already taken, so the first callback stays and only its interval becomes 0.5. It
  // fires twice in one second, and the new callback is dropped.
  scheduler().schedule([&](float) { ++second; }, &target_, 0.5f, Scheduler::kRepeatForever, 0, false, "t");
  runFor(1);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTest, TimerKeyedToOneNodeRunsCodeOfAnother) {
  RefPtr<Node> holder = Node::create();
  int fires = 0;
  // The node is only the key here. The callback touches nothing but `fires`, which outlives the
  // node.
  scheduler().schedule([&](float) { ++fires; }, holder.get(), 0, Scheduler::kRepeatForever, 0, false, "work");
  runFrames(2);
  EXPECT_EQ(fires, 2);
  holder = nullptr;  // a node takes its timers with it
  runFrames(2);
  EXPECT_EQ(fires, 2);
}

TEST_F(SchedulerTest, MissingCallbackOrTargetIsLoggedAndIgnored) {
  scheduler().schedule(nullptr, &target_, 0, 0, 0, false, "t");
  scheduler().schedule([](float) {}, nullptr, 0, 0, 0, false, "t");
  EXPECT_FALSE(scheduler().isScheduled("t", &target_));
  EXPECT_EQ(engine::LogCapture::count("ignored", "Scheduler"), 2u);
}

}  // namespace

namespace {

TEST_F(SchedulerTest, NonsenseTimesCountAsZero) {
  int fires = 0;
  // The NaN interval and the delay of -3 are each logged and taken as 0. With repeat 0 that leaves
  // one fire in the first of the three frames.
  scheduler().schedule([&](float) { ++fires; }, &target_, std::nanf(""), 0, -3, false, "t");
  runFrames(3);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(engine::LogCapture::count("counted as 0", "Scheduler"), 2u);
}

}  // namespace
