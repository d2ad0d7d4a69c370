// The sample pack's look on the narrowest and the widest screen shapes the game keeps: the
// backgrounds fill the screen, the silhouette hides the scenery behind it and stands out from it,
// every resting part can be told from the scenery it rests on and leaves the edition picture free,
// the prize car's reveal never uncovers the screen, the pictures that lay out the gate, the update
// dialog and the banner keep their words, buttons and cars in place, and the animations that
// repeat or burst stay to be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "SpritePicture.h"
#include "edition/UpdateBrandVersionDialog.h"
#include "engine/core/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/testing/GameDriver.h"
#include "prizes/PrizeLayer.h"
#include "puzzle/HelloWorld.h"
#include "puzzle/PuzzleStartLayer.h"
#include "puzzle/animation/ParticleFireworksExplosion.h"
#include "shell/CustomAd.h"
#include "shell/DoActionLayer.h"
#include "shell/SolveEquationWindow.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

using namespace engine;

namespace {

constexpr int kHeight = 640;
// The design screen, and the widest frame a window keeps (21:9, 640 points high).
constexpr int kNarrowWidth = 852, kWideWidth = 1493;

// Two colours a child would take for the same one.
bool similar(Color4B a, Color4B b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 40;
}

// How a sprite covers the screen: the frame pixels (x, row from the top) where its picture's alpha
// is at least `minAlpha`.
std::vector<std::pair<int, int>> opaquePixels(const Sprite& sprite, int width, int minAlpha = 255) {
  std::vector<std::pair<int, int>> out;
  Rect box = sprite.getNodeToWorldTransform().apply(Rect(Vec2(), sprite.getContentSize()));
  int left = std::max(0, static_cast<int>(box.getMinX())),
      right = std::min(width, static_cast<int>(box.getMaxX()) + 1);
  int bottom = std::max(0, static_cast<int>(box.getMinY())),
      top = std::min(kHeight, static_cast<int>(box.getMaxY()) + 1);
  for (int y = bottom; y < top; ++y) {
    for (int x = left; x < right; ++x) {
      if (pictureColourAt(sprite, {x + 0.5f, y + 0.5f}).a >= minAlpha) out.emplace_back(x, kHeight - 1 - y);
    }
  }
  return out;
}

// The world box of a node's content (its picture, for a sprite), wherever it lies.
Rect worldBox(const Node& node) {
  return node.getNodeToWorldTransform().apply(Rect(Vec2(), node.getContentSize()));
}

// The world box of the pixels of a sprite's picture with alpha of at least `minAlpha`, on the
// screen or not; empty when there are none.
Rect opaqueBox(const Sprite& sprite, int minAlpha = 128) {
  Rect box = worldBox(sprite);
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (int y = static_cast<int>(std::floor(box.getMinY())); y < box.getMaxY(); ++y) {
    for (int x = static_cast<int>(std::floor(box.getMinX())); x < box.getMaxX(); ++x) {
      if (pictureColourAt(sprite, {x + 0.5f, y + 0.5f}).a < minAlpha) continue;
      left = std::min(left, float(x));
      right = std::max(right, x + 1.f);
      bottom = std::min(bottom, float(y));
      top = std::max(top, y + 1.f);
    }
  }
  return right < left ? Rect() : Rect(left, bottom, right - left, top - bottom);
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

bool overlap(const Rect& a, const Rect& b) {
  return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
         b.getMinY() < a.getMaxY();
}

std::string describe(const Rect& box) {
  return "(" + std::to_string(box.getMinX()) + ".." + std::to_string(box.getMaxX()) + ", " +
         std::to_string(box.getMinY()) + ".." + std::to_string(box.getMaxY()) + ")";
}

// The first node below `node` (itself included) of the kind T.
template <typename T>
T* findNode(Node* node) {
  if (auto* found = dynamic_cast<T*>(node)) return found;
  for (Node* child : node->getChildren()) {
    if (T* found = findNode<T>(child)) return found;
  }
  return nullptr;
}

// How many frame pixels differ clearly between two frames; `where` collects them when given.
int changedPixels(const FrameBuffer& a, const FrameBuffer& b,
                  std::vector<std::pair<int, int>>* where = nullptr) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      Color4B p = a.straightPixel(x, y), q = b.straightPixel(x, y);
      if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) <= 30) continue;
      ++changed;
      if (where) where->emplace_back(x, y);
    }
  }
  return changed;
}

