/*
 * Builds and runs a paged gallery: initWithCars sorts the entries, sets up three page containers
 * and draws the cars, adding the scrollbar and arrows only when there are more than four. A page
 * turn runs from changePage through page to setToNormalState, which moves currentPage and
 * currentContainerTag together, and then to drawCars, which fills the container they name. A zoom
 * lifts one car node out of its container onto the screen, and setCarToParent puts it back. Both
 * routes clear touchAllowed at the start and give it back through allowTouch in a timed callback.
 * zoomActive also blocks paging until the zoomed car is home again.
 */
#include "prizes/NewReceivedPrizeScene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/core/Touch.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "shell/CMenuButton.h"
#include "shell/EffectSound.h"
#include "shell/MusicPlistParser.h"
#include "shell/NativeInterface.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "NewReceivedPrizeScene";
constexpr int kBackButtonNumber = 6;
// Given to the arrow buttons when they are made and compared in changePage through
// getMenuButtonTag. The node tags kNextArrowTag and kPreviousArrowTag are separate and serve to
// find the arrows in their menu.
constexpr int kNextButtonNumber = 0;
constexpr int kPreviousButtonNumber = 1;
// Stacking on the screen: background 0, containers 1, menus 3, dimmer 4, zoomed car 5, play menu
// 100. The dimmer therefore darkens the pages and the navigation buttons but neither the zoomed
// car nor the play button. kCarZ counts inside a container, not on the screen.
constexpr int kMenuZ = 3;
constexpr int kContainerZ = 1;
constexpr int kCarZ = 3;
constexpr int kZoomedCarZ = 5;
constexpr int kDimmerZ = 4;
constexpr int kPlayMenuZ = 100;
constexpr float kPageNudge = 10;
constexpr float kSlotSpacing = 80;
constexpr float kTopRowY = 38.5f;
constexpr float kBottomRowY = -207.5f;
constexpr float kSmallestThumb = 1.0f / 15;
constexpr float kZoomedScale = 2.0f;
constexpr std::uint8_t kDimmed = 180;
constexpr float kTiltThreshold = 0.3f;
constexpr int kPlayTextId = 1400;
// Car tags that would reach the screen's own child tags move up by this much.
constexpr int kLateCarTagShift = 1000;

// Accepts null, so callers can pass the result of a failed lookup or cast straight in.
void setVisibleAndEnabled(engine::MenuItem* item, bool on) {
  if (!item) return;
  item->setVisible(on);
  item->setEnabled(on);
}

}  // namespace

// --- Making ----------------------------------------------------------------------------------------

NewReceivedPrizeScene* NewReceivedPrizeScene::create(std::vector<VariationStruct> cars,
                                                     engine::Ref* callerRef, const SceneParametrs* params) {
  auto* screen = new NewReceivedPrizeScene();
  // Everything is stored before initWithCars runs, because that call already sorts and draws from
  // cars. The parameters are copied, so the caller's record need not outlive this call.
  screen->cars = std::move(cars);
  screen->callerRef = callerRef;
  if (params) screen->params = *params;
  return finishCreate(screen, screen->initWithCars());
}

NewReceivedPrizeScene* NewReceivedPrizeScene::create() {
  return create({}, nullptr, nullptr);
}

NewReceivedPrizeScene::~NewReceivedPrizeScene() {
  engine::log(kTag, "~NewReceivedPrizeScene()");
}

void NewReceivedPrizeScene::describe(engine::ValueMap& fields) const {
  LayerColor::describe(fields);
  fields.set("carCount", carCount);
  fields.set("pageCount", pageCount);
  fields.set("currentPage", currentPage);
  fields.set("currentContainerTag", currentContainerTag);
  fields.set("zoomShown", zoomShown);
}

int NewReceivedPrizeScene::carTag(int page, int slot) {
  // Slots run from 1 to 4, so page 0 gives 11 to 14 and page 48 gives 491 to 494. Page 49, slot 1
  // would give 501, the arrow menu's tag, and becomes 1501 instead. The clash matters because a
  // zoomed car is a direct child of the screen, where getChildByTag looks for the menu.
  int tag = slot + 10 * page + 10;
  return tag >= kArrowMenuTag ? tag + kLateCarTagShift : tag;
}

