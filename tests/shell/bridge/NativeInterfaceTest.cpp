#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/CaseName.h"
#include "shell/HostJournal.h"
#include "shell/HostJvm.h"
#include "shell/JniAdHelper.h"
#include "shell/NativeInterface.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

// Every call that reaches the desktop host is written to this file, one line each.
const std::string kJournal = shelltest::hostJournalPath();

// Registered during static initialization, before the tests run; googletest takes ownership of the
// environment, so it must not be deleted here. kJournal has to stay defined above this line,
// because objects in one source file are initialized in order of definition and its value goes
// into the VM options.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(
    MOSSBERRY_HOST_JAR, {"-Dmossberry.host.journal=" + kJournal, "-Dmossberry.host.opener=/bin/true",
                         "-Duser.timezone=Etc/GMT-3"}));

class NativeInterfaceTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Lines left from an earlier test would otherwise be counted as calls of this one.
    std::filesystem::remove(kJournal);
    clearJavaProperty("mossberry.host.network");
  }
  void TearDown() override {
    std::filesystem::remove(kJournal);
    ShellTest::TearDown();
  }

  // The host calls so far, as "method<TAB>argument" lines.
  static std::vector<std::string> journal() {
    std::vector<std::string> lines;
    // If no host call was made the file does not exist; the stream then fails to open, the loop
    // never runs, and the empty list means no calls.
    std::ifstream in(kJournal);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The game's own log lines (the JNI helper's are left out), in order.
  static std::vector<std::string> gameLog() {
    std::vector<std::string> lines;
    for (const auto& line : engine::LogCapture::lines()) {
      if (line.tag != "JniHelper") lines.push_back(line.text);
    }
    return lines;
  }
};

using Lines = std::vector<std::string>;
constexpr std::int64_t kNow = ShellTest::kNow;
// Past the end of 32-bit Unix time.
constexpr std::int64_t kYear2100 = 4'102'444'800;

// One request to the full-screen gate: the ad setting and last request time stored before it, the
// clock offset from kNow, and the expected outcome.
struct GateCase {
  const char* name;
  int showAdvertisement;     // -1 = absent
  std::int64_t lastRequest;  // 0 = none stored
  std::int64_t secondsLater;
  bool adShown;
  std::int64_t storedAfter;  // 0 = still none stored
};

class FullScreenGateTest : public NativeInterfaceTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(FullScreenGateTest, AFullScreenAdNeedsMoreThanAMinuteSinceTheLastRequest) {
  const GateCase& c = GetParam();
  if (c.showAdvertisement >= 0) settings()->setBoolForKey("showAdvertisement", c.showAdvertisement == 1);
  if (c.lastRequest) settings()->setInteger64ForKey("appStartTime_fullSceen", c.lastRequest);
  // Puts the prepared values into the store, so that a refused request, which changes nothing, can
  // still be compared with storedSettings() below.
  settings()->flush();
  engine::Clock::set(kNow + c.secondsLater);

  NativeInterface::ShowFullScreenBanner();

  EXPECT_EQ(journal(), c.adShown ? Lines{"showFullScreenBanner"} : Lines{});
  engine::ValueMap stored = storedSettings();
  // Zero stands for no stored time, so the key itself must be absent; at() would throw on a
  // standard map if it were asked for.
  if (c.storedAfter) {
    EXPECT_EQ(stored.at("appStartTime_fullSceen").asInt64(), c.storedAfter);
  } else {
    EXPECT_FALSE(stored.contains("appStartTime_fullSceen"));
  }
}

