/*
 * Checks path lookup, the lookup cache, the root, data and writable folders, and the reading,
 * writing, copying, renaming and removing of files through the one shared `FileUtils` instance. A
 * fixture gives each of its tests a fresh temporary folder and a reset instance, and points the
 * asset root at a subfolder. The tests then place files there, call the instance, and compare the
 * result, the files left on disk and the captured log. The number of log lines is part of what is
 * tested, so a new message in `FileUtils` can break tests that look unrelated. Files put in place
 * with the folder's own `write` go round `FileUtils` and leave its cache as it was; the cache
 * tests depend on that.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <filesystem>

#include "engine/base/Log.h"
#include "support/TemporaryFolder.h"

using engine::FileUtils;
using engine::LogCapture;
using engine::Value;
using engine::ValueMap;

namespace {

// A folder order shaped like the game's (its own full order is tested with the game): the root,
// picture folders, then deeper folders, the deepest last.
const std::vector<std::string> kOrder = {
    "", "hd", "hd/cars", "hd/fish", "hd/Parts", "hd/Parts/plists", "hd/Parts/Prize/New"};

// An asset root and a separate expansion directory, both under one temporary folder.
class FileUtilsFixture : public ::testing::Test {
 protected:
  // The log is cleared last because setting the root can log by itself: the assets folder does not
  // exist yet at this point, and such a root is reported as "not a directory". Clearing earlier
  // would leave that line in the counts the tests compare.
  void SetUp() override {
    FileUtils::resetForTesting();
    files()->setAssetRoot(root());
    LogCapture::clear();
  }
  void TearDown() override { FileUtils::resetForTesting(); }

  static FileUtils* files() { return FileUtils::getInstance(); }
  std::string root() const { return dir / "assets/"; }
  std::string expansion() const { return dir / "expansion/"; }
  // Gives back the full path of the new file, ready to use as the expected result. The content is
  // the relative name itself, so a test can tell by reading which copy was found: `asset("a.txt")`
  // holds the text "a.txt".
  std::string asset(const std::string& relative) { return dir.write("assets/" + relative, relative); }
  std::size_t logLines() const { return LogCapture::lines().size(); }
  // Runs `write` with files limited to 1 KiB, so that a write fails half-way even with root rights.
  template <typename Write>
  static bool underASmallFileSizeLimit(Write write) {
    // Keeps the old limit so that it can be put back; the limit belongs to the whole process, and
    // later tests would otherwise fail on any file over 1 KiB.
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) {
      // Callers expect false from a write that fails, so the return value alone would look like a
      // pass. The added failure is what marks the test as failed here.
      ADD_FAILURE() << "no file-size limit to set";
      return false;
    }
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead, and that is the path under test. The
    // signal must be ignored before the limit drops and handled again only after the limit is
    // back.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, since a process without special rights
    // could not raise it again afterwards.
    small.rlim_cur = 1024;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = write();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return written;
  }

  testsupport::TemporaryFolder dir;
};

}  // namespace

// `wheel.png` lies in the third and the fifth folder of `kOrder`, so the third, `hd/cars`, wins.
// `box.png` lies only in the last folder, which shows that the search goes on to the end of the
// order. Successful lookups log nothing.
TEST_F(FileUtilsFixture, ANameInTwoFoldersResolvesToTheEarlierFolderOfTheOrder) {
  std::string cars = asset("hd/cars/wheel.png");
  asset("hd/Parts/wheel.png");
  std::string prize = asset("hd/Parts/Prize/New/box.png");
  files()->setSearchPaths({""});
  files()->setSearchResolutionsOrder(kOrder);
  EXPECT_EQ(files()->fullPathForFilename("wheel.png"), cars);
  EXPECT_EQ(files()->fullPathForFilename("box.png"), prize);
  EXPECT_EQ(logLines(), 0u);
}

// One row of the lookup table. The temporary folder's path is not known when the table is built,
// so two marks stand in for it: `<expansion>` as a whole search path, and a leading `<tmp>/` in
// the looked-up name. The test body replaces both.
struct LookupCase {
  const char* name;
  std::vector<std::string> files;  // below the temporary folder
  std::vector<std::string> searchPaths;
  std::vector<std::string> order;
  std::string lookup;
  std::string expected;  // below the temporary folder; "" = not found
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `LookupCase`. Without it a failing case would be shown as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* out) {
  *out << c.name;
}

class FileUtilsLookup : public FileUtilsFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FileUtilsLookup, TriesEachSearchPathThenEachFolderThenTheAssetRoot) {
  const LookupCase& c = GetParam();
  for (const std::string& file : c.files) dir.write(file, file);
  std::vector<std::string> paths;
  for (const std::string& path : c.searchPaths) paths.push_back(path == "<expansion>" ? expansion() : path);
  files()->setSearchPaths(paths);
  files()->setSearchResolutionsOrder(c.order);
  // Six is the length of `<tmp>/`: `<tmp>/elsewhere/a.png` becomes `elsewhere/a.png` below the
  // temporary folder, an absolute path. Any other name is passed on unchanged.
  std::string lookup = c.lookup.starts_with("<tmp>/") ? dir / c.lookup.substr(6) : c.lookup;
  // An empty expectation has to stay empty, because it stands for "not found"; joined to the
  // folder it would become a path.
  std::string expected = c.expected.empty() ? "" : dir / c.expected;
  EXPECT_EQ(files()->fullPathForFilename(lookup), expected);
  EXPECT_EQ(files()->isFileExist(lookup), !expected.empty());
  // A missing name is asked for twice above, yet the two calls together may leave only one line.
  EXPECT_EQ(logLines(), expected.empty() ? 1u : 0u);
}

// Search paths are the outer loop and folders the inner one. In `SearchPathBeforeFolder` the
// candidates are `expansion/a.png`, then `expansion/hd/a.png`, which exists and wins, although
// `assets/a.png` sits in the folder that comes first in the order. The asset root is tried after
// the given paths even when the list does not name it. An absolute name skips the search
// altogether. The row names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FileUtilsLookup,
    ::testing::Values(
        LookupCase{"RootClosesAnExpansionOnlyList",
                   {"assets/a.png"},
                   {"<expansion>"},
                   {""},
                   "a.png",
                   "assets/a.png"},
        LookupCase{"RootClosesAnEmptyList", {"assets/hd/a.png"}, {}, {"", "hd"}, "a.png", "assets/hd/a.png"},
        LookupCase{"SearchPathBeforeFolder",
                   {"assets/a.png", "expansion/hd/a.png"},
                   {"<expansion>"},
                   {"", "hd"},
                   "a.png",
                   "expansion/hd/a.png"},
        LookupCase{"FolderOrderWithinOnePath",
                   {"assets/a.png", "assets/hd/a.png"},
                   {""},
                   {"hd", ""},
                   "a.png",
                   "assets/hd/a.png"},
        LookupCase{"EmptyFolderIsThePathItself",
                   {"assets/a.png", "assets/hd/a.png"},
                   {""},
                   {"", "hd"},
                   "a.png",
                   "assets/a.png"},
        LookupCase{"EmptyOrderMeansThePathItself", {"assets/a.png"}, {}, {}, "a.png", "assets/a.png"},
        LookupCase{"RelativeSearchPathIsBelowTheRoot",
                   {"assets/a.png", "assets/extra/a.png"},
                   {"extra/"},
                   {""},
                   "a.png",
                   "assets/extra/a.png"},
        LookupCase{
            "FolderSlashesAreIgnored", {"assets/hd/x/a.png"}, {}, {"/hd/x/"}, "a.png", "assets/hd/x/a.png"},
        LookupCase{"PathFromTheRoot",
                   {"assets/lang/lang_en.plist"},
                   {"<expansion>"},
                   {"", "hd"},
                   "lang/lang_en.plist",
                   "assets/lang/lang_en.plist"},
        LookupCase{"PathBelowAFolder",
                   {"assets/hd/buttons/B.plist"},
                   {},
                   {"", "hd"},
                   "buttons/B.plist",
                   "assets/hd/buttons/B.plist"},
        LookupCase{"AbsolutePathAsItIs",
                   {"elsewhere/a.png", "assets/a.png"},
                   {},
                   {""},
                   "<tmp>/elsewhere/a.png",
                   "elsewhere/a.png"},
        LookupCase{"AbsolutePathIsNotSearched", {"assets/a.png"}, {}, {""}, "<tmp>/nowhere/a.png", ""},
        LookupCase{"MissingName", {"assets/a.png"}, {"<expansion>"}, {"", "hd"}, "b.png", ""},
        LookupCase{"ADirectoryIsNotAFile", {"assets/hd/a.png"}, {}, {""}, "hd", ""},
        LookupCase{"EmptyName", {"assets/a.png"}, {}, {""}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty search path means the asset root, so the list that names it and the list that leaves it
// out both end with the root, once. Directories come back absolute and with a closing slash, while
// `getSearchPaths` returns the entries as they were given.
TEST_F(FileUtilsFixture, SearchDirectoriesEndWithTheRootOnce) {
  files()->setSearchPaths({"/abs/exp", "rel", ""});
  EXPECT_EQ(files()->getSearchDirectories(),
            (std::vector<std::string>{"/abs/exp/", root() + "rel/", root()}));
  files()->setSearchPaths({"/abs/exp"});
  EXPECT_EQ(files()->getSearchDirectories(), (std::vector<std::string>{"/abs/exp/", root()}));
  EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"/abs/exp"}));
}

TEST_F(FileUtilsFixture, TheCacheHoldsUntilAListOrTheRootChangesOrItIsPurged) {
  std::string rootCopy = asset("a.png");
  files()->setSearchResolutionsOrder({"", "hd"});
  EXPECT_EQ(files()->fullPathForFilename("a.png"), rootCopy);

  // Both new copies are written past `FileUtils`, so nothing but the change of order below can
  // make it look again.
  std::string expansionCopy = dir.write("expansion/a.png", "x");
  std::string hdCopy = asset("hd/a.png");
  files()->setSearchResolutionsOrder({"hd", ""});
  EXPECT_EQ(files()->fullPathForFilename("a.png"), hdCopy);  // a new order is a new lookup
  // Removed past `FileUtils` as well: the cached answer now names a file that is gone, and the
  // lookup still returns it until the purge. After that the `hd` folder has no copy and the search
  // falls through to the root.
  std::filesystem::remove(hdCopy);
  EXPECT_EQ(files()->fullPathForFilename("a.png"), hdCopy);  // the answer is cached
  files()->purgeCachedEntries();
  EXPECT_EQ(files()->fullPathForFilename("a.png"), rootCopy);

  files()->setSearchPaths({expansion()});
  EXPECT_EQ(files()->fullPathForFilename("a.png"), expansionCopy);

  // Holds the path of `b.png` below the new root, not the root itself. After the switch `a.png`
  // must be gone, since a cached answer from the old root would still name an existing file.
  std::string otherRoot = dir.write("other/b.png", "b");
  files()->setSearchPaths({});
  files()->setAssetRoot(dir / "other");
  EXPECT_EQ(files()->fullPathForFilename("a.png"), "");
  EXPECT_EQ(files()->fullPathForFilename("b.png"), otherRoot);
}

TEST_F(FileUtilsFixture, WritingThroughFileUtilsClearsTheCache) {
  std::string rootCopy = asset("a.txt");
  files()->setSearchResolutionsOrder({"hd", ""});
  EXPECT_EQ(files()->fullPathForFilename("a.txt"), rootCopy);
  // The folder has to be made first, because writing does not create missing parent directories.
  std::filesystem::create_directories(root() + "hd");
  ASSERT_TRUE(files()->writeStringToFile("new", root() + "hd/a.txt"));
  EXPECT_EQ(files()->getStringFromFile("a.txt"), "new");
  ASSERT_TRUE(files()->removeFile(root() + "hd/a.txt"));
  // With the copy in `hd` removed, the search reaches the root copy again, whose content is its
  // own name.
  EXPECT_EQ(files()->getStringFromFile("a.txt"), "a.txt");
}

TEST_F(FileUtilsFixture, AssetRootDefaultsToTheWorkingDirectoryAndEndsWithASlash) {
  FileUtils::resetForTesting();
  std::string cwd = std::filesystem::current_path().string() + "/";
  EXPECT_EQ(files()->getAssetRoot(), cwd);
  // No assets folder has been created in this test, so the root is reported once but still taken
  // over, with its slash added. An empty root goes back to the working directory.
  files()->setAssetRoot(dir.path() + "assets");
  EXPECT_EQ(files()->getAssetRoot(), dir.path() + "assets/");
  EXPECT_EQ(LogCapture::count("not a directory", "FileUtils"), 1u);
  files()->setAssetRoot("");
  EXPECT_EQ(files()->getAssetRoot(), cwd);
}

TEST_F(FileUtilsFixture, TheDataFolderIsNamedByTheProgram) {
  const std::string given = FileUtils::getDataFolderName();
  EXPECT_EQ(given, "mossberry");  // test programs give the game's name, as the desktop program does
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the text `getenv` points to may change with the `setenv` below.
  // Afterwards `dataHome` serves only to tell whether the variable was set at all.
  const std::string oldDataHome = dataHome ? dataHome : "";
  ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  FileUtils::setDataFolderName("puzzle-two");
  EXPECT_EQ(FileUtils::userDataDirectory(), dir / "data/puzzle-two/");
  // Each of the five names is refused with one line and the last good name stays. A name has to be
  // a single folder, so empty, dot, dot-dot and anything with a slash are out.
  for (const char* bad : {"", ".", "..", "a/b", "/tmp"}) {
    FileUtils::setDataFolderName(bad);
    EXPECT_EQ(FileUtils::getDataFolderName(), "puzzle-two") << bad;
  }
  EXPECT_EQ(LogCapture::count("not one plain folder name", "FileUtils"), 5u);
  // The name and the variable are put back because both reach beyond this test. A variable that
  // was unset is removed again rather than set to an empty text.
  FileUtils::setDataFolderName(given);
  if (dataHome) {
    ::setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

TEST_F(FileUtilsFixture, WritablePathEndsWithASlashAndIsCreated) {
  files()->setWritablePath(dir / "data/writable");
  EXPECT_EQ(files()->getWritablePath(), dir / "data/writable/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data/writable"));

  // A plain file in the parent's place makes it impossible to create the directory. The path is
  // still returned, and asking for it a second time does not log the failure again.
  dir.write("blocker", "a file where the directory should be");
  files()->setWritablePath(dir / "blocker/sub");
  EXPECT_EQ(files()->getWritablePath(), dir / "blocker/sub/");
  EXPECT_EQ(files()->getWritablePath(), dir / "blocker/sub/");
  EXPECT_EQ(LogCapture::count("blocker", "FileUtils"), 1u);
}

// A writable path given relative to the working directory (as a command line gives it) is made
// absolute, so a file stored in it is found there and not looked for below the asset root.
TEST_F(FileUtilsFixture, ARelativeWritablePathIsMadeAbsoluteAndItsFilesAreFound) {
  const std::string relative =
      std::filesystem::relative(dir / "data", std::filesystem::current_path()).string();
  // Stops here if the path came out absolute, since the rest would then prove nothing about
  // relative paths.
  ASSERT_FALSE(FileUtils::isAbsolutePath(relative)) << relative;
  files()->setWritablePath(relative);
  EXPECT_TRUE(FileUtils::isAbsolutePath(files()->getWritablePath())) << files()->getWritablePath();
  // Compares the directories and not their spelling, as an absolute path made from a relative one
  // may still contain `..` parts. It also holds only if the directory exists.
  EXPECT_TRUE(std::filesystem::equivalent(files()->getWritablePath(), dir / "data"));

  const std::string stored = files()->getWritablePath() + "prizes.plist";
  ASSERT_TRUE(files()->writeValueMapToFile(ValueMap{{"0312", "kept"}}, stored));
  EXPECT_TRUE(files()->isFileExist(stored));
  EXPECT_EQ(files()->getValueMapFromFile(stored).at("0312").asString(), "kept");
}

// A write killed half-way leaves its temporary file; the first use of the folder in the next run
// clears every such file and nothing else.
TEST_F(FileUtilsFixture, TheWritableFolderLosesTheTemporaryFilesOfInterruptedWrites) {
  // A temporary name is a dot, the target's name, `.tmp.` and exactly six characters. The first
  // two files fit. `.hidden.tmp.txt` has three characters after the mark and `short` has five, so
  // both must stay.
  dir.write("data/.prizes.plist.tmp.Qw3rTy", "<plist><dict><key>42</key>");
  dir.write("data/.photo1.jpg.tmp.000aaa", "\xff\xd8");
  dir.write("data/prizes.plist", "<plist><dict/></plist>");
  dir.write("data/.hidden.tmp.txt", "kept");
  dir.write("data/.prizes.plist.tmp.short", "kept: not six characters");
  dir.write("data/sub/.deep.plist.tmp.Qw3rTy", "kept: only the folder itself is cleared");
  files()->setWritablePath(dir / "data");
  EXPECT_EQ(files()->getWritablePath(), dir / "data/");
  EXPECT_FALSE(std::filesystem::exists(dir / "data/.prizes.plist.tmp.Qw3rTy"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data/.photo1.jpg.tmp.000aaa"));
  // The four left are `prizes.plist`, the two names that nearly fit, and `sub`, which counts as
  // one entry.
  EXPECT_EQ(dir.entryCount("data"), 4u);
  EXPECT_EQ(LogCapture::count("removed 2 temporary file(s)", "FileUtils"), 1u);
}

TEST_F(FileUtilsFixture, BytesAndTextRoundTripAndReplaceTheOldFile) {
  // Zero bytes, 255 and a newline would show up any reading that stops at a zero or translates
  // text.
  const std::vector<unsigned char> bytes{0, 1, 2, 255, 0, '\n', 'x'};
  std::string path = dir / "data.bin";
  ASSERT_TRUE(files()->writeDataToFile(bytes, path));
  EXPECT_EQ(files()->getDataFromFile(path), bytes);
  const std::vector<char> body{'a', '\0', 'b'};
  ASSERT_TRUE(files()->writeDataToFile(body, path));
  EXPECT_EQ(files()->getStringFromFile(path), std::string("a\0b", 3));
  ASSERT_TRUE(files()->writeStringToFile("", path));
  EXPECT_EQ(files()->getDataFromFile(path), std::vector<unsigned char>{});  // empty, not missing
  EXPECT_EQ(dir.entryCount(), 1u);                                          // no temporary file left
  EXPECT_EQ(logLines(), 0u);
}

// Only `getDataFromFile` tells a missing file from an empty one, by `nullopt`; the others return
// the same empty result for both. Each of the four reads logs once, and the property-list reads do
// so under the `FileUtils` tag too.
TEST_F(FileUtilsFixture, ReadingAMissingFileGivesNothingAndOneLine) {
  EXPECT_EQ(files()->getDataFromFile("missing.bin"), std::nullopt);
  EXPECT_EQ(files()->getStringFromFile(dir / "missing.txt"), "");
  EXPECT_TRUE(files()->getValueMapFromFile("missing.plist").empty());
  EXPECT_TRUE(files()->getValueVectorFromFile("missing.plist").empty());
  EXPECT_EQ(logLines(), 4u);
  EXPECT_EQ(LogCapture::count("missing", "FileUtils"), 4u);
}

TEST_F(FileUtilsFixture, PropertyListsAreFoundByNameAndWrittenAtomically) {
  std::string written = root() + "hd/menu.plist";
  std::filesystem::create_directories(root() + "hd");
  ValueMap menu{{"01", ValueMap{{"submenu_src", "cars_levels.plist"}}}, {"00", 5}};
  ASSERT_TRUE(files()->writeValueMapToFile(menu, written));
  files()->setSearchResolutionsOrder({"", "hd"});
  EXPECT_EQ(files()->getValueMapFromFile("menu.plist"), menu);
  // This name has not been looked up before, so no cached answer can hide the file although it is
  // written past `FileUtils`.
  dir.write("assets/list.plist", "<plist><array><string>a</string></array></plist>");
  EXPECT_EQ(files()->getValueVectorFromFile("list.plist"), engine::ValueVector{Value("a")});
  EXPECT_EQ(logLines(), 0u);
}

struct FailedWriteCase {
  const char* name;
  std::string target;  // below the temporary folder
};

void PrintTo(const FailedWriteCase& c, std::ostream* out) {
  *out << c.name;
}

class FileUtilsFailedWrite : public FileUtilsFixture,
                             public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FileUtilsFailedWrite, ReturnsFalseWithOneLineAndLeavesNothingBehind) {
  dir.write("dir/inside", "keeps the directory non-empty");
  dir.write("file", "a file, not a directory");
  // Counted before the attempt, so that a temporary file left by the failed write shows as a
  // difference.
  std::size_t entries = dir.entryCount();
  std::string target = dir / GetParam().target;
  EXPECT_FALSE(files()->writeStringToFile("data", target));
  EXPECT_EQ(LogCapture::count(target, "FileUtils"), 1u);
  EXPECT_EQ(logLines(), 1u);
  EXPECT_EQ(dir.entryCount(), entries);
  EXPECT_EQ(testsupport::fileText(dir / "file"), "a file, not a directory");
}

// `DirectoryPath` ends in a slash and so names no file at all. `ParentIsAFile` goes through the
// plain file `file`, whose content is checked afterwards.
INSTANTIATE_TEST_SUITE_P(Table, FileUtilsFailedWrite,
                         ::testing::Values(FailedWriteCase{"MissingDirectory", "missing/x.txt"},
                                           FailedWriteCase{"ParentIsAFile", "file/x.txt"},
                                           FailedWriteCase{"TargetIsADirectory", "dir"},
                                           FailedWriteCase{"DirectoryPath", "dir/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileUtilsFixture, AWriteThatFailsHalfWayLeavesTheOldFile) {
  std::string path = dir.write("prize.plist", "old content");
  // 4096 bytes against a limit of 1024: the write starts and then fails. The old content and the
  // single entry show that the target was not opened for writing and that the partial file was
  // cleared away.
  bool written =
      underASmallFileSizeLimit([&] { return files()->writeStringToFile(std::string(4096, 'n'), path); });

  EXPECT_FALSE(written);
  EXPECT_EQ(testsupport::fileText(path), "old content");
  EXPECT_EQ(dir.entryCount(), 1u);
  EXPECT_EQ(LogCapture::count("prize.plist", "FileUtils"), 1u);
}

TEST_F(FileUtilsFixture, RenameReplacesTheTargetAndRemoveDeletes) {
  std::string from = dir.write("new.plist", "new");
  std::string to = dir.write("BrandVersionInfo.plist", "old");
  ASSERT_TRUE(files()->renameFile(from, to));
  EXPECT_EQ(testsupport::fileText(to), "new");
  EXPECT_FALSE(files()->isFileExist(from));
  ASSERT_TRUE(files()->removeFile(to));
  EXPECT_FALSE(files()->isFileExist(to));
  // Also shows that `isFileExist` logs nothing for an absolute path that is missing.
  EXPECT_EQ(logLines(), 0u);
}

TEST_F(FileUtilsFixture, RenamingOrRemovingWhatIsNotThereFailsWithOneLineEach) {
  std::string target = dir.write("keep.txt", "kept");
  EXPECT_FALSE(files()->renameFile(dir / "absent.txt", target));
  EXPECT_FALSE(files()->removeFile(dir / "absent.txt"));
  // A directory is refused by `removeFile`. This is the third line; the other two name
  // `absent.txt`.
  EXPECT_FALSE(files()->removeFile(dir.path()));
  EXPECT_EQ(testsupport::fileText(target), "kept");
  EXPECT_EQ(LogCapture::count("absent.txt", "FileUtils"), 2u);
  EXPECT_EQ(logLines(), 3u);
}

TEST_F(FileUtilsFixture, CopyGivesAByteCopyAndReplacesAnOlderOne) {
  std::string photo(5000, '\0');  // binary, over several blocks
  // Seven is odd, so the pattern runs through all 256 byte values before it repeats: index 36
  // gives 252 and index 37 wraps to 3.
  for (std::size_t i = 0; i < photo.size(); ++i) photo[i] = static_cast<char>(i * 7);
  std::string from = dir.write("photo1.jpg", photo);
  std::string to = dir.write("photo1.jpg.backUp", "an older backup, longer than nothing");
  ASSERT_TRUE(files()->copyFile(from, to));
  EXPECT_EQ(testsupport::fileText(to), photo);
  EXPECT_EQ(testsupport::fileText(from), photo);
  // An empty source over a target of 5000 bytes: nothing of the longer old content may remain.
  ASSERT_TRUE(files()->copyFile(dir.write("empty", ""), to));
  EXPECT_EQ(testsupport::fileText(to), "");
  EXPECT_EQ(logLines(), 0u);
}

TEST_F(FileUtilsFixture, CopyingWhatIsNotThereFailsWithOneLineAndKeepsTheTarget) {
  std::string to = dir.write("BrandVersionInfo.plist.backUp", "kept");
  EXPECT_FALSE(files()->copyFile(dir / "absent.plist", to));
  EXPECT_FALSE(files()->copyFile(dir.path(), to));  // a directory is no file to copy
  EXPECT_EQ(testsupport::fileText(to), "kept");
  EXPECT_EQ(LogCapture::count("absent.plist", "FileUtils"), 1u);
  EXPECT_EQ(logLines(), 2u);
}

// A copy that fails half-way (the file-size limit) leaves the older target whole: the bytes go to
// a temporary name first.
TEST_F(FileUtilsFixture, ACopyThatFailsHalfWayLeavesTheOldTarget) {
  std::string from = dir.write("photo2.jpg", std::string(4096, 'n'));
  std::string to = dir.write("photo2.jpg.backUp", "old backup");
  bool copied = underASmallFileSizeLimit([&] { return files()->copyFile(from, to); });

  EXPECT_FALSE(copied);
  EXPECT_EQ(testsupport::fileText(to), "old backup");
  EXPECT_EQ(dir.entryCount(), 2u);
}

TEST_F(FileUtilsFixture, ListenersHearEveryChangedFileAndOutliveAReset) {
  // The listener outlives this test, so it cannot hold a reference to the local `changes`. It goes
  // through this static pointer and does nothing while the pointer is null.
  static std::vector<std::string>* heard = nullptr;
  std::vector<std::string> changes;
  heard = &changes;
  static bool added = false;  // listeners live for the process: add one only once
  if (!added) {
    files()->addFileChangeListener([](const std::string& path) {
      if (heard) heard->push_back(path);
    });
    added = true;
  }
  // Resetting after the listener was added shows that it survives. The reset drops the asset root,
  // which is why it is set again.
  FileUtils::resetForTesting();
  files()->setAssetRoot(root());

  const std::string a = dir / "a.txt", b = dir / "b.txt", c = dir / "c.txt";
  ASSERT_TRUE(files()->writeStringToFile("a", a));
  ASSERT_TRUE(files()->copyFile(a, b));
  ASSERT_TRUE(files()->renameFile(b, c));
  ASSERT_TRUE(files()->writeValueMapToFile(ValueMap{{"k", Value(1)}}, b));
  ASSERT_TRUE(files()->removeFile(a));
  EXPECT_FALSE(files()->removeFile(a));  // tried: told all the same
  // The listener stays registered, so the pointer is cleared before `changes` goes away; a later
  // write would otherwise append to a dead vector.
  heard = nullptr;
  // In order: write a, copy to b, rename b to c (told for both names), write the map to b, remove
  // a, and the second removal, which fails. A copy tells only about its target.
  EXPECT_EQ(changes, (std::vector<std::string>{a, b, b, c, b, a, a}));
}

TEST(FileUtilsPaths, AbsoluteMeansStartingAtTheFileSystemRoot) {
  EXPECT_TRUE(FileUtils::isAbsolutePath("/a/b.png"));
  EXPECT_TRUE(FileUtils::isAbsolutePath("/"));
  EXPECT_FALSE(FileUtils::isAbsolutePath("a/b.png"));
  EXPECT_FALSE(FileUtils::isAbsolutePath("./a"));
  EXPECT_FALSE(FileUtils::isAbsolutePath(""));
}
