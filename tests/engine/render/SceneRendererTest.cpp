/*
 * Draws small node trees into a 64 x 64 frame and checks them against golden images, hand-computed
 * pixels or both. The fixture's render() clears to grey 90, so that grey in a result means nothing
 * was drawn there. Nodes are placed with y up while frame rows count down, so a world height h
 * lies near row 64 - h. Tests with particles or actions build on runScene and step it with
 * runFrames before rendering, because those need time to pass. The test of renderScreen bypasses
 * render(), since there the old content of the frame is what matters.
 */
#include "engine/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GoldenImage.h"
#include "engine/actions/Waves.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NodeGrid.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// With one point per pixel, node positions can be read as frame columns directly, and as rows
// after turning y over.
constexpr int kSide = 64;

// A 16 x 16 picture in four coloured quadrants (red top-left, green top-right, blue bottom-left,
// yellow bottom-right) with a transparent one-pixel border, so orientation errors show.
Texture2D* quadrantTexture() {
  // Starting from 0 gives the transparent border: the loops below fill 1 to 14 and leave rows and
  // columns 0 and 15 alone.
  std::vector<std::uint32_t> pixels(16 * 16, 0);
  for (int y = 1; y < 15; ++y) {
    for (int x = 1; x < 15; ++x) {
      bool top = y < 8, left = x < 8;
      Color4B c = top ? (left ? Color4B(230, 30, 30, 255) : Color4B(30, 200, 60, 255))
                      : (left ? Color4B(40, 60, 230, 255) : Color4B(250, 220, 40, 255));
      // Textures hold premultiplied pixels. These colours are opaque, so their values come through
      // unchanged and the tests can compare them as written.
      pixels[y * 16 + x] = FrameBuffer::premultiply(c);
    }
  }
  return Texture2D::createWithPixels(std::move(pixels), 16, 16, "quadrants");
}

class SceneRendererTest : public testsupport::EngineTest {
 protected:
  // Renders `root` on a grey background into a kSide x kSide frame, one point per pixel.
  FrameBuffer render(Node* root) {
    // A new frame and a new renderer for each call, so two renders within one test share nothing
    // but the nodes.
    FrameBuffer frame(kSide, kSide);
    frame.clear({90, 90, 90, 255});
    SceneRenderer renderer;
    renderer.render(root, frame, SceneRenderer::screenTransform(Size(kSide, kSide), kSide, kSide));
    return frame;
  }
};

}  // namespace

// Applies all the transforms at once, so a wrong order between flip, scale and rotation would show
// in the golden image. The flip is visible because the quadrants differ from left to right.
TEST_F(SceneRendererTest, SpriteRotatedScaledFlippedAndTinted) {
  Node* root = Node::create();
  Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
  sprite->setPosition({32, 32});
  sprite->setRotation(30);
  sprite->setScale(2.5f);
  sprite->setFlippedX(true);
  sprite->setColor({255, 200, 200});
  root->addChild(sprite);
  testsupport::expectMatchesGolden(render(root), "sprite_transformed");
}

TEST_F(SceneRendererTest, UnscaledSpriteKeepsItsPixelsAndOrientation) {
  Node* root = Node::create();
  Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
  // Anchored at its lower left corner, the sprite spans columns 10 to 25 and world heights 20 to
  // 36. At scale 1 and whole positions no filtering mixes the texels, so exact colours can be
  // expected: pixel (12, 30) is texel (2, 2).
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition({10, 20});
  root->addChild(sprite);
  FrameBuffer frame = render(root);
  // World y up: the sprite's top rows (red, green) land on frame rows 64 - 36 = 28 and below.
  EXPECT_EQ(frame.straightPixel(12, 30), Color4B(230, 30, 30, 255));   // top-left quadrant
  EXPECT_EQ(frame.straightPixel(20, 30), Color4B(30, 200, 60, 255));   // top-right
  EXPECT_EQ(frame.straightPixel(12, 40), Color4B(40, 60, 230, 255));   // bottom-left
  EXPECT_EQ(frame.straightPixel(20, 40), Color4B(250, 220, 40, 255));  // bottom-right
  EXPECT_EQ(frame.straightPixel(10, 28), Color4B(90, 90, 90, 255));    // transparent border
}

