/*
 * Tells the time from the system, or from a fixed instant while one is set. Both readers go
 * through timeOfDay, so they follow the same source.
 */
#include "engine/base/Clock.h"

#include <sys/time.h>

#include <cmath>

namespace engine {

namespace {
std::optional<double> fixedMicroseconds;  // total microseconds since the epoch while set
}

std::int64_t Clock::unixSeconds() {
  return timeOfDay().seconds;
}

TimeOfDay Clock::timeOfDay() {
  if (fixedMicroseconds) {
    // Advancing can leave a fraction of a microsecond, dropped only here so that small steps still
    // add up.
    auto total = static_cast<std::int64_t>(std::floor(*fixedMicroseconds));
    return {total / 1000000, total % 1000000};
  }
  timeval now{};
  gettimeofday(&now, nullptr);
  return {now.tv_sec, now.tv_usec};
}

void Clock::set(std::int64_t seconds, std::int64_t microseconds) {
  fixedMicroseconds = static_cast<double>(seconds) * 1e6 + static_cast<double>(microseconds);
}

void Clock::advance(double seconds) {
  // Zero, negative and NaN steps are ignored.
  if (fixedMicroseconds && seconds > 0) *fixedMicroseconds += seconds * 1e6;
}

void Clock::useSystem() {
  fixedMicroseconds.reset();
}

bool Clock::isSet() {
  return fixedMicroseconds.has_value();
}

}  // namespace engine
