#include "edition/BrandDetailsLayer.h"

#include <algorithm>
#include <cmath>

#include "edition/BrandSpriteController.h"
#include "edition/EditionStore.h"
#include "engine/base/Log.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"
#include "engine/stage/Director.h"
#include "shell/CMenuButton.h"
#include "shell/MusicPlistParser.h"
#include "shell/NativeInterface.h"
#include "shell/SolveEquationWindow.h"

namespace {

constexpr const char* kTag = "BrandDetailsLayer";
constexpr const char* kBackground = "hd/BG_for_Brand.jpg";
constexpr const char* kSubstrate = "substrate.png";
const engine::Color3B kDarkText(27, 22, 43);
const engine::Color3B kLinkText(57, 78, 113);
const engine::Color3B kWishText(164, 0, 93);
const engine::Color3B kWhite(255, 255, 255);
// Centre of the logo, measured from the left edge of the substrate picture.
constexpr float kLogoX = 169;
constexpr float kPhotoWidth = 600;
// The scroll content's children that pause with the panel (only the web-site button exists).
constexpr int kPausedContentTags[] = {5, 6, 7, 8, 9};

float visibleHeight() {
  return engine::Director::getInstance()->getVisibleSize().height;
}

// True for the second and later bytes of a UTF-8 character, which have the form 10xxxxxx. For the
// pair D0 96, D0 gives C0 and is a start, while 96 gives 80 and is a continuation.
bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

BrandDetailsLayer* BrandDetailsLayer::getSLayer(engine::Layer* parent, SceneName sceneName) {
  auto* panel = new BrandDetailsLayer(parent, sceneName);
  return finishCreate(panel, panel->init());
}

BrandDetailsLayer::~BrandDetailsLayer() {
  engine::log(kTag, "BrandDetailsLayer ~BrandDetailsLayer()");
}

bool BrandDetailsLayer::init() {
  if (!initWithColor(engine::Color4B(71, 75, 73, 15))) return false;
  addBackground();
  addBackButton();
  // Without a stored edition there is no column, so contentScroll stays null and the panel shows
  // only the background and the back button.
  if (EditionStore::contentExists()) buildColumn();
  gateWindow = SolveEquationWindow::create(this, 0);
  if (gateWindow) {
    // The gate gets the highest z-order, 500, above the back menu at 100 and the column at 0, so
    // it covers both when shown. It stays hidden until a button opens it.
    addChild(gateWindow, kTagGate, kTagGate);
    gateWindow->setVisible(false);
  }
  return true;
}

void BrandDetailsLayer::addBackground() {
  background = engine::Sprite::create(kBackground);
  if (!background) return;
  const engine::Size panel = getContentSize();
  const engine::Size picture = background->getContentSize();
  if (picture.width > 0 && picture.height > 0) {
    // The larger ratio makes the picture cover the panel without distortion. A 500x500 picture on
    // a 1000x500 panel gets max(2, 1) = 2 and becomes 1000x1000; as it is anchored at the lower
    // left, the excess runs over the top.
    background->setScale(std::max(panel.width / picture.width, panel.height / picture.height));
  }
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);
  addChild(background);
}

void BrandDetailsLayer::addBackButton() {
  CMenuButton* back =
      CMenuButton::getNewMenuButton(kTagBackButton, ButtonLeft, MusicPlistParser::getTrackName("btn"), this,
                                    &BrandDetailsLayer::menuSCallback, false);
  if (!back) {
    engine::log(kTag, "no back button");
    return;
  }
  back->setTag(kTagBackButton);
  const engine::Size size = back->getContentSize();
  back->setAnchorPoint({0, 0});
  // Leaves a quarter of the button's height free above it: with a panel 600 high and a button 80
  // high, the lower edge is at 500 and the upper one at 580.
  back->setPosition(size.width / 4, getContentSize().height - 1.25f * size.height);
  engine::Menu* menu = engine::Menu::create(back);
  menu->setPosition(0, 0);
  addChild(menu, 100, kTagBackMenu);
}

// --- The column -----------------------------------------------------------------------------------

