#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/testing/GameDriver.h"

namespace engine {

// Runs a script of play steps, one per line, on the virtual clock: the `--script` mode of the
// desktop program and the end-to-end tests. Coordinates are design points, origin bottom-left.
//
//   wait SECONDS            advance the virtual clock in 1/60 s frames
//   tap X Y                 touch down and up at one point
//   tapnode TAG [TAG ...]   tap the middle of the first node shown on screen with the last tag,
//                           lying under a node with the tag before it, and so on (at any depth:
//                           "tapnode 800 801" is key 801 of the panel 800); fails when none
//   drag X1 Y1 X2 Y2 SECS   touch down, move in frames, up
//   down ID X Y | move ID X Y | up ID X Y | cancel ID X Y
//   tilt AX AY AZ           one accelerometer sample
//   background | foreground the program's hooks
//   seed N                  seed both random sequences (lrand48's and the standard rand's)
//   setting KEY VALUE       store VALUE (the rest of the line, words joined by one space; "" when
//                           none) as the text of KEY in the settings store, at once
//   shot FILE.png           the renderer's hook
//   dump FILE.json          the scene graph as JSON
//   settings FILE.json      the settings store as JSON
//   log FILE                the log lines so far, "[tag] text" each
//   sounds FILE.json        the sound recording as JSON (see SoundDump); fails when the sound
//                           plays on a device
//
// Blank lines and lines starting with '#' are skipped. A line that cannot be understood (unknown
// word, missing or non-numeric arguments) gets a warning with its number and the script goes on.
// Relative file names are taken relative to the output directory (default: the working directory).
//
//   ScriptDriver script;
//   script.setOutputDirectory("/tmp/run");
//   script.runText("wait 2\ntap 426 320\ndump title.json\n");
class ScriptDriver {
 public:
  using Hook = std::function<void()>;
  // Renders the current frame to the given file; false when it could not.
  using ShotHook = std::function<bool(const std::string& path)>;

  void setBackgroundHook(Hook hook) { background_ = std::move(hook); }
  void setForegroundHook(Hook hook) { foreground_ = std::move(hook); }
  void setShotHook(ShotHook hook) { shot_ = std::move(hook); }
  void setOutputDirectory(std::string dir);

  // Runs every line; false when the file cannot be read.
  bool runFile(const std::string& path);
  void runText(std::string_view script);
  // One line; false (with a log line) when it was not understood or its action failed.
  bool runLine(std::string_view line, int lineNumber = 0);
  // How many lines failed so far.
  int failures() const { return failures_; }

  GameDriver& driver() { return driver_; }

 private:
  bool execute(const std::string& word, const std::vector<std::string>& arguments, int lineNumber);
  bool runOutput(const std::string& word, const std::string& file);
  std::string outputPath(const std::string& file) const;

  GameDriver driver_;
  Hook background_;
  Hook foreground_;
  ShotHook shot_;
  std::string outputDirectory_;
  int failures_ = 0;
};

}  // namespace engine
