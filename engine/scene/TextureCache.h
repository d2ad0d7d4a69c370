#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/scene/Texture2D.h"

namespace engine {

// The shared store of textures loaded from files, one per file, keyed by the file's full path
// (FileUtils::fullPathForFilename), so that two names for one file share one texture.
//
// Loading can be synchronous (addImage) or asynchronous: addImageAsync reads and decodes the file
// on a worker thread and calls back exactly once per request, on the main thread, when the
// Director drains its MainThreadQueue at the start of a frame. The callback gets the texture, or
// null when the file is missing or cannot be decoded; a request for a texture that is already
// cached is also answered through the queue, never from inside addImageAsync. Answers to several
// requests come in no particular order.
//
// The cache retains its textures; sprites and frames retain the ones they show. Removing a texture
// from the cache therefore never pulls it from under a live sprite: it lives until its last user
// lets go, and the next load of that file makes a new texture. Director::purgeCachedData drops the
// textures nothing else uses. A file written, copied over, renamed or removed through FileUtils
// loses its cached texture at once (on the main thread; a change made on another thread is applied
// at the next queue drain), so the next load shows the file as it is now; a load that was decoding
// while a file changed answers its caller but is not kept.
//
//   auto* textures = TextureCache::getInstance();
//   textures->addImageAsync("bg_menu.jpg", [this](Texture2D* texture) { onLoaded(texture); });
//   Texture2D* star = textures->addImage("star.png");   // loaded now, or the cached one
class TextureCache {
 public:
  using AsyncCallback = std::function<void(Texture2D*)>;

  static TextureCache* getInstance();
  ~TextureCache();

  // --- Loading ----------------------------------------------------------------------------
  // The cached texture of the file, else the file loaded now; null and a log line on failure.
  Texture2D* addImage(const std::string& path);
  // Decodes on the worker thread; `callback` runs once on the main thread (see the class comment).
  void addImageAsync(const std::string& path, AsyncCallback callback);
  // Blocks until every asynchronous load requested so far has handed its result to the
  // MainThreadQueue (the callbacks still wait for the next drain); false after `timeout`.
  bool waitForAsyncLoads(std::chrono::milliseconds timeout);

  // --- Finding and removing ---------------------------------------------------------------
  // The cached texture of a name or full path, or null; never loads.
  Texture2D* getTextureForKey(const std::string& path) const;
  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& path);
  // Drops every texture nothing but the cache holds.
  void removeUnusedTextures();
  void removeAllTextures();
  std::size_t getTextureCount() const { return textures_.size(); }

  // --- Tests ------------------------------------------------------------------------------
  // Forgets every texture and every pending asynchronous answer (those callbacks never run, even
  // when a decode finishes later), so that one test's loads cannot reach the next test.
  void resetForTesting();

 private:
  TextureCache();
  struct AsyncJob {
    std::string fullPath;
    AsyncCallback callback;
    unsigned generation;   // answers of an older generation are dropped
    unsigned fileChanges;  // fileChanges_ when requested: an answer decoded across a change is not kept
  };
  static std::string resolve(const std::string& path);
  void onFileChanged(const std::string& fullPath);
  void dropTexturesOfFile(const std::string& fullPath);
  Texture2D* insert(std::string fullPath, Image image);
  void runWorker();
  void finishAsync(const AsyncJob& job, std::optional<Image> image);

  // Main thread only.
  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  unsigned generation_ = 0;
  unsigned fileChanges_ = 0;
  std::thread::id mainThread_ = std::this_thread::get_id();

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_;      // the worker waits for jobs
  std::condition_variable finished_;  // waitForAsyncLoads waits for inFlight_ == 0
  std::deque<AsyncJob> jobs_;
  std::size_t inFlight_ = 0;
  bool stopping_ = false;
  std::thread worker_;  // started by the first asynchronous request
};

}  // namespace engine