// The limit is strict: 60 seconds are refused and 61 pass. A refused request leaves the stored
// time alone, so repeated requests do not push the next ad further away. A stored time in the
// future gives a negative difference, here -500, and is refused too. The year 2100 cases exceed
// the 32-bit maximum of 2147483647, so the time must stay 64-bit from the clock through the store.
INSTANTIATE_TEST_SUITE_P(
    Requests, FullScreenGateTest,
    ::testing::Values(GateCase{"FirstRequestOnlyStoresTheTime", -1, 0, 0, false, kNow},
                      GateCase{"SixtySecondsLater", 1, kNow, 60, false, kNow},
                      GateCase{"SixtyOneSecondsLater", 1, kNow, 61, true, kNow + 61},
                      GateCase{"AnHourLaterWithTheDefaultSetting", -1, kNow, 3600, true, kNow + 3600},
                      GateCase{"ALastRequestInTheFuture", 1, kNow + 500, 0, false, kNow + 500},
                      GateCase{"AdsOffLeavesTheTimeAlone", 0, kNow, 3600, false, kNow},
                      GateCase{"AdsOffStoresNoFirstTime", 0, 0, 0, false, 0},
                      GateCase{"PastTheYear2038SixtySecondsLater", 1, kYear2100, kYear2100 - kNow + 60, false,
                               kYear2100},
                      GateCase{"PastTheYear2038SixtyOneSecondsLater", 1, kYear2100, kYear2100 - kNow + 61,
                               true, kYear2100 + 61}),
    shelltest::CaseName());

TEST_F(NativeInterfaceTest, TheTimeOfTheLastRequestIsReadFromAStoreOfAnOlderBuild) {
  // Older builds wrote the time through the int setter: the same <integer> element.
  folder_.write("settings.plist",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>showAdvertisement</key><true/>"
                "<key>appStartTime_fullSceen</key><integer>" +
                    std::to_string(kNow) + "</integer></dict></plist>\n");
  // The file was written behind the back of the settings object, so the object is reset and
  // pointed at the store again before the first request.
  engine::Settings::resetForTesting();
  settings()->setStorePath(storePath());
  // If the old time were not read, this request would count as the first and store kNow + 30. The
  // request at kNow + 61 would then be only 31 seconds later and show no ad.
  engine::Clock::set(kNow + 30);
  NativeInterface::ShowFullScreenBanner();
  EXPECT_EQ(journal(), Lines{});
  engine::Clock::set(kNow + 61);
  NativeInterface::ShowFullScreenBanner();
  EXPECT_EQ(journal(), Lines{"showFullScreenBanner"});
  EXPECT_EQ(storedSettings().at("appStartTime_fullSceen").asInt64(), kNow + 61);
}

struct BannerCase {
  const char* name;
  int showAdvertisement;  // -1 = absent
  bool shown;
};

class BannerTest : public NativeInterfaceTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, TheBannerFollowsTheAdSettingAndHidingIsAlwaysAsked) {
  if (GetParam().showAdvertisement >= 0)
    settings()->setBoolForKey("showAdvertisement", GetParam().showAdvertisement == 1);

  NativeInterface::ShowAdvertisement();
  bool chartboostShown = NativeInterface::ShowChartboost(static_cast<ChartboostAdType>(2));
  NativeInterface::HideAdvertisement();

  Lines expected;
  // Both show calls are dropped before reaching the host when ads are off, while the hide call is
  // expected in each case, so a banner already on screen can still be removed.
  if (GetParam().shown) expected = {"showAdMob", "showChartboost\t2"};
  expected.push_back("hideAdMob");
  EXPECT_EQ(journal(), expected);
  EXPECT_FALSE(chartboostShown);  // the desktop host shows no interstitials
  EXPECT_EQ(engine::LogCapture::contains("JniAdHelper - showAdMob"), GetParam().shown);
  EXPECT_TRUE(engine::LogCapture::contains("JniAdHelper - hideAdMob"));
}

INSTANTIATE_TEST_SUITE_P(Settings, BannerTest,
                         ::testing::Values(BannerCase{"Absent", -1, true}, BannerCase{"On", 1, true},
                                           BannerCase{"Off", 0, false}),
                         shelltest::CaseName());

// One operation with the exact journal lines and game log lines it must cause. An empty list means
// that none may appear.
struct CallCase {
  const char* name;
  std::function<void()> call;
  Lines hostCalls;
  Lines logLines;
};