// A screen that owns a gate and ignores what it says.
class QuietOwner : public Layer, public DoActionLayer {
 public:
  static QuietOwner* create() {
    auto* owner = new QuietOwner();
    owner->init();
    owner->autorelease();
    return owner;
  }
  void doAction(bool, int) override {}
  void pauseOn() override {}
  void pauseOff() override {}
};

// The share of `pixels` whose colour is about the same in both frames.
double similarShare(const FrameBuffer& a, const FrameBuffer& b,
                    const std::vector<std::pair<int, int>>& pixels) {
  if (pixels.empty()) return 0;
  int same = 0;
  for (auto [x, y] : pixels) same += similar(a.straightPixel(x, y), b.straightPixel(x, y));
  return double(same) / pixels.size();
}

class SceneryPixels : public SamplePackTest {
 protected:
  void useScreenWidth(int width) {
    width_ = width;
    GLView* view = GLView::create("scenery");
    view->setFrameSize(static_cast<float>(width), kHeight);
    view->setDesignResolutionSize(kNarrowWidth, kHeight, ResolutionPolicy::FixedHeight);
    director().setOpenGLView(view);
  }

  FrameBuffer draw() {
    FrameBuffer frame(width_, kHeight);
    SceneRenderer renderer;
    renderer.renderScreen(director().getRunningScene(), frame, director().getVisibleSize());
    return frame;
  }

  PuzzleStartLayer* openLevel(SceneParametrs& record) {
    Scene* scene = Scene::create();
    auto* screen = PuzzleStartLayer::PuzzleCreator(&record);
    scene->addChild(screen);
    director().runWithScene(scene);
    driver_.runFor(0.5f);
    return screen;
  }

  // The level's picture finished (not solved: its parts are hidden), and its animation and its
  // balloons started; the balloons are hidden, so that they cover nothing.
  PuzzleStartLayer* finishLevel(const std::string& name) {
    for (SceneParametrs& level : testsupport::mainMenuLevels()) {
      if (level.levelName != name) continue;
      PuzzleStartLayer* screen = openLevel(level);
      showParts(screen, false);
      screen->onPuzzleDone();
      driver_.runFor(0.55f);  // the second stage comes half a second after completion
      if (screen->getBalloonLayer()) screen->getBalloonLayer()->setVisible(false);
      return screen;
    }
    ADD_FAILURE() << "no level " << name;
    return nullptr;
  }

  static void showParts(PuzzleStartLayer* screen, bool shown) {
    for (const auto& part : screen->getParts()) part->setVisible(shown);
  }

  // How many pixels of the frame show the black of an uncovered screen.
  static int blackPixels(const FrameBuffer& frame) {
    int black = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        Color4B c = frame.straightPixel(x, y);
        black += std::max({c.r, c.g, c.b}) <= 6;
      }
    }
    return black;
  }

  // No column at the screen's left or right edge shows the black of an uncovered screen.
  static void expectNoBlackAtTheEdges(const FrameBuffer& frame, const std::string& what) {
    for (int x : {0, frame.width() - 1}) {
      int black = 0;
      for (int y = 0; y < frame.height(); ++y) {
        Color4B c = frame.straightPixel(x, y);
        black += c.r == 0 && c.g == 0 && c.b == 0;
      }
      EXPECT_EQ(black, 0) << what << ": column " << x;
    }
  }

  // The right edge of `left` followed by the left edge of `right` (which overlaps it by one point):
  // the two columns look like neighbours in one picture, not like a cut.
  static void expectJoinWithoutASeam(const Texture2D& left, const Texture2D& right, const std::string& what) {
    ASSERT_EQ(left.getPixelsHigh(), right.getPixelsHigh()) << what;
    int rows = left.getPixelsHigh(), cut = 0;
    for (int y = 0; y < rows; ++y) {
      Color4B a = left.getStraightPixel(left.getPixelsWide() - 1, y), b = right.getStraightPixel(0, y);
      cut += !similar(a, b) || std::abs(a.a - b.a) > 40;
    }
    EXPECT_LE(cut, rows / 100) << what << ": " << cut << " of " << rows << " rows jump";
  }

  int width_ = kNarrowWidth;
  GameDriver driver_;
};