// From the bottom up; every text that is "" is left out.
void BrandDetailsLayer::buildColumn() {
  // Read once, so that all texts come from the same content; the photos and the logo are looked up
  // separately through BrandSpriteController.
  const engine::ValueMap content = EditionStore::readContent();
  auto text = [&](const char* key) { return EditionStore::text(content, key); };
  const engine::Size panel = getContentSize();
  const float v = visibleHeight();
  contentScroll = engine::ScrollView::create(panel);
  contentScroll->setPosition(0, 0);
  contentScroll->setDirection(engine::ScrollView::Direction::Vertical);
  // The width must be set before the first element, because addElement and the text boxes take it
  // from here. The height starts at 0 and grows with each element.
  contentScroll->setContentSize(engine::Size(panel.width, 0));
  columnHeight = 0;

  addText(text("Ads"), v / 20, kDarkText);
  addText(text("Address"), v / 20, kDarkText);
  addText(text("Phone3"), v / 20, kDarkText);
  addText(text("Phone2"), v / 20, kDarkText);
  addPhoneButton(text("Phone1"));
  addWebSiteButton(text("Website"));
  addText(text("Text"), v / 20, kDarkText, 40);
  bool anyPhoto = false;
  addChildPhotos(anyPhoto);
  // The signature and the wish go with the child photos. Being added after them, they stand above
  // them on the screen.
  if (anyPhoto) {
    addText(text("Sign"), v / 20, kLinkText);
    addText(text("YourWish"), v / 10, kWishText, 40);
  }
  addLogoRow(text("NameChilcare"));

  // Starts the view at the top of the column, so it has to follow the last addElement. A view of
  // 800 over a column of 2000 gives an offset of -1200; a column of 500 gives +300, which lifts it
  // to the upper edge.
  contentScroll->setContentOffset(engine::Vec2(0, contentScroll->getViewSize().height - columnHeight), false);
  addChild(contentScroll, 0, kTagScroll);
}

void BrandDetailsLayer::addElement(engine::Node* element, float gap) {
  const float width = contentScroll->getContentSize().width;
  const engine::Size size = element->getContentSize();
  element->setAnchorPoint({0, 0});
  // The fixed 20 below and the growth by height plus gap make `gap` the free space up to the next
  // element. From 0, an element 100 high with gap 40 covers 20 to 120, the column becomes 140 and
  // the next one starts at 160. Sizes are multiplied by the scale, so set the scale before calling
  // this.
  element->setPosition(width / 2 - size.width * element->getScaleX() / 2, columnHeight + 20);
  contentScroll->addChild(element);
  columnHeight += size.height * element->getScaleY() + gap;
  contentScroll->setContentSize(engine::Size(width, columnHeight));
}

void BrandDetailsLayer::addText(const std::string& text, float size, engine::Color3B colour, float gap) {
  if (text.empty()) return;
  // Two thirds of the column's width: 600 of 900.
  const float box = contentScroll->getContentSize().width / 1.5f;
  engine::Label* label =
      engine::Label::create(text, kFont, size, engine::Size(box, 0), engine::TextHAlignment::Center,
                            engine::TextVAlignment::Center);
  if (!label) return;
  label->setColor(colour);
  addElement(label, gap);
}

void BrandDetailsLayer::addPhoneButton(const std::string& number) {
  // Kept before any early return, since doAction dials this member and not the button's text.
  phoneNumber = number;
  if (number.empty()) return;
  const float box = contentScroll->getContentSize().width / 1.5f;
  engine::Label* label =
      engine::Label::create(number, kFont, visibleHeight() / 20, engine::Size(box, 0),
                            engine::TextHAlignment::Center, engine::TextVAlignment::Center);
  if (!label) return;
  label->setColor(kLinkText);
  // An empty background sprite leaves just the label to be seen, so the number looks like a link.
  engine::ControlButton* button = engine::ControlButton::create(label, engine::Scale9Sprite::create());
  // The handler holds a plain pointer to the panel, so the button must not outlive it.
  button->addHandlerForControlEvents(
      [this](engine::Ref* sender, engine::ControlEvent event) { callPhone(sender, event); },
      engine::ControlEvent::TouchUpInside);
  addElement(button);
}

void BrandDetailsLayer::addWebSiteButton(const std::string& address) {
  // The full address is kept for the browser; the label shows only the shortened form.
  webSiteUrl = address;
  if (address.empty()) return;
  engine::Label* label = engine::Label::create(shownWebSite(address), kFont, visibleHeight() / 15);
  if (!label) return;
  label->setColor(kLinkText);
  engine::ControlButton* button = engine::ControlButton::create(label, engine::Scale9Sprite::create());
  button->addHandlerForControlEvents(
      [this](engine::Ref* sender, engine::ControlEvent event) { goTowebSite(sender, event); },
      engine::ControlEvent::TouchUpInside);
  // This tag is in kPausedContentTags, which is how setScrollPaused finds the button.
  button->setTag(kTagWebSite);
  addElement(button);
}

