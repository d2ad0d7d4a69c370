/*
 * Checks that one seed fixes both of the engine's random sequences, and that they match the C
 * library's lrand48 and rand for that seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"

namespace {

struct Draws {
  std::vector<long> lrand48;
  std::vector<int> rand;
  bool operator==(const Draws&) const = default;
};

// Alternates the two sequences, so a test also sees that one does not disturb the other.
Draws drawBoth(int count) {
  Draws draws;
  for (int i = 0; i < count; ++i) {
    draws.lrand48.push_back(engine::random());
    draws.rand.push_back(engine::standardRandom());
  }
  return draws;
}

}  // namespace

TEST(Random, OneSeedFixesBothSequences) {
  engine::seedRandom(2024);
  const Draws first = drawBoth(8);
  // The draws are thrown away; they show that the second seedRandom(2024) rewinds both sequences
  // from wherever they stand.
  drawBoth(3);  // the sequences move on
  engine::seedRandom(2024);
  EXPECT_EQ(drawBoth(8), first);

  engine::seedRandom(2025);
  const Draws other = drawBoth(8);
  EXPECT_NE(other.lrand48, first.lrand48);
  EXPECT_NE(other.rand, first.rand);
}

TEST(Random, EachSequenceIsTheStandardOne) {
  // The expected draws are stored before seedRandom(77) runs, so the comparison holds even if the
  // engine draws from the same C library state.
  srand48(77);
  std::srand(77);
  std::vector<long> lrand48Draws;
  std::vector<int> randDraws;
  for (int i = 0; i < 5; ++i) lrand48Draws.push_back(lrand48());
  for (int i = 0; i < 5; ++i) randDraws.push_back(std::rand());

  engine::seedRandom(77);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::random(), lrand48Draws[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(engine::standardRandom(), randDraws[i]) << i;
}