// The widest frame a window keeps, for the main menu and for one level of each category: the
// backgrounds reach both edges of the screen.
TEST_F(SceneryPixels, TheBackgroundsReachBothEdgesOfTheWidestScreen) {
  useScreenWidth(kWideWidth);
  director().runWithScene(HelloWorld::scene());
  driver_.runFor(0.5f);
  expectNoBlackAtTheEdges(draw(), "the main menu");
  std::string category;
  for (SceneParametrs& level : testsupport::mainMenuLevels()) {
    if (level.categoryName == category) continue;
    category = level.categoryName;
    openLevel(level);
    expectNoBlackAtTheEdges(draw(), level.levelName);
  }
}

// Where a level shows its two tiles side by side (the scrolling road, a sliding background), each
// tile runs on into the other at both joins.
TEST_F(SceneryPixels, TilesShownSideBySideJoinWithoutASeam) {
  int joins = 0;
  for (SceneParametrs& level : testsupport::mainMenuLevels()) {
    PuzzleStartLayer* screen = openLevel(level);
    auto* first = static_cast<Sprite*>(screen->getChildByTag(PuzzleStartLayer::kTagFirstTile));
    auto* second = static_cast<Sprite*>(screen->getChildByTag(PuzzleStartLayer::kTagSecondTile));
    ASSERT_TRUE(first && second) << level.levelName;
    bool road = second->getPositionX() != first->getPositionX();
    ValueMap anim = FileUtils::getInstance()->getValueMapFromFile(level.levelName + "anim.plist");
    if (!road && !anim.count("MoveBackground")) continue;
    expectJoinWithoutASeam(*first->getTexture(), *second->getTexture(), level.levelName + ": first | second");
    expectJoinWithoutASeam(*second->getTexture(), *first->getTexture(), level.levelName + ": second | first");
    joins += 2;
  }
  EXPECT_GE(joins, 4) << "the road and the sliding sea floor";
}

// Every level on the narrowest and the widest screen: the silhouette is opaque (the picture looks the
// same over the scenery as over a black screen) and differs in colour from the scenery behind it.
TEST_F(SceneryPixels, EverySilhouetteHidesTheSceneryBehindItAndStandsOut) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    for (SceneParametrs& level : testsupport::mainMenuLevels()) {
      PuzzleStartLayer* screen = openLevel(level);
      Node* silhouette = screen->getChildByTag(PuzzleStartLayer::kTagSilhouette);
      showParts(screen, false);
      FrameBuffer shown = draw();
      silhouette->setVisible(false);
      FrameBuffer scenery = draw();
      silhouette->setVisible(true);
      screen->getChildByTag(PuzzleStartLayer::kTagFirstTile)->setVisible(false);
      screen->getChildByTag(PuzzleStartLayer::kTagSecondTile)->setVisible(false);
      screen->setColor(Color3B(0, 0, 0));
      FrameBuffer alone = draw();
      auto covered = opaquePixels(*static_cast<Sprite*>(silhouette), width, 128);
      ASSERT_GT(covered.size(), 1000u) << level.levelName;
      std::string where = level.levelName + " at " + std::to_string(width) + " points";
      EXPECT_GE(similarShare(shown, alone, covered), 0.97) << where << ": the scenery shows through";
      EXPECT_LE(similarShare(shown, scenery, covered), 0.1)
          << where << ": the silhouette has the scenery's colour";
    }
  }
}

