/*
 * Checks how a gift box draws a prize car and stores it, at two levels. Some tests build a whole
 * PrizeLayer on the sample pack and then read back the model's prize file, the car node and the
 * log. Others call the PrizeDraw functions directly with scripted numbers, so that each redraw can
 * be followed by hand. Tests that build a box set the model list, and any stored prizes, first,
 * because the draw and the write are over when the box is returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "prizes/PrizeLayer.h"
#include "prizes/PrizeTest.h"
#include "shell/CMenuButton.h"
#include "shell/CaseName.h"

namespace {

using shelltest::PrintTo;

// A test calls useModels before buildGiftBox: the draw runs while the layer is being created, so a
// list written later would not affect that box.
class PrizeDrawTest : public PrizeTest {
 protected:
  // The gift box's draw, as its building runs it.
  engine::RefPtr<PrizeLayer> buildGiftBox() {
    SceneParametrs record;
    return PrizeLayer::PrizeCreator("", &record);
  }
};

TEST_F(PrizeDrawTest, TheFirstPrizeOfAModelWritesOneExactEntry) {
  // With a single model in the list, the test knows which prize file to read whatever the random
  // numbers give.
  useModels({"policeCar"});
  ASSERT_FALSE(prizeFileExists("policeCar"));
  engine::RefPtr<PrizeLayer> box = buildGiftBox();

  engine::ValueMap stored = storedPrizes("policeCar");
  ASSERT_EQ(stored.size(), 1u);
  const auto& [code, value] = *stored.begin();
  ASSERT_EQ(code.size(), 4u);
  const engine::ValueMap& entry = value.asValueMap();
  // The expected names are worked out from the stored code, so the test does not depend on which
  // variant the seed gives. Code "0312" would mean body 0, hood 3, door 1, wheel 2. Reading one
  // character per part holds only while every index is below 10, which the length check of 4
  // guards.
  const int body = code[0] - '0', hood = code[1] - '0', door = code[2] - '0', wheel = code[3] - '0';
  engine::ValueMap expected{{"body", "policeCar_body" + std::to_string(body) + ".png"},
                            {"hood", "policeCar_hood" + std::to_string(hood) + ".png"},
                            {"door", "policeCar_door" + std::to_string(door) + ".png"},
                            {"wheel", "wheel" + std::to_string(wheel) + ".png"},
                            {"frontWS", "0.800000"},
                            {"backWS", "0.800000"},
                            {"winDate", "1700000000"}};
  EXPECT_EQ(entry, expected);  // every value text, in this order
  ASSERT_NE(box->prizeCar, nullptr);
  EXPECT_EQ(box->prizeCar->carName, "policeCar");
  EXPECT_EQ(box->prizeCar->bodyFrameName, entry.at("body").asString());
  EXPECT_EQ(box->prizeCar->headWheelFrameName, entry.at("wheel").asString());
  EXPECT_EQ(box->prizeCar->backWheelFrameName, entry.at("wheel").asString());
  EXPECT_FLOAT_EQ(box->prizeCar->headWheelScale, 0.8f);
  EXPECT_EQ(box->getChildByTag(PrizeLayer::kPrizeCarTag), box->prizeCar.get());
  // The car is built at scale 0, so it has no visible size until something scales it up.
  EXPECT_EQ(box->prizeCar->getScale(), 0);
}

TEST_F(PrizeDrawTest, ALaterPrizeAddsOneEntryAndKeepsTheOthers) {
  useModels({"jeepCar"});
  // The returned box is dropped at once; only the prize file carries the first prize over to the
  // second draw.
  buildGiftBox();
  engine::ValueMap first = storedPrizes("jeepCar");
  // The clock moves on by 60 seconds so that winDate tells the new entry from the old one, which
  // must stay first and unchanged.
  engine::Clock::set(kNow + 60);
  buildGiftBox();
  engine::ValueMap second = storedPrizes("jeepCar");
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second.begin()->first, first.begin()->first);
  EXPECT_EQ(second.begin()->second, first.begin()->second);
  EXPECT_EQ((second.begin() + 1)->second.asValueMap().at("winDate").asString(), "1700000060");
}

TEST_F(PrizeDrawTest, AMotorbikeHasNoHood) {
  useModels({"motoCar"});
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  engine::ValueMap stored = storedPrizes("motoCar");
  ASSERT_EQ(stored.size(), 1u);
  // The hood digit stays in the code as 0 even without a hood part, so the positions of door and
  // wheel do not shift.
  EXPECT_EQ(stored.begin()->first[1], '0');
  EXPECT_FALSE(stored.begin()->second.asValueMap().contains("hood"));
  EXPECT_EQ(box->prizeCar->getChildByTag(CarModelClass::kHoodTag), nullptr);
  EXPECT_TRUE(box->prizeCar->hoodFrameName.empty());
}

TEST_F(PrizeDrawTest, TheRacingCarKeepsItsHoodInTheFileButHidesItOnTheGiftBox) {
  useModels({"bolidSportCar"});
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  engine::ValueMap stored = storedPrizes("bolidSportCar");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.begin()->second.asValueMap().at("hood").asString(),
            "bolidSportCar_hood" + std::string(1, stored.begin()->first[1]) + ".png");
  // The hood node must exist and be hidden; a missing node would be the motorbike's case, not this
  // one.
  engine::Node* hood = box->prizeCar->getChildByTag(CarModelClass::kHoodTag);
  ASSERT_NE(hood, nullptr);
  EXPECT_FALSE(hood->isVisible());
}

TEST_F(PrizeDrawTest, ThePoliceCarShowsItsHood) {
  useModels({"policeCar"});
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  engine::Node* hood = box->prizeCar->getChildByTag(CarModelClass::kHoodTag);
  ASSERT_NE(hood, nullptr);
  EXPECT_TRUE(hood->isVisible());
}

TEST_F(PrizeDrawTest, TheFramesOfEarlierScreensLeaveTheCacheBeforeTheModelsSheetsLoad) {
  useModels({"policeCar"});
  auto* frames = engine::SpriteFrameCache::getInstance();
  // A frame from another screen's sheet serves as a marker. It is checked before the box is built,
  // as otherwise its absence afterwards would prove nothing.
  frames->addSpriteFramesWithFile(CMenuButton::kSheetPlist, CMenuButton::kSheetTexture);
  ASSERT_NE(frames->getSpriteFrameByName("Left_0.png"), nullptr);
  buildGiftBox();
  EXPECT_EQ(frames->getSpriteFrameByName("Left_0.png"), nullptr);
  EXPECT_NE(frames->getSpriteFrameByName("policeCar_body0.png"), nullptr);
  EXPECT_NE(frames->getSpriteFrameByName("wheel1.png"), nullptr);
}

// --- Codes and the duplicate test ----------------------------------------------------------------

struct DuplicateCase {
  const char* name;
  const char* stored;
  // Filled in the order body, hood, door, wheel, the same order as in the code.
  PrizeDraw::Variant drawn;
  bool isStored;
};

class DuplicateTest : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateTest, CodesAreComparedByTheirIntegerValue) {
  const DuplicateCase& c = GetParam();
  engine::ValueMap stored{{c.stored, engine::ValueMap{}}};
  EXPECT_EQ(PrizeDraw::isStored(stored, c.drawn.code()), c.isStored) << c.drawn.code();
}

// The draw itself: a first draw whose code is stored by value is drawn again, here into 5513.
TEST_P(DuplicateTest, TheDrawRedrawsAVariantStoredUnderTheSameValue) {
  const DuplicateCase& c = GetParam();
  engine::ValueMap stored{{c.stored, engine::ValueMap{}}};
  // The counts are high enough for every listed number to come out as the index itself, hood 5 and
  // body 11 included.
  const PrizeDraw::PartCounts parts{12, 4, 12, 5};
  // Numbers are taken for body, door, hood, then wheel - 1.
  const PrizeDraw::Variant& v = c.drawn;
  // The first four numbers rebuild the case's variant. If that one is taken, the redraw reads 5,
  // 1, 5, 2: body 5, door 1, hood 5, wheel 2 + 1 = 3, so code 5513.
  auto next = [numbers = std::vector<long>{v.body, v.door, v.hood, v.wheel - 1, 5, 1, 5, 2},
               at = 0u]() mutable { return at < numbers.size() ? numbers[at++] : 0L; };
  std::optional<PrizeDraw::Variant> drawn = PrizeDraw::drawNewVariant(parts, stored, next);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->code(), c.isStored ? "5513" : c.drawn.code());
}

// Codes match by number, so different variants can block each other once an index has two digits.
// The two negative cases differ in value: "0132" is 132 against 312, and "0101" is 101 against 11.
INSTANTIATE_TEST_SUITE_P(
    Codes, DuplicateTest,
    ::testing::Values(DuplicateCase{"SameText", "0312", {0, 3, 1, 2}, true},
                      DuplicateCase{"OtherText", "0312", {0, 1, 3, 2}, false},
                      // "11101" both ways: body 1 hood 11 and body 11 hood 1
                      DuplicateCase{"SwappedTwoDigitIndices", "11101", {11, 1, 0, 1}, true},
                      // "01011" and "1011" are both 1011
                      DuplicateCase{"LeadingZeroOfATwoDigitHood", "01011", {1, 0, 1, 1}, true},
                      DuplicateCase{"ZerosAreDigits", "0011", {0, 1, 0, 1}, false}),
    shelltest::CaseName());

TEST(PrizeCodeTest, TheCodeKeepsItsLeadingZerosHoodBeforeDoor) {
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((PrizeDraw::Variant{0, 0, 1, 1}).code(), "0011");
  EXPECT_EQ((PrizeDraw::Variant{0, 3, 1, 2}).code(), "0312");
  EXPECT_EQ(PrizeDraw::codeValue("0011"), 11);
}

TEST_F(PrizeDrawTest, ARedrawIsComparedWithTheFirstStoredCodeAgain) {
  PrizeDraw::PartCounts parts{3, 2, 2, 5};
  // Draws consume body, door, hood, wheel: (1,0,1,1) is "1101"; (0,0,0,1) is "0001"; (2,1,1,3) is "2113".
  engine::ValueMap stored{{"0001", engine::ValueMap{}}, {"1101", engine::ValueMap{}}};
  // The order of hits matters: the first draw matches the second stored code, the redraw matches
  // the first. A search that went on from where it last matched would miss 0001 and accept it.
  auto next = script({1, 0, 1, 0, /* -> 1101, the second */ 0, 0, 0, 0, /* -> 0001, the first */ 2, 1, 1, 2});
  std::optional<PrizeDraw::Variant> drawn = PrizeDraw::drawNewVariant(parts, stored, next);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->code(), "2113");
}

