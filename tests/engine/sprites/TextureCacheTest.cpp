/*
 * Checks how TextureCache finds, keeps and drops textures, both for direct loads and for
 * asynchronous ones. Each test writes small pictures into its own asset folder, and their sizes
 * and colours tell later which file a texture came from. Asynchronous tests go through
 * addImageAsync, waitForAsyncLoads and then a drain of MainThreadQueue, which is the step that
 * runs the callbacks. Where lifetime matters, the autorelease pool is drained first, so that its
 * references don't hide who else holds a texture.
 */
#include "engine/scene/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <thread>

#include "SpriteTestFixture.h"
#include "engine/base/RefPtr.h"

namespace engine {
namespace {

using TextureCacheTest = SpriteTest;

// The search path lets "star.png" lead to pictures/star.png, so the short name, the longer
// relative name and the full path must all reach the same entry.
TEST_F(TextureCacheTest, LoadsAFileOnceWhateverNameLeadsToIt) {
  std::string fullPath = putPicture("pictures/star.png", 3, 2, {255, 0, 0, 128});
  FileUtils::getInstance()->setSearchPaths({"pictures"});
  auto* cache = TextureCache::getInstance();
  Texture2D* star = cache->addImage("star.png");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(cache->addImage("pictures/star.png"), star);
  EXPECT_EQ(cache->addImage(fullPath), star);
  EXPECT_EQ(cache->getTextureForKey("star.png"), star);
  EXPECT_EQ(cache->getTextureCount(), 1u);
  EXPECT_EQ(star->getPath(), fullPath);
  EXPECT_EQ(star->getPixelsWide(), 3);
  EXPECT_EQ(star->getPixelsHigh(), 2);
  EXPECT_EQ(star->getContentSize(), Size(3, 2));
  // Pixels are stored multiplied by alpha: red 255 at alpha 128 becomes 255 * 128 / 255 = 128.
  // getStraightPixel reverses this and gives 255 again.
  EXPECT_EQ(star->getPixels()[0], Image::pack(128, 0, 0, 128));
  EXPECT_EQ(star->getStraightPixel(2, 1), Color4B(255, 0, 0, 128));
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNullAndALogLine) {
  assets_.write("broken.png", "not a picture at all");
  EXPECT_EQ(TextureCache::getInstance()->addImage("nothing.png"), nullptr);
  EXPECT_EQ(TextureCache::getInstance()->addImage("broken.png"), nullptr);
  EXPECT_EQ(TextureCache::getInstance()->addImage(""), nullptr);
  // The log tag tells the two failures apart: a file that can't be found is reported by
  // TextureCache, one that can't be decoded by Image. Neither leaves an entry behind, as the count
  // of 0 shows.
  EXPECT_TRUE(LogCapture::contains("'nothing.png' not found", "TextureCache"));
  EXPECT_TRUE(LogCapture::contains("broken.png", "Image"));
  EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey("nothing.png"), nullptr);
}

TEST_F(TextureCacheTest, ATextureInUseSurvivesItsRemovalFromTheCache) {
  putPicture("star.png", 4, 4, {1, 2, 3, 255});
  auto* cache = TextureCache::getInstance();
  RefPtr<Texture2D> inUse = cache->addImage("star.png");
  // Without this drain the pool could still hold a reference, and the count of 1 expected below
  // would not stand for `inUse` alone.
  AutoreleasePool::current().drain();

  cache->removeTextureForKey("star.png");
  EXPECT_EQ(cache->getTextureForKey("star.png"), nullptr);
  EXPECT_EQ(inUse->getReferenceCount(), 1u);
  EXPECT_EQ(inUse->getStraightPixel(3, 3), Color4B(1, 2, 3, 255));

  Texture2D* reloaded = cache->addImage("star.png");
  // The comparison is reliable because `inUse` keeps the old texture alive, so the new one can't
  // be given the same address.
  EXPECT_NE(reloaded, inUse.get());
  cache->removeTexture(reloaded);
  EXPECT_EQ(cache->getTextureCount(), 0u);
}

// How a file of the asset folder changes under the cached texture of "promo.png", through FileUtils.
struct FileChange {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  // Changes the file `path` in `dir`; `newPicture` holds a red picture the change may use.
  std::function<bool(FileUtils&, const std::string& dir, const std::string& path,
                     const std::string& newPicture)>
      change;
  bool fileRemains;  // "promo.png" still exists afterwards, holding the red picture
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FileChange& change, std::ostream* out) {
  *out << change.name;
}

class TextureCacheFileChange : public SpriteTest, public ::testing::WithParamInterface<FileChange> {};

// The cached picture is blue and 2 pixels wide, the replacement red and 3 wide, so one look at
// width or colour tells whether a texture is stale. Every change here is made on the main thread.
TEST_P(TextureCacheFileChange, DropsTheTextureOfTheChangedFile) {
  const std::string path = putPicture("promo.png", 2, 2, {0, 0, 255, 255});
  const std::string redPicture = putPicture("incoming/red.png", 3, 3, {255, 0, 0, 255});
  putPicture("other.png", 2, 2);
  auto* cache = TextureCache::getInstance();
  RefPtr<Texture2D> shown = cache->addImage("promo.png");
  Texture2D* other = cache->addImage("other.png");
  ASSERT_NE(shown, nullptr);

  ASSERT_TRUE(GetParam().change(*FileUtils::getInstance(), assets_.path(), path, redPicture));

  // Nothing drains the queue between the change and this check, so a change on the main thread has
  // to drop the texture before the FileUtils call returns.
  EXPECT_EQ(cache->getTextureForKey(path), nullptr);
  EXPECT_EQ(cache->getTextureForKey("other.png"), other);             // other files keep theirs
  EXPECT_EQ(shown->getStraightPixel(0, 0), Color4B(0, 0, 255, 255));  // a sprite's copy stays whole
  Texture2D* now = cache->addImage("promo.png");
  if (GetParam().fileRemains) {
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getPixelsWide(), 3);
    EXPECT_EQ(now->getStraightPixel(0, 0), Color4B(255, 0, 0, 255));
  } else {
    // The name no longer leads to a file. A texture here would mean that the cache still answers
    // from the old entry.
    EXPECT_EQ(now, nullptr);
  }
}

