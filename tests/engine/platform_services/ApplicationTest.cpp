/*
 * Checks how Application works out the user's language and how its single instance behaves. The
 * language tests set three locale variables and an override, then compare the code and the enum
 * value that come out; the old environment is put back after each case. Both the environment and
 * the override are process-wide, so a case that did not clean up would change later ones. The last
 * tests cover the table of language codes, the instance pointer and the animation interval.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::Application;
using engine::LanguageType;
using engine::Platform;

namespace {

// Fills the lifecycle hooks with stubs, so that a test can create an application without a game
// behind it.
class TestApplication : public Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// Sets the locale variables of one case and puts the old values back afterwards.
class LocaleEnvironment {
 public:
  // Listed from strongest to weakest, as the lookup ranks them. The index also ties each name to
  // its slot in saved_.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

  LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) {
      // Copied into a string because the pointer from getenv may become invalid once the variable
      // is changed. A variable that is not set leaves its slot empty.
      if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
    }
  }
  ~LocaleEnvironment() {
    for (int i = 0; i < 3; ++i) set(kNames[i], saved_[i]);
    // The override is static and would otherwise outlive the test.
    Application::setLanguageOverride("");
  }
  // A copy would restore the environment a second time, perhaps in the middle of another case.
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

  // Tells "not set" from "set but empty": nullopt removes the variable, while an empty string is
  // stored as such. The table below needs both.
  static void set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::optional<std::string> saved_[3];
};

struct LocaleCase {
  const char* name;
  // An empty optional means that the variable is absent for this case.
  std::optional<std::string> lcAll, lcMessages, lang;
  std::string override;
  std::string code;
  LanguageType language;
};

// A new fixture is built for each case, so the environment is saved before the body changes it and
// restored after the application is gone.
class ApplicationLanguageTest : public ::testing::TestWithParam<LocaleCase> {
 protected:
  LocaleEnvironment environment_;
  TestApplication application_;
};

TEST_P(ApplicationLanguageTest, TheLanguageComesFromTheOverrideElseTheFirstLocaleVariableSet) {
  const LocaleCase& c = GetParam();
  LocaleEnvironment::set("LC_ALL", c.lcAll);
  LocaleEnvironment::set("LC_MESSAGES", c.lcMessages);
  LocaleEnvironment::set("LANG", c.lang);
  Application::setLanguageOverride(c.override);

  EXPECT_EQ(application_.getCurrentLanguageCode(), c.code);
  EXPECT_EQ(application_.getCurrentLanguage(), c.language);
}

const std::nullopt_t unset = std::nullopt;

// The code is the part before "_", "." or "@", in lower case: "de_AT.ISO-8859-15@euro" gives "de"
// and "IT_it" gives "it". Code and enum can part ways: "fi" stays the code although the language
// falls back to English.
INSTANTIATE_TEST_SUITE_P(
    Environments, ApplicationLanguageTest,
    ::testing::Values(
        LocaleCase{"LangOnly", unset, unset, "fr_FR.UTF-8", "", "fr", LanguageType::French},
        LocaleCase{"MessagesBeatLang", unset, "de_DE.UTF-8", "fr_FR.UTF-8", "", "de", LanguageType::German},
        LocaleCase{"AllBeatsEverything", "ru_RU.UTF-8", "de_DE", "fr_FR", "", "ru", LanguageType::Russian},
        LocaleCase{"EmptyValuesAreSkipped", "", "", "es_ES.UTF-8", "", "es", LanguageType::Spanish},
        LocaleCase{"CLocaleIsEnglish", unset, unset, "C.UTF-8", "", "en", LanguageType::English},
        LocaleCase{"PosixIsEnglish", "POSIX", unset, "de_DE", "", "en", LanguageType::English},
        LocaleCase{"NothingSetIsEnglish", unset, unset, unset, "", "en", LanguageType::English},
        LocaleCase{"ModifierAndCodeset", unset, unset, "de_AT.ISO-8859-15@euro", "", "de",
                   LanguageType::German},
        LocaleCase{"Bokmal", unset, unset, "nb_NO.UTF-8", "", "nb", LanguageType::Norwegian},
        LocaleCase{"SwedishIsItsOwn", unset, unset, "sv_SE.UTF-8", "", "sv", LanguageType::Swedish},
        LocaleCase{"UnlistedReadsAsEnglish", unset, unset, "fi_FI.UTF-8", "", "fi", LanguageType::English},
        LocaleCase{"OverrideWins", "fr_FR.UTF-8", unset, unset, "ja", "ja", LanguageType::Japanese},
        LocaleCase{"OverrideAsLocale", unset, unset, "fr_FR", "pt_BR", "pt", LanguageType::Portuguese},
        LocaleCase{"UpperCaseCode", unset, unset, "IT_it", "", "it", LanguageType::Italian}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodeCase {
  const char* code;
  LanguageType language;
};

TEST(ApplicationLanguages, EveryLanguageTheGameTellsApartHasItsCode) {
  // "no" and "nn" both map to Norwegian, and an unknown or empty code reads as English.
  const CodeCase cases[] = {
      {"en", LanguageType::English},   {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
      {"it", LanguageType::Italian},   {"de", LanguageType::German},    {"es", LanguageType::Spanish},
      {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
      {"ja", LanguageType::Japanese},  {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
      {"ar", LanguageType::Arabic},    {"no", LanguageType::Norwegian}, {"pl", LanguageType::Polish},
      {"nn", LanguageType::Norwegian}, {"xx", LanguageType::English},   {"", LanguageType::English},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(Application::languageOf(c.code), c.language) << c.code;
}

TEST(ApplicationObject, TheOneApplicationIsReachableWhileItLives) {
  // Holds only if no earlier test left an application alive; the fixtures above destroy theirs
  // with each case.
  EXPECT_EQ(Application::getInstance(), nullptr);
  {
    TestApplication application;
    EXPECT_EQ(Application::getInstance(), &application);
    EXPECT_EQ(application.getTargetPlatform(), Platform::Linux);
    EXPECT_DOUBLE_EQ(application.getAnimationInterval(), 1.0 / 60.0);
    application.setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(application.getAnimationInterval(), 1.0 / 30.0);
    // An interval of zero is ignored, so the 1/30 set before stays in force.
    application.setAnimationInterval(0);
    EXPECT_DOUBLE_EQ(application.getAnimationInterval(), 1.0 / 30.0);
  }
  // Leaving the block destroyed the application, which must also clear the instance pointer.
  EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
