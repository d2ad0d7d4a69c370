#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's log: tagged lines, written to standard error and kept in memory so tests and the
// `log FILE` script line can read them back.
//
// A line is one line: control characters in its tag or text (a newline in a file name) are written
// as escapes ("\n", "\r", "\t", "\x1b"), so nothing logged can break a line in two or forge another.
// A line is debug output (log, logf) or a warning (warn, warnf: something failed or is missing and
// the program goes on without it); the echo filter can show only some of them.
//
//   engine::log("JniAdHelper", "showAdMob");
//   engine::logf("LoadScreen", "jobs done: %d", count);
//   engine::warnf("Plist", "%s: not well-formed", path.c_str());
enum class LogLevel { Debug, Warning };

struct LogLine {
  std::string tag;
  std::string text;
  LogLevel level = LogLevel::Debug;
};

void log(std::string_view tag, std::string_view text);
void logf(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void warn(std::string_view tag, std::string_view text);
void warnf(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// `text` with every control character written as an escape.
std::string escapeControlCharacters(std::string_view text);

class LogCapture {
 public:
  static std::vector<LogLine> lines();
  static void clear();
  // Whether any kept line holds `fragment` in its text (and has `tag`, when one is given).
  static bool contains(std::string_view fragment, std::string_view tag = {});
  static std::size_t count(std::string_view fragment, std::string_view tag = {});
  // Stops (or restarts) the copy to standard error; lines are kept either way.
  static void setEcho(bool echo);
  // Which lines the copy to standard error shows (null: every line); lines are kept either way.
  static void setEchoFilter(std::function<bool(const LogLine&)> filter);
};

}  // namespace engine
