#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The one way a worker thread hands work back to the main thread (HTTP completions, decoded
// textures). Any thread may `post`; the Director `drain`s it at the start of every frame, on the
// main thread, running the tasks in the order they were posted.
class MainThreadQueue {
 public:
  static MainThreadQueue& instance();

  void post(std::function<void()> task);
  // Runs every task posted before the call; tasks posted while draining wait for the next drain.
  void drain();
  std::size_t pending() const;
  // Drops queued tasks without running them (engine shutdown in tests).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
};

}  // namespace engine
