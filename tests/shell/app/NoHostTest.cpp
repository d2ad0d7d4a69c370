/*
 * Runs the shared fallback cases in a process without a Java VM; each case carries its own
 * expectations in check(). The gate test shows that timekeeping does not depend on a host.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/CaseName.h"
#include "shell/FallbackCases.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

// This program never starts a Java VM: every host call falls back.
class NoHostTest : public ShellTest, public ::testing::WithParamInterface<shelltest::FallbackCase> {};

TEST_P(NoHostTest, WithoutAJavaVmEveryOperationGivesItsFallback) {
  GetParam().check();
  EXPECT_FALSE(engine::LogCapture::contains("test JniAdHelper"));
  EXPECT_FALSE(engine::LogCapture::contains("IMEI is"));
}

INSTANTIATE_TEST_SUITE_P(Operations, NoHostTest, ::testing::ValuesIn(shelltest::fallbackCases()),
                         shelltest::CaseName());

using NoHostGateTest = ShellTest;

TEST_F(NoHostGateTest, WithoutAHostTheFullScreenGateStillKeepsItsTime) {
  NativeInterface::ShowFullScreenBanner();
  engine::Clock::set(kNow + 61);
  // The first request only stored its time, kNow. This one comes 61 seconds later, passes the gate
  // and stores kNow + 61.
  NativeInterface::ShowFullScreenBanner();
  EXPECT_EQ(storedSettings().at("appStartTime_fullSceen").asInt(), kNow + 61);
}

}  // namespace
