/*
 * Checks how log lines are escaped, filtered, printed to standard error and kept in LogCapture.
 * Each test logs inside printed(), then compares the captured text with LogCapture::lines().
 * LogCapture is reached through static calls, so its lines and filter are shared by the tests, and
 * the fixture resets them around each one.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>

using engine::LogCapture;
using engine::LogLevel;

namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogCapture::clear();
    // The tests compare what reaches standard error, so echoing must be on whatever an earlier
    // test left behind.
    LogCapture::setEcho(true);
  }
  void TearDown() override {
    LogCapture::setEchoFilter(nullptr);
    LogCapture::clear();
  }

  // What the lines logged by `write` print on standard error.
  template <typename Write>
  static std::string printed(Write write) {
    ::testing::internal::CaptureStderr();
    // The logging has to run between the start of the capture and the read, or its output is
    // missed.
    write();
    return ::testing::internal::GetCapturedStderr();
  }
};

// A name from a file or a server can hold anything: it must not start a line of its own.
TEST_F(LogTest, ControlCharactersAreEscapedSoALineNeverBreaksInTwo) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"no sprite frame car\n[Settings] settings saved", "no sprite frame car\\n[Settings] settings saved"},
      {"a\rb\tc", "a\\rb\\tc"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"plain text, Ünïcødé kept", "plain text, Ünïcødé kept"},
  };
  for (const Case& c : cases) {
    LogCapture::clear();
    // The tag carries a newline too, so tag and text must both be escaped; the one real line break
    // is the final one.
    std::string out = printed([&] { engine::log("Tag\nForged", c.text); });
    EXPECT_EQ(out, "[Tag\\nForged] " + c.written + "\n");
    ASSERT_EQ(LogCapture::lines().size(), 1u);
    EXPECT_EQ(LogCapture::lines()[0].text, c.written);
    EXPECT_EQ(LogCapture::lines()[0].tag, "Tag\\nForged");
  }
  std::string out = printed([] { engine::warnf("T", "name %s", "a\nb"); });
  EXPECT_EQ(out, "[T] name a\\nb\n");
}

TEST_F(LogTest, TheEchoFilterChoosesWhatIsPrintedAndEveryLineIsKept) {
  LogCapture::setEchoFilter([](const engine::LogLine& line) { return line.level == LogLevel::Warning; });
  std::string out = printed([] {
    engine::log("Game", "SceneParametrs");
    engine::warn("Plist", "menu.plist: not well-formed");
    engine::logf("Game", "debug %d", 2);
  });
  EXPECT_EQ(out, "[Plist] menu.plist: not well-formed\n");
  // The filter let one line of three through to standard error, yet all three are kept, in the
  // order logged.
  ASSERT_EQ(LogCapture::lines().size(), 3u);
  EXPECT_EQ(LogCapture::lines()[0].level, LogLevel::Debug);
  EXPECT_EQ(LogCapture::lines()[1].level, LogLevel::Warning);

  LogCapture::setEchoFilter(nullptr);
  EXPECT_EQ(printed([] { engine::log("Game", "again"); }), "[Game] again\n");
}

}  // namespace
