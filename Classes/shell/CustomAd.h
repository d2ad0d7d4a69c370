#pragma once

#include "engine/scene/MenuItemSprite.h"
#include "shell/DoActionLayer.h"

namespace engine {
class Sprite;
}

// The animated banner of one of the maker's other games: a tappable menu item with a cloud
// backdrop, two cars that drive apart and home again every six seconds, blinking stars on the cars
// and a title picture. The first tap flips it over (up by its height and back) to the static banner
// picture; the second tap opens the game's store page in the host and flips it back. While the
// static face shows, the cars, stars and title are hidden but keep animating.
//
// The screen holding it is paused through the banner's `pauseOn` / `pauseOff`, which reach that
// screen's own DoActionLayer operations when `parentKind` names one of the screens below.
// With "showAdvertisement" off there is no banner.
//
//   if (CustomAd* ad = CustomAd::getCustomAd(this, CustomAd::kParentPlayScreen)) {
//     engine::Menu* menu = engine::Menu::create(ad);
//     menu->setPosition(engine::Vec2(0, 0));
//     addChild(menu, 20);
//   }
class CustomAd : public engine::MenuItemSprite, public DoActionLayer {
 public:
  // `adState`: which face is shown.
  static constexpr int kAnimatedFace = 1;
  static constexpr int kStaticFace = 2;
  // `parentKind`: which screen holds the banner; `pauseOn` / `pauseOff` reach its DoActionLayer
  // operations (any other value: none).
  static constexpr int kParentOwnPause = 1;         // a screen with pause operations of its own
  static constexpr int kParentPrizeCollection = 2;  // NewReceivedPrizeScene
  static constexpr int kParentPlayScreen = 3;       // PuzzleStartLayer
  // Children of the item (the stars are children of the cars).
  static constexpr int kTagCar1 = 10;
  static constexpr int kTagCar2 = 11;
  static constexpr int kTagText = 12;
  static constexpr int kTagStar = 10;
  static constexpr int kZCar = 10;
  static constexpr int kZText = 11;

  static constexpr const char* kBackdropPicture = "hd/tallies_ad/BG_cloud.png";
  static constexpr const char* kCar1Picture = "hd/tallies_ad/car_1.png";
  static constexpr const char* kCar2Picture = "hd/tallies_ad/car_2.png";
  static constexpr const char* kStarPicture = "hd/tallies_ad/car_star.png";
  static constexpr const char* kTextPicture = "hd/tallies_ad/text.png";
  static constexpr const char* kStaticPicture = "bannerTallies02.png";
  static constexpr int kStorePage = 4;

  // --- Timing (seconds from the start of a cycle) ----------------------------------------------
  static constexpr float kFlipSeconds = 0.25f;
  static constexpr float kCarsApartAt = 1.5f;
  static constexpr float kCarDriveSeconds = 0.4f;
  static constexpr float kCarsWaitApart = 3.5f;
  static constexpr float kCarDriveDistance = 90;
  static constexpr float kStarsFrom = 2.5f;
  static constexpr float kStarBlink = 0.5f;
  static constexpr float kCycleSeconds = 6.0f;
  static constexpr float kCarOffset = 55;  // each car's distance from the middle at home

  // Null when "showAdvertisement" is off or the backdrop picture is missing. `parentLayer` is not
  // owned: usually the screen the banner's menu lies in.
  static CustomAd* getCustomAd(engine::Node* parentLayer, int parentKind);
  ~CustomAd() override;

  const char* kindName() const override { return "CustomAd"; }
  // Adds "adState", "isAnimating" and "parentKind".
  void describe(engine::ValueMap& fields) const override;
  void onExit() override;

  // --- Taps -------------------------------------------------------------------------------
  // The animated face flips to the static one; the static face opens the store page.
  void activate() override;
  // Flips back to the animated face; a true verdict also opens store page 4. The tag is unused.
  void doAction(bool verdict, int actionTag) override;
  // The middle of the flip: the face of `adState`.
  void changeImage();

  // --- The screen under the banner ----------------------------------------------------------
  void pauseOn() override;
  void pauseOff() override;
  void pauseOnParent();
  void pauseOffParent();

  // --- Placing ----------------------------------------------------------------------------
  // The banner's middle at 20 % (60 %) of the visible width, its lower edge on the screen's.
  void setAdPositionBottomLeft();
  void setAdPositionBottomCenter();
  // Back to the animated face, and hidden.
  void hideCustomAd();

  int getAdState() const { return adState; }
  bool getIsAnimating() const { return isAnimating != 0; }

 protected:
  CustomAd() = default;
  bool initCustomAd(engine::Node* parent);

 private:
  engine::Sprite* getAdPic() const;
  void prepare();
  engine::Sprite* addCar(const char* picture, float x, engine::Vec2 starAt, int tag);
  void animate(float dt);
  void driveCar(int tag, float distance);
  void flip();
  void setSignsVisible(bool visible);
  void setBottomX(double widthFactor);
  void pauseParent(bool paused);

  int adState = 0;
  int isAnimating = 0;
  int parentKind = 0;
  engine::Node* parentLayer = nullptr;  // not owned
};
