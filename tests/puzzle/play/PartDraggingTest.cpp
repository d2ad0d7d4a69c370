/*
 * Follows a puzzle part through its states under simulated fingers: grabbed, dragged, placed, or
 * flying back to its start. A part reaches a place in one of three ways: it snaps there during a
 * drag, it is dropped there, or a tap sends it, and the tests compare the z order, sounds, locks
 * and taken places that each way leaves behind. Dropping is the hard one to stage, because a drag
 * snaps first, so several tests catch a part in flight as it crosses a place. The last tests check
 * that each way completes the puzzle once.
 */
#include <optional>
#include <string>
#include <vector>

#include "PlayScreenTest.h"
#include "engine/scene/ParticleExplosion.h"

namespace {

class Dragging : public PlayScreenTest {
 protected:
  // A part resting 100 points right of `point`, dropped 100 points left of it: half a second into
  // its flight back it passes `point`.
  static FixturePart restingRightOf(engine::Vec2 point, const std::string& key, engine::Vec2 end,
                                    std::optional<std::string> swapGroup = std::nullopt) {
    // With `point` at x 300 the part rests at 400, is dropped at 200 and passes 300 after half of
    // its one second flight.
    return {key, point + engine::Vec2(100, 0), end, "1", std::move(swapGroup)};
  }
  // Drops it and waits; its position then.
  engine::Vec2 dropToPassHalfWayBack(const FixturePart& resting) {
    engine::Vec2 point = resting.start - engine::Vec2(100, 0);
    // With 1 as the last argument the part must get past `point` without being caught on the way,
    // even where its own place lies there.
    drag(resting.start, point - engine::Vec2(100, 0), 1);
    runFor(0.5f);
    // The real position is returned, not `point`, because time passes in frames and the part may
    // be slightly off. Callers check that it still lies in the catch zone.
    return part(resting.key)->getPosition();
  }
};

const FixturePart kFirst = threeParts()[0];   // "1": start (100, 100)
const FixturePart kSecond = threeParts()[1];  // "2": start (100, 500)

std::size_t starBursts(engine::Node* screen) {
  std::size_t count = 0;
  for (engine::Node* child : screen->getChildren()) {
    if (dynamic_cast<engine::ParticleExplosion*>(child)) ++count;
  }
  return count;
}

TEST_F(Dragging, AGrabFromRestRaisesThePartAndMakesItTheCurrentOne) {
  startLevel();
  down(kFirst.start + engine::Vec2(10, -5));
  PuzzlePart* p = part("1");
  EXPECT_EQ(p->getState(), PartStateGrabbed);
  EXPECT_EQ(p->getLocalZOrder(), 4);
  // The offset is the part's position minus the touch: (100, 100) - (110, 95) = (-10, 5). Added to
  // the finger at (300, 300) it gives the (290, 305) expected below.
  EXPECT_EQ(p->getDragOffset(), engine::Vec2(-10, 5));
  EXPECT_EQ(screen->getCurrentPart(), p);
  EXPECT_TRUE(screen->isPartGrabbed());
  EXPECT_EQ(played("detailTake"), 1u);

  move({300, 300});
  EXPECT_EQ(p->getState(), PartStateDragged);
  EXPECT_EQ(p->getPosition(), engine::Vec2(290, 305));
}

TEST_F(Dragging, TheMarginAroundAPartGrabsItAndATouchBeyondGrabsNothing) {
  startLevel();
  down(kFirst.start + engine::Vec2(55, 0));  // 30 to the edge, 25 of margin
  EXPECT_EQ(part("1")->getState(), PartStateGrabbed);
  up(kFirst.start + engine::Vec2(55, 0));
  // The first grab sent the part on its flight back; it has to be at rest again before the touch
  // one point farther out can show anything.
  runFor(1.1f);
  down(kFirst.start + engine::Vec2(56, 0));
  EXPECT_EQ(part("1")->getState(), PartStateIdle);
  EXPECT_EQ(played("detailTake"), 1u);
}

TEST_F(Dragging, APartSnapsOntoItsPlaceAsSoonAsItEntersTheCatchZoneWithTheFingerDown) {
  startLevel();
  engine::Vec2 target = targetOf(kFirst);
  PuzzlePart* p = part("1");
  down(kFirst.start);
  // 21 points short horizontally: still outside.
  move(target - engine::Vec2(21, 0));
  EXPECT_EQ(p->getState(), PartStateDragged);
  move(target - engine::Vec2(20, 0));
  EXPECT_EQ(p->getState(), PartStatePlaced);
  EXPECT_TRUE(p->isLocked());
  // Touch is switched off with the snap, which is why the rest of the same finger's way cannot
  // pull the part off its place.
  EXPECT_FALSE(p->isTouchEnabled());
  EXPECT_TRUE(p->isSlotTaken());
  EXPECT_EQ(p->getLocalZOrder(), 3);
  // The state changes at once, but the position is read only after a frame has run.
  runFrames(1);
  EXPECT_EQ(p->getPosition(), target);
  EXPECT_EQ(starBursts(screen), 1u);
  EXPECT_EQ(played("detailPut"), 1u);
  // The finger goes on and lifts elsewhere: the part no longer hears it.
  move({700, 600});
  up({700, 600});
  runFrames(1);
  EXPECT_EQ(p->getPosition(), target);
  EXPECT_EQ(p->getLocalZOrder(), 3);
}

TEST_F(Dragging, APlacementEndsWithAStarBurstOverThePartsThatGoesByItself) {
  startLevel();
  drag(kFirst.start, targetOf(kFirst));
  runFrames(1);
  engine::ParticleExplosion* burst = nullptr;
  for (engine::Node* child : screen->getChildren()) {
    if (auto* found = dynamic_cast<engine::ParticleExplosion*>(child)) burst = found;
  }
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getPosition(), targetOf(kFirst));
  EXPECT_EQ(burst->getLocalZOrder(), 100);
  EXPECT_EQ(burst->getTotalParticles(), 30);
  EXPECT_EQ(burst->getEmitterMode(), engine::ParticleSystem::Mode::Radius);
  EXPECT_EQ(burst->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("star.png"));
  // Colours past 1 are full: only red, at 1, can dip with the preset's variance.
  runFrames(2);
  // Without a living particle the colour loop would check nothing and still pass.
  ASSERT_GT(burst->getParticleCount(), 0u);
  for (const engine::Particle& star : burst->getParticles()) {
    EXPECT_EQ(star.color.g, 1);
    EXPECT_EQ(star.color.b, 1);
    EXPECT_EQ(star.color.a, 1);
  }
  runFor(3);
  EXPECT_EQ(starBursts(screen), 0u);
}

