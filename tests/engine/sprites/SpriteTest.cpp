/*
 * Checks how sprites are made, which part of a texture they show and where, and how batch nodes
 * and colour layers behave. Tests typically write small pictures into the fixture's asset root,
 * load them through the texture and frame caches, then read the sprite back through its getters.
 * Quads are checked twice: a table gives exact corner positions and texels, and another test
 * samples a picture of distinct pixels to see which way up it appears. Sprites are mostly held as
 * raw pointers while the autorelease pool still owns them, so a sprite needed after a drain must
 * sit in a RefPtr.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SpriteTestFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteBatchNode.h"

namespace engine {
namespace {

using SpriteFactories = SpriteTest;

// The frame is a 4 x 3 cut with an original size of 6 x 5, which tells the two sizes apart: the
// texture rectangle must be the cut, the content size the untrimmed picture. It has to be in the
// frame cache before the table is built, because two of the rows look it up by name.
TEST_F(SpriteFactories, EveryFactoryGivesACentredSpriteOfWhatItShows) {
  putPicture("star.png", 16, 8);
  Texture2D* star = TextureCache::getInstance()->addImage("star.png");
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(star, {2, 2, 4, 3}, false, {}, {6, 5}),
                                                  "star-part.png");
  struct Made {
    const char* how;
    Sprite* sprite;
    Rect rect;
    Size contentSize;
  };
  const Made made[] = {
      {"create()", Sprite::create(), {}, {}},
      {"create(file)", Sprite::create("star.png"), {0, 0, 16, 8}, {16, 8}},
      {"create(file, rect)", Sprite::create("star.png", {4, 2, 5, 3}), {4, 2, 5, 3}, {5, 3}},
      {"createWithTexture", Sprite::createWithTexture(star), {0, 0, 16, 8}, {16, 8}},
      {"createWithTexture(rect)", Sprite::createWithTexture(star, {1, 1, 2, 2}), {1, 1, 2, 2}, {2, 2}},
      {"createWithSpriteFrameName", Sprite::createWithSpriteFrameName("star-part.png"), {2, 2, 4, 3}, {6, 5}},
      {"createWithSpriteFrame",
       Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("star-part.png")),
       {2, 2, 4, 3},
       {6, 5}},
  };
  for (const Made& m : made) {
    SCOPED_TRACE(m.how);
    ASSERT_NE(m.sprite, nullptr);
    EXPECT_EQ(m.sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(m.sprite->getTextureRect(), m.rect);
    EXPECT_EQ(m.sprite->getContentSize(), m.contentSize);
    // An empty expected rectangle marks the create() row, which must have no texture. The other
    // rows must share the very texture the cache returned, compared by pointer, so a second copy
    // of star.png would fail here.
    EXPECT_EQ(m.sprite->getTexture(), m.rect.size == Size() ? nullptr : star);
    EXPECT_EQ(m.sprite->getBlendFunc(), BlendFunc::kAlphaPremultiplied);
    EXPECT_EQ(m.sprite->getColor(), Color3B::white());
    EXPECT_EQ(m.sprite->getOpacity(), 255);
  }
}

TEST_F(SpriteFactories, MissingFramesAndPicturesGiveNullWithALogLine) {
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
  EXPECT_EQ(Sprite::create("nothing.png"), nullptr);
  EXPECT_EQ(Sprite::create("nothing.png", {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
  EXPECT_TRUE(LogCapture::contains("no sprite frame 'nothing.png'", "Sprite"));
  // Both file factories ask for the same missing picture, with and without a rectangle, hence two
  // lines.
  EXPECT_EQ(LogCapture::count("no picture 'nothing.png'", "Sprite"), 2u);
  // The pool must be drained before counting, or objects merely waiting for release would look
  // like leaks. After it, a half-made sprite left by a failed factory shows up as a higher count.
  AutoreleasePool::current().drain();
  EXPECT_EQ(Ref::liveObjectCount(), objectsAtStart());
}

// A trimmed frame: rect (20, 4, 8, 5) of a 12 x 9 picture, trimmed centre 1 right and 2 down.
// A rotated one: rect (40, 10, 6, 20) stored turned, of an 8 x 24 picture, centre 1.5 up.
struct QuadCase {
  const char* name;
  // The size is that of the upright picture even when rotated is set: 6 x 20 stored turned covers
  // 20 x 6 texels, x from 40 to 60 and y from 10 to 16.
  Rect rect;
  bool rotated;
  // Measured from the original's centre, y up. The trimmed case therefore starts at x = (12 - 8) /
  // 2 + 1 = 3 and y = (9 - 5) / 2 - 2 = 0.
  Vec2 offset;
  Size original;
  bool flipX, flipY;
  Vec2 positions[4];  // bottom-left, bottom-right, top-right, top-left
  // In texture pixels with y down, so the bottom corners of an upright frame have the larger y: 4
  // + 5 = 9.
  Vec2 texels[4];
};

// A flip mirrors the trimmed part inside its original, so the offset changes sign on that axis:
// flipped in x the left edge is 2 - 1 = 1, flipped in y the bottom is 2 + 2 = 4. Positions keep
// their corner order and the texels change places instead. In the rotated rows the picture's x
// runs along the texture's y.
const QuadCase kQuads[] = {
    {"Trimmed",
     {20, 4, 8, 5},
     false,
     {1, -2},
     {12, 9},
     false,
     false,
     {{3, 0}, {11, 0}, {11, 5}, {3, 5}},
     {{20, 9}, {28, 9}, {28, 4}, {20, 4}}},
    {"TrimmedFlippedX",
     {20, 4, 8, 5},
     false,
     {1, -2},
     {12, 9},
     true,
     false,
     {{1, 0}, {9, 0}, {9, 5}, {1, 5}},
     {{28, 9}, {20, 9}, {20, 4}, {28, 4}}},
    {"TrimmedFlippedY",
     {20, 4, 8, 5},
     false,
     {1, -2},
     {12, 9},
     false,
     true,
     {{3, 4}, {11, 4}, {11, 9}, {3, 9}},
     {{20, 4}, {28, 4}, {28, 9}, {20, 9}}},
    {"Rotated",
     {40, 10, 6, 20},
     true,
     {0, 1.5f},
     {8, 24},
     false,
     false,
     {{1, 3.5f}, {7, 3.5f}, {7, 23.5f}, {1, 23.5f}},
     {{40, 10}, {40, 16}, {60, 16}, {60, 10}}},
    {"RotatedFlippedBoth",
     {40, 10, 6, 20},
     true,
     {0, 1.5f},
     {8, 24},
     true,
     true,
     {{1, 0.5f}, {7, 0.5f}, {7, 20.5f}, {1, 20.5f}},
     {{60, 16}, {60, 10}, {40, 10}, {40, 16}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QuadCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const QuadCase& quad, std::ostream* out) {
  *out << quad.name;
}

class SpriteQuads : public SpriteTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(SpriteQuads, PlaceTheTrimmedPictureAndItsTexels) {
  const QuadCase& c = GetParam();
  // No pixels are supplied, since only coordinates are compared.
  RefPtr<Texture2D> texture = Texture2D::createWithPixels({}, 64, 64, "atlas");
  Sprite* sprite =
      Sprite::createWithSpriteFrame(SpriteFrame::create(texture, c.rect, c.rotated, c.offset, c.original));
  sprite->setFlippedX(c.flipX);
  sprite->setFlippedY(c.flipY);
  EXPECT_EQ(sprite->getContentSize(), c.original);
  Sprite::Quad quad = sprite->getQuad();
  for (int corner = 0; corner < 4; ++corner) {
    SCOPED_TRACE(corner);
    EXPECT_EQ(quad.positions[corner], c.positions[corner]);
    EXPECT_EQ(quad.texels[corner], c.texels[corner]);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which limits what a new row may be called.
INSTANTIATE_TEST_SUITE_P(Sprite, SpriteQuads, ::testing::ValuesIn(kQuads),
                         [](const auto& info) { return std::string(info.param.name); });

// A 2 x 3 picture whose pixels all differ, as a sheet would store it: upright, or turned clockwise.
constexpr int kPictureWidth = 2, kPictureHeight = 3;
// Red carries the column and green the row, so a wrong sample tells where it came from: pixel (1,
// 2) has red 11 and green 21.
std::uint32_t picturePixel(int x, int y) {
  return Image::pack(std::uint8_t(10 * x + 1), std::uint8_t(10 * y + 1), 0, 255);
}

Texture2D* storedPicture(bool turned) {
  int width = turned ? kPictureHeight : kPictureWidth, height = turned ? kPictureWidth : kPictureHeight;
  std::vector<std::uint32_t> pixels(width * height);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // Turning clockwise takes the picture's bottom row to the left column, its top row to the right.
      int storedX = turned ? kPictureHeight - 1 - y : x, storedY = turned ? x : y;
      pixels[storedY * width + storedX] = picturePixel(x, y);
    }
  }
  return Texture2D::createWithPixels(std::move(pixels), width, height, "picture");
}

// The texel just inside the quad at a corner, as a renderer would sample it.
std::uint32_t texelAtCorner(const Texture2D* texture, const Sprite::Quad& quad, int corner) {
  // The corner texels lie on the edges of the picture, where the far ones would index past it.
  // Half a texel towards the centre lands inside: for the upright 2 x 3 picture, bottom-left (0,
  // 3) with centre (1, 1.5) becomes (0.5, 2.5), which is pixel (0, 2).
  Vec2 centre = (quad.texels[0] + quad.texels[2]) * 0.5f;
  Vec2 at = quad.texels[corner];
  Vec2 inside(at.x + (centre.x > at.x ? 0.5f : -0.5f), at.y + (centre.y > at.y ? 0.5f : -0.5f));
  int x = static_cast<int>(std::floor(inside.x)), y = static_cast<int>(std::floor(inside.y));
  return texture->getPixels()[y * texture->getPixelsWide() + x];
}

TEST_F(SpriteTest, QuadShowsTurnedAndFlippedPicturesTheRightWayUp) {
  // Picture corners (column, row from the top) seen at the quad's corners bl, br, tr, tl.
  const int upright[4][2] = {{0, 2}, {1, 2}, {1, 0}, {0, 0}};
  for (bool turned : {false, true}) {
    for (bool flipX : {false, true}) {
      for (bool flipY : {false, true}) {
        SCOPED_TRACE(testing::Message() << "turned " << turned << " flipX " << flipX << " flipY " << flipY);
        Texture2D* texture = storedPicture(turned);
        // The rectangle stays 2 x 3 for both storages, although the turned texture is 3 wide and 2
        // high.
        Sprite* sprite = Sprite::createWithSpriteFrame(
            SpriteFrame::create(texture, {0, 0, kPictureWidth, kPictureHeight}, turned, {}, {2, 3}));
        sprite->setFlippedX(flipX);
        sprite->setFlippedY(flipY);
        Sprite::Quad quad = sprite->getQuad();
        for (int corner = 0; corner < 4; ++corner) {
          int x = upright[corner][0], y = upright[corner][1];
          // Flips are expected along the picture's own axes, whether or not it is stored turned.
          // An implementation that flipped along the texture's axes would pass upright and fail
          // turned.
          if (flipX) x = kPictureWidth - 1 - x;
          if (flipY) y = kPictureHeight - 1 - y;
          EXPECT_EQ(texelAtCorner(texture, quad, corner), picturePixel(x, y)) << "corner " << corner;
        }
      }
    }
  }
}

TEST_F(SpriteTest, ChangingThePictureKeepsWhatItShouldAndForgetsTheFrame) {
  putPicture("a.png", 16, 8);
  putPicture("b.png", 32, 32);
  Texture2D* b = TextureCache::getInstance()->addImage("b.png");
  Sprite* sprite = Sprite::create("a.png", {1, 2, 3, 4});
  // Rotation, offset and an original size unlike the rectangle are all set, so that each one left
  // behind by a later change can be seen.
  SpriteFrame* frame = SpriteFrame::create(b, {4, 4, 8, 8}, true, {1, 1}, {10, 10});

  sprite->setSpriteFrame(frame);
  EXPECT_EQ(sprite->getSpriteFrame(), frame);
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  EXPECT_EQ(sprite->getTexture(), b);
  EXPECT_TRUE(sprite->isTextureRectRotated());
  EXPECT_EQ(sprite->getContentSize(), Size(10, 10));

  // Setting a rectangle by hand drops the frame with its rotation and offset, and the content size
  // follows the new rectangle.
  sprite->setTextureRect({0, 0, 5, 6});
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_FALSE(sprite->isFrameDisplayed(frame));
  EXPECT_FALSE(sprite->isTextureRectRotated());
  EXPECT_EQ(sprite->getContentSize(), Size(5, 6));
  EXPECT_EQ(sprite->getOffsetPosition(), Vec2(0, 0));

  sprite->setTexture("a.png");  // a file is shown whole
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
  sprite->setTexture(b);  // a texture keeps the rectangle
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));

  // An unknown frame name is logged and leaves the texture in place.
  sprite->setSpriteFrame("nothing.png");
  EXPECT_EQ(sprite->getTexture(), b);
  EXPECT_TRUE(LogCapture::contains("no sprite frame 'nothing.png'"));
}

// Unlike a sprite that already has a rectangle, which keeps it when given a texture, an empty one
// takes the full 16 x 8.
TEST_F(SpriteTest, EmptySpriteTakesTheWholeTextureItIsGiven) {
  putPicture("a.png", 16, 8);
  Sprite* sprite = Sprite::create();
  sprite->setTexture(TextureCache::getInstance()->addImage("a.png"));
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
  EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
}

TEST_F(SpriteTest, ALiveSpriteKeepsItsTextureAndFrameThroughCacheRemovals) {
  putPicture("atlas.png", 8, 8, {50, 60, 70, 255});
  SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(
      ValueMap{{"frames", ValueMap{{"dot.png", ValueMap{{"frame", "{{0,0},{2,2}}"}}}}},
               {"metadata", ValueMap{{"format", 2}}}},
      TextureCache::getInstance()->addImage("atlas.png"), "atlas.plist");
  RefPtr<Sprite> sprite = Sprite::createWithSpriteFrameName("dot.png");
  // Drops the pool's references, so that once both caches are emptied below, the sprite alone
  // keeps the frame and texture alive.
  AutoreleasePool::current().drain();

  SpriteFrameCache::getInstance()->removeSpriteFrames();
  TextureCache::getInstance()->removeAllTextures();
  ASSERT_NE(sprite->getTexture(), nullptr);
  EXPECT_EQ(sprite->getTexture()->getStraightPixel(1, 1), Color4B(50, 60, 70, 255));
  EXPECT_EQ(sprite->getSpriteFrame()->getName(), "dot.png");

  // Counted after the caches are emptied, so the fall of three is exactly the sprite, its frame
  // and its texture.
  std::int64_t withSprite = Ref::liveObjectCount();
  sprite = nullptr;  // the sprite was the last user of its frame and texture
  EXPECT_EQ(Ref::liveObjectCount(), withSprite - 3);
}

TEST_F(SpriteTest, SceneDumpNamesTheFrameOrTheFile) {
  putPicture("pictures/a.png", 4, 4);
  RefPtr<Texture2D> texture = Texture2D::createWithPixels({}, 4, 4, "atlas");
  SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(texture, {0, 0, 2, 2}), "dot.png");
  ValueMap byFrame, byFile;
  Sprite::createWithSpriteFrameName("dot.png")->describe(byFrame);
  Sprite* fromFile = Sprite::create("pictures/a.png");
  fromFile->setFlippedY(true);
  fromFile->describe(byFile);
  EXPECT_EQ(byFrame.at("frame").asString(), "dot.png");
  // A named frame replaces the texture entry in the dump, and a flip is written only when it is
  // on.
  EXPECT_FALSE(byFrame.contains("texture"));
  EXPECT_EQ(byFile.at("texture").asString(), "pictures/a.png");
  EXPECT_TRUE(byFile.at("flippedY").asBool());
  EXPECT_FALSE(byFile.contains("flippedX"));
  EXPECT_STREQ(fromFile->kindName(), "Sprite");
}

TEST_F(SpriteTest, BlendFunctionTellsAdditiveFromAlpha) {
  Sprite* sprite = Sprite::create();
  EXPECT_FALSE(sprite->getBlendFunc().isAdditive());
  sprite->setBlendFunc({BlendFactor::SrcAlpha, BlendFactor::One});
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAdditive);
  EXPECT_TRUE(sprite->getBlendFunc().isAdditive());
  EXPECT_FALSE(BlendFunc::kAlphaNonPremultiplied.isAdditive());
}

TEST_F(SpriteTest, BatchNodeHoldsSpritesOfItsOwnTextureOnly) {
  putPicture("piece.png", 8, 8);
  putPicture("other.png", 8, 8);
  SpriteBatchNode* batch = SpriteBatchNode::create("piece.png", 29);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->getCapacity(), 29u);
  EXPECT_EQ(batch->getTexture(), TextureCache::getInstance()->getTextureForKey("piece.png"));

  // Accepted although it shows only a 4 x 4 part: what must match is the texture, not the
  // rectangle.
  batch->addChild(Sprite::create("piece.png", {0, 0, 4, 4}), 0, 7);
  // Same size and colour as piece.png, so only the identity of the texture can get it refused. The
  // plain node after it is refused too, which makes two log lines.
  batch->addChild(Sprite::create("other.png"));
  batch->addChild(Node::create());
  EXPECT_EQ(batch->getChildrenCount(), 1u);
  EXPECT_NE(batch->getChildByTag(7), nullptr);
  EXPECT_EQ(LogCapture::count("refused a child", "SpriteBatchNode"), 2u);
  EXPECT_EQ(SpriteBatchNode::create("nothing.png", 4), nullptr);
}

TEST_F(SpriteTest, ColourLayerIsWindowSizedUnlessGivenASize) {
  struct Case {
    LayerColor* layer;
    Color3B color;
    std::uint8_t opacity;
    Size size;
  };
  Size window = director().getWinSize();
  const Case cases[] = {
      {LayerColor::create(), {0, 0, 0}, 0, window},
      {LayerColor::create({71, 75, 73, 15}), {71, 75, 73}, 15, window},
      {LayerColor::create({255, 255, 255, 255}, 300, 40), {255, 255, 255}, 255, {300, 40}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.layer, nullptr);
    EXPECT_EQ(c.layer->getColor(), c.color);
    EXPECT_EQ(c.layer->getOpacity(), c.opacity);
    EXPECT_EQ(c.layer->getContentSize(), c.size);
    EXPECT_TRUE(c.layer->isIgnoreAnchorPointForPosition());
  }
  ValueMap fields;
  // The dump joins colour and opacity again, with opacity as the fourth number.
  cases[1].layer->describe(fields);
  EXPECT_EQ(fields.at("color").asString(), "71,75,73,15");
}

}  // namespace
}  // namespace engine
