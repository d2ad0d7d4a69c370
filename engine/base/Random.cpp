/*
 * Draws numbers from the C library's generators. lrand48 and drand48 share one state, so a float
 * draw also moves the integer sequence on.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

long random() {
  return lrand48();
}

int standardRandom() {
  return std::rand();
}

void seedRandom(long seed) {
  srand48(seed);
  std::srand(static_cast<unsigned>(seed));
}

std::size_t randomIndex(std::size_t count) {
  if (count == 0) return 0;
  return static_cast<std::size_t>(lrand48()) % count;
}

float random01() {
  return static_cast<float>(drand48());
}

float randomMinus1To1() {
  // Stretches [0, 1) to [-1, 1): 0.75 becomes 0.5.
  return static_cast<float>(drand48() * 2.0 - 1.0);
}

}  // namespace engine
