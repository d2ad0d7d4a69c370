/*
 * Retries a failed edition download or undoes it, and keeps the file copies that make undoing
 * possible. The static backup functions work on files under EditionStore::writablePath and take
 * the copied content file as the sign that a backup exists. Try again starts a connector and polls
 * its flags on a timer: success clears the update flag, drops the backup and opens the logo
 * screen, while failure leaves the dialog open for another choice. Restore first puts the copies
 * back, then stores the failed update's time as the current one. The connector lives until onExit.
 */
#include "edition/UpdateBrandVersionDialog.h"

#include "edition/EditionStore.h"
#include "edition/NetConnector.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/RepeatActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Director.h"
#include "shell/DoActionLayer.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "UpdateBrandVersionDialog";
constexpr const char* kFont = "fonts/Marker Felt.ttf";
constexpr const char* kBackground = "hd/brand/backgroundBrand.png";
constexpr const char* kDownloadingText = "Downloading...";

engine::FileUtils& files() {
  return *engine::FileUtils::getInstance();
}

std::string backupName(const std::string& name) {
  return name + EditionStore::kBackupSuffix;
}

// A byte copy written beside the target under a temporary name and renamed over it.
bool copyWhole(const std::string& from, const std::string& to) {
  std::optional<std::vector<unsigned char>> bytes = files().getDataFromFile(from);
  // Only a failed read stops here. An empty file still yields an engaged optional with no bytes,
  // so it is copied as an empty file.
  if (!bytes) {
    engine::warnf(kTag, "no copy of %s: it cannot be read", from.c_str());
    return false;
  }
  return files().writeDataToFile(std::span<const unsigned char>(*bytes), to);
}

// The photo names listed by a content file (or its copy) at `path`.
std::vector<std::string> listedPhotos(const std::string& path) {
  return EditionStore::photoFileNames(files().getValueMapFromFile(path));
}

}  // namespace

// --- The backup -----------------------------------------------------------------------------------

bool UpdateBrandVersionDialog::backUpExists() {
  return files().isFileExist(EditionStore::writablePath(backupName(EditionStore::kContentFile)));
}

// The photo names come from the live content file, so this has to run before a download replaces
// that file; afterwards the list would name the new edition's photos.
void UpdateBrandVersionDialog::createBackUp() {
  const std::string content = EditionStore::writablePath(EditionStore::kContentFile);
  for (const std::string& name : listedPhotos(content)) {
    copyWhole(EditionStore::writablePath(name), EditionStore::writablePath(backupName(name)));
  }
  copyWhole(content, EditionStore::writablePath(backupName(EditionStore::kContentFile)));
}

// The names are read from the copied content file, because the live one may already list the
// failed update's photos. That copy is renamed last: if the run is cut short among the photos,
// backUpExists still holds and the next call can carry on with the copies that remain.
void UpdateBrandVersionDialog::restoreBackUp() {
  if (!backUpExists()) return;
  const std::string contentCopy = EditionStore::writablePath(backupName(EditionStore::kContentFile));
  for (const std::string& name : listedPhotos(contentCopy)) {
    const std::string copy = EditionStore::writablePath(backupName(name));
    // A name without a copy is skipped and its live file left alone. This is also the case for
    // photos that an interrupted earlier restore has already moved back.
    if (files().isFileExist(copy)) files().renameFile(copy, EditionStore::writablePath(name));
  }
  files().renameFile(contentCopy, EditionStore::writablePath(EditionStore::kContentFile));
}

// Same order as the restore: the photo copies go first and the content copy last, since it holds
// the only list by which the other copies can be found.
void UpdateBrandVersionDialog::deleteBackUp() {
  if (!backUpExists()) return;
  const std::string contentCopy = EditionStore::writablePath(backupName(EditionStore::kContentFile));
  for (const std::string& name : listedPhotos(contentCopy)) {
    const std::string copy = EditionStore::writablePath(backupName(name));
    if (files().isFileExist(copy)) files().removeFile(copy);
  }
  files().removeFile(contentCopy);
}

// --- The dialog -----------------------------------------------------------------------------------

UpdateBrandVersionDialog* UpdateBrandVersionDialog::create(engine::Layer* parent) {
  auto* dialog = new UpdateBrandVersionDialog();
  return finishCreate(dialog, dialog->initWithParent(parent));
}

