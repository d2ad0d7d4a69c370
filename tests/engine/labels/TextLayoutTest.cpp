/*
 * Checks how text becomes placed glyphs: UTF-8 is decoded, split into lines at newlines and the
 * box width, then aligned within the box. FontCache supplies the face whose metrics drive all of
 * this, and expected values are computed from that same face rather than written as fixed pixel
 * counts. The last tests cover the cache itself: which file a font name leads to, and when faces
 * are shared or dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/TextLayout.h"
#include "support/TemporaryFolder.h"

using namespace engine;

namespace {

// The font cache and the captured log are shared by the whole process, so both are emptied before
// each test; the face counts and log checks rely on that. Echo is off during a test and switched
// on again afterwards.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::setEcho(false);
    LogCapture::clear();
    FontCache::getInstance().clear();
  }
  void TearDown() override { LogCapture::setEcho(true); }

  std::shared_ptr<FontFace> face(float size) { return FontCache::getInstance().faceFor("Helvetica", size); }
  // An empty box means no wrapping, and the result's size is then that of the text itself.
  TextLayoutResult layout(const std::string& text, float size, Size box = Size(),
                          TextHAlignment h = TextHAlignment::Left, TextVAlignment v = TextVAlignment::Top) {
    return TextLayout::layout(*face(size), text, box, h, v);
  }
};

TEST_F(TextLayoutTest, ContentSizeGrowsWithTextAndFontSize) {
  struct Case {
    std::string smallerText;
    float smallerSize;
    std::string largerText;
    float largerSize;
  } cases[] = {
      {"Hi", 24, "Hello", 24},
      {"Hello", 24, "Hello", 48},
      {"1", 30, "15", 30},
      {"W", 10, "W", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smallerText + " / " + c.largerText);
    Size smaller = layout(c.smallerText, c.smallerSize).size;
    Size larger = layout(c.largerText, c.largerSize).size;
    EXPECT_GT(smaller.width, 0);
    EXPECT_LT(smaller.width, larger.width);
    // Heights may be equal, because one line at the same font size is equally tall whatever it
    // says; only the widths must differ.
    EXPECT_LE(smaller.height, larger.height);
  }
}

TEST_F(TextLayoutTest, HeightIsLinesTimesTheFontsLineHeight) {
  auto f = face(32);
  EXPECT_GT(f->lineHeight(), 32 * 0.9f);  // real metrics: DejaVu's line gap is larger than the em
  EXPECT_GT(f->ascender(), 0);
  EXPECT_LT(f->descender(), 0);
  TextLayoutResult one = layout("Update!", 32);
  TextLayoutResult three = layout("Update is not successful.\nPlease, check.\nTry again?", 32);
  EXPECT_FLOAT_EQ(one.size.height, f->lineHeight());
  EXPECT_EQ(three.lines.size(), 3u);
  EXPECT_FLOAT_EQ(three.size.height, 3 * f->lineHeight());
  // The widest line sets the width.
  EXPECT_FLOAT_EQ(three.size.width, std::ceil(TextLayout::lineWidth(*f, three.lines[0])));
}

TEST_F(TextLayoutTest, EmptyTextHasZeroSizeAndNoGlyphs) {
  TextLayoutResult result = layout("", 40);
  EXPECT_EQ(result.size, Size(0, 0));
  EXPECT_TRUE(result.glyphs.empty());
  // In a box the box is the size; nothing is drawn.
  TextLayoutResult boxed = layout("", 40, Size(300, 0));
  EXPECT_FLOAT_EQ(boxed.size.width, 300);
  EXPECT_FLOAT_EQ(boxed.size.height, 0);
}

TEST_F(TextLayoutTest, ABoxWrapsAtWordBoundariesAndGrowsDownwards) {
  const std::string text = "The quick brown fox jumps over the lazy dog again and again";
  auto f = face(24);
  TextLayoutResult single = layout(text, 24);
  // A box height of 0 sets no limit: the width stays at 200 and the height follows the number of
  // lines.
  TextLayoutResult wrapped = layout(text, 24, Size(200, 0));
  ASSERT_EQ(single.lines.size(), 1u);
  ASSERT_GT(wrapped.lines.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped.size.width, 200);
  EXPECT_FLOAT_EQ(wrapped.size.height, wrapped.lines.size() * f->lineHeight());
  // Joining the lines with single spaces must give the text back. This shows that each break
  // removes just the one space it falls on and loses no letter.
  std::u32string joined;
  for (const auto& line : wrapped.lines) {
    EXPECT_LE(TextLayout::lineWidth(*f, line), 200);
    EXPECT_NE(line.front(), U' ');
    if (!joined.empty()) joined += U' ';
    joined += line;
  }
  EXPECT_EQ(joined, TextLayout::decodeUtf8(text));
  // Every glyph stays inside the box.
  for (const PlacedGlyph& g : wrapped.glyphs) {
    // Two pixels of slack on both sides, since a glyph's bitmap may begin left of its pen position
    // or reach past its advance.
    EXPECT_GE(g.origin.x, -2);
    EXPECT_LE(g.origin.x + g.glyph->width, 202);
  }
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
  auto f = face(24);
  TextLayoutResult result = layout("Supercalifragilistic", 24, Size(80, 0));
  ASSERT_GT(result.lines.size(), 1u);
  std::u32string joined;
  for (const auto& line : result.lines) {
    EXPECT_LE(TextLayout::lineWidth(*f, line), 80);
    // Joined without a space, unlike the word-wrapped case: a break inside a word removes nothing.
    joined += line;
  }
  EXPECT_EQ(joined, U"Supercalifragilistic");
}

TEST_F(TextLayoutTest, HorizontalAlignmentPlacesEachLineInTheWidth) {
  auto f = face(20);
  const float lineWidth = TextLayout::lineWidth(*f, U"ab");
  struct Case {
    TextHAlignment alignment;
    float expectedPen;
  } cases[] = {
      {TextHAlignment::Left, 0},
      {TextHAlignment::Center, (300 - lineWidth) / 2},
      {TextHAlignment::Right, 300 - lineWidth},
  };
  const Glyph& a = f->glyph(U'a');
  for (const Case& c : cases) {
    TextLayoutResult result = layout("ab", 20, Size(300, 0), c.alignment);
    ASSERT_EQ(result.glyphs.size(), 2u);
    // The origin is the bitmap's left edge, so the glyph's bearing is added to the pen. The
    // tolerance leaves room for rounding to a whole pixel, which moves it by up to 0.5.
    EXPECT_NEAR(result.glyphs[0].origin.x, c.expectedPen + a.bearingX, 0.51f);
  }
}

TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheBlockInTheBoxHeight) {
  auto f = face(20);
  // y counts up from the bottom of the box, so moving the block down subtracts. With an ascender
  // of 19 and a line height of 24, say, spare is 176 and the baselines are 181, 93 and 5.
  const float top = 200 - f->ascender();  // the first baseline when hanging from the top
  const float spare = 200 - f->lineHeight();
  struct Case {
    TextVAlignment alignment;
    float baseline;
  } cases[] = {
      {TextVAlignment::Top, top},
      {TextVAlignment::Center, top - spare / 2},
      {TextVAlignment::Bottom, top - spare},
  };
  const Glyph& x = f->glyph(U'x');
  for (const Case& c : cases) {
    TextLayoutResult result = layout("x", 20, Size(100, 200), TextHAlignment::Left, c.alignment);
    EXPECT_EQ(result.size, Size(100, 200));
    ASSERT_EQ(result.glyphs.size(), 1u);
    // The origin is the bitmap's lower edge: up from the baseline by bearingY to its top, then
    // down by its height. The baseline is rounded before the glyph's own offsets are added.
    EXPECT_NEAR(result.glyphs[0].origin.y, std::round(c.baseline) + x.bearingY - x.height, 0.01f);
  }
}

TEST_F(TextLayoutTest, GlyphBitmapsAreWhiteCoverageAndSpacesAreNotPlaced) {
  TextLayoutResult result = layout("A A", 40);
  // Three characters but two glyphs: the space only moves the pen on, which the last check of this
  // test confirms.
  ASSERT_EQ(result.glyphs.size(), 2u);
  const Glyph& a = *result.glyphs[0].glyph;
  EXPECT_EQ(result.glyphs[1].glyph, &a);  // one cached glyph for both
  ASSERT_GT(a.width, 10);
  ASSERT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width * a.height));
  int covered = 0;
  for (std::uint32_t pixel : a.pixels) {
    // Alpha is the top byte of the pixel. Comparing it with the lowest byte catches white that was
    // not multiplied by its coverage.
    const std::uint32_t alpha = pixel >> 24;
    EXPECT_EQ(pixel & 0xff, alpha);  // premultiplied white: every channel equals the coverage
    if (alpha == 255) ++covered;
  }
  EXPECT_GT(covered, 20);
  EXPECT_GT(result.glyphs[1].origin.x, result.glyphs[0].origin.x + a.width);
}

TEST_F(TextLayoutTest, Utf8IsDecodedAndMalformedBytesBecomeReplacements) {
  // Each byte that cannot be part of a valid sequence gives its own U+FFFD, so the three bytes of
  // an encoded surrogate give three. Valid text after a bad byte survives, as the x in the last
  // case does, and a carriage return before a newline is dropped.
  struct Case {
    std::string utf8;
    std::u32string expected;
  } cases[] = {
      {"abc", U"abc"},
      {"caf\xC3\xA9", U"caf\u00E9"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", U"\u041F\u0440\u0438"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\r\nb", U"a\nb"},
      {"\xC3", U"\uFFFD"},                      // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xFFx", U"\uFFFDx"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLayout::decodeUtf8(c.utf8), c.expected) << c.utf8;
  // Six bytes, three letters: layout works on decoded characters, not on bytes.
  EXPECT_EQ(layout("\xD0\x9F\xD1\x80\xD0\xB8", 30).glyphs.size(), 3u);
}

TEST_F(TextLayoutTest, SystemNamesAndUnusableFontFilesUseTheBundledFont) {
  const testsupport::TemporaryFolder folder;
  const std::filesystem::path dir = folder.path();
  folder.write("broken.ttf", "not a font");
  const std::string bundled = FontCache::bundledFontPath();
  struct Case {
    std::string name;
    // Only a font file that was asked for and failed is logged; a system name goes to the bundled
    // font silently.
    bool logged;
  } cases[] = {
      {"Helvetica", false},
      {"Arial", false},
      {"Marker Felt", false},
      {(dir / "missing.ttf").string(), true},
      {(dir / "broken.ttf").string(), true},
      {bundled, false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, or the message from broken.ttf would still be found when the bundled
    // path is checked.
    LogCapture::clear();
    auto face = FontCache::getInstance().faceFor(c.name, 20);
    ASSERT_TRUE(face) << c.name;
    EXPECT_EQ(face->path(), bundled) << c.name;
    EXPECT_EQ(LogCapture::contains("cannot be used"), c.logged) << c.name;
  }
}

TEST_F(TextLayoutTest, FacesAreSharedPerFileAndSizeAndDroppedWhenUnused) {
  FontCache& cache = FontCache::getInstance();
  auto a = cache.faceFor("Helvetica", 20);
  // Sharing goes by the resolved file and the size, not by the name: both names lead to the
  // bundled font, so at size 20 they give one face.
  EXPECT_EQ(cache.faceFor("Arial", 20), a);
  auto b = cache.faceFor("Helvetica", 21);
  EXPECT_NE(b, a);
  EXPECT_EQ(cache.faceCount(), 2u);
  // The cache drops only faces nobody else holds, so b has to let go first; a is still held and
  // must survive.
  b.reset();
  cache.removeUnused();
  EXPECT_EQ(cache.faceCount(), 1u);
  EXPECT_EQ(cache.faceFor("Helvetica", 20), a);
}

}  // namespace
