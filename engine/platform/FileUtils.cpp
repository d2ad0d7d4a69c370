/*
 * Turns the file names the game uses into real paths, and reads and writes whole files through
 * DiskFile and Plist. A lookup tries each search directory with each resolution folder, and
 * remembers the first regular file it finds. Changing the search settings empties that cache, as
 * does every write, removal or rename made here. One mutex guards the settings, the cache and the
 * listener list; methods ending in Locked rely on their caller for it. The data folder name has
 * its own mutex, because it is read while the first may be held.
 */
#include "engine/platform/FileUtils.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Plist.h"

namespace engine {

namespace {

constexpr const char* kTag = "FileUtils";

// An empty string would become "/", the root of the file system, so callers deal with empty names
// before they get here.
std::string withTrailingSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string workingDirectory() {
  std::string buffer(4096, '\0');
  // Fails when the directory is gone or its path does not fit the buffer. The fallback still ends
  // in a slash, as callers expect.
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "./";
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return withTrailingSlash(buffer);
}

std::string homeDirectory() {
  // An empty HOME counts as unset, and the password database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

// The name becomes one component of the data path, so a slash or ".." would place the files in
// some other directory.
bool isPlainFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::mutex& dataFolderMutex() {
  static std::mutex mutex;
  return mutex;
}

// The name the program was started under, as long as it makes a plain folder name.
std::string& dataFolderName() {
  // Hold dataFolderMutex for as long as the returned reference is in use, because
  // setDataFolderName assigns to this same string.
  static std::string name =
      isPlainFolderName(program_invocation_short_name) ? program_invocation_short_name : "engine-program";
  return name;
}

// Uses the folder name as it is at the time of the call. A writable path already stored does not
// follow a later setDataFolderName; setWritablePath("") computes it afresh.
std::string defaultWritablePath() {
  return FileUtils::userDataDirectory() + "files/";
}

// A resolution folder as a path fragment: "" stays "", "hd/cars/" and "/hd/cars" become "hd/cars/".
std::string folderFragment(const std::string& folder) {
  std::size_t begin = folder.find_first_not_of('/');
  if (begin == std::string::npos) return "";
  std::size_t end = folder.find_last_not_of('/');
  return folder.substr(begin, end - begin + 1) + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

FileUtils::FileUtils() {
  // No lock is needed, since no other thread can reach the object during construction.
  resetLocked();
}

void FileUtils::resetForTesting() {
  FileUtils* files = getInstance();
  std::lock_guard lock(files->mutex_);
  files->resetLocked();
}

// The caller holds mutex_, except in the constructor. Change listeners are not part of the reset
// and stay registered.
void FileUtils::resetLocked() {
  assetRoot_ = workingDirectory();
  searchPaths_.clear();
  resolutionOrder_ = {""};
  writablePath_ = defaultWritablePath();
  writablePathChecked_ = false;
  cache_.clear();
}

void FileUtils::setAssetRoot(const std::string& dir) {
  std::string root = dir.empty() ? workingDirectory() : withTrailingSlash(dir);
  // Made absolute now, so a later change of the working directory does not move the assets: "data"
  // set from "/opt/game" is kept as "/opt/game/data/".
  if (!isAbsolutePath(root)) root = workingDirectory() + root;
  // Only a warning: the root is stored all the same, and lookups find files there once the
  // directory exists.
  if (!DiskFile::isDirectory(root)) warnf(kTag, "the asset root %s is not a directory", root.c_str());
  std::lock_guard lock(mutex_);
  assetRoot_ = root;
  cache_.clear();
}

std::string FileUtils::getAssetRoot() const {
  std::lock_guard lock(mutex_);
  return assetRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  // Kept as given. Relative entries are joined to the asset root at lookup time, so they follow a
  // later setAssetRoot.
  searchPaths_ = paths;
  cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard lock(mutex_);
  return searchPaths_;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& folders) {
  std::lock_guard lock(mutex_);
  // The list must never be empty, or the inner loop of resolveLocked would not run and no relative
  // name would be found. The single entry "" means the search directory itself.
  resolutionOrder_ = folders.empty() ? std::vector<std::string>{""} : folders;
  cache_.clear();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
  std::lock_guard lock(mutex_);
  return resolutionOrder_;
}

std::vector<std::string> FileUtils::getSearchDirectories() const {
  std::lock_guard lock(mutex_);
  return searchDirectoriesLocked();
}

// With the root "/opt/game/" and the search paths "mods" and "/data", the result is
// "/opt/game/mods/", "/data/", "/opt/game/". Listing an empty path puts the root at that place in
// the order instead of last.
std::vector<std::string> FileUtils::searchDirectoriesLocked() const {
  std::vector<std::string> dirs;
  bool rootListed = false;
  for (const std::string& path : searchPaths_) {
    std::string dir =
        path.empty() ? assetRoot_ : withTrailingSlash(isAbsolutePath(path) ? path : assetRoot_ + path);
    rootListed = rootListed || dir == assetRoot_;
    dirs.push_back(std::move(dir));
  }
  // Trying the root a second time could find nothing new, so it is only added when missing.
  if (!rootListed) dirs.push_back(assetRoot_);
  return dirs;
}

std::string FileUtils::resolveLocked(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return "";
  // Absolute paths skip both the search and the cache, so they are checked on disk at each call.
  if (isAbsolutePath(nameOrPath)) return DiskFile::isRegularFile(nameOrPath) ? nameOrPath : "";
  // A hit is returned without looking at the disk. If something outside this class deletes or adds
  // files, purgeCachedEntries is needed before lookups notice.
  if (auto cached = cache_.find(nameOrPath); cached != cache_.end()) return cached->second;
  // The directory outranks the folder: with directories A, B and folders "hd", "", the order is
  // A/hd, A, B/hd, B. A plain file in A therefore wins over an "hd" one in B.
  for (const std::string& dir : searchDirectoriesLocked()) {
    for (const std::string& folder : resolutionOrder_) {
      std::string candidate = dir + folderFragment(folder) + nameOrPath;
      if (DiskFile::isRegularFile(candidate)) {
        cache_.emplace(nameOrPath, candidate);
        return candidate;
      }
    }
  }
  // Misses are not cached, so a file that appears later is found by the next lookup.
  return "";
}

std::string FileUtils::fullPathForFilename(const std::string& nameOrPath) {
  std::string found;
  {
    // The lock covers only the lookup and is released before the warning is logged.
    std::lock_guard lock(mutex_);
    found = resolveLocked(nameOrPath);
  }
  if (found.empty()) {
    if (isAbsolutePath(nameOrPath)) {
      warnf(kTag, "no file at %s", nameOrPath.c_str());
    } else {
      warnf(kTag, "cannot find \"%s\" in the search paths", nameOrPath.c_str());
    }
  }
  return found;
}

// The same search as fullPathForFilename, but a missing file is an expected answer here and logs
// nothing.
bool FileUtils::isFileExist(const std::string& nameOrPath) {
  std::lock_guard lock(mutex_);
  return !resolveLocked(nameOrPath).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) {
  return !path.empty() && path.front() == '/';
}

void FileUtils::purgeCachedEntries() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

std::string FileUtils::getWritablePath() {
  std::lock_guard lock(mutex_);
  if (!writablePathChecked_) {
    // Set before the attempt, so a directory that cannot be created is warned about once, not at
    // each call. The path is returned even then, and later writes to it report their own errors.
    writablePathChecked_ = true;
    std::string error;
    if (!DiskFile::makeDirectories(writablePath_, error)) warn(kTag, error);
    if (int removed = DiskFile::removeAbandonedTemporaries(writablePath_))
      warnf(kTag, "removed %d temporary file(s) of interrupted writes in %s", removed, writablePath_.c_str());
  }
  return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
  // Made absolute now, as the asset root is: a relative writable path would be looked up through
  // the search paths, and would move with a later change of the working directory.
  std::string path = dir.empty() ? defaultWritablePath() : withTrailingSlash(dir);
  if (!isAbsolutePath(path)) path = workingDirectory() + path;
  std::lock_guard lock(mutex_);
  writablePath_ = path;
  // The new directory is created and swept on the next getWritablePath, not here.
  writablePathChecked_ = false;
}

std::string FileUtils::userDataDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored. With HOME "/home/player" and the folder name
  // "game", the result is "/home/player/.local/share/game/".
  std::string base = dataHome && *dataHome == '/' ? dataHome : homeDirectory() + "/.local/share";
  return base + "/" + getDataFolderName() + "/";
}

void FileUtils::setDataFolderName(const std::string& name) {
  if (!isPlainFolderName(name)) {
    logf(kTag, "data folder name \"%s\" ignored: not one plain folder name", name.c_str());
    return;
  }
  std::lock_guard lock(dataFolderMutex());
  dataFolderName() = name;
}

std::string FileUtils::getDataFolderName() {
  std::lock_guard lock(dataFolderMutex());
  return dataFolderName();
}

// An empty file gives an empty vector, while nullopt means it was not found or could not be read.
std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& nameOrPath) {
  std::string path = fullPathForFilename(nameOrPath);
  if (path.empty()) return std::nullopt;
  std::vector<unsigned char> bytes;
  std::string error;
  if (!DiskFile::readBytes(path, bytes, error)) {
    warn(kTag, error);
    return std::nullopt;
  }
  return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& nameOrPath) {
  std::string path = fullPathForFilename(nameOrPath);
  if (path.empty()) return "";
  std::string text, error;
  // After a failed read `text` is empty, so the caller gets "" for a missing, an unreadable and an
  // empty file alike.
  if (!DiskFile::readText(path, text, error)) warn(kTag, error);
  return text;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& nameOrPath) {
  std::string path = fullPathForFilename(nameOrPath);
  return path.empty() ? ValueMap() : Plist::readMap(path);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& nameOrPath) {
  std::string path = fullPathForFilename(nameOrPath);
  return path.empty() ? ValueVector() : Plist::readVector(path);
}

bool FileUtils::writeDataToFile(std::span<const unsigned char> data, const std::string& fullPath) {
  // The length travels with the view, so NUL bytes are written like any others.
  return writeStringToFile(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                           fullPath);
}

bool FileUtils::writeDataToFile(std::span<const char> data, const std::string& fullPath) {
  return writeStringToFile(std::string_view(data.data(), data.size()), fullPath);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& fullPath) {
  std::string error;
  bool written = DiskFile::writeAtomically(fullPath, text, error);
  if (!written) warn(kTag, error);
  // Runs after a failed write too, so a listener call means the file may have changed, not that it
  // did.
  fileChanged(fullPath);
  return written;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) {
  bool written = Plist::writeMap(map, fullPath);
  fileChanged(fullPath);
  return written;
}

bool FileUtils::removeFile(const std::string& fullPath) {
  std::string error;
  bool removed = DiskFile::remove(fullPath, error);
  if (!removed) warn(kTag, error);
  fileChanged(fullPath);
  return removed;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
  std::string error;
  bool renamed = DiskFile::rename(from, to, error);
  if (!renamed) warn(kTag, error);
  // Both names matter: the old one may be cached as found, and the new one may now come first in a
  // search.
  fileChanged(from);
  fileChanged(to);
  return renamed;
}

// Both arguments are real paths, not searched names. The source is read completely before the
// write begins, and the copy gets the default permissions of a new file, not those of the source.
bool FileUtils::copyFile(const std::string& from, const std::string& to) {
  std::vector<unsigned char> bytes;
  std::string error;
  if (!DiskFile::readBytes(from, bytes, error)) {
    warnf(kTag, "not copied to %s: %s", to.c_str(), error.c_str());
    return false;
  }
  return writeDataToFile(std::span<const unsigned char>(bytes), to);
}

void FileUtils::addFileChangeListener(FileChangeListener listener) {
  // Calling an empty std::function throws, so one is never stored.
  if (!listener) return;
  std::lock_guard lock(mutex_);
  changeListeners_.push_back(std::move(listener));
}

void FileUtils::fileChanged(const std::string& fullPath) {
  purgeCachedEntries();  // a new file may come before a cached one
  // A copy, so a listener may register another one without disturbing the loop; the new one is
  // first called at the next change. Listeners run on the thread that made the change.
  std::vector<FileChangeListener> listeners;
  {
    std::lock_guard lock(mutex_);
    listeners = changeListeners_;
  }
  // Outside the lock: a listener may look files up.
  for (const auto& listener : listeners) listener(fullPath);
}

}  // namespace engine