// Keeps the bytes of a picture in a std::string, which can hold zero bytes, so a PNG passes
// through whole.
std::string readAll(const std::string& path) {
  return FileUtils::getInstance()->getStringFromFile(path);
}

// The table is built before any test runs, but the lambdas are called inside the test body. They
// may therefore use only what they are passed and the FileUtils state set up by the fixture;
// reading a picture while building the table would be too early.
INSTANTIATE_TEST_SUITE_P(
    Changes, TextureCacheFileChange,
    ::testing::Values(
        FileChange{"Written",
                   [](FileUtils& files, const std::string&, const std::string& path, const std::string& red) {
                     return files.writeStringToFile(readAll(red), path);
                   },
                   true},
        FileChange{"WrittenAsData",
                   [](FileUtils& files, const std::string&, const std::string& path, const std::string& red) {
                     std::string bytes = readAll(red);
                     return files.writeDataToFile(std::span<const char>(bytes.data(), bytes.size()), path);
                   },
                   true},
        FileChange{"CopiedOver",
                   [](FileUtils& files, const std::string&, const std::string& path, const std::string& red) {
                     return files.copyFile(red, path);
                   },
                   true},
        FileChange{"RenamedOver",
                   [](FileUtils& files, const std::string&, const std::string& path, const std::string& red) {
                     return files.renameFile(red, path);
                   },
                   true},
        FileChange{"RenamedAway",
                   [](FileUtils& files, const std::string& dir, const std::string& path, const std::string&) {
                     // `dir` is joined without a separator, so the asset root's path has to end in
                     // one.
                     return files.renameFile(path, dir + "promo.png.old");
                   },
                   false},
        FileChange{"Removed",
                   [](FileUtils& files, const std::string&, const std::string& path, const std::string&) {
                     return files.removeFile(path);
                   },
                   false},
        FileChange{"WrittenUnderAnotherSpelling",
                   [](FileUtils& files, const std::string& dir, const std::string&, const std::string& red) {
                     // Names the same file by a detour through "incoming", a folder that exists
                     // because the red picture was put there. The cached texture is dropped only
                     // if both spellings are recognised as one path.
                     return files.writeStringToFile(readAll(red), dir + "incoming/../promo.png");
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureCacheTest, AFileChangedOnAnotherThreadDropsItsTextureAtTheNextDrain) {
  const std::string path = putPicture("photo.png", 2, 2, {0, 0, 255, 255});
  const std::string red = putPicture("red.png", 3, 3, {255, 0, 0, 255});
  auto* cache = TextureCache::getInstance();
  ASSERT_NE(cache->addImage("photo.png"), nullptr);

  // The writer is joined before the drain, so the copy is complete and the main thread's next
  // drain has something to act on. Draining while the thread still ran could miss the change.
  std::thread writer([&] { EXPECT_TRUE(FileUtils::getInstance()->copyFile(red, path)); });
  writer.join();
  MainThreadQueue::instance().drain();
  EXPECT_EQ(cache->getTextureForKey(path), nullptr);
  EXPECT_EQ(cache->addImage("photo.png")->getPixelsWide(), 3);
}

// The order of steps is the point: the old file is decoded, then replaced, and only then is the
// answer delivered. The callback still gets the texture 2 pixels wide, but keeping it in the cache
// would hide the new file from later loads.
TEST_F(TextureCacheTest, AnAsyncAnswerDecodedBeforeItsFileChangedIsNotKept) {
  const std::string path = putPicture("photo.png", 2, 2, {0, 0, 255, 255});
  const std::string red = putPicture("red.png", 3, 3, {255, 0, 0, 255});
  auto* cache = TextureCache::getInstance();
  int answerWidth = 0;
  cache->addImageAsync("photo.png",
                       [&](Texture2D* texture) { answerWidth = texture ? texture->getPixelsWide() : -1; });
  ASSERT_TRUE(cache->waitForAsyncLoads(std::chrono::seconds(20)));  // decoded from the old bytes

  ASSERT_TRUE(FileUtils::getInstance()->copyFile(red, path));
  MainThreadQueue::instance().drain();
  EXPECT_EQ(answerWidth, 2);  // the caller still hears what it asked for
  EXPECT_EQ(cache->getTextureForKey(path), nullptr);
  EXPECT_EQ(cache->addImage("photo.png")->getPixelsWide(), 3);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsTheHeldOnes) {
  putPicture("a.png", 2, 2);
  putPicture("b.png", 2, 2);
  auto* cache = TextureCache::getInstance();
  // Taken before the first load, so the differences below count only what this test created.
  std::int64_t before = Ref::liveObjectCount();
  RefPtr<Texture2D> held = cache->addImage("a.png");
  cache->addImage("b.png");
  AutoreleasePool::current().drain();

  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureForKey("a.png"), held.get());
  EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
  // One object more than before is the texture behind `held`; the one for "b.png" is really
  // destroyed, not just forgotten by the cache.
  EXPECT_EQ(Ref::liveObjectCount(), before + 1);

  // Gives up the test's own reference first, so the cache is the last holder and emptying it must
  // bring the count back to where it began.
  held = nullptr;
  cache->removeAllTextures();
  EXPECT_EQ(Ref::liveObjectCount(), before);
}

// Counts asynchronous answers and remembers on which thread they came.
struct Answers {
  std::vector<Texture2D*> textures;
  std::vector<std::thread::id> threads;
  // The callback captures `this`, so the object must stay in place until its answers have been
  // delivered or dropped. The recorded pointers hold no reference; they may be followed only while
  // something else keeps the texture alive.
  TextureCache::AsyncCallback record() {
    return [this](Texture2D* texture) {
      textures.push_back(texture);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

// Mixes a PNG, a missing file and a JPEG, since a failed load must answer too, with null, and each
// format must come through the same path.
TEST_F(TextureCacheTest, AsyncLoadsAnswerOnceEachOnTheMainThreadWhenTheQueueDrains) {
  putPicture("one.png", 2, 2);
  assets_.write("two.jpg", test_pictures::asText(test_pictures::jpeg(1, 1, 1, {128})));
  auto* cache = TextureCache::getInstance();
  Answers answers;
  cache->addImageAsync("one.png", answers.record());
  cache->addImageAsync("missing.png", answers.record());
  cache->addImageAsync("two.jpg", answers.record());

  ASSERT_TRUE(cache->waitForAsyncLoads(std::chrono::seconds(20)));
  EXPECT_TRUE(answers.textures.empty());  // nothing answers before the main thread drains
  MainThreadQueue::instance().drain();

  ASSERT_EQ(answers.textures.size(), 3u);  // in no particular order
  // Counting by pointer makes the check independent of the order in which the loads finish.
  auto answered = [&](Texture2D* texture) {
    return std::count(answers.textures.begin(), answers.textures.end(), texture);
  };
  EXPECT_EQ(answered(nullptr), 1);
  ASSERT_NE(cache->getTextureForKey("one.png"), nullptr);
  ASSERT_NE(cache->getTextureForKey("two.jpg"), nullptr);
  EXPECT_EQ(answered(cache->getTextureForKey("one.png")), 1);
  EXPECT_EQ(answered(cache->getTextureForKey("two.jpg")), 1);
  for (std::thread::id thread : answers.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  // A second drain would show an answer that had been left in the queue or posted twice.
  MainThreadQueue::instance().drain();
  EXPECT_EQ(answers.textures.size(), 3u);
}

// A cached texture could be answered at once, but the callback must still wait for the drain, so
// callers see the same order of events whether or not the file was loaded before.
TEST_F(TextureCacheTest, AsyncRequestForACachedTextureAnswersThroughTheQueue) {
  putPicture("one.png", 2, 2);
  auto* cache = TextureCache::getInstance();
  Texture2D* cached = cache->addImage("one.png");
  Answers answers;
  cache->addImageAsync("one.png", answers.record());
  EXPECT_TRUE(answers.textures.empty());
  cache->removeAllTextures();  // the answer still holds the texture
  // With the cache emptied and the pool drained, the pending answer is the only thing left to keep
  // the texture alive.
  AutoreleasePool::current().drain();
  MainThreadQueue::instance().drain();
  ASSERT_EQ(answers.textures.size(), 1u);
  // Compares addresses only, because the texture may already be gone once its answer has been
  // delivered.
  EXPECT_EQ(answers.textures[0], cached);
}

// The second request is made without waiting for the first, so both may be under way together.
// Whichever finishes first, the two callers must get the same texture and the cache a single
// entry.
TEST_F(TextureCacheTest, AsyncRequestsForOneFileShareOneTexture) {
  putPicture("one.png", 2, 2);
  auto* cache = TextureCache::getInstance();
  Answers answers;
  cache->addImageAsync("one.png", answers.record());
  cache->addImageAsync("one.png", answers.record());
  ASSERT_TRUE(cache->waitForAsyncLoads(std::chrono::seconds(20)));
  MainThreadQueue::instance().drain();
  ASSERT_EQ(answers.textures.size(), 2u);
  EXPECT_NE(answers.textures[0], nullptr);
  EXPECT_EQ(answers.textures[0], answers.textures[1]);
  EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, AsyncAnswerCanEmptyTheCache) {
  putPicture("one.png", 2, 2, {9, 9, 9, 255});
  auto* cache = TextureCache::getInstance();
  Color4B seen;
  cache->addImageAsync("one.png", [&](Texture2D* texture) {
    // Drops the cache's reference before the pixel is read, so whoever delivers the answer has to
    // hold the texture until the callback returns.
    cache->removeAllTextures();
    seen = texture->getStraightPixel(0, 0);
  });
  ASSERT_TRUE(cache->waitForAsyncLoads(std::chrono::seconds(20)));
  MainThreadQueue::instance().drain();
  EXPECT_EQ(seen, Color4B(9, 9, 9, 255));
}

TEST_F(TextureCacheTest, ResetForTestingDropsEveryPendingAnswer) {
  putPicture("one.png", 2, 2);
  putPicture("two.png", 2, 2);
  auto* cache = TextureCache::getInstance();
  // Loaded beforehand so that the reset meets three kinds of request: one to be decoded, one
  // already cached and one for a missing file.
  cache->addImage("two.png");
  Answers before, after;
  cache->addImageAsync("one.png", before.record());
  cache->addImageAsync("two.png", before.record());
  cache->addImageAsync("missing.png", before.record());
  cache->resetForTesting();
  // Asks again for a file whose earlier request was just dropped. The new request must get its own
  // answer and not be lost together with the old one.
  cache->addImageAsync("one.png", after.record());

  ASSERT_TRUE(cache->waitForAsyncLoads(std::chrono::seconds(20)));
  MainThreadQueue::instance().drain();
  EXPECT_TRUE(before.textures.empty());
  ASSERT_EQ(after.textures.size(), 1u);
  EXPECT_NE(after.textures[0], nullptr);
  // Only "one.png" from the later request is counted; "two.png" went with the reset.
  EXPECT_EQ(cache->getTextureCount(), 1u);
}

}  // namespace
}  // namespace engine
