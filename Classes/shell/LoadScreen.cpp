#include "shell/LoadScreen.h"

#include <algorithm>
#include <optional>

#include "edition/BrandSpriteController.h"
#include "edition/NetConnector.h"
#include "edition/UpdateBrandVersionDialog.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/stage/Director.h"
#include "shell/AdDownloader.h"
#include "shell/ChartBoostHelper.h"
#include "shell/LoadingLabel.h"
#include "shell/SceneParametrs.h"
#include "shell/ScreenRegistry.h"

namespace {

constexpr const char* kTag = "LoadScreen";
constexpr const char* kEditionFile = "BrandVersionInfo.plist";
constexpr const char* kEditionBackup = "BrandVersionInfo.plist.backUp";
constexpr const char* kDefaultLogo = "Default.jpg";
constexpr const char* kBrandBackdrop = "DefaultBrand.jpg";
constexpr const char* kDecodeAheadKey = "decodeAhead";
// Must name exactly kMenuTextureCount files, because logoCallBack waits for that many answers. A
// surplus name does not compile, while a missing one leaves a null entry.
constexpr const char* kTextures[LoadScreen::kMenuTextureCount] = {"bg_menu.jpg", "menu_texture1.png",
                                                                  "menu_texture2.png"};
const engine::Color3B kLabelColour(48, 169, 182);

engine::Settings& settings() {
  return *engine::Settings::getInstance();
}

// Builds a full path in the writable folder, so a bundled file of the same name does not count.
bool writableFileExists(const char* name) {
  auto* files = engine::FileUtils::getInstance();
  return files->isFileExist(files->getWritablePath() + name);
}

engine::Vec2 visibleCentre() {
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  return director->getVisibleOrigin() + engine::Vec2(visible.width / 2, visible.height / 2);
}

}  // namespace

// --- Making -----------------------------------------------------------------------------------

LoadScreen* LoadScreen::create(SceneEnum kind) {
  auto* screen = new LoadScreen();
  return finishCreate(screen, screen->initWithKind(kind));
}

LoadScreen* LoadScreen::create(SceneEnum kind, int offset) {
  LoadScreen* screen = create(kind);
  // Set after creation, because initWithKind resets the offset to 0.
  if (screen) screen->menuOffset = offset;
  return screen;
}

LoadScreen* LoadScreen::create() {
  auto* screen = new LoadScreen();
  return finishCreate(screen, screen->init());
}

LoadScreen::~LoadScreen() {
  // Covers a screen destroyed while it still owns the connector; onExit clears ownsConnector, so
  // the reference is not released twice.
  if (ownsConnector) connector->release();
}

bool LoadScreen::initWithKind(SceneEnum kind) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
  menuOffset = 0;
  sceneKind = kind;
  connector = nullptr;
  ownsConnector = false;
  loadedTextureCount = 0;
  expectedTextureCount = kMenuTextureCount;
  addSplash();
  addLabels();
  return true;
}

// Adds neither splash nor corner labels, but onEntryFinished starts the same jobs for this variant
// too, and the menu gets offset 0.
bool LoadScreen::init() {
  if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
  if (engine::Label* loading = LoadingLabel::create()) addChild(loading, 1, kTagLogo);
  return true;
}

void LoadScreen::addSplash() {
  engine::Sprite* logo = BrandSpriteController::getBrandFileName(kDefaultLogo, SpriteTypeLogo);
  if (!logo) return;
  // The tag tells an edition logo from the default picture. Only the edition logo gets a backdrop,
  // placed behind it at z-order 0, and is scaled; a backdrop that cannot be created is left out.
  if (logo->getTag() == BrandSpriteController::kBrandSpriteTag) {
    if (engine::Sprite* backdrop = engine::Sprite::create(kBrandBackdrop)) {
      backdrop->setPosition(visibleCentre());
      addChild(backdrop, 0, kTagBrandBackdrop);
    }
    logo->setScale(
        editionLogoScale(logo->getContentSize(), engine::Director::getInstance()->getVisibleSize()));
  }
  logo->setPosition(visibleCentre());
  addChild(logo, 1, kTagLogo);
}