bool NewReceivedPrizeScene::initWithCars() {
  if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
  addMenus();
  addPages();
  carCount = static_cast<int>(cars.size());
  if (carCount != 0) cars = _mySelectSort(cars);
  // Rounds up: 9 cars give (9 + 3) / 4 = 3 pages and no cars give 0, which is why the division for
  // pageShare is guarded. At rest pageProgress equals pageShare times (currentPage + 1), so it
  // reaches about 100 on the last page.
  pageCount = (carCount + kCarsPerPage - 1) / kCarsPerPage;
  pageShare = pageCount > 0 ? 100.0f / static_cast<float>(pageCount) : 0;
  pageProgress = pageShare;
  currentPage = 0;
  currentContainerTag = kContainer1Tag;
  zoomedCarTag = 0;
  // Draws page 0 first even when the screen opens on the last page. drawCars makes nodes only in
  // an empty container, so a container first filled from a short page would never hold four cars.
  // With 9 cars, this makes four nodes, and the second draw fills one for page 2 and hides three.
  drawCars();
  if (carCount > kCarsPerPage) {
    currentPage = pageCount - 1;
    pageProgress = pageShare * static_cast<float>(pageCount);
    drawCars();
    addScrollbar();
    addArrows();
  }
  touchAllowed = true;
  zoomShown = false;
  zoomActive = false;
  trackedTouchId = -1;
  addPlayButton();
  return true;
}

void NewReceivedPrizeScene::addMenus() {
  engine::Menu* empty = engine::Menu::create();
  empty->setPosition(engine::Vec2(0, 0));
  addChild(empty, kMenuZ, kEmptyMenuTag);
  CMenuButton* back =
      CMenuButton::getNewMenuButton(kBackButtonNumber, ButtonExit2, MusicPlistParser::getTrackName("btn"),
                                    this, &NewReceivedPrizeScene::quitClick, true);
  if (back) back->setTag(kBackButtonTag);
  engine::Menu* backMenu = engine::Menu::create(back);
  backMenu->setPosition(engine::Vec2(0, 0));
  addChild(backMenu, kMenuZ, kBackMenuTag);
}

void NewReceivedPrizeScene::addPages() {
  // visibleSize and the three resting positions are set here and read by addArrows, addPlayButton,
  // the paging code and the zoom, so this must run before them.
  visibleSize = engine::Director::getInstance()->getVisibleSize();
  centreX = visibleSize.width / 2;
  leftX = -visibleSize.width / 2;
  rightX = 1.5f * visibleSize.width;
  auto addPicture = [this](const char* file, int z, int tag) {
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) return picture;
    // Half its own size puts the picture's lower left corner on the screen's origin. A picture
    // that fails to load is left out and the rest of the setup goes on.
    picture->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
    addChild(picture, z, tag);
    return picture;
  };
  addPicture("hd/screen_for_gift_new.jpg", 0, engine::Node::kInvalidTag);
  // Starts fully transparent; the zoom animations fade it in and out.
  if (engine::Sprite* dimmer = addPicture("hd/FG_for_gift.jpg", kDimmerZ, kDimmerTag)) dimmer->setOpacity(0);
  // Indexed by tag - 1: container 1 starts in view, 2 waits on the right and 3 on the left. For a
  // width of 800 these are 400, 1200 and -400, each one screen width from the next.
  const float xs[] = {centreX, rightX, leftX};
  for (int tag = kContainer1Tag; tag <= kContainer3Tag; ++tag) {
    engine::Sprite* container = engine::Sprite::create();
    container->setPosition(xs[tag - 1], visibleSize.height / 2);
    addChild(container, kContainerZ, tag);
  }
}

