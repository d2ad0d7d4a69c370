/*
 * Formats, escapes, echoes and stores log lines. The four logging functions all end in append,
 * which cleans the text, copies it to standard error if wanted and keeps it in a shared list.
 * LogCapture reads and adjusts that same state, and one mutex guards it, so threads may log at the
 * same time.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/base/StringFormat.h"

namespace engine {

namespace {

// Lines kept in memory; the oldest are dropped past this many so a long run cannot grow without bound.
constexpr std::size_t kKeptLines = 20000;

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  // Read once, when the state is first used; later changes go through setEcho.
  bool echo = std::getenv("MOSSBERRY_QUIET_LOG") == nullptr;
  std::function<bool(const LogLine&)> echoFilter;
};

// Built on first use, so logging already works while other static objects are being constructed.
LogState& state() {
  static LogState instance;
  return instance;
}

bool isControl(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass as control characters
  // without the cast, spoiling UTF-8 text.
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

void append(std::string_view tag, std::string_view text, LogLevel level) {
  LogLine line{escapeControlCharacters(tag), escapeControlCharacters(text), level};
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // The filter runs with the mutex held, so it must not log or call LogCapture itself: the mutex
  // is not recursive.
  if (s.echo && (!s.echoFilter || s.echoFilter(line)))
    std::fprintf(stderr, "[%s] %s\n", line.tag.c_str(), line.text.c_str());
  // Drops the oldest 10000 lines at once, so that the costly shift at the front is rare.
  if (s.lines.size() >= kKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
  s.lines.push_back(std::move(line));
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), isControl)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (!isControl(c)) {
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += formatString("\\x%02x", static_cast<unsigned char>(c));
    }
  }
  return out;
}

void log(std::string_view tag, std::string_view text) {
  append(tag, text, LogLevel::Debug);
}

void logf(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args);
  va_end(args);
  // A string_view can't be built from a null pointer, hence the empty tag.
  append(tag ? tag : "", text, LogLevel::Debug);
}

void warn(std::string_view tag, std::string_view text) {
  append(tag, text, LogLevel::Warning);
}

void warnf(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args);
  va_end(args);
  append(tag ? tag : "", text, LogLevel::Warning);
}

std::vector<LogLine> LogCapture::lines() {
  std::lock_guard lock(state().mutex);
  // The copy is made before the lock is released.
  return state().lines;
}

void LogCapture::clear() {
  std::lock_guard lock(state().mutex);
  state().lines.clear();
}

// Stored lines are already escaped, so a fragment with a raw newline finds nothing; search for the
// escape instead.
std::size_t LogCapture::count(std::string_view fragment, std::string_view tag) {
  std::lock_guard lock(state().mutex);
  std::size_t found = 0;
  for (const LogLine& line : state().lines) {
    if (!tag.empty() && line.tag != tag) continue;
    if (line.text.find(fragment) != std::string::npos) ++found;
  }
  return found;
}

bool LogCapture::contains(std::string_view fragment, std::string_view tag) {
  // Takes no lock here, because count locks the mutex itself.
  return count(fragment, tag) > 0;
}

void LogCapture::setEcho(bool echo) {
  std::lock_guard lock(state().mutex);
  state().echo = echo;
}

void LogCapture::setEchoFilter(std::function<bool(const LogLine&)> filter) {
  std::lock_guard lock(state().mutex);
  state().echoFilter = std::move(filter);
}

}  // namespace engine