class HostCallTest : public NativeInterfaceTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(HostCallTest, EachOperationReachesItsHostMethodWithItsArguments) {
  GetParam().call();
  EXPECT_EQ(journal(), GetParam().hostCalls);
  EXPECT_EQ(gameLog(), GetParam().logLines);
}

// A journal entry is the host method, followed by a tab and the argument if there is one. The
// browser case has two entries, the call and the host's decision about the link, while a package
// name gets no decision. The log lists are exact as well: the store page call logs nothing, and
// the identifier's line gives only its length.
INSTANTIATE_TEST_SUITE_P(
    Operations, HostCallTest,
    ::testing::Values(
        CallCase{"Browser",
                 [] { NativeInterface::callBrowser("https://example.org/a?b=1"); },
                 {"openUrl\thttps://example.org/a?b=1", "opening\thttps://example.org/a?b=1"},
                 {"JniAdHelper - JniCallBrowser"}},
        CallCase{"Phone",
                 [] { NativeInterface::callPhone("+375 29 123-45-67"); },
                 {"callPhone\t+375 29 123-45-67"},
                 {"JniAdHelper - callPhone"}},
        CallCase{
            "StorePage", [] { NativeInterface::openMoreGameInMarket(4); }, {"openMoreGameInMarket\t4"}, {}},
        CallCase{
            "Package",
            [] { NativeInterface::openGameByPackage("by.brimvale.MossberryPuzzle"); },
            {"openLinkOrPackage\tby.brimvale.MossberryPuzzle"},
            {"NativeInterface::openGameByPackage", "JniAdHelper - openLinkOrPackage", "test JniAdHelper"}},
        CallCase{"PlusOne",
                 [] {
                   NativeInterface::showPlusOne();
                   NativeInterface::hidePlusOne();
                 },
                 {"showPlusOne", "hidePlusOne"},
                 {"JniAdHelper - showPlusOne", "JniAdHelper - hidePlusOne"}},
        CallCase{"Chartboost",
                 [] {
                   NativeInterface::HideChartboost();
                   // Expectations inside the lambda run within the test body, so they cover return
                   // values that the journal cannot show.
                   EXPECT_FALSE(JniAdHelper::isChartboostVisible());
                 },
                 {"hideChartboost", "isChartboostVisible"},
                 {}},
        CallCase{"PhonePermission",
                 [] { EXPECT_FALSE(JniAdHelper::checkCallPhonePermission()); },
                 {"checkCallPhonePermission"},
                 {}},
        CallCase{"HostText",
                 [] { EXPECT_EQ(JniAdHelper::getStringResource(1400), ""); },
                 {"getStringResource\t1400"},
                 {}},
        CallCase{"Network",
                 [] { NativeInterface::isNetworkAvailable(); },
                 {"isNetworkAvailable"},
                 {"JniAdHelper - isNetworkAvailable"}},
        CallCase{"TimeZones",
                 [] { NativeInterface::getDifferenceBetweenTimeZones(); },
                 {"getDifferenceBetweenTimeZones"},
                 {"JniAdHelper - getDifferenceBetweenTimeZones"}},
        CallCase{"Identifier",
                 [] { NativeInterface::getImei(); },
                 {"getImei"},
                 {"JniAdHelper - getImei", "JniAdHelper. IMEI is (16 characters)"}},
        CallCase{"NoHostCall",
                 [] {
                   // Neither of these may leave a journal entry or a log line; the second has the
                   // fixed answer -1.
                   NativeInterface::ShowAllert();
                   EXPECT_EQ(NativeInterface::ShowAdvertisementInt(), -1);
                 },
                 {},
                 {}}),
    shelltest::CaseName());

TEST_F(NativeInterfaceTest, TheNetworkStateIsTheHostsAnswer) {
  setJavaProperty("mossberry.host.network", "true");
  EXPECT_TRUE(NativeInterface::isNetworkAvailable());
  // The host's answer changes within one running VM, so the state must be asked for at each call
  // and not remembered.
  setJavaProperty("mossberry.host.network", "false");
  EXPECT_FALSE(NativeInterface::isNetworkAvailable());
}

