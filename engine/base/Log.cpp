#include "engine/base/Log.h"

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
  bool echo = std::getenv("MOSSBERRY_QUIET_LOG") == nullptr;
};

LogState& state() {
  static LogState instance;
  return instance;
}

}  // namespace

void log(std::string_view tag, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo)
    std::fprintf(stderr, "[%.*s] %.*s\n", int(tag.size()), tag.data(), int(text.size()), text.data());
  if (s.lines.size() >= kKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeptLines / 2);
  s.lines.push_back({std::string(tag), std::string(text)});
}

void logf(const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args);
  va_end(args);
  log(tag ? tag : "", text);
}

std::vector<LogLine> LogCapture::lines() {
  std::lock_guard lock(state().mutex);
  return state().lines;
}

void LogCapture::clear() {
  std::lock_guard lock(state().mutex);
  state().lines.clear();
}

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
  return count(fragment, tag) > 0;
}

void LogCapture::setEcho(bool echo) {
  std::lock_guard lock(state().mutex);
  state().echo = echo;
}

}  // namespace engine