// Every resting part on the narrowest and the widest screen: most of its picture differs in colour
// from the scenery under it.
TEST_F(SceneryPixels, EveryPartStartsWhereItCanBeToldFromTheScenery) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    for (SceneParametrs& level : testsupport::mainMenuLevels()) {
      PuzzleStartLayer* screen = openLevel(level);
      showParts(screen, false);
      FrameBuffer scenery = draw();
      for (const auto& part : screen->getParts()) {
        part->setVisible(true);
        FrameBuffer shown = draw();
        part->setVisible(false);
        EXPECT_LE(similarShare(shown, scenery, opaquePixels(*part, width)), 1.0 / 3)
            << level.levelName << " part " << part->getPartId() << " at " << width << " points";
      }
    }
  }
}

// The play screen of every level with the largest edition picture it can show (a sixth of the
// screen wide and a quarter high, at 7/10 of the height): no resting part takes touches on that
// picture, so a parent's tap on it opens the edition and grabs nothing.
TEST_F(SceneryPixels, NoPartStartsWhereItWouldTakeATapOnTheEditionPicture) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    storeLogoEdition(static_cast<int>(std::lround(width / 3.0)), kHeight / 2);
    TextureCache::getInstance()->removeAllTextures();  // the narrower run's picture had the same name
    for (SceneParametrs& level : testsupport::mainMenuLevels()) {
      PuzzleStartLayer* screen = openLevel(level);
      Node* menu = screen->getChildByTag(PuzzleStartLayer::kTagEditionMenu);
      ASSERT_NE(menu, nullptr) << level.levelName;
      Rect edition = worldBox(*menu->getChildByTag(PuzzleStartLayer::kTagEditionItem));
      ASSERT_NEAR(edition.size.height, kHeight / 4.0, 1) << "the largest edition picture";
      for (const auto& part : screen->getParts()) {
        Rect own = part->rect();
        Vec2 corner = part->convertToWorldSpaceAR(own.origin),
             far = part->convertToWorldSpaceAR(own.origin + Vec2(own.size.width, own.size.height));
        Rect touches(corner, Size(far.x - corner.x, far.y - corner.y));
        EXPECT_FALSE(overlap(touches, edition))
            << level.levelName << " part " << part->getPartId() << " at " << width << " points takes touches "
            << describe(touches) << " on the edition picture " << describe(edition);
      }
    }
  }
}

// The gift box opened on the narrowest and the widest screen: while the background slides down by
// the screen height less 30 points and the car grows, the frame never shows the black of an
// uncovered screen.
TEST_F(SceneryPixels, TheRevealOfThePrizeCarNeverUncoversTheScreen) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    SceneParametrs record;
    PrizeLayer* box = PrizeLayer::PrizeCreator("", &record);
    Scene* scene = Scene::create();
    scene->addChild(box);
    director().runWithScene(scene);
    Vec2 middle(director().getVisibleSize().width / 2, kHeight / 2.f);
    // Each tap as soon as the box takes it: six tears and a jump, a second jump, the opening.
    driver_.runFor(0.85f);
    for (int tap = 1; tap <= 7; ++tap) driver_.tap(middle);
    for (int tap = 8; tap <= 9; ++tap) {
      driver_.runFor(0.55f);
      driver_.tap(middle);
    }
    ASSERT_EQ(box->unwrapStep, PrizeLayer::kOpenedStep);
    driver_.runFor(1.5f);  // the glow
    int most = 0;
    float worst = 0;
    for (int step = 1; step <= 25; ++step) {
      driver_.runFor(0.1f);
      if (int black = blackPixels(draw()); black > most) {
        most = black;
        worst = step / 10.f;
      }
    }
    EXPECT_EQ(most, 0) << "black pixels at " << width << " points, " << worst << " s into the reveal";
  }
}

