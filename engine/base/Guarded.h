#pragma once

#include <exception>
#include <utility>

namespace engine {

// The engine's loop calls game code (timers, per-frame updates, actions, touch and accelerometer
// handlers, main-thread tasks) through `callGuarded`. An exception that code throws ends there with
// one log line under `tag`, so the loop's own state (the scheduler's and the action manager's
// stepping) is always wound up and the rest of the frame runs. Returns whether the call returned.
//
//   callGuarded("Scheduler", "timer", [&] { timer.callback(dt); });
void logEscapedException(const char* tag, const char* what, std::exception_ptr error) noexcept;

template <typename Call>
bool callGuarded(const char* tag, const char* what, Call&& call) {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (...) {
    logEscapedException(tag, what, std::current_exception());
    return false;
  }
}

}  // namespace engine