TEST_F(Dragging, APartWhoseStartLiesInAnAcceptingPlaceIsPlacedWhenGrabbed) {
  // It rests 15 points beside its own place, inside the 20 point zone, so the grab alone places it
  // and no move is needed. The second part keeps the puzzle from being finished by this.
  FixturePart near = {"1", kCorner + engine::Vec2(30 + 15, 30), {30, 30}};
  startLevel({near, kSecond});
  down(near.start);
  EXPECT_EQ(part("1")->getState(), PartStatePlaced);
}

TEST_F(Dragging, APartPlacedByItsOwnGrabKeepsTheTouchFromThePartUnderIt) {
  // Two parts resting on one spot, each inside its own place: one touch places one part only.
  engine::Vec2 spot = kCorner + engine::Vec2(45, 30);
  startLevel({{"1", spot, {30, 30}}, {"2", spot, {40, 30}}, {"3", {750, 100}, {270, 180}}});
  down(spot);
  PuzzlePart* a = part("1");
  PuzzlePart* b = part("2");
  // Comparing the two results with != demands that exactly one part was placed. Which one it is
  // depends on the order of the touch and is left open.
  ASSERT_NE(a->getState() == PartStatePlaced, b->getState() == PartStatePlaced);
  PuzzlePart* under = a->getState() == PartStatePlaced ? b : a;
  EXPECT_EQ(under->getState(), PartStateIdle);
  move(spot + engine::Vec2(200, 100));
  up(spot + engine::Vec2(200, 100));
  EXPECT_EQ(under->getState(), PartStateIdle);
  EXPECT_EQ(under->getPosition(), spot);
  EXPECT_EQ(played("detailTake"), 1u);
}

