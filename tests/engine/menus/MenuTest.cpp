/*
 * Drives a menu with simulated touches and checks which ones it claims, which item looks pressed
 * and which handler runs. A touch goes to the menu first; if no usable item lies under it, it
 * falls through to a counting listener. The item found at touch down stays the pressed one until
 * the finger lifts, and its handler writes to the journal that the tests read. Several tests
 * change or remove the menu in the middle of a touch, so object lifetime matters as much as hit
 * testing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "support/EngineTest.h"
#include "support/TouchDriver.h"

using namespace engine;

namespace {

// A scene with one menu at (0, 0) holding two 100 x 100 items centred at (200, 200) and (400, 200),
// and a listener below everything that records the touches nobody claimed.
class MenuTest : public testsupport::EngineTest {
 protected:
  // The base fixture must be set up first, since the scene and the listener need its director. The
  // menu is moved to (0, 0) so that item positions equal touch positions.
  void SetUp() override {
    EngineTest::SetUp();
    journal_.clear();
    unclaimed_ = 0;
    scene_ = runScene();
    // A node between scene and menu lets a test hide the menu's parent and not the menu itself.
    holder_ = Node::create();
    scene_->addChild(holder_);
    first_ = makeItem("first", Vec2(200, 200));
    second_ = makeItem("second", Vec2(400, 200));
    menu_ = Menu::create(first_, second_);
    menu_->setPosition(Vec2(0, 0));
    holder_->addChild(menu_);
    auto* fallback = EventListenerTouchOneByOne::create();
    fallback->onTouchBegan = [this](Touch*, Event*) {
      ++unclaimed_;
      // Declining the touch keeps this listener a pure counter.
      return false;
    };
    // Priority 1 places the listener behind the menu, so a claimed touch does not reach it and
    // unclaimed_ stays at 0.
    director().getEventDispatcher()->addEventListenerWithFixedPriority(fallback, 1);
  }

  MenuItem* makeItem(const std::string& name, Vec2 position) {
    // The name is captured by value, because the argument is gone by the time the handler runs.
    MenuItem* item = MenuItem::create([this, name](Ref*) { journal_.add("activate " + name); });
    item->setContentSize(Size(100, 100));
    item->setPosition(position);
    return item;
  }

  // These pointers own nothing: the items live through the menu, and the menu through its parent.
  // A test that removes the menu must not use them after the next frame unless it retained it.
  Scene* scene_ = nullptr;
  Node* holder_ = nullptr;
  Menu* menu_ = nullptr;
  MenuItem* first_ = nullptr;
  MenuItem* second_ = nullptr;
  int unclaimed_ = 0;
  testsupport::Journal journal_;
  testsupport::TouchDriver finger_;
};

TEST_F(MenuTest, ANewMenuSitsAtTheCentreOfTheVisibleArea) {
  Menu* menu = Menu::create();
  const Size visible = director().getVisibleSize();
  EXPECT_EQ(menu->getPosition(), director().getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
  EXPECT_EQ(menu->getContentSize(), director().getWinSize());
}

// Claiming needs the item, the menu and every parent above to be usable at once, so each failing
// case spoils just one of these. The point (250, 150) is a corner of the first item, which covers
// 150 to 250 in both directions, so its border counts as a hit.
TEST_F(MenuTest, ClaimsATouchOnlyWhenAnEnabledVisibleItemOfAnActiveMenuIsUnderIt) {
  struct Case {
    const char* name;
    Vec2 at;
    std::function<void()> arrange;
    bool claimed;
  } cases[] = {
      {"hit", Vec2(200, 200), [] {}, true},
      {"edge of the item", Vec2(250, 150), [] {}, true},
      {"miss", Vec2(300, 300), [] {}, false},
      {"disabled item", Vec2(200, 200), [this] { first_->setEnabled(false); }, false},
      {"invisible item", Vec2(200, 200), [this] { first_->setVisible(false); }, false},
      {"disabled menu", Vec2(200, 200), [this] { menu_->setEnabled(false); }, false},
      {"paused menu", Vec2(200, 200), [this] { menu_->pause(); }, false},
      {"invisible parent", Vec2(200, 200), [this] { holder_->setVisible(false); }, false},
      {"invisible menu", Vec2(200, 200), [this] { menu_->setVisible(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the scene for each case so that one case's changes don't leak into the next. The
    // calls stay balanced, because the framework runs its own SetUp before and TearDown after the
    // test body.
    TearDown();
    SetUp();
    // Runs after SetUp and reads the members through this, so it acts on the items just created.
    c.arrange();
    finger_.down(c.at.x, c.at.y);
    EXPECT_EQ(unclaimed_, c.claimed ? 0 : 1);
    EXPECT_EQ(first_->isSelected(), c.claimed);
    finger_.up(c.at.x, c.at.y);
    EXPECT_EQ(journal_.entries,
              c.claimed ? std::vector<std::string>{"activate first"} : std::vector<std::string>{});
  }
}

TEST_F(MenuTest, TheItemIsSelectedOnlyWhileTheFingerStaysOnIt) {
  finger_.down(200, 200);
  EXPECT_TRUE(first_->isSelected());
  finger_.move(240, 210);
  EXPECT_TRUE(first_->isSelected());
  finger_.move(300, 200);  // between the items
  EXPECT_FALSE(first_->isSelected());
  finger_.move(400, 200);  // on the other item: it is not the pressed one
  // Sliding onto another item does not hand the press over; returning to the first one selects it
  // again.
  EXPECT_FALSE(second_->isSelected());
  finger_.move(210, 190);  // back
  EXPECT_TRUE(first_->isSelected());
  finger_.up(210, 190);
  EXPECT_FALSE(first_->isSelected());
  EXPECT_EQ(journal_.entries, std::vector<std::string>{"activate first"});
}

TEST_F(MenuTest, LiftingOffThePressedItemActivatesNothing) {
  struct Case {
    const char* name;
    Vec2 liftAt;
  } cases[] = {{"lifted between the items", Vec2(300, 200)}, {"lifted on another item", Vec2(400, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal_.clear();
    finger_.down(200, 200);
    finger_.move(c.liftAt.x, c.liftAt.y);
    finger_.up(c.liftAt.x, c.liftAt.y);
    EXPECT_TRUE(journal_.entries.empty());
    EXPECT_FALSE(first_->isSelected());
    EXPECT_FALSE(second_->isSelected());
    // The menu must forget the pressed item even when nothing was activated, or the next case
    // would begin with a stale press.
    EXPECT_EQ(menu_->getPressedItem(), nullptr);
  }
}

TEST_F(MenuTest, ACancelledTouchUnselectsAndActivatesNothing) {
  finger_.down(200, 200);
  finger_.cancel(200, 200);
  EXPECT_FALSE(first_->isSelected());
  EXPECT_TRUE(journal_.entries.empty());
  // A second touch shows that cancelling really ended the first one and left the menu free to
  // claim again.
  finger_.tap(400, 200);
  EXPECT_EQ(journal_.entries, std::vector<std::string>{"activate second"});
}

TEST_F(MenuTest, AnItemDisabledDuringTheTouchIsNotActivated) {
  finger_.down(200, 200);
  first_->setEnabled(false);
  // Whether the item is enabled counts at the moment of lifting, not only when the touch began.
  finger_.up(200, 200);
  EXPECT_TRUE(journal_.entries.empty());
}

TEST_F(MenuTest, AHandlerThatRemovesTheMenuIsSafe) {
  const auto before = Ref::liveObjectCount();
  first_->setCallback([this](Ref* sender) {
    journal_.add("activate");
    // Takes the menu out of the tree while it is still handling this touch, so something other
    // than the parent must keep menu and item alive until the handler returns.
    menu_->removeFromParent();
    // The menu and the item are still alive here.
    EXPECT_EQ(static_cast<MenuItem*>(sender)->getParent(), menu_);
    EXPECT_FALSE(menu_->isRunning());
  });
  finger_.tap(200, 200);
  EXPECT_EQ(journal_.entries, std::vector<std::string>{"activate"});
  EXPECT_EQ(holder_->getChildrenCount(), 0u);
  runFrames(1);
  // The frame lets the delayed releases happen. A count that had not dropped below the one taken
  // before the tap would mean that the menu leaked.
  EXPECT_LT(Ref::liveObjectCount(), before);  // menu and items are gone
  finger_.tap(200, 200);
  // The first tap was claimed, so the only unclaimed touch is this one, at the place where the
  // menu used to be.
  EXPECT_EQ(unclaimed_, 1);
}

TEST_F(MenuTest, AMenuTakenOffStageMidTouchWorksWhenBack) {
  finger_.down(200, 200);
  // Keeps the menu alive while it has no parent; the matching release comes once the tree holds it
  // again.
  menu_->retain();
  menu_->removeFromParent();
  // The finger lifts while the menu is off stage, so the menu has to drop the press by itself when
  // it leaves.
  finger_.up(200, 200);
  EXPECT_FALSE(first_->isSelected());
  holder_->addChild(menu_);
  menu_->release();
  finger_.tap(200, 200);
  EXPECT_EQ(journal_.entries, std::vector<std::string>{"activate first"});
}

TEST_F(MenuTest, ItemsDrawnOnTopWinAndMovedMenusHitTestInWorldSpace) {
  MenuItem* over = makeItem("over", Vec2(230, 200));
  menu_->addChild(over);
  // At x = 240 the first item (150 to 250) and the new one (180 to 280) overlap; the child added
  // later is drawn on top and wins.
  finger_.tap(240, 200);
  EXPECT_EQ(journal_.entries, std::vector<std::string>{"activate over"});
  journal_.clear();
  menu_->setPosition(Vec2(100, 0));
  // With the menu moved by 100, the second item's centre lies at 400 + 100 = 500 in the world.
  finger_.tap(500, 200);
  EXPECT_EQ(journal_.entries, std::vector<std::string>{"activate second"});
}

TEST_F(MenuTest, TheSceneDumpShowsWhetherTheMenuIsEnabled) {
  ValueMap fields;
  menu_->describe(fields);
  EXPECT_TRUE(fields.at("enabled").asBool());
  menu_->setEnabled(false);
  menu_->describe(fields);
  EXPECT_FALSE(fields.at("enabled").asBool());
}

}  // namespace