// In a window of 852 x 640 the labels stand at x = 213 and x = 639, in a font size of about 21.
// Each is raised by its own height, so taller text stands higher.
void LoadScreen::addLabels() {
  const engine::Size window = engine::Director::getInstance()->getWinSize();
  const struct {
    std::string text;
    float x;
  } labels[] = {
      {kMakerWebAddress, window.width / 4},
      {settings().getStringForKey("app_version", ""), 3 * window.width / 4},
  };
  for (const auto& [text, x] : labels) {
    engine::Label* label = engine::Label::create(text, kFont, window.height / 30);
    if (!label) continue;
    label->setColor(kLabelColour);
    label->setPosition(engine::Vec2(x, label->getContentSize().height));
    addChild(label, 1);
  }
}

float LoadScreen::editionLogoScale(const engine::Size& logo, const engine::Size& visible) {
  const float sx = logo.width > visible.width ? visible.width / logo.width : 1.f;
  // The height factor allows for an extra quarter of the logo's height. For a logo of 1000 x 800
  // in 852 x 640, sx is 0.852 and sy is 640 / 1000 = 0.64, so the result is 0.852. At 1000 x 600
  // sy stays 1, and so does the result.
  const float sy = logo.height > visible.height ? visible.height / (logo.height + logo.height / 4) : 1.f;
  return std::max(sx, sy);
}

// --- Start-up jobs ----------------------------------------------------------------------------

void LoadScreen::onEntryFinished() {
  LayerColor::onEntryFinished();
  loadStartScene();
}

void LoadScreen::loadStartScene() {
  logoTimeElapsed = false;
  scheduleOnce([this](float dt) { logoTimer(dt); }, "logoTimer", kLogoSeconds);
  loadedTextureCount = 0;
  // Starts as done so that a start without a stored edition file does not wait; startUpdateCheck
  // lowers it again when there is something to check.
  updateDone = true;
  // Entering the stage again without an exit in between would otherwise leak the earlier
  // connector.
  if (ownsConnector) connector->release();
  connector = new NetConnector();
  ownsConnector = true;
  AdDownloader::getInstance()->downloadCustomAd();
  if (writableFileExists(kEditionFile)) startUpdateCheck();
  texturesLoaded = false;
  loadMenuTextures();
}

void LoadScreen::startUpdateCheck() {
  connector->silentMode = true;
  // Holds the gate shut until checkUpdate or waitForDownload raises the flag again.
  updateDone = false;
  auto* files = engine::FileUtils::getInstance();
  engine::ValueMap content = files->getValueMapFromFile(files->getWritablePath() + kEditionFile);
  const std::string brandKey = content.at("ResponseBrandKey").asString();
  connector->checkUpdate(settings().getStringForKey("UpdateTime", ""), brandKey);
  schedule([this](float dt) { checkUpdate(dt); }, "checkUpdate", kPollSeconds);
}

void LoadScreen::loadMenuTextures() {
  auto* textures = engine::TextureCache::getInstance();
  // Emptied before the requests below, so that clearing cannot throw out the pictures they ask
  // for.
  textures->removeAllTextures();
  for (const char* file : kTextures) {
    // Each answer keeps the screen alive until it has been counted.
    engine::RefPtr<LoadScreen> self(this);
    textures->addImageAsync(file, [self](engine::Texture2D* texture) { self->logoCallBack(texture); });
  }
  // The rest of what the main menu shows is decoded meanwhile too, asked for in the first frame:
  // the logo's first frame needs none of it, so it is not kept waiting.
  scheduleOnce([](float) { decodeMenuPicturesAhead(); }, kDecodeAheadKey, 0);
}

// Asks the loader thread for every other picture of the main menu; nothing waits for them.
void LoadScreen::decodeMenuPicturesAhead() {
  auto* textures = engine::TextureCache::getInstance();
  for (const std::string& file : ScreenRegistry::pictureFiles(ScreenMainMenu)) {
    if (std::find(std::begin(kTextures), std::end(kTextures), file) == std::end(kTextures))
      textures->addImageAsync(file, [](engine::Texture2D*) {});
  }
}