TEST_F(SceneRendererTest, TrimmedAndRotatedSheetFrames) {
  Texture2D* texture = quadrantTexture();
  Node* root = Node::create();
  // The left half of the picture stored upright, trimmed out of a 20 x 20 original, shifted right.
  SpriteFrame* trimmed = SpriteFrame::create(texture, Rect(0, 0, 8, 16), false, Vec2(3, 0), Size(20, 20));
  // The same texels read as a frame stored turned: an 16 x 8 picture lying on its side.
  SpriteFrame* rotated = SpriteFrame::create(texture, Rect(0, 0, 16, 8), true, Vec2(0, 0), Size(16, 8));
  Sprite* a = Sprite::createWithSpriteFrame(trimmed);
  // Placed so the two cannot overlap: the 20 x 20 frame reaches from column 6 to 26, and the 16 x
  // 8 one, enlarged to 24 x 12, from 32 to 56.
  a->setPosition({16, 40});
  Sprite* b = Sprite::createWithSpriteFrame(rotated);
  b->setPosition({44, 20});
  b->setScale(1.5f);
  root->addChild(a);
  root->addChild(b);
  testsupport::expectMatchesGolden(render(root), "sheet_frames");
}

TEST_F(SceneRendererTest, HalfOpaqueColourLayerOverASprite) {
  Node* root = Node::create();
  Sprite* sprite = Sprite::createWithTexture(quadrantTexture());
  sprite->setPosition({32, 32});
  sprite->setScale(3);
  root->addChild(sprite);
  LayerColor* veil = LayerColor::create(Color4B(0, 0, 80, 128), 40, 64);
  // z 1 puts the veil in front of the sprite at z 0. It starts at the origin and is 40 wide, so
  // column 2 lies under it and column 60 does not.
  root->addChild(veil, 1);
  FrameBuffer frame = render(root);
  testsupport::expectMatchesGolden(frame, "layer_over_sprite");
  // Under the veil, a grey background pixel is half grey, half dark blue.
  EXPECT_EQ(frame.straightPixel(2, 2), Color4B(45, 45, 85, 255));
  // To the right of the veil the background must be left exactly as cleared.
  EXPECT_EQ(frame.straightPixel(60, 2), Color4B(90, 90, 90, 255));
}

TEST_F(SceneRendererTest, LabelGlyphsInTheLabelColour) {
  Node* root = Node::create();
  Label* label = Label::create("Ab", "Helvetica", 28);
  label->setPosition({32, 32});
  label->setColor({255, 240, 0});
  root->addChild(label);
  FrameBuffer frame = render(root);
  testsupport::expectMatchesGolden(frame, "label");
  // Counts exact matches with the label colour. Glyph edges that mix with the grey behind are left
  // out, so the count shows that strokes reach full, untinted colour.
  int yellow = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) yellow += frame.straightPixel(x, y) == Color4B(255, 240, 0, 255);
  EXPECT_GT(yellow, 25);  // solid glyph strokes in the label colour
}

TEST_F(SceneRendererTest, AdditiveParticlesBrightenWhatIsBehind) {
  // The sparks get random directions, so the seed must be fixed before any are emitted, or the
  // golden image would differ from run to run.
  seedRandom(7);
  // runFrames advances the running scene, so the particle system has to be part of it to emit at
  // all.
  Scene* scene = runScene();
  ParticleSystem* sparks = ParticleSystem::createWithTotalParticles(20);
  sparks->setDuration(ParticleSystem::kDurationInfinity);
  sparks->setEmissionRate(200);
  sparks->setLife(2);
  // Equal start and end values, for size here and for colour below, keep a spark the same for its
  // whole life. Its look then does not depend on its age.
  sparks->setStartSize(12);
  sparks->setEndSize(12);
  sparks->setSpeed(15);
  sparks->setAngle(90);
  // A spread of 180 to either side of 90 sends sparks all the way around.
  sparks->setAngleVar(180);
  sparks->setStartColor(Color4F(0.8f, 0.3f, 0.1f, 1));
  sparks->setEndColor(Color4F(0.8f, 0.3f, 0.1f, 1));
  sparks->setBlendAdditive(true);
  sparks->setPosition({32, 32});
  sparks->setSourcePosition({0, 0});
  scene->addChild(sparks);
  runFrames(30);
  // Stops here if nothing was emitted, as the image checks below would then fail for a less
  // obvious reason.
  ASSERT_GT(sparks->getParticleCount(), 0u);
  FrameBuffer frame = render(scene);
  testsupport::expectMatchesGolden(frame, "additive_particles");
  Color4B centre = frame.straightPixel(32, 32);
  EXPECT_GT(centre.r, 90 + 150);  // several sparks add up over the centre
  // At speed 15 and life 2 a spark travels about 30 points, short of the corner some 45 points
  // from the centre.
  EXPECT_EQ(frame.straightPixel(0, 0), Color4B(90, 90, 90, 255));
}