// A sequence that keeps drawing a stored variant: the draw gives up after its last redraw and
// takes the first free variant, 0002, instead of what the sequence would give later (0003).
TEST_F(PrizeDrawTest, PastTheLastRedrawTheFirstFreeVariantIsTaken) {
  const PrizeDraw::PartCounts parts{1, 1, 1, 4};
  // With one body, door and hood, a run of 0s gives 0001 each time, so every draw up to the cap
  // hits the stored code.
  const engine::ValueMap stored{{"0001", engine::ValueMap{}}};
  constexpr long kNumbersPerDraw = 4;
  constexpr long kNumbersToTheCap = kNumbersPerDraw * (PrizeDraw::kMaxRedraws + 1);
  long taken = 0;
  auto next = [&taken] { return ++taken <= kNumbersToTheCap ? 0L : 2L; };
  std::optional<PrizeDraw::Variant> drawn = PrizeDraw::drawNewVariant(parts, stored, next);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->code(), "0002");
  // The exact count also shows that the fallback takes no numbers of its own.
  EXPECT_EQ(taken, kNumbersToTheCap) << "one first draw and " << PrizeDraw::kMaxRedraws << " redraws";
}

TEST_F(PrizeDrawTest, TheWheelOfIndexZeroIsNeverDrawn) {
  PrizeDraw::PartCounts parts{1, 1, 1, 5};
  std::set<int> wheels;
  // Each round starts a new script, so r is always the wheel's number. Numbers past the four
  // drawable wheels must wrap back into 1 to 4, as r = 4 would otherwise give wheel 5.
  for (long r = 0; r < 12; ++r) wheels.insert(PrizeDraw::drawVariant(parts, script({0, 0, 0, r})).wheel);
  EXPECT_EQ(wheels, (std::set<int>{1, 2, 3, 4}));
}

