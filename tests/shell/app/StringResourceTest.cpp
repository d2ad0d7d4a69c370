#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Application.h"
#include "shell/CaseName.h"
#include "shell/GameApplication.h"
#include "shell/NativeInterface.h"
#include "shell/ShellTest.h"

namespace {

using shelltest::PrintTo;

class StringResourceTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Each file holds "1400" in its own language; only the English one has "1339".
    for (const char* code : {"en", "fr", "de", "es", "ru"}) {
      std::string entries = "<key>1400</key><string>prizes " + std::string(code) + "</string>";
      if (std::string(code) == "en") entries += "<key>1339</key><string>phone</string>";
      writeAsset("lang/lang_" + std::string(code) + ".plist",
                 testsupport::plistDocument("<dict>" + entries + "</dict>"));
    }
  }
  void TearDown() override {
    engine::Application::setLanguageOverride("");
    ShellTest::TearDown();
  }

  GameApplication application_;
};

struct LanguageCase {
  const char* name;  // the device language
  const char* text1400;
  const char* text1339;
};

class StringResourceLanguageTest : public StringResourceTest,
                                   public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StringResourceLanguageTest, TextsComeFromTheFileOfTheDeviceLanguageOnly) {
  engine::Application::setLanguageOverride(GetParam().name);
  EXPECT_EQ(NativeInterface::getStringResource(1400), GetParam().text1400);
  // The id 1339 exists only in English. French must give an empty text for it, so there is no
  // fallback for a single id; Italian gives "phone" because the whole English file is used.
  EXPECT_EQ(NativeInterface::getStringResource(1339), GetParam().text1339);
  EXPECT_EQ(NativeInterface::getStringResource(1335), "");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StringResourceLanguageTest,
    ::testing::Values(LanguageCase{"fr", "prizes fr", ""}, LanguageCase{"de", "prizes de", ""},
                      LanguageCase{"es", "prizes es", ""}, LanguageCase{"ru", "prizes ru", ""},
                      LanguageCase{"it", "prizes en", "phone"}, LanguageCase{"pl", "prizes en", "phone"},
                      LanguageCase{"en", "prizes en", "phone"}, LanguageCase{"pt_BR", "prizes en", "phone"}),
    shelltest::CaseName());

TEST_F(StringResourceTest, AMissingLanguageFileGivesAnEmptyText) {
  // Removed after SetUp wrote it. German is a supported language, so its missing file does not
  // lead to the English text.
  std::filesystem::remove(folder_ / "assets/lang/lang_de.plist");
  engine::Application::setLanguageOverride("de");
  EXPECT_EQ(NativeInterface::getStringResource(1400), "");
}

TEST_F(StringResourceTest, TheKeyIsTheIdInDecimal) {
  writeAsset("lang/lang_en.plist", testsupport::plistDocument("<dict><key>-5</key><string>minus</string>"
                                                              "<key>07</key><string>padded</string>"
                                                              "<key>7</key><string>seven</string></dict>"));
  engine::Application::setLanguageOverride("en");
  EXPECT_EQ(NativeInterface::getStringResource(7), "seven");
  EXPECT_EQ(NativeInterface::getStringResource(-5), "minus");
}

TEST_F(StringResourceTest, TheFileIsReadAnewAtEveryCall) {
  engine::Application::setLanguageOverride("en");
  EXPECT_EQ(NativeInterface::getStringResource(1400), "prizes en");
  writeAsset("lang/lang_en.plist",
             testsupport::plistDocument("<dict><key>1400</key><string>new</string></dict>"));
  EXPECT_EQ(NativeInterface::getStringResource(1400), "new");
}

}  // namespace
