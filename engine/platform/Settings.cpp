/*
 * Keeps settings in one map in memory, read from a property list on first use and written back
 * only by flush. Public calls take mutex_ and hand over to the Locked helpers, which expect it to
 * be held already. loaded_ says that the store has been tried, and unreadableInTheWay_ that a
 * damaged store could not be moved and must not be replaced. Values set but not flushed are lost
 * when the program ends or the store path changes.
 */
#include "engine/platform/Settings.h"

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace engine {

namespace {

constexpr const char* kTag = "Settings";

std::string defaultStorePath() {
  return FileUtils::userDataDirectory() + "settings.plist";
}

// The name an unreadable store is kept under, beside the store: "settings.plist.unreadable".
constexpr const char* kUnreadableSuffix = ".unreadable";

// lstat does not follow a symbolic link, so a link whose target is gone still counts as present
// and is not mistaken for a first start.
bool pathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

Settings* Settings::getInstance() {
  static Settings instance;
  return &instance;
}

Settings::Settings() : storePath_(defaultStorePath()) {}

void Settings::resetForTesting() {
  getInstance()->setStorePath("");
}

// Nothing is read here: clearing loaded_ makes the next get, set or flush load from the new path.
// An empty path selects the default one.
void Settings::setStorePath(const std::string& fullPath) {
  std::lock_guard lock(mutex_);
  storePath_ = fullPath.empty() ? defaultStorePath() : fullPath;
  values_.clear();
  loaded_ = false;
  unreadableInTheWay_ = false;
}

std::string Settings::getStorePath() const {
  std::lock_guard lock(mutex_);
  return storePath_;
}

void Settings::loadIfNeededLocked() {
  if (loaded_) return;
  // Set before reading, so a missing or damaged store is tried once and not again at each access.
  loaded_ = true;
  std::string dir = DiskFile::parentDirectory(storePath_);
  if (int removed = DiskFile::removeAbandonedTemporaries(dir, DiskFile::fileName(storePath_)))
    warnf(kTag, "removed %d temporary file(s) of interrupted settings writes in %s", removed, dir.c_str());
  if (!pathExists(storePath_)) {
    logf(kTag, "no settings store at %s yet: starting empty", storePath_.c_str());
    return;
  }
  std::string text, problem;
  // A failed read leaves values_ empty, while a failed salvage leaves the entries that could be
  // read. In both cases the file is moved aside before anything can be saved in its place.
  if (DiskFile::readText(storePath_, text, problem) && Plist::salvageMap(text, values_, problem)) return;
  keepUnreadableStoreLocked(problem);
}

// A store that cannot be read whole still holds the player's state: it is never written over.
bool Settings::keepUnreadableStoreLocked(const std::string& problem) {
  std::string keptAs, error;
  if (DiskFile::moveAside(storePath_, kUnreadableSuffix, keptAs, error)) {
    unreadableInTheWay_ = false;
    warnf(kTag,
          "the settings store cannot be read whole (%s): kept as %s; starting from the %zu value(s) read",
          problem.c_str(), keptAs.c_str(), values_.size());
    return true;
  }
  // flush checks this flag and tries the move again before it writes.
  unreadableInTheWay_ = true;
  warnf(kTag, "the settings store cannot be read whole (%s) nor kept aside (%s): nothing is saved over it",
        problem.c_str(), error.c_str());
  return false;
}

// The pointer leads into values_ and is good only while the caller holds mutex_, so the getters
// take their result from it before unlocking.
const Value* Settings::findLocked(const std::string& key) {
  loadIfNeededLocked();
  return values_.find(key);
}

void Settings::setLocked(const std::string& key, Value value) {
  // Must come first: loading empties values_ before filling it, so a value set earlier would be
  // lost.
  loadIfNeededLocked();
  values_.set(key, std::move(value));
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* value = findLocked(key);
  return value ? value->asBool() : defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* value = findLocked(key);
  return value ? value->asInt() : defaultValue;
}

std::int64_t Settings::getInteger64ForKey(const std::string& key, std::int64_t defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* value = findLocked(key);
  return value ? value->asInt64() : defaultValue;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* value = findLocked(key);
  return value ? value->asDouble() : defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(mutex_);
  const Value* value = findLocked(key);
  return value ? value->asString() : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
  std::lock_guard lock(mutex_);
  setLocked(key, Value(value));
}

void Settings::setIntegerForKey(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  setLocked(key, Value(value));
}

void Settings::setInteger64ForKey(const std::string& key, std::int64_t value) {
  std::lock_guard lock(mutex_);
  setLocked(key, Value(static_cast<long long>(value)));
}

void Settings::setDoubleForKey(const std::string& key, double value) {
  std::lock_guard lock(mutex_);
  setLocked(key, Value(value));
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  setLocked(key, Value(value));
}

bool Settings::flush() {
  std::lock_guard lock(mutex_);
  // Without this, a flush before any other access would replace an existing store with an empty
  // map.
  loadIfNeededLocked();
  // If the damaged file has disappeared in the meantime, nothing is in the way and saving goes on.
  if (unreadableInTheWay_ && pathExists(storePath_) && !keepUnreadableStoreLocked("still")) {
    warn(kTag, "settings not saved: the unreadable store is still in the way");
    return false;
  }
  unreadableInTheWay_ = false;
  std::string error;
  // The directory has to exist before a file can be written in it. Mode 0600 lets only the owner
  // read or write the store.
  bool written = DiskFile::makeDirectories(DiskFile::parentDirectory(storePath_), error) &&
                 DiskFile::writeAtomically(storePath_, Plist::serialize(Value(values_)), error, 0600);
  if (!written) warnf(kTag, "settings not saved: %s", error.c_str());
  return written;
}

// Returns a copy, so the caller can go through it without the lock and its changes do not reach
// the store.
ValueMap Settings::allValues() {
  std::lock_guard lock(mutex_);
  loadIfNeededLocked();
  return values_;
}

}  // namespace engine
