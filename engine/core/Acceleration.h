#pragma once

namespace engine {

// One accelerometer sample: acceleration along the device axes in g, and when it was taken (s).
struct Acceleration {
  double x = 0;
  double y = 0;
  double z = 0;
  double timestamp = 0;
};

}  // namespace engine
