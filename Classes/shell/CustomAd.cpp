/*
 * Runs a banner that switches between two faces, with adState recording which face is due. A
 * scheduled callback starts rounds of car and star actions, and isAnimating turns it away while a
 * round is running. A tap on the animated face changes adState and then calls flip, whose middle
 * step has changeImage swap the picture to match. A tap on the static face goes through doAction,
 * which flips back and may open the store page. Pause calls are handed to the screen underneath,
 * reached through parentLayer and selected by parentKind.
 */
#include "shell/CustomAd.h"

#include "engine/actions/CallFuncActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Director.h"
#include "shell/NativeInterface.h"

namespace {

constexpr const char* kTag = "CustomAd";
constexpr const char* kAnimateKey = "animate";
constexpr const char* kShowAdvertisementKey = "showAdvertisement";
// The star places are in the coordinates of the car that holds the star, so a star travels with
// its car.
const engine::Vec2 kStar1At(14, 24);
const engine::Vec2 kStar2At(132, 28);

}  // namespace

CustomAd* CustomAd::getCustomAd(engine::Node* parentLayer, int parentKind) {
  auto* banner = new CustomAd();
  banner->parentKind = parentKind;
  return finishCreate(banner, banner->initCustomAd(parentLayer));
}

CustomAd::~CustomAd() {
  engine::log(kTag, "CustomAd ~CustomAd()");
}

bool CustomAd::initCustomAd(engine::Node* parent) {
  // A setting that was never stored counts as on. It is read once, at creation, so a later change
  // does not affect a banner that already exists.
  if (!engine::Settings::getInstance()->getBoolForKey(kShowAdvertisementKey, true)) return false;
  adState = kAnimatedFace;
  engine::Sprite* backdrop = getAdPic();
  if (!backdrop) {
    engine::warnf(kTag, "%s is missing: no banner", kBackdropPicture);
    return false;
  }
  // The handler is left empty because activate is overridden and does not call the base version.
  // The content size comes from the image set here, so prepare and the placing below must follow
  // this call.
  if (!initWithImages(backdrop, nullptr, nullptr, {})) return false;
  prepare();
  auto* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size visible = director->getVisibleSize();
  // Centred along the top: in a 480 x 320 area at (0, 0) a banner 50 high is placed at (240, 295),
  // with its upper edge at 320.
  setPosition(origin.x + visible.width / 2, origin.y + visible.height - getContentSize().height / 2);
  parentLayer = parent;
  schedule([this](float dt) { animate(dt); }, kAnimateKey);
  return true;
}

void CustomAd::describe(engine::ValueMap& fields) const {
  MenuItemSprite::describe(fields);
  fields.set("adState", adState);
  fields.set("isAnimating", isAnimating);
  fields.set("parentKind", parentKind);
}

// Made anew for each use: once for the first face and again whenever the animated face returns.
engine::Sprite* CustomAd::getAdPic() const {
  engine::Sprite* picture = engine::Sprite::create(kBackdropPicture);
  if (picture) picture->setScale(engine::Director::getInstance()->getContentScaleFactor());
  return picture;
}

// --- The children and the cycle ----------------------------------------------------------------

void CustomAd::prepare() {
  // The cars stand 55 points either side of the middle: on a banner 300 wide, at 95 and 205. A
  // missing picture only leaves out its own part.
  const engine::Size size = getContentSize();
  addCar(kCar1Picture, size.width / 2 - kCarOffset, kStar1At, kTagCar1);
  addCar(kCar2Picture, size.width / 2 + kCarOffset, kStar2At, kTagCar2);
  if (engine::Sprite* text = engine::Sprite::create(kTextPicture)) {
    text->setPosition(size.width / 2, size.height / 2);
    addChild(text, kZText, kTagText);
  }
}

engine::Sprite* CustomAd::addCar(const char* picture, float x, engine::Vec2 starAt, int tag) {
  engine::Sprite* car = engine::Sprite::create(picture);
  if (!car) return nullptr;
  car->setPosition(x, getContentSize().height / 2);
  addChild(car, kZCar, tag);
  // The star's tag equals that of the first car, which causes no clash because the star is looked
  // up among the car's children, not the banner's. It starts hidden and first appears through the
  // blink actions.
  if (engine::Sprite* star = engine::Sprite::create(kStarPicture)) {
    star->setPosition(starAt);
    star->setVisible(false);
    car->addChild(star, kZCar, kTagStar);
  }
  return car;
}

void CustomAd::animate(float) {
  // The cars need 1.5 + 0.4 + 3.5 + 0.4 = 5.8 seconds and the flag is cleared after 6, so they are
  // home before the next round. The moves are relative; overlapping rounds would let the cars
  // drift.
  if (isAnimating != 0) return;
  isAnimating = 1;
  driveCar(kTagCar1, -kCarDriveDistance);
  driveCar(kTagCar2, kCarDriveDistance);
  // This timer runs on the banner itself, so the round ends on time even if a car is missing.
  runAction(engine::Sequence::create(engine::DelayTime::create(kCycleSeconds),
                                     engine::CallFunc::create([this] { isAnimating = 0; })));
}