TEST_F(Dragging, ACancelledTouchLetsGoOfThePartAsALiftedFingerDoes) {
  startLevel();
  PuzzlePart* p = part("1");
  down(kFirst.start);
  move({500, 100});
  // A cancel must leave the same things behind as a lifted finger: the flight back, the lower z
  // order and taps allowed again. Otherwise the part would hang where the touch was lost.
  driver.touchCancel(0, {500, 100});
  EXPECT_EQ(p->getState(), PartStateReturning);  // flies back from far away
  EXPECT_EQ(p->getLocalZOrder(), 3);
  EXPECT_TRUE(screen->isTapAllowed());
  runFor(1.1f);
  EXPECT_EQ(p->getPosition(), kFirst.start);
  EXPECT_EQ(p->getState(), PartStateIdle);
  // The hint hand comes as after any release.
  runFor(3);
  EXPECT_TRUE(screen->getChildByTag(PuzzleStartLayer::kTagHintHand)->isVisible());
}

TEST_F(Dragging, ATouchCancelledOverThePartsPlacePutsItThere) {
  FixturePart crossing = restingRightOf(targetOf(kFirst), "1", kFirst.end);
  startLevel({crossing, kSecond});
  PuzzlePart* p = part("1");
  engine::Vec2 inFlight = dropToPassHalfWayBack(crossing);
  ASSERT_TRUE(p->catches(inFlight));
  // The touch has no move in it, since a move inside the zone would snap the part before the
  // cancel could place it.
  down(inFlight);
  driver.touchCancel(0, inFlight);
  EXPECT_EQ(p->getState(), PartStatePlaced);
  EXPECT_EQ(p->getLocalZOrder(), 3);
}

TEST_F(Dragging, APlaceCatchesWithinAThirdOfItsOwnPartsSizeWhicheverPartComes) {
  // Swap partners of different sizes: "1" is 120 x 120 (catching 40 around its place), "2" 60 x 60
  // (catching 20 around its own).
  writeLevelSheet({{1, 120}});
  FixturePart big = {"1", {750, 500}, {60, 60}, "1", "wheel"};
  FixturePart small = {"2", {100, 500}, {240, 150}, "1", "wheel"};
  startLevel({big, small, threeParts()[2]});
  ASSERT_FLOAT_EQ(part("1")->getContentSize().width, 120);
  // The small part 30 from the big one's place: caught there.
  drag(small.start, targetOf(big) + engine::Vec2(30, 0));
  EXPECT_EQ(part("2")->getState(), PartStatePlaced);
  // A taken slot is noted on the part that owns the place, not on the part lying in it. Here "2"
  // lies on the place of "1", so "1" is marked and the place of "2" stays free.
  EXPECT_TRUE(part("1")->isSlotTaken());
  // The big part 30 from the small one's place: not caught there.
  drag(big.start, targetOf(small) + engine::Vec2(30, 0));
  // The same 30 points now miss, because the place of the small part reaches only 20. The size of
  // the arriving part plays no role.
  EXPECT_EQ(part("1")->getState(), PartStateReturning);
  EXPECT_FALSE(part("2")->isSlotTaken());
}

