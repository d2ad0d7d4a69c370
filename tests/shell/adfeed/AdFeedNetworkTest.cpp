/*
 * Runs the ad downloader against a content server on loopback and checks the requests it sends,
 * the files it writes and the settings it stores. A test first gives the server its replies, then
 * calls `runFeed`, which starts the download and drains the main-thread queue until no request is
 * pending; only after that are results read. The HTTP client, the queue and the downloader are
 * shared by the whole process, so the fixture resets them around a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTestSupport.h"
#include "engine/platform/Image.h"
#include "shell/AdDownloader.h"
#include "shell/CaseName.h"
#include "shell/HostJvm.h"
#include "shell/ShellTest.h"
#include "support/FakeContentServer.h"

using shelltest::PrintTo;

namespace {

// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership of the environment, so nothing here may delete it.
[[maybe_unused]] const auto* const kJvm =
    ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(MOSSBERRY_HOST_JAR, {}));

constexpr const char* kListPath = "/content/ads/AdsList_test.json";

// A plain 8 by 8 picture whose 256 RGBA bytes all equal `shade`. Different shades give different
// files, so comparing bytes tells which picture was stored.
std::string png(std::uint8_t shade) {
  const std::vector<std::uint8_t> rgba(8 * 8 * 4, shade);
  const std::vector<std::uint8_t> file = engine::Image::encodePng(rgba, 8, 8);
  return {file.begin(), file.end()};
}

// The feed of one start against a content server on loopback, with the network on.
class AdFeedNetworkTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The client goes before the queue is cleared, so callbacks it queued up to its end are
    // removed too and cannot run inside the new test.
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().clear();
    setJavaProperty("mossberry.host.network", "true");
    settings()->setStringForKey(AdDownloader::kServerKey, server_.root());
  }
  void TearDown() override {
    AdDownloader::destroyInstance();
    engine::MainThreadQueue::instance().clear();
    clearJavaProperty("mossberry.host.network");
    ShellTest::TearDown();
  }

  // One start's download, run until every request it made has been answered.
  void runFeed() {
    AdDownloader::getInstance()->downloadCustomAd();
    // The pictures are requested once the list has been answered, so this one wait covers both
    // stages. A failed ASSERT returns from this helper only; the calling test carries on with its
    // own checks.
    ASSERT_TRUE(drainUntil([] { return engine::HttpClient::getInstance()->pendingRequestCount() == 0; }));
  }

  std::string list(const std::vector<std::string>& pictures) const {
    std::string text = "\xEF\xBB\xBF[\n";
    for (const std::string& picture : pictures) {
      // Only a finished entry ends in '}', so the first picture gets no comma and later ones do.
      // With no pictures the result is still a valid, empty array.
      if (text.back() == '}') text += ",\n";
      text += "  {\"imgUrl\": \"" + server_.url("/img/" + picture) + "\", \"lang\": [\"en\"]}";
    }
    return text + "\n]\n";
  }

  // Serves a list of `count` pictures, "car0.png" ... (shade = number), and the pictures; their names.
  std::vector<std::string> serveListOfPictures(int count) {
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i) {
      pictures.push_back("car" + std::to_string(i) + ".png");
      // The shade is the index cast to a byte, so shades would repeat from the 257th picture on.
      server_.serve("/img/" + pictures.back(), png(static_cast<std::uint8_t>(i)));
    }
    server_.serve(kListPath, list(pictures));
    return pictures;
  }

  std::string selectionPath() { return files()->getWritablePath() + AdDownloader::kSelectionFile; }

  // As a member it outlives `TearDown`, so the downloader is destroyed while the server still
  // exists.
  FakeContentServer server_;
};

TEST_F(AdFeedNetworkTest, AStartStoresTheSelectionAndItsPictures) {
  server_.serve(kListPath, list({"car.png", "boat.jpg"}));
  server_.serve("/img/car.png", png(10));
  server_.serve("/img/boat.jpg", png(20));
  runFeed();
  // The pictures are fetched side by side, in no fixed order.
  std::vector<std::string> requests = server_.requests();
  // Must be fatal: `front()` and `begin() + 1` below need a list that is not empty.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests.front(), kListPath);
  // Sorting starts after the first request, so the list's place at the front is still checked.
  std::sort(requests.begin() + 1, requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{kListPath, "/img/boat.jpg", "/img/car.png"}));
  EXPECT_EQ(folder_.read("writable/car.png"), png(10));
  EXPECT_EQ(folder_.read("writable/boat.jpg"), png(20));
  const engine::ValueMap stored = files()->getValueMapFromFile(selectionPath());
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_TRUE(storedSettings().at(AdDownloader::kShowLoadedKey).asBool());
}

TEST_F(AdFeedNetworkTest, AFailedPictureLeavesNoFileAndTheOthersStay) {
  server_.serve(kListPath, list({"car.png", "gone.png", "page.png"}));
  server_.serve("/img/car.png", png(10));
  server_.fail("/img/gone.png", 500);
  // This reply succeeds but its body is no picture, so a check of the status alone would let it
  // through.
  server_.serve("/img/page.png", "<html>a page, not a picture</html>");
  runFeed();
  EXPECT_TRUE(files()->isFileExist(folder_ / "writable/car.png"));
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/gone.png"));
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/page.png"));
}

TEST_F(AdFeedNetworkTest, AFailingServerKeepsTheSelectionOfTheLastStart) {
  server_.serve(kListPath, list({"car.png"}));
  server_.serve("/img/car.png", png(10));
  runFeed();
  // The raw text of the file is kept, so the later comparisons notice a change anywhere in it.
  const std::string before = folder_.read("writable/CustomAdSettings.plist");
  for (int status : {500, 404}) {
    server_.fail(kListPath, status);
    runFeed();
    EXPECT_EQ(folder_.read("writable/CustomAdSettings.plist"), before) << status;
    // The flag was stored as true by a successful start, so a failed one has to write false and
    // not just leave it alone.
    EXPECT_FALSE(storedSettings().at(AdDownloader::kShowLoadedKey).asBool());
  }
  server_.serve(kListPath, "\xEF\xBB\xBF{\"broken\": ");
  runFeed();
  EXPECT_EQ(folder_.read("writable/CustomAdSettings.plist"), before);
}

TEST_F(AdFeedNetworkTest, AHostileListWritesNothingOutsideTheRules) {
  // Three names to refuse: one that climbs out of the folder once "%2f" is decoded, one equal to
  // the selection's own file, and one starting with a dot.
  const std::string hostile = std::string("\xEF\xBB\xBF[") +  //
                              R"({"imgUrl": ")" + server_.url("/img/..%2f..%2fescape.png") +
                              R"(", "lang": ["en"]},)" + R"({"imgUrl": ")" +
                              server_.url("/img/CustomAdSettings.plist") + R"(", "lang": ["en"]},)" +
                              R"({"imgUrl": ")" + server_.url("/img/.hidden.png") + R"(", "lang": ["en"]}])";
  server_.serve(kListPath, hostile);
  runFeed();
  // Only the list was requested, so the names are refused before any download and not merely when
  // saving.
  EXPECT_EQ(server_.requests(), std::vector<std::string>{kListPath});
  EXPECT_FALSE(files()->isFileExist(selectionPath()));
  EXPECT_FALSE(files()->isFileExist(folder_ / "escape.png"));
}

// However many pictures a list names, a handful download at a time: the others wait, and all arrive.
TEST_F(AdFeedNetworkTest, AFewPicturesDownloadAtATime) {
  const std::vector<std::string> pictures = serveListOfPictures(10);
  auto* client = engine::HttpClient::getInstance();
  AdDownloader::getInstance()->downloadCustomAd();
  std::size_t mostAtOnce = 0;
  ASSERT_TRUE(drainUntil([&] {
    // Completions run only in a drain, so between drains this counts every request still running.
    if (files()->isFileExist(selectionPath()))
      mostAtOnce = std::max(mostAtOnce, client->pendingRequestCount());
    return client->pendingRequestCount() == 0;
  }));
  // Equality also needs the ten pictures to be no fewer than the limit, or the peak could not
  // reach it.
  EXPECT_EQ(mostAtOnce, AdDownloader::kMaxPicturesAtOnce);
  EXPECT_EQ(server_.requests().size(), 1 + pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(folder_.read("writable/" + pictures[i]), png(static_cast<std::uint8_t>(i))) << pictures[i];
  }
}

// Should the shared client end with pictures downloading, their places are free again for the next
// list.
TEST_F(AdFeedNetworkTest, PicturesDroppedWithTheClientDoNotHoldUpTheNextStart) {
  const std::vector<std::string> pictures = serveListOfPictures(6);
  AdDownloader::getInstance()->downloadCustomAd();
  // Stops as soon as the list is handled, with pictures still under way.
  ASSERT_TRUE(drainUntil([&] { return files()->isFileExist(selectionPath()); }));
  engine::HttpClient::destroyInstance();
  engine::MainThreadQueue::instance().clear();
  // The downloader itself was not destroyed, so places it still counted as taken would carry over
  // into this run.
  runFeed();
  for (const std::string& picture : pictures) {
    EXPECT_TRUE(files()->isFileExist(folder_ / ("writable/" + picture))) << picture;
  }
}

struct EndlessCase {
  const char* name;
  bool picture;  // else the list itself
};

class AdFeedEndlessReplyTest : public AdFeedNetworkTest, public ::testing::WithParamInterface<EndlessCase> {};

// The transfer stops soon after the feed's own limit (1 MiB for the list, 8 MiB for a picture), not at
// the HTTP client's far larger one; what the server got out includes what the sockets buffer.
TEST_P(AdFeedEndlessReplyTest, ADownloadStopsSoonAfterItsLimit) {
  const std::string endlessPath = GetParam().picture ? "/img/endless.png" : kListPath;
  // A picture is only requested if a list names it, so this case needs a good list first.
  if (GetParam().picture) server_.serve(kListPath, list({"endless.png"}));
  server_.serveEndless(endlessPath);
  runFeed();
  const std::size_t feedLimit =
      GetParam().picture ? AdDownloader::kMaxPictureBytes : AdDownloader::kMaxListBytes;
  // The lower bound shows that the transfer really got going, so an early refusal would not pass
  // as a stop at the limit.
  EXPECT_GT(server_.bytesSent(endlessPath), feedLimit / 2);
  EXPECT_LT(server_.bytesSent(endlessPath), engine::HttpClient::kDefaultMaxResponseSize * 3 / 4);
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/endless.png"));
  // A whole list is stored even though its picture fails; a list cut off at its limit stores
  // nothing.
  EXPECT_EQ(files()->isFileExist(selectionPath()), GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(Replies, AdFeedEndlessReplyTest,
                         ::testing::Values(EndlessCase{"List", false}, EndlessCase{"Picture", true}),
                         shelltest::CaseName());

// Without a scheme curl would take "127.0.0.1:port" for a host and fetch the picture all the same.
TEST_F(AdFeedNetworkTest, APictureAddressWithoutASchemeIsNotFetched) {
  const std::string withScheme = server_.url("/img/car.png");
  // Keeps what follows "://": with the scheme "http" the find gives 4, so the text starts at 7,
  // with the host.
  const std::string noScheme = withScheme.substr(withScheme.find("://") + 3);
  server_.serve(kListPath, "\xEF\xBB\xBF[{\"imgUrl\": \"" + noScheme + "\", \"lang\": [\"en\"]}]");
  // The picture is really there, so its absence afterwards comes from the address being refused.
  server_.serve("/img/car.png", png(10));
  runFeed();
  EXPECT_EQ(server_.requests(), std::vector<std::string>{kListPath});
  EXPECT_FALSE(files()->isFileExist(folder_ / "writable/car.png"));
}

TEST_F(AdFeedNetworkTest, NoServerConfiguredSendsNothing) {
  settings()->setStringForKey(AdDownloader::kServerKey, "");
  runFeed();
  EXPECT_TRUE(server_.requests().empty());
}

}  // namespace