TEST_F(NativeInterfaceTest, TheIdentifierIsStableAndStaysOutOfTheLog) {
  std::string imei = NativeInterface::getImei();
  ASSERT_EQ(imei.size(), 16u);
  // Finds the first character outside lowercase hexadecimal; npos means there is none.
  EXPECT_EQ(imei.find_first_not_of("0123456789abcdef"), std::string::npos) << imei;
  EXPECT_EQ(NativeInterface::getImei(), imei);
  // Goes through the captured lines directly instead of gameLog(), so the JNI helper's lines are
  // searched too.
  for (const auto& line : engine::LogCapture::lines())
    EXPECT_EQ(line.text.find(imei), std::string::npos) << line.text;
}

TEST_F(NativeInterfaceTest, TheTimeZoneDifferenceIsTheHostsOffsetFromUtcInSeconds) {
  // The VM of this program runs in the zone Etc/GMT-3, three hours east of UTC.
  EXPECT_EQ(NativeInterface::getDifferenceBetweenTimeZones(), 3 * 3600);
}

TEST_F(NativeInterfaceTest, TextsCrossToTheHostUnchanged) {
  // Holds two-byte and four-byte UTF-8 sequences and quotes. The four-byte one matters most: JNI's
  // modified UTF-8 writes such a character as two surrogates of three bytes each, so passing the
  // bytes through unconverted would not preserve it.
  const std::string url = "https://example.org/\xD0\x9F\xD1\x80\xD0\xB8/\xF0\x9F\x98\x80?a=\"b\"";
  NativeInterface::callBrowser(url);
  ASSERT_FALSE(journal().empty());
  EXPECT_EQ(journal().front(), "openUrl\t" + url);
}

struct LinkCase {
  const char* name;
  bool package;  // through openGameByPackage instead of callBrowser
  const char* link;
  const char* decision;  // "" when the host only logs it
};

class HostLinkTest : public NativeInterfaceTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HostLinkTest, TheHostOpensOnlyWebLinks) {
  const LinkCase& c = GetParam();
  if (c.package) {
    NativeInterface::openGameByPackage(c.link);
  } else {
    NativeInterface::callBrowser(c.link);
  }
  Lines calls = journal();
  ASSERT_FALSE(calls.empty());
  // The first entry is the call itself and is skipped; the rest are the host's decisions. The
  // assertion above keeps begin() + 1 within the list.
  Lines decisions(calls.begin() + 1, calls.end());
  EXPECT_EQ(decisions, *c.decision ? Lines{std::string(c.decision) + "\t" + c.link} : Lines{});
}

// Only http and https links with a host name are opened, whichever way they arrive. A web link
// passed as a package is opened as well, and a plain package id gets no decision line.
INSTANTIATE_TEST_SUITE_P(Links, HostLinkTest,
                         ::testing::Values(LinkCase{"Http", false, "http://example.org/", "opening"},
                                           LinkCase{"HttpsPackagePage", true, "https://example.org/app",
                                                    "opening"},
                                           LinkCase{"File", false, "file:///etc/passwd", "refused"},
                                           LinkCase{"Script", false, "javascript:alert(1)", "refused"},
                                           LinkCase{"NoHost", false, "https:///path", "refused"},
                                           LinkCase{"Mail", true, "mailto:a@example.org", "refused"},
                                           LinkCase{"OptionLike", false, "--help", "refused"},
                                           LinkCase{"PackageId", true, "by.brimvale.MossberryRoadsters", ""}),
                         shelltest::CaseName());

TEST_F(NativeInterfaceTest, WithoutAnOpenerAWebLinkIsOnlyLogged) {
  setJavaProperty("mossberry.host.opener", "");
  NativeInterface::callBrowser("https://example.org/");
  // The VM is shared and SetUp does not restore this property, so it is put back here; link tests
  // that run later expect "opening" instead of "notOpened".
  setJavaProperty("mossberry.host.opener", "/bin/true");
  EXPECT_EQ(journal(), (Lines{"openUrl\thttps://example.org/", "notOpened\thttps://example.org/"}));
}

}  // namespace
