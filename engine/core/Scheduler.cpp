/*
 * Keeps timers and per-frame updates grouped by target and runs them from `update`, updates before
 * timers. Cancelling only sets flags; `compact` later erases what is flagged, and it does nothing
 * while a frame is running, so callbacks can schedule and unschedule without shifting the vectors
 * being walked. `byTarget_` finds a target's current entry, while `targets_` keeps the order and
 * may still hold detached entries until the frame ends.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Guarded.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Lets a timer fire when float steps add up to a hair under its interval (60 x 1/60 s vs 1 s).
constexpr double kDueTolerance = 1e-6;
// Negative, infinite or not-a-number times count as 0.
float nonNegativeSeconds(float seconds, const char* what, const std::string& key) {
  // NaN fails the first test and infinity the second, so both reach the warning.
  if (seconds >= 0 && std::isfinite(seconds)) return seconds;
  warnf("Scheduler", "timer '%s': %s %g counted as 0", key.c_str(), what, seconds);
  return 0;
}

}  // namespace

struct Scheduler::Timer {
  std::string key;
  Callback callback;
  float interval = 0;
  unsigned repeat = kRepeatForever;
  float delay = 0;
  bool delayPending = false;
  double elapsed = 0;    // towards the next fire
  double sinceFire = 0;  // handed to the callback
  // Counts the first fire too, so a timer with `repeat` 0 fires once.
  unsigned fired = 0;
  bool cancelled = false;
  std::uint64_t bornInFrame = 0;
};

// The pause flag sits here because the target's update and its timers share it. A detached entry
// has already left `byTarget_`, so scheduling the same pointer again in that frame builds a fresh
// entry.
struct Scheduler::TargetEntry {
  void* target = nullptr;
  bool paused = false;
  bool detached = false;  // every callback removed; dropped at the next compaction
  std::vector<std::shared_ptr<Timer>> timers;
  // Cleared or replaced whenever that update is cancelled, before `compact` can free it.
  UpdateEntry* update = nullptr;  // owned by updates_
};

struct Scheduler::UpdateEntry {
  std::shared_ptr<TargetEntry> owner;
  int priority = 0;
  Callback callback;
  bool cancelled = false;
  std::uint64_t bornInFrame = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

Scheduler::TargetEntry* Scheduler::findTarget(const void* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second.get();
}

// `paused` is used only for a new entry; an existing one keeps its current state.
Scheduler::TargetEntry& Scheduler::targetEntry(void* target, bool paused) {
  if (TargetEntry* existing = findTarget(target)) return *existing;
  auto entry = std::make_shared<TargetEntry>();
  entry->target = target;
  entry->paused = paused;
  targets_.push_back(entry);
  byTarget_[target] = entry;
  return *entry;
}

Scheduler::Timer* Scheduler::findTimer(const TargetEntry& entry, const std::string& key) const {
  for (const auto& timer : entry.timers) {
    // Cancelled timers can linger until `compact`, so they are skipped here to let their key be
    // used again at once.
    if (!timer->cancelled && timer->key == key) return timer.get();
  }
  return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
  if (!callback || !target) {
    warnf("Scheduler", "schedule '%s' ignored: no callback or no target", key.c_str());
    return;
  }
  interval = nonNegativeSeconds(interval, "interval", key);
  delay = nonNegativeSeconds(delay, "delay", key);
  TargetEntry& entry = targetEntry(target, paused);
  if (Timer* existing = findTimer(entry, key)) {
    // The new callback, repeat count and delay are discarded, and elapsed time is kept: with no
    // delay pending, a timer 3 s into a 5 s interval that is changed to 2 s fires on the next
    // unpaused frame.
    existing->interval = interval;
    return;
  }
  auto timer = std::make_shared<Timer>();
  timer->key = key;
  timer->callback = std::move(callback);
  timer->interval = interval;
  timer->repeat = repeat;
  timer->delay = delay;
  timer->delayPending = delay > 0;
  // Between frames this is the number of the last frame, and `update` increments it first, so the
  // timer counts from the next frame. During a frame it equals the current number and `runTimers`
  // skips the timer.
  timer->bornInFrame = updateSerial_;
  entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
  TargetEntry* entry = findTarget(target);
  if (!entry) return;
  if (Timer* timer = findTimer(*entry, key)) timer->cancelled = true;
  compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  TargetEntry* entry = findTarget(target);
  return entry && findTimer(*entry, key);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
  if (!callback || !target) {
    warn("Scheduler", "scheduleUpdate ignored: no callback or no target");
    return;
  }
  TargetEntry& entry = targetEntry(target, paused);
  if (entry.update) entry.update->cancelled = true;
  auto update = std::make_shared<UpdateEntry>();
  update->owner = byTarget_[target];
  update->priority = priority;
  update->callback = std::move(callback);
  update->bornInFrame = updateSerial_;
  // Set before `compact`, which would otherwise drop a target that has no timers and no update.
  entry.update = update.get();
  updates_.push_back(std::move(update));
  compact();
}

void Scheduler::unscheduleUpdate(void* target) {
  TargetEntry* entry = findTarget(target);
  if (!entry || !entry->update) return;
  entry->update->cancelled = true;
  entry->update = nullptr;
  compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
  TargetEntry* entry = findTarget(target);
  return entry && entry->update;
}

void Scheduler::unscheduleAllForTarget(void* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  TargetEntry& entry = *it->second;
  for (auto& timer : entry.timers) timer->cancelled = true;
  if (entry.update) entry.update->cancelled = true;
  entry.update = nullptr;
  entry.detached = true;
  // `entry` stays valid after this erase because `targets_` still shares ownership until
  // `compact`.
  byTarget_.erase(it);
  compact();
}

// Each pass removes the first map entry, which is what ends the loop.
void Scheduler::unscheduleAll() {
  while (!byTarget_.empty()) unscheduleAllForTarget(const_cast<void*>(byTarget_.begin()->first));
}

// Without an entry for the target nothing is remembered; a later `schedule` takes its own `paused`
// argument.
void Scheduler::pauseTarget(void* target) {
  if (TargetEntry* entry = findTarget(target)) entry->paused = true;
}

void Scheduler::resumeTarget(void* target) {
  if (TargetEntry* entry = findTarget(target)) entry->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
  TargetEntry* entry = findTarget(target);
  return entry && entry->paused;
}

void Scheduler::update(float dt) {
  ++updateSerial_;
  updating_ = true;
  runUpdates(dt);
  runTimers(dt);
  updating_ = false;
  compact();
}

void Scheduler::runUpdates(float dt) {
  // Entries scheduled during the loop are appended (and held back), so indices stay valid.
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    // The copy keeps the entry alive and reachable if the callback appends to `updates_` and the
    // vector reallocates.
    std::shared_ptr<UpdateEntry> update = updates_[i];
    if (update->cancelled || update->bornInFrame == updateSerial_) continue;
    // Tested just before each call, so an update that pauses or clears another target also stops
    // that target's later update in this frame.
    if (update->owner->paused || update->owner->detached) continue;
    callGuarded("Scheduler", "per-frame update", [&] { update->callback(dt); });
  }
}

void Scheduler::runTimers(float dt) {
  for (std::size_t t = 0; t < targets_.size(); ++t) {
    std::shared_ptr<TargetEntry> entry = targets_[t];
    for (std::size_t i = 0; i < entry->timers.size(); ++i) {
      if (entry->paused || entry->detached) break;  // a callback paused or cleared its own target
      std::shared_ptr<Timer> timer = entry->timers[i];
      if (timer->cancelled || timer->bornInFrame == updateSerial_) continue;
      fire(*timer, dt);
    }
  }
}

// Adds the frame time and fires at most once. With interval 1 and no delay, a first frame of 2.5 s
// makes one call that receives 2.5 and carries 0.5 towards the next fire, which is why `elapsed`
// and `sinceFire` are separate.
void Scheduler::fire(Timer& timer, float dt) {
  timer.elapsed += dt;
  timer.sinceFire += dt;
  // The delay replaces the first interval and is not added to it: delay 5 with interval 2 is due
  // at 5 s, then 7 s.
  double due = timer.delayPending ? timer.delay : timer.interval;
  if (timer.elapsed + kDueTolerance < due) return;

  // One fire per frame: a long frame leaves at most a part of an interval towards the next one.
  timer.elapsed = timer.interval > 0 ? std::fmod(std::max(timer.elapsed - due, 0.0), timer.interval) : 0;
  timer.delayPending = false;
  float passed = static_cast<float>(timer.sinceFire);
  timer.sinceFire = 0;
  // With `repeat` 2 the count reaches 3 on the third fire, and that fire is the last.
  ++timer.fired;
  // Retired before the call, so the callback may schedule the same key afresh.
  if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) timer.cancelled = true;
  callGuarded("Scheduler", "timer", [&] { timer.callback(passed); });
}

void Scheduler::compact() {
  if (updating_) return;
  std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& u) { return u->cancelled; });
  // New updates are appended, so a stable sort puts them behind older ones of equal priority.
  std::stable_sort(updates_.begin(), updates_.end(),
                   [](const auto& a, const auto& b) { return a->priority < b->priority; });
  for (auto& entry : targets_) {
    std::erase_if(entry->timers, [](const std::shared_ptr<Timer>& timer) { return timer->cancelled; });
  }
  std::erase_if(targets_, [this](const std::shared_ptr<TargetEntry>& entry) {
    // Returns before the map erase below: the same pointer may have been scheduled again since,
    // and erasing by key would lose its new entry.
    if (entry->detached) return true;
    // A target with nothing left is forgotten together with its pause state.
    if (!entry->timers.empty() || entry->update) return false;
    byTarget_.erase(entry->target);
    return true;
  });
}

}  // namespace engine