void NewReceivedPrizeScene::addScrollbar() {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  engine::Sprite* frame = engine::Sprite::create("hd/bar_00.png");
  engine::Sprite* track = engine::Sprite::create("hd/bar_02.png");
  engine::Sprite* thumb = engine::Sprite::create("hd/bar_01.png");
  if (frame && track && thumb) {
    frame->setPosition(window.width / 2, frame->getContentSize().height);
    addChild(frame, 0, kScrollFrameTag);
    track->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    frame->addChild(track, 0, kScrollTrackTag);
    thumb->setAnchorPoint(engine::Vec2(0, 0));
    // The thumb covers one page's share of its full width, 1/4 for 4 pages, but never less than
    // 1/15, so it stays visible with many pages. initWithCars calls this only with at least two
    // pages, so the division is sound.
    thumb->setScaleX(std::max(1.0f / static_cast<float>(pageCount), kSmallestThumb));
    track->addChild(thumb, 0, kScrollThumbTag);
    // setThumb finds the pieces by tag, so it has to follow the addChild calls above.
    setThumb();
  }
  engine::Sprite* barPicture = engine::Sprite::create("hd/bar_1.png");
  engine::Sprite* barFrame = engine::Sprite::create("hd/bar_0.png");
  if (barPicture && barFrame) {
    // A second page indicator that fills from the left. Both it and its frame stay invisible,
    // though setThumb keeps its percentage in step with the thumb.
    engine::ProgressTimer* bar = engine::ProgressTimer::create(barPicture);
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setAnchorPoint(engine::Vec2(0.5f, 0));
    bar->setPercentage(pageProgress);
    bar->setPosition(window.width / 2, bar->getContentSize().height);
    bar->setVisible(false);
    addChild(bar, 3, kHiddenPageBarTag);
    barFrame->setAnchorPoint(engine::Vec2(0.5f, 0));
    barFrame->setPosition(bar->getPosition());
    barFrame->setVisible(false);
    addChild(barFrame, 2, kHiddenBarFrameTag);
  }
}

void NewReceivedPrizeScene::addArrows() {
  // The sheet has to be in the frame cache before the lookup by frame name below, whose size sets
  // the arrows' distance from the screen edges.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(CMenuButton::kSheetPlist,
                                                                   CMenuButton::kSheetTexture);
  engine::Size arrow;
  if (engine::SpriteFrame* left = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Left_0.png"))
    arrow = left->getOriginalSize();
  const std::string click = MusicPlistParser::getTrackName("btn");
  CMenuButton* previous = CMenuButton::getNewMenuButton(
      kPreviousButtonNumber, ButtonLeft, click, this, &NewReceivedPrizeScene::changePage,
      engine::Vec2(arrow.width / 1.5f, arrow.height / 1.5f));
  CMenuButton* next = CMenuButton::getNewMenuButton(
      kNextButtonNumber, ButtonRight, click, this, &NewReceivedPrizeScene::changePage,
      engine::Vec2(visibleSize.width - arrow.width, arrow.height / 1.7f));
  if (previous) previous->setTag(kPreviousArrowTag);
  if (next) {
    next->setTag(kNextArrowTag);
    // The screen opens on the last page, so there is nothing to go forward to; setToNormalState
    // shows this arrow again after the first page turn.
    next->setVisible(false);
  }
  engine::Menu* arrows = engine::Menu::create(previous, next);
  arrows->setPosition(engine::Vec2(0, 0));
  addChild(arrows, kMenuZ, kArrowMenuTag);
}

void NewReceivedPrizeScene::addPlayButton() {
  auto* item =
      engine::MenuItemImage::create("hd/buttons/acceleration_01.png", "hd/buttons/acceleration_02.png",
                                    [this](engine::Ref* sender) { playClick(sender); });
  engine::Menu* menu = engine::Menu::create();
  if (item) {
    engine::Label* label = engine::Label::create(NativeInterface::getStringResource(kPlayTextId),
                                                 "fonts/Marker Felt.ttf", visibleSize.height / 14);
    label->setColor(engine::Color3B(255, 255, 0));
    const engine::Size itemSize = item->getContentSize();
    const engine::Size labelSize = label->getContentSize();
    // The label is a child of the button and hangs just under its lower edge, which is why the
    // button is raised by the label's height below.
    label->setPosition(itemSize.width / 2, -labelSize.height / 2);
    item->addChild(label, 1);
    item->setPosition(visibleSize.width / 2, itemSize.height + labelSize.height);
    item->setTag(kPlayItemTag);
    // Hidden and disabled until a zoom has finished, when showPlayButton turns it on.
    setVisibleAndEnabled(item, false);
    menu->addChild(item);
  }
  menu->setPosition(engine::Vec2(0, 0));
  addChild(menu, kPlayMenuZ, kPlayMenuTag);
}

// --- Order and pages --------------------------------------------------------------------------------

