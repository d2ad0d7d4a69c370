#pragma once

namespace engine {

// The device's sensors as the game switches them: the platform samples the accelerometer only
// while it is enabled, every `interval` seconds.
class Device {
 public:
  static void setAccelerometerEnabled(bool enabled);
  static bool isAccelerometerEnabled();
  // Seconds between samples; values not above zero are ignored with a log line.
  static void setAccelerometerInterval(float interval);
  static float getAccelerometerInterval();
  static void resetForTesting();
};

}  // namespace engine
