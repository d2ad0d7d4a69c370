/*
 * Runs a text script against one `GameDriver`. Control goes from the whole text to single lines,
 * then to words, and `execute` picks the step by its first word: first from a table of purely
 * numeric steps, then from the named ones. Steps report success as a bool and `runLine` turns a
 * false into one counted failure, so a bad line never stops the script. The driver lives as long
 * as the script object, so virtual time carries on from line to line.
 */
#include "engine/testing/ScriptDriver.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/DiskFile.h"
#include "engine/platform/Settings.h"
#include "engine/testing/JsonOutput.h"
#include "engine/testing/SceneDump.h"
#include "engine/testing/SoundDump.h"

namespace engine {

namespace {

constexpr const char* kTag = "Script";

// Splits on any whitespace, so runs of blanks collapse and the carriage return of a Windows line
// ending disappears.
std::vector<std::string> splitWords(std::string_view line) {
  std::istringstream stream{std::string(line)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The whole word must be a number: "12px" stops at 'p' and is refused, and so are "nan" and "inf",
// which strtod itself accepts.
bool parseNumber(const std::string& text, float& out) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return false;
  out = static_cast<float>(value);
  return true;
}

bool parseInteger(const std::string& text, long long& out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an older error would otherwise make a
  // good number fail. `out` is written even on failure; callers use it only after true.
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return end != text.c_str() && *end == '\0' && errno == 0;
}

// Ids arrive as floats like the other arguments: 0 to 999 pass, 2.5 and -1 do not. The check comes
// before the cast to int, which would turn 2.5 into 2.
bool isFingerId(float id) {
  return id >= 0 && id < 1000 && std::floor(id) == id;
}

// The steps that take only numbers: how many, and what they do.
struct NumericStep {
  const char* word;
  std::size_t count;
  // Called only with exactly `count` parsed numbers, so the table's functions index `n` without
  // checking its size. False means a value is out of range.
  bool (*run)(GameDriver& driver, const std::vector<float>& n);
};

// The member pointer lets down, move, up and cancel share one id check; a refused id never reaches
// the driver.
bool fingerStep(void (GameDriver::*action)(int, Vec2), GameDriver& driver, const std::vector<float>& n) {
  if (!isFingerId(n[0])) return false;
  (driver.*action)(static_cast<int>(n[0]), Vec2(n[1], n[2]));
  return true;
}

const NumericStep kNumericSteps[] = {
    {"wait", 1,
     [](GameDriver& d, const std::vector<float>& n) {
       if (n[0] < 0) return false;
       d.runFor(n[0]);
       return true;
     }},
    {"tap", 2,
     [](GameDriver& d, const std::vector<float>& n) {
       d.tap({n[0], n[1]});
       return true;
     }},
    {"drag", 5,
     [](GameDriver& d, const std::vector<float>& n) {
       // Zero seconds is allowed, as the driver still spends at least one frame on the move.
       if (n[4] < 0) return false;
       d.drag({n[0], n[1]}, {n[2], n[3]}, n[4]);
       return true;
     }},
    {"down", 3,
     [](GameDriver& d, const std::vector<float>& n) { return fingerStep(&GameDriver::touchDown, d, n); }},
    {"move", 3,
     [](GameDriver& d, const std::vector<float>& n) { return fingerStep(&GameDriver::touchMove, d, n); }},
    {"up", 3,
     [](GameDriver& d, const std::vector<float>& n) { return fingerStep(&GameDriver::touchUp, d, n); }},
    {"cancel", 3,
     [](GameDriver& d, const std::vector<float>& n) { return fingerStep(&GameDriver::touchCancel, d, n); }},
    {"tilt", 3,
     [](GameDriver& d, const std::vector<float>& n) {
       d.tilt(n[0], n[1], n[2]);
       return true;
     }},
};

// Both random sequences the game draws from (lrand48's and the standard rand's) take the seed.
void seedRandomSequences(long long seed) {
  engine::seedRandom(static_cast<long>(seed));
}

bool tapNodeStep(GameDriver& driver, const std::vector<std::string>& arguments, int lineNumber) {
  std::vector<int> tags;
  for (const std::string& argument : arguments) {
    long long tag = 0;
    // The range is checked while the tag is still a long long: 2147483648 would not fit the int it
    // is narrowed to. All tags are parsed before anything is tapped, so one bad word means no tap
    // at all.
    if (!parseInteger(argument, tag) || tag < INT_MIN || tag > INT_MAX) {
      warnf(kTag, "line %d: 'tapnode' wants one or more tags: skipped", lineNumber);
      return false;
    }
    tags.push_back(static_cast<int>(tag));
  }
  if (tags.empty()) {
    warnf(kTag, "line %d: 'tapnode' wants one or more tags: skipped", lineNumber);
    return false;
  }
  if (driver.tapNodePath(tags)) return true;
  warnf(kTag, "line %d: 'tapnode' found no node shown with that tag path: skipped", lineNumber);
  return false;
}

bool seedStep(const std::vector<std::string>& arguments, int lineNumber) {
  long long seed = 0;
  if (arguments.size() != 1 || !parseInteger(arguments[0], seed)) {
    warnf(kTag, "line %d: 'seed' wants one whole number: skipped", lineNumber);
    return false;
  }
  seedRandomSequences(seed);
  return true;
}

bool settingStep(const std::vector<std::string>& arguments, int lineNumber) {
  if (arguments.empty()) {
    warnf(kTag, "line %d: 'setting' wants a key and a value: skipped", lineNumber);
    return false;
  }
  std::string value;
  // The value starts at word 1, and a space goes only before later words: "setting title a b"
  // stores "a b" with no leading space.
  for (std::size_t i = 1; i < arguments.size(); ++i) value += (i > 1 ? " " : "") + arguments[i];
  Settings::getInstance()->setStringForKey(arguments[0], value);
  return true;
}

std::string logText() {
  std::string text;
  for (const LogLine& line : LogCapture::lines()) text += "[" + line.tag + "] " + line.text + "\n";
  return text;
}

}  // namespace

void ScriptDriver::setOutputDirectory(std::string dir) {
  outputDirectory_ = std::move(dir);
}

// True means only that the file was read; lines that failed show up in `failures()`. An unreadable
// file counts as one failure too.
bool ScriptDriver::runFile(const std::string& path) {
  std::string text, error;
  if (!DiskFile::readText(path, text, error)) {
    warnf(kTag, "cannot read the script: %s", error.c_str());
    ++failures_;
    return false;
  }
  runText(text);
  return true;
}

void ScriptDriver::runText(std::string_view script) {
  int lineNumber = 0;
  while (!script.empty()) {
    // For "wait 1\ntap 5 5" the newline is at 6, so 7 characters go and "tap 5 5" is left. Without
    // a newline `end` is npos, which makes the rest of the text the last line. Blank lines are
    // numbered too, so warnings match the file.
    std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    ++lineNumber;
    runLine(line, lineNumber);
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
  }
}

bool ScriptDriver::runLine(std::string_view line, int lineNumber) {
  std::vector<std::string> words = splitWords(line);
  // The stream never yields an empty word, so `words[0][0]` exists. '#' starts a comment only as
  // the first word's first character: "tap 1 2 # x" has four arguments and fails.
  if (words.empty() || words[0][0] == '#') return true;
  std::string word = words[0];
  words.erase(words.begin());
  if (execute(word, words, lineNumber)) return true;
  ++failures_;
  return false;
}

bool ScriptDriver::execute(const std::string& word, const std::vector<std::string>& arguments,
                           int lineNumber) {
  for (const NumericStep& step : kNumericSteps) {
    if (word != step.word) continue;
    std::vector<float> numbers(arguments.size());
    // With the wrong count nothing is parsed, and the loop stops at the first bad word, so `run`
    // sees only complete input.
    bool parsed = arguments.size() == step.count;
    for (std::size_t i = 0; parsed && i < arguments.size(); ++i)
      parsed = parseNumber(arguments[i], numbers[i]);
    if (!parsed || !step.run(driver_, numbers)) {
      warnf(kTag, "line %d: '%s' wants %zu numbers in range: skipped", lineNumber, word.c_str(), step.count);
      return false;
    }
    return true;
  }
  if (word == "background" || word == "foreground") {
    const Hook& hook = word == "background" ? background_ : foreground_;
    if (hook) {
      hook();
    } else {
      // A missing hook is a warning, not a failure: the step still returns true.
      warnf(kTag, "line %d: no %s hook is set", lineNumber, word.c_str());
    }
    return true;
  }
  if (word == "tapnode") return tapNodeStep(driver_, arguments, lineNumber);
  if (word == "seed") return seedStep(arguments, lineNumber);
  if (word == "setting") return settingStep(arguments, lineNumber);
  if (word == "shot" || word == "dump" || word == "settings" || word == "log" || word == "sounds") {
    if (arguments.size() != 1) {
      warnf(kTag, "line %d: '%s' wants one file name: skipped", lineNumber, word.c_str());
      return false;
    }
    return runOutput(word, arguments[0]);
  }
  warnf(kTag, "line %d: unknown step '%s': skipped", lineNumber, word.c_str());
  return false;
}

// `execute` lets only the five output words through, so whatever is not matched here is "shot".
// Without a shot hook the step warns and succeeds, which lets the same script run where nothing is
// rendered.
bool ScriptDriver::runOutput(const std::string& word, const std::string& file) {
  std::string path = outputPath(file);
  if (word == "dump") return SceneDump::writeRunningScene(path);
  if (word == "settings")
    return JsonOutput::writeFile(path, JsonOutput::toJson(Settings::getInstance()->allValues()));
  if (word == "log") return JsonOutput::writeFile(path, logText());
  if (word == "sounds") return SoundDump::writeRecording(path);
  if (!shot_) {
    warnf(kTag, "shot %s: no renderer is built yet", file.c_str());
    return true;
  }
  return shot_(path);
}

// "/tmp/run" and "title.json" give "/tmp/run/title.json", with or without a slash at the end of
// the directory; a name starting with '/' is kept as it is.
std::string ScriptDriver::outputPath(const std::string& file) const {
  if (outputDirectory_.empty() || file.starts_with('/')) return file;
  std::string dir = outputDirectory_;
  if (!dir.ends_with('/')) dir += '/';
  return dir + file;
}

}  // namespace engine