std::vector<VariationStruct> NewReceivedPrizeScene::_mySelectSort(std::vector<VariationStruct> list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t smallest = i;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      // The strict comparison keeps the first of several equal dates, but the swap can still
      // reorder equals: dates 5a, 5b, 3 become 3, 5b, 5a.
      if (list[j].winDate < list[smallest].winDate) smallest = j;
    }
    std::swap(list[i], list[smallest]);
  }
  return list;
}

void NewReceivedPrizeScene::drawCars() {
  if (carCount == 0) return;
  engine::Node* container = containerInView();
  if (!container) return;
  const int first = kCarsPerPage * currentPage;
  // Both ends are inclusive. With 9 cars, page 2 runs from 8 to min(11, 8) = 8, a single car.
  const int last = std::min(first + kCarsPerPage - 1, carCount - 1);
  // A copy of the list taken before any car is added; whether it is empty decides between making
  // new nodes and refilling old ones.
  const std::vector<engine::Node*> children = container->getChildren();
  removeTexturesForPage(currentContainerTag);
  loadTexturesForCurrentPage(currentContainerTag);
  if (children.empty()) {
    for (int index = first; index <= last; ++index) {
      const int slot = index - first + 1;
      engine::RefPtr<CarModelClass> car = CarModelClass::create();
      fillCar(car, cars[static_cast<std::size_t>(index)]);
      placeInSlot(car, slot);
      container->addChild(car, kCarZ, carTag(currentPage, slot));
      // This extra reference lets forgetCars reach a car wherever it hangs, in a container or on
      // the screen.
      madeCars.push_back(car);
    }
    return;
  }
  int index = first;
  int slot = 1;
  for (engine::Node* child : children) {
    auto* car = dynamic_cast<CarModelClass*>(child);
    if (!car) continue;
    // A short page leaves nodes over. They are hidden rather than removed, so the next full page
    // can use them again.
    if (index > last) {
      car->setVisible(false);
      continue;
    }
    // Nodes are matched to entries by their order in the container, not by tag. A reused node
    // keeps the tag from the page it was first made for.
    fillCar(car, cars[static_cast<std::size_t>(index++)]);
    placeInSlot(car, slot++);
    car->setLocalZOrder(kCarZ);
    car->setVisible(true);
  }
}

// Names from the entry, drawn small at scale 1, the hood rule applied.
void NewReceivedPrizeScene::fillCar(CarModelClass* car, const VariationStruct& element) const {
  const std::string& model = element.carName;
  const engine::ValueMap& entry = element.variation;
  car->carName = model;
  // The full-size names are set along with the small ones, so that loadImageForSelectedCar can
  // later draw the big car from the node alone. All names and scales must be in place before
  // drawSmallCar.
  car->bodyFrameName = entry.at("body").asString();
  if (CarModelClass::hasHood(model)) {
    car->hoodFrameName = entry.at("hood").asString();
    car->smallHoodFrameName = "small_" + car->hoodFrameName;
  }
  car->doorFrameName = entry.at("door").asString();
  car->headWheelFrameName = entry.at("wheel").asString();
  car->backWheelFrameName = entry.at("wheel").asString();
  car->headWheelScale = car->smallHeadWheelScale = entry.at("frontWS").asFloat();
  car->backWheelScale = car->smallBackWheelScale = entry.at("backWS").asFloat();
  car->smallBodyFrameName = "small_" + car->bodyFrameName;
  car->smallDoorFrameName = "small_" + car->doorFrameName;
  car->smallHeadWheelFrameName = "small_" + car->headWheelFrameName;
  car->smallBackWheelFrameName = "small_" + car->backWheelFrameName;
  car->drawSmallCar();
  car->setScale(1);
  // Has to follow the drawing, since the hood is looked up among the car's children.
  if (CarModelClass::hidesHood(model)) {
    if (engine::Node* hood = car->getChildByTag(CarModelClass::kHoodTag)) hood->setVisible(false);
  }
}

void NewReceivedPrizeScene::placeInSlot(CarModelClass* car, int slot) const {
  // Positions are relative to the container, whose origin lies in the middle of the screen. Odd
  // slots go left and even ones right, 1 and 2 on the top row. A car 300 wide has its centre 230
  // from the middle, which leaves 80 between the middle and its inner edge.
  const float width = car->getContentSize().width;
  const float side = width / 2 + kSlotSpacing;
  const float x = (slot % 2 == 1 ? -side : side) + engine::Director::getInstance()->getVisibleOrigin().x;
  car->setPosition(x, slot <= 2 ? kTopRowY : kBottomRowY);
  // The bottom centre anchor is what the hit test in playScaleInAnimation assumes, and the zoom
  // positions count on it too.
  car->setAnchorPoint(engine::Vec2(0.5f, 0));
}

