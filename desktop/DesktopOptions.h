#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/GameIdentity.h"

// The command line of the `mossberry` program.
struct DesktopOptions {
  bool headless = false;
  bool noHost = false;
  bool help = false;
  bool verbose = false;       // --verbose: every log line on the console, not only warnings
  std::string script;         // --script FILE
  double shotEvery = 0;       // --shot-every SECONDS DIR: a PNG every SECONDS of game time (0 = none)
  std::string shotDirectory;  //   ... written into DIR
  std::string assets;         // --assets DIR (default: the sample asset pack of the build)
  std::string data;           // --data DIR: writable directory and settings store
  int width = GameIdentity::kDesignWidth;  // --size WxH: the window (frame) size in pixels
  int height = GameIdentity::kDesignHeight;
  std::string language;                                       // --lang CODE
  std::vector<std::pair<std::string, std::string>> settings;  // --setting KEY=VALUE, in order
  std::string editionServer;          // --edition-server URL: the edition server's root (".../Rest/")
  bool sampleEdition = false;         // --sample-edition: store the sample pack's edition when none is stored
  std::optional<std::int64_t> clock;  // --clock UNIX_SECONDS: where the game's clock starts
  std::string open;  // --open NAME: the first screen (a row of ScreenOpeners) instead of the logo screen

  // The options, or nullopt with `error` set to a one-line reason.
  static std::optional<DesktopOptions> parse(const std::vector<std::string>& arguments, std::string& error);
  static const char* usage();

  // Makes every folder and file given absolute against the working directory, once, so that nothing
  // found or written later depends on it, and checks that the asset folder can be read and that the
  // data folder and its writable folder exist (made when missing) and can be written in. False with
  // `error` set to a one-line reason.
  bool resolveFolders(std::string& error);
  // Where --data puts the writable folder and the settings store (the store beside the folder, never
  // inside it, so no downloaded file can replace it).
  std::string writableFolder() const { return data + "/files"; }
  std::string settingsFile() const { return data + "/settings.plist"; }
};
