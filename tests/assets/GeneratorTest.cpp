// The generator writes the same pack, byte for byte, every time it runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

int runGenerator(const fs::path& output) {
  std::string command =
      std::string("'") + MOSSBERRY_ASSET_GENERATOR + "' '" + output.string() + "' >/dev/null";
  return std::system(command.c_str());
}

// Every file below `root` by its path from there, with its bytes.
std::map<std::string, std::string> contents(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    out[fs::relative(entry.path(), root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// The build's own pack is the first run of this generator; one more run must match it byte for byte.
TEST(AssetGenerator, TwoRunsWriteTheSameFilesWithTheSameBytes) {
  testsupport::TemporaryFolder folder;
  ASSERT_EQ(runGenerator(folder / "second"), 0);
  std::map<std::string, std::string> a = contents(MOSSBERRY_ASSETS_DIR), b = contents(folder / "second");
  ASSERT_GT(a.size(), 100u);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [path, bytes] : a) {
    ASSERT_TRUE(b.count(path)) << path;
    EXPECT_TRUE(bytes == b.at(path)) << path << " differs between the runs";
  }
  EXPECT_FALSE(fs::exists(folder / "second.partial")) << "a finished run leaves no half-written pack";
}

TEST(AssetGenerator, ReplacesAnOlderPackWholly) {
  testsupport::TemporaryFolder folder;
  folder.write("pack/stale.png", "left over from an older pack");
  ASSERT_EQ(runGenerator(folder / "pack"), 0);
  EXPECT_FALSE(fs::exists(folder / "pack/stale.png"));
  EXPECT_TRUE(fs::exists(folder / "pack/menu.plist"));
}

TEST(AssetGenerator, WithoutAnOutputFolderExplainsItsUsage) {
  std::string command = std::string("'") + MOSSBERRY_ASSET_GENERATOR + "' 2>/dev/null";
  int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
