/*
 * Checks that the play button beside a zoomed car asks the host to open the sibling game. The
 * button is tapped hidden, then shown, then the zoom is closed, and the journal of host calls is
 * compared after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Menu.h"
#include "prizes/collection/CollectionFixture.h"
#include "shell/HostJournal.h"

namespace {

using Lines = std::vector<std::string>;

// Initialised before main, so the host is up before any test starts; the variable exists for that
// effect and is not read.
[[maybe_unused]] const auto* const kJvm = shelltest::startHostWithJournal();

class PlayButtonTest : public CollectionFixture {
 protected:
  void SetUp() override {
    CollectionFixture::SetUp();
    // Cleared after the base set-up, so calls made during it are not counted.
    shelltest::clearHostJournal();
  }
  void TearDown() override {
    loading = nullptr;
    shelltest::clearHostJournal();
    CollectionFixture::TearDown();
  }

  engine::Node* playItem() const { return CollectionFixture::playItem(screen); }
  CarModelClass* firstCar() const {
    for (engine::Node* child : screen->getChildByTag(screen->getCurrentContainerTag())->getChildren()) {
      if (auto* car = dynamic_cast<CarModelClass*>(child)) return car;
    }
    return nullptr;
  }

  NewReceivedPrizeScene* screen = nullptr;
};

TEST_F(PlayButtonTest, ThePlayButtonOfAZoomedCarAsksForTheSiblingCarGameAndKeepsTheZoom) {
  storeCars(1);
  screen = openCollection();
  ASSERT_NE(screen, nullptr);
  CarModelClass* car = firstCar();
  ASSERT_NE(car, nullptr);
  // Taken before the zoom and used for both taps, so the hidden and the shown button are hit at
  // the same point.
  const engine::Vec2 button = engine::GameDriver::worldCentre(playItem());

  // Hidden before the zoom: a tap there opens nothing.
  driver.tap(button);
  driver.runFor(0.8f);
  EXPECT_EQ(shelltest::hostCallsOf("openLinkOrPackage"), Lines{});

  driver.tap(onCar(car));
  driver.runFor(0.8f);
  ASSERT_TRUE(screen->isZoomShown());
  ASSERT_TRUE(playItem()->isVisible());
  driver.tap(button);
  driver.runFor(0.8f);
  // A journal line holds the call's name, a tab and its argument; exactly one line may be there.
  EXPECT_EQ(shelltest::hostCallsOf("openLinkOrPackage"),
            Lines{"openLinkOrPackage\tby.brimvale.MossberryRoadsters"});
  EXPECT_TRUE(screen->isZoomShown()) << "the collection stays as it was";
  EXPECT_EQ(car->getParent(), screen);

  // A tap elsewhere zooms out and asks for nothing more.
  driver.tap({426, 600});
  driver.runFor(0.8f);
  EXPECT_FALSE(screen->isZoomShown());
  EXPECT_EQ(shelltest::hostCallsOf("openLinkOrPackage").size(), 1u);
}

}  // namespace
