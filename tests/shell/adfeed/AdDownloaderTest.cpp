/*
 * Tests the ad feed from the served text to the files it leaves behind. A list goes through
 * preprocessList and then generateAdDictionary, which filters by platform, game, time and language
 * and returns entries keyed "0", "1" and so on, plus "urls". For replies the fixture skips the
 * network: it builds HTTP responses by hand, passes them to the feed's two completion methods,
 * then looks at the writable folder and the settings. Feed, settings, clock and language override
 * are shared state, so the fixture sets them up before a test and resets them after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/Application.h"
#include "engine/platform/Image.h"
#include "shell/AdDownloader.h"
#include "shell/CaseName.h"
#include "shell/ShellTest.h"

using shelltest::PrintTo;

namespace {

// An application object whose platform a test chooses; the language comes from the override.
class PlatformApplication : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
  engine::Platform getTargetPlatform() override { return platform; }

  engine::Platform platform = engine::Platform::Linux;
};

// The UTF-8 byte order mark. Preprocessing drops the first three bytes of a body that is long
// enough, whether or not they are this mark, so a list meant to parse has to start with it.
constexpr const char* kBom = "\xEF\xBB\xBF";

std::vector<char> bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Sixteen pixels of four bytes, 64 in all. Tests compare a saved file with a second call of this,
// which needs the encoder to give the same bytes for the same input.
std::string png() {
  const std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
  const std::vector<std::uint8_t> file = engine::Image::encodePng(rgba, 4, 4);
  return {file.begin(), file.end()};
}

// A list of one ad for every platform and game, open now, in English, with this picture.
std::string oneAd(const std::string& picture = "car.png") {
  return std::string(kBom) + R"([{"imgUrl": "http://ads.test/img/)" + picture +
         R"(", "actionUrl": "market://details?id=x", "from": "", "to": "", "lang": ["en"]}])";
}

class AdDownloaderTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    engine::Application::setLanguageOverride("en");
  }
  void TearDown() override {
    // The feed goes before the base class resets the settings and file singletons, and the next
    // test starts with a new one.
    AdDownloader::destroyInstance();
    engine::Application::setLanguageOverride("");
    ShellTest::TearDown();
  }

  AdDownloader* feed() { return AdDownloader::getInstance(); }
  PlatformApplication application_;
  // Joined without a separator, so getWritablePath() has to end in one.
  std::string selectionPath() { return files()->getWritablePath() + AdDownloader::kSelectionFile; }
  bool showLoaded() { return settings()->getBoolForKey(AdDownloader::kShowLoadedKey, false); }

  // Hands the list request's completion a made-up reply.
  void answerList(bool succeed, const std::string& body) {
    engine::RefPtr<engine::HttpResponse> response = makeResponse(succeed, body, "POST Request");
    // The completion is called directly, with no client, so the test needs no server and sees the
    // result as soon as the call returns.
    feed()->onCustomAdDownload(nullptr, response.get());
  }
  // The picture's name travels in the request tag; the reply carries it nowhere else, and the file
  // is saved under it.
  void answerPicture(const std::string& name, bool succeed, const std::string& body) {
    engine::RefPtr<engine::HttpResponse> response = makeResponse(succeed, body, name);
    feed()->onCustomAdSourceDownload(nullptr, response.get());
  }
  static engine::RefPtr<engine::HttpResponse> makeResponse(bool succeed, const std::string& body,
                                                           const std::string& tag) {
    auto* request = new engine::HttpRequest();
    request->setTag(tag);
    engine::RefPtr<engine::HttpResponse> response(new engine::HttpResponse(request));
    // Gives up the creator's reference; the response has its own hold on the request.
    request->release();
    response->release();  // the RefPtr holds the one reference left
    response->setSucceed(succeed);
    response->setResponseCode(succeed ? 200 : 500);
    response->setResponseData(bytes(body));
    return response;
  }
};

// --- Preprocessing --------------------------------------------------------------------------

struct PreprocessCase {
  const char* name;
  std::string body;
  std::string expected;
};

class PreprocessTest : public ::testing::TestWithParam<PreprocessCase> {};

TEST_P(PreprocessTest, MakesTheServedTextReadyForTheParser) {
  EXPECT_EQ(AdDownloader::preprocessList(GetParam().body), GetParam().expected);
}

// Without the mark the three bytes [{" are lost and a":1}] is left, while the two bytes [] are too
// short to be cut. A line feed after the list goes when the list itself holds breaks, and stays
// when it is the sole one. The length 7 in the last row makes std::string keep the NUL and the
// text behind it, where a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Bodies, PreprocessTest,
    ::testing::Values(
        PreprocessCase{"ByteOrderMarkDropped", std::string(kBom) + "[1]", "[1]"},
        PreprocessCase{"FirstThreeBytesDroppedWithoutMark", "[{\"a\":1}]", "a\":1}]"},
        PreprocessCase{"ShortBodyKept", "[]", "[]"},
        PreprocessCase{"LineBreaksInsideTheListRemovedAlsoInStrings",
                       std::string(kBom) + "[\n\t{\"a\": \"x\r\ny\"},\n {}\n]\n", "[{\"a\": \"xy\"}, {}]"},
        PreprocessCase{"LineFeedOnlyAfterTheListKept", std::string(kBom) + "[1]\n", "[1]\n"},
        PreprocessCase{"WithoutClosingBracketEveryBreakRemoved", std::string(kBom) + "\n\r\tab\n", "ab"},
        PreprocessCase{"CutAtTheFirstNul", std::string(kBom) + std::string("[1]\0[2]", 7), "[1]"}),
    shelltest::CaseName());

// --- Filter and selection -------------------------------------------------------------------

struct FilterCase {
  const char* name;
  engine::Platform platform;
  const char* language;
  std::string ad;  // members of one ad object, without braces
  bool selected;
};

class AdFilterTest : public AdDownloaderTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AdFilterTest, KeepsOnlyAdsForThisDeviceGameTimeAndLanguage) {
  const FilterCase& c = GetParam();
  application_.platform = c.platform;
  engine::Application::setLanguageOverride(c.language);
  settings()->setStringForKey("gameName", "RoadMosaic");
  // The picture address is valid and storable in each row, so the members under test decide alone.
  // There is no byte order mark because generateAdDictionary takes text that is already
  // preprocessed.
  const std::string list = R"([{"imgUrl": "http://a.test/p.png", )" + c.ad + "}]";
  const engine::ValueMap selection = feed()->generateAdDictionary(list);
  // The first selected ad gets the key "0", so with one ad in the list the key is there just when
  // that ad passed.
  EXPECT_EQ(selection.contains("0"), c.selected) << list;
}

// With the clock frozen at 1800000000 these are 1799996400, 1800003600 and the present second, as
// text because the list carries its times as strings.
const std::string kHourAgo = std::to_string(ShellTest::kNow - 3600);
const std::string kHourAhead = std::to_string(ShellTest::kNow + 3600);
const std::string kNowText = std::to_string(ShellTest::kNow);

// Both time bounds are inclusive: an ad whose from or to equals now is kept, while a start an hour
// ahead or an end an hour ago drops it. A desktop counts as Android for the OS member, so Linux
// takes "android" and refuses "win". Wrong types drop the ad: a number for OS, a word for a time,
// a plain string for lang. A missing lang also means no selection.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdFilterTest,
    ::testing::Values(
        FilterCase{"AndroidTakesAndroid", engine::Platform::Android, "en",
                   R"("OS": "android", "lang": ["en"])", true},
        FilterCase{"AndroidTakesEveryPlatform", engine::Platform::Android, "en",
                   R"("OS": "", "lang": ["en"])", true},
        FilterCase{"AndroidDropsIos", engine::Platform::Android, "en", R"("OS": "ios", "lang": ["en"])",
                   false},
        FilterCase{"IphoneTakesIos", engine::Platform::IPhone, "en", R"("OS": "ios", "lang": ["en"])", true},
        FilterCase{"DesktopTakesAndroidAds", engine::Platform::Linux, "en",
                   R"("OS": "android", "lang": ["en"])", true},
        FilterCase{"DesktopDropsWin", engine::Platform::Linux, "en", R"("OS": "win", "lang": ["en"])", false},
        FilterCase{"OtherGameDropped", engine::Platform::Android, "en",
                   R"("gameName": "Other", "lang": ["en"])", false},
        FilterCase{"ThisGameKept", engine::Platform::Android, "en",
                   R"("gameName": "RoadMosaic", "lang": ["en"])", true},
        FilterCase{"StartAheadDropped", engine::Platform::Android, "en",
                   R"("from": ")" + kHourAhead + R"(", "lang": ["en"])", false},
        FilterCase{"StartNowKept", engine::Platform::Android, "en",
                   R"("from": ")" + kNowText + R"(", "lang": ["en"])", true},
        FilterCase{"EndPassedDropped", engine::Platform::Android, "en",
                   R"("to": ")" + kHourAgo + R"(", "lang": ["en"])", false},
        FilterCase{"EndNowKept", engine::Platform::Android, "en",
                   R"("to": ")" + kNowText + R"(", "lang": ["en"])", true},
        FilterCase{"TimeNotANumberDropped", engine::Platform::Android, "en",
                   R"("to": "soon", "lang": ["en"])", false},
        FilterCase{"NoLanguageNeverSelected", engine::Platform::Android, "en", R"("OS": "")", false},
        FilterCase{"LanguageNotAListNeverSelected", engine::Platform::Android, "en", R"("lang": "en")",
                   false},
        FilterCase{"OtherLanguageOnlyNotSelected", engine::Platform::Android, "en", R"("lang": ["de"])",
                   false},
        FilterCase{"UnknownMembersIgnored", engine::Platform::Android, "en", R"("colour": 3, "lang": ["en"])",
                   true},
        FilterCase{"PlatformNotTextDropped", engine::Platform::Android, "en", R"("OS": 1, "lang": ["en"])",
                   false}),
    shelltest::CaseName());

// For "de" the first ad matches, so the second, which lists English alone, is left out. For "sv"
// neither names the language and both are taken through "en". One feed serves both calls, so the
// language is read anew in each.
TEST_F(AdDownloaderTest, EnglishIsTheFallBackOnlyWhenNoAdSpeaksTheDeviceLanguage) {
  const std::string list = R"([{"imgUrl": "http://a.test/de.png", "lang": ["de", "en"]},
                               {"imgUrl": "http://a.test/en.png", "lang": ["en"]}])";
  engine::Application::setLanguageOverride("de");
  engine::ValueMap german = feed()->generateAdDictionary(list);
  EXPECT_EQ(german.at("urls"), engine::Value(engine::ValueVector{"http://a.test/de.png"}));
  engine::Application::setLanguageOverride("sv");
  engine::ValueMap swedish = feed()->generateAdDictionary(list);
  EXPECT_EQ(swedish.at("urls"),
            engine::Value(engine::ValueVector{"http://a.test/de.png", "http://a.test/en.png"}));
  EXPECT_TRUE(swedish.contains("1"));
}

struct LanguageCase {
  const char* name;
  const char* device;  // the language the engine is told
  const char* code;    // as the ad list spells it
};

class AdLanguageTest : public AdDownloaderTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(AdLanguageTest, TheDeviceLanguageIsSpelledAsTheListSpellsIt) {
  engine::Application::setLanguageOverride(GetParam().device);
  EXPECT_EQ(AdDownloader::deviceLanguageCode(), GetParam().code);
}

// Two rows check a language the list does not use: "sv" and "xx" both become "en".
INSTANTIATE_TEST_SUITE_P(
    Languages, AdLanguageTest,
    ::testing::Values(LanguageCase{"Chinese", "zh", "zh"}, LanguageCase{"French", "fr", "fr"},
                      LanguageCase{"Italian", "it", "it"}, LanguageCase{"German", "de", "de"},
                      LanguageCase{"Spanish", "es", "es"}, LanguageCase{"Dutch", "nl", "nl"},
                      LanguageCase{"Russian", "ru", "ru"}, LanguageCase{"Korean", "ko", "ko"},
                      LanguageCase{"Japanese", "ja", "ja"}, LanguageCase{"Hungarian", "hu", "hu"},
                      LanguageCase{"Portuguese", "pt", "pt"}, LanguageCase{"Arabic", "ar", "ar"},
                      // A Norwegian device reports Bokmål ("nb"); the list says "no".
                      LanguageCase{"NorwegianBokmal", "nb", "no"}, LanguageCase{"Polish", "pl", "pl"},
                      LanguageCase{"English", "en", "en"},
                      LanguageCase{"SwedishFallsBackToEnglish", "sv", "en"},
                      LanguageCase{"UnknownFallsBackToEnglish", "xx", "en"}),
    shelltest::CaseName());

TEST_F(AdDownloaderTest, AnEntryKeepsWhatTheMainMenuReads) {
  const std::string list =
      R"([{"lang": ["", "en"], "imgUrl": "http://a.test/x/car.png", "actionUrl": "http://go",
                                "from": "", "to": ")" +
      kHourAhead + R"("}])";
  const engine::ValueMap selection = feed()->generateAdDictionary(list);
  // pngPath is the writable folder plus the last part of the address, so x/car.png gives car.png.
  // The text in "to" becomes the integer 1800003600.
  const engine::ValueMap expected{{"lang", engine::ValueVector{"en"}},
                                  {"urlPath", "http://a.test/x/car.png"},
                                  {"pngPath", files()->getWritablePath() + "car.png"},
                                  {"actionUrl", "http://go"},
                                  {"from", -1},
                                  {"to", static_cast<long long>(kNow + 3600)}};
  EXPECT_EQ(selection.at("0").asValueMap(), expected);
  EXPECT_EQ(selection.size(), 2u);  // "0" and "urls"
}

// Beyond a bound well above real lists, the selection is cut (in list order) and says so.
TEST_F(AdDownloaderTest, ALongListSelectsOnlyTheFirstAds) {
  const auto listOf = [](std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
      text += (i ? "," : "") + std::string(R"({"imgUrl": "http://a.test/p)") + std::to_string(i) +
              R"(.png", "lang": ["en"]})";
    }
    return text + "]";
  };
  const engine::ValueMap all = feed()->generateAdDictionary(listOf(AdDownloader::kMaxSelectedAds));
  EXPECT_EQ(all.at("urls").asValueVector().size(), AdDownloader::kMaxSelectedAds);
  EXPECT_EQ(engine::LogCapture::count("only the first", "AdDownloader"), 0u);

  // The limit is 16, so of 16 + 5 = 21 ads the last one kept is p15.png, and the map has 16
  // entries plus "urls", 17 in all.
  const engine::ValueMap cut = feed()->generateAdDictionary(listOf(AdDownloader::kMaxSelectedAds + 5));
  const engine::ValueVector& urls = cut.at("urls").asValueVector();
  ASSERT_EQ(urls.size(), AdDownloader::kMaxSelectedAds);
  EXPECT_EQ(urls.back().asString(),
            "http://a.test/p" + std::to_string(AdDownloader::kMaxSelectedAds - 1) + ".png");
  EXPECT_EQ(cut.size(), AdDownloader::kMaxSelectedAds + 1);  // the ads and "urls"
  EXPECT_EQ(engine::LogCapture::count("selects 21 ads: only the first 16 are kept", "AdDownloader"), 1u);
}

TEST_F(AdDownloaderTest, TextThatIsNotAListSelectsNothing) {
  for (const char* text : {"", "{}", "[", "[]", "[1, \"x\"]", "[{\"imgUrl\": \"http://a/b.png\"}]"}) {
    // empty() means that not even "urls" is there. The texts fail at different stages: broken
    // JSON, an object at the top, a list without objects, an ad without lang.
    EXPECT_TRUE(feed()->generateAdDictionary(text).empty()) << text;
  }
}

// --- Picture names --------------------------------------------------------------------------

TEST_F(AdDownloaderTest, PicturesAreStoredOnlyUnderPlainPictureNames) {
  // The shape of logo.png is fine; it is refused below because this file in the writable folder
  // names it as a photo.
  folder_.write("writable/BrandVersionInfo.plist",
                "<plist><dict><key>Photos</key><dict><key>Photo_1</key><dict><key>Name</key>"
                "<string>logo.png</string></dict></dict></dict></plist>");
  struct NameCase {
    const char* name;
    bool plain;
  };
  // The element type of the list is deduced from its first item, so that one has to be spelled
  // NameCase while the others can be bare braces.
  for (const NameCase c : {NameCase{"car.png", true},
                           {"Car-2_b.JPEG", true},
                           {"x.jpg", true},
                           {".png", false},
                           {".hidden.png", false},
                           {"car.gif", false},
                           {"car", false},
                           {"", false},
                           {"a b.png", false},
                           {"..%2fsettings.png", false},
                           {"x.png?v=1", false},
                           {"CustomAdSettings.plist", false},
                           {"BrandVersionInfo.plist", false},
                           {"car_prizeDictionary.plist", false},
                           {"car.png.backUp", false},
                           {"logo.png", false}}) {
    EXPECT_EQ(AdDownloader::isPlainPictureName(c.name), c.plain) << c.name;
  }
  // As long as a file name can be (255 bytes), and no longer.
  EXPECT_TRUE(AdDownloader::isPlainPictureName(std::string(251, 'a') + ".png"));
  EXPECT_FALSE(AdDownloader::isPlainPictureName(std::string(252, 'a') + ".png"));
  // The name is what follows the last slash, so the ".." before it has no effect; with no slash
  // the whole text is the name.
  EXPECT_EQ(AdDownloader::pictureName("http://a.test/img/../car.png"), "car.png");
  EXPECT_EQ(AdDownloader::pictureName("car.png"), "car.png");
}

TEST_F(AdDownloaderTest, AnAdWhosePictureCouldNotBeStoredIsNotSelected) {
  // What follows the last slash in the first address still holds percent signs and ends in .plist,
  // so it isn't a plain picture name and the whole ad is dropped.
  const std::string list = R"([{"imgUrl": "http://a.test/..%2f..%2fsettings.plist", "lang": ["en"]},
                               {"imgUrl": "http://a.test/ok.png", "lang": ["en"]}])";
  const engine::ValueMap selection = feed()->generateAdDictionary(list);
  EXPECT_EQ(selection.at("urls"), engine::Value(engine::ValueVector{"http://a.test/ok.png"}));
}

// Only http and https addresses are fetched; "noslash.png" would have the HTTP client look up a host
// of that name.
TEST_F(AdDownloaderTest, AnAdWhosePictureIsNotAWebAddressIsNotSelected) {
  std::string list = "[";
  // Each address ends in a plain picture name, so the name check passes and the scheme alone
  // decides which ads stay.
  for (const char* url : {"noslash.png", "127.0.0.1:8080/img/near.png", "//a.test/img/relative.png",
                          "ftp://a.test/img/ftp.png", "file:///img/file.png", "http://a.test/ok.png"}) {
    list += std::string(list.size() > 1 ? "," : "") + R"({"imgUrl": ")" + url + R"(", "lang": ["en"]})";
  }
  const engine::ValueMap selection = feed()->generateAdDictionary(list + "]");
  EXPECT_EQ(selection.at("urls"), engine::Value(engine::ValueVector{"http://a.test/ok.png"}));
}

TEST_F(AdDownloaderTest, APictureIsSavedOnlyWhenItDecodes) {
  answerPicture("car.png", true, png());
  EXPECT_EQ(folder_.read("writable/car.png"), png());
  // The longest name a file can have: its temporary name while it is written is longer still.
  const std::string longest = std::string(251, 'l') + ".png";
  answerPicture(longest, true, png());
  EXPECT_EQ(folder_.read("writable/" + longest), png());
  // Three refusals with different causes: a successful reply that is not an image, a good image in
  // a failed reply, and a name that climbs out of the folder. The last would land beside the
  // writable folder, which is where the final check looks.
  answerPicture("text.png", true, "<html>not found</html>");
  answerPicture("failed.png", false, png());
  answerPicture("../escaped.png", true, png());
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/text.png"));
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/failed.png"));
  EXPECT_FALSE(files()->isFileExist(folder_ / "escaped.png"));
}

// A picture passes the same limit here as in its download (the HTTP client stops there).
TEST_F(AdDownloaderTest, APictureOverItsLimitIsNotSaved) {
  // Bytes after a picture's end do not keep it from decoding.
  const auto padded = [](std::size_t size) { return png() + std::string(size - png().size(), '\0'); };
  // The limit is inclusive: a file of exactly kMaxPictureBytes is saved, one byte more is refused
  // although it would decode too.
  answerPicture("limit.png", true, padded(AdDownloader::kMaxPictureBytes));
  EXPECT_TRUE(files()->isFileExist(folder_ / "writable/limit.png"));
  answerPicture("over.png", true, padded(AdDownloader::kMaxPictureBytes + 1));
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/over.png"));
}

// --- Flags and the stored selection ---------------------------------------------------------

TEST_F(AdDownloaderTest, ASelectionIsWrittenAndShown) {
  answerList(true, oneAd());
  ASSERT_TRUE(files()->isFileExist(selectionPath()));
  const engine::ValueMap stored = files()->getValueMapFromFile(selectionPath());
  // The file holds the entry "0" alone; "urls" is part of the map generateAdDictionary returns but
  // isn't stored.
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at("0").asValueMap().at("pngPath").asString(), files()->getWritablePath() + "car.png");
  // storedSettings() replaces the settings singleton and reloads it from disk, so this holds only
  // if the feed flushed the flag.
  EXPECT_TRUE(storedSettings().at(AdDownloader::kShowLoadedKey).asBool());
}

struct ReplyCase {
  const char* name;
  bool succeed;
  std::string body;
  bool selectionKept;
};

class AdReplyTest : public AdDownloaderTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(AdReplyTest, OnlyAListThatWasReadReplacesTheStoredSelection) {
  // A good list comes first, so there is a selection to keep or remove and the flag is true before
  // the reply under test.
  answerList(true, oneAd("old.png"));
  const std::string before = folder_.read("writable/CustomAdSettings.plist");
  answerList(GetParam().succeed, GetParam().body);
  EXPECT_EQ(files()->isFileExist(selectionPath()), GetParam().selectionKept);
  if (GetParam().selectionKept) {
    EXPECT_EQ(folder_.read("writable/CustomAdSettings.plist"), before);
  }
  // The flag goes down in each row, even where the old file is kept, so a stored selection alone
  // does not mean that it may be shown.
  EXPECT_FALSE(storedSettings().at(AdDownloader::kShowLoadedKey).asBool());
}

// A body that can't be read as a list leaves the file alone; a list that was read but selects
// nothing deletes it. TooLarge is a valid empty list apart from its length, so without the size
// check it would delete the file. WithoutByteOrderMark loses [{" from its start and no longer
// parses.
INSTANTIATE_TEST_SUITE_P(
    Replies, AdReplyTest,
    ::testing::Values(ReplyCase{"Failed", false, oneAd(), true},
                      ReplyCase{"Garbage", true, std::string(kBom) + "<html>oops</html>", true},
                      ReplyCase{"NotAList", true, std::string(kBom) + "{\"ads\": []}", true},
                      ReplyCase{"WithoutByteOrderMark", true,
                                "[{\"imgUrl\": \"http://a/b.png\", \"lang\": [\"en\"]}]", true},
                      ReplyCase{"TooLarge", true,
                                std::string(kBom) + "[" + std::string(AdDownloader::kMaxListBytes, ' ') + "]",
                                true},
                      ReplyCase{"EmptyBody", true, "", false},
                      ReplyCase{"EmptyList", true, std::string(kBom) + "[]", false},
                      ReplyCase{"NothingInThisLanguage", true,
                                std::string(kBom) + R"([{"imgUrl": "http://a/b.png"}])", false}),
    shelltest::CaseName());

TEST_F(AdDownloaderTest, NoRequestWithoutNetworkOrServer) {
  settings()->setBoolForKey(AdDownloader::kShowLoadedKey, false);
  // A server is set, so the absent network is the reason why nothing is queued.
  settings()->setStringForKey(AdDownloader::kServerKey, "http://127.0.0.1:1");
  feed()->downloadCustomAd();  // no host here: the network reads as absent
  EXPECT_FALSE(showLoaded());
  EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequestCount(), 0u);
}

TEST_F(AdDownloaderTest, TheFeedGivesTheSharedClientItsConnectTimeOut) {
  // Both singletons are destroyed first, so that the client is new and the 90 comes from the feed
  // made below, not from an earlier test.
  engine::HttpClient::destroyInstance();
  AdDownloader::destroyInstance();
  feed();
  EXPECT_EQ(engine::HttpClient::getInstance()->getTimeoutForConnect(), 90);
}

}  // namespace