TEST_F(SceneRendererTest, RenderTextureSpriteShowsTheDrawingUpright) {
  Node* root = Node::create();
  Sprite* source = Sprite::createWithTexture(quadrantTexture());
  // Puts the picture's lower left corner at the canvas origin, so it fills the 16 x 16 canvas
  // exactly.
  source->setAnchorPoint({0, 0});
  RenderTexture* canvas = RenderTexture::create(16, 16);
  // Drawing into the canvas has to happen between this call and end(). The clear to transparent
  // keeps the picture's border see-through.
  canvas->beginWithClear(0, 0, 0, 0);
  canvas->drawNode(source);
  canvas->end();
  canvas->setPosition({32, 32});
  // Enlarged to 32 x 32 around the centre, the canvas covers pixels 16 to 47. Pixel (20, 20) then
  // falls near texel (2, 2) and (42, 42) near texel (13, 13), both well inside a quadrant. Were
  // the rows stored the other way up, red and blue would change places.
  canvas->setScale(2);
  root->addChild(canvas);
  FrameBuffer frame = render(root);
  testsupport::expectMatchesGolden(frame, "render_texture");
  // The picture's red quadrant stays at the top left.
  EXPECT_EQ(frame.straightPixel(20, 20), Color4B(230, 30, 30, 255));
  EXPECT_EQ(frame.straightPixel(42, 42), Color4B(250, 220, 40, 255));
}

TEST_F(SceneRendererTest, ProgressBarDrawsOnlyItsUncoveredPart) {
  Node* root = Node::create();
  Sprite* picture = Sprite::createWithTexture(quadrantTexture());
  ProgressTimer* bar = ProgressTimer::create(picture);
  bar->setType(ProgressTimer::Type::Bar);
  // Midpoint 0 with a change rate of 1 in x and 0 in y makes the bar grow from its left edge at
  // full height.
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  bar->setPosition({32, 32});
  // The 16-point picture becomes 48 wide and spans columns 8 to 55, so 50 percent cuts it at
  // column 32. Column 24 is shown, and column 40, which would be green at 100 percent, keeps the
  // background.
  bar->setScale(3);
  root->addChild(bar);
  FrameBuffer frame = render(root);
  EXPECT_EQ(frame.straightPixel(24, 24), Color4B(230, 30, 30, 255));  // left half shown
  EXPECT_EQ(frame.straightPixel(40, 24), Color4B(90, 90, 90, 255));   // right half hidden
}

TEST_F(SceneRendererTest, ScrollViewClipsItsContentToTheView) {
  Node* root = Node::create();
  ScrollView* view = ScrollView::create(Size(20, 20));
  view->setPosition({10, 10});
  // The content reaches from 10 to 70 in the world but the view ends at 30, so the point at 40 is
  // content that clipping must hide.
  LayerColor* content = LayerColor::create(Color4B(255, 0, 0, 255), 60, 60);
  view->addChild(content);
  root->addChild(view);
  FrameBuffer frame = render(root);
  EXPECT_EQ(frame.straightPixel(15, 64 - 15), Color4B(255, 0, 0, 255));   // inside the view
  EXPECT_EQ(frame.straightPixel(40, 64 - 40), Color4B(90, 90, 90, 255));  // content, but outside
  // The same pixel turns red once clipping is off, which proves that the grey above came from the
  // clip and not from missing content.
  view->setClippingToBounds(false);
  EXPECT_EQ(render(root).straightPixel(40, 64 - 40), Color4B(255, 0, 0, 255));
}

TEST_F(SceneRendererTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  Node* root = Node::create();
  Texture2D* texture = quadrantTexture();
  Scale9Sprite* panel =
      Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 16, 16)), Rect(4, 4, 8, 8));
  // The panel covers columns 8 to 55 and rows 12 to 51. Its 4 x 4 corners keep their size, while
  // the 8 x 8 middle stretches to 40 x 32.
  panel->setPreferredSize(Size(48, 40));
  panel->setPosition({32, 32});
  root->addChild(panel);
  FrameBuffer frame = render(root);
  testsupport::expectMatchesGolden(frame, "nine_slice");
  // Two columns and three rows into the corner piece, so this is texel (2, 3) unscaled. If the
  // whole picture were stretched instead, the pixel would fall in the first column and be mixed
  // with the transparent border.
  EXPECT_EQ(frame.straightPixel(10, 15), Color4B(230, 30, 30, 255));   // top-left corner piece
  // Column 53 is the second column of the right-hand pieces and row 48 the first row of the bottom
  // ones: texel (13, 12).
  EXPECT_EQ(frame.straightPixel(53, 48), Color4B(250, 220, 40, 255));  // bottom-right corner piece
}

