#include "engine/platform/DiskFile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TemporaryFolder.h"

using engine::DiskFile;

namespace {

// The file system's limit on one name; the temporary name of a write adds 12 characters to it.
constexpr std::size_t kNameMax = 255;

std::string pictureNameOf(std::size_t length) {
  return std::string(length - 4, 'a') + ".png";
}

class DiskFileNameLength : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DiskFileNameLength, AnyNameThatFitsIsWrittenAndNoTemporaryStays) {
  testsupport::TemporaryFolder dir;
  const std::string path = dir / pictureNameOf(GetParam());
  std::string error;
  EXPECT_TRUE(DiskFile::writeAtomically(path, "picture", error)) << error;
  EXPECT_TRUE(DiskFile::writeAtomically(path, "picture 2", error)) << error;  // replacing it too
  EXPECT_EQ(testsupport::fileText(path), "picture 2");
  EXPECT_EQ(dir.entryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DiskFileNameLength,
                         ::testing::Values(std::size_t{5}, kNameMax - 12, kNameMax - 11, kNameMax),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(DiskFileNames, ANameOverTheLimitFailsWithTheReasonAndLeavesNothing) {
  testsupport::TemporaryFolder dir;
  std::string error;
  EXPECT_FALSE(DiskFile::writeAtomically(dir / pictureNameOf(kNameMax + 1), "picture", error));
  EXPECT_NE(error, "");
  EXPECT_EQ(dir.entryCount(), 0u);
}

// A write of a long name killed half-way leaves a temporary under the shortened name; a clean-up for
// that name finds it, and leaves another long name's alone.
TEST(DiskFileNames, TheAbandonedTemporaryOfALongNameIsFoundByThatName) {
  testsupport::TemporaryFolder dir;
  const std::string name = pictureNameOf(kNameMax);
  const std::string stem = name.substr(0, kNameMax - 12);
  dir.write("." + stem + ".tmp.Qw3rTy", "half a picture");
  dir.write("." + std::string(kNameMax - 12, 'b') + ".tmp.Qw3rTy", "another name's");
  EXPECT_EQ(DiskFile::removeAbandonedTemporaries(dir.path(), name), 1);
  EXPECT_EQ(dir.entryCount(), 1u);
  EXPECT_EQ(DiskFile::removeAbandonedTemporaries(dir.path()), 1);
  EXPECT_EQ(dir.entryCount(), 0u);
}

}  // namespace
