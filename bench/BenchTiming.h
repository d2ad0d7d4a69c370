#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// The two measures every benchmark here reports its frames and taps by.

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The middle value (the upper one of an even count); 0 for none. A frame that another process
// interrupted pulls a mean up; the median holds on a shared machine.
inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}