// The main menu after a failed edition update, on the narrowest and the widest screen: the update
// dialog's two buttons stand whole on the screen and on the dialog's panel, side by side.
TEST_F(SceneryPixels, TheUpdateDialogsButtonsStandOnItsPanelAndOnTheScreen) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    settings()->setBoolForKey("UpdateBrandContentFailed", true);
    director().runWithScene(HelloWorld::scene());
    driver_.runFor(0.5f);
    auto* dialog = findNode<UpdateBrandVersionDialog>(director().getRunningScene());
    ASSERT_NE(dialog, nullptr);
    Rect screen(0, 0, static_cast<float>(width), kHeight);
    Rect panel = worldBox(*dialog->getChildByTag(UpdateBrandVersionDialog::kTagBackground));
    Node* buttons = dialog->getChildByTag(UpdateBrandVersionDialog::kTagButtonMenu);
    Rect tryAgain = worldBox(*buttons->getChildByTag(UpdateBrandVersionDialog::kTagTryAgain));
    Rect restore = worldBox(*buttons->getChildByTag(UpdateBrandVersionDialog::kTagRestore));
    for (const auto& [name, box] : {std::pair{"Try again", tryAgain}, std::pair{"Restore", restore}}) {
      EXPECT_TRUE(inside(box, screen)) << name << " " << describe(box) << " at " << width << " points";
      EXPECT_TRUE(inside(box, panel)) << name << " " << describe(box) << " off the panel " << describe(panel);
    }
    EXPECT_LT(tryAgain.getMaxX(), restore.getMinX()) << "the buttons overlap";
  }
}

// The animated banner through a whole cycle, on the narrowest and the widest screen: its two cars,
// at home and driven apart, stand whole on the screen and on the banner, and never touch.
TEST_F(SceneryPixels, TheBannerCarsStayOnTheBannerAndApart) {
  for (int width : {kNarrowWidth, kWideWidth}) {
    useScreenWidth(width);
    CustomAd* ad = CustomAd::getCustomAd(nullptr, 0);
    ASSERT_NE(ad, nullptr);
    Scene* scene = Scene::create();
    Menu* menu = Menu::create(ad);
    menu->setPosition(Vec2(0, 0));
    scene->addChild(menu);
    director().runWithScene(scene);
    Rect screen(0, 0, static_cast<float>(width), kHeight), banner = worldBox(*ad);
    auto* first = static_cast<Sprite*>(ad->getChildByTag(CustomAd::kTagCar1));
    auto* second = static_cast<Sprite*>(ad->getChildByTag(CustomAd::kTagCar2));
    for (float time = 0; time < CustomAd::kCycleSeconds; time += 0.25f) {
      std::string when = " at " + std::to_string(width) + " points, " + std::to_string(time) + " s";
      Rect a = opaqueBox(*first), b = opaqueBox(*second);
      for (const Rect& car : {a, b}) {
        EXPECT_TRUE(inside(car, screen)) << describe(car) << when;
        EXPECT_TRUE(inside(car, banner)) << describe(car) << " off the banner " << describe(banner) << when;
      }
      EXPECT_GE(b.getMinX() - a.getMaxX(), 8) << describe(a) << " and " << describe(b) << " touch" << when;
      driver_.runFor(0.25f);
    }
  }
}

// Many questions of the parents' gate: each stands wholly on the panel's plain middle, clear of
// its inner frame and its edge (the gate ends the question at the panel's middle, so a question
// runs leftwards by its own width).
TEST_F(SceneryPixels, EveryQuestionOfTheGateStandsInsideThePanelsInnerFrame) {
  Scene* scene = Scene::create();
  QuietOwner* owner = QuietOwner::create();
  scene->addChild(owner);
  director().runWithScene(scene);
  SolveEquationWindow* gate = SolveEquationWindow::create(owner, 0);
  owner->addChild(gate);
  bool twoDigitAddend = false;
  for (int question = 0; question < 200; ++question) {
    gate->init();
    auto* panel = static_cast<Sprite*>(gate->getChildByTag(SolveEquationWindow::kTagPanel));
    Label* label = nullptr;
    for (Node* child : gate->getChildren()) {
      auto* text = dynamic_cast<Label*>(child);
      if (text && text->getString() == gate->getQuestion()) label = text;
    }
    ASSERT_NE(label, nullptr) << gate->getQuestion();
    const std::string& text = gate->getQuestion();
    twoDigitAddend |=
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) > 2;
    Rect box = worldBox(*label);
    float middle = panel->getPositionX();
    int off = 0;
    for (int y = static_cast<int>(box.getMinY()); y < box.getMaxY(); ++y) {
      Color4B plain = pictureColourAt(*panel, {middle, y + 0.5f});
      for (int x = static_cast<int>(box.getMinX()); x < box.getMaxX(); ++x) {
        Color4B under = pictureColourAt(*panel, {x + 0.5f, y + 0.5f});
        off += under.a != 255 || std::max({std::abs(under.r - plain.r), std::abs(under.g - plain.g),
                                           std::abs(under.b - plain.b)}) > 12;
      }
    }
    EXPECT_EQ(off, 0) << "\"" << text << "\" " << describe(box) << " runs over the frame of "
                      << describe(worldBox(*panel));
  }
  EXPECT_TRUE(twoDigitAddend) << "no question with a two-digit number was asked";
}

