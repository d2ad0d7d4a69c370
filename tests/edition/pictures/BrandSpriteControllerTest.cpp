/*
 * Checks which picture the brand controller picks for a given content list, clock and saved
 * settings. Each test stores an edition with its photo records, asks for a sprite or a list of
 * names, and compares file names, with a mark for sprites that carry the edition tag. Date windows
 * and expiry times are all given relative to one fixed moment. Rotation between child photos keeps
 * its state in two settings, the current photo and its expiry, which the tests preset and read
 * back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "edition/BrandSpriteController.h"
#include "edition/EditionTest.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "shell/CaseName.h"

namespace {

using editiontest::contentPlist;
using editiontest::pngBytes;
using shelltest::PrintTo;
using Record = std::vector<std::pair<std::string, std::string>>;
constexpr std::int64_t kNow = ShellTest::kNow;

class BrandSpriteControllerTest : public ShellTest {
 protected:
  // The default picture is an asset, apart from the edition's photos in the writable folder, so
  // tests can tell a fallback from an edition photo.
  void SetUp() override {
    ShellTest::SetUp();
    writeAsset("Default.jpg", pngBytes(1));
  }

  // Writes the content list and an image for each acceptable photo name. An empty type is allowed
  // and has a case of its own.
  void storeContent(const std::string& type, const std::vector<Record>& photos) {
    folder_.write("writable/BrandVersionInfo.plist",
                  contentPlist({{"ResponseBrandKey", "k"}, {"ResponseBrandType", type}}, photos));
    for (const Record& photo : photos) {
      for (const auto& [key, value] : photo) {
        // Names that are not plain photo names get no file. Without this check, a record named
        // after the content list would overwrite the list just written, and one with "../" would
        // write outside the writable folder.
        if (key == "Name" && EditionStore::isPhotoFileName(value))
          folder_.write("writable/" + value, pngBytes(7));
      }
    }
  }

  // The file a sprite shows ("" for none), with whether it carries the edition tag.
  static std::string shown(engine::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return "";
    const std::string path = sprite->getTexture()->getPath();
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return sprite->getTag() == BrandSpriteController::kBrandSpriteTag ? name + " (edition)" : name;
  }

  // Dates are stored as decimal text. The zero defaults suit editions of type "1", where the
  // window is not looked at.
  static Record child(const std::string& name, std::int64_t start = 0, std::int64_t end = 0) {
    return {{"Name", name},
            {"Type", "child"},
            {"StartDate", std::to_string(start)},
            {"EndDate", std::to_string(end)}};
  }
  static Record logo(const std::string& name) { return {{"Name", name}, {"Type", "logo"}}; }
};

// Covers two situations with the same outcome: no content list at all, and a list without photos.
// An empty default name yields null instead of a sprite.
TEST_F(BrandSpriteControllerTest, WithoutAnEditionTheDefaultOrNothing) {
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("Default.jpg", SpriteTypeLogo)), "Default.jpg");
  EXPECT_EQ(BrandSpriteController::getBrandFileName("", SpriteTypeChild), nullptr);
  storeContent("1", {});
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("Default.jpg", SpriteTypeLogo)), "Default.jpg");
  EXPECT_EQ(BrandSpriteController::getBrandFileName("", SpriteTypeChild), nullptr);
  EXPECT_TRUE(BrandSpriteController::getBrandFilesName(SpriteTypeChild).empty());
}

// The child photo's window closed just before the present moment, so the logo stands in for both
// kinds asked for. The list of child photos stays empty, since the logo fallback applies to the
// single sprite and not to the list.
TEST_F(BrandSpriteControllerTest, ACorporateEditionWithoutACurrentChildPhotoGivesItsLogo) {
  storeContent("2", {child("old.png", kNow - 100, kNow - 1), logo("logo.png")});
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)), "logo.png (edition)");
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("Default.jpg", SpriteTypeCorpPhoto)),
            "logo.png (edition)");
  EXPECT_TRUE(BrandSpriteController::getBrandFilesName(SpriteTypeChild).empty());
}

// The record stays in the list while its file is removed, so a record alone is not enough to show
// a logo.
TEST_F(BrandSpriteControllerTest, ALogoWhoseFileIsMissingGivesTheDefault) {
  storeContent("1", {logo("logo.png")});
  std::filesystem::remove(folder_ / "writable/logo.png");
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("Default.jpg", SpriteTypeLogo)), "Default.jpg");
}

struct WindowCase {
  std::string name;
  std::string editionType;
  std::int64_t start;
  std::int64_t end;
  bool current;
};

class DateWindowTest : public BrandSpriteControllerTest, public ::testing::WithParamInterface<WindowCase> {};

// No logo is stored, so a photo outside its window has nothing to fall back on and the sprite is
// null. The list must agree with the sprite.
TEST_P(DateWindowTest, ChildPhotoIsCurrent) {
  const WindowCase& c = GetParam();
  storeContent(c.editionType, {child("kid.png", c.start, c.end)});
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)),
            c.current ? "kid.png (edition)" : "");
  EXPECT_EQ(BrandSpriteController::getBrandFilesName(SpriteTypeChild).size(), c.current ? 1u : 0u);
}

// For type "2" both ends are exclusive: a photo that starts or ends exactly now is not current.
// Type "1" ignores the dates, while an empty type follows them as "2" does.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateWindowTest,
    ::testing::Values(WindowCase{"Inside", "2", kNow - 1, kNow + 1, true},
                      WindowCase{"StartsNow", "2", kNow, kNow + 100, false},
                      WindowCase{"EndsNow", "2", kNow - 100, kNow, false},
                      WindowCase{"Ended", "2", kNow - 100, kNow - 50, false},
                      WindowCase{"PersonalWhateverTheDates", "1", kNow + 10, kNow + 20, true},
                      WindowCase{"NoTypeIsNotPersonal", "", kNow + 10, kNow + 20, false}),
    shelltest::CaseName());

// The first two values after the name are the saved settings before the call. The last is the
// photo key expected afterwards, where nullopt means both settings must be unchanged.
struct RotationCase {
  std::string name;
  std::string photoKey;
  std::string expireDate;
  std::string expected;
  std::optional<std::string> storedKey;  // nullopt: nothing stored
};

class RotationTest : public BrandSpriteControllerTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, ChildPhotoChoice) {
  const RotationCase& c = GetParam();
  // The logo sits between the second and third child photos on purpose: going on from second.png
  // must reach third.png and skip it.
  storeContent("1", {child("first.png"), child("second.png"), logo("logo.png"), child("third.png")});
  settings()->setStringForKey("PhotoKey", c.photoKey);
  settings()->setStringForKey("ExpireDate", c.expireDate);
  settings()->flush();
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)), c.expected + " (edition)");
  engine::ValueMap stored = storedSettings();
  if (c.storedKey) {
    EXPECT_EQ(stored.at("PhotoKey").asString(), *c.storedKey);
    // A newly chosen photo is given an expiry 900 past the current time.
    EXPECT_EQ(stored.at("ExpireDate").asString(), std::to_string(kNow + 900));
  } else {
    EXPECT_EQ(stored.at("PhotoKey").asString(), c.photoKey);
    EXPECT_EQ(stored.at("ExpireDate").asString(), c.expireDate);
  }
}

// The closest values on either side of the present moment, so the cases test the exact edge of
// expiry.
const std::string kPast = std::to_string(ShellTest::kNow - 1);
const std::string kFuture = std::to_string(ShellTest::kNow + 1);

// An expired photo hands over to the next one, and the last wraps round to the first. Expiry is
// strict: a time equal to now still shows the same photo. A missing expiry, or a key that is not
// among the child photos, starts again from the first, even when the saved expiry lies ahead.
INSTANTIATE_TEST_SUITE_P(
    Rotation, RotationTest,
    ::testing::Values(RotationCase{"NoneYet", "", "", "first.png", "first.png"},
                      RotationCase{"NoExpiry", "second.png", "", "first.png", "first.png"},
                      RotationCase{"SecondExpired", "second.png", kPast, "third.png", "third.png"},
                      RotationCase{"LastExpiredWraps", "third.png", kPast, "first.png", "first.png"},
                      RotationCase{"SecondStillShowing", "second.png", kFuture, "second.png", std::nullopt},
                      RotationCase{"ExpiresNowStillShowing", "second.png", std::to_string(ShellTest::kNow),
                                   "second.png", std::nullopt},
                      RotationCase{"GoneFromTheListExpired", "gone.png", kPast, "first.png", "first.png"},
                      RotationCase{"HostileKeyIsNeverRead", "../first.png", kFuture, "first.png",
                                   "first.png"}),
    shelltest::CaseName());

// With a single photo there is nothing to move on to, yet the saved expiry still changes from kNow
// + 1 to kNow + 900.
TEST_F(BrandSpriteControllerTest, OneChildPhotoIsShownEveryTimeAndPushesTheExpiry) {
  storeContent("1", {child("only.png")});
  settings()->setStringForKey("ExpireDate", kFuture);
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)), "only.png (edition)");
  EXPECT_EQ(storedSettings().at("ExpireDate").asString(), std::to_string(kNow + 900));
}

// The first call saves an expiry of kNow + 900. At that very time a.png is still shown, and one
// step later b.png takes over.
TEST_F(BrandSpriteControllerTest, RotationFollowsTheClock) {
  storeContent("1", {child("a.png"), child("b.png")});
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)), "a.png (edition)");
  engine::Clock::set(kNow + 900);
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)), "a.png (edition)");
  engine::Clock::set(kNow + 901);
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("", SpriteTypeChild)), "b.png (edition)");
}

// The outside file really exists where "writable/../outside.png" leads, and so does the content
// list. The null and default results therefore come from refusing the names, not from files that
// could not be found.
TEST_F(BrandSpriteControllerTest, HostileNamesAreNeverRead) {
  folder_.write("outside.png", pngBytes(9));
  storeContent("1", {child("../outside.png"), logo("../outside.png"), child("BrandVersionInfo.plist")});
  EXPECT_EQ(BrandSpriteController::getBrandFileName("", SpriteTypeChild), nullptr);
  EXPECT_EQ(shown(BrandSpriteController::getBrandFileName("Default.jpg", SpriteTypeLogo)), "Default.jpg");
  EXPECT_TRUE(BrandSpriteController::getBrandFilesName(SpriteTypeChild).empty());
}

// The result is keyed by file name, so the two identical team.png records become one entry. Asking
// for logos gives an empty list even though a logo is stored.
TEST_F(BrandSpriteControllerTest, PhotoListsByKind) {
  storeContent("2", {child("kid.png", kNow - 1, kNow + 1),
                     logo("logo.png"),
                     {{"Name", "team.png"}, {"Type", "CorpPhoto"}},
                     {{"Name", "team.png"}, {"Type", "CorpPhoto"}}});
  using Map = std::map<std::string, std::string>;
  EXPECT_EQ(BrandSpriteController::getBrandFilesName(SpriteTypeChild), (Map{{"kid.png", "child"}}));
  EXPECT_EQ(BrandSpriteController::getBrandFilesName(SpriteTypeCorpPhoto), (Map{{"team.png", "CorpPhoto"}}));
  EXPECT_TRUE(BrandSpriteController::getBrandFilesName(SpriteTypeLogo).empty());
}

// With duplicates the lower index is returned, here 1 and not 2. An empty array gives -1 whatever
// is looked for.
TEST(IndexOfStringInArray, FirstMatchOrMinusOne) {
  EXPECT_EQ(BrandSpriteController::indexOfStringInArray({"a", "b", "b"}, "b"), 1);
  EXPECT_EQ(BrandSpriteController::indexOfStringInArray({"a"}, "c"), -1);
  EXPECT_EQ(BrandSpriteController::indexOfStringInArray({}, ""), -1);
}

}  // namespace
