#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "prizes/BaseTouchSprite.h"

// The picture of one prize car: the body is the sprite's own frame, the two wheels, the door and
// the hood are children placed by the model's positions list. The creator fills the name fields,
// loads the part sheets and lets the car draw itself: big with defaults for missing values
// (`drawCar`, the gift box), big as stored (`drawBigCar`, the zoomed car) or small (`drawSmallCar`,
// the collection pages). A draw reuses the children an earlier draw made. The car takes no touch.
//
//   engine::RefPtr<CarModelClass> car = CarModelClass::create();
//   car->carName = "policeCar";
//   car->bodyFrameName = "policeCar_body0.png";  ...
//   car->drawCar();
//   car->rotateWheels();
class CarModelClass : public BaseTouchSprite {
 public:
  enum ChildTag {
    kHeadWheelTag = 1,
    kBackWheelTag = 2,
    kDoorTag = 6,
    kHoodTag = 7,
  };
  enum SheetPart { SheetBody, SheetDoor, SheetHood, SheetWheel };
  struct Sheet {
    SheetPart part;
    std::string plist;
    std::string texture;
  };
  // One turn step of a spinning wheel: 30 degrees every 0.1 s.
  static constexpr float kWheelStepDegrees = 30;
  static constexpr float kWheelStepSeconds = 0.1f;

  // --- The model's files --------------------------------------------------------------------
  // "motoCar" has no hood.
  static bool hasHood(const std::string& model);
  // "bolidSportCar", "bugattiCar" and "mclarenCar" show no hood on the gift box and the pages.
  static bool hidesHood(const std::string& model);
  // Body, door, hood (when the model has one) and wheel sheets, big or small.
  static std::vector<Sheet> bigSheets(const std::string& model);
  static std::vector<Sheet> smallSheets(const std::string& model);
  static std::string bigPositionsFile(const std::string& model);
  static std::string smallPositionsFile(const std::string& model);
  // Adds the sheets to the shared sprite-frame cache / removes their frames from it.
  static void loadSheets(const std::vector<Sheet>& sheets);
  static void unloadSheets(const std::vector<Sheet>& sheets);

  // A car with no picture yet, handed to the engine's deferred release.
  static CarModelClass* create();
  ~CarModelClass() override;
  // Unused by the game: a car showing a whole picture file; null when it cannot be loaded.
  static CarModelClass* spriteCreateWithFileName(const std::string& file, bool flag);

  const char* kindName() const override { return "CarModelClass"; }
  // Adds "carName".
  void describe(engine::ValueMap& fields) const override;

  // --- Drawing --------------------------------------------------------------------------------
  void drawCar();
  void drawBigCar();
  void drawSmallCar();
  // Both wheels turn forever, 300 degrees a second. Needs a draw first.
  void rotateWheels();

  // The car refuses every touch.
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void onTouchEnded(engine::Touch*, engine::Event*) override {}
  void playAnimation() override {}
  virtual void doActionOnTouch() {}
  virtual void playMusic(const std::string&) {}
  using BaseTouchSprite::doActionOnTouch;
  using BaseTouchSprite::playMusic;

  // --- Fields, filled by the creator before a draw ------------------------------------------
  std::string carName;
  std::string bodyFrameName;
  std::string backWheelFrameName;
  std::string headWheelFrameName;
  std::string doorFrameName;
  std::string hoodFrameName;
  float headWheelScale = 0;
  float backWheelScale = 0;
  engine::Vec2 hoodPoint;
  std::string smallBodyFrameName;
  std::string smallBackWheelFrameName;
  std::string smallHeadWheelFrameName;
  std::string smallDoorFrameName;
  std::string smallHoodFrameName;
  float smallHeadWheelScale = 0;
  float smallBackWheelScale = 0;
  bool wheelsRotating = false;

 protected:
  CarModelClass() = default;

 private:
  struct Names {
    const std::string& body;
    const std::string& headWheel;
    const std::string& backWheel;
    const std::string& door;
    const std::string& hood;
  };
  struct Style {
    bool defaults;  // missing or 0 values fall back (drawCar only)
    int doorZ;
    bool readsHoodPoint;
  };
  void draw(const Names& names, const engine::ValueMap& positions, const Style& style, float& headScale,
            float& backScale);
  void placePart(int tag, const std::string& frame, engine::Vec2 at, int z, const float* scale);
  void readHoodPoint(const engine::ValueMap& positions);
};
