#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItemSprite.h"
#include "shell/SceneParametrs.h"

// One picture item of the carousel (CustomMenu). Besides its pictures and handler it carries its
// carousel order, the two wrap-around limits the strip gives it and, for a level item, its own
// SceneParametrs record and level number. The selected picture is never shown: pressing only
// marks the item, so a drag that starts on an item does not flash it.
//
//   auto* item = CustomMenuItem::getNewItem(normal, selected, &MainMenu::menuCallback, this, visibleWidth);
//   item->setCustomOrder(3);
//   item->setSceneParams(std::make_unique<SceneParametrs>(record));
class CustomMenuItem : public engine::MenuItemSprite {
 public:
  // --- Making -----------------------------------------------------------------------------
  // `width` is kept as the screen width the item was made for (see isScreenCenter).
  static CustomMenuItem* getNewItem(engine::Node* normal, engine::Node* selected, Callback handler,
                                    float width);
  // The same with a member function of `target` as handler.
  template <typename T>
  static CustomMenuItem* getNewItem(engine::Node* normal, engine::Node* selected,
                                    void (T::*handler)(engine::Ref*), T* target, float width) {
    Callback bound;
    if (target && handler) bound = [target, handler](engine::Ref* sender) { (target->*handler)(sender); };
    return getNewItem(normal, selected, std::move(bound), width);
  }
  ~CustomMenuItem() override;

  const char* kindName() const override { return "CustomMenuItem"; }
  // Adds "customOrder" and "levelNumber", and for a level "levelName" and "category" (its record's
  // mainOffset).
  void describe(engine::ValueMap& fields) const override;

  // --- Place in the strip -----------------------------------------------------------------
  // The order from 1; also becomes the node tag (a screen may set another tag afterwards).
  void setCustomOrder(int order);
  int getCustomOrder() const { return customOrder; }
  void setCustomPositionX(float x);
  // The wrap-around references; only their x is used.
  void setDeadZones(const engine::Vec2& left, const engine::Vec2& right);
  const engine::Vec2& getLeftDeadZone() const { return leftDeadZone; }
  const engine::Vec2& getRightDeadZone() const { return rightDeadZone; }
  // Passed the left limit: x <= left reference - content width (unscaled).
  bool isInLeftDeadZone() const;
  // Passed the right limit: x >= right reference + content width.
  bool isInRigthDeadZone() const;
  void SetLeftLast(bool last) { leftLast = last; }
  void SetRightLast(bool last) { rightLast = last; }
  bool IsLeftLast() const { return leftLast; }
  bool IsRightLast() const { return rightLast; }
  // Whether the item stands at half the width it was made for (whole points).
  bool isScreenCenter() const;

  // --- Pressing: the generic item behaviour without swapping pictures ---------------------
  void selected() override;
  void unselected() override;
  void activate() override;

  // --- Level data -------------------------------------------------------------------------
  // The item owns its record; null for items that are not levels.
  void setSceneParams(std::unique_ptr<SceneParametrs> record) { sceneParams = std::move(record); }
  SceneParametrs* getSceneParams() const { return sceneParams.get(); }
  void setLevelNumber(int number) { levelNumber = number; }
  int getLevelNumber() const { return levelNumber; }

  // --- Free texts (copies of what they are given) -----------------------------------------
  const std::string& getKey() const { return key; }
  void setKey(std::string text) { key = std::move(text); }
  const std::string& getPlistFileName() const { return plistFileName; }
  void setPlistFileName(std::string text) { plistFileName = std::move(text); }
  const std::string& getBackgroundFileName() const { return backgroundFileName; }
  void setBackgroundFileName(std::string text) { backgroundFileName = std::move(text); }
  const std::string& getBackgroundPuzzleFileName() const { return backgroundPuzzleFileName; }
  void setBackgroundPuzzleFileName(std::string text) { backgroundPuzzleFileName = std::move(text); }
  const std::string& getBackgroundPuzzleFileName2() const { return backgroundPuzzleFileName2; }
  void setBackgroundPuzzleFileName2(std::string text) { backgroundPuzzleFileName2 = std::move(text); }
  const std::string& getCategoryFileName() const { return categoryFileName; }
  void setCategoryFileName(std::string text) { categoryFileName = std::move(text); }
  const std::string& getLevelName() const { return levelName; }
  void setLevelName(std::string text) { levelName = std::move(text); }
  const std::string& getGroupName() const { return groupName; }
  void setGroupName(std::string text) { groupName = std::move(text); }

 protected:
  CustomMenuItem() = default;

 private:
  int customOrder = 0;
  float itemScreenWidth = 0;
  engine::Vec2 rightDeadZone;
  engine::Vec2 leftDeadZone;
  bool leftLast = false;
  bool rightLast = false;
  std::string key;
  std::string plistFileName;
  std::string backgroundFileName;
  std::string backgroundPuzzleFileName;
  std::string backgroundPuzzleFileName2;
  std::string categoryFileName;
  std::string levelName;
  std::string groupName;
  std::unique_ptr<SceneParametrs> sceneParams;
  int levelNumber = 0;
};
