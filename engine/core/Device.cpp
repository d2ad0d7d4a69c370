/*
 * Keeps the accelerometer switch and sampling interval in one function-local static shared by the
 * setters and getters; this code only records the settings and does not sample.
 */
#include "engine/core/Device.h"

#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr float kDefaultInterval = 1.0f / 60;

struct AccelerometerState {
  bool enabled = false;
  float interval = kDefaultInterval;
};

AccelerometerState& accelerometer() {
  static AccelerometerState state;
  return state;
}
}  // namespace

void Device::setAccelerometerEnabled(bool enabled) {
  accelerometer().enabled = enabled;
}

bool Device::isAccelerometerEnabled() {
  return accelerometer().enabled;
}

void Device::setAccelerometerInterval(float interval) {
  // Written as a negated test so that NaN is rejected too; the earlier interval stays in force.
  if (!(interval > 0) || !std::isfinite(interval)) {
    warnf("Device", "accelerometer interval %g ignored", interval);
    return;
  }
  accelerometer().interval = interval;
}

float Device::getAccelerometerInterval() {
  return accelerometer().interval;
}

void Device::resetForTesting() {
  accelerometer() = AccelerometerState{};
}

}  // namespace engine
