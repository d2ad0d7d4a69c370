// The parts of every level, laid on their places, rebuild the finished picture exactly and cover
// the silhouette; their start places lie around the silhouette, inside the 852 x 640 layout.
#include <cmath>
#include <optional>

#include "assets/AssetPackTest.h"
#include "engine/platform/Image.h"
#include "engine/platform/Plist.h"

namespace {

using engine::ValueMap;

constexpr float kLayoutWidth = 852, kLayoutHeight = 640;

// A frame's pixels, cut out of its decoded sheet.
struct Pixels {
  // Pixels lie row by row from the top, so with a width of 10 the pixel (3, 2) is word 23. `at`
  // does not check its range; callers stay inside width and height.
  int width = 0, height = 0;
  std::vector<std::uint32_t> words;
  std::uint32_t at(int x, int y) const { return words[static_cast<std::size_t>(y) * width + x]; }
  // Alpha is the top byte of the word: 0xFF000000 gives 255.
  static std::uint8_t alpha(std::uint32_t word) { return static_cast<std::uint8_t>(word >> 24); }
};

class LevelPartsTest : public AssetPackTest {
 protected:
  // Reads the sheet twice over: decoded here for its pixels, and into the frame cache for the
  // rectangles that `frame` cuts out. Call it before `frame`, which reads both.
  void load(const Level& level) {
    std::optional<std::vector<unsigned char>> bytes = files()->getDataFromFile(level.sheetTexture());
    ASSERT_TRUE(bytes);
    sheet = engine::Image::decode(*bytes, level.sheetTexture());
    ASSERT_TRUE(sheet);
    loadSheet(level.sheetPlist(), level.sheetTexture());
  }

  Pixels frame(const std::string& name) {
    const engine::SpriteFrame* frame = frames()->getSpriteFrameByName(name);
    EXPECT_NE(frame, nullptr) << name;
    // A missing frame has already been recorded as a failure; the empty result avoids reading
    // through the null pointer.
    if (!frame) return {};
    // The copy below goes straight across and down, which is right only for a frame stored upright
    // in the sheet.
    EXPECT_FALSE(frame->isRotated()) << name;
    engine::Rect rect = frame->getRect();
    Pixels out{static_cast<int>(rect.size.width), static_cast<int>(rect.size.height), {}};
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        int sx = static_cast<int>(rect.origin.x) + x, sy = static_cast<int>(rect.origin.y) + y;
        out.words.push_back(sheet->pixels()[static_cast<std::size_t>(sy) * sheet->width() + sx]);
      }
    }
    return out;
  }

  std::optional<engine::Image> sheet;
};

TEST_F(LevelPartsTest, PartsOnTheirPlacesRebuildTheFinishedPictureAndCoverTheSilhouette) {
  for (const Level& level : levels()) {
    SCOPED_TRACE(level.name);
    load(level);
    Pixels complete = frame(level.name + "complete.png");
    Pixels silhouette = frame(level.name + "transp.png");
    // The counts at the end index both pictures with the same x and y, so their sizes must agree.
    ASSERT_EQ(complete.width, silhouette.width);
    ASSERT_EQ(complete.height, silhouette.height);
    // Starts as all zero words, and zero means that no part has put a pixel there yet.
    Pixels laid{complete.width, complete.height, std::vector<std::uint32_t>(complete.words.size(), 0)};
    for (const auto& [key, value] : plist(level.name + "puzzle_.plist")) {
      const ValueMap& entry = value.asValueMap();
      // Going through a number pads the key, so "3" and "03" both lead to "part_03.png".
      Pixels part = frame(level.name + "part_" + numberKey(std::atoi(key.c_str())) + ".png");
      // Parts are centred on their place, measured from the silhouette's lower-left corner, y up.
      double left = entry.at("endX").asDouble() - part.width / 2.0;
      // Turns y up into rows counted from the top: in a picture 400 high, a part 60 high with endY
      // 100 starts at row 400 - 100 - 30 = 270.
      double top = complete.height - entry.at("endY").asDouble() - part.height / 2.0;
      // Half a pixel would make the exact comparison meaningless. A part of odd width, say 51,
      // therefore needs an endX that ends in .5.
      ASSERT_EQ(left, std::floor(left)) << key << " does not sit on whole pixels";
      ASSERT_EQ(top, std::floor(top)) << key;
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          std::uint32_t word = part.at(x, y);
          // Clear pixels are passed over, so the rectangles of neighbouring parts may overlap or
          // reach past the picture as long as their visible pixels do not.
          if (Pixels::alpha(word) == 0) continue;
          int px = static_cast<int>(left) + x, py = static_cast<int>(top) + y;
          ASSERT_TRUE(px >= 0 && py >= 0 && px < complete.width && py < complete.height)
              << key << " leaves the picture";
          std::uint32_t& target = laid.words[static_cast<std::size_t>(py) * laid.width + px];
          // Only words with some alpha are stored, so any non-zero word means an earlier part
          // already holds this pixel.
          ASSERT_EQ(target, 0u) << key << " overlaps another part at " << px << "," << py;
          target = word;
        }
      }
    }
    // Counting first gives one message per level instead of one per pixel.
    int uncovered = 0, different = 0;
    for (int y = 0; y < complete.height; ++y) {
      for (int x = 0; x < complete.width; ++x) {
        if (Pixels::alpha(silhouette.at(x, y)) > 0 && Pixels::alpha(laid.at(x, y)) == 0) ++uncovered;
        // Compares whole words, colour and alpha. Where no part lies the finished picture must
        // hold a zero word, not just a clear one.
        if (laid.at(x, y) != complete.at(x, y)) ++different;
      }
    }
    EXPECT_EQ(uncovered, 0) << "silhouette pixels no part covers";
    EXPECT_EQ(different, 0) << "pixels where the laid parts differ from the finished picture";
  }
}