// --- Full models and a full collection -----------------------------------------------------------

TEST_F(PrizeDrawTest, AFullModelTurnsTheDrawToAModelWithAFreeVariant) {
  useModels({"policeCar", "motoCar"});
  storeEveryVariant("policeCar");
  const engine::ValueMap police = storedPrizes("policeCar");
  // Several prizes are drawn because a single one might pick the motorbike by chance and never
  // meet the full model.
  for (int prize = 0; prize < 3; ++prize) {
    engine::RefPtr<PrizeLayer> box = buildGiftBox();
    EXPECT_EQ(box->prizeCar->carName, "motoCar");
    EXPECT_TRUE(box->prizeStored);
  }
  EXPECT_EQ(storedPrizes("policeCar"), police);
  EXPECT_EQ(storedPrizes("motoCar").size(), 3u);
}

TEST_F(PrizeDrawTest, TheLastFreeVariantOfAModelIsFound) {
  useModels({"motoCar"});
  storeEveryVariant("motoCar");
  engine::ValueMap stored = storedPrizes("motoCar");
  // One gap is left: body 2, hood 0, door 1, wheel 3. The draw must fill exactly this one to bring
  // the file back to 24 entries.
  stored.erase("2013");
  ASSERT_TRUE(PrizeDraw::writePrizeFile("motoCar", stored));
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  EXPECT_TRUE(storedPrizes("motoCar").contains("2013"));
  EXPECT_EQ(storedPrizes("motoCar").size(), 24u);
}

