/*
 * Keeps track of the one application object and works out the device language. A locale string,
 * from the override or else the environment, is cut down to a lower-case code, which a table then
 * maps to a `LanguageType`. The override and the object pointer are file-wide state without
 * locking.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

Application* sharedApplication = nullptr;
std::string languageOverride;

struct LanguageCode {
  const char* code;
  LanguageType language;
};

constexpr LanguageCode kLanguages[] = {
    {"en", LanguageType::English},   {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
    {"it", LanguageType::Italian},   {"de", LanguageType::German},    {"es", LanguageType::Spanish},
    {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
    {"ja", LanguageType::Japanese},  {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
    {"ar", LanguageType::Arabic},    {"no", LanguageType::Norwegian}, {"nb", LanguageType::Norwegian},
    {"nn", LanguageType::Norwegian}, {"pl", LanguageType::Polish},    {"sv", LanguageType::Swedish},
    {"tr", LanguageType::Turkish},   {"uk", LanguageType::Ukrainian}, {"ro", LanguageType::Romanian},
    {"bg", LanguageType::Bulgarian},
};

// The locale the environment names for messages, "" when none.
std::string environmentLocale() {
  // An empty variable counts as unset, but "C" does not: LC_ALL=C with LANG=fr_FR stops at "C" and
  // ends up as English.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

Application* Application::getInstance() {
  return sharedApplication;
}

Application::Application() {
  if (sharedApplication) warn("Application", "a second application object replaces the first");
  sharedApplication = this;
}

Application::~Application() {
  // An object that was already replaced must not clear the pointer to its successor.
  if (sharedApplication == this) sharedApplication = nullptr;
}

void Application::setAnimationInterval(double seconds) {
  // Zero, negative and NaN intervals are ignored and the previous one stays.
  if (seconds > 0) animationInterval_ = seconds;
}

LanguageType Application::getCurrentLanguage() {
  return languageOf(getCurrentLanguageCode());
}

std::string Application::getCurrentLanguageCode() {
  // An override of "C" or "POSIX" yields an empty code, so the environment decides, just as with
  // no override.
  std::string code = languageCodeOf(languageOverride);
  if (code.empty()) code = languageCodeOf(environmentLocale());
  return code.empty() ? "en" : code;
}

Platform Application::getTargetPlatform() {
  return Platform::Linux;
}

void Application::applicationScreenSizeChanged(int, int) {}

void Application::setLanguageOverride(const std::string& codeOrLocale) {
  languageOverride = codeOrLocale;
}

std::string Application::languageCodeOf(std::string_view locale) {
  // Without a separator `end` is npos and the whole name is kept; "zh-Hans" gives "zh", and
  // "C.UTF-8" gives "c", which becomes empty below.
  const std::size_t end = locale.find_first_of("_.@-");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (code == "c" || code == "posix") return {};
  return code;
}

LanguageType Application::languageOf(std::string_view code) {
  // The match is exact, so codes must already be lower case: "FR" falls through to English.
  for (const LanguageCode& entry : kLanguages) {
    if (code == entry.code) return entry.language;
  }
  return LanguageType::English;
}

}  // namespace engine