TEST_F(SceneRendererTest, WavesGridBendsItsChildren) {
  Scene* scene = runScene();
  NodeGrid* grid = NodeGrid::create(Rect(0, 0, kSide, kSide));
  LayerColor* stripe = LayerColor::create(Color4B(255, 255, 255, 255), 64, 8);
  // A white band across the middle, at heights 28 to 36, so a shift of the grid in height changes
  // pixels along its edges.
  stripe->setPosition({0, 28});
  grid->addChild(stripe);
  scene->addChild(grid);
  // Rendered before the action starts, as the undistorted picture to compare with.
  FrameBuffer flat = render(scene);
  grid->runAction(Waves::create(2, Size(8, 8), 2, 6, false, true));
  runFrames(20);
  // The 20 frames must end while the action is still running. With the grid inactive the second
  // render would show no bend.
  ASSERT_TRUE(grid->isGridActive());
  FrameBuffer bent = render(scene);
  testsupport::expectMatchesGolden(bent, "waves_grid");
  int changed = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) changed += flat.pixel(x, y) != bent.pixel(x, y);
  // A loose lower bound, next to the exact golden comparison, that rules out a golden image with
  // no visible bend.
  EXPECT_GT(changed, 40);
}

TEST_F(SceneRendererTest, WhatAFullFramePictureHidesIsSkippedOnlyWhenItReallyHides) {
  // An opaque blue picture larger than the frame over a red layer: the red shows only where the
  // picture lets it (faded, tinted, turned or too small pictures do not hide the frame).
  std::vector<std::uint32_t> blue(80 * 80, FrameBuffer::pack(0, 0, 255, 255));
  // The 80 x 80 picture spans -8 to 72 and covers the frame; at scale 0.5 it spans 12 to 52 and
  // leaves the corner free. Turned by 20 degrees, the corner pixel lies 31.5 * (cos 20 + sin 20),
  // about 40.4, from the centre along the picture's own axis, just past its half side of 40. A
  // tint only scales colour: the picture stays opaque, and no red comes through.
  struct Case {
    const char* name;
    std::uint8_t opacity;
    Color3B color;
    float rotation;
    float scale;
    bool redAtCorner;
  } cases[] = {
      {"opaque and whole", 255, Color3B::white(), 0, 1, false},
      {"half faded", 128, Color3B::white(), 0, 1, true},
      {"tinted", 255, Color3B(128, 128, 255), 0, 1, false},
      {"turned", 255, Color3B::white(), 20, 1, true},
      {"too small", 255, Color3B::white(), 0, 0.5f, true},
  };
  for (const Case& c : cases) {
    Node* root = Node::create();
    // Added first at the same z as the cover, so it lies behind. This is what may be skipped when
    // the cover hides it.
    root->addChild(LayerColor::create(Color4B(255, 0, 0, 255), kSide, kSide));
    Sprite* cover = Sprite::createWithTexture(Texture2D::createWithPixels(blue, 80, 80, "blue"));
    cover->setPosition({32, 32});
    cover->setOpacity(c.opacity);
    cover->setColor(c.color);
    cover->setRotation(c.rotation);
    cover->setScale(c.scale);
    root->addChild(cover);
    FrameBuffer frame = render(root);
    // Any red in the corner means the layer was drawn there: half faded, about 127 of its 255 is
    // left.
    EXPECT_EQ(frame.straightPixel(0, 0).r > 0, c.redAtCorner) << c.name;
    // Blue at the centre in every case shows that the cover itself is never what gets skipped.
    EXPECT_GT(frame.straightPixel(32, 32).b, 0) << c.name;
  }
}

