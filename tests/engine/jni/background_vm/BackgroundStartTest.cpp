#include "engine/base/Log.h"
#include "engine/jni/JavaVm.h"
#include "engine/jni/JniHelper.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

using engine::JavaVm;
using engine::JniHelper;
using engine::JniLocalRef;
using engine::JniMethodInfo;
using engine::LogCapture;

namespace {

constexpr const char* kPrepared = "probe/Prepared";

// A text from a static method of the probe class; "<missing>" when it cannot be reached.
std::string probeText(const char* method) {
  JniMethodInfo info;
  if (!JniHelper::getStaticMethodInfo(info, kPrepared, method, "()Ljava/lang/String;")) return "<missing>";
  JniLocalRef<jclass> probeClass(info.env, info.classID);
  return JniHelper::callStaticStringMethod(info).value_or("<threw>");
}

// What the start reported through its `ended` callback.
struct Endings {
  std::atomic<int> count{0};
  std::atomic<bool> running{false};
  auto callback() {
    return [this](bool vmRuns) {
      running = vmRuns;
      ++count;
    };
  }
};

}  // namespace

TEST(BackgroundVmStart, ACallMadeWhileTheVmStartsWaitsForItInsteadOfFailing) {
  Endings endings;
  JavaVm::startInBackground(PREPARED_JAR, {}, {}, endings.callback());
  // Asked at once: the VM is still being made, the call waits for it.
  EXPECT_NE(probeText("currentThreadName"), "<missing>");
  EXPECT_TRUE(JavaVm::isRunning());
  EXPECT_EQ(endings.count, 1);
  EXPECT_TRUE(endings.running);
}

TEST(BackgroundVmStart, PreparedClassesAreInitialisedBeforeTheFirstCallAndAMissingOneIsSaid) {
  LogCapture::clear();
  JavaVm::startInBackground(PREPARED_JAR, {}, {kPrepared, "probe/Missing"});
  ASSERT_TRUE(JavaVm::isRunning());
  // Initialised on the VM's own thread, not by this thread's first call.
  EXPECT_NE(probeText("initialisedOn"), probeText("currentThreadName"));
  EXPECT_TRUE(LogCapture::contains("probe.Missing could not be prepared", "JavaVm"));
}

TEST(BackgroundVmStart, LaterStartsKeepTheRunningVmAndSaySoAtOnce) {
  JavaVm::startInBackground(PREPARED_JAR);
  Endings again;
  JavaVm::startInBackground(PREPARED_JAR, {}, {}, again.callback());
  EXPECT_EQ(again.count, 1);  // nothing new to start: answered on this thread
  EXPECT_TRUE(again.running);
  EXPECT_TRUE(JavaVm::start("/nowhere.jar"));
  EXPECT_NE(probeText("currentThreadName"), "<missing>");
}

// The VM's perf data would put a file under /tmp/hsperfdata_<user>, and sweeping that folder moves
// the working directory for a moment: the relative paths another thread opens meanwhile go wrong.
TEST(BackgroundVmStart, TheVmKeepsNoPerfDataAndLeavesTheWorkingDirectoryAlone) {
  const std::filesystem::path before = std::filesystem::current_path();
  Endings endings;
  JavaVm::startInBackground(PREPARED_JAR, {}, {}, endings.callback());
  std::size_t moved = 0;
  // Watched for as long as the start takes; the deadline only keeps a VM that never answers from
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (endings.count == 0 && std::chrono::steady_clock::now() < deadline)
    moved += std::filesystem::current_path() != before ? 1 : 0;
  ASSERT_EQ(endings.count, 1) << "the VM start never reported its end";
  ASSERT_TRUE(JavaVm::isRunning());
  EXPECT_EQ(moved, 0u) << "the working directory changed while the VM started";

  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  const std::string perfData =
      "/tmp/hsperfdata_" + std::string(user->pw_name) + "/" + std::to_string(::getpid());
  EXPECT_FALSE(std::filesystem::exists(perfData)) << perfData;
}
