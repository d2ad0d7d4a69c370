/*
 * Reads the `mossberry` command line into a DesktopOptions and prepares the folders it names.
 * parse runs first and judges only the form of the values, leaving paths as typed; resolveFolders
 * then rewrites those paths in the same object and may create folders on disk. A failure at either
 * step comes back as text in `error` for the caller to show. The folder checks hand over their
 * reason as a string, where empty means the check passed. The help text and the --open check both
 * draw on ScreenOpeners, so they name the same screens.
 */
#include "DesktopOptions.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "ScreenOpeners.h"
#include "engine/platform/DiskFile.h"
#include "shell/AdDownloader.h"

namespace {

namespace fs = std::filesystem;

// A positive size no larger than a big monitor ("1280x720").
bool parseSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x' only: "1280x720" gives 1280 and 720, while "12x3x4" leaves "3x4" as
  // the height, which fails below.
  auto cross = text.find('x');
  if (cross == std::string::npos) return false;
  auto number = [](std::string_view digits, int& out) {
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // The whole piece must be digits: from_chars stops at the first character it can't use, so
    // "720p" ends early and is refused. An empty piece or a number too big for int comes back as
    // an error.
    return error == std::errc() && end == digits.data() + digits.size() && out > 0 && out <= 16384;
  };
  std::string_view view(text);
  return number(view.substr(0, cross), width) && number(view.substr(cross + 1), height);
}

// A number of seconds above zero ("0.5").
bool parseSeconds(const std::string& text, double& seconds) {
  char* end = nullptr;
  seconds = std::strtod(text.c_str(), &end);
  // The four tests refuse, in order: text with no number at all, trailing characters ("0.5s"),
  // "inf", "nan" or an overflow such as "1e999", and zero or less.
  return end != text.c_str() && *end == '\0' && std::isfinite(seconds) && seconds > 0;
}

// Whole Unix seconds, not before 1970 ("1767225600").
bool parseUnixSeconds(const std::string& text, std::int64_t& seconds) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return error == std::errc() && end == text.data() + text.size() && seconds >= 0;
}

// `path` made absolute against the working directory; "" (not given) stays "".
bool makeAbsolute(std::string& path, std::string& error) {
  // An empty path has to stay empty, because resolveFolders takes that to mean the option was not
  // given and skips its checks.
  if (path.empty()) return true;
  std::error_code failure;
  fs::path absolute = fs::absolute(path, failure);
  if (failure) {
    error = "\"" + path + "\" cannot be made absolute: " + failure.message();
    return false;
  }
  path = absolute.string();
  return true;
}

