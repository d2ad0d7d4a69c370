/*
 * Pins down how a node orders, finds, owns and gives up its children. The tests add tagged
 * children to the fixture's parent through add() and read the resulting order back as a list of
 * tags. Ownership is checked through reference counts and the number of live objects. Those tests
 * drain the autorelease pool first, because a node fresh from create() is still held by the pool.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "support/EngineTest.h"

using engine::Node;
using engine::RefPtr;

namespace {

class NodeChildren : public testsupport::EngineTest {
 protected:
  // Held by a RefPtr so that the parent outlives the pool drains in the tests.
  RefPtr<Node> parent = Node::create();
  // Adds a child with z and tag; returns it.
  Node* add(int z, int tag) {
    Node* child = Node::create();
    parent->addChild(child, z, tag);
    return child;
  }
  std::vector<int> tagsInOrder() const {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
  }
};

TEST_F(NodeChildren, DefaultTagIsMinusOne) {
  EXPECT_EQ(Node::create()->getTag(), -1);
  EXPECT_EQ(Node::kInvalidTag, -1);
}

TEST_F(NodeChildren, AreSortedByZThenByArrival) {
  add(0, 1);
  add(-1, 2);
  add(0, 3);
  add(5, 4);
  add(-1, 5);
  add(0, 6);
  // z decides first and arrival breaks ties: 2 and 5 at z -1, then 1, 3 and 6 at z 0, then 4 at z
  // 5.
  EXPECT_EQ(tagsInOrder(), (std::vector<int>{2, 5, 1, 3, 6, 4}));
}

TEST_F(NodeChildren, FindByTagTakesTheFirstInSortedOrder) {
  Node* late = add(0, 9);
  Node* low = add(-2, 9);
  add(3, 9);
  // All three carry tag 9. The one at z -2 wins although it was added second; once it is gone, z 0
  // comes before z 3.
  EXPECT_EQ(parent->getChildByTag(9), low);
  low->removeFromParent();
  EXPECT_EQ(parent->getChildByTag(9), late);
  EXPECT_EQ(parent->getChildByTag(10), nullptr);
}

TEST_F(NodeChildren, ReorderingRenewsTheArrivalOrder) {
  Node* first = add(0, 1);
  add(0, 2);
  add(1, 3);
  // The z is unchanged, yet the child moves behind its equal: reordering counts as arriving anew.
  parent->reorderChild(first, 0);
  EXPECT_EQ(tagsInOrder(), (std::vector<int>{2, 1, 3}));
  // z 2 now puts it after the child with tag 3 at z 1.
  first->setLocalZOrder(2);
  EXPECT_EQ(tagsInOrder(), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(first->getLocalZOrder(), 2);
}

TEST_F(NodeChildren, FindByName) {
  Node* named = add(0, 1);
  named->setName("pond");
  EXPECT_EQ(parent->getChildByName("pond"), named);
  EXPECT_EQ(parent->getChildByName("lake"), nullptr);
}

TEST_F(NodeChildren, AddChildWithoutZOrTagKeepsTheChildsOwn) {
  Node* child = Node::create();
  child->setTag(4);
  child->setLocalZOrder(-3);
  // This overload must not reset z or tag to defaults, so both are set before the child is added.
  parent->addChild(child);
  EXPECT_EQ(parent->getChildByTag(4), child);
  EXPECT_EQ(child->getLocalZOrder(), -3);
  EXPECT_EQ(child->getParent(), parent.get());
}

TEST_F(NodeChildren, ParentRetainsChildrenAndReleasesThemOnRemoval) {
  Node* child = add(0, 1);
  // Drops the pool's reference, so the count of 1 below is the parent's own and removal frees the
  // child.
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(child->getReferenceCount(), 1u);
  auto before = engine::Ref::liveObjectCount();
  parent->removeChild(child);
  EXPECT_EQ(engine::Ref::liveObjectCount(), before - 1);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeChildren, RemoveAllReleasesEveryChild) {
  for (int i = 0; i < 5; ++i) add(i % 2, i);
  engine::AutoreleasePool::current().drain();
  // Taken after the drain; otherwise the pool would keep the five children alive and the count
  // would not fall.
  auto before = engine::Ref::liveObjectCount();
  parent->removeAllChildren();
  EXPECT_EQ(engine::Ref::liveObjectCount(), before - 5);
}

TEST_F(NodeChildren, UserObjectIsRetainedUntilReplaced) {
  Node* object = Node::create();
  parent->setUserObject(object);
  // Leaves the parent as the sole owner, so replacing the object with null must free it.
  engine::AutoreleasePool::current().drain();
  EXPECT_EQ(object->getReferenceCount(), 1u);
  EXPECT_EQ(parent->getUserObject(), object);
  auto before = engine::Ref::liveObjectCount();
  parent->setUserObject(nullptr);
  EXPECT_EQ(engine::Ref::liveObjectCount(), before - 1);
}

TEST_F(NodeChildren, BadRequestsAreLoggedAndChangeNothing) {
  Node* child = add(0, 1);
  RefPtr<Node> stranger = Node::create();
  parent->removeChild(stranger);
  parent->removeChild(nullptr);
  parent->addChild(nullptr);
  parent->addChild(child);  // has a parent already
  child->addChild(parent);  // would make a cycle
  parent->reorderChild(stranger, 3);
  parent->removeChildByTag(42);
  stranger->removeFromParent();  // no parent: nothing to do
  EXPECT_EQ(tagsInOrder(), std::vector<int>{1});
  EXPECT_EQ(child->getChildrenCount(), 0u);
  // One message for each of the seven requests from removeChild(stranger) to removeChildByTag(42).
  // The last call, removeFromParent without a parent, is allowed and logs nothing.
  EXPECT_EQ(engine::LogCapture::count("", "Node"), 7u);
}

}  // namespace