TEST_F(Dragging, SwapPartnersTakeEitherPlaceAndThenOnlyTheOneLeft) {
  FixturePart a = {"1", {100, 100}, {30, 30}, "1", "wheel"};
  FixturePart b = {"2", {100, 500}, {150, 100}, "1", "wheel"};
  // The third part stays unplaced, so the puzzle is not finished when both partners lie in their
  // places.
  startLevel({a, b, threeParts()[2]});
  // a goes onto b's place.
  drag(a.start, targetOf(b), 1);
  EXPECT_EQ(part("1")->getState(), PartStatePlaced);
  EXPECT_TRUE(part("2")->isSlotTaken());
  EXPECT_FALSE(part("1")->isSlotTaken());
  // With a swap group the snap leaves it one lower.
  EXPECT_EQ(part("1")->getLocalZOrder(), 2);
  // b no longer fits its own (taken) place...
  drag(b.start, targetOf(b), 1);
  EXPECT_EQ(part("2")->getState(), PartStateReturning);
  // b must be back at its start before it can be dragged from there again.
  runFor(1.1f);
  // ...but fits a's.
  drag(b.start, targetOf(a), 1);
  EXPECT_EQ(part("2")->getState(), PartStatePlaced);
  runFrames(1);
  EXPECT_EQ(part("2")->getPosition(), targetOf(a));
}

TEST_F(Dragging, APartDroppedFarAwayFliesBackInOneSecondBlinking) {
  // The scale of "2" works as a divisor: the part rests at 1 / 2 = 0.5, which is checked after
  // landing.
  startLevel({{"1", {100, 100}, {30, 30}, "2"}, kSecond});
  PuzzlePart* p = part("1");
  drag(kFirst.start, {500, 100});
  EXPECT_EQ(p->getState(), PartStateReturning);
  EXPECT_EQ(p->getLocalZOrder(), 3);
  EXPECT_EQ(played("detailFlyAway"), 1u);
  EXPECT_NE(p->getActionByTag(PuzzlePart::kFlyBackActionTag), nullptr);
  EXPECT_NE(p->getActionByTag(PuzzlePart::kScaleBackActionTag), nullptr);
  EXPECT_NE(p->getActionByTag(PuzzlePart::kBlinkActionTag), nullptr);
  // Half way through the flight the part must be strictly between its start at 100 and the drop at
  // 500, so it cannot have jumped.
  runFor(0.5f);
  EXPECT_GT(p->getPositionX(), 100);
  EXPECT_LT(p->getPositionX(), 500);
  runFor(1.0f);
  EXPECT_EQ(p->getPosition(), kFirst.start);
  EXPECT_FLOAT_EQ(p->getScale(), 0.5f);
  EXPECT_EQ(p->getState(), PartStateIdle);
  // Still blinking at rest, until the next walk over the parts.
  EXPECT_NE(p->getActionByTag(PuzzlePart::kBlinkActionTag), nullptr);
  down(kSecond.start);
  EXPECT_EQ(p->getActionByTag(PuzzlePart::kBlinkActionTag), nullptr);
}

TEST_F(Dragging, OnlyADropPastTheDistanceThresholdSaysSo) {
  struct Case {
    float distance;
    bool flyAwaySound;
  };
  // The limit lies between 7.07 and 7.08 points. It decides only about the sound, for the part
  // goes into its return even when it was not moved at all.
  for (Case c : {Case{0, false}, Case{7, false}, Case{7.07f, false}, Case{7.08f, true}, Case{8, true}}) {
    startLevel();
    drag(kFirst.start, kFirst.start + engine::Vec2(c.distance, 0), 1);
    EXPECT_EQ(part("1")->getState(), PartStateReturning) << c.distance;
    EXPECT_EQ(played("detailFlyAway"), c.flyAwaySound ? 1u : 0u) << c.distance;
    // Each round starts a new level in the same test, so the director is reset, and the audio too,
    // or the sounds of earlier rounds would be counted again.
    engine::Director::resetForTesting();
    engine::AudioEngine::resetForTesting();
  }
}

