#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "prizes/CarModelClass.h"
#include "prizes/VariationStruct.h"
#include "shell/DoActionLayer.h"
#include "shell/SceneParametrs.h"

namespace engine {
class Sprite;
}

// The collection of won cars, oldest first, four small cars to a page in two rows. It opens on the
// last page. Two arrows slide the pages, a scrollbar under the cars shows where the page lies, a
// tap on a car zooms it over a dimmed background with a play button under it, the next tap
// outside the play button puts it back, and the back button opens the main menu.
//
// The pages live in three empty containers that form a ring: one in view, one waiting on the
// right and one on the left; paging slides two of them and moves the third round, and the one
// coming into view is filled with its page's cars (reusing the cars it made before).
//
//   scene->addChild(NewReceivedPrizeScene::create(cars, nullptr, params));
class NewReceivedPrizeScene : public engine::LayerColor, public DoActionLayer {
 public:
  enum ChildTag {
    kContainer1Tag = 1,
    kContainer2Tag = 2,
    kContainer3Tag = 3,
    kBackMenuTag = 4,
    kHiddenBarFrameTag = 5,
    kHiddenPageBarTag = 6,
    kDimmerTag = 7,
    kPlayMenuTag = 100,
    kScrollFrameTag = 120,
    kScrollTrackTag = 121,
    kScrollThumbTag = 122,
    kEmptyMenuTag = 500,
    kArrowMenuTag = 501,
  };
  static constexpr int kPlayItemTag = 9;
  static constexpr int kNextArrowTag = 111;
  static constexpr int kPreviousArrowTag = 112;
  static constexpr int kBackButtonTag = 1001;
  static constexpr int kCarsPerPage = 4;
  static constexpr float kSlideTime = 0.3f;
  static constexpr float kZoomTime = 0.7f;
  static constexpr const char* kSiblingGamePackage = "by.brimvale.MossberryRoadsters";

  static NewReceivedPrizeScene* create(std::vector<VariationStruct> cars, engine::Ref* callerRef,
                                       const SceneParametrs* params);
  // No cars; nothing uses it.
  static NewReceivedPrizeScene* create();
  ~NewReceivedPrizeScene() override;

  const char* kindName() const override { return "NewReceivedPrizeScene"; }
  // Adds "carCount", "pageCount", "currentPage", "currentContainerTag" and "zoomShown".
  void describe(engine::ValueMap& fields) const override;

  // The tag of the car made for `page` (from 0) in `slot` (1 to 4): slot + 10 x page + 10, moved
  // past the screen's own tags where it would reach the arrow menu's.
  static int carTag(int page, int slot);
  // Oldest first; among equal dates the order of a selection sort.
  static std::vector<VariationStruct> _mySelectSort(std::vector<VariationStruct> list);

  // --- Pages -----------------------------------------------------------------------------------
  void drawCars();
  void changePage(engine::Ref* sender);
  void setToNormalState(bool forward);
  void progressForward();
  void progressBackward();
  void allowTouch();
  void disAllowTouch();
  void quitClick(engine::Ref* sender);
  void removeTexturesForPage(int) {}
  void loadTexturesForCurrentPage(int) {}
  void loadCallBack(engine::Ref*) {}
  void pauseOn() override;
  void pauseOff() override;
  // Not the engine's accelerometer hook, which stays the layer's own: nothing calls it.
  using engine::Layer::onAcceleration;
  void onAcceleration(const engine::Acceleration& acceleration);

  // --- The zoomed car ------------------------------------------------------------------------
  void playScaleInAnimation(engine::Touch* touch);
  void playScaleOutAnimation(engine::Touch* touch);
  void loadImageForSelectedCar(engine::Ref* car);
  void removeImageForSelectedCar(engine::Ref* car);
  void playBeepSound();
  void setIsScaledTrue();
  void setIsScaledFalse();
  void showPlayButton();
  void hidePlayButton();
  void setCarToParent();
  void setMenuEnabled();
  void setMenuDisabled();
  void playClick(engine::Ref* sender);

  // --- Life cycle and touches --------------------------------------------------------------------
  void onEntryFinished() override;
  void onExit() override;
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  // --- State (read by tests) --------------------------------------------------------------------
  const std::vector<VariationStruct>& getCars() const { return cars; }
  int getPageCount() const { return pageCount; }
  int getCurrentPage() const { return currentPage; }
  int getCurrentContainerTag() const { return currentContainerTag; }
  float getPageProgress() const { return pageProgress; }
  bool isTouchAllowed() const { return touchAllowed; }
  bool isZoomActive() const { return zoomActive; }
  bool isZoomShown() const { return zoomShown; }
  CarModelClass* getZoomedCar() const { return zoomedCar.get(); }

 protected:
  NewReceivedPrizeScene() = default;
  bool initWithCars();

 private:
  void addMenus();
  void addPages();
  void addScrollbar();
  void addArrows();
  void addPlayButton();
  void fillCar(CarModelClass* car, const VariationStruct& element) const;
  void placeInSlot(CarModelClass* car, int slot) const;
  void setThumb();
  void page(bool forward);
  void setMenusEnabled(bool navigation);
  engine::Node* containerInView() const { return getChildByTag(currentContainerTag); }
  void forgetCars();

  std::optional<SceneParametrs> params;  // kept, not read
  engine::Ref* callerRef = nullptr;      // kept, not read
  std::vector<VariationStruct> cars;
  int carCount = 0;
  int pageCount = 0;
  float pageShare = 0;
  float pageProgress = 0;
  int currentPage = 0;
  int currentContainerTag = kContainer1Tag;
  engine::Size visibleSize;
  float centreX = 0;
  float leftX = 0;
  float rightX = 0;
  bool touchAllowed = false;
  bool zoomActive = false;
  bool pagingForward = false;
  float pageNudge = 0;
  bool zoomShown = false;
  engine::Vec2 zoomedCarWorldPos;
  float zoomedCarScale = 0;
  int zoomedCarTag = 0;
  // The zoomed car itself: while zoomed it is the screen's child, where a tag could be ambiguous.
  engine::RefPtr<CarModelClass> zoomedCar;
  int trackedTouchId = -1;
  bool tiltAllowed = false;
  bool tiltEnabled = false;
  // The screen's own reference to every car it made.
  std::vector<engine::RefPtr<CarModelClass>> madeCars;
};
