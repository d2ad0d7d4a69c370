/*
 * Checks that messages are recorded in order, logged, and handed to a presenter when one is set.
 * The record and the presenter are static, so the fixture resets both around each test.
 */
#include "engine/base/Log.h"
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::MessageBox;

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBox::clearShown();
    MessageBox::setPresenter(nullptr);
    LogCapture::clear();
  }
  void TearDown() override {
    // The presenter below captures a local vector by reference, so it must not stay installed
    // after its test.
    MessageBox::setPresenter(nullptr);
    MessageBox::clearShown();
  }
};

TEST_F(MessageBoxTest, AMessageIsKeptInOrderAndLoggedWithoutAPresenter) {
  MessageBox::show("Please, check internet connection.", "");
  MessageBox::show("Unable to save logo.png", "Edition");

  auto shown = MessageBox::shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Please, check internet connection.");
  EXPECT_EQ(shown[0].title, "");
  EXPECT_EQ(shown[1].text, "Unable to save logo.png");
  EXPECT_EQ(shown[1].title, "Edition");
  EXPECT_TRUE(LogCapture::contains("Please, check internet connection.", "MessageBox"));
  // A title is put before the text with a colon.
  EXPECT_TRUE(LogCapture::contains("Edition: Unable to save logo.png", "MessageBox"));
  MessageBox::clearShown();
  EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(MessageBoxTest, ThePresenterGetsEachMessageAndMayShowAnother) {
  std::vector<std::string> presented;
  MessageBox::setPresenter([&](const std::string& text, const std::string& title) {
    presented.push_back(title + "|" + text);
    // Calls show() again from inside the presenter; testing for "first" ends the recursion after
    // one level.
    if (text == "first") MessageBox::show("second", "");
  });
  MessageBox::show("first", "T");

  EXPECT_EQ(presented, (std::vector<std::string>{"T|first", "|second"}));
  EXPECT_EQ(MessageBox::shown().size(), 2u);
}

}  // namespace
