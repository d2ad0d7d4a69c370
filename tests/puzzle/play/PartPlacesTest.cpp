/*
 * Checks the rules a single puzzle part keeps about places and touches, with no play screen around
 * it. Tests walk a table of cases, build parts through makePart and put one question to them: does
 * a place accept a part, does a point lie in the catch zone, does a touch fall on the part. A part
 * is both the thing that moves and the owner of a target place, here (400, 300), so the acceptance
 * test needs two of them, one as owner and one as visitor.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/Texture2D.h"
#include "puzzle/PuzzlePart.h"
#include "support/EngineTest.h"

namespace {

// Parts of 60 x 90 points: the catch zone reaches 20 to each side and 30 up and down.
class PartPlacesTest : public testsupport::EngineTest {
 protected:
  // The returned RefPtr is what holds the part during a test, since no scene does. A group left
  // out stays nullopt, which the acceptance cases tell apart from an empty group.
  engine::RefPtr<PuzzlePart> makePart(const std::string& id,
                                      std::optional<std::string> group = std::nullopt) {
    auto* texture =
        engine::Texture2D::createWithPixels(std::vector<std::uint32_t>(60 * 90, 0xffffffff), 60, 90, "part");
    engine::RefPtr<PuzzlePart> part(
        PuzzlePart::create(engine::SpriteFrame::create(texture, {0, 0, 60, 90}), nullptr));
    part->setPartId(id);
    part->setSwapGroup(std::move(group));
    part->setTargetPlace({400, 300});
    return part;
  }
};

struct AcceptCase {
  const char* name;
  std::string ownerId;
  std::optional<std::string> ownerGroup;
  std::string partId;
  std::optional<std::string> partGroup;
  bool slotTaken;
  bool accepts;
};

// Ids are compared as text and groups only when both sides have one. Part "4" in group "a" may go
// to the place of "3" in group "a", but not once that slot is taken, and a taken slot turns away
// even its own part.
TEST_F(PartPlacesTest, APlaceAcceptsItsOwnerOrASwapPartnerWhileFree) {
  const AcceptCase cases[] = {
      {"own place", "3", {}, "3", {}, false, true},
      {"own place taken", "3", {}, "3", {}, true, false},
      {"other part", "3", {}, "4", {}, false, false},
      {"same group", "3", "a", "4", "a", false, true},
      {"same group, taken", "3", "a", "4", "a", true, false},
      {"different groups", "3", "a", "4", "b", false, false},
      {"only the place has a group", "3", "a", "4", {}, false, false},
      {"only the part has a group", "3", {}, "4", "a", false, false},
      {"same number, other key text", "7", {}, "07", {}, false, false},
      {"empty groups are equal", "3", "", "4", "", false, true},
  };
  for (const AcceptCase& c : cases) {
    auto owner = makePart(c.ownerId, c.ownerGroup);
    auto part = makePart(c.partId, c.partGroup);
    // Only the owner is marked: the slot belongs to the place, not to the part that wants in.
    owner->setSlotTaken(c.slotTaken);
    EXPECT_EQ(owner->acceptsPart(*part), c.accepts) << c.name;
  }
}

struct CatchCase {
  engine::Vec2 offset;  // from the target place
  bool caught;
};

TEST_F(PartPlacesTest, TheCatchZoneReachesAThirdOfTheOwnersContentSizeEdgesIncluded) {
  const CatchCase cases[] = {
      {{0, 0}, true},       {{20, 0}, true},     {{-20, 0}, true},     {{0, 30}, true},
      {{0, -30}, true},     {{20, 30}, true},    {{-20, -30}, true},   {{20.5f, 0}, false},
      {{-20.5f, 0}, false}, {{0, 30.5f}, false}, {{0, -30.5f}, false}, {{21, 31}, false},
  };
  auto owner = makePart("1");
  // The shown size does not matter, only the content size.
  owner->setScale(0.5f);
  for (const CatchCase& c : cases) {
    EXPECT_EQ(owner->catches(owner->getTargetPlace() + c.offset), c.caught)
        << c.offset.x << "," << c.offset.y;
  }
  // For a 60 x 90 part the zone starts at 400 - 60/3 = 380 and 300 - 90/3 = 270, and is twice the
  // reach in each direction, 40 x 60.
  engine::Rect zone = owner->catchZone();
  EXPECT_FLOAT_EQ(zone.getMinX(), 380);
  EXPECT_FLOAT_EQ(zone.getMinY(), 270);
  EXPECT_FLOAT_EQ(zone.size.width, 40);
  EXPECT_FLOAT_EQ(zone.size.height, 60);
}

struct TouchCase {
  float scale;
  engine::Vec2 offset;  // from the part's anchor, in design points
  bool inside;
};

// The margin is 25 on each side: half of 60 plus 25 gives 55, half of 90 plus 25 gives 70. At
// scale 0.5 these shrink to 27.5 and 35, at scale 2 they grow to 110 and 140.
TEST_F(PartPlacesTest, TheTouchRectangleIsTheContentBoxWithAMarginThatScalesWithThePart) {
  const TouchCase cases[] = {
      {1, {0, 0}, true},      {1, {55, 0}, true},      {1, {-55, 70}, true},
      {1, {55.5f, 0}, false}, {1, {0, -70.5f}, false}, {0.5f, {27.5f, 35}, true},
      {0.5f, {28, 0}, false}, {2, {110, 140}, true},   {2, {111, 0}, false},
  };
  for (const TouchCase& c : cases) {
    auto part = makePart("1");
    part->setPosition({200, 200});
    part->setScale(c.scale);
    engine::RefPtr<engine::Touch> touch(engine::Touch::create(0));
    engine::Vec2 at = engine::Vec2(200, 200) + c.offset;
    // Touch information counts y from the top while the parts count it from the bottom, so y is
    // flipped: a design point at 200 goes in as 440.
    touch->setTouchInfo({at.x, 640 - at.y}, 640);
    EXPECT_EQ(part->containsTouchLocation(touch.get()), c.inside)
        << "scale " << c.scale << " at " << c.offset.x << "," << c.offset.y;
  }
  auto part = makePart("1");
  engine::Rect rect = part->rect();
  EXPECT_EQ(rect, engine::Rect(-55, -70, 110, 140));
}

}  // namespace
