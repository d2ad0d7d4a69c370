/*
 * Holds the black loading screens to one look: the same yellow "Loading..." in the middle and the
 * same blink. Each case brings a factory and the tag of its label, and both tests run over all the
 * cases. The first test reads the label as built; the second takes it out of its screen and
 * follows its opacity over four seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "prizes/LoadPrize.h"
#include "puzzle/LoadPuzzle.h"
#include "shell/LoadScreen.h"
#include "support/MainMenuLevels.h"
#include "support/SamplePackTest.h"

namespace {

// The three black loading screens that show the blinking "Loading...": each as its factory builds
// it, and the tag its label carries.
struct LoadingScreenCase {
  const char* name;
  std::function<engine::LayerColor*()> create;
  int labelTag;
};

// gtest prints a failing case through this, since a struct holding a std::function has no readable
// form of its own.
void PrintTo(const LoadingScreenCase& screen, std::ostream* out) {
  *out << screen.name;
}

// Reads the level when it is called, inside the test body, because the sample pack is not in place
// yet when the cases are registered. A missing level gives null, which the test reports at its
// first ASSERT.
LoadPuzzle* levelLoadingScreen() {
  std::optional<SceneParametrs> first = testsupport::mainMenuLevel(0, 1);
  return first ? LoadPuzzle::create(&*first, SceneStart) : nullptr;
}

class LoadingLabelTest : public SamplePackTest, public ::testing::WithParamInterface<LoadingScreenCase> {
 protected:
  // Null if no child has the tag or if the child is not a label.
  engine::Label* label(engine::Node* screen) const {
    return dynamic_cast<engine::Label*>(screen->getChildByTag(GetParam().labelTag));
  }
};

TEST_P(LoadingLabelTest, TheScreenIsBlackWithAYellowLoadingInTheMiddle) {
  // The screen is not put in a scene here, so this reference is what keeps it alive.
  engine::RefPtr<engine::LayerColor> screen(GetParam().create());
  ASSERT_NE(screen, nullptr);
  engine::Label* text = label(screen.get());
  ASSERT_NE(text, nullptr);
  const engine::Size window = director().getWinSize();
  EXPECT_EQ(screen->getColor(), engine::Color3B(0, 0, 0));
  EXPECT_EQ(screen->getOpacity(), 255);
  EXPECT_EQ(text->getString(), "Loading...");
  EXPECT_EQ(text->getFontName(), "fonts/Teslic Document Cyr Normal.ttf");
  EXPECT_FLOAT_EQ(text->getFontSize(), window.height / 10);
  EXPECT_EQ(text->getColor(), engine::Color3B(255, 255, 0));
  EXPECT_EQ(text->getPosition(), engine::Vec2(window.width / 2, window.height / 2));
  EXPECT_EQ(text->getLocalZOrder(), 1);
  EXPECT_EQ(text->getDimensions(), engine::Size());
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Center);
  EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::Top);
}

TEST_P(LoadingLabelTest, TheLoadingFadesInOverASecondAndOutOverTheNextForever) {
  engine::RefPtr<engine::LayerColor> screen(GetParam().create());
  ASSERT_NE(screen, nullptr);
  // Needs its own reference, because the parent's goes when the label is taken out. It is removed
  // without cleanup, which leaves the blink on it.
  engine::RefPtr<engine::Label> text(label(screen.get()));
  ASSERT_NE(text, nullptr);
  // The label on its own, with the blink its screen gave it, so that no screen's hand-over ends it.
  text->removeFromParent(false);
  runScene()->addChild(text.get());

  struct Moment {
    float at;
    int opacity;
  };
  float now = 0;
  // A cycle lasts two seconds. The label starts fully visible, so the first fade-in changes
  // nothing, and it then falls from 255 at 1 s to 0 at 2 s. Half-way values are 127.5, written as
  // 128; from 2 s the fade-in climbs from 0 to 255.
  for (const Moment& moment : {Moment{0.5f, 255}, Moment{1.5f, 128}, Moment{2.0f, 0}, Moment{2.5f, 128},
                               Moment{3.0f, 255}, Moment{3.5f, 128}, Moment{4.0f, 0}}) {
    // The moments count from the start, so just the difference is run: from 0.5 to 1.5 that is one
    // second.
    runFor(moment.at - now);
    now = moment.at;
    // At sixty frames a second one frame moves the opacity by 255 / 60 = 4.25, so a tolerance of 6
    // forgives one frame but not two.
    EXPECT_NEAR(text->getOpacity(), moment.opacity, 6) << "at " << moment.at << " s";
  }
}

// The prize screen appears twice, with and without a kind, so there are four cases for three
// classes. The lambdas fill in default arguments and turn each result into the common base type.
INSTANTIATE_TEST_SUITE_P(
    Screens, LoadingLabelTest,
    ::testing::Values(LoadingScreenCase{"LogoScreenWithoutKind", [] { return LoadScreen::create(); }, 1},
                      LoadingScreenCase{"LevelLoading", levelLoadingScreen, LoadPuzzle::kTagLoadingText},
                      LoadingScreenCase{"PrizeLoadingToTheMainMenu",
                                        [] { return LoadPrize::create(nullptr, ScenePrizeMainMenu); }, 1},
                      LoadingScreenCase{"PrizeLoadingWithoutKind", [] { return LoadPrize::create(); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