TEST_F(Dragging, APartCaughtInFlightJumpsToItsOldOffsetFromTheFinger) {
  startLevel();
  PuzzlePart* p = part("1");
  down(kFirst.start + engine::Vec2(10, 5));  // offset (-10, -5)
  move({510, 105});
  up({510, 105});
  runFor(0.5f);
  engine::Vec2 inFlight = p->getPosition();
  down(inFlight);
  // Catching a part stops its flight and raises it, but it is no new grab: the state stays
  // Returning until the first move, no sound is played and the old offset is kept.
  EXPECT_EQ(p->getState(), PartStateReturning);
  EXPECT_EQ(p->getLocalZOrder(), 4);
  EXPECT_FLOAT_EQ(p->getScale(), 1);
  EXPECT_EQ(p->getActionByTag(PuzzlePart::kFlyBackActionTag), nullptr);
  EXPECT_EQ(played("detailTake"), 1u);
  runFor(0.5f);
  EXPECT_EQ(p->getPosition(), inFlight);  // held by the finger
  move(inFlight + engine::Vec2(1, 0));
  EXPECT_EQ(p->getState(), PartStateDragged);
  // The finger lies exactly on the part, yet the offset from the first grab still applies. One
  // point to the right for the finger therefore puts the part 9 points left of where it was caught
  // and 5 below.
  EXPECT_EQ(p->getPosition(), inFlight + engine::Vec2(1, 0) + engine::Vec2(-10, -5));
}

TEST_F(Dragging, ASecondFingerMovesNothingAndSuspendsTapsUntilAPartIsReleased) {
  startLevel();
  PuzzlePart* p = part("1");
  drag(kFirst.start, {500, 100});  // a grab: tap-to-place is now possible
  down({600, 600});                // first finger on the empty screen
  down(kSecond.start, 1);          // a second finger on a part
  EXPECT_EQ(part("2")->getState(), PartStateIdle);
  EXPECT_FALSE(screen->isTapAllowed());
  up(kSecond.start, 1);
  up({600, 600});
  // No finger is down any more, but taps are still suspended: lifting fingers that hold no part
  // does not allow them again. The same tap would otherwise send the part, since it has been
  // grabbed before.
  tap(targetOf(kFirst));
  EXPECT_FALSE(p->isLocked());
  // Releasing a part allows taps again.
  runFor(1.1f);
  drag(kSecond.start, {500, 500});
  EXPECT_TRUE(screen->isTapAllowed());
}

TEST_F(Dragging, TapToPlaceSendsTheCurrentPartToAnAcceptingPlaceInOneSecond) {
  startLevel();
  PuzzlePart* p = part("1");
  engine::Vec2 target = targetOf(kFirst);
  // Before any grab a tap on the place does nothing.
  tap(target);
  EXPECT_FALSE(p->isLocked());

  drag(kFirst.start, {500, 100});
  // Keeps the part in the air, so the taps below meet a flight that is still going on. The one
  // that misses must leave it alone, the one that hits must replace it.
  runFor(0.3f);
  // A tap just outside the place is taken and does nothing more.
  tap(target + engine::Vec2(21, 0));
  EXPECT_FALSE(p->isLocked());
  EXPECT_EQ(p->getState(), PartStateReturning);

  tap(target + engine::Vec2(20, 0));
  // Lock and slot are set with the tap, a full second before the part arrives, so no other part
  // can take the place meanwhile. The state becomes Placed only on arrival.
  EXPECT_TRUE(p->isLocked());
  EXPECT_FALSE(screen->isPartGrabbed());
  EXPECT_TRUE(p->isSlotTaken());
  EXPECT_EQ(p->getLocalZOrder(), 4);
  EXPECT_EQ(p->getActionByTag(PuzzlePart::kFlyBackActionTag), nullptr);
  runFor(0.5f);
  EXPECT_NE(p->getState(), PartStatePlaced);
  // A locked part refuses the finger.
  down(p->getPosition());
  EXPECT_EQ(played("detailTake"), 1u);
  up(p->getPosition());
  runFor(0.6f);
  EXPECT_EQ(p->getState(), PartStatePlaced);
  EXPECT_EQ(p->getPosition(), target);
  EXPECT_FLOAT_EQ(p->getScale(), 1);
  EXPECT_EQ(p->getLocalZOrder(), 3);
  EXPECT_EQ(starBursts(screen), 1u);
  // Unlike a snap or a drop, this way leaves touch switched on; it is the lock that keeps the
  // finger off the part.
  EXPECT_TRUE(p->isTouchEnabled());
}

