/*
 * Exercises the JNI layer in a process that runs no Java VM: lookups must fail with null or false,
 * the JVM library is searched for in several places, and failed starts must leave isRunning()
 * false. The tests steer that search by changing environment variables through ScopedEnv and by
 * building JDK-shaped directories with fakeJavaHome. The environment, the captured log and the VM
 * state belong to the whole process, so a test that succeeded in starting a VM would break the
 * ones that assert none runs.
 */
#include "engine/base/Log.h"
#include "engine/jni/JavaVm.h"
#include "engine/jni/JniHelper.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using engine::JavaVm;
using engine::JniHelper;
using engine::JniMethodInfo;
using engine::LogCapture;
namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before anything changes, because setenv and unsetenv may
  // invalidate the pointer getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // An empty old_ means the variable did not exist, so it is unset again; setting it to "" would
  // leave it defined.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after another scope had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the scope; the callers pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A fake JDK home holding an empty lib/server/libjvm.so.
fs::path fakeJavaHome(const std::string& name) {
  // The process id keeps test processes running side by side out of each other's directories.
  const fs::path home = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
  fs::create_directories(home / "lib" / "server");
  // One zero byte makes this a regular file that a path search accepts but the dynamic loader
  // rejects. The temporary stream closes at the end of the statement, so the file is on disk
  // before the path is returned.
  std::ofstream(home / "lib" / "server" / "libjvm.so").put('\0');
  return home;
}

}  // namespace

TEST(JniWithoutVm, EveryLookupFailsCleanlyAndSaysSo) {
  ASSERT_FALSE(JavaVm::isRunning());
  LogCapture::clear();
  JniMethodInfo info;

  EXPECT_EQ(JniHelper::getEnv(), nullptr);
  EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "by/example/Host", "isNetworkAvailable", "()Z"));
  EXPECT_EQ(info.env, nullptr);
  EXPECT_EQ(info.methodID, nullptr);
  EXPECT_TRUE(LogCapture::contains("isNetworkAvailable()Z", "JniHelper"));
  EXPECT_EQ(JniHelper::newStringUTF("text"), nullptr);
  EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

// The inner block puts JAVA_HOME back before the directory it names is deleted.
TEST(JniWithoutVm, LibJvmIsTakenFromJavaHomeFirst) {
  const fs::path home = fakeJavaHome("jni-home");
  {
    ScopedEnv javaHome("JAVA_HOME", home.string());
    EXPECT_EQ(JavaVm::locateLibJvm(), (home / "lib" / "server" / "libjvm.so").string());
  }
  fs::remove_all(home);
}

TEST(JniWithoutVm, AJavaHomeWithoutLibJvmFallsBackToTheSystemJvm) {
  const fs::path empty = fs::temp_directory_path() / ("jni-empty-" + std::to_string(getpid()));
  fs::create_directories(empty);
  ScopedEnv javaHome("JAVA_HOME", empty.string());

  const std::string found = JavaVm::locateLibJvm();
  // The build needs a JDK, so the system one is there.
  EXPECT_NE(found, "");
  // A result under the empty home would mean the path was built from JAVA_HOME without checking
  // that the library exists.
  EXPECT_EQ(found.find(empty.string()), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(found));
  fs::remove_all(empty);
}

TEST(JniWithoutVm, TheJdkOfJavacOnPathIsFoundThroughItsRealPath) {
  if (fs::exists("/usr/lib/jvm/default-java")) GTEST_SKIP() << "the system default JVM answers first";
  const fs::path home = fakeJavaHome("jni-path");
  const fs::path bin = home / "bin";
  const fs::path links = home / "links";
  fs::create_directories(bin);
  fs::create_directories(links);
  std::ofstream(bin / "javac").put('\0');
  // The links directory has no lib/server near it, so the library can be found only by resolving
  // links/javac to home/bin/javac and going up from there to home.
  fs::create_symlink(bin / "javac", links / "javac");  // as /usr/bin/javac -> alternatives -> JDK
  {
    ScopedEnv javaHome("JAVA_HOME", std::nullopt);
    // The first PATH entry does not exist, so the search has to carry on to the second one.
    ScopedEnv path("PATH", "/nonexistent:" + links.string());
    EXPECT_EQ(JavaVm::locateLibJvm(), (home / "lib" / "server" / "libjvm.so").string());
  }
  fs::remove_all(home);
}

TEST(JniWithoutVm, StartFailsCleanlyWhenNoJvmCanBeFound) {
  if (fs::exists("/usr/lib/jvm/default-java")) GTEST_SKIP() << "a system default JVM exists";
  LogCapture::clear();
  {
    ScopedEnv javaHome("JAVA_HOME", std::nullopt);
    ScopedEnv path("PATH", "/nonexistent");
    EXPECT_FALSE(JavaVm::start("/nowhere.jar"));
  }
  EXPECT_FALSE(JavaVm::isRunning());
  // The jar path is unusable too; this message shows that the start failed at the search for a VM
  // and not at the jar.
  EXPECT_TRUE(LogCapture::contains("no Java VM found", "JavaVm"));
}

// Finding the library succeeds here and loading it fails, which the log tells apart from the "no
// Java VM found" case.
TEST(JniWithoutVm, AFileThatIsNotALibraryFailsToLoadWithoutStartingAVm) {
  const fs::path home = fakeJavaHome("jni-broken");
  LogCapture::clear();
  {
    ScopedEnv javaHome("JAVA_HOME", home.string());
    EXPECT_FALSE(JavaVm::start("/nowhere.jar"));
  }
  EXPECT_FALSE(JavaVm::isRunning());
  EXPECT_TRUE(LogCapture::contains("cannot load", "JavaVm"));
  fs::remove_all(home);
}

TEST(JniWithoutVm, ABackgroundStartThatCannotLoadTheLibraryEndsWithoutAVmAndSaysSo) {
  const fs::path home = fakeJavaHome("jni-broken-background");
  LogCapture::clear();
  int endings = 0;
  // Starts as true so that the false expected below can only come from the callback.
  bool running = true;
  {
    ScopedEnv javaHome("JAVA_HOME", home.string());
    JavaVm::startInBackground("/nowhere.jar", {}, {}, [&](bool vmRuns) {
      running = vmRuns;
      ++endings;
    });
    EXPECT_FALSE(JavaVm::isRunning());
  }
  // Nothing waits or drains a queue before this check, so the ending must have been reported by
  // now, and exactly once.
  EXPECT_EQ(endings, 1);
  EXPECT_FALSE(running);
  EXPECT_TRUE(LogCapture::contains("cannot load", "JavaVm"));
  JniMethodInfo info;
  EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "by/example/Host", "isNetworkAvailable", "()Z"));
  fs::remove_all(home);
}