// The screen is black wherever nothing covers it, whatever its frame held before: the black is left
// out only under a picture that hides the whole frame.
TEST_F(SceneRendererTest, TheScreenNeverShowsWhatItsFrameHeldBefore) {
  std::vector<std::uint32_t> blue(80 * 80, FrameBuffer::pack(0, 0, 255, 255));
  // The corner follows from what covers it: the half-size picture leaves black, and the faded one
  // puts blue 128 over black, with alpha back at 255 because the screen is opaque.
  struct Case {
    const char* name;
    float scale;  // 0: no picture at all
    std::uint8_t opacity;
    Color4B corner;
  } cases[] = {
      {"a picture hiding the frame", 1, 255, {0, 0, 255, 255}},
      {"a smaller picture", 0.5f, 255, {0, 0, 0, 255}},
      {"a faded picture", 1, 128, {0, 0, 128, 255}},
      {"nothing", 0, 255, {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    Node* root = Node::create();
    // With scale 0 the root stays empty, so nothing hides the frame and the black has to be
    // painted.
    if (c.scale > 0) {
      Sprite* cover = Sprite::createWithTexture(Texture2D::createWithPixels(blue, 80, 80, "blue"));
      cover->setPosition({32, 32});
      cover->setScale(c.scale);
      cover->setOpacity(c.opacity);
      root->addChild(cover);
    }
    FrameBuffer fresh(kSide, kSide), used(kSide, kSide);
    // Magenta appears in none of the expected results, so any pixel left over from before shows up
    // in the comparison.
    used.clear({255, 0, 255, 255});
    SceneRenderer renderer;
    renderer.renderScreen(root, fresh, Size(kSide, kSide));
    renderer.renderScreen(root, used, Size(kSide, kSide));
    // Compares the full 64 * 64 pixels. Two frames could still agree on a wrong picture, which is
    // why the corner is checked against a fixed colour as well.
    EXPECT_TRUE(std::equal(fresh.data(), fresh.data() + kSide * kSide, used.data())) << c.name;
    EXPECT_EQ(used.straightPixel(0, 0), c.corner) << c.name;
  }
}

// A texture whose smoothing is turned off is drawn with its texels as blocks, sprites and particles
// alike; turned on again, its enlarged edges blend.
TEST_F(SceneRendererTest, ATextureWithoutSmoothingIsDrawnTexelForTexel) {
  std::vector<std::uint32_t> checker{FrameBuffer::pack(0, 0, 0, 255), FrameBuffer::pack(255, 255, 255, 255),
                                     FrameBuffer::pack(255, 255, 255, 255), FrameBuffer::pack(0, 0, 0, 255)};
  Texture2D* texture = Texture2D::createWithPixels(std::move(checker), 2, 2, "checker");
  // Counts pixels that are neither black, white nor the background grey. Texels drawn as blocks
  // give just these three values, while a mix of black and white, or of either with the
  // background, gives some other grey.
  auto countBlends = [](const FrameBuffer& frame) {
    int blends = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        std::uint32_t p = frame.pixel(x, y);
        std::uint32_t r = p & 0xff, g = (p >> 8) & 0xff, b = (p >> 16) & 0xff;
        // Equal channels alone are not enough, since a blend of these greys is grey too; the level
        // must also be exactly 0, 255 or 90.
        bool plain = (r == g && g == b && (r == 0 || r == 255 || r == 90));
        blends += !plain;
      }
    }
    return blends;
  };
  for (bool smooth : {false, true}) {
    // Set on the texture and not on the nodes, so one call has to take effect for the sprite and
    // the spark, which share it.
    texture->setAntiAliased(smooth);
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition({20, 32});
    // An uneven scale and a turn make most pixel centres fall between texel centres, where
    // smoothing would show. The sprite reaches to about column 35 and the spark starts near 37, so
    // they do not overlap.
    sprite->setScale(13.3f);
    sprite->setRotation(10);
    scene->addChild(sprite);
    ParticleSystem* spark = ParticleSystem::createWithTotalParticles(1);
    // With room for a single particle, the high emission rate just makes it appear early; its life
    // of 10 keeps it there for the render.
    spark->setTexture(texture);
    spark->setDuration(ParticleSystem::kDurationInfinity);
    spark->setEmissionRate(100);
    spark->setLife(10);
    // Without speed the spark stays at its emitter, clear of the sprite.
    spark->setSpeed(0);
    spark->setStartSize(20);
    spark->setEndSize(20);
    spark->setStartSpin(25);
    spark->setEndSpin(25);
    // White at full opacity leaves the texels' colours as they are. Any tint would be counted as a
    // blend.
    spark->setStartColor(Color4F(1, 1, 1, 1));
    spark->setEndColor(Color4F(1, 1, 1, 1));
    spark->setPosition({50, 32});
    spark->setSourcePosition({0, 0});
    scene->addChild(spark);
    runFrames(2);
    ASSERT_EQ(spark->getParticleCount(), 1u);
    FrameBuffer frame = render(scene);
    if (smooth) {
      EXPECT_GT(countBlends(frame), 60);
    } else {
      // Zero also demands hard outer edges on both turned squares, not just hard borders between
      // texels.
      EXPECT_EQ(countBlends(frame), 0);
    }
  }
}