void NewReceivedPrizeScene::changePage(engine::Ref* sender) {
  // The timers of a page turn run on the screen itself, so a running action here means that a
  // slide is still under way.
  if (zoomActive || !touchAllowed || getNumberOfRunningActions() > 0) return;
  if (tiltEnabled) tiltAllowed = false;
  auto* button = dynamic_cast<CMenuButton*>(sender);
  if (!button) return;
  if (button->getMenuButtonTag() == kNextButtonNumber) {
    if (currentPage >= pageCount - 1) return;
    page(true);
  } else if (button->getMenuButtonTag() == kPreviousButtonNumber) {
    if (currentPage <= 0) return;
    page(false);
  }
}

void NewReceivedPrizeScene::page(bool forward) {
  pageNudge = forward ? -kPageNudge : kPageNudge;
  pagingForward = forward;
  // The nudge tells setToNormalState which role each container has. With a width of 800, going
  // forward turns 400, 1200 and -400 into 390, 1190 and -410. Without it the strict comparisons
  // there would match no container and the page would not change.
  for (int tag = kContainer1Tag; tag <= kContainer3Tag; ++tag) {
    if (engine::Node* container = getChildByTag(tag))
      container->setPositionX(container->getPositionX() + pageNudge);
  }
  touchAllowed = false;
  // This must come before drawCars, because it chooses the container and page number that drawCars
  // fills. The new page is thus complete before it slides into view.
  setToNormalState(pagingForward);
  drawCars();
}

void NewReceivedPrizeScene::setToNormalState(bool forward) {
  if (pageCount == 0 || getNumberOfRunningActions() > 0) return;
  tiltAllowed = false;
  auto slide = [](engine::Node* container, float x) {
    container->runAction(engine::MoveTo::create(kSlideTime, engine::Vec2(x, container->getPositionY())));
  };
  for (int tag = kContainer1Tag; tag <= kContainer3Tag; ++tag) {
    engine::Node* container = getChildByTag(tag);
    if (!container) continue;
    const float x = container->getPositionX();
    if (forward) {
      // Going forward at a width of 800, the container at 390 slides out to -400, the one at 1190
      // slides to 400 and becomes current, and the one at -410 jumps unseen to 1200 to wait for
      // the next turn.
      if (0 < x && x < centreX) {
        slide(container, leftX);
      } else if (centreX < x && x < rightX) {
        slide(container, centreX);
        currentContainerTag = tag;
        ++currentPage;
      } else if (x < leftX) {
        container->setPositionX(rightX);
      }
    } else {
      // The mirror image: 410 slides out to 1200, -390 slides to 400 and becomes current, and 1210
      // jumps to -400.
      if (centreX < x && x < visibleSize.width) {
        slide(container, rightX);
      } else if (leftX < x && x < 0) {
        slide(container, centreX);
        currentContainerTag = tag;
        --currentPage;
      } else if (x > rightX) {
        container->setPositionX(leftX);
      }
    }
  }
  // The thumb moves when the slide ends, so pageProgress lags behind currentPage for kSlideTime.
  runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime),
                                     engine::CallFunc::create([this, forward] {
                                       if (forward) {
                                         progressForward();
                                       } else {
                                         progressBackward();
                                       }
                                     })));
  if (auto* arrows = getChildByTag(kArrowMenuTag)) {
    engine::Node* previous = arrows->getChildByTag(kPreviousArrowTag);
    engine::Node* next = arrows->getChildByTag(kNextArrowTag);
    if (previous && next) {
      previous->setVisible(true);
      next->setVisible(true);
      // currentPage already holds the new page here. Both arrows are shown first, so that one
      // hidden at an end comes back as soon as that end is left.
      if (currentPage == 0) {
        previous->setVisible(false);
      } else if (currentPage == pageCount - 1) {
        next->setVisible(false);
      }
    }
  }
  // Paired with the touchAllowed = false in page: input stays locked until the containers have
  // come to rest.
  runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime),
                                     engine::CallFunc::create([this] { allowTouch(); })));
}

