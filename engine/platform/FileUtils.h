#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Finds asset files and reads and writes files, so the game never builds a platform path itself.
//
// A name that is not absolute is looked up as `searchPath/folder/name`: for each search path in
// order, each folder of the resolution order in order; the first regular file that exists wins.
// Search paths are absolute or relative to the asset root ("" is the asset root itself); the asset
// root always closes the list, so a file there is found whatever the search paths are. A folder ""
// stands for the search path itself; an empty resolution order means {""}. An absolute path is used
// as it is. Lookups that succeed are cached by name; changing the asset root, the search paths or the
// resolution order, writing, removing or renaming a file through this class clears the cache.
//
// Every failure (not found, unreadable, not written) returns an empty result or false and writes one
// log line. Writes are atomic (temporary file, flush, rename) and take full paths, usually
// getWritablePath() + a file name. All members are safe to call from worker threads.
//
// Whoever keeps something made from a file (the texture cache) hears of every file written,
// copied, removed or renamed through this class, so that a file written anew under an old name is
// never shown as it was.
//
//   auto* files = FileUtils::getInstance();
//   files->setSearchResolutionsOrder({"", "hd", "hd/cars"});
//   std::string path = files->fullPathForFilename("car.png");  // ".../hd/cars/car.png" or ""
//   ValueMap menu = files->getValueMapFromFile("menu.plist");
class FileUtils {
 public:
  static FileUtils* getInstance();
  // Back to the defaults: asset root = the working directory, no search paths, order {""}, default
  // writable path, empty cache.
  static void resetForTesting();

  // Where the assets are (a directory; relative to the working directory unless absolute; "" = the
  // working directory). Returned with a trailing "/".
  void setAssetRoot(const std::string& dir);
  std::string getAssetRoot() const;

  // Lookup lists; the getters return the lists as they were set.
  void setSearchPaths(const std::vector<std::string>& paths);
  std::vector<std::string> getSearchPaths() const;
  void setSearchResolutionsOrder(const std::vector<std::string>& folders);
  std::vector<std::string> getSearchResolutionsOrder() const;
  // The directories searched, in order, each ending with "/" (the asset root last).
  std::vector<std::string> getSearchDirectories() const;

  // The full path of a name or path; "" and one log line when there is no such file.
  std::string fullPathForFilename(const std::string& nameOrPath);
  // Whether the name or path leads to a regular file (never logs).
  bool isFileExist(const std::string& nameOrPath);
  static bool isAbsolutePath(const std::string& path);
  void purgeCachedEntries();

  // The directory for downloaded and generated files, ending with "/"; created when missing. Its
  // first use after it is set removes the temporary files that interrupted writes left in it.
  // Default: userDataDirectory() + "files/". "" restores the default. A relative directory is made
  // absolute against the working directory when it is set, so the paths built from it are looked
  // up in the writable folder itself, never through the search paths.
  std::string getWritablePath();
  void setWritablePath(const std::string& dir);
  // The program's per-user data folder: $XDG_DATA_HOME (or ~/.local/share) + "/" + the data
  // folder name + "/".
  static std::string userDataDirectory();
  // The data folder's name, given by the program before it touches any file (default: the name
  // the program was started under). A name that is not one plain folder name ("", ".", "..",
  // anything with a "/") is ignored with a log line.
  static void setDataFolderName(const std::string& name);
  static std::string getDataFolderName();

  // Reading a name or path; a missing file gives nullopt / "" / an empty container.
  std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& nameOrPath);
  std::string getStringFromFile(const std::string& nameOrPath);
  ValueMap getValueMapFromFile(const std::string& nameOrPath);
  ValueVector getValueVectorFromFile(const std::string& nameOrPath);

  // Writing full paths, atomically; false when the file could not be written (the old one stays).
  bool writeDataToFile(std::span<const unsigned char> data, const std::string& fullPath);
  bool writeDataToFile(std::span<const char> data, const std::string& fullPath);
  bool writeStringToFile(std::string_view text, const std::string& fullPath);
  bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);
  // Removes a file; false when there is none or it cannot be removed.
  bool removeFile(const std::string& fullPath);
  // Moves `from` to `to`, replacing `to` when it exists.
  bool renameFile(const std::string& from, const std::string& to);
  // Copies the bytes of `from` to `to` through the atomic writer, replacing `to` when it exists;
  // false when `from` cannot be read or `to` not written (an older `to` then stays as it was).
  bool copyFile(const std::string& from, const std::string& to);

  // Called with the path of every file written, copied, removed or renamed (both names) through
  // this class, on the thread that changed it, after the change (successful or not). Listeners are
  // kept for the life of the process, resetForTesting included.
  using FileChangeListener = std::function<void(const std::string& fullPath)>;
  void addFileChangeListener(FileChangeListener listener);

 private:
  FileUtils();
  void resetLocked();
  std::string resolveLocked(const std::string& nameOrPath);
  std::vector<std::string> searchDirectoriesLocked() const;
  // Clears the lookup cache and tells the listeners.
  void fileChanged(const std::string& fullPath);

  mutable std::mutex mutex_;
  std::string assetRoot_;
  std::vector<std::string> searchPaths_;
  std::vector<std::string> resolutionOrder_;
  std::string writablePath_;
  bool writablePathChecked_ = false;
  std::unordered_map<std::string, std::string> cache_;
  std::vector<FileChangeListener> changeListeners_;
};

}  // namespace engine