void BrandDetailsLayer::addChildPhotos(bool& anyPhoto) {
  const auto photos = BrandSpriteController::getBrandFilesName(SpriteTypeChild);
  // Decided by the names in the content, before any file is opened: if none of the pictures loads,
  // the signature and the wish still appear.
  anyPhoto = !photos.empty();
  const float scaleFactor = engine::Director::getInstance()->getContentScaleFactor();
  // The map is sorted by name, so the photos stand in name order from the bottom up, not in the
  // order of their records.
  for (const auto& [name, type] : photos) {
    engine::Sprite* photo = engine::Sprite::create(EditionStore::writablePath(name));
    // A width of 0 would make the division below meaningless, so such a picture is skipped like
    // one that fails to load.
    if (!photo || photo->getContentSize().width <= 0) continue;
    // Brings photos of any size to one width and keeps their proportions. With a scale factor of
    // 1, a picture 300 wide is scaled by 2 and one 1200 wide by 0.5.
    photo->setScale(scaleFactor * kPhotoWidth / photo->getContentSize().width);
    addElement(photo, 30);
  }
}

void BrandDetailsLayer::addLogoRow(const std::string& name) {
  // The empty default means null when there is no logo, and then the whole row is left out, the
  // name included.
  engine::Sprite* logo = BrandSpriteController::getBrandFileName("", SpriteTypeLogo);
  if (!logo) return;
  engine::Sprite* substrate = engine::Sprite::create(kSubstrate);
  if (!substrate) return;
  const engine::Size row = substrate->getContentSize();
  logo->setPosition(kLogoX, row.height / 2);
  substrate->addChild(logo);
  if (!name.empty()) {
    const float logoWidth = logo->getContentSize().width * logo->getScaleX();
    // Never negative: a wide logo leaves the name a box of no width rather than a broken one.
    const float box = std::max(0.f, row.width - kLogoX - logoWidth / 2 - 60);
    engine::Label* label =
        engine::Label::create(name, kFont, nameFontSize(name, visibleHeight()), engine::Size(box, 0),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (label) {
      label->setColor(kWhite);
      // The name starts 40 to the right of the logo, and the 60 taken off the box leaves 20 at the
      // row's end. In a row of 900 with a logo 200 wide, the box is 571 and spans 309 to 880.
      label->setPosition(kLogoX + logoWidth / 2 + label->getContentSize().width / 2 + 40, row.height / 2);
      substrate->addChild(label);
    }
  }
  addElement(substrate, 40);
}

// The length is in bytes, not letters: a name of 35 Cyrillic letters takes 70 bytes in UTF-8 and
// already gets the third size. The limits are exclusive, so 60 bytes still get the largest. A
// height of 600 gives 40, 30, 24 or 20.
float BrandDetailsLayer::nameFontSize(const std::string& name, float visibleHeight) {
  if (name.size() > 100) return visibleHeight / 30;
  if (name.size() > 80) return visibleHeight / 25;
  if (name.size() > 60) return visibleHeight / 20;
  return visibleHeight / 15;
}

std::string BrandDetailsLayer::shownWebSite(const std::string& address) {
  if (address.size() <= kShownWebSiteBytes) return address;
  // The early return guarantees more than 35 bytes, so address[cut] exists. If a two-byte
  // character occupies bytes 34 and 35, address[35] is a continuation byte and cut moves back to
  // 34, leaving out the whole character.
  std::size_t cut = kShownWebSiteBytes;
  while (cut > 0 && isContinuationByte(address[cut])) --cut;  // address[cut] starts the first left out
  return address.substr(0, cut) + "...";
}

// --- Buttons and the gate -------------------------------------------------------------------------

void BrandDetailsLayer::menuSCallback(engine::Ref*) {
  // The screen beneath must be resumed first: removal may destroy this panel, so no member may be
  // used after it.
  pauseOffParent();
  removeFromParent(true);
}

void BrandDetailsLayer::callPhone(engine::Ref*, engine::ControlEvent) {
  if (!gateWindow) return;
  // The tag comes back as doAction's actionTag and tells the two buttons apart. The same gate
  // window serves both and is initialised again at each opening.
  gateWindow->setActionTag(kActionPhone);
  gateWindow->init();
  gateWindow->setVisible(true);
}

void BrandDetailsLayer::goTowebSite(engine::Ref*, engine::ControlEvent) {
  if (!gateWindow) return;
  gateWindow->setActionTag(kActionWebSite);
  gateWindow->init();
  gateWindow->setVisible(true);
}

// A wrong answer does nothing, and neither does a right one with an unknown tag.
void BrandDetailsLayer::doAction(bool verdict, int actionTag) {
  if (!verdict) return;
  if (actionTag == kActionPhone) NativeInterface::callPhone(phoneNumber);
  if (actionTag == kActionWebSite) NativeInterface::callBrowser(webSiteUrl);
}

// Pauses the parts one by one instead of the whole panel, so the gate, which is also a child, is
// left out and can still be used. Both the menu and the column may be absent.
void BrandDetailsLayer::setScrollPaused(bool paused) {
  if (engine::Node* menu = getChildByTag(kTagBackMenu)) paused ? menu->pause() : menu->resume();
  if (!contentScroll) return;
  contentScroll->setTouchEnabled(!paused);
  for (int tag : kPausedContentTags) {
    engine::Node* child = contentScroll->getContainer()->getChildByTag(tag);
    if (child) paused ? child->pause() : child->resume();
  }
}

void BrandDetailsLayer::pauseOn() {
  setScrollPaused(true);
}

void BrandDetailsLayer::pauseOff() {
  setScrollPaused(false);
}

// --- The screen under the panel -------------------------------------------------------------------

// Every screen the panel can cover offers its pause operations as a DoActionLayer; `sceneName`
// only says which screen it is, and a name of none of them reaches nothing.
DoActionLayer* BrandDetailsLayer::coveredScreen() const {
  switch (sceneName) {
    case SceneNameHelloWorld:
    case SceneNamePuzzleStartLayer:
    case SceneNamePuzzleScene:
      return dynamic_cast<DoActionLayer*>(parentLayer);
    default:
      return nullptr;
  }
}

void BrandDetailsLayer::pauseOnParent() {
  if (DoActionLayer* screen = coveredScreen()) screen->pauseOn();
}

void BrandDetailsLayer::pauseOffParent() {
  if (DoActionLayer* screen = coveredScreen()) screen->pauseOff();
}

// Unlike the back button, this keeps the panel in the tree, so showLayer can bring it back with
// its column intact.
void BrandDetailsLayer::hideLayer() {
  pauseOffParent();
  setVisible(false);
}

void BrandDetailsLayer::showLayer() {
  pauseOnParent();
  setVisible(true);
}

// Draws the sprite itself at 24 points of a circle of radius `width`, changing its position,
// colour, opacity, visibility and blending for the time of drawing and restoring them afterwards.
// The texture is larger by `width` on each side, so no shifted copy is cut off.
engine::RenderTexture* BrandDetailsLayer::createStroke(engine::Sprite* sprite, int width,
                                                       engine::Color3B colour, std::uint8_t opacity) {
  if (!sprite) return nullptr;
  const engine::Size texture = sprite->getContentSize();
  engine::RenderTexture* stroke = engine::RenderTexture::create(static_cast<int>(texture.width) + 2 * width,
                                                                static_cast<int>(texture.height) + 2 * width);
  if (!stroke) return nullptr;
  const engine::Vec2 position = sprite->getPosition();
  const engine::Color3B oldColour = sprite->getColor();
  const std::uint8_t oldOpacity = sprite->getOpacity();
  const bool oldVisible = sprite->isVisible();
  const engine::BlendFunc oldBlend = sprite->getBlendFunc();
  sprite->setBlendFunc(engine::BlendFunc::kAdditive);  // source alpha, one
  sprite->setColor(colour);
  sprite->setOpacity(opacity);
  sprite->setVisible(true);
  const engine::Vec2 anchor = sprite->getAnchorPoint();
  stroke->begin();
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const float a = static_cast<float>(degrees) * 3.14159265f / 180;
    // Works from the anchor so that the picture stays inside the margin. For a 100x50 sprite
    // anchored at its centre and width 4, the middle is (54, 29); 0 degrees gives (54, 33) and 90
    // degrees (58, 29).
    sprite->setPosition(texture.width * anchor.x + width + std::sin(a) * width,
                        texture.height * anchor.y + width + std::cos(a) * width);
    stroke->drawNode(sprite);
  }
  stroke->end();
  sprite->setPosition(position);
  sprite->setColor(oldColour);
  sprite->setOpacity(oldOpacity);
  sprite->setVisible(oldVisible);
  sprite->setBlendFunc(oldBlend);
  if (stroke->getTexture()) stroke->getTexture()->setAntiAliased(true);
  stroke->setPosition(position + engine::Vec2(texture.width / 2, texture.height / 2));
  return stroke;
}

// --- Stage ----------------------------------------------------------------------------------------

void BrandDetailsLayer::onEntryFinished() {
  LayerColor::onEntryFinished();
  NativeInterface::HideAdvertisement();
  // Done here and not in init, so a panel that is created but not put on stage leaves the screen
  // beneath running.
  pauseOnParent();
}

void BrandDetailsLayer::onExit() {
  engine::log(kTag, "BrandDetailsLayer ~onExit()");
  unscheduleAllCallbacks();
  removeAllChildren(true);
  // The children are gone, so the pointers are cleared; callPhone, goTowebSite and setScrollPaused
  // test them for null. Nothing here builds the children again on a later entry.
  gateWindow = nullptr;
  contentScroll = nullptr;
  background = nullptr;
  LayerColor::onExit();
}