void NewReceivedPrizeScene::progressForward() {
  pageProgress += pageShare;
  setThumb();
}

void NewReceivedPrizeScene::progressBackward() {
  pageProgress -= pageShare;
  setThumb();
}

void NewReceivedPrizeScene::setThumb() {
  if (engine::Node* frame = getChildByTag(kScrollFrameTag)) {
    engine::Node* track = frame->getChildByTag(kScrollTrackTag);
    engine::Node* thumb = track ? track->getChildByTag(kScrollThumbTag) : nullptr;
    // The thumb is anchored at its lower left corner, so this is its left edge. On the third of 4
    // pages, (75 - 25) / 100 places it at half its unscaled width.
    if (thumb) thumb->setPosition((pageProgress - pageShare) / 100 * thumb->getContentSize().width, -1);
  }
  if (auto* bar = dynamic_cast<engine::ProgressTimer*>(getChildByTag(kHiddenPageBarTag)))
    bar->setPercentage(pageProgress);
}

void NewReceivedPrizeScene::allowTouch() {
  touchAllowed = true;
  if (tiltEnabled) tiltAllowed = true;
}

void NewReceivedPrizeScene::disAllowTouch() {
  touchAllowed = false;
}

void NewReceivedPrizeScene::quitClick(engine::Ref* sender) {
  auto* button = dynamic_cast<engine::MenuItem*>(sender);
  if (!button || button->getTag() != kBackButtonTag) return;
  // Keeps a second tap from asking for the main menu again while the change of screen is under
  // way.
  button->setEnabled(false);
  ScreenRegistry::open(ScreenMainMenu);
}

void NewReceivedPrizeScene::onAcceleration(const engine::Acceleration& acceleration) {
  if (getNumberOfRunningActions() > 0 || zoomActive || !touchAllowed || !tiltAllowed) return;
  // Tilting past 0.3 to the negative side turns forward, to the positive side back. tiltAllowed
  // returns in allowTouch, so a device held at an angle turns at most one page per slide.
  if (acceleration.x < -kTiltThreshold && currentPage < pageCount - 1) {
    tiltAllowed = false;
    page(true);
  } else if (acceleration.x > kTiltThreshold && currentPage > 0) {
    tiltAllowed = false;
    page(false);
  }
}

void NewReceivedPrizeScene::pauseOn() {
  pause();
  for (int tag : {kBackMenuTag, kEmptyMenuTag, kPlayMenuTag}) {
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag))) menu->setEnabled(false);
  }
}

void NewReceivedPrizeScene::pauseOff() {
  resume();
  for (int tag : {kBackMenuTag, kEmptyMenuTag}) {
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag))) menu->setEnabled(true);
  }
  if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kPlayMenuTag))) menu->setEnabled(false);
}

// --- Touches ---------------------------------------------------------------------------------------

bool NewReceivedPrizeScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
  // Follows one finger at a time; -1 means none. Further fingers are refused until the first one
  // lifts.
  if (getNumberOfRunningActions() > 0 || !touchAllowed || trackedTouchId != -1) return false;
  trackedTouchId = touch->getID();
  tiltAllowed = false;
  return true;
}

void NewReceivedPrizeScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
  if (touch->getID() != trackedTouchId) return;
  // Released before the checks below, so a touch that counts for nothing still makes room for the
  // next one.
  trackedTouchId = -1;
  // A finger that lifts while a page slides is no tap.
  if (touchAllowed && getNumberOfRunningActions() == 0) {
    if (zoomShown) {
      playScaleOutAnimation(touch);
    } else {
      playScaleInAnimation(touch);
    }
  }
  if (tiltEnabled) tiltAllowed = true;
}

void NewReceivedPrizeScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
  // Treated as a lift, because a cancelled touch that kept its id would make onTouchBegan refuse
  // all later ones.
  onTouchEnded(touch, event);
}

// --- Entering and leaving ------------------------------------------------------------------------------

void NewReceivedPrizeScene::onEntryFinished() {
  tiltEnabled = engine::Settings::getInstance()->getBoolForKey("accelerometerOn", true);
  tiltAllowed = tiltEnabled;
  setAccelerometerEnabled(tiltEnabled);
  setTouchEnabled(true);
  engine::TextureCache::getInstance()->removeUnusedTextures();
  LayerColor::onEntryFinished();
  NativeInterface::ShowAdvertisement();
}

