/*
 * Checks RefValue, a reference-counted holder of one value, and the named colours. Objects from
 * RefValue::create() also carry a reference that the pool drops, so the tests drain it before they
 * look at counts.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefValue.h"

using engine::RefPtr;
using engine::RefValue;

TEST(RefValue, HoldsItsValueForAsLongAsSomeoneHoldsIt) {
  const auto before = engine::Ref::liveObjectCount();
  {
    RefPtr<RefValue> url = RefValue::create("https://example.org/promo");
    engine::AutoreleasePool::current().drain();
    ASSERT_EQ(url->getReferenceCount(), 1u);
    EXPECT_EQ(url->asString(), "https://example.org/promo");
    // Replacing the text with a number changes the value's type in place; asString() then converts
    // the 7 to "7".
    url->setValue(7);
    EXPECT_EQ(url->getValue().asInt(), 7);
    EXPECT_EQ(url->asString(), "7");
  }
  EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST(RefValue, FromTellsARefValueFromOtherObjects) {
  struct Other : engine::Ref {};
  RefPtr<RefValue> group = RefValue::create("1");
  RefPtr<Other> other(new Other);
  other->release();  // the RefPtr holds the only reference
  engine::AutoreleasePool::current().drain();

  // Held as a plain Ref*, so from() has to tell the actual type at run time; another type or null
  // gives null.
  engine::Ref* asRef = group.get();
  ASSERT_NE(RefValue::from(asRef), nullptr);
  EXPECT_EQ(RefValue::from(asRef)->asString(), "1");
  EXPECT_EQ(RefValue::from(other.get()), nullptr);
  EXPECT_EQ(RefValue::from(static_cast<engine::Ref*>(nullptr)), nullptr);
  EXPECT_TRUE(RefValue::create()->getValue().isNull());
  // The value made by create() in the line above has no RefPtr, so this drain is what frees it
  // before a later test takes its count.
  engine::AutoreleasePool::current().drain();
}

TEST(NamedColours, AreOnTheZeroToOneScale) {
  using engine::Color4F;
  EXPECT_EQ(Color4F::yellow(), Color4F(1, 1, 0, 1));
  EXPECT_EQ(Color4F::red(), Color4F(1, 0, 0, 1));
  EXPECT_EQ(Color4F::green(), Color4F(0, 1, 0, 1));
  EXPECT_EQ(Color4F::blue(), Color4F(0, 0, 1, 1));
  EXPECT_EQ(Color4F::white(), Color4F(1, 1, 1, 1));
  EXPECT_EQ(Color4F::black(), Color4F(0, 0, 0, 1));
}
