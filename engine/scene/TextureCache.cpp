/*
 * Turns file names into shared textures, on the spot or through one worker thread, and drops
 * entries whose file changes. The texture map and the two counters belong to the main thread; the
 * job queue, in-flight count and stop flag are guarded by the mutex. An asynchronous request goes
 * from addImageAsync into the job queue, is decoded in runWorker, and returns through
 * MainThreadQueue to finishAsync, which decides whether the picture is cached. Two numbers copied
 * into the job let finishAsync recognise answers overtaken by a reset or a file change.
 */
#include "engine/scene/TextureCache.h"

#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Services.h"

namespace engine {

namespace {

constexpr const char* kLogTag = "TextureCache";

// Two spellings of one path ("a/./b.png", "a//b.png") compare equal; no disk access.
std::filesystem::path comparablePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // When no absolute path can be made, the path as given is normalised instead, so the comparison
  // still works on equal spellings.
  return (error ? std::filesystem::path(path) : absolute).lexically_normal();
}

// Called on the main thread by addImage and on the worker by runWorker, so it must not touch the
// cache's members.
std::optional<Image> readImage(const std::string& fullPath) {
  std::optional<std::vector<unsigned char>> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
  if (!bytes) return std::nullopt;
  return Image::decode(*bytes, fullPath);
}

}  // namespace

TextureCache* TextureCache::getInstance() {
  // Built by the first call, whose thread is recorded in mainThread_; that call therefore has to
  // come from the main thread.
  static TextureCache cache;
  return &cache;
}

TextureCache::TextureCache() {
  // The worker posts to the queue until it is joined in our destructor: make sure the queue is
  // constructed first, so that it is destroyed after us.
  MainThreadQueue::instance();
  Services::addCachePurger([this] { removeUnusedTextures(); });
  FileUtils::getInstance()->addFileChangeListener([this](const std::string& path) { onFileChanged(path); });
}

void TextureCache::onFileChanged(const std::string& fullPath) {
  if (std::this_thread::get_id() == mainThread_) {
    dropTexturesOfFile(fullPath);
    return;
  }
  // The path is captured by value because the caller's string may be gone when the queue is
  // drained.
  MainThreadQueue::instance().post([this, fullPath] { dropTexturesOfFile(fullPath); });
}

void TextureCache::dropTexturesOfFile(const std::string& fullPath) {
  // Counts a change to any file, cached or not, so a decode in progress for an unrelated file is
  // not kept either.
  ++fileChanges_;
  const std::filesystem::path changed = comparablePath(fullPath);
  std::erase_if(textures_, [&](const auto& entry) { return comparablePath(entry.first) == changed; });
}

TextureCache::~TextureCache() {
  {
    // Queued jobs are discarded, but a decode already running is finished and posted before the
    // worker sees the flag, so the join can wait for one picture.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::string TextureCache::resolve(const std::string& path) {
  if (path.empty()) return {};
  return FileUtils::getInstance()->fullPathForFilename(path);  // logs when missing
}

Texture2D* TextureCache::insert(std::string fullPath, Image image) {
  Texture2D* texture = Texture2D::createWithImage(std::move(image), fullPath);
  // The key is moved only here, after the texture has been given its own copy of the path.
  textures_[std::move(fullPath)] = texture;
  return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  std::string fullPath = resolve(path);
  if (fullPath.empty()) {
    warnf(kLogTag, "no texture: '%s' not found", path.c_str());
    return nullptr;
  }
  if (auto found = textures_.find(fullPath); found != textures_.end()) return found->second.get();
  std::optional<Image> image = readImage(fullPath);
  if (!image) return nullptr;  // logged by the reader or the decoder
  return insert(fullPath, std::move(*image));
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
  std::string fullPath = resolve(path);
  Texture2D* cached = nullptr;
  if (auto found = textures_.find(fullPath); found != textures_.end()) cached = found->second.get();
  if (fullPath.empty() || cached) {
    if (fullPath.empty()) warnf(kLogTag, "no texture: '%s' not found", path.c_str());
    // Kept alive until the answer is delivered, whatever happens to the cache meanwhile.
    RefPtr<Texture2D> answer = cached;
    // The generation is captured too, so a reset between this post and the drain silences the
    // callback, just as finishAsync does for decoded files.
    MainThreadQueue::instance().post(
        [this, answer, callback = std::move(callback), generation = generation_] {
          if (callback && generation == generation_) callback(answer.get());
        });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(fullPath), std::move(callback), generation_, fileChanges_});
    // Counts jobs queued or being decoded. Answers posted directly above are not counted, as they
    // are in the main-thread queue already.
    ++inFlight_;
    if (!worker_.joinable()) worker_ = std::thread([this] { runWorker(); });
  }
  wake_.notify_one();
}

void TextureCache::runWorker() {
  std::unique_lock lock(mutex_);
  while (true) {
    // The condition is tested before sleeping, so a job queued before the worker got here is not
    // missed.
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    AsyncJob job = std::move(jobs_.front());
    jobs_.pop_front();
    // Reading and decoding run unlocked, so the main thread can go on queueing requests meanwhile.
    lock.unlock();
    // std::function needs a copyable task: share the decoded picture instead of copying it.
    auto image = std::make_shared<std::optional<Image>>(readImage(job.fullPath));
    MainThreadQueue::instance().post(
        [this, job = std::move(job), image] { finishAsync(job, std::move(*image)); });
    lock.lock();
    // Lowered only after the post, so a zero count means that the answers are already in the
    // main-thread queue.
    if (--inFlight_ == 0) finished_.notify_all();
  }
}

void TextureCache::finishAsync(const AsyncJob& job, std::optional<Image> image) {
  if (job.generation != generation_) return;  // requested before resetForTesting
  Texture2D* texture = nullptr;
  if (auto found = textures_.find(job.fullPath); found != textures_.end()) {
    texture = found->second.get();  // loaded meanwhile by another request
  } else if (image && job.fileChanges == fileChanges_) {
    texture = insert(job.fullPath, std::move(*image));
  } else if (image) {
    // Decoded while some file changed: maybe from the old bytes, so answered but not kept.
    texture = Texture2D::createWithImage(std::move(*image), job.fullPath);
  }
  // Held across the callback, which may empty the cache.
  RefPtr<Texture2D> holder = texture;
  if (job.callback) job.callback(texture);
}

bool TextureCache::waitForAsyncLoads(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, timeout, [this] { return inFlight_ == 0; });
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  if (auto found = textures_.find(path); found != textures_.end()) return found->second.get();
  FileUtils* files = FileUtils::getInstance();
  // Existence is checked first because fullPathForFilename logs a missing file, and a mere lookup
  // should stay quiet.
  if (path.empty() || !files->isFileExist(path)) return nullptr;
  auto found = textures_.find(files->fullPathForFilename(path));
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
  std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& path) {
  if (Texture2D* texture = getTextureForKey(path)) removeTexture(texture);
}

void TextureCache::removeUnusedTextures() {
  // The map's own RefPtr accounts for one reference, so a count of 1 means no other holder, while
  // 2 keeps the texture.
  std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
  textures_.clear();
}

void TextureCache::resetForTesting() {
  ++generation_;
  {
    std::lock_guard lock(mutex_);
    // Only jobs still queued are taken off. With 3 in flight and 2 queued, 1 remains for the
    // decode in progress, which the worker subtracts itself.
    inFlight_ -= jobs_.size();
    jobs_.clear();
    if (inFlight_ == 0) finished_.notify_all();
  }
  removeAllTextures();
}

}  // namespace engine
