/*
 * Checks how menu items react to being selected, enabled and activated. A sprite item shows one of
 * its pictures, a toggle shows one of its sub-items and moves on when activated, and a label item
 * changes its scale and colour. Tests call selected, unselected and activate directly, as no menu
 * or touch is involved, then look at visibility, parents and sizes. The image item at the end
 * builds its pictures from files and must work with one missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "support/EngineTest.h"
#include "support/TemporaryFolder.h"

using namespace engine;

namespace {

using MenuItemTest = testsupport::EngineTest;

// A bare node with a size is enough, because the item's size and the nodes' visibility are what
// the tests look at.
Node* picture(float width, float height) {
  Node* node = Node::create();
  node->setContentSize(Size(width, height));
  return node;
}

TEST_F(MenuItemTest, ASpriteItemShowsThePictureOfItsState) {
  Node* normal = picture(80, 60);
  Node* selected = picture(80, 60);
  Node* disabled = picture(80, 60);
  MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
  EXPECT_EQ(item->getContentSize(), Size(80, 60));
  EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // The item sets its pictures' anchors to the lower left corner, while its own stays in the
  // middle.
  EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
  struct Case {
    const char* name;
    bool enabled;
    bool selected;
    Node* shown;
  } cases[] = {
      {"normal", true, false, normal},
      {"selected", true, true, selected},
      {"disabled", false, false, disabled},
      {"disabled while selected", false, true, disabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->setEnabled(c.enabled);
    c.selected ? item->selected() : item->unselected();
    // Exactly one picture may be visible in each state; the other two must be hidden, not merely
    // covered.
    for (Node* image : {normal, selected, disabled}) EXPECT_EQ(image->isVisible(), image == c.shown);
  }
}

TEST_F(MenuItemTest, PicturesCanBeChangedAtRunTimeAndOneNodeMayServeTwice) {
  Node* shared = picture(50, 50);
  MenuItemSprite* item = MenuItemSprite::create(shared, shared);
  // The node has two roles but is added once, as a node can have only one parent.
  EXPECT_EQ(item->getChildrenCount(), 1u);
  item->selected();
  EXPECT_TRUE(shared->isVisible());
  Node* bigger = picture(120, 90);
  item->setNormalImage(bigger);
  EXPECT_EQ(item->getContentSize(), Size(120, 90));
  EXPECT_EQ(shared->getParent(), item);  // still the selected picture
  EXPECT_TRUE(shared->isVisible());
  EXPECT_FALSE(bigger->isVisible());
  item->unselected();
  EXPECT_TRUE(bigger->isVisible());
  EXPECT_FALSE(shared->isVisible());
  // This was the shared node's last role, so now it leaves the item; replacing the normal picture
  // above had to keep it.
  item->setSelectedImage(nullptr);
  EXPECT_EQ(shared->getParent(), nullptr);
  item->selected();
  EXPECT_TRUE(bigger->isVisible());  // no selected picture: the normal one stays
}

// An item that keeps the generic selection but skips the picture swap.
class PlainSelectionItem : public MenuItemSprite {
 public:
  static PlainSelectionItem* create(Node* normal, Node* selected) {
    auto* item = new PlainSelectionItem();
    return finishCreate(item, item->initWithImages(normal, selected, nullptr, {}));
  }
  // Calls the base class directly, past MenuItemSprite's override, so the item counts as selected
  // while its pictures stay as they were.
  void selected() override { MenuItem::selected(); }
};

TEST_F(MenuItemTest, ASubclassMaySkipThePictureSwap) {
  Node* normal = picture(10, 10);
  Node* selected = picture(10, 10);
  PlainSelectionItem* item = PlainSelectionItem::create(normal, selected);
  item->selected();
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(selected->isVisible());
}

TEST_F(MenuItemTest, ActivationRunsTheHandlerOnlyWhenEnabled) {
  int calls = 0;
  Ref* sender = nullptr;
  MenuItem* item = MenuItem::create([&](Ref* s) {
    ++calls;
    sender = s;
  });
  item->activate();
  item->setEnabled(false);
  item->activate();
  // Two activations but one call: the one made while disabled does nothing.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, item);
}

TEST_F(MenuItemTest, AToggleFlipsItsStateBeforeTheHandlerRuns) {
  std::vector<std::size_t> seen;
  MenuItemSprite* on = MenuItemSprite::create(picture(40, 40), picture(40, 40));
  MenuItemSprite* off = MenuItemSprite::create(picture(60, 40), picture(60, 40));
  // The sub-items differ in width, 40 against 60, so the toggle's size shows which one it has
  // taken on.
  MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
      [&](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); }, on,
      off);
  EXPECT_EQ(toggle->getSelectedItem(), on);
  EXPECT_EQ(toggle->getContentSize(), Size(40, 40));
  toggle->activate();
  EXPECT_EQ(toggle->getSelectedItem(), off);
  EXPECT_EQ(toggle->getContentSize(), Size(60, 40));
  EXPECT_EQ(off->getParent(), toggle);
  // Only the current sub-item is a child. The toggle has to keep the other alive itself, since the
  // next activation brings it back.
  EXPECT_EQ(on->getParent(), nullptr);
  toggle->activate();
  // The handler reads the index after the flip: the first activation goes from 0 to 1, the second
  // wraps from 1 back to 0.
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 0}));
  toggle->selected();
  // Selection is passed on to the current sub-item, which is the first one again after two flips.
  EXPECT_TRUE(on->isSelected());
  toggle->unselected();
  toggle->setSelectedIndex(1);
  // With two sub-items only 0 and 1 are valid; an index out of range leaves the current one in
  // place.
  toggle->setSelectedIndex(7);  // ignored
  EXPECT_EQ(toggle->getSelectedIndex(), 1u);
  toggle->setEnabled(false);
  toggle->activate();
  EXPECT_EQ(toggle->getSelectedIndex(), 1u);
  // Disabling reaches the sub-item that is not shown as well, so it cannot come back enabled
  // later.
  EXPECT_FALSE(on->isEnabled());
}

TEST_F(MenuItemTest, ALabelItemZoomsWhileSelectedAndGreysWhileDisabled) {
  Label* label = Label::create("Restore", "Helvetica", 30);
  label->setColor(Color3B(255, 255, 0));
  MenuItemLabel* item = MenuItemLabel::create(label);
  EXPECT_EQ(item->getContentSize(), label->getContentSize());
  item->setScale(2);
  item->selected();
  // The zoom multiplies the scale the item had, and unselecting returns to that 2, not to 1.
  EXPECT_FLOAT_EQ(item->getScale(), 2 * MenuItemLabel::kSelectedZoom);
  item->unselected();
  EXPECT_FLOAT_EQ(item->getScale(), 2);
  item->setEnabled(false);
  EXPECT_EQ(label->getColor(), MenuItemLabel::kDisabledColor);
  item->setEnabled(true);
  // The label's own yellow has to be remembered while it is grey; a fixed default colour would
  // fail here.
  EXPECT_EQ(label->getColor(), Color3B(255, 255, 0));
}

}  // namespace

namespace {

TEST_F(MenuItemTest, AnImageItemLoadsItsPicturesAndSurvivesAMissingOne) {
  const testsupport::TemporaryFolder folder;
  const std::string path = folder / "menus_key.png";
  // Four bytes for each of the 40 x 30 pixels, 4800 in all, every one at full value.
  std::vector<std::uint8_t> rgba(40 * 30 * 4, 255);
  ASSERT_TRUE(Image::writePng(path, rgba, 40, 30));
  MenuItemImage* item = MenuItemImage::create(path, "no/such/key_pressed.png");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->getContentSize(), Size(40, 30));
  EXPECT_NE(item->getNormalImage(), nullptr);
  // A picture that fails to load leaves its role empty and is logged; the item is still created.
  EXPECT_EQ(item->getSelectedImage(), nullptr);
  EXPECT_TRUE(LogCapture::contains("key_pressed.png"));
  // With no selected picture to change to, the normal one has to stay visible.
  item->selected();
  EXPECT_TRUE(item->getNormalImage()->isVisible());
}

}  // namespace