// The whale's spout on its later passes: it rises out of the blowhole again and again, so some
// moment of the second and of the third pass shows it.
TEST_F(SceneryPixels, TheWhalesSpoutShowsAgainOnLaterPasses) {
  PuzzleStartLayer* screen = finishLevel("whale1");
  ASSERT_NE(screen, nullptr);
  Sprite* spout = nullptr;
  std::vector<Sprite*> sprites;
  std::vector<Node*> pending{screen};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == "whale1spout.png")
      spout = sprite;
    for (Node* child : node->getChildren()) pending.push_back(child);
  }
  ASSERT_NE(spout, nullptr);
  driver_.runFor(4.f);  // past the first pass
  for (int pass = 2; pass <= 3; ++pass) {
    int most = 0;
    for (int step = 0; step < 16; ++step) {
      FrameBuffer shown = draw();
      spout->setVisible(false);
      most = std::max(most, changedPixels(shown, draw()));
      spout->setVisible(true);
      driver_.runFor(0.25f);
    }
    EXPECT_GE(most, 300) << "pass " << pass << ": the spout never shows";
  }
}

// The fireworks of the ice cream: each of the four bursts, 0.4 s after it fires, lights the screen
// in its own colour (its lit channels well above its dark ones) and not in white.
TEST_F(SceneryPixels, EveryFireworksBurstShowsItsColour) {
  PuzzleStartLayer* screen = finishLevel("icecream1");
  ASSERT_NE(screen, nullptr);
  std::vector<ParticleFireworksExplosion*> bursts;
  for (Node* child : screen->getChildren()) {
    if (auto* burst = dynamic_cast<ParticleFireworksExplosion*>(child)) bursts.push_back(burst);
  }
  ASSERT_EQ(bursts.size(), 4u);
  float now = 0;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    // Burst i first fires 0.7 s x (i + 1) after the animation began.
    float at = ParticleFireworksExplosion::kRepeatShift * (i + 1) + 0.4f;
    driver_.runFor(at - now);
    now = at;
    FrameBuffer shown = draw();
    bursts[i]->setVisible(false);
    std::vector<std::pair<int, int>> lit;
    changedPixels(shown, draw(), &lit);
    bursts[i]->setVisible(true);
    ASSERT_GT(lit.size(), 500u) << "burst " << i;
    double sum[3] = {0, 0, 0};
    int white = 0;
    for (auto [x, y] : lit) {
      Color4B c = shown.straightPixel(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      white += std::min({c.r, c.g, c.b}) >= 220;
    }
    const Color4F& colour = bursts[i]->getStartColor();
    const float channels[3] = {colour.r, colour.g, colour.b};
    double litLeast = 255, darkMost = 0;
    for (int c = 0; c < 3; ++c) {
      double mean = sum[c] / lit.size();
      if (channels[c] > 0.5f)
        litLeast = std::min(litLeast, mean);
      else
        darkMost = std::max(darkMost, mean);
    }
    EXPECT_GE(litLeast - darkMost, 60) << "burst " << i << " looks grey or white";
    EXPECT_LE(white, static_cast<int>(lit.size() / 5)) << "burst " << i << " is a white blob";
  }
}

}  // namespace
