#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// The key-value settings store: the game's small persistent state (sound on, first start, counters).
//
// Every reader supplies its default, used while the key is absent. A value set is visible at once;
// flush() persists the whole store atomically as a property list (owner-only permissions). Values
// come back with the type they were stored with; reading a key as another type converts it as Value
// does (a stored "12" read as an integer is 12).
//
// The store lives in one file outside the writable directory, so no downloaded file can replace it.
// It is loaded on first use, which also removes the temporary files of flushes a crash interrupted.
// A missing file starts an empty store. A file that cannot be read whole (broken XML, a value that is
// not one, no read permission) is never thrown away nor written over: it is renamed beside the store
// ("settings.plist.unreadable", then "-2", ...) with one log line, and the store starts from the
// entries that could still be read. When it cannot be moved, flush() refuses to replace it.
//
//   auto* settings = Settings::getInstance();
//   if (settings->getBoolForKey("musicOn", true)) { /* play */ }
//   settings->setIntegerForKey("StarsCount", 0);
//   settings->flush();
class Settings {
 public:
  static Settings* getInstance();
  // Forgets every value and goes back to the default store path; no file is touched.
  static void resetForTesting();

  // The store file. Default: FileUtils::userDataDirectory() + "settings.plist"; "" restores it.
  // Setting it drops the values in memory (flushed or not); the new file is loaded on next use.
  void setStorePath(const std::string& fullPath);
  std::string getStorePath() const;

  // Reading, with the caller's default for an absent key.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  // The whole 64-bit integer, for Unix times (getIntegerForKey clamps to the int range).
  std::int64_t getInteger64ForKey(const std::string& key, std::int64_t defaultValue = 0);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  // Writing: replaces the key's value and type.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setInteger64ForKey(const std::string& key, std::int64_t value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Writes the whole store to its file; false and one log line when it cannot (the values stay).
  bool flush();
  // Every key with its stored value, in the order the keys were first stored.
  ValueMap allValues();

 private:
  Settings();
  const Value* findLocked(const std::string& key);
  void setLocked(const std::string& key, Value value);
  void loadIfNeededLocked();
  bool keepUnreadableStoreLocked(const std::string& problem);

  mutable std::mutex mutex_;
  std::string storePath_;
  bool loaded_ = false;
  bool unreadableInTheWay_ = false;  // an unreadable store file could not be moved aside
  ValueMap values_;
};

}  // namespace engine
