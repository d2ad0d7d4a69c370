#include <gtest/gtest.h>

#include <string>

#include "shell/CaseName.h"
#include "shell/FallbackCases.h"
#include "shell/HostJvm.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

// The host class of this program has none of the methods the game calls (see host/).
[[maybe_unused]] const auto* const kJvm =
    ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment(BARE_HOST_JAR, {}));

class BareHostTest : public ShellTest, public ::testing::WithParamInterface<shelltest::FallbackCase> {};

TEST_P(BareHostTest, AHostWithoutTheMethodGivesTheFallbackAndTheGameSaysNoMore) {
  GetParam().check();
  EXPECT_FALSE(engine::LogCapture::contains("test JniAdHelper"));
  EXPECT_FALSE(engine::LogCapture::contains("IMEI is"));
  // What went wrong (a missing method, one that threw) is the JNI helper's to say.
  EXPECT_GT(engine::LogCapture::count("", "JniHelper"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Operations, BareHostTest, ::testing::ValuesIn(shelltest::fallbackCases()),
                         shelltest::CaseName());

using ThrowingHostTest = ShellTest;

TEST_F(ThrowingHostTest, AHostMethodThatThrowsGivesTheFallbackAndLaterCallsStillWork) {
  NativeInterface::HideChartboost();
  EXPECT_EQ(JniAdHelper::getStringResource(1400), "");
  EXPECT_EQ(engine::LogCapture::count("threw", "JniHelper"), 2u);

  // The VM is still usable: a later lookup of a real method succeeds.
  setJavaProperty("mossberry.test", "after");
  EXPECT_EQ(NativeInterface::getImei(), "NoIMEI");
}

}  // namespace