void CustomAd::driveCar(int tag, float distance) {
  engine::Node* car = getChildByTag(tag);
  if (!car) return;
  // The sign of `distance` gives the direction. The reversed move undoes the same offset, so a car
  // at 95 drives to 5 and returns to 95 without its home being stored.
  engine::MoveBy* drive = engine::MoveBy::create(kCarDriveSeconds, engine::Vec2(distance, 0));
  car->runAction(engine::Sequence::create(engine::DelayTime::create(kCarsApartAt), drive,
                                          engine::DelayTime::create(kCarsWaitApart), drive->reverse()));
  engine::Node* star = car->getChildByTag(kTagStar);
  if (!star) return;
  // Shown at 2.5, hidden at 3, shown at 3.5 and hidden at 4 seconds: both blinks fall between 1.9
  // and 5.4, while the cars stand apart.
  star->runAction(engine::Sequence::create(engine::DelayTime::create(kStarsFrom), engine::Show::create(),
                                           engine::DelayTime::create(kStarBlink), engine::Hide::create(),
                                           engine::DelayTime::create(kStarBlink), engine::Show::create(),
                                           engine::DelayTime::create(kStarBlink), engine::Hide::create()));
}

// --- Taps and the flip ---------------------------------------------------------------------------

void CustomAd::activate() {
  if (adState == kStaticFace) {
    doAction(true, 0);
    return;
  }
  // Must be set before the flip, as changeImage reads it a quarter of a second later to choose the
  // face.
  adState = kStaticFace;
  flip();
}

void CustomAd::doAction(bool verdict, int) {
  adState = kAnimatedFace;
  flip();
  if (verdict) NativeInterface::openMoreGameInMarket(kStorePage);
}

// The picture changes at the top of the move, when a banner still in its first place is just above
// the visible area. Both moves are relative, so the flip works from any position and ends after
// half a second where it began.
void CustomAd::flip() {
  engine::MoveBy* up = engine::MoveBy::create(kFlipSeconds, engine::Vec2(0, getContentSize().height));
  runAction(engine::Sequence::create(up, engine::CallFunc::create([this] { changeImage(); }), up->reverse()));
}

void CustomAd::changeImage() {
  const bool animated = adState != kStaticFace;
  engine::Sprite* face = animated ? getAdPic() : engine::Sprite::create(kStaticPicture);
  if (face) {
    setNormalImage(face);
  } else {
    engine::warnf(kTag, "%s is missing: the banner keeps its face",
                  animated ? kBackdropPicture : kStaticPicture);
  }
  // Switched even when the new picture is missing, so the signs follow adState and not the picture
  // on show.
  setSignsVisible(animated);
}

void CustomAd::setSignsVisible(bool visible) {
  // The stars need no entry here: they are children of the cars and vanish with them.
  for (int tag : {kTagCar1, kTagCar2, kTagText}) {
    if (engine::Node* sign = getChildByTag(tag)) sign->setVisible(visible);
  }
}

// --- The screen under the banner -----------------------------------------------------------------

void CustomAd::pauseOn() {
  pauseOnParent();
}

void CustomAd::pauseOff() {
  pauseOffParent();
}

void CustomAd::pauseOnParent() {
  pauseParent(true);
}

void CustomAd::pauseOffParent() {
  pauseParent(false);
}

// Every screen a banner can lie on offers its pause operations as a DoActionLayer; the kind only
// says which screen it is, and a kind of none of them reaches nothing.
void CustomAd::pauseParent(bool paused) {
  if (parentKind != kParentOwnPause && parentKind != kParentPrizeCollection &&
      parentKind != kParentPlayScreen)
    return;
  // DoActionLayer is not a base of Node, so only a dynamic_cast can cross from one to the other. A
  // null parentLayer ends in the warning below, but a screen that is set must still be alive when
  // a pause call arrives.
  auto* screen = dynamic_cast<DoActionLayer*>(parentLayer);
  if (!screen) {
    engine::warnf(kTag, "the screen under the banner (kind %d) has no pause operations: nothing paused",
                  parentKind);
  } else if (paused) {
    screen->pauseOn();
  } else {
    screen->pauseOff();
  }
}

// --- Placing -------------------------------------------------------------------------------------

void CustomAd::setAdPositionBottomLeft() {
  setBottomX(0.2);
}

void CustomAd::setAdPositionBottomCenter() {
  setBottomX(0.6);
}

void CustomAd::setBottomX(double widthFactor) {
  auto* director = engine::Director::getInstance();
  // For a factor of 0.6 and a visible width of 480 from 0, the middle lies at x = 288.
  const double x = director->getVisibleOrigin().x + widthFactor * director->getVisibleSize().width;
  setPosition(static_cast<float>(x), getContentSize().height / 2);
}

void CustomAd::hideCustomAd() {
  adState = kAnimatedFace;
  setVisible(false);
}

void CustomAd::onExit() {
  // The schedule and the children are set up only in initCustomAd, so once they are dropped here
  // the banner does not animate again; one banner serves one stay on stage.
  unschedule(kAnimateKey);
  removeAllChildren(true);
  MenuItemSprite::onExit();
}