// A missing background, title or message is left out and the dialog still opens, but without both
// button pictures initialisation fails, as there would be no way to answer.
bool UpdateBrandVersionDialog::initWithParent(engine::Layer* parent) {
  if (!init()) return false;
  parentLayer = parent;
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const float scale = director->getContentScaleFactor();

  engine::Sprite* background = engine::Sprite::create(kBackground);
  engine::Vec2 centre = origin + engine::Vec2(visible.width / 2, visible.height / 2);
  engine::Size backgroundSize;
  if (background) {
    background->setScale(scale);
    background->setPosition(centre);
    addChild(background, 2, kTagBackground);
    backgroundSize = background->getContentSize() * scale;
  }

  if (engine::Label* title = engine::Label::create("Update!", kFont, visible.height / 15)) {
    title->setColor(engine::Color3B(255, 255, 255));
    // The title sits one font height below the top edge of the background. With a visible height
    // of 480, a centre at 240 and a scaled background 300 high, that is 240 + 150 - 32 = 358.
    title->setPosition(centre.x, centre.y + backgroundSize.height / 2 - visible.height / 15);
    addChild(title, 2);
  }
  if (engine::Label* text = engine::Label::create(kFailureText, kFont, visible.height / 20)) {
    text->setColor(engine::Color3B(255, 255, 255));
    text->setPosition(centre);
    addChild(text, 2, kTagMessage);
  }

  auto* tryAgain = engine::MenuItemImage::create("hd/buttons/Tryagain_0.png", "hd/buttons/Tryagain_1.png",
                                                 [this](engine::Ref* sender) { approoveClick(sender); });
  auto* restore = engine::MenuItemImage::create("hd/buttons/Restore_0.png", "hd/buttons/Restore_1.png",
                                                [this](engine::Ref* sender) { closeClick(sender); });
  if (!tryAgain || !restore) return false;
  const float buttonsY = centre.y - backgroundSize.height / 2;
  tryAgain->setScale(scale);
  tryAgain->setTag(kTagTryAgain);
  // Each button lies two of its scaled widths from the centre and one scaled height above the
  // background's lower edge. With the centre at (400, 240), a background 300 high and buttons of
  // 100 by 40, they land at (200, 130) and (600, 130).
  tryAgain->setPosition(centre.x - 2 * tryAgain->getContentSize().width * scale,
                        buttonsY + tryAgain->getContentSize().height * scale);
  restore->setScale(scale);
  restore->setTag(kTagRestore);
  restore->setPosition(centre.x + 2 * restore->getContentSize().width * scale,
                       buttonsY + restore->getContentSize().height * scale);
  engine::Menu* menu = engine::Menu::create(tryAgain, restore);
  // The buttons were placed in the dialog's coordinates, so the menu has to stay at the origin or
  // it would shift them.
  menu->setPosition(0, 0);
  addChild(menu, 5, kTagButtonMenu);
  ownsConnector = false;
  return true;
}

// Null when the label could not be made or the children are already gone, so callers test the
// result.
engine::Label* UpdateBrandVersionDialog::message() const {
  return dynamic_cast<engine::Label*>(getChildByTag(kTagMessage));
}

// Does nothing when there is no content file. Otherwise it starts the download, lets the message
// blink, locks the buttons and leaves the rest to waitForDowload.
void UpdateBrandVersionDialog::approoveClick(engine::Ref*) {
  if (!EditionStore::contentExists()) return;
  // An existing backup is kept: after a failed attempt the live files may be partly new, and
  // copying them again would overwrite the good edition.
  if (!backUpExists()) createBackUp();
  // A connector left by an earlier attempt in this dialog is used again, so at most one is held,
  // and onExit releases it once.
  if (!connector) {
    connector = new NetConnector();
    ownsConnector = true;
  }
  connector->downLoadUpdate();
  if (engine::Label* text = message()) {
    text->setString(kDownloadingText);
    text->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(1), engine::FadeOut::create(1))));
  }
  // With the menu off, neither a second download nor a restore can start while this one is writing
  // files.
  if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagButtonMenu))) menu->setEnabled(false);
  schedule([this](float dt) { waitForDowload(dt); }, "waitForDowload", kPollSeconds);
}

// Runs every kPollSeconds and returns at once until the connector reports an end. The poll is then
// unscheduled before either outcome is handled, so each attempt is handled once.
void UpdateBrandVersionDialog::waitForDowload(float) {
  if (!connector || !connector->downloadFinished) return;
  unschedule("waitForDowload");
  engine::Label* text = message();
  if (!connector->downloadSucceeded) {
    if (text) {
      // The blinking may have stopped at any opacity, even fully transparent, so the failure text
      // is made opaque again.
      text->setOpacity(255);
      text->stopAllActions();
      text->setString(kFailureText);
    }
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagButtonMenu))) menu->setEnabled(true);
    return;
  }
  if (text) text->stopAllActions();
  // The flag is stored and flushed before the backup is deleted, so the copies are not given up
  // until the success is on record.
  engine::Settings::getInstance()->setBoolForKey("UpdateBrandContent", false);
  engine::Settings::getInstance()->flush();
  if (auto* parent = dynamic_cast<DoActionLayer*>(parentLayer)) parent->pauseOff();
  deleteBackUp();
  restartThroughLogoScreen();
}

// The files are put back before the settings are touched, and the parent is resumed before the
// dialog leaves it. The retain and release pair brackets the removal, because
// restartThroughLogoScreen is still called on this object afterwards.
void UpdateBrandVersionDialog::closeClick(engine::Ref*) {
  if (engine::Label* text = message()) text->stopAllActions();
  restoreBackUp();
  declineFailedUpdate();
  // Kept alive until the restart: removing the dialog from its parent may release it.
  retain();
  if (auto* parent = dynamic_cast<DoActionLayer*>(parentLayer)) parent->pauseOff();
  if (parentLayer) parentLayer->removeChild(this, true);
  restartThroughLogoScreen();
  release();
}

// The restored edition stays until the server has something newer than the update that failed.
void UpdateBrandVersionDialog::declineFailedUpdate() {
  auto* settings = engine::Settings::getInstance();
  const std::string failed = settings->getStringForKey(NetConnector::kFailedUpdateTimeKey, "");
  if (failed.empty()) return;
  settings->setStringForKey("UpdateTime", failed);
  settings->setStringForKey(NetConnector::kFailedUpdateTimeKey, "");
  settings->flush();
}

void UpdateBrandVersionDialog::restartThroughLogoScreen() {
  ScreenRegistry::open(ScreenLogo);
}

// Releases the connector and clears both the pointer and the flag, so a repeated exit does not
// release it twice and getConnector returns null from then on.
void UpdateBrandVersionDialog::onExit() {
  if (ownsConnector) {
    connector->release();
    connector = nullptr;
    ownsConnector = false;
  }
  removeAllChildren(true);
  Layer::onExit();
}
