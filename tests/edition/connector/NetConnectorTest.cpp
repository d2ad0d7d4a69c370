/*
 * Drives a NetConnector over real HTTP against the fixture's local server, then judges it by what
 * it leaves behind: the requests the server recorded, the files in the writable folder, the stored
 * settings, the message boxes and the log. A test first prepares the stored edition and the
 * server's replies, then creates a connector and runs the check, the download or both. The check
 * and download helpers return once the connector's end flag is set, so results may be read right
 * after them. The host JVM's properties and the HTTP client are shared by the whole process, which
 * is why the fixtures reset them for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/EditionTest.h"
#include "engine/base/RefPtr.h"
#include "shell/CaseName.h"
#include "shell/HostJvm.h"

namespace {

using editiontest::drainUntil;
using editiontest::editionJson;
using editiontest::pngBytes;
using Fault = FakeEditionServer::Fault;
using shelltest::PrintTo;

// The desktop host, network forced on, in a time zone one minute east of UTC.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(
    MOSSBERRY_HOST_JAR,
    {"-Dmossberry.host.network=true", "-Duser.timezone=GMT+00:01", "-Djava.awt.headless=true"}));

// Expected on all three kinds of request, and compared as a whole string, charset included.
constexpr const char* kContentType = "application/json; charset=utf-8";

class NetConnectorTest : public editiontest::EditionTest {
 protected:
  void SetUp() override {
    EditionTest::SetUp();
    // The property belongs to the process-wide JVM and one test sets it to "false", so it is put
    // back before each test. Otherwise the tests that run after that one would find no network.
    setJavaProperty("mossberry.host.network", "true");
  }

  engine::RefPtr<NetConnector> makeConnector() {
    // A new connector starts with one reference and the RefPtr adds a second. The release below
    // must come after this line, since dropping the first reference earlier would destroy the
    // object.
    engine::RefPtr<NetConnector> connector(new NetConnector());
    connector->release();  // the RefPtr holds the creator's reference
    return connector;
  }

  // The server's edition: key "centre-8", three photos, each served as pngBytes(100 + i).
  void serveNewEdition(const std::vector<std::string>& names = {"logo.png", "child1.png", "child2.png"}) {
    std::string photosData;
    const char* types[] = {"logo", "child", "child"};
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The types repeat after three names. The dates 100 and 200 are unshifted: in the host's
      // zone, one minute east of UTC, they are stored as 160 and 260.
      photosData += "{Name:" + names[i] + ",Type:" + types[i % 3] + ",StartDate:100,EndDate:200}@";
      // Each photo gets its own shade from 100 upwards, while stored editions start at 10, so a
      // file's bytes tell whether it is old or new and which photo it is.
      server.setPhoto(names[i], pngBytes(static_cast<std::uint8_t>(100 + i)));
    }
    // The key differs from the "centre-7" that the tests store, which shows which edition a later
    // request or file belongs to.
    server.setEdition(editionJson({{"ResponseBrandKey", "centre-8"},
                                   {"ResponseBrandType", "1"},
                                   {"NameChilcare", "Pond Nursery"},
                                   {"UpdateDate", "1700000500"},
                                   {"PhotosData", photosData}}));
  }

  // Returns the names in the order the server received them, so callers can test the sequence as
  // well as the set. It relies on each photo body holding the marker and on names without a quote,
  // since a name is read up to the next quote.
  std::vector<std::string> requestedPhotos() {
    std::vector<std::string> names;
    for (const auto& request : server.requests()) {
      if (request.path != "GetBrandPhotos") continue;
      const std::string marker = "'FileName': '";
      std::size_t start = request.body.find(marker) + marker.size();
      names.push_back(request.body.substr(start, request.body.find('\'', start) - start));
    }
    return names;
  }
};

// --- The three requests ---------------------------------------------------------------------------

TEST_F(NetConnectorTest, TheThreeRequestsAreSentByteForByte) {
  // The download sends the key "centre-7" in its version request, but "centre-8", the key from the
  // reply, in the photo request that follows.
  storeEdition("centre-7", {{"old.png", "logo"}});
  settings()->setStringForKey("device_imei", "imei-1");
  server.setCheckDate("1700000500");
  serveNewEdition({"logo.png"});
  auto connector = makeConnector();

  // The empty date stands for a device that has not stored an update yet, and it is sent as an
  // empty string, not left out.
  check(*connector, "", "centre-7");
  download(*connector);

  const auto requests = server.requests();
  // Stops the test on a wrong count, because the lines below index the first three requests.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "CheckForUpdate");
  EXPECT_EQ(requests[0].body, "{'UpdateDate': '', 'BrandKey': 'centre-7'}");
  EXPECT_EQ(requests[1].path, "GetBrandVersion");
  EXPECT_EQ(requests[1].body, "{'IMEI': 'imei-1', 'TypeOS': 'Android', 'BrandKey': 'centre-7'}");
  EXPECT_EQ(requests[2].path, "GetBrandPhotos");
  EXPECT_EQ(requests[2].body,
            "{'BrandKey': 'centre-8', 'TypeOS': 'Android', 'IMEI': 'imei-1', 'FileName': 'logo.png', "
            "'FileType': 'logo', 'UpdateDate': ''}");
  for (const auto& request : requests) EXPECT_EQ(request.contentType, kContentType) << request.path;
  EXPECT_TRUE(connector->downloadSucceeded);
}

TEST_F(NetConnectorTest, ValuesWithQuotesAreEscapedNotCut) {
  const std::string key = "o'neil\\" + std::string(300, 'k');
  auto connector = makeConnector();
  check(*connector, "17", key);
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.requests()[0].body,
            "{'UpdateDate': '17', 'BrandKey': 'o\\'neil\\\\" + std::string(300, 'k') + "'}");
}

TEST_F(NetConnectorTest, WithoutAConfiguredServerNothingIsAsked) {
  // Replaces the address that the fixture's SetUp stored. An empty root counts as no server.
  settings()->setStringForKey(NetConnector::kServerRootKey, "");
  storeEdition("centre-7", {});
  auto connector = makeConnector();
  connector->checkUpdate("", "centre-7");
  // Read straight after the call, with no draining: without a server the check has to end before
  // it returns. The same goes for the download below.
  EXPECT_TRUE(connector->updateChecked);
  EXPECT_FALSE(connector->updateAvailable);
  connector->downLoadUpdate();
  EXPECT_TRUE(connector->downloadFinished);
  EXPECT_FALSE(connector->downloadSucceeded);
  // A missing server is passed over in silence, unlike a missing network, which the next test
  // expects to be reported.
  EXPECT_TRUE(engine::MessageBox::shown().empty());
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(NetConnectorTest, WithoutNetworkNothingIsAskedAndTheDownloadSaysSo) {
  setJavaProperty("mossberry.host.network", "false");
  storeEdition("centre-7", {});
  auto connector = makeConnector();
  connector->checkUpdate("", "centre-7");
  EXPECT_TRUE(connector->updateChecked);
  EXPECT_FALSE(connector->updateAvailable);
  connector->downLoadUpdate();
  EXPECT_TRUE(connector->downloadFinished);
  EXPECT_FALSE(connector->downloadSucceeded);
  // Both calls ran without a network, yet there is one message: the check ends quietly and the
  // download alone tells the player.
  ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
  EXPECT_EQ(engine::MessageBox::shown()[0].text, "Please, check internet connection.");
  EXPECT_EQ(server.requestCount(), 0u);
}

// --- Update check ---------------------------------------------------------------------------------

struct CheckCase {
  std::string name;
  std::string stored;  // "UpdateTime"
  std::string reply;   // the body as sent
  Fault fault;
  bool newer;
};

// The first base brings the server and connector helpers, the second brings GetParam. Deriving
// from TestWithParam instead would add a second ::testing::Test base.
class UpdateCheckTest : public NetConnectorTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateCheckTest, Decision) {
  const CheckCase& c = GetParam();
  settings()->setStringForKey("UpdateTime", c.stored);
  settings()->flush();
  server.setCheckReply(c.reply);
  // Runs for each row, as registering Fault::None leaves the normal reply in place.
  server.fail("CheckForUpdate", c.fault);
  auto connector = makeConnector();
  check(*connector, c.stored, "centre-7");
  EXPECT_EQ(connector->updateAvailable, c.newer);
  engine::ValueMap stored = storedSettings();
  EXPECT_EQ(stored.at("UpdateTime").asString(), c.stored) << "the date is stored only after a download";
  // The flag is written once an answer has arrived, whether or not it holds a date. A failed
  // request has to leave it absent, so that no answer is not mistaken for "nothing newer".
  if (c.fault != Fault::ServerError) {  // an answer, even one that is no date
    EXPECT_EQ(stored.at("UpdateBrandContent").asBool(), c.newer);
  } else {
    EXPECT_FALSE(stored.contains("UpdateBrandContent"));
  }
}

// In the "HtmlPage" row the fault supplies the body, so the reply text is left empty. The page is
// no number and counts as 0, which is not newer than 5, but it came with status 200 and therefore
// still stores the flag as false.
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateCheckTest,
    ::testing::Values(CheckCase{"NewerThanNone", "", "\"1700000000\"", Fault::None, true},
                      CheckCase{"Equal", "1700000000", "\"1700000000\"", Fault::None, false},
                      CheckCase{"Later", "1700000000", "\"1700000001\"", Fault::None, true},
                      CheckCase{"NotANumber", "", "\"soon\"", Fault::None, false},
                      CheckCase{"ServerError", "", "\"1700000000\"", Fault::ServerError, false},
                      CheckCase{"HtmlPage", "5", "", Fault::HtmlPage, false}),
    shelltest::CaseName());

TEST_F(NetConnectorTest, AServerThatIsDownMeansNothingNewer) {
  // Port 1 on the local machine is expected to have no listener, so the connection fails instead
  // of bringing an error reply.
  settings()->setStringForKey(NetConnector::kServerRootKey, "http://127.0.0.1:1/Rest/");
  auto connector = makeConnector();
  // The helper also asserts that the check ends, so a refused connection must set updateChecked
  // like any other outcome.
  check(*connector, "", "centre-7");
  EXPECT_FALSE(connector->updateAvailable);
}

// --- Downloads ------------------------------------------------------------------------------------

TEST_F(NetConnectorTest, AWholeDownloadWritesTheContentAndEveryPhotoAndThenTheDate) {
  // The stored logo has the same name as a served one, so this download also shows that an
  // existing photo is replaced.
  storeEdition("centre-7", {{"logo.png", "logo"}});
  // Set 100 lower than the edition's own UpdateDate of 1700000500, so the value stored at the end
  // reveals which of the two dates was used.
  server.setCheckDate("1700000400");
  serveNewEdition();
  auto connector = makeConnector();
  check(*connector, "", "centre-7");
  ASSERT_TRUE(connector->updateAvailable);
  download(*connector);

  EXPECT_TRUE(connector->downloadSucceeded);
  EXPECT_EQ(connector->photoCount, 3);
  EXPECT_EQ(connector->failedPhotos, 0);
  EXPECT_EQ(requestedPhotos(), (std::vector<std::string>{"logo.png", "child1.png", "child2.png"}));
  for (int i = 0; i < 3; ++i) {
    const char* names[] = {"logo.png", "child1.png", "child2.png"};
    // The expected shades are 100, 101 and 102 in the order of the names, so two photos written
    // under each other's names would fail.
    EXPECT_EQ(readWritable(names[i]), pngBytes(static_cast<std::uint8_t>(100 + i))) << names[i];
  }
  engine::ValueMap content = EditionStore::readContent();
  EXPECT_EQ(content.at("ResponseBrandKey").asString(), "centre-8");
  EXPECT_EQ(content.at("NameChilcare").asString(), "Pond Nursery");
  // Records are numbered from 1, so 2 is child1.png. The null check comes first because the lines
  // below dereference the pointer.
  const engine::ValueMap* second = EditionStore::photoRecord(content, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->at("StartDate").asString(), "160") << "shifted by the host's one minute";
  EXPECT_EQ(second->at("EndDate").asString(), "260");
  EXPECT_EQ(storedSettings().at("UpdateTime").asString(), "1700000500") << "the reply's own date";
}

TEST_F(NetConnectorTest, AnEditionWithoutPhotosEndsRightAfterTheContentFile) {
  storeEdition("centre-7", {});
  // With an empty PhotosData there is no photo reply to wait for, so the content step itself has
  // to set the end flag and store the date "9".
  server.setEdition(editionJson({{"ResponseBrandKey", "centre-7"}, {"PhotosData", ""}, {"UpdateDate", "9"}}));
  auto connector = makeConnector();
  download(*connector);
  EXPECT_TRUE(connector->downloadSucceeded);
  EXPECT_EQ(connector->photoCount, 0);
  EXPECT_TRUE(EditionStore::readContent().at("Photos").asValueMap().empty());
  EXPECT_EQ(storedSettings().at("UpdateTime").asString(), "9");
}

TEST_F(NetConnectorTest, TheElevenPhotosAreAskedForInNumberOrder) {
  storeEdition("centre-7", {});
  std::string photosData;
  std::vector<std::string> expected;
  // Eleven names separate number order from text order: sorted as text, "Photo_10" and "Photo_11"
  // would come straight after "Photo_1", and p10.png would be requested before p2.png.
  for (int i = 1; i <= 11; ++i) {
    const std::string name = "p" + std::to_string(i) + ".png";
    photosData += "{Name:" + name + ",Type:child}@";
    server.setPhoto(name, pngBytes(static_cast<std::uint8_t>(i)));
    expected.push_back(name);
  }
  server.setEdition(editionJson({{"ResponseBrandKey", "centre-7"}, {"PhotosData", photosData}}));
  auto connector = makeConnector();
  download(*connector);
  EXPECT_EQ(requestedPhotos(), expected);
  EXPECT_TRUE(connector->downloadSucceeded);
}

struct PhotoFailureCase {
  std::string name;
  // Has to be one of the three names that serveNewEdition offers. Its place in the list matters,
  // because the expected photoFailureReported depends on it.
  std::string failing;  // the photo that fails
  Fault fault;
};

class PhotoFailureTest : public NetConnectorTest, public ::testing::WithParamInterface<PhotoFailureCase> {};

// The chain goes on past a failed photo, the failed photo's old file stays whole, and the download
// is a failure that leaves "UpdateTime" as it was, so the next start offers the update again.
TEST_P(PhotoFailureTest, IsAFailedDownloadThatIsOfferedAgain) {
  const PhotoFailureCase& c = GetParam();
  storeEdition("centre-7", {{"logo.png", "logo"}, {"child1.png", "child"}, {"child2.png", "child"}});
  // Taken before the download, so the comparison at the end is with the bytes stored under that
  // name: shade 10 for the logo, 11 and 12 for the children.
  const std::string oldFailing = readWritable(c.failing);
  settings()->setStringForKey("UpdateTime", "1700000000");
  settings()->flush();
  server.setCheckDate("1700000500");
  serveNewEdition();
  // The fault is tied to one file name, so the other two photos are delivered normally.
  server.fail("GetBrandPhotos", c.fault, c.failing);
  // The stall guard averages over a few seconds: a stalled photo ends after about seven.
  engine::HttpClient::getInstance()->setTimeoutForStall(1);
  auto connector = makeConnector();
  check(*connector, "1700000000", "centre-7");
  download(*connector);

  EXPECT_FALSE(connector->downloadSucceeded);
  EXPECT_EQ(connector->failedPhotos, 1);
  // The flag follows the last photo alone: it is true when child2.png fails and false when
  // logo.png or child1.png does. Use failedPhotos to learn whether any photo failed.
  EXPECT_EQ(connector->photoFailureReported, c.failing == "child2.png");
  EXPECT_EQ(requestedPhotos().size(), 3u) << "every photo is still asked for";
  EXPECT_EQ(readWritable(c.failing), oldFailing) << "no torn or foreign file replaces the stored photo";
  // The edition's date is 1700000500, but one failed photo is enough to keep the old value.
  EXPECT_EQ(storedSettings().at("UpdateTime").asString(), "1700000000");

  // A second connector plays the next start of the game. The server still reports 1700000500
  // against the stored 1700000000, so the update is offered again.
  auto nextStart = makeConnector();
  server.clearFaults();
  check(*nextStart, "1700000000", "centre-8");
  EXPECT_TRUE(nextStart->updateAvailable);
}

// The failing photo is placed first, in the middle and last, since the chain continues differently
// after the last one. The truncated photo and the HTML page arrive with status 200 and a matching
// length, so the transfer looks complete and just the content can give them away. The stalled
// photo gets no reply at all and ends through the client's stall limit.
INSTANTIATE_TEST_SUITE_P(
    Faults, PhotoFailureTest,
    ::testing::Values(PhotoFailureCase{"MiddleServerError", "child1.png", Fault::ServerError},
                      PhotoFailureCase{"LastServerError", "child2.png", Fault::ServerError},
                      PhotoFailureCase{"MiddleTruncated", "child1.png", Fault::TruncatedPhoto},
                      PhotoFailureCase{"LastDisconnectedMidBody", "child2.png", Fault::DisconnectMidBody},
                      PhotoFailureCase{"FirstHtmlPage", "logo.png", Fault::HtmlPage},
                      PhotoFailureCase{"MiddleStalled", "child1.png", Fault::Stall}),
    shelltest::CaseName());

struct EditionFailureCase {
  std::string name;
  Fault fault;
  // Used when the fault is None, and then the text itself must be one that gets refused.
  std::string edition;  // the reply when there is no fault
};

class EditionFailureTest : public NetConnectorTest,
                           public ::testing::WithParamInterface<EditionFailureCase> {};

// The stored edition stays byte for byte: content file, photos, date.
TEST_P(EditionFailureTest, LeavesTheStoredEditionAsItWas) {
  const EditionFailureCase& c = GetParam();
  storeEdition("centre-7", {{"logo.png", "logo"}});
  // Both files are read before the download, so the comparison covers their bytes and not just
  // their existence.
  const std::string oldContent = readWritable(EditionStore::kContentFile);
  const std::string oldLogo = readWritable("logo.png");
  settings()->setStringForKey("UpdateTime", "1700000000");
  settings()->flush();
  server.setEdition(c.edition);
  // Shade 200 differs from the stored logo's 10, so a photo fetched in spite of the failure would
  // change the file and be noticed.
  server.setPhoto("logo.png", pngBytes(200));
  server.fail("GetBrandVersion", c.fault);
  auto connector = makeConnector();
  download(*connector);

  EXPECT_FALSE(connector->downloadSucceeded);
  EXPECT_EQ(readWritable(EditionStore::kContentFile), oldContent);
  EXPECT_EQ(readWritable("logo.png"), oldLogo);
  EXPECT_EQ(storedSettings().at("UpdateTime").asString(), "1700000000");
  // A refused edition must end the download before the first photo, since photos are written over
  // files that the stored edition still uses.
  EXPECT_TRUE(requestedPhotos().empty());
}

// Acceptable by itself: it has a brand key, and a missing type is not refused. In the rows that
// use it the failure therefore comes from the fault alone.
const std::string kGoodEdition =
    editionJson({{"ResponseBrandKey", "centre-8"}, {"PhotosData", "{Name:logo.png,Type:logo}@"}});

// The first four rows break the delivery of a good edition. The last two deliver a whole, valid
// JSON object that is refused for its content: a type of "0" and a missing brand key.
INSTANTIATE_TEST_SUITE_P(
    Faults, EditionFailureTest,
    ::testing::Values(EditionFailureCase{"ServerError", Fault::ServerError, kGoodEdition},
                      EditionFailureCase{"GarbageJson", Fault::GarbageJson, kGoodEdition},
                      EditionFailureCase{"HtmlPage", Fault::HtmlPage, kGoodEdition},
                      EditionFailureCase{"DisconnectMidBody", Fault::DisconnectMidBody, kGoodEdition},
                      EditionFailureCase{"TypeZero", Fault::None,
                                         editionJson({{"ResponseBrandKey", "centre-8"},
                                                      {"ResponseBrandType", "0"},
                                                      {"PhotosData", "{Name:logo.png,Type:logo}@"}})},
                      EditionFailureCase{"NoBrandKey", Fault::None,
                                         editionJson({{"ResponseBrandType", "1"},
                                                      {"PhotosData", "{Name:logo.png,Type:logo}@"}})}),
    shelltest::CaseName());

TEST_F(NetConnectorTest, AServerThatIsDownLeavesTheEditionAsItWas) {
  storeEdition("centre-7", {{"logo.png", "logo"}});
  const std::string oldContent = readWritable(EditionStore::kContentFile);
  // Changed after the edition is stored and before the connector is made, so the connector finds a
  // complete edition but no server to ask.
  settings()->setStringForKey(NetConnector::kServerRootKey, "http://127.0.0.1:1/Rest/");
  auto connector = makeConnector();
  download(*connector);
  EXPECT_FALSE(connector->downloadSucceeded);
  EXPECT_EQ(readWritable(EditionStore::kContentFile), oldContent);
}

// --- Hostile photo names --------------------------------------------------------------------------

TEST_F(NetConnectorTest, NamesThatAreNotPlainPhotoFilesAreNeverAskedForNorWritten) {
  storeEdition("centre-7", {});
  // The names cover a path out of the folder, a path into a subfolder, the two dot names, three
  // property lists and a ".backUp" file. The first property list is the edition's own content
  // file, which a photo of that name would overwrite.
  const std::vector<std::string> hostile = {"../escape.png",
                                            "sub/dir.png",
                                            ".",
                                            "..",
                                            "BrandVersionInfo.plist",
                                            "CustomAdSettings.plist",
                                            "car_prizeDictionary.plist",
                                            "a.png.backUp"};
  std::string photosData;
  for (const auto& name : hostile) {
    photosData += "{Name:" + name + ",Type:child}@";
    // The server would deliver each of these names, so a missing request or file shows that the
    // connector refused it, not that the photo was unavailable.
    server.setPhoto(name, pngBytes(1));
  }
  // Placed last, so it is requested just when the chain gets past all the refused names before it.
  photosData += "{Name:good.png,Type:child}@";
  server.setPhoto("good.png", pngBytes(2));
  server.setEdition(editionJson({{"ResponseBrandKey", "centre-7"}, {"PhotosData", photosData}}));
  auto connector = makeConnector();
  download(*connector);

  EXPECT_EQ(requestedPhotos(), std::vector<std::string>{"good.png"});
  // A refused name counts as a failed photo, eight here, and so makes the whole download a failure
  // although good.png arrived.
  EXPECT_EQ(connector->failedPhotos, static_cast<int>(hostile.size()));
  EXPECT_FALSE(connector->downloadSucceeded);
  // "../escape.png", seen from the writable folder, would land one level up, directly in the
  // test's own folder.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "escape.png"));
  EXPECT_FALSE(writableExists("CustomAdSettings.plist"));
  EXPECT_FALSE(writableExists("a.png.backUp"));
  // One message for each refused name, in list order, so the first one names "../escape.png".
  ASSERT_EQ(engine::MessageBox::shown().size(), hostile.size());
  EXPECT_EQ(engine::MessageBox::shown()[0].text, "Unable to save ../escape.png");
}

// --- What is never logged -------------------------------------------------------------------------

TEST_F(NetConnectorTest, TheDeviceIdentifierAndTheBodiesAreNeverLogged) {
  storeEdition("secret-brand", {{"logo.png", "logo"}});
  // The three marker texts are unusual enough that finding one in a log line can hardly be chance.
  settings()->setStringForKey("device_imei", "IMEI-4711-SECRET");
  server.setCheckDate("1700000500");
  serveNewEdition({"logo.png"});
  // Without a file name the fault applies to every photo, so the lines written on a failed photo
  // are searched too.
  server.fail("GetBrandPhotos", Fault::ServerError);
  // Cleared after the preparation, so the loop below examines the lines logged from the
  // connector's creation onwards.
  engine::LogCapture::clear();
  auto connector = makeConnector();
  check(*connector, "", "secret-brand");
  download(*connector);
  for (const auto& line : engine::LogCapture::lines()) {
    EXPECT_EQ(line.text.find("IMEI-4711-SECRET"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("secret-brand"), std::string::npos) << line.text;
    // This fragment occurs in the version and photo bodies, so it reveals a logged body even when
    // the identifier and the key have been left out.
    EXPECT_EQ(line.text.find("'TypeOS'"), std::string::npos) << line.text;
  }
}

// --- The shared HTTP client -----------------------------------------------------------------------

TEST_F(NetConnectorTest, ReleasingAConnectorLeavesOtherUsersRequestsRunning) {
  server.setPhoto("ad.png", pngBytes(3));
  // The callback writes to both flags by reference and runs after the inner block has ended, so
  // they are declared outside it.
  bool otherDone = false;
  bool otherSucceeded = false;
  {
    // This connector sends nothing itself. Its release at the end of the block must not stop the
    // shared client or cancel the request that was sent through it.
    auto connector = makeConnector();
    auto* request = new engine::HttpRequest();
    request->setUrl(server.root() + "GetBrandPhotos");
    request->setRequestType(engine::HttpRequest::Type::Post);
    // The fake server looks for the file name alone in a photo request, so this short body is
    // enough to get ad.png.
    const std::string body = "{'FileName': 'ad.png'}";
    request->setRequestData(body.data(), body.size());
    request->setResponseCallback(nullptr, [&](engine::HttpClient*, engine::HttpResponse* response) {
      otherDone = true;
      otherSucceeded = response->isSucceed();
    });
    engine::HttpClient::getInstance()->send(request);
    // Gives up the creator's reference. The request has to stay alive through the client until its
    // callback has run.
    request->release();
  }  // the connector is released here, with the other request under way
  ASSERT_TRUE(drainUntil([&] { return otherDone; }, std::chrono::seconds(5)));
  EXPECT_TRUE(otherSucceeded);
}

TEST_F(NetConnectorTest, AConnectorReleasedEarlyLivesUntilItsRequestHasEnded) {
  storeEdition("centre-7", {});
  serveNewEdition({"logo.png"});
  // A plain pointer, so that the test decides when the last outside reference goes. After the
  // release below it must not be used, which is why the end is observed through the log and not
  // through downloadFinished.
  NetConnector* connector = new NetConnector();
  connector->downLoadUpdate();
  connector->release();
  // The destructor's log line must not be there yet: a request is still under way and keeps the
  // connector alive.
  EXPECT_EQ(engine::LogCapture::count("NetConnector ~NetConnector"), 0u);
  // Waiting for exactly one line shows that the connector is destroyed in the end, so the
  // reference held for the request is not leaked.
  ASSERT_TRUE(drainUntil([] { return engine::LogCapture::count("NetConnector ~NetConnector") == 1; }));
  // The work went on after the release: the edition was read and its photo written with shade 100.
  EXPECT_EQ(readWritable("logo.png"), pngBytes(100));
}

// --- Removing the edition -------------------------------------------------------------------------

TEST_F(NetConnectorTest, RestoreToDefaultRemovesTheEditionAndItsSettingsButNoBackup) {
  storeEdition("centre-7", {{"logo.png", "logo"}, {"child1.png", "child"}});
  // A backup and an unrelated photo lie beside the edition. Removal has to go by the names in the
  // content file, not by file type or by a shared beginning such as "logo.png".
  writeWritable("logo.png.backUp", "old");
  writeWritable("other.png", "not the edition's");
  settings()->setStringForKey("PhotoKey", "child1.png");
  settings()->setStringForKey("ExpireDate", "123");
  settings()->setBoolForKey("UpdateBrandContent", true);
  // The temporary RefPtr keeps the connector alive until the end of this statement, so the removal
  // has to be finished when the call returns.
  makeConnector()->restoreToDefault();
  EXPECT_FALSE(writableExists(EditionStore::kContentFile));
  EXPECT_FALSE(writableExists("logo.png"));
  EXPECT_FALSE(writableExists("child1.png"));
  EXPECT_TRUE(writableExists("logo.png.backUp"));
  EXPECT_TRUE(writableExists("other.png"));
  engine::ValueMap stored = storedSettings();
  // The texts are stored as empty strings and their keys remain, so a reader finds "" and not a
  // missing entry.
  EXPECT_EQ(stored.at("PhotoKey").asString(), "");
  EXPECT_EQ(stored.at("ExpireDate").asString(), "");
  EXPECT_FALSE(stored.at("UpdateBrandContent").asBool());
}

TEST_F(NetConnectorTest, RemoveOldFilesLeavesUpdateBrandContentAndNeverLeavesTheFolder) {
  // The first name points out of the writable folder to a file that really exists there, the
  // second to one inside. That in.png is still removed shows that a refused name does not end the
  // loop.
  writeWritable(EditionStore::kContentFile,
                editiontest::contentPlist({{"ResponseBrandKey", "k"}},
                                          {{{"Name", "../outside.png"}}, {{"Name", "in.png"}}}));
  folder_.write("outside.png", "keep");
  writeWritable("in.png", "x");
  settings()->setBoolForKey("UpdateBrandContent", true);
  makeConnector()->removeOldFiles();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "outside.png"));
  EXPECT_FALSE(writableExists("in.png"));
  // This is the difference from restoreToDefault, which sets the flag to false: removing the files
  // alone leaves it true.
  EXPECT_TRUE(storedSettings().at("UpdateBrandContent").asBool());
}

}  // namespace