void NewReceivedPrizeScene::forgetCars() {
  // The parts are taken off each car before the references go, so that the cache clean-up in
  // onExit finds their frames and textures no longer held by these cars.
  for (const engine::RefPtr<CarModelClass>& car : madeCars) car->removeAllChildren(true);
  madeCars.clear();
  if (zoomedCar) {
    zoomedCar->removeAllChildren(true);
    zoomedCar = nullptr;
  }
}

void NewReceivedPrizeScene::onExit() {
  NativeInterface::HideAdvertisement();
  cars.clear();
  cars.shrink_to_fit();
  forgetCars();
  if (tiltEnabled) setAccelerometerEnabled(false);
  // The nodes go before the caches are cleared, and frames before textures, since whatever still
  // refers to a picture keeps it from counting as unused.
  removeAllChildren(true);
  engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
  engine::TextureCache::getInstance()->removeUnusedTextures();
  setTouchEnabled(false);
  LayerColor::onExit();
}

// --- The zoomed car ------------------------------------------------------------------------------------

void NewReceivedPrizeScene::playScaleInAnimation(engine::Touch* touch) {
  engine::Node* container = containerInView();
  if (!container) return;
  const engine::Vec2 point = container->convertTouchToNodeSpace(touch);
  CarModelClass* hit = nullptr;
  const std::vector<engine::Node*> children = container->getChildren();
  for (engine::Node* child : children) {
    auto* car = dynamic_cast<CarModelClass*>(child);
    if (!car) continue;
    const engine::Size size = car->getContentSize();
    const float s = car->getScale();
    const engine::Vec2 at = car->getPosition();
    // The car's box measured from its bottom centre anchor. A car of 300 by 150 at scale 1 and
    // position (-230, 38.5) takes taps with x from -380 to -80 and y from 38.5 to 188.5.
    if (at.x - size.width * s / 2 <= point.x && point.x <= at.x + size.width * s / 2 && at.y <= point.y &&
        point.y <= at.y + size.height * s) {
      hit = car;
      break;
    }
  }
  if (!hit || !hit->isVisible()) return;

  // zoomActive blocks paging from this moment, while zoomShown follows only when the car has
  // arrived, as it decides which way the next tap goes.
  zoomActive = true;
  touchAllowed = false;
  // Takes a reference before the car leaves its container, so the node outlives removeChild.
  zoomedCar = hit;
  // Converted while the car still hangs in the container. It serves as the starting point on the
  // screen and later as the way back, so the car does not jump when it changes parent.
  zoomedCarWorldPos = container->convertToWorldSpace(hit->getPosition());
  zoomedCarScale = hit->getScale();
  zoomedCarTag = hit->getTag();
  container->removeChild(hit, true);
  hit->setPosition(zoomedCarWorldPos);
  hit->setScale(zoomedCarScale);
  addChild(hit, kZoomedCarZ, zoomedCarTag);
  const float height = hit->getContentSize().height;
  hit->runAction(engine::ScaleTo::create(kZoomTime, kZoomedScale));
  hit->runAction(engine::MoveTo::create(
      kZoomTime, engine::Vec2(visibleSize.width / 2, visibleSize.height / 2 - height / 2)));
  // Navigation goes off and the play menu on at once, but the play button itself stays hidden and
  // disabled until the callback below.
  setMenuDisabled();
  engine::RefPtr<CarModelClass> car = hit;
  runAction(
      engine::Sequence::create(engine::DelayTime::create(kZoomTime), engine::CallFunc::create([this, car] {
                                 // The big car is drawn before its wheels are set turning, and
                                 // touches come back only once it is in place.
                                 loadImageForSelectedCar(car);
                                 car->rotateWheels();
                                 allowTouch();
                                 setIsScaledTrue();
                                 showPlayButton();
                               })));
  if (engine::Node* dimmer = getChildByTag(kDimmerTag))
    dimmer->runAction(engine::FadeTo::create(kZoomTime, kDimmed));
}

