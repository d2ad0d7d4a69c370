#pragma once

#include <cstddef>

namespace engine {

// The game's random sequences. Most draws use lrand48's sequence; a few follow the standard `rand`
// sequence instead. Every draw goes through here so that one `seedRandom` call (srand48 and srand
// with the same seed) fixes all later choices of both, including "random element of an array".
long random();         // lrand48: 0 .. 2^31 - 1
int standardRandom();  // rand: 0 .. RAND_MAX
void seedRandom(long seed);
// A uniform index in 0 .. count - 1 (0 when count is 0).
std::size_t randomIndex(std::size_t count);
// A float in [0, 1).
float random01();
// A float in [-1, 1), for particle variances.
float randomMinus1To1();

}  // namespace engine
