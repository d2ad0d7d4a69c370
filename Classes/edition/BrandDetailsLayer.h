#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/LayerColor.h"
#include "shell/DoActionLayer.h"
#include "shell/SceneName.h"

namespace engine {
class Layer;
class Node;
class Ref;
class RenderTexture;
class ScrollView;
class Sprite;
enum class ControlEvent : unsigned;
}  // namespace engine
class SolveEquationWindow;

// A full-screen panel over the main menu or the play screen showing the stored edition in one
// scrolling column, from the top: logo with the name, wish, signature, child photos, free text, web
// site, phone numbers, address and advertising text. The first phone number and the web site are
// buttons behind the parents' gate: only a right answer lets the host dial or open the page.
//
//   if (auto* panel = BrandDetailsLayer::getSLayer(this, SceneNameHelloWorld)) addChild(panel, 100, 1250);
class BrandDetailsLayer : public engine::LayerColor, public DoActionLayer {
 public:
  // Tags inside the panel.
  static constexpr int kTagBackMenu = 50;
  static constexpr int kTagBackButton = 1;
  static constexpr int kTagScroll = 4;
  static constexpr int kTagWebSite = 5;
  static constexpr int kTagGate = 500;
  // Gate action tags.
  static constexpr int kActionWebSite = 1;
  static constexpr int kActionPhone = 11;
  static constexpr std::size_t kShownWebSiteBytes = 35;
  static constexpr const char* kFont = "Helvetica";

  static BrandDetailsLayer* getSLayer(engine::Layer* parent, SceneName sceneName);
  ~BrandDetailsLayer() override;
  const char* kindName() const override { return "BrandDetailsLayer"; }

  // --- Buttons ----------------------------------------------------------------------------
  void menuSCallback(engine::Ref* sender);
  void callPhone(engine::Ref* sender, engine::ControlEvent event);
  void goTowebSite(engine::Ref* sender, engine::ControlEvent event);

  // --- Driven by the gate -----------------------------------------------------------------
  void doAction(bool verdict, int actionTag) override;
  void pauseOn() override;
  void pauseOff() override;

  // --- The screen under the panel ---------------------------------------------------------
  void pauseOnParent();
  void pauseOffParent();
  void hideLayer();
  void showLayer();

  // An outline of `sprite` drawn into a new render texture, 24 copies around it.
  static engine::RenderTexture* createStroke(engine::Sprite* sprite, int width, engine::Color3B colour,
                                             std::uint8_t opacity);
  // The web address as shown: at most kShownWebSiteBytes bytes, cut before a character that would
  // not fit whole, and "..." when cut.
  static std::string shownWebSite(const std::string& address);
  // The name's text size on a screen of visible height `visibleHeight`: smaller for longer names.
  static float nameFontSize(const std::string& name, float visibleHeight);

  void onEntryFinished() override;
  void onExit() override;

  SolveEquationWindow* getGate() const { return gateWindow; }
  engine::ScrollView* getScroll() const { return contentScroll; }
  const std::string& getPhoneNumber() const { return phoneNumber; }
  const std::string& getWebSiteUrl() const { return webSiteUrl; }

 protected:
  BrandDetailsLayer(engine::Layer* parent, SceneName sceneName) : sceneName(sceneName), parentLayer(parent) {}
  bool init() override;

 private:
  void addBackground();
  void addBackButton();
  void buildColumn();
  // Places `element` on top of the column and grows the column by its height and `gap`.
  void addElement(engine::Node* element, float gap = 20);
  void addText(const std::string& text, float size, engine::Color3B colour, float gap = 20);
  void addPhoneButton(const std::string& number);
  void addWebSiteButton(const std::string& address);
  void addChildPhotos(bool& anyPhoto);
  void addLogoRow(const std::string& name);
  void setScrollPaused(bool paused);
  // The screen under the panel, through its pause operations; null when `sceneName` names none.
  DoActionLayer* coveredScreen() const;

  SolveEquationWindow* gateWindow = nullptr;
  std::string webSiteUrl;
  std::string phoneNumber;
  engine::ScrollView* contentScroll = nullptr;
  engine::Sprite* background = nullptr;
  SceneName sceneName;
  engine::Layer* parentLayer;  // not owned
  float columnHeight = 0;
};
