// Runs every fuzz entry point over the seed inputs, so the targets stay buildable and the seeds
// (including inputs that once found faults) keep passing in the ordinary test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void runSeeds(const char* folder, int (*target)(const std::uint8_t*, std::size_t)) {
  std::filesystem::path seeds = std::filesystem::path(MOSSBERRY_SOURCE_DIR) / "tests/fuzz/seeds" / folder;
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().string());
    std::vector<std::uint8_t> bytes = readFile(entry.path());
    EXPECT_EQ(target(bytes.data(), bytes.size()), 0);
    ++count;
  }
  EXPECT_GT(count, 0u);
}

TEST(FuzzSeeds, ImageTargetHandlesEverySeed) {
  runSeeds("image", fuzzImage);
}

TEST(FuzzSeeds, SheetTargetHandlesEverySeed) {
  runSeeds("sheet", fuzzSheet);
}

TEST(FuzzSeeds, PlistTargetHandlesEverySeed) {
  runSeeds("plist", fuzzPlist);
}

TEST(FuzzSeeds, TextTargetHandlesEverySeed) {
  runSeeds("text", fuzzText);
}

TEST(FuzzSeeds, LevelTargetHandlesEverySeed) {
  runSeeds("level", fuzzLevel);
}

TEST(FuzzSeeds, EditionTargetHandlesEverySeed) {
  runSeeds("edition", fuzzEdition);
}

TEST(FuzzSeeds, AdListTargetHandlesEverySeed) {
  runSeeds("adlist", fuzzAdList);
}

}  // namespace