TEST_F(Dragging, TapToPlaceLowersOnlyTheSwapGroupOneOnceMore) {
  struct Case {
    std::optional<std::string> group;
    int z;
  };
  // After a tap only the group named "1" ends at 2, while "wheel" ends at 3 like a part without a
  // group. A snap is different: there a "wheel" part is lowered to 2 as well.
  for (const Case& c : {Case{std::nullopt, 3}, Case{"1", 2}, Case{"wheel", 3}}) {
    SCOPED_TRACE(c.group.value_or("no group"));
    FixturePart grouped = {"1", kFirst.start, kFirst.end, "1", c.group};
    startLevel({grouped, kSecond});
    PuzzlePart* p = part("1");
    drag(kFirst.start, {500, 100});
    tap(targetOf(kFirst));
    runFor(1.1f);
    ASSERT_EQ(p->getState(), PartStatePlaced);
    EXPECT_EQ(p->getLocalZOrder(), c.z);
    engine::Director::resetForTesting();
  }
}

TEST_F(Dragging, ADropWherePlacesOverlapTakesOnlyOneOfThem) {
  // Two places of one swap group overlap around `point`; a third part of the group is dropped there.
  engine::Vec2 point = kCorner + engine::Vec2(40, 30);
  FixturePart dropped = restingRightOf(point, "3", {250, 150}, "g");
  startLevel({{"1", {100, 500}, {30, 30}, "1", "g"}, {"2", {750, 500}, {50, 30}, "1", "g"}, dropped});
  engine::Vec2 inFlight = dropToPassHalfWayBack(dropped);
  ASSERT_TRUE(part("1")->catches(inFlight));
  ASSERT_TRUE(part("2")->catches(inFlight));
  down(inFlight);
  up(inFlight);
  PuzzlePart* p = part("3");
  EXPECT_EQ(p->getState(), PartStatePlaced);
  // Exactly one of the two may be taken, or a later part of the group would find no place left.
  // Which one is left open, so the position below is compared with whichever was chosen.
  EXPECT_NE(part("1")->isSlotTaken(), part("2")->isSlotTaken());
  runFrames(1);
  EXPECT_EQ(p->getPosition(), (part("1")->isSlotTaken() ? part("1") : part("2"))->getTargetPlace());
}

TEST_F(Dragging, TheFlyBackBlinksTheCurrentPartEvenWhenAnotherOneWasDropped) {
  startLevel();
  PuzzlePart* first = part("1");
  PuzzlePart* second = part("2");
  drag(kFirst.start, {500, 100});  // "1" flies back
  runFor(0.3f);
  drag(kSecond.start, {500, 500});  // "2" is the current part now, and flies back
  // Read after the second drag, because the first part keeps flying while the other one is moved.
  engine::Vec2 inFlight = first->getPosition();
  ASSERT_EQ(first->getState(), PartStateReturning);
  drag(inFlight, {600, 300});  // caught in flight: "2" stays the current part
  EXPECT_EQ(screen->getCurrentPart(), second);
  // A release starts the blinking on the current part, and catching a part in flight does not make
  // it current. So "2" blinks although "1" was let go.
  EXPECT_NE(second->getActionByTag(PuzzlePart::kBlinkActionTag), nullptr);
  EXPECT_EQ(first->getActionByTag(PuzzlePart::kBlinkActionTag), nullptr);
}

TEST_F(Dragging, OneTapToPlaceNeedsOneGrab) {
  startLevel();
  drag(kFirst.start, {500, 100});
  tap(targetOf(kFirst));
  runFor(1.1f);
  // The second part was never grabbed: a tap on its place sends nothing.
  tap(targetOf(kSecond));
  EXPECT_FALSE(part("2")->isLocked());
  drag(kSecond.start, {500, 500});
  tap(targetOf(kSecond));
  EXPECT_TRUE(part("2")->isLocked());
}