void LoadScreen::logoTimer(float) {
  logoTimeElapsed = true;
  unschedule("logoTimer");
  testGate();
}

// Failed loads count as well, so a missing picture cannot hold up the menu. The equality test lets
// just the third answer set the flag and try the gate.
void LoadScreen::logoCallBack(engine::Texture2D*) {
  ++loadedTextureCount;
  if (loadedTextureCount != expectedTextureCount) return;
  texturesLoaded = true;
  testGate();
}

// Runs every half second until the connector has its answer, then stops itself. With no newer
// content, or with the content file gone, the update job ends here; otherwise a download starts
// and waitForDownload takes over the polling.
void LoadScreen::checkUpdate(float) {
  if (!connector || !connector->updateChecked) return;
  unschedule("checkUpdate");
  if (!connector->updateAvailable) {
    updateDone = true;
    settings().setBoolForKey("UpdateBrandContentFailed", false);
    settings().flush();
    testGate();
    return;
  }
  if (!writableFileExists(kEditionFile)) {
    // Nothing to bring up to date any more: the start-up must still reach the main menu.
    engine::warn(kTag, "newer edition content reported, but the content file is gone");
    updateDone = true;
    testGate();
    return;
  }
  // An existing backup is kept rather than overwritten. Since waitForDownload deletes it only
  // after a success, the copy made before a failed download survives later attempts.
  if (!writableFileExists(kEditionBackup)) createBackUp();
  connector->downLoadUpdate();
  schedule([this](float dt) { waitForDownload(dt); }, "waitForDownload", kPollSeconds);
}

void LoadScreen::waitForDownload(float) {
  if (!connector || !connector->downloadFinished) return;
  unschedule("waitForDownload");
  if (connector->downloadSucceeded) {
    settings().setBoolForKey("UpdateBrandContentFailed", false);
    deleteBackUp();
  } else {
    // A failed download still ends the job: the failure is stored in the settings and the menu
    // opens all the same.
    settings().setBoolForKey("UpdateBrandContentFailed", true);
  }
  settings().flush();
  updateDone = true;
  testGate();
}

void LoadScreen::createBackUp() {
  UpdateBrandVersionDialog::createBackUp();
}

void LoadScreen::deleteBackUp() {
  UpdateBrandVersionDialog::deleteBackUp();
}

void LoadScreen::loadScene(SceneEnum) {}

void LoadScreen::loadCashForGameScene() {}

// --- The hand-over ----------------------------------------------------------------------------

void LoadScreen::testGate() {
  // A late answer after the screen has left the stage opens nothing.
  if (handedOver || !isRunning()) return;
  // Safe to ask at any time: until the last of the three flags is set, nothing happens.
  if (logoTimeElapsed && texturesLoaded && updateDone) startHelloWord();
}

void LoadScreen::startHelloWord() {
  handedOver = true;
  if (settings().getBoolForKey("isFirstStart", true)) {
    settings().setBoolForKey("showfullScreenAd", false);
    settings().setBoolForKey("isFirstStart", false);
    settings().flush();
  } else {
    if (settings().getBoolForKey("showAdvertisement", true)) ChartBoostHelper::showMoreGamesAds();
    settings().setBoolForKey("showfullScreenAd", false);
  }
  // Only an offset needs a record to carry it: the usual start opens the menu at its first category.
  std::optional<SceneParametrs> record;
  if (menuOffset != 0) {
    record.emplace();
    record->mainOffset = menuOffset;
  }
  ScreenRegistry::open(ScreenMainMenu, record ? &*record : nullptr);
}

void LoadScreen::onExit() {
  if (ownsConnector) {
    connector->release();
    // The null pointer makes a poll that still fires return at once instead of using the released
    // connector.
    connector = nullptr;
    ownsConnector = false;
  }
  LayerColor::onExit();
}
