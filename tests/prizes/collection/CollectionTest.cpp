/*
 * Drives the collection screen with simulated taps and time steps, and checks the order of the
 * cars, the page it opens on, paging, zooming and leaving. The scene tests store some cars, pass
 * through the loading screen until the collection runs, and then read the screen through the
 * fixture's helpers, which all need openWith to have been called first. Cars are won one second
 * apart, so a page can be written as a short list of offsets from kNow. Two plain tests check the
 * sorting and the tag numbers without any scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "prizes/collection/CollectionFixture.h"
#include "puzzle/HelloWorld.h"
#include "shell/CaseName.h"
#include "shell/MusicPlistParser.h"

namespace {

using shelltest::PrintTo;

class CollectionTest : public CollectionFixture {
 protected:
  // The counted reference to the loading screen would otherwise live until the fixture is
  // destroyed, which is after the base class has torn down, so it is dropped first.
  void TearDown() override {
    loading = nullptr;
    CollectionFixture::TearDown();
  }

  // With zero cars nothing is written and the collection opens empty. The count may not exceed the
  // number of police car variants, because storeCars takes a different variant for each car.
  // Returns null when the collection has not opened within the forty ticks openCollection allows.
  NewReceivedPrizeScene* openWith(int cars) {
    if (cars > 0) storeCars(cars);
    screen = openCollection();
    return screen;
  }
  engine::Node* container(int tag) const { return screen->getChildByTag(tag); }
  // The shown cars of a container, in its order; their win dates tell which cars they are.
  std::vector<int> shownDates(int tag) const {
    std::vector<int> dates;
    for (engine::Node* child : container(tag)->getChildren()) {
      // The cast skips children that are not cars, and the visibility test leaves out cars that
      // stay in the container but belong to another page.
      auto* car = dynamic_cast<CarModelClass*>(child);
      if (car && car->isVisible()) dates.push_back(dateOf(car));
    }
    return dates;
  }
  // Finds the stored entry whose body, door, wheel and hood names all equal the car's, and gives
  // its win date as seconds after kNow: the first stored car yields 0, the fifth 4. The result is
  // -1 when no entry matches, which no expected list contains.
  int dateOf(const CarModelClass* car) const {
    for (const VariationStruct& element : screen->getCars()) {
      if (element.variation.at("body").asString() == car->bodyFrameName &&
          element.variation.at("door").asString() == car->doorFrameName &&
          element.variation.at("wheel").asString() == car->headWheelFrameName &&
          element.variation.at("hood").asString() == car->hoodFrameName) {
        return element.winDate - static_cast<int>(kNow);
      }
    }
    return -1;
  }
  // Null when there is no arrow menu, as with none or three cars, so tests that press an arrow
  // need more than one page.
  engine::Node* arrow(int tag) const {
    engine::Node* menu = screen->getChildByTag(NewReceivedPrizeScene::kArrowMenuTag);
    return menu ? menu->getChildByTag(tag) : nullptr;
  }
  // The 0.4 s let the slide finish. A press made while a slide still runs is ignored, so two calls
  // in a row would otherwise move one page instead of two.
  void press(int arrowTag) {
    driver.tap(engine::GameDriver::worldCentre(arrow(arrowTag)));
    driver.runFor(0.4f);
  }
  // Slots count from 1 over the visible cars, not over all children. On the last page of five cars
  // shownCar(1) is therefore the fifth car, and shownCar(2) is null although three hidden cars are
  // there.
  CarModelClass* shownCar(int slot) const {
    int seen = 0;
    for (engine::Node* child : container(screen->getCurrentContainerTag())->getChildren()) {
      auto* car = dynamic_cast<CarModelClass*>(child);
      if (car && car->isVisible() && ++seen == slot) return car;
    }
    return nullptr;
  }
  engine::MenuItem* playItem() const { return CollectionFixture::playItem(screen); }
  // The count runs on over the whole recording, so a test that compares it across rounds clears
  // the recording at its start.
  static std::size_t beeps() {
    return engine::AudioEngine::getInstance()
        ->getRecording()
        ->effectsPlayed(MusicPlistParser::getTrackName("beep2"))
        .size();
  }

  // A plain pointer that does not keep the screen alive. A test that looks at the screen after it
  // has been left must hold its own counted reference.
  NewReceivedPrizeScene* screen = nullptr;
};

// --- Order ---------------------------------------------------------------------------------------

TEST(CollectionSortTest, OldestFirstEqualDatesInTheSelectionSortsOrder) {
  // Pins an order that is not stable. Selecting the first smallest element and swapping it forward
  // turns A2 B1 C2 D1 into B A C D and then B D C A, so C ends before A. A stable sort would give
  // BDAC and fail here.
  std::vector<VariationStruct> list;
  for (auto [date, name] : std::vector<std::pair<int, const char*>>{{2, "A"}, {1, "B"}, {2, "C"}, {1, "D"}})
    list.push_back({date, name, {}});
  std::vector<VariationStruct> sorted = NewReceivedPrizeScene::_mySelectSort(list);
  std::string order;
  for (const VariationStruct& element : sorted) order += element.carName;
  EXPECT_EQ(order, "BDCA");
}

// --- The opening page -------------------------------------------------------------------------------

struct OpeningCase {
  const char* name;
  int cars;
  // Four cars fill a page, so three cars make one page, five make two and nine make three. An
  // empty collection has zero pages.
  int pages;
  std::vector<int> shown;  // win dates (seconds after kNow) of the cars in view
  // Cars that sit in the container without being visible.
  std::size_t hidden;
  bool scrollbar;
  // One page's share of the track, 1 / pages: 0.5 for two pages. It is compared only when a
  // scrollbar is expected.
  float thumbScale;
};

class CollectionOpeningTest : public CollectionTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(CollectionOpeningTest, TheCollectionOpensOnItsLastPage) {
  const OpeningCase& c = GetParam();
  ASSERT_NE(openWith(c.cars), nullptr);
  EXPECT_EQ(screen->getPageCount(), c.pages);
  // Pages count from 0, so three pages open on page 2. The max keeps the empty collection at page
  // 0 instead of -1.
  EXPECT_EQ(screen->getCurrentPage(), std::max(c.pages - 1, 0));
  EXPECT_EQ(screen->getCurrentContainerTag(), 1);
  EXPECT_EQ(shownDates(1), c.shown);
  EXPECT_EQ(container(1)->getChildrenCount() - c.shown.size(), c.hidden);
  // Containers 2 and 3 stay empty until the first arrow press needs one of them.
  EXPECT_EQ(container(2)->getChildrenCount() + container(3)->getChildrenCount(), 0u);
  engine::Node* frame = screen->getChildByTag(NewReceivedPrizeScene::kScrollFrameTag);
  EXPECT_EQ(frame != nullptr, c.scrollbar);
  EXPECT_EQ(screen->getChildByTag(NewReceivedPrizeScene::kArrowMenuTag) != nullptr, c.scrollbar);
  // Without a scrollbar the frame is null, and the lines below would follow that null pointer.
  if (!c.scrollbar) return;
  engine::Node* thumb = frame->getChildByTag(NewReceivedPrizeScene::kScrollTrackTag)
                            ->getChildByTag(NewReceivedPrizeScene::kScrollThumbTag);
  EXPECT_FLOAT_EQ(thumb->getScaleX(), c.thumbScale);
  // Its left edge stands at (pages before) / pages of the track.
  EXPECT_NEAR(thumb->getPositionX(), thumb->getContentSize().width * (c.pages - 1) / c.pages, 0.01);
  // On the last page there is somewhere to go back to but nothing after it.
  EXPECT_TRUE(arrow(NewReceivedPrizeScene::kPreviousArrowTag)->isVisible());
  EXPECT_FALSE(arrow(NewReceivedPrizeScene::kNextArrowTag)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cars, CollectionOpeningTest,
                         ::testing::Values(OpeningCase{"None", 0, 0, {}, 0, false, 0},
                                           OpeningCase{"Three", 3, 1, {0, 1, 2}, 0, false, 0},
                                           OpeningCase{"Five", 5, 2, {4}, 3, true, 0.5f},
                                           OpeningCase{"Nine", 9, 3, {8}, 3, true, 1 / 3.f}),
                         shelltest::CaseName());

TEST_F(CollectionTest, SlotsStandInTwoRowsOfTwoAroundTheMiddle) {
  openWith(4);
  const float middle = 852 / 2.f;
  for (int slot = 1; slot <= 4; ++slot) {
    CarModelClass* car = shownCar(slot);
    ASSERT_NE(car, nullptr) << slot;
    // Positions are relative to the container, which stands at the middle of the screen, so the
    // left column is negative. The anchor lies at the middle of the car's bottom edge, which
    // leaves the inner edges 80 points from the centre and a gap of 160 between the columns.
    const float offset = car->getContentSize().width / 2 + 80;
    EXPECT_FLOAT_EQ(car->getPositionX(), slot % 2 == 1 ? -offset : offset) << slot;
    EXPECT_FLOAT_EQ(car->getPositionY(), slot <= 2 ? 38.5f : -207.5f) << slot;
    EXPECT_EQ(car->getAnchorPoint(), engine::Vec2(0.5f, 0));
    // The four cars are on page 0, whose tags run from 11 to 14.
    EXPECT_EQ(car->getTag(), 10 + slot);
    EXPECT_EQ(car->smallBodyFrameName, "small_" + car->bodyFrameName);
  }
  EXPECT_LT(onCar(shownCar(1)).x, middle);
}

// --- Paging --------------------------------------------------------------------------------------------

TEST_F(CollectionTest, PagesGoRoundTheThreeContainers) {
  // Nine cars make the pages 0-3, 4-7 and 8, and the screen opens on page 2 in container 1. Going
  // back takes the containers in the order 1, 3, 2 and going forward in the order 2, 3, 1, so the
  // page number and the container tag have to be checked separately.
  openWith(9);
  press(NewReceivedPrizeScene::kPreviousArrowTag);
  EXPECT_EQ(screen->getCurrentPage(), 1);
  EXPECT_EQ(screen->getCurrentContainerTag(), 3);
  EXPECT_EQ(shownDates(3), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_TRUE(arrow(NewReceivedPrizeScene::kNextArrowTag)->isVisible());
  press(NewReceivedPrizeScene::kPreviousArrowTag);
  EXPECT_EQ(screen->getCurrentPage(), 0);
  EXPECT_EQ(screen->getCurrentContainerTag(), 2);
  EXPECT_EQ(shownDates(2), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(arrow(NewReceivedPrizeScene::kPreviousArrowTag)->isVisible());
  // Half of the 852 point width: the slide has to end with the container exactly centred.
  EXPECT_FLOAT_EQ(container(2)->getPositionX(), 426);
  press(NewReceivedPrizeScene::kNextArrowTag);
  EXPECT_EQ(screen->getCurrentContainerTag(), 3);
  press(NewReceivedPrizeScene::kNextArrowTag);
  EXPECT_EQ(screen->getCurrentPage(), 2);
  EXPECT_EQ(screen->getCurrentContainerTag(), 1);
  EXPECT_EQ(shownDates(1), (std::vector<int>{8}));
  // Container 1 again holds four cars although one is in view, just as when the screen opened.
  EXPECT_EQ(container(1)->getChildrenCount(), 4u);
  EXPECT_FLOAT_EQ(screen->getPageProgress(), 100);
}

// Previous at the bottom left, next at the bottom right, each placed from the arrow picture's size.
TEST_F(CollectionTest, TheArrowsStandInTheirOwnBottomCorners) {
  openWith(9);
  press(NewReceivedPrizeScene::kPreviousArrowTag);  // the middle page shows both
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Left_0.png");
  ASSERT_NE(frame, nullptr);
  const engine::Size arrowSize = frame->getOriginalSize();
  const float width = director().getVisibleSize().width;
  struct Case {
    int tag;
    engine::Vec2 place;
  };
  // The places are not mirror images. The previous arrow stands 1/1.5 of the picture's width from
  // the left edge, the next arrow a full width from the right edge, and their heights divide by
  // 1.5 and 1.7.
  for (const Case& c :
       {Case{NewReceivedPrizeScene::kPreviousArrowTag, {arrowSize.width / 1.5f, arrowSize.height / 1.5f}},
        Case{NewReceivedPrizeScene::kNextArrowTag, {width - arrowSize.width, arrowSize.height / 1.7f}}}) {
    ASSERT_NE(arrow(c.tag), nullptr) << c.tag;
    EXPECT_TRUE(arrow(c.tag)->isVisible()) << c.tag;
    EXPECT_FLOAT_EQ(arrow(c.tag)->getPositionX(), c.place.x) << c.tag;
    EXPECT_FLOAT_EQ(arrow(c.tag)->getPositionY(), c.place.y) << c.tag;
  }
  EXPECT_LT(arrow(NewReceivedPrizeScene::kPreviousArrowTag)->getPositionX(), width / 2);
}

TEST_F(CollectionTest, APressDuringASlideIsIgnored) {
  openWith(9);
  driver.tap(engine::GameDriver::worldCentre(arrow(NewReceivedPrizeScene::kPreviousArrowTag)));
  // After 0.1 s the slide is still running. The middle page keeps the previous arrow, so the
  // second tap does hit a button, and with nine cars there is a page 0 it could reach if it were
  // taken.
  driver.runFor(0.1f);
  driver.tap(engine::GameDriver::worldCentre(arrow(NewReceivedPrizeScene::kPreviousArrowTag)));
  driver.runFor(0.4f);
  EXPECT_EQ(screen->getCurrentPage(), 1);
}

TEST_F(CollectionTest, GoingBackToAPageThatHeldHiddenCarsShowsAllFour) {
  openWith(5);
  press(NewReceivedPrizeScene::kPreviousArrowTag);
  // The first three of these cars were hidden in container 1 a moment ago. On their own page all
  // four must be visible, and the way back must again show the fifth car alone.
  EXPECT_EQ(shownDates(3), (std::vector<int>{0, 1, 2, 3}));
  press(NewReceivedPrizeScene::kNextArrowTag);
  EXPECT_EQ(screen->getCurrentContainerTag(), 1);
  EXPECT_EQ(shownDates(1), (std::vector<int>{4}));
}

// --- Zoom ------------------------------------------------------------------------------------------------

TEST_F(CollectionTest, ACarZoomsInAndOutTwiceAndStandsWhereItStoodBefore) {
  openWith(3);
  engine::AudioEngine::getInstance()->getRecording()->clear();
  CarModelClass* car = shownCar(2);
  ASSERT_NE(car, nullptr);
  // Zooming moves the car from its container to the screen, so its place, tag and drawing order
  // have to be put back afterwards.
  const engine::Vec2 place = car->getPosition();
  const int tag = car->getTag();
  // The second round catches anything the first one left behind, such as a state flag or a changed
  // position.
  for (int round = 1; round <= 2; ++round) {
    driver.tap(onCar(car));
    EXPECT_TRUE(screen->isZoomActive()) << round;
    EXPECT_EQ(car->getParent(), screen) << round;
    driver.tap({426, 600});  // refused while it grows
    driver.runFor(0.8f);
    EXPECT_TRUE(screen->isZoomShown()) << round;
    EXPECT_EQ(car->bodyFrameName, car->getSpriteFrame() ? car->bodyFrameName : "") << round;
    EXPECT_FLOAT_EQ(car->getScale(), 1) << round;
    EXPECT_TRUE(car->wheelsRotating);
    EXPECT_TRUE(playItem()->isVisible()) << round;
    // One beep for each zoom in. Since the second round expects 2 and not 3, zooming out adds
    // none.
    EXPECT_EQ(beeps(), static_cast<std::size_t>(round));
    auto* back = dynamic_cast<engine::Menu*>(screen->getChildByTag(NewReceivedPrizeScene::kBackMenuTag));
    EXPECT_FALSE(back->isEnabled());

    driver.tap({426, 600});
    // The play button disappears with the tap itself, before the car has shrunk back.
    EXPECT_FALSE(playItem()->isVisible()) << round;
    driver.runFor(0.8f);
    EXPECT_FALSE(screen->isZoomActive()) << round;
    EXPECT_EQ(car->getParent(), container(1)) << round;
    EXPECT_EQ(car->getPosition(), place) << round;
    EXPECT_FLOAT_EQ(car->getScale(), 1) << round;
    EXPECT_EQ(car->getTag(), tag) << round;
    EXPECT_EQ(car->getLocalZOrder(), 3) << round;
    // The wheels turn while the car is big; back in its slot no action may be left running on
    // them.
    EXPECT_EQ(car->getChildByTag(CarModelClass::kHeadWheelTag)->getNumberOfRunningActions(), 0u) << round;
    EXPECT_TRUE(back->isEnabled()) << round;
  }
}

TEST_F(CollectionTest, TheZoomedCarChangesToItsBigPicturesAndBackToItsSmallOnes) {
  openWith(1);
  CarModelClass* car = shownCar(1);
  driver.tap(onCar(car));
  driver.runFor(0.8f);
  engine::ValueMap fields;
  car->describe(fields);
  EXPECT_EQ(fields.at("frame").asString(), car->bodyFrameName);
  // No time is run between this tap and the checks below, so the small picture must return when
  // the zoom out begins, not when it ends.
  driver.tap({426, 600});
  fields.clear();
  car->describe(fields);
  EXPECT_EQ(fields.at("frame").asString(), car->smallBodyFrameName);
  // The big picture must also have left the frame cache, not merely the car.
  EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(car->bodyFrameName), nullptr);
}

TEST_F(CollectionTest, ACancelledTouchLeavesTheScreenTakingTaps) {
  openWith(2);
  driver.touchDown(0, {100, 100});
  // A cancelled touch brings no touch-up, so whatever the screen noted when the finger went down
  // has to be undone by the cancel.
  driver.touchCancel(0, {100, 100});
  driver.tap(onCar(shownCar(1)));
  EXPECT_TRUE(screen->isZoomActive());
}

TEST_F(CollectionTest, AFingerLiftedDuringASlideDoesNotZoom) {
  openWith(9);
  driver.touchDown(0, {426, 150});
  // The arrow is tapped while the first finger stays down, which starts a slide in the middle of
  // an unfinished touch.
  driver.tap(engine::GameDriver::worldCentre(arrow(NewReceivedPrizeScene::kPreviousArrowTag)), 1);
  driver.runFor(0.1f);
  // The finger lifts on a car of the page sliding in.
  ASSERT_EQ(screen->getCurrentContainerTag(), 3);
  driver.touchUp(0, onCar(shownCar(2)));
  EXPECT_FALSE(screen->isZoomActive());
  driver.runFor(0.4f);
  EXPECT_EQ(screen->getCurrentPage(), 1);
  // Once the slide is over a tap zooms again, so the refusal above leaves nothing blocked.
  driver.tap(onCar(shownCar(1)));
  EXPECT_TRUE(screen->isZoomActive());
}

// The last of two pages shows one car; the three cars of the page before stay hidden in their slots.
TEST_F(CollectionTest, ATapOnAHiddenCarDoesNothing) {
  openWith(5);
  std::vector<CarModelClass*> hidden;
  for (engine::Node* child : container(1)->getChildren()) {
    auto* car = dynamic_cast<CarModelClass*>(child);
    if (car && !car->isVisible()) hidden.push_back(car);
  }
  // Without this check the loop below could pass by having no hidden car to tap.
  ASSERT_EQ(hidden.size(), 3u);
  for (CarModelClass* car : hidden) {
    driver.tap(onCar(car));
    EXPECT_FALSE(screen->isZoomActive()) << car->getTag();
    EXPECT_EQ(car->getParent(), container(1)) << car->getTag();
  }
  // Gives a zoom that started late the time to sound its beep before the count is read.
  driver.runFor(1);
  EXPECT_EQ(beeps(), 0u);
}

TEST_F(CollectionTest, ATapOnEmptySpaceDoesNothing) {
  openWith(1);
  // The same point closes a zoom in the tests above; with no car zoomed it must not start one.
  driver.tap({426, 600});
  EXPECT_FALSE(screen->isZoomActive());
}

// A zoomed car is a direct child of the screen, beside the menus, where a shared tag could make
// getChildByTag return the wrong node. The tags fit ten per page plus the slot: page 0 slot 1
// gives 11, page 1 slot 4 gives 24. The loop covers 200 pages, or 800 cars.
TEST(CollectionTagTest, CarTagsNeverReachTheArrowMenusTag) {
  EXPECT_EQ(NewReceivedPrizeScene::carTag(0, 1), 11);
  EXPECT_EQ(NewReceivedPrizeScene::carTag(1, 4), 24);
  for (int page = 0; page < 200; ++page) {
    for (int slot = 1; slot <= 4; ++slot) {
      int tag = NewReceivedPrizeScene::carTag(page, slot);
      EXPECT_NE(tag, NewReceivedPrizeScene::kArrowMenuTag);
      EXPECT_NE(tag, NewReceivedPrizeScene::kEmptyMenuTag);
      EXPECT_NE(tag, NewReceivedPrizeScene::kPlayMenuTag);
      EXPECT_NE(tag, NewReceivedPrizeScene::kScrollFrameTag);
    }
  }
}

// --- Leaving ---------------------------------------------------------------------------------------------

TEST_F(CollectionTest, TheBackButtonOpensTheMainMenuAndTheScreenLetsGoOfEverything) {
  openWith(5);
  engine::Node* back = screen->getChildByTag(NewReceivedPrizeScene::kBackMenuTag)->getChildren().front();
  // The counted references keep the car and the screen alive after the scene has changed, so that
  // their reference counts and contents can still be read.
  engine::RefPtr<CarModelClass> car = shownCar(1);
  engine::RefPtr<NewReceivedPrizeScene> watched = screen;
  driver.tap(engine::GameDriver::worldCentre(back));
  driver.runFrames(2);
  EXPECT_NE(running<HelloWorld>(), nullptr);
  EXPECT_EQ(running<NewReceivedPrizeScene>(), nullptr);
  // Only this test still holds them: the screen gave up its own references and its list.
  EXPECT_EQ(car->getReferenceCount(), 1u);
  EXPECT_EQ(car->getChildrenCount(), 0u);
  EXPECT_EQ(watched->getReferenceCount(), 1u);
  EXPECT_TRUE(watched->getCars().empty());
}

}  // namespace