void NewReceivedPrizeScene::loadImageForSelectedCar(engine::Ref* object) {
  auto* car = dynamic_cast<CarModelClass*>(object);
  if (!car) return;
  CarModelClass::loadSheets(CarModelClass::bigSheets(car->carName));
  car->drawBigCar();
  car->setAnchorPoint(engine::Vec2(0.5f, 0));
  // The small car had grown to scale 2; the big pictures take its place at their own size.
  car->setScale(1.0f);
}

void NewReceivedPrizeScene::removeImageForSelectedCar(engine::Ref* object) {
  auto* car = dynamic_cast<CarModelClass*>(object);
  if (!car) return;
  // Goes back to the small pictures before the big sheets are unloaded, so the car no longer draws
  // from them. Scale 2 then matches the size from which the shrinking starts.
  car->drawSmallCar();
  car->setAnchorPoint(engine::Vec2(0.5f, 0));
  car->setScale(kZoomedScale);
  CarModelClass::unloadSheets(CarModelClass::bigSheets(car->carName));
}

void NewReceivedPrizeScene::playScaleOutAnimation(engine::Touch*) {
  if (!zoomedCar) return;
  touchAllowed = false;
  hidePlayButton();
  engine::RefPtr<CarModelClass> car = zoomedCar;
  car->stopAllActions();
  removeImageForSelectedCar(car);
  car->runAction(engine::Spawn::create(
      engine::ScaleTo::create(kZoomTime, zoomedCarScale),
      engine::MoveTo::create(kZoomTime, zoomedCarWorldPos),
      engine::Sequence::create(engine::DelayTime::create(kZoomTime), engine::CallFunc::create([this] {
                                 setCarToParent();
                                 allowTouch();
                                 setIsScaledFalse();
                                 setMenuEnabled();
                               }))));
  if (engine::Node* dimmer = getChildByTag(kDimmerTag))
    dimmer->runAction(engine::FadeTo::create(kZoomTime, 0));
}

void NewReceivedPrizeScene::setCarToParent() {
  engine::Node* container = containerInView();
  // A local reference, because the car leaves its parent and zoomedCar is cleared before this
  // method ends.
  engine::RefPtr<CarModelClass> car = zoomedCar;
  if (!container || !car) return;
  // The container has not moved since the zoom began, as zoomActive keeps changePage from paging,
  // so the saved world position leads back to the same slot.
  car->setPosition(container->convertToNodeSpace(zoomedCarWorldPos));
  removeChild(car, true);
  // The car may now stand later among the container's children. That does no harm, since drawCars
  // refills and places the nodes in whatever order it finds them.
  container->addChild(car, kCarZ, zoomedCarTag);
  zoomedCarTag = 0;
  zoomedCar = nullptr;
}

void NewReceivedPrizeScene::playBeepSound() {
  EffectSound::play("beep2");
}

void NewReceivedPrizeScene::setIsScaledTrue() {
  playBeepSound();
  zoomShown = true;
  zoomActive = true;
}

void NewReceivedPrizeScene::setIsScaledFalse() {
  zoomShown = false;
  zoomActive = false;
}

void NewReceivedPrizeScene::showPlayButton() {
  if (engine::Node* menu = getChildByTag(kPlayMenuTag))
    setVisibleAndEnabled(dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kPlayItemTag)), true);
}

void NewReceivedPrizeScene::hidePlayButton() {
  engine::Node* menu = getChildByTag(kPlayMenuTag);
  auto* item = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kPlayItemTag)) : nullptr;
  if (item && item->isVisible()) setVisibleAndEnabled(item, false);
}

// Navigation and play are opposites: whichever group is on, the other is off. With four cars or
// fewer there is no arrow menu, and the failed lookup is simply passed over.
void NewReceivedPrizeScene::setMenusEnabled(bool navigation) {
  for (int tag : {kBackMenuTag, kEmptyMenuTag, kArrowMenuTag}) {
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag))) menu->setEnabled(navigation);
  }
  if (auto* play = dynamic_cast<engine::Menu*>(getChildByTag(kPlayMenuTag))) play->setEnabled(!navigation);
}

void NewReceivedPrizeScene::setMenuEnabled() {
  setMenusEnabled(true);
}

void NewReceivedPrizeScene::setMenuDisabled() {
  setMenusEnabled(false);
}

void NewReceivedPrizeScene::playClick(engine::Ref*) {
  NativeInterface::openGameByPackage(kSiblingGamePackage);
}
