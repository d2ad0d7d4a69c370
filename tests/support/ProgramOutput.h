#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/platform/Image.h"

// Reading what a run of the `mossberry` program left behind: its scene dumps, settings and sound
// dumps (JSON), and its screenshots (PNG).
namespace testsupport {

inline std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The JSON file at `path`; a file that does not parse fails the test (and gives a document that is
// no object).
inline rapidjson::Document readJsonFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes = fileBytes(path);
  rapidjson::Document document;
  document.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EXPECT_FALSE(document.HasParseError()) << path;
  return document;
}

// The picture in the PNG file at `path`, or nullopt when it cannot be read.
inline std::optional<engine::Image> readPicture(const std::string& path) {
  return engine::Image::decode(fileBytes(path), path);
}

// The screenshot at `path` is a picture of `width` x `height` pixels.
inline void expectPictureOfSize(const std::string& path, int width, int height) {
  std::optional<engine::Image> shot = readPicture(path);
  ASSERT_TRUE(shot) << path;
  EXPECT_EQ(shot->width(), width) << path;
  EXPECT_EQ(shot->height(), height) << path;
}

}  // namespace testsupport