// "" when `dir` is a folder whose files can be listed and read, else why not.
std::string whyNotReadable(const std::string& dir) {
  std::error_code failure;
  const fs::file_status status = fs::status(dir, failure);
  // Tested before `failure`, since a missing path may set the error code too and would then get
  // the system's wording instead of this one.
  if (status.type() == fs::file_type::not_found) return "no such folder";
  if (failure) return failure.message();
  if (status.type() != fs::file_type::directory) return "not a folder";
  // On a folder, R_OK covers listing the names and X_OK reaching the files below it; the files
  // themselves are not tried.
  if (::access(dir.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

// "" when `dir` exists, made with its parents when missing, and a file can be made in it, else why
// not. Tried with a real file: permission bits do not bind root, and say nothing of a full disk's
// inodes or of a read-only mount below a writable one.
std::string whyNotWritable(const std::string& dir) {
  std::string reason;
  // Folders made here stay, even when the probe after it fails.
  if (!engine::DiskFile::makeDirectories(dir, reason)) return reason;
  std::string probe = dir + "/.write-probe-XXXXXX";
  // mkstemp writes the name it chose over the X's in `probe`, so the unlink below removes that
  // very file, and no existing file is overwritten.
  const int descriptor = ::mkstemp(probe.data());
  if (descriptor < 0) return "cannot write in " + dir + ": " + std::strerror(errno);
  ::close(descriptor);
  ::unlink(probe.c_str());
  return "";
}

}  // namespace

bool DesktopOptions::resolveFolders(std::string& error) {
  // The paths are rewritten in place below; these copies let the messages quote what the user
  // typed.
  const std::string givenAssets = assets;
  const std::string givenData = data;
  // Has to come before the checks, as writableFolder() is built from `data`. The script and the
  // shot folder are only made absolute here, not looked up.
  for (std::string* path : {&assets, &data, &script, &shotDirectory}) {
    if (!makeAbsolute(*path, error)) return false;
  }
  if (!assets.empty()) {
    if (std::string reason = whyNotReadable(assets); !reason.empty()) {
      error = "--assets \"" + givenAssets + "\": " + reason;
      return false;
    }
  }
  // Without this guard an empty `data` would turn writableFolder() into "/files", at the root of
  // the disk.
  if (!data.empty()) {
    for (const std::string& dir : {data, writableFolder()}) {
      if (std::string reason = whyNotWritable(dir); !reason.empty()) {
        error = "--data \"" + givenData + "\": " + reason;
        return false;
      }
    }
  }
  return true;
}

const char* DesktopOptions::usage() {
  // Built on the first call and kept in a static, so the returned pointer stays valid after the
  // call and must not be freed.
  static const std::string text = [] {
    std::string usage =
        "usage: mossberry [--headless] [--script FILE] [--shot-every SECONDS DIR] [--assets DIR]\n"
        "                 [--data DIR] [--size WxH] [--lang CODE] [--setting KEY=VALUE]...\n"
        "                 [--clock SECONDS] [--no-host] [--content-server URL]\n"
        "                 [--edition-server URL] [--sample-edition] [--open SCREEN] [--verbose]\n"
        "  --headless         no window; frames run on a virtual clock\n"
        "  --script FILE      run the script, then exit (in a window its frames are shown as they run)\n"
        "  --shot-every S DIR write the frame as DIR/shot-NNNNN.png every S seconds of game time\n"
        "  --assets DIR       the asset folder (default: the sample assets of the build)\n"
        "  --data DIR         DIR/files is the writable folder, DIR/settings.plist the settings store\n"
        "                     (made when missing)\n"
        "  --size WxH         the window size in pixels (default 852x640)\n"
        "  --lang CODE        the device language, such as fr or de\n"
        "  --setting K=V      store a setting before the game starts, as the host would\n"
        "  --clock SECONDS    the game's clock starts at these Unix seconds and moves only with the frames\n"
        "  --no-host          run without the Java host: every host call falls back\n"
        "  --content-server URL  the promotional-ad list's server (scheme and host; default: none)\n"
        "  --edition-server URL  the edition server's root, such as http://host/Rest/ (default: none,\n"
        "                     so no edition server is asked)\n"
        "  --sample-edition   store the sample edition in the writable folder when none is stored\n"
        "  --open SCREEN      start on SCREEN instead of the logo screen:\n";
    for (const ScreenOpener& opener : ScreenOpeners::all()) {
      // Pads names to a 14-character column: a name of 5 gets 9 spaces, one of 14 or more gets a
      // single space. The size is unsigned, so without the comparison 14 - 16 would wrap to a huge
      // count.
      usage += "                       " + opener.name +
               std::string(opener.name.size() < 14 ? 14 - opener.name.size() : 1, ' ') + opener.description +
               "\n";
    }
    usage += "  --verbose          print every log line, the Java host's too (default: warnings only)\n";
    return usage;
  }();
  return text.c_str();
}

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& arguments,
                                                    std::string& error) {
  // `arguments` must not include the program's own name, as the first element is already read as
  // an option. A repeated option overwrites the earlier value, except for settings, which pile up.
  DesktopOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    // Takes the next argument and moves `i` past it, so the loop doesn't read it as an option. It
    // is taken whatever it looks like: "--script --headless" names a script "--headless". `name`
    // still refers to the option itself afterwards.
    auto value = [&](std::string& out) {
      if (i + 1 >= arguments.size()) {
        error = name + " needs a value";
        return false;
      }
      out = arguments[++i];
      return true;
    };
    std::string text;
    if (name == "--headless") {
      options.headless = true;
    } else if (name == "--no-host") {
      options.noHost = true;
    } else if (name == "--verbose") {
      options.verbose = true;
    } else if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--script") {
      if (!value(options.script)) return std::nullopt;
    } else if (name == "--shot-every") {
      // The two calls consume two arguments, seconds first and then the folder, so their order
      // matters.
      if (!value(text) || !value(options.shotDirectory)) return std::nullopt;
      if (!parseSeconds(text, options.shotEvery)) {
        error = "--shot-every wants a number of seconds above zero, got \"" + text + "\"";
        return std::nullopt;
      }
    } else if (name == "--assets") {
      if (!value(options.assets)) return std::nullopt;
    } else if (name == "--data") {
      if (!value(options.data)) return std::nullopt;
    } else if (name == "--lang") {
      if (!value(options.language)) return std::nullopt;
    } else if (name == "--size") {
      if (!value(text)) return std::nullopt;
      if (!parseSize(text, options.width, options.height)) {
        error = "--size wants WIDTHxHEIGHT in pixels, got \"" + text + "\"";
        return std::nullopt;
      }
    } else if (name == "--edition-server") {
      if (!value(options.editionServer)) return std::nullopt;
      // rfind from position 0 can match only at the start, which makes it a prefix test. It is
      // case-sensitive, and the rest of the URL is not examined.
      if (options.editionServer.rfind("http://", 0) != 0 && options.editionServer.rfind("https://", 0) != 0) {
        error = "--edition-server wants an http or https URL, got \"" + options.editionServer + "\"";
        return std::nullopt;
      }
    } else if (name == "--sample-edition") {
      options.sampleEdition = true;
    } else if (name == "--clock") {
      std::int64_t seconds = 0;
      if (!value(text)) return std::nullopt;
      if (!parseUnixSeconds(text, seconds)) {
        error = "--clock wants whole Unix seconds, got \"" + text + "\"";
        return std::nullopt;
      }
      // Set only once parsed, so a clock of 0 remains distinct from no clock given.
      options.clock = seconds;
    } else if (name == "--setting") {
      if (!value(text)) return std::nullopt;
      // The first '=' divides the text: "a=b=c" stores "b=c" under "a", and "a=" stores an empty
      // value.
      auto equals = text.find('=');
      if (equals == std::string::npos || equals == 0) {
        error = "--setting wants KEY=VALUE, got \"" + text + "\"";
        return std::nullopt;
      }
      options.settings.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    } else if (name == "--open") {
      if (!value(options.open)) return std::nullopt;
      if (!ScreenOpeners::find(options.open)) {
        error = "--open knows no screen \"" + options.open + "\"; the screens are " + ScreenOpeners::names();
        return std::nullopt;
      }
    } else if (name == "--content-server") {
      if (!value(text)) return std::nullopt;
      // Has no field of its own: it joins the --setting pairs in command-line order, under the
      // downloader's key.
      options.settings.emplace_back(AdDownloader::kServerKey, text);
    } else {
      // Stray words end up here, and so does "--size=800x600", since a value must be a separate
      // argument.
      error = "unknown option \"" + name + "\"";
      return std::nullopt;
    }
  }
  return options;
}