// Where a part waits: its start place, at the size it rests at (1 / "scale").
struct Resting {
  // Half sizes around the centre, so the part covers x - halfWidth to x + halfWidth, and likewise
  // in y.
  float x, y, halfWidth, halfHeight;
};

TEST_F(LevelPartsTest, StartPlacesLieAroundTheSilhouetteInsideTheLayout) {
  for (const Level& level : levels()) {
    SCOPED_TRACE(level.name);
    loadSheet(level.sheetPlist(), level.sheetTexture());
    // Only sizes are needed here, so the sheet is not decoded. A picture of 400 x 300 puts its
    // lower-left corner at (226, 170).
    engine::Size picture = frames()->getSpriteFrameByName(level.name + "transp.png")->getRect().size;
    // The silhouette is centred on the 852 x 640 layout.
    float cornerX = (kLayoutWidth - picture.width) / 2, cornerY = (kLayoutHeight - picture.height) / 2;
    ValueMap parts = plist(level.name + "puzzle_.plist");
    std::vector<Resting> resting;
    for (const auto& [key, value] : parts) {
      const ValueMap& entry = value.asValueMap();
      engine::Size size =
          frames()
              ->getSpriteFrameByName(level.name + "part_" + numberKey(std::atoi(key.c_str())) + ".png")
              ->getRect()
              .size;
      // The part rests shrunk by its "scale": with 2, a part 100 wide rests 50 wide and has a
      // halfWidth of 25.
      float scale = 1.f / entry.at("scale").asFloat();
      Resting rest{entry.at("startX").asFloat(), entry.at("startY").asFloat(), size.width * scale / 2,
                   size.height * scale / 2};
      EXPECT_GE(rest.x - rest.halfWidth, 0.f) << key;
      EXPECT_LE(rest.x + rest.halfWidth, kLayoutWidth) << key;
      EXPECT_GE(rest.y - rest.halfHeight, 0.f) << key;
      EXPECT_LE(rest.y + rest.halfHeight, kLayoutHeight) << key;
      // Only left and right count as clear; a part straight above or below the silhouette fails.
      // For a picture 400 wide, a part must end before x = 226 or begin after 626.
      bool clearOfSilhouette =
          rest.x + rest.halfWidth < cornerX || rest.x - rest.halfWidth > cornerX + picture.width;
      EXPECT_TRUE(clearOfSilhouette) << key << " rests over the silhouette";
      // A part must not start inside the catch zone of a place that takes it (it would be placed at once).
      for (const auto& [otherKey, otherValue] : parts) {
        const ValueMap& other = otherValue.asValueMap();
        // A place takes its own part, and any part with the same "swapGroup". Both entries must
        // have that key before the two values are compared.
        bool accepts =
            otherKey == key || (entry.contains("swapGroup") && other.contains("swapGroup") &&
                                entry.at("swapGroup").asString() == other.at("swapGroup").asString());
        if (!accepts) continue;
        engine::Size zone =
            frames()
                ->getSpriteFrameByName(level.name + "part_" + numberKey(std::atoi(otherKey.c_str())) + ".png")
                ->getRect()
                .size;
        // End places are measured from the silhouette's corner but start places from the layout's,
        // so the corner is added before the two are compared.
        float targetX = cornerX + other.at("endX").asFloat(), targetY = cornerY + other.at("endY").asFloat();
        // The zone reaches a third of the size of the place's own part, unshrunk, to each side: 30
        // for a part 90 wide. The start place is inside only when both axes are within reach,
        // borders included.
        bool inside =
            std::fabs(rest.x - targetX) <= zone.width / 3 && std::fabs(rest.y - targetY) <= zone.height / 3;
        EXPECT_FALSE(inside) << key << " starts on the place of " << otherKey;
      }
      resting.push_back(rest);
    }
    for (std::size_t a = 0; a < resting.size(); ++a) {
      // Starting at a + 1 tests each pair once and never a part against itself.
      for (std::size_t b = a + 1; b < resting.size(); ++b) {
        // Two boxes are apart when they are separated on at least one axis. Touching is allowed:
        // with half widths of 20 and 30, centres 50 apart pass.
        bool apart = std::fabs(resting[a].x - resting[b].x) >= resting[a].halfWidth + resting[b].halfWidth ||
                     std::fabs(resting[a].y - resting[b].y) >= resting[a].halfHeight + resting[b].halfHeight;
        EXPECT_TRUE(apart) << "two parts rest on top of each other";
      }
    }
  }
}

}  // namespace
