/*
 * Exercises the static backup calls (createBackUp, restoreBackUp, deleteBackUp) and the dialog
 * that offers a retry or a return to the stored edition. Tests put an edition into the writable
 * folder, program the fake server with a newer one, act, and then compare files byte for byte.
 * Dialog tests must call showDialog() first, because it fills the `menu` and `dialog` pointers
 * that the other helpers read. They call the click handlers directly, and the driver moves a
 * virtual clock so that a download and its poll can run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "edition/EditionTest.h"
#include "edition/UpdateBrandVersionDialog.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/testing/GameDriver.h"
#include "shell/DoActionLayer.h"
#include "shell/HostJvm.h"
#include "shell/LoadScreen.h"

namespace {

using editiontest::editionJson;
using editiontest::pngBytes;
using Fault = FakeEditionServer::Fault;

// Registered during static initialisation, so it is in place before main runs the tests.
// GoogleTest takes ownership of the environment, and the variable exists only to give the call a
// place at namespace scope.
[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(
    MOSSBERRY_HOST_JAR, {"-Dmossberry.host.network=true", "-Djava.awt.headless=true"}));

// The screen under the dialog: counts how often it is resumed.
class MenuStandIn : public engine::Layer, public DoActionLayer {
 public:
  static MenuStandIn* create() {
    auto* layer = new MenuStandIn();
    return finishCreate(layer, layer->init());
  }
  // Both overrides only count and pass nothing on, so a test sees how often the dialog called them
  // and nothing is really paused.
  void pauseOn() override { ++pauses; }
  void pauseOff() override { ++resumes; }
  int pauses = 0;
  int resumes = 0;
};

// Fixture that joins the edition helpers of its base (server, writable folder, settings) with a
// game driver and the dialog under test.
class RecoveryTest : public editiontest::EditionTest {
 protected:
  void SetUp() override {
    EditionTest::SetUp();
    files()->setAssetRoot(MOSSBERRY_ASSETS_DIR);
  }

  // The live edition before the update: content key "old", photos one and two.
  void storeOldEdition() { storeEdition("old", {{"one.png", "child"}, {"two.png", "child"}}, 10); }
  // The newer edition on the server: photos one and three.
  void serveNewEdition() {
    // PhotosData holds one braced record per photo, and each record ends with '@', the last one
    // too. The list leaves out two.png, so this edition differs from the old one by one dropped,
    // one kept and one added photo.
    server.setEdition(
        editionJson({{"ResponseBrandKey", "new"},
                     {"ResponseBrandType", "1"},
                     {"PhotosData", "{Name:one.png,Type:child}@{Name:three.png,Type:child}@"}}));
    // The stored one.png is pngBytes(10), so the bytes on disk tell which edition a photo came
    // from.
    server.setPhoto("one.png", pngBytes(50));
    server.setPhoto("three.png", pngBytes(60));
  }

  // Names of the backup copies in the writable folder. Names containing ".tmp." are listed too, so
  // a temporary file left behind also breaks the checks for an empty or exact list.
  std::vector<std::string> backupFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "writable")) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".backUp") || name.find(".tmp.") != std::string::npos) names.push_back(name);
    }
    // directory_iterator gives no defined order; sorting makes the result comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  UpdateBrandVersionDialog* showDialog() {
    engine::Scene* scene = runScene();
    menu = MenuStandIn::create();
    scene->addChild(menu);
    dialog = UpdateBrandVersionDialog::create(menu);
    EXPECT_NE(dialog, nullptr);
    menu->addChild(dialog, 100);
    driver.runFrames(1);
    return dialog;
  }
  // Null when the tag is absent or belongs to something other than a label, since dynamic_cast
  // yields null in both cases.
  engine::Label* message() {
    return dynamic_cast<engine::Label*>(dialog->getChildByTag(UpdateBrandVersionDialog::kTagMessage));
  }
  engine::Menu* buttons() {
    return dynamic_cast<engine::Menu*>(dialog->getChildByTag(UpdateBrandVersionDialog::kTagButtonMenu));
  }
  // Runs the virtual clock until the download poll has seen the end (HTTP answers come between frames).
  void runUntilPolled(NetConnector* connector) {
    // At most 100 rounds of 0.1 s, so a download that never ends costs 10 virtual seconds and then
    // fails the test's checks instead of hanging. The extra 0.6 s lets the dialog's own poll
    // notice the finished flag.
    for (int i = 0; i < 100 && !connector->downloadFinished; ++i) driver.runFor(0.1f);
    driver.runFor(0.6f);
  }
  // A restart is recognised by a LoadScreen among the direct children of the running scene; with
  // no running scene the answer is false.
  static bool logoScreenRuns() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren()) {
      if (dynamic_cast<LoadScreen*>(child)) return true;
    }
    return false;
  }

  engine::GameDriver driver;
  MenuStandIn* menu = nullptr;
  UpdateBrandVersionDialog* dialog = nullptr;
};

// --- The backup -----------------------------------------------------------------------------------

TEST_F(RecoveryTest, TheBackupIsAByteCopyOfTheContentAndEveryListedPhoto) {
  storeOldEdition();
  // In the folder but not in the content file's photo list. The exact list expected at the end
  // proves that the backup follows the content file and not the directory.
  writeWritable("stray.png", "not listed");
  UpdateBrandVersionDialog::createBackUp();
  EXPECT_EQ(readWritable("BrandVersionInfo.plist.backUp"), readWritable("BrandVersionInfo.plist"));
  EXPECT_EQ(readWritable("one.png.backUp"), readWritable("one.png"));
  EXPECT_EQ(readWritable("two.png.backUp"), readWritable("two.png"));
  EXPECT_EQ(backupFiles(),
            (std::vector<std::string>{"BrandVersionInfo.plist.backUp", "one.png.backUp", "two.png.backUp"}));
}

TEST_F(RecoveryTest, RestoreBringsBackTheBackedUpPhotosAndLeavesPhotosOfTheFailedUpdate) {
  storeOldEdition();
  const std::string oldContent = readWritable("BrandVersionInfo.plist");
  const std::string oldOne = readWritable("one.png");
  const std::string oldTwo = readWritable("two.png");
  UpdateBrandVersionDialog::createBackUp();
  serveNewEdition();
  // Only the added photo fails, so the download breaks off half done, with one.png already
  // overwritten.
  server.fail("GetBrandPhotos", Fault::ServerError, "three.png");
  engine::RefPtr<NetConnector> connector(new NetConnector());
  // `new` hands out one reference and the RefPtr takes a second; releasing the first leaves the
  // RefPtr as sole owner.
  connector->release();
  download(*connector);
  ASSERT_FALSE(connector->downloadSucceeded);
  // Without this precondition the later check of one.png would pass even if the restore did
  // nothing.
  ASSERT_NE(readWritable("one.png"), oldOne) << "the failed update replaced photo one";

  UpdateBrandVersionDialog::restoreBackUp();
  EXPECT_EQ(readWritable("BrandVersionInfo.plist"), oldContent);
  EXPECT_EQ(readWritable("one.png"), oldOne);
  EXPECT_EQ(readWritable("two.png"), oldTwo);
  // A restore uses up the backup: no copy stays behind.
  EXPECT_TRUE(backupFiles().empty());
}

TEST_F(RecoveryTest, WithoutABackupRestoreAndDeleteDoNothing) {
  storeOldEdition();
  // A photo copy without BrandVersionInfo.plist.backUp. The copy of the content file is what makes
  // a backup count as present, so neither call may touch this file, nor may its text reach the
  // live photo.
  writeWritable("one.png.backUp", "an orphan");
  UpdateBrandVersionDialog::restoreBackUp();
  UpdateBrandVersionDialog::deleteBackUp();
  EXPECT_EQ(readWritable("one.png.backUp"), "an orphan");
  EXPECT_EQ(readWritable("one.png"), pngBytes(10));
}

TEST_F(RecoveryTest, DeleteRemovesEveryCopyAndNoLivePhoto) {
  storeOldEdition();
  UpdateBrandVersionDialog::createBackUp();
  UpdateBrandVersionDialog::deleteBackUp();
  EXPECT_TRUE(backupFiles().empty());
  EXPECT_TRUE(writableExists("one.png"));
  EXPECT_TRUE(writableExists("BrandVersionInfo.plist"));
}

TEST_F(RecoveryTest, BackupNamesThatLeaveTheFolderAreSkipped) {
  // Seen from the writable folder, "../outside.png" is a file one level up, directly in the test
  // folder. Names from the content file become paths, so both the copying and the deleting have to
  // refuse this one.
  writeWritable(EditionStore::kContentFile,
                editiontest::contentPlist({{"ResponseBrandKey", "k"}}, {{{"Name", "../outside.png"}}}));
  folder_.write("outside.png", "keep");
  UpdateBrandVersionDialog::createBackUp();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "outside.png.backUp"));
  UpdateBrandVersionDialog::deleteBackUp();
  EXPECT_EQ(folder_.read("outside.png"), "keep");
}

// --- The dialog -----------------------------------------------------------------------------------

TEST_F(RecoveryTest, TheDialogOffersTryAgainAndRestore) {
  storeOldEdition();
  showDialog();
  ASSERT_NE(message(), nullptr);
  EXPECT_EQ(message()->getString(), UpdateBrandVersionDialog::kFailureText);
  ASSERT_NE(buttons(), nullptr);
  EXPECT_NE(buttons()->getChildByTag(UpdateBrandVersionDialog::kTagTryAgain), nullptr);
  EXPECT_NE(buttons()->getChildByTag(UpdateBrandVersionDialog::kTagRestore), nullptr);
  EXPECT_NE(dialog->getChildByTag(UpdateBrandVersionDialog::kTagBackground), nullptr);
}

// The second try starts with live files that the first one has already partly replaced, which is
// where a careless new backup would lose the old edition.
TEST_F(RecoveryTest, TwoFailedTryAgainsShareTheConnectorAndKeepTheFirstBackup) {
  storeOldEdition();
  const std::string oldContent = readWritable("BrandVersionInfo.plist");
  serveNewEdition();
  server.fail("GetBrandPhotos", Fault::ServerError, "three.png");
  showDialog();

  dialog->approoveClick(nullptr);
  NetConnector* connector = dialog->getConnector();
  ASSERT_NE(connector, nullptr);
  // These hold before any frame has run: the click itself changes the text and disables the
  // buttons, so a second tap cannot start another download.
  EXPECT_EQ(message()->getString(), "Downloading...");
  EXPECT_FALSE(buttons()->isEnabled());
  runUntilPolled(connector);
  EXPECT_EQ(message()->getString(), UpdateBrandVersionDialog::kFailureText);
  // The label must be fully opaque again, whatever the waiting state did to it.
  EXPECT_EQ(message()->getOpacity(), 255);
  EXPECT_TRUE(buttons()->isEnabled());

  dialog->approoveClick(nullptr);
  EXPECT_EQ(dialog->getConnector(), connector);
  runUntilPolled(connector);
  EXPECT_EQ(readWritable("BrandVersionInfo.plist.backUp"), oldContent)
      << "the backup of before the first try";
  // The first try replaced the live one.png by pngBytes(50). A fresh backup at the second click
  // would have saved those bytes; finding pngBytes(10) shows that the first copy was kept.
  EXPECT_EQ(readWritable("one.png.backUp"), pngBytes(10));
  EXPECT_FALSE(logoScreenRuns());
  EXPECT_EQ(menu->resumes, 0);
}

TEST_F(RecoveryTest, ASuccessfulTryAgainDropsTheBackupAndRestartsThroughTheLogoScreen) {
  storeOldEdition();
  serveNewEdition();
  // Set to true beforehand, so the false found afterwards must have been written by the successful
  // update and cannot be a default.
  settings()->setBoolForKey("UpdateBrandContent", true);
  showDialog();
  dialog->approoveClick(nullptr);
  runUntilPolled(dialog->getConnector());

  EXPECT_TRUE(backupFiles().empty());
  EXPECT_FALSE(storedSettings().at("UpdateBrandContent").asBool());
  EXPECT_EQ(readWritable("three.png"), pngBytes(60));
  EXPECT_TRUE(logoScreenRuns());
}

TEST_F(RecoveryTest, RestoreResumesTheMenuAndRestartsWithTheOldEdition) {
  storeOldEdition();
  const std::string oldContent = readWritable("BrandVersionInfo.plist");
  UpdateBrandVersionDialog::createBackUp();
  // Damaged after the backup was taken, so only a restore can bring the old content back.
  writeWritable("BrandVersionInfo.plist", "broken by a failed update");
  showDialog();
  dialog->closeClick(nullptr);
  // Resuming the menu and removing the dialog happen inside the click, so both are checked before
  // the next frame. After that frame the logo screen's scene runs, and `menu` is no longer read.
  EXPECT_EQ(menu->resumes, 1);
  EXPECT_EQ(menu->getChildren().size(), 0u) << "the dialog is gone";
  EXPECT_EQ(readWritable("BrandVersionInfo.plist"), oldContent);
  driver.runFrames(1);
  EXPECT_TRUE(logoScreenRuns());
}

// No edition is stored here, so there is nothing to back up. The click must return before it
// creates a connector, changes the text or sends a request.
TEST_F(RecoveryTest, TryAgainWithoutAContentFileDoesNothing) {
  showDialog();
  dialog->approoveClick(nullptr);
  EXPECT_EQ(dialog->getConnector(), nullptr);
  EXPECT_EQ(message()->getString(), UpdateBrandVersionDialog::kFailureText);
  EXPECT_TRUE(buttons()->isEnabled());
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
