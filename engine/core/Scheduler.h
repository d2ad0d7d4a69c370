#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Runs per-frame updates and timers. There is one instance (Services::scheduler); the Director calls
// `update(dt)` once per frame; nodes reach it through `scheduleUpdate`, `schedule`, `scheduleOnce`
// and `pause`.
//
//   scheduler->schedule([](float) { spawnBubble(); }, bubbles, 2.0f, Scheduler::kRepeatForever, 0,
//                       false, "spawn");
//   scheduler->unschedule("spawn", bubbles);
//
// Every callback belongs to a target (any pointer, usually a node) and timers are keyed by a string
// per target, so a timer can live on one node while its code lives elsewhere. Pausing a target
// holds all its callbacks. Per frame: first the per-frame updates by priority (lower first, then in
// the order scheduled), then the timers, target by target in the order the targets were first
// scheduled. A timer fires at most once per frame and receives the time since it last fired (or
// since it was scheduled); it is due when that time reaches its interval (within a microsecond, so
// sixty 1/60 s frames make one second). A callback scheduled during `update` first runs next
// frame. Unscheduling, also from inside the callback itself, takes effect at once.
class Scheduler {
 public:
  using Callback = std::function<void(float)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- Timers -----------------------------------------------------------------------------
  // Fires every `interval` s (0 = every frame), `repeat` more times after the first fire, the first
  // fire `delay` s after scheduling (or one interval when `delay` is 0). `paused` applies when the
  // target has nothing scheduled yet. Scheduling an existing key again only changes its interval.
  // A negative or non-finite interval or delay counts as 0 (with a log line).
  void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                const std::string& key);
  void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
  }
  void unschedule(const std::string& key, void* target);
  bool isScheduled(const std::string& key, const void* target) const;

  // --- Per-frame updates --------------------------------------------------------------------
  // One per target; scheduling again replaces the callback and priority.
  void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
  void unscheduleUpdate(void* target);
  bool isUpdateScheduled(const void* target) const;

  // --- Targets ----------------------------------------------------------------------------
  void unscheduleAllForTarget(void* target);
  void unscheduleAll();
  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(const void* target) const;

  // Runs everything due in this frame of `dt` seconds.
  void update(float dt);

 private:
  struct Timer;
  struct UpdateEntry;
  struct TargetEntry;

  TargetEntry* findTarget(const void* target) const;
  TargetEntry& targetEntry(void* target, bool paused);
  Timer* findTimer(const TargetEntry& entry, const std::string& key) const;
  void runUpdates(float dt);
  void runTimers(float dt);
  void fire(Timer& timer, float dt);
  void compact();

  std::vector<std::shared_ptr<UpdateEntry>> updates_;  // sorted by priority, then order scheduled
  std::vector<std::shared_ptr<TargetEntry>> targets_;  // in the order first scheduled
  std::unordered_map<const void*, std::shared_ptr<TargetEntry>> byTarget_;
  bool updating_ = false;
  std::uint64_t updateSerial_ = 0;  // numbers the frames, to hold back callbacks scheduled during one
};

}  // namespace engine
