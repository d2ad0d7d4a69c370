/*
 * Collects tasks under a mutex and runs them in batches on the thread that calls `drain`.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/base/Guarded.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    // The lock covers only the swap. The mutex is not recursive, so a task that posts while the
    // lock was held would deadlock; its new task lands in the emptied `tasks_` instead.
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) callGuarded("MainThreadQueue", "main-thread task", task);
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void MainThreadQueue::clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
  }
  // Destroyed outside the lock: a task's captures may post again from their destructors.
}

}  // namespace engine