TEST_F(PrizeDrawTest, WithEveryVariantWonAnOwnedCarIsShownAndNothingIsStored) {
  useModels({"policeCar", "motoCar"});
  storeEveryVariant("policeCar");
  storeEveryVariant("motoCar");
  // The raw text is compared, so a changed order or win date would show as well as an added entry.
  const std::string police = testsupport::fileText(PrizeDraw::prizeFilePath("policeCar"));
  const std::string moto = testsupport::fileText(PrizeDraw::prizeFilePath("motoCar"));
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  ASSERT_NE(box->prizeCar, nullptr);
  EXPECT_FALSE(box->prizeStored);
  EXPECT_FALSE(box->prizeCar->bodyFrameName.empty());
  EXPECT_EQ(testsupport::fileText(PrizeDraw::prizeFilePath("policeCar")), police);
  EXPECT_EQ(testsupport::fileText(PrizeDraw::prizeFilePath("motoCar")), moto);
}

// --- Files that cannot be read or written --------------------------------------------------------

TEST_F(PrizeDrawTest, AnUnreadablePrizeFileIsKeptAndThePrizeGoesElsewhere) {
  useModels({"policeCar", "jeepCar"});
  // The text breaks off after a key. Writing a new prize over such a file would destroy whatever
  // it still holds, so the model is passed over and its bytes stay as they are.
  const std::string broken = "<plist><dict><key>0001</key>";
  fixture_.write("writable/policeCar_prizeDictionary.plist", broken);
  for (int prize = 0; prize < 2; ++prize) {
    engine::RefPtr<PrizeLayer> box = buildGiftBox();
    EXPECT_EQ(box->prizeCar->carName, "jeepCar");
  }
  EXPECT_EQ(testsupport::fileText(PrizeDraw::prizeFilePath("policeCar")), broken);
  EXPECT_EQ(storedPrizes("jeepCar").size(), 2u);
}

TEST_F(PrizeDrawTest, AFailedWriteIsLoggedAndTheSceneGoesOnWithTheCar) {
  useModels({"policeCar"});
  std::filesystem::create_directories(PrizeDraw::prizeFilePath("policeCar"));  // a folder in the file's place
  // Clearing the log first makes the count of one cover this build alone.
  engine::LogCapture::clear();
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  ASSERT_NE(box->prizeCar, nullptr);
  EXPECT_EQ(engine::LogCapture::count("the prize could not be stored", "PrizeDraw"), 1u);
}

TEST_F(PrizeDrawTest, AnEmptyModelListGivesNoCarAndNoFile) {
  writeAsset("hd/Parts/carsList.plist", engine::ValueMap{});
  engine::RefPtr<PrizeLayer> box = buildGiftBox();
  ASSERT_NE(box, nullptr);
  // The layer itself is still created, so code that uses prizeCar has to allow for null.
  EXPECT_EQ(box->prizeCar, nullptr);
  EXPECT_FALSE(box->prizeCarCreated);
}

}  // namespace
