#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// Wall-clock time for the game: Unix seconds and the time of day with microseconds.
// Tests set it to a fixed instant and move it by hand; `advance` also moves a set clock, so the
// virtual frame clock can carry it along.
struct TimeOfDay {
  std::int64_t seconds = 0;
  std::int64_t microseconds = 0;
};

class Clock {
 public:
  static std::int64_t unixSeconds();
  static TimeOfDay timeOfDay();

  // Freeze the clock at this instant (tests, scripted runs).
  static void set(std::int64_t seconds, std::int64_t microseconds = 0);
  // Move a set clock forward; does nothing while the system clock is used.
  static void advance(double seconds);
  // Back to the system clock.
  static void useSystem();
  static bool isSet();
};

}  // namespace engine
