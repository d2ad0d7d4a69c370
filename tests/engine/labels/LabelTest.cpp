/*
 * Checks labels as scene nodes: how their size follows text, font size and box, what happens when
 * a font is unusable, and how long font faces stay cached. Glyphs are measured with a real font,
 * so most size checks compare one label state with another instead of naming pixel values. The
 * labels come from create() and are freed with the pool unless a test retains them.
 */
#include <gtest/gtest.h>

#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using LabelTest = testsupport::EngineTest;

TEST_F(LabelTest, ContentSizeFollowsTheTextAndTheFontSize) {
  Label* label = Label::create("1 + 2 = ", "fonts/tahoma.ttf", 640 / 12.f);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
  const Size start = label->getContentSize();
  EXPECT_GT(start.width, 100);
  EXPECT_FLOAT_EQ(start.height, label->getLineHeight());

  label->setString("11 + 7 = ");
  // Nine characters against eight at the same font size, so the width has to grow.
  EXPECT_GT(label->getContentSize().width, start.width);
  label->setFontSize(30);
  // The longer text at size 30 is still narrower than the shorter one was at about 53.3, so the
  // new size must have been applied to the existing text.
  EXPECT_LT(label->getContentSize().width, start.width);
  label->setString("");
  EXPECT_FLOAT_EQ(label->getContentSize().width, 0);
  EXPECT_TRUE(label->getGlyphs().empty());
}

TEST_F(LabelTest, ABoxWidthWrapsAndSetsTheWidth) {
  const std::string text = "Sunny Meadow Nursery, 12 Pond Lane, Mossberry, open every weekday";
  Label* line = Label::create(text, "Helvetica", 32);
  Label* boxed =
      Label::create(text, "Helvetica", 32, Size(300, 0), TextHAlignment::Center, TextVAlignment::Center);
  EXPECT_EQ(line->getLineCount(), 1u);
  EXPECT_GT(boxed->getLineCount(), 2u);
  EXPECT_FLOAT_EQ(boxed->getContentSize().width, 300);
  EXPECT_FLOAT_EQ(boxed->getContentSize().height, boxed->getLineCount() * boxed->getLineHeight());
  // A zero size removes the box, and the text must return to the single-line size of the unboxed
  // label.
  boxed->setDimensions(Size());
  EXPECT_EQ(boxed->getContentSize(), line->getContentSize());
}

TEST_F(LabelTest, AFontThatCannotBeLoadedIsLoggedAndReplaced) {
  Label* label = Label::create("Loading...", "fonts/No Such Font.ttf", 64);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getFontFilePath(), FontCache::bundledFontPath());
  // The name keeps what was asked for, while the file path tells which font is really in use.
  EXPECT_EQ(label->getFontName(), "fonts/No Such Font.ttf");
  EXPECT_TRUE(engine::LogCapture::contains("No Such Font.ttf"));
  // Seven letters and three dots make ten glyphs, so the replacement font draws the full text.
  EXPECT_EQ(label->getGlyphs().size(), 10u);
}

TEST_F(LabelTest, TheSceneDumpShowsTheText) {
  Label* label = Label::create("Downloading...", "Helvetica", 20);
  ValueMap fields;
  label->describe(fields);
  EXPECT_EQ(fields.at("text").asString(), "Downloading...");
  EXPECT_STREQ(label->kindName(), "Label");
}

}  // namespace

namespace {

// The two labels use different font sizes, so each needs its own cached face. Retaining the first
// carries it past the frame that frees the second.
TEST_F(LabelTest, PurgingTheEnginesCachesDropsFacesNoLabelHolds) {
  FontCache& cache = FontCache::getInstance();
  cache.clear();
  Label* kept = Label::create("kept", "Helvetica", 20);
  kept->retain();
  Label::create("dropped", "Helvetica", 21);
  runFrames(1);  // the second label is freed with the pool
  // The face of the freed label is still cached: losing its last user does not remove it, only the
  // purge does.
  EXPECT_EQ(cache.faceCount(), 2u);
  director().purgeCachedData();
  EXPECT_EQ(cache.faceCount(), 1u);
  // Balances the retain above; without it the label would outlive the test.
  kept->release();
}

}  // namespace