TEST_F(Dragging, ADropInsideAPlacePutsThePartThereAndSoundsTwice) {
  // The fly-back from the drop point passes the part's own place.
  engine::Vec2 target = targetOf(kFirst);
  FixturePart crossing = restingRightOf(target, "1", kFirst.end);
  startLevel({crossing, kSecond});
  PuzzlePart* p = part("1");
  engine::Vec2 inFlight = dropToPassHalfWayBack(crossing);
  ASSERT_TRUE(p->catches(inFlight));
  down(inFlight);
  up(inFlight);
  EXPECT_EQ(p->getState(), PartStatePlaced);
  EXPECT_FALSE(p->isTouchEnabled());
  EXPECT_EQ(p->getLocalZOrder(), 3);
  runFrames(1);
  EXPECT_EQ(p->getPosition(), target);
  // A snap plays this sound once; a drop on the place plays it twice.
  EXPECT_EQ(played("detailPut"), 2u);
}

// The last part placed by each of the three ways completes the puzzle once.
enum class LastPlacement { Snap, Drop, Tap };

// Runs the same test body once for each way of placing the last part, so their completion can be
// compared.
class Completion : public PlayScreenTest, public ::testing::WithParamInterface<LastPlacement> {};

TEST_P(Completion, TheLastPartCompletesThePuzzleExactlyOnce) {
  engine::Vec2 target = targetOf(kFirst);
  FixturePart crossing = {"1", target + engine::Vec2(100, 0), kFirst.end};
  // "2" is placed first, so whatever is done with "1" afterwards is the last placement.
  startLevel({kSecond, crossing});
  drag(kSecond.start, targetOf(kSecond));
  ASSERT_EQ(part("2")->getState(), PartStatePlaced);
  EXPECT_FALSE(screen->checkIsPuzzleDone());

  PuzzlePart* last = part("1");
  switch (GetParam()) {
    case LastPlacement::Snap:
      drag(crossing.start, target);
      break;
    case LastPlacement::Drop:
      // The drag goes past the place, and half a second later the part crosses it on the way back.
      // The touch there catches it and the release drops it in.
      drag(crossing.start, target - engine::Vec2(100, 0), 1);
      runFor(0.5f);
      down(last->getPosition());
      up(last->getPosition());
      break;
    case LastPlacement::Tap:
      drag(crossing.start, target - engine::Vec2(100, 0), 1);
      // The tap comes while the part is flying back and sends it to the place instead; 1.1 seconds
      // covers the one second it needs.
      tap(target);
      runFor(1.1f);
      break;
  }
  // This has to be read before the parts leave the screen, half a second after completion. In the
  // tap case the part arrives after 1 of the 1.1 seconds, so there is time left. After the 2
  // seconds below, `last` must not be used.
  EXPECT_EQ(last->getState(), PartStatePlaced);
  EXPECT_TRUE(screen->checkIsPuzzleDone());
  // Gives a second completion time to show itself, as another sound or another star.
  runFor(2);
  EXPECT_EQ(played("levelDone"), 1u);
  EXPECT_EQ(starsCount(), 1);
  EXPECT_EQ(screen->getParams().levelOffset, 3);
}

INSTANTIATE_TEST_SUITE_P(EachWay, Completion,
                         ::testing::Values(LastPlacement::Snap, LastPlacement::Drop, LastPlacement::Tap),
                         [](const auto& info) {
                           switch (info.param) {
                             case LastPlacement::Snap:
                               return std::string("Snap");
                             case LastPlacement::Drop:
                               return std::string("Drop");
                             case LastPlacement::Tap:
                               return std::string("Tap");
                           }
                           // The switch returns for each of the three values, but the lambda still
                           // needs a result on the path after it.
                           return std::string();
                         });

}  // namespace
