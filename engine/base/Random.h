#pragma once

#include <cstddef>

namespace engine {

// The game's one random sequence (lrand48's). Every draw goes through here so that seeding with
// `seedRandom` (srand48) fixes all later choices, including "random element of an array".
long random();                      // 0 .. 2^31 - 1
void seedRandom(long seed);
// A uniform index in 0 .. count - 1 (0 when count is 0).
std::size_t randomIndex(std::size_t count);
// A float in [0, 1).
float random01();
// A float in [-1, 1), for particle variances.
float randomMinus1To1();

}  // namespace engine
